#include "scancheck/ScanCheck.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "label/GreySurface.h"
#include "label/LabelArt.h"
#include "label/LabelFields.h"
#include "label/PictureCache.h"
#include "label/PreparedReport.h"
#include "label/Symbologies.h"
#include "scancheck/GreyPicture.h"
#include "scancheck/SymbolReader.h"
#include "scancheck/SymbolSpot.h"
#include "store/StoredPicture.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Where the record's QR picture is drawn: the one the labels show and the check reads.
bool isRecordPicture(const DesignObject &o)
{
    return o.kind == DesignObjectKind::Picture && o.field.compare(LabelFields::pictureFieldName(), Qt::CaseInsensitive) == 0
        && !o.rect.isEmpty();
}

int turnOf(const DesignObject &o)
{
    return ((o.rotation % 360) + 360) % 360;
}

// The record's picture as printing decodes it, for the painter.
QImage printedPicture(const QByteArray &stored)
{
    try {
        return printablePicture(StoredPicture::read(stored));
    } catch (const AppError &) {
        return {}; // named as no picture all the same
    }
}

// Whether any dot within outer but outside inner prints.
bool darkBetween(const QImage &dots, const QRect &outer, const QRect &inner)
{
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        const uchar *row = dots.constScanLine(y);
        const bool crosses = y >= inner.top() && y <= inner.bottom();
        const auto dark = [&](int from, int to) {
            return std::any_of(row + from, row + std::max(from, to), [](uchar d) { return d < 128; });
        };
        if (crosses ? dark(outer.left(), inner.left()) || dark(inner.right() + 1, outer.right() + 1)
                    : dark(outer.left(), outer.right() + 1))
            return true;
    }
    return false;
}

// The dots of area, sharing the image's memory.
QImage part(const QImage &dots, const QRect &area)
{
    if (area.isEmpty())
        return {};
    return QImage(dots.constScanLine(area.top()) + area.left(), area.width(), area.height(), dots.bytesPerLine(),
                  QImage::Format_Grayscale8);
}

// Tells records apart without keeping them: their columns and picture, digested.
QByteArray digestOf(const LabelRecord &record)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const TextValue &v : record.text) {
        const QByteArray bytes = v ? v->toUtf8() : QByteArray();
        const qint64 size = v ? bytes.size() : -1;
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(bytes);
    }
    hash.addData(record.picture.value_or(QByteArray()));
    return hash.result();
}

} // namespace

QString ScanFinding::reason() const
{
    switch (problem) {
    case Unreadable:
        return read.isEmpty() ? Msg::qrUnreadable() : Msg::readOnlyBy(read);
    case WrongCode:
        return Msg::qrReadAs(read);
    case NoSymbol:
        return read.isEmpty() ? Msg::qrNoPicture() : read;
    case TooSmall:
        return Msg::tooSmallForPrinter();
    case NoQuietZone:
        return Msg::quietZoneShort();
    case SmallModules:
        break;
    case TextCut:
        return Msg::textCut();
    }
    return Msg::qrModulesSmall(moduleMm);
}

QString ScanFinding::text() const
{
    return Msg::scanFinding(code, object, hasModules() ? std::optional<double>(dotsPerModule) : std::nullopt, reason());
}

int ScanResult::failures() const
{
    return int(failingCodes().size());
}

int ScanResult::warnings() const
{
    QSet<QString> warned;
    for (const ScanFinding &f : findings)
        warned.insert(f.code);
    return int(warned.size()) - failures();
}

QSet<QString> ScanResult::failingCodes() const
{
    QSet<QString> codes;
    for (const ScanFinding &f : findings)
        if (f.fails())
            codes.insert(f.code);
    return codes;
}

QString ScanResult::summary() const
{
    return Msg::qrCheckSummary(checked, dpi, failures(), warnings());
}

bool ScanCheck::isRoll(const SheetLayout &sheet)
{
    // Roll printers are at most about four inches wide; office paper is wider.
    const QSizeF paper = sheet.paperSizeMm();
    return std::min(paper.width(), paper.height()) <= 118;
}

int ScanCheck::defaultDpi(const SheetLayout &sheet, int printerDpi)
{
    if (printerDpi > 0)
        return printerDpi;
    return isRoll(sheet) ? RollDpi : SheetDpi;
}

ScanCheck::ScanCheck(const LabelPage &page, int dpi, std::shared_ptr<SymbolRenderer> symbols, Drawing drawing)
    : m_raster(page, dpi, drawing == Drawing::PrinterDots), m_art(std::make_shared<LabelArt>(std::move(symbols)))
{
    m_art->prepareImages(page); // decoded once, read by every thread
    for (int i = 0; i < page.objects.size(); ++i) {
        const DesignObject &o = page.objects[i];
        if (isRecordPicture(o)) {
            m_symbols << i;
            m_turnedPicture = m_turnedPicture || turnOf(o) != 0;
        } else if (o.kind == DesignObjectKind::Barcode && !o.rect.isEmpty()) {
            m_symbols << i;
            m_barcodes = true;
        } else if (o.kind == DesignObjectKind::Text && !o.rect.isEmpty()) {
            m_texts << i;
        }
    }
}

