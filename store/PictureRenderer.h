#pragma once

#include "store/LabelRecord.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Renders the QR picture of a code as a stored picture value; nullopt when there is none.
// The program's renderer runs the QR encoder; tests give a fake.
class PictureRenderer
{
public:
    virtual ~PictureRenderer() = default;
    // Throws AppError when the picture cannot be rendered.
    virtual std::optional<QByteArray> render(const QString &code) = 0;
};

// The rule of every record write: the record's picture is rendered afresh from its code, so the
// stored picture always shows the stored code. Without a renderer the picture stays as it is.
inline void renderPictureOf(LabelRecord &record, PictureRenderer *renderer)
{
    if (renderer)
        record.picture = renderer->render(record.code());
}
