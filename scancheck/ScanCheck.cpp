#include "scancheck/ScanCheck.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "label/LabelFields.h"
#include "label/PreparedReport.h"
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

// The modules a QR picture holds across: its finder pattern, seven modules wide, gives the size
// of one; the dark extent gives the symbol (21 + 4 per version). None for a picture that is no
// plain QR symbol.
struct Modules
{
    double modulePx = 0;
    int symbol = 0; // modules across the symbol itself
};

std::optional<Modules> modulesOf(const QImage &picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const auto dark = [&](int x, int y) { return gray.constScanLine(y)[x] < 128; };
    int top = -1, left = -1, run = 0, right = -1;
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x) {
            if (!dark(x, y))
                continue;
            if (top < 0) {
                top = y;
                left = x;
                while (x < gray.width() && dark(x, y))
                    ++run, ++x;
                --x;
            }
            right = std::max(right, x);
        }
    if (top < 0 || run < 7)
        return std::nullopt;
    const double modulePx = run / 7.0;
    const int symbol = qRound((right - left + 1) / modulePx);
    if (symbol < 21 || symbol > 177 || (symbol - 17) % 4 != 0)
        return std::nullopt;
    return Modules{modulePx, symbol};
}

// The share of the object's box that a picture of this size covers, drawn keeping its aspect
// (turned with the object), as millimetres per picture pixel.
double mmPerPixel(const DesignObject &o, const QSize &picture)
{
    const int turn = ((o.rotation % 360) + 360) % 360;
    const QSizeF box = turn % 180 == 0 ? o.rect.size() : o.rect.size().transposed();
    return std::min(box.width() / picture.width(), box.height() / picture.height());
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

ScanCheck::ScanCheck(const LabelPage &page, int dpi) : m_page(page), m_dpi(std::max(dpi, 1))
{
    for (int i = 0; i < m_page.objects.size(); ++i) {
        const DesignObject &o = m_page.objects[i];
        if (o.kind == DesignObjectKind::Picture && o.field.compare(LabelFields::pictureFieldName(), Qt::CaseInsensitive) == 0
            && !o.rect.isEmpty())
            m_pictures << i;
    }
}

QImage ScanCheck::draw(const QRectF &areaMm, const LabelRecord &record, const QImage &picture) const
{
    const QRectF labelMm(QPointF(), m_page.sheet.labelSize);
    const QRectF clipped = areaMm.intersected(labelMm);
    const double pxPerMm = m_dpi / 25.4;
    LabelPage near{m_page.sheet, {}};
    for (const DesignObject &other : m_page.objects)
        if (other.rect.intersects(clipped) || other.kind == DesignObjectKind::Line)
            near.objects << other;
    // One surface per thread, reused: a new one per record costs more in page faults than the
    // drawing itself. The image returned shares it, valid until the next call on this thread.
    thread_local QImage surface;
    const QSize size = (clipped.size() * pxPerMm).toSize().expandedTo(QSize(1, 1));
    if (surface.width() < size.width() || surface.height() < size.height())
        surface = QImage(size.expandedTo(surface.size()), QImage::Format_RGB32);
    QImage area(surface.bits(), size.width(), size.height(), surface.bytesPerLine(), QImage::Format_RGB32);
    area.fill(Qt::white);
    {
        QPainter painter(&area);
        painter.translate(-clipped.topLeft() * pxPerMm);
        paintLabel(painter, near, labelMm, record, picture, {pxPerMm, m_dpi / 72.0});
    }
    return area;
}

std::optional<ScanFinding> ScanCheck::check(const LabelRecord &record) const
{
    ScanFinding finding;
    finding.code = record.code();
    QImage picture;
    if (record.picture && !record.picture->isEmpty()) {
        try {
            picture = StoredPicture::read(*record.picture);
        } catch (const AppError &) {
            // Printing stops at such a picture too; here it is one more record to name.
        }
    }
    if (picture.isNull()) {
        finding.problem = ScanFinding::NoPicture;
        return finding;
    }
    const std::optional<Modules> modules = modulesOf(picture);
    // Qt scales this format straight onto the label; a one-bit picture would be converted pixel by
    // pixel across the whole drawn area, for every area.
    const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double pxPerMm = m_dpi / 25.4;
    std::optional<ScanFinding> worst;
    for (int index : m_pictures) {
        const DesignObject &o = m_page.objects[index];
        ScanFinding f = finding;
        if (modules) {
            f.moduleMm = mmPerPixel(o, picture.size()) * modules->modulePx;
            f.dotsPerModule = f.moduleMm * pxPerMm;
        }
        const QByteArray code = f.code.toUtf8();
        const auto matches = [&](const std::optional<QrReader::Read> &r) { return r && (r->text == code || r->bytes == code); };
        // First the picture with a module's margin and whatever the label draws over it, read
        // without searching for the symbol, which fails on anything but the symbol alone.
        const double marginMm = modules ? f.moduleMm : 1.0;
        std::optional<QrReader::Read> read =
            QrReader::read(draw(o.rect.adjusted(-marginMm, -marginMm, marginMm, marginMm), record, drawn), true);
        // Anything else is decided as before: the picture with room for its quiet zone and
        // whatever else the label draws there, searched for the symbol at the printer's dots.
        if (!matches(read)) {
            const double quietMm = std::max(4 * f.moduleMm, 1.0);
            read = QrReader::read(draw(o.rect.adjusted(-quietMm, -quietMm, quietMm, quietMm), record, drawn));
        }
        if (!read) {
            f.problem = ScanFinding::Unreadable;
        } else if (!matches(read)) {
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
