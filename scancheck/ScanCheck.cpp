#include "scancheck/ScanCheck.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "label/LabelFields.h"
#include "label/PreparedReport.h"
#include "scancheck/GreyPicture.h"
#include "scancheck/GreySurface.h"
#include "scancheck/QrReader.h"
#include "store/StoredPicture.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QPainter>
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

// Whether an object may draw a dot in the area: its box with half its outline and a dot of
// smoothing around it. A line runs between its box's corners, so the box may be flat; a box
// turned by other than right angles sweeps the circle around it.
bool reaches(const DesignObject &o, const QRectF &areaMm, double mmPerDot)
{
    QRectF box = QRectF(o.rect.topLeft(), o.rect.bottomRight()).normalized();
    if (turnOf(o) % 90 != 0) {
        const double radius = std::hypot(box.width(), box.height()) / 2;
        box = QRectF(box.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    }
    const double reach = std::max(o.lineWidth, mmPerDot) / 2 + mmPerDot;
    return box.adjusted(-reach, -reach, reach, reach).intersects(areaMm);
}

// Whether any object but the one at index may draw a dot in the area.
bool othersReach(const QVector<DesignObject> &objects, int index, const QRectF &areaMm, double mmPerDot)
{
    for (int i = 0; i < objects.size(); ++i)
        if (i != index && reaches(objects[i], areaMm, mmPerDot))
            return true;
    return false;
}

// Whether what was read is the code, byte for byte.
bool reads(const std::optional<QrReader::Read> &read, const QByteArray &code)
{
    return read && (read->text == code || read->bytes == code);
}

// Whether any dot of the image outside the rectangle prints dark.
bool darkOutside(const QImage &image, const QRect &inside)
{
    const QRect within = inside.intersected(image.rect());
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        const bool crosses = y >= within.top() && y <= within.bottom() && !within.isEmpty();
        const auto dark = [&](int from, int to) {
            return std::any_of(row + from, row + to, [](uchar dot) { return dot < 128; });
        };
        if (crosses ? dark(0, within.left()) || dark(within.right() + 1, image.width()) : dark(0, image.width()))
            return true;
    }
    return false;
}

// The share of the object's box that a picture of this size covers, drawn keeping its aspect
// (turned with the object), as millimetres per picture pixel.
double mmPerPixel(const DesignObject &o, const QSize &picture)
{
    const int turn = turnOf(o);
    const QSizeF box = turn % 180 == 0 ? o.rect.size() : o.rect.size().transposed();
    return std::min(box.width() / picture.width(), box.height() / picture.height());
}

// A picture as a painter draws it turned. Qt scales this format straight onto the label, where a
// one-bit picture would be converted pixel by pixel across the whole drawn area.
QImage paintedPicture(const QByteArray &stored)
{
    try {
        return StoredPicture::read(stored).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (const AppError &) {
        return {}; // read as a grey picture all the same
    }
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
        return Msg::qrUnreadable();
    case WrongCode:
        return Msg::qrReadAs(read);
    case NoPicture:
        return Msg::qrNoPicture();
    case SmallModules:
        break;
    }
    return Msg::qrModulesSmall(moduleMm);
}

QString ScanFinding::text() const
{
    return Msg::qrFinding(code, dotsPerModule, reason());
}