ScanCheck::~ScanCheck() = default;

QString ScanCheck::objectName(int index) const
{
    const DesignObject &o = m_raster.page().objects[index];
    switch (o.kind) {
    case DesignObjectKind::Barcode:
        return Msg::barcodeObject(Symbologies::title(o.symbology), o.text);
    case DesignObjectKind::Text:
        return Msg::textObject(o.text);
    default:
        return Msg::qrPictureObject();
    }
}

void ScanCheck::spotsOf(const LabelRecord &record, const std::optional<GreyPicture> &grey, QVector<SymbolSpot> &spots,
                        QVector<ScanFinding> &missing) const
{
    const auto none = [&](int index, const QString &why) {
        ScanFinding f;
        f.problem = ScanFinding::NoSymbol;
        f.code = record.code();
        f.object = objectName(index);
        f.read = why;
        missing << f;
    };
    for (int index : m_symbols) {
        const DesignObject &o = m_raster.page().objects[index];
        SymbolSpot spot;
        spot.object = index;
        spot.toLabel = SymbolSpot::uprightToLabel(o);
        const QRectF box(QPointF(), SymbolSpot::uprightSize(o));
        if (o.kind == DesignObjectKind::Picture) {
            const QRect dark = grey ? grey->darkBounds() : QRect();
            if (dark.isEmpty()) {
                // A stored picture that printing cannot draw stops the print: say so, not "none".
                const bool unreadable = !grey && record.picture && !record.picture->isEmpty();
                none(index, unreadable ? Msg::qrPictureNotReadable() : QString());
                continue;
            }
            const QRectF shown = keepAspect(box, grey->size());
            const double mmPerPx = shown.width() / grey->size().width();
            spot.symbology = Symbology::Qr;
            spot.value = record.code().toUtf8();
            spot.extentMm = QRectF(shown.topLeft() + QPointF(dark.topLeft()) * mmPerPx, QSizeF(dark.size()) * mmPerPx);
            if (const std::optional<QrModules> modules = grey->modules())
                spot.moduleMm = modules->modulePx * mmPerPx;
            spots << spot;
            continue;
        }
        const QString value = LabelFields::expand(o.text, record);
        if (value.isEmpty())
            continue; // nothing printed, as a record without a picture in a design for some
        const LabelArt::Symbol symbol = m_art->symbol(o.symbology, value);
        const std::optional<SymbolPixels> pixels =
            symbol.state == LabelArt::State::Ready ? SymbolPixels::measure(symbol.image) : std::nullopt;
        if (!pixels) {
            none(index,
                 symbol.state == LabelArt::State::NotRendered
                     ? Msg::symbolNotDrawn()
                     : Msg::symbolNotEncodable(Symbologies::title(o.symbology), value, symbol.why));
            continue;
        }
        spot.symbology = o.symbology;
        spot.value = Symbologies::shownText(o.symbology, value).toUtf8();
        // Bars are stretched over their box; a two-dimensional symbol keeps its aspect.
        const QRectF shown =
            Symbologies::of(o.symbology).linear ? barcodeBars(o, box, 1.0) : keepAspect(box, symbol.image.size());
        const double sx = shown.width() / symbol.image.width(), sy = shown.height() / symbol.image.height();
        spot.extentMm = QRectF(shown.x() + pixels->dark.x() * sx, shown.y() + pixels->dark.y() * sy, pixels->dark.width() * sx,
                               pixels->dark.height() * sy);
        spot.moduleMm = pixels->narrowest * sx;
        spots << spot;
    }
}

