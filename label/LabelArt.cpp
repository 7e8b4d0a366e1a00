/*
 * Gathers what painting a label needs beforehand: encoded barcode symbols and decoded pictures,
 * each held in a hash. prepare expands the barcode texts for the given rows and sends the values
 * not yet held to the renderer in one batch; symbol afterwards only looks up. Images are keyed by
 * their own bytes, and are decoded by prepareImages or by the first paintImage that meets them.
 * Painting on several threads therefore needs both prepare calls to have finished first.
 */
#include "label/LabelArt.h"

#include "core/Messages.h"
#include "label/EmbeddedImage.h"
#include "label/LabelFields.h"
#include "label/PictureCache.h"

#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QSvgRenderer>

LabelArt::LabelArt(std::shared_ptr<SymbolRenderer> renderer, int capacity)
    : m_renderer(std::move(renderer)), m_capacity(std::max(capacity, 1))
{}

LabelArt::~LabelArt() = default;

QString LabelArt::key(Symbology symbology, const QString &value)
{
    // The separator keeps pairs apart: without it symbology 1 with "23" and symbology 12 with "3"
    // would both give "123".
    return QString::number(int(symbology)) + QLatin1Char('\x1f') + value;
}

void LabelArt::prepare(const LabelPage &page, const QVector<LabelRecord> &rows)
{
    if (!m_renderer)
        return;
    QVector<SymbolRenderer::Request> wanted;
    QSet<QString> seen;
    for (const DesignObject &o : page.objects) {
        if (o.kind != DesignObjectKind::Barcode)
            continue;
        for (const LabelRecord &row : rows) {
            const QString value = LabelFields::expand(o.text, row);
            const QString k = key(o.symbology, value);
            if (value.isEmpty() || m_symbols.contains(k) || seen.contains(k))
                continue;
            // A wanted value enters m_symbols only on delivery, so this set is what stops a second
            // row with the same value from requesting it again.
            seen.insert(k);
            if (const std::optional<QString> why = Symbologies::whyNotEncodable(o.symbology, value))
                m_symbols.insert(k, {State::Failed, QImage(), *why}); // never handed to the encoder
            else
                wanted.append({o.symbology, value, row.code()});
        }
    }
    if (wanted.isEmpty())
        return;
    // Memory stays bounded on a job of many distinct values. A repaint while the encoder runs
    // prepares another page in here again: it must not let go what the outer page was given.
    if (m_rendering == 0 && m_symbols.size() + wanted.size() > m_capacity)
        m_symbols.clear();
    ++m_rendering;
    // renderEach may throw; a count left above zero would keep later calls from ever clearing the
    // symbols.
    const auto done = qScopeGuard([this] { --m_rendering; });
    m_renderer->renderEach(wanted, [&](int index, const std::optional<QByteArray> &png, const QString &encoderSaid) {
        Symbol symbol;
        if (png)
            symbol.image = printablePicture(QImage::fromData(*png, "PNG"));
        // A null image covers both cases: no PNG delivered, and bytes that do not decode.
        symbol.state = symbol.image.isNull() ? State::Failed : State::Ready;
        // Limits the value rules do not foresee (a Code 128 of too many symbol characters): the
        // encoder's first line says which.
        if (symbol.state == State::Failed && !encoderSaid.trimmed().isEmpty())
            symbol.why = Msg::encoderRefused(encoderSaid.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed());
        m_symbols.insert(key(wanted[index].symbology, wanted[index].value), symbol);
        ++m_rendered;
    });
}

LabelArt::Symbol LabelArt::symbol(Symbology symbology, const QString &value) const
{
    // A value never prepared, an empty one included, gives a default Symbol in state NotRendered.
    return m_symbols.value(key(symbology, value));
}

void LabelArt::decodeImage(const QByteArray &data) const
{
    if (m_images.contains(data) || m_drawings.contains(data))
        return;
    QImage image = EmbeddedImage::raster(data);
    if (!image.isNull()) {
        m_images.insert(data, image);
    } else {
        auto drawing = std::make_shared<QSvgRenderer>(EmbeddedImage::selfContainedSvg(data));
        // The null entry remembers unreadable data, so it is not parsed again and paintImage draws
        // nothing for it.
        m_drawings.insert(data, drawing->isValid() ? drawing : nullptr);
    }
}

void LabelArt::prepareImages(const LabelPage &page)
{
    for (const DesignObject &o : page.objects)
        if (o.kind == DesignObjectKind::Image)
            decodeImage(o.imageData);
}

void LabelArt::paintImage(QPainter &painter, const QByteArray &data, const QRectF &box) const
{
    // Centres the scaled size: a 200 by 100 picture in a 10 by 10 box becomes 10 by 5, with 2.5
    // left free above and below.
    const auto fitted = [&](QSizeF size) {
        size.scale(box.size(), Qt::KeepAspectRatio);
        return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    };
    decodeImage(data);
    if (const auto it = m_images.constFind(data); it != m_images.constEnd()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true); // a logo, not a symbol
        painter.drawImage(fitted(it->size()), *it);
        painter.restore();
    } else if (const auto &drawing = m_drawings.value(data)) {
        const QMutexLocker lock(&m_drawing);
        drawing->render(&painter, fitted(drawing->defaultSize().isEmpty() ? box.size() : QSizeF(drawing->defaultSize())));
    }
}
