#pragma once

#include "core/Progress.h"

#include "store/LabelRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Renders the QR picture of a code as a stored picture value; nullopt when there is none.
// The program's renderer runs the QR encoder; tests give a fake.
class PictureRenderer
{
public:
    // `encoderLines` is what the encoder said about the code, for the caller to log with its record.
    using Deliver = std::function<void(int index, const std::optional<QByteArray> &picture, const QString &encoderLines)>;

    virtual ~PictureRenderer() = default;

    // Throws AppError when the picture cannot be rendered.
    virtual std::optional<QByteArray> render(const QString &code) = 0;

    // Renders many codes and hands each picture over in the codes' order, exactly as one
    // render() after another would; an empty code gets no picture and no render. Stops with the
    // error of the first code that fails, after every picture before it; returns false, having
    // delivered a prefix, once progress (told after each picture) answers false. An error thrown
    // by `deliver` ends it too. This one renders one code after another; a renderer that can
    // render several at once does so.
    virtual bool renderEach(const QStringList &codes, const Deliver &deliver, const Progress &progress = {})
    {
        for (int i = 0; i < codes.size(); ++i) {
            deliver(i, codes[i].isEmpty() ? std::nullopt : render(codes[i]), QString());
            if (!goOn(progress, i + 1, codes.size()) && i + 1 < codes.size())
                return false;
        }
        return true;
    }
};

// The rule of every record write: the record's picture is rendered afresh from its code, so the
// stored picture always shows the stored code. Without a renderer the picture stays as it is.
inline void renderPictureOf(LabelRecord &record, PictureRenderer *renderer)
{
    if (renderer)
        record.picture = renderer->render(record.code());
}
