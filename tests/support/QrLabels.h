#pragma once

#include "store/StoredPicture.h"
#include "tests/support/TestFiles.h"

#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Real QR pictures from the zint encoder, and reading printed labels back with zbarimg.
namespace QrLabels {

inline bool haveTool(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The stored QRIMAGE value of the encoder's picture for a code; made once per code.
inline QByteArray storedPicture(const QString &code)
{
    static QHash<QString, QByteArray> made;
    if (const auto it = made.constFind(code); it != made.constEnd())
        return *it;
    QTemporaryDir dir;
    QProcess zint;
    zint.setWorkingDirectory(dir.path());
    zint.start(QStringLiteral("zint"),
               {QStringLiteral("-b"), QStringLiteral("58"), QStringLiteral("--height=300"), QStringLiteral("--border=1"),
                QStringLiteral("-d"), code});
    if (!zint.waitForFinished(30000) || zint.exitCode() != 0)
        qFatal("zint failed for %s", qPrintable(code));
    const QByteArray value = *StoredPicture::fromPngFile(TestFiles::read(dir.filePath(QStringLiteral("out.png"))));
    made.insert(code, value);
    return value;
}

// The codes zbarimg reads in a picture file, one per symbol found.
inline QStringList decode(const QString &pngPath)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), pngPath});
    zbar.waitForFinished(30000);
    QStringList codes;
    for (const QString &line : QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            codes << line.trimmed();
    return codes;
}

inline int pdfPageCount(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Every label cell of every page, read alone (zbarimg misses symbols on a full page):
// one entry per cell in layout order, "" for a cell without a symbol.
inline QStringList decodeCells(const QString &pdf, const QList<QRectF> &cellsMm)
{
    constexpr int dpi = 200;
    const int pages = pdfPageCount(pdf);
    QTemporaryDir dir;
    QStringList found;
    for (int page = 1; page <= pages; ++page) {
        const QString prefix = dir.filePath(QStringLiteral("page%1").arg(page));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                      QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                      prefix});
        if (!render.waitForFinished(60000) || render.exitCode() != 0)
            qFatal("pdftoppm failed on %s", qPrintable(pdf));
        const QImage image(prefix + QStringLiteral(".png"));
        const double k = dpi / 25.4;
        for (int cell = 0; cell < cellsMm.size(); ++cell) {
            const QRectF &r = cellsMm[cell];
            const QString cellPath = dir.filePath(QStringLiteral("p%1c%2.png").arg(page).arg(cell));
            image.copy(qRound(r.x() * k), qRound(r.y() * k), qRound(r.width() * k), qRound(r.height() * k)).save(cellPath);
            found << decode(cellPath).join(QLatin1Char('|'));
        }
    }
    return found;
}

// A page of a PDF rendered at a resolution.
inline QImage renderPage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                  prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        qFatal("pdftoppm failed on %s", qPrintable(pdf));
    QImageReader reader(prefix + QStringLiteral(".pgm"));
    reader.setAllocationLimit(0); // a whole sheet at 600 dpi is larger than Qt reads by default
    return reader.read();
}

// The smallest rectangle holding every dark pixel of a part of an image; null when there is none.
inline QRect darkBounds(const QImage &image, const QRect &region)
{
    QRect found;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                found |= QRect(x, y, 1, 1);
    return found;
}

// Each page's MediaBox size in points, as pdfinfo reads it.
inline QList<QSizeF> pageSizesPt(const QString &pdf)
{
    QProcess info;
    info.start(
        QStringLiteral("pdfinfo"),
        {QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    info.waitForFinished(30000);
    QList<QSizeF> sizes;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Page")) || !line.contains(QLatin1String("MediaBox:")))
            continue;
        const QStringList n = line.section(QLatin1String("MediaBox:"), 1).simplified().split(QLatin1Char(' '));
        sizes << QSizeF(n[2].toDouble() - n[0].toDouble(), n[3].toDouble() - n[1].toDouble());
    }
    return sizes;
}

// The text of a PDF.
inline QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace QrLabels