std::optional<ScanFinding> ScanCheck::checkSpot(const SymbolSpot &spot, const LabelRecord &record, int label,
                                                const std::optional<GreyPicture> &grey, const QImage &picture) const
{
    const LabelPage &page = m_raster.page();
    ScanFinding f;
    f.code = record.code();
    f.object = objectName(spot.object);
    f.label = label;
    f.moduleMm = spot.moduleMm;
    f.dotsPerModule = spot.moduleMm * m_raster.dotsPerMm();
    const bool known = spot.moduleMm > 0;
    // Whatever a decoder makes of them, dots this few per module print too unevenly to trust.
    if (known && f.dotsPerModule < MinDots) {
        f.problem = ScanFinding::TooSmall;
        return f;
    }

    // The symbol with its quiet zone, as the printer prints it where the record's first label
    // lies on the paper, turned upright again. Modules far wider than a decoder needs are drawn
    // at a resolution that gives them ReadDots: a large symbol costs no more than a small one, and
    // zbar, which judges dark and light against a window of at most 256 dots, reads it at all.
    std::optional<LabelRaster> coarse;
    if (known && f.dotsPerModule >= 2 * ReadDots)
        coarse.emplace(page, int(std::ceil(ReadDots * 25.4 / spot.moduleMm)), m_raster.wholeDots());
    const LabelRaster &raster = coarse ? *coarse : m_raster;
    const double pxPerMm = raster.dotsPerMm();
    const double drawnDotsPerModule = spot.moduleMm * pxPerMm;
    const QMarginsF quiet = known ? spot.quietMm() : QMarginsF(1, 1, 1, 1);
    const QPointF labelMm = page.sheet.labelRect(label % std::max(page.sheet.labelsPerPage(), 1)).topLeft();
    const QRectF areaMm = spot.toLabel.mapRect(spot.extentMm + quiet);
    const QRect dots = raster.dotsOf(areaMm, labelMm);
    if (qint64(dots.width()) * dots.height() > MaxDrawnDots)
        throw AppError(Msg::symbolTooLargeToCheck(f.object, areaMm.size(), raster.dpi(), dots.size(), MaxDrawnDots));
    thread_local GreySurface surface;
    const auto pictureDots = [&](GreySurface &s, const QRectF &box) {
        if (grey)
            grey->drawOnto(s, keepAspect(box, grey->size()));
    };
    QImage drawn = raster.draw(surface, dots, labelMm, record, picture, m_art.get(), pictureDots);
    const QRectF extentOnPaper = spot.toLabel.mapRect(spot.extentMm).translated(labelMm);
    QRect extent = GreyPicture::dotsUnder(QRectF(extentOnPaper.topLeft() * pxPerMm, extentOnPaper.size() * pxPerMm))
                       .translated(-dots.topLeft());
    if (const int turn = turnOf(page.objects[spot.object]); turn != 0) {
        const QTransform upright = QTransform().rotate(-turn);
        extent = QImage::trueMatrix(upright, drawn.width(), drawn.height()).mapRect(QRectF(extent)).toAlignedRect();
        drawn = drawn.transformed(upright).convertToFormat(QImage::Format_Grayscale8);
    }

    // A dot of slack at the symbol's edge and at the zone's: the edges of drawn pictures round.
    const auto dotsIn = [&](double mm) { return std::max(0, int(std::floor(mm * pxPerMm)) - 1); };
    const QRect zone = extent.adjusted(-dotsIn(quiet.left()), -dotsIn(quiet.top()), dotsIn(quiet.right()), dotsIn(quiet.bottom()))
                           .intersected(drawn.rect());
    if (known && darkBetween(drawn, zone, extent.adjusted(-1, -1, 1, 1))) {
        f.problem = ScanFinding::NoQuietZone;
        return f;
    }

    // Both decoders must read exactly the value, the second only when the first did, each from
    // the drawn dots themselves. A two-dimensional symbol is given with a few dots of white
    // around it (one more for the rounding of its extent): the decoders need white only to see
    // where its outer modules begin and end, and the quiet zone was judged above. More white only
    // costs time, as both look at every dot given; a module's worth cost a tenth of the check.
    const bool linear = Symbologies::of(spot.symbology).linear;
    constexpr int margin = 3;
    const QImage near =
        linear ? part(drawn, zone) : part(drawn, extent.adjusted(-margin, -margin, margin, margin).intersected(drawn.rect()));
    const std::optional<SymbolReader::Read> first = SymbolReader::readWithZxing(near, spot.symbology);
    if (!first || !first->is(spot.value)) {
        f.problem = first ? ScanFinding::WrongCode : ScanFinding::Unreadable;
        f.read = first ? QString::fromUtf8(first->text) : QString();
        return f;
    }
    if (SymbolReader::zbarReads(spot.symbology, spot.value)) {
        const std::optional<SymbolReader::Read> second = SymbolReader::readWithZbar(
            near, spot.symbology, SymbolReader::zbarLineSpacing(spot.symbology, drawnDotsPerModule, extent.height()));
        if (!second || !second->is(spot.value)) {
            f.problem = second ? ScanFinding::WrongCode : ScanFinding::Unreadable;
            f.read = second ? QString::fromUtf8(second->text) : QStringLiteral("ZXing");
            return f;
        }
    }
    if (known && (f.dotsPerModule < GoodDots || spot.moduleMm < GoodModuleMm)) {
        f.problem = ScanFinding::SmallModules;
        return f;
    }
    return std::nullopt;
}