int ScanResult::failures() const
{
    return int(std::count_if(findings.begin(), findings.end(), [](const ScanFinding &f) { return f.fails(); }));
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

ScanCheck::ScanCheck(const LabelPage &page, int dpi, Drawing drawing) : m_page(page), m_dpi(std::max(dpi, 1)), m_drawing(drawing)
{
    for (int i = 0; i < m_page.objects.size(); ++i)
        if (isRecordPicture(m_page.objects[i])) {
            m_pictures << i;
            m_turnedPicture = m_turnedPicture || turnOf(m_page.objects[i]) != 0;
        }
}

QRect ScanCheck::dotsOf(const QRectF &areaMm) const
{
    const QRectF clipped = areaMm.intersected(QRectF(QPointF(), m_page.sheet.labelSize));
    const double pxPerMm = m_dpi / 25.4;
    const QPoint first(int(std::floor(clipped.left() * pxPerMm)), int(std::floor(clipped.top() * pxPerMm)));
    const QPoint end(int(std::ceil(clipped.right() * pxPerMm)), int(std::ceil(clipped.bottom() * pxPerMm)));
    return QRect(first, QSize(end.x() - first.x(), end.y() - first.y()).expandedTo(QSize(1, 1)));
}

QImage ScanCheck::draw(const QRect &dots, const LabelRecord &record, const GreyPicture &grey, const QImage &picture) const
{
    const QRectF labelMm(QPointF(), m_page.sheet.labelSize);
    const double pxPerMm = m_dpi / 25.4;
    const QPoint origin = dots.topLeft();
    const QRectF areaMm(QPointF(dots.topLeft()) / pxPerMm, QSizeF(dots.size()) / pxPerMm);
    // One surface per thread, reused; the image returned shares it, valid until the next call on
    // this thread.
    thread_local GreySurface surface;
    surface.reset(dots.size());
    if (m_drawing == Drawing::PrinterDots) {
        // The label as the printer's language sends it: the same painter on whole dots, then one threshold.
        QImage canvas = surface.image();
        QPainter painter(&canvas);
        painter.setClipRect(QRect(QPoint(), surface.size()));
        painter.translate(-origin);
        paintLabel(painter, m_page, labelMm, record, picture, {pxPerMm, m_dpi / 72.0, false, true});
        painter.end();
        for (int y = 0; y < surface.size().height(); ++y) {
            uchar *row = surface.row(y);
            for (int x = 0; x < surface.size().width(); ++x)
                row[x] = row[x] < 128 ? 0 : 255;
        }
        return surface.image();
    }
    // The record's upright pictures are scaled onto the dots directly; whatever else reaches the
    // area is painted as for printing, in the design's order, so that what lies on top stays on top.
    LabelPage painted{m_page.sheet, {}};
    const auto paint = [&] {
        if (painted.objects.isEmpty())
            return;
        QImage canvas = surface.image();
        QPainter painter(&canvas);
        painter.setClipRect(QRect(QPoint(), surface.size())); // the padding stays white
        painter.translate(-origin);
        paintLabel(painter, painted, labelMm, record, picture, {pxPerMm, m_dpi / 72.0});
        painted.objects.clear();
    };
    for (const DesignObject &o : m_page.objects) {
        if (!reaches(o, areaMm, 1 / pxPerMm))
            continue;
        if (!isRecordPicture(o) || turnOf(o) != 0) {
            painted.objects << o;
            continue;
        }
        paint();
        const QRectF box(o.rect.topLeft() * pxPerMm, o.rect.size() * pxPerMm);
        grey.drawOnto(surface, keepAspect(box, grey.size()).translated(-origin));
    }
    paint();
    return surface.image();
}

std::optional<QrReader::Read> ScanCheck::read(int index, const LabelRecord &record, const GreyPicture &grey,
                                              const QImage &picture, const Margins &margins, const QByteArray &code) const
{
    const DesignObject &o = m_page.objects[index];
    const double pxPerMm = m_dpi / 25.4, dotMm = 1 / pxPerMm;
    const QRectF margined = o.rect.adjusted(-margins.marginMm, -margins.marginMm, margins.marginMm, margins.marginMm);
    const QRectF quietArea = o.rect.adjusted(-margins.quietMm, -margins.quietMm, margins.quietMm, margins.quietMm);
    const QRectF shownMm = keepAspect(o.rect, grey.size());
    // When nothing else reaches the margin it is white, and a dot of it reads the same: the
    // decoder goes over every dot it is given, and most of the check's time is spent there.
    if (!othersReach(m_page.objects, index, margined, dotMm)) {
        std::optional<QrReader::Read> alone =
            QrReader::read(draw(dotsOf(shownMm.adjusted(-dotMm, -dotMm, dotMm, dotMm)), record, grey, picture), true);
        return reads(alone, code) ? alone : QrReader::read(draw(dotsOf(quietArea), record, grey, picture));
    }
    // Else the quiet zone is drawn once, and the margin read in it when nothing dark lies there.
    const QRect quiet = dotsOf(quietArea);
    const QImage drawn = draw(quiet, record, grey, picture);
    const QRect margin = dotsOf(margined).intersected(quiet).translated(-quiet.topLeft());
    // The margin within the quiet zone, sharing its dots.
    const QImage alone(drawn.constBits() + margin.top() * drawn.bytesPerLine() + margin.left(), margin.width(), margin.height(),
                       drawn.bytesPerLine(), QImage::Format_Grayscale8);
    const QRect shown = GreyPicture::dotsUnder(QRectF(shownMm.topLeft() * pxPerMm, shownMm.size() * pxPerMm));
    if (!darkOutside(alone, shown.translated(-quiet.topLeft() - margin.topLeft())))
        if (std::optional<QrReader::Read> read = QrReader::read(alone, true); reads(read, code))
            return read;
    return QrReader::read(drawn);
}

std::optional<ScanFinding> ScanCheck::check(const LabelRecord &record) const
{
    ScanFinding finding;
    finding.code = record.code();
    const std::optional<GreyPicture> grey = record.picture ? GreyPicture::read(*record.picture) : std::nullopt;
    if (!grey) {
        finding.problem = ScanFinding::NoPicture;
        return finding;
    }
    const std::optional<QrModules> modules = grey->modules();
    const QImage painted = m_turnedPicture || m_drawing == Drawing::PrinterDots ? paintedPicture(*record.picture) : QImage();
    const double pxPerMm = m_dpi / 25.4;
    std::optional<ScanFinding> worst;
    for (int index : m_pictures) {
        const DesignObject &o = m_page.objects[index];
        ScanFinding f = finding;
        if (modules) {
            f.moduleMm = mmPerPixel(o, grey->size()) * modules->modulePx;
            f.dotsPerModule = f.moduleMm * pxPerMm;
        }
        const QByteArray code = f.code.toUtf8();
        // A module's margin, and room for the quiet zone of four.
        const Margins around{modules ? f.moduleMm : 1.0, std::max(4 * f.moduleMm, 1.0)};
        const std::optional<QrReader::Read> read = this->read(index, record, *grey, painted, around, code);
        if (!read) {
            f.problem = ScanFinding::Unreadable;
        } else if (!reads(read, code)) {
            f.problem = ScanFinding::WrongCode;
            f.read = QString::fromUtf8(read->text);
        } else if (modules && (f.dotsPerModule < MinDots || f.moduleMm < MinModuleMm)) {
            f.problem = ScanFinding::SmallModules;
        } else {
            continue;
        }
        // A failure outweighs a warning; between equals, the smaller modules.
        if (!worst || (f.fails() && !worst->fails()) || (f.fails() == worst->fails() && f.dotsPerModule < worst->dotsPerModule))
            worst = f;
    }
    return worst;
}

std::optional<ScanResult> ScanCheck::run(const LabelSource &labels, const Progress &progress, int threads) const
{
    ScanResult result;
    result.dpi = m_dpi;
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
                        if (std::optional<ScanFinding> f = check(record)) {
                            f->label = label;
                            found << *f;
                        }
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
    std::sort(result.findings.begin(), result.findings.end(),
              [](const ScanFinding &a, const ScanFinding &b) { return a.label < b.label; });
    if (!goOn(progress, total, total))
        return std::nullopt;
    return result;
}
