#pragma once

#include "label/LabelDesign.h"
#include "store/LabelRecord.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QSvgRenderer;

// Makes the pictures of barcode objects: the external encoder, several runs at once.
class SymbolRenderer
{
public:
    struct Request
    {
        Symbology symbology;
        QString value;
        QString record; // the code of the first record that shows it, to name in what the encoder says
    };
    // png is none when the encoder made no picture: the value cannot be encoded, and what the
    // encoder said (its own words) tells why.
    using Deliver = std::function<void(int index, const std::optional<QByteArray> &png, const QString &encoderSaid)>;

    virtual ~SymbolRenderer() = default;
    // Delivers every request; throws AppError when the encoder cannot run at all.
    virtual void renderEach(const QVector<Request> &requests, const Deliver &deliver) = 0;
};

// What a label draws besides the record's own picture: the symbols of its barcode objects, each
// distinct value rendered once and kept for the job, and its images decoded once.
class LabelArt
{
public:
    enum class State { NotRendered, Failed, Ready };
    struct Symbol
    {
        State state = State::NotRendered;
        QImage image;
        QString why; // a failed value's reason, when one is known
    };

    // Without a renderer barcodes stay placeholders (the designer). Symbols kept are bounded by
    // capacity: beyond it the oldest batch is let go and rendered again when a page needs it.
    explicit LabelArt(std::shared_ptr<SymbolRenderer> renderer = {}, int capacity = 20000);
    ~LabelArt();

    // Renders, in one batch, the symbols these labels need that are not held yet.
    void prepare(const LabelPage &page, const QVector<LabelRecord> &rows);
    Symbol symbol(Symbology symbology, const QString &value) const;
    // Encoder runs made so far: one per distinct value while it is kept.
    int renderedCount() const { return m_rendered; }

    // Draws an image object's picture fitted into the box, keeping its aspect: PNG and JPEG as
    // decoded once, SVG as vectors.
    void paintImage(QPainter &painter, const QByteArray &data, const QRectF &box) const;
    // Decodes the page's images now: painting then only reads them, so that labels may be painted
    // on several threads at once (with the symbols prepared beforehand).
    void prepareImages(const LabelPage &page);

private:
    static QString key(Symbology symbology, const QString &value);
    void decodeImage(const QByteArray &data) const;

    std::shared_ptr<SymbolRenderer> m_renderer;
    int m_capacity;
    int m_rendered = 0;
    int m_rendering = 0; // renders under way: one page's may wait while another is painted
    QHash<QString, Symbol> m_symbols;
    mutable QHash<QByteArray, QImage> m_images;
    mutable QHash<QByteArray, std::shared_ptr<QSvgRenderer>> m_drawings;
    mutable QMutex m_drawing; // a drawing renders on one thread at a time
};