void ScanCheck::checkTexts(const LabelRecord &record, QVector<ScanFinding> &findings) const
{
    if (m_texts.isEmpty())
        return;
    // Texts are measured as the print lays them out at the printer's resolution.
    const double pxPerMm = m_raster.dotsPerMm();
    thread_local QImage device(1, 1, QImage::Format_Grayscale8);
    const int dotsPerMetre = qRound(m_raster.dpi() / 0.0254);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    const LabelScale scale{pxPerMm, m_raster.dpi() / 72.0};
    for (int index : m_texts) {
        const DesignObject &o = m_raster.page().objects[index];
        if (!textObjectOverflows(&device, o, SymbolSpot::uprightSize(o) * pxPerMm, record, scale))
            continue;
        ScanFinding f;
        f.problem = ScanFinding::TextCut;
        f.code = record.code();
        f.object = objectName(index);
        findings << f;
    }
}

QVector<ScanFinding> ScanCheck::checkPrepared(const LabelRecord &record, int label) const
{
    QVector<ScanFinding> findings;
    const std::optional<GreyPicture> grey = record.picture ? GreyPicture::read(*record.picture) : std::nullopt;
    QVector<SymbolSpot> spots;
    spotsOf(record, grey, spots, findings);
    const QImage picture = (m_turnedPicture || m_raster.wholeDots()) && grey ? printedPicture(*record.picture) : QImage();
    for (const SymbolSpot &spot : spots)
        if (std::optional<ScanFinding> f = checkSpot(spot, record, label, grey, picture))
            findings << *f;
    checkTexts(record, findings);
    for (ScanFinding &f : findings)
        f.label = label;
    return findings;
}

QVector<ScanFinding> ScanCheck::check(const LabelRecord &record, int label) const
{
    if (m_barcodes)
        m_art->prepare(m_raster.page(), {record});
    return checkPrepared(record, label);
}

std::optional<ScanResult> ScanCheck::run(const LabelSource &labels, const Progress &progress, int threads) const
{
    Platform::keepFreedMemory(); // the decoders take and free an image's worth for every symbol
    ScanResult result;
    result.dpi = m_raster.dpi();
    QThreadPool pool;
    pool.setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    QMutex mutex;
    QWaitCondition settled;
    int pending = 0; // tasks given to the pool and not finished
    std::exception_ptr error;
    QSet<QByteArray> seen;
    const qint64 total = labels.labelCount();
    qint64 read = 0;
    // Waits until at most limit tasks are left, telling the progress meanwhile; false on a stop.
    const auto settle = [&](int limit) {
        QMutexLocker lock(&mutex);
        while (pending > limit) {
            settled.wait(&mutex, 50);
            lock.unlock();
            const bool go = goOn(progress, read, total);
            lock.relock();
            if (!go)
                return false;
        }
        return true;
    };
    const auto stop = [&] {
        pool.clear();
        pool.waitForDone();
        return std::nullopt;
    };

    constexpr int Stretch = 256; // labels read at a time
    constexpr int Batch = 8; // records a task checks
    const int maxPending = pool.maxThreadCount() * 4;
    LabelRecord previous;
    while (read < total) {
        const QVector<LabelRecord> rows = labels.labels(int(read), Stretch);
        if (rows.isEmpty())
            break;
        if (m_barcodes) {
            // The symbols are rendered while no task reads them.
            if (!settle(0))
                return stop();
            m_art->prepare(m_raster.page(), rows);
        }
        QVector<std::pair<int, LabelRecord>> batch;
        const auto submit = [&] {
            if (batch.isEmpty())
                return;
            {
                QMutexLocker lock(&mutex);
                ++pending;
            }
            pool.start([this, records = std::move(batch), &mutex, &settled, &pending, &result, &error] {
                QVector<ScanFinding> found;
                std::exception_ptr failed;
                try {
                    for (const auto &[label, record] : records)
                        found << checkPrepared(record, label);
                } catch (...) {
                    failed = std::current_exception();
                }
                QMutexLocker lock(&mutex);
                result.findings << found;
                if (failed && !error)
                    error = failed;
                --pending;
                settled.wakeAll();
            });
            batch = {};
        };
        for (int i = 0; i < rows.size(); ++i) {
            const LabelRecord &row = rows[i];
            // Copies of a record follow each other; the rest are told apart by their digest.
            if (row == previous)
                continue;
            previous = row;
            const QByteArray digest = digestOf(row);
            if (seen.contains(digest))
                continue;
            seen.insert(digest);
            ++result.checked;
            batch.append({int(read) + i, row});
            if (batch.size() == Batch)
                submit();
        }
        submit();
        read += rows.size();
        if (!settle(maxPending))
            return stop();
    }
    if (!settle(0))
        return stop();
    pool.waitForDone();
    if (error)
        std::rethrow_exception(error);
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const ScanFinding &a, const ScanFinding &b) { return a.label < b.label; });
    if (!goOn(progress, total, total))
        return std::nullopt;
    return result;
}
