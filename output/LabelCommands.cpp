#include "output/LabelCommands.h"

#include "output/DotRows.h"

#include <QByteArrayView>
#include <algorithm>
#include <cmath>

quint16 crc16Ccitt(QByteArrayView bytes)
{
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint16(uchar(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x8000 ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

namespace {

QByteArray number(int n)
{
    return QByteArray::number(n);
}

QByteArray millimetres(int dots, double dotsPerMm)
{
    return QByteArray::number(dots / dotsPerMm, 'f', 2);
}

// ZPL: each printer label a format of its own holding one graphic field, compressed (zlib in
// base 64, ":Z64:"), and its count.
class Zpl final : public LabelCommands
{
public:
    using LabelCommands::LabelCommands;

    QByteArray start() const override
    {
        // Darkness is set at once, outside the formats, and stays for the job.
        if (m_language.darkness < 0)
            return {};
        return "~SD" + QByteArray::number(m_language.darkness).rightJustified(2, '0') + '\n';
    }

    QByteArray label(const QImage &dots, int copies) const override
    {
        const QImage shown = visible(dots, true);
        const int bytesPerRow = (shown.width() + 7) / 8;
        const QByteArray packed = packDots(shown);
        // qCompress puts the length before the zlib stream; the printer reads the stream alone.
        const QByteArray z64 = qCompress(packed).mid(4).toBase64();
        const QByteArray total = number(int(packed.size()));
        QByteArray out = "^XA\n^PW" + number(printWidth()) + "^LL" + number(m_dots.height()) + "^LH"
            + number(std::max(m_home.x(), 0)) + ',' + number(std::max(m_home.y(), 0));
        if (m_language.speed > 0)
            out += "^PR" + number(m_language.speed);
        out += "\n^FO0,0^GFA," + total + ',' + total + ',' + number(bytesPerRow) + ",:Z64:" + z64 + ':'
            + QByteArray::number(crc16Ccitt(z64), 16).rightJustified(4, '0').toUpper() + "^FS\n^PQ" + number(copies) + "\n^XZ\n";
        return out;
    }

private:
    // The label's width and its home's move to the right, as far as the head reaches: a print
    // width of the label alone would cut off what the calibration moved past it.
    int printWidth() const
    {
        const int head = int(std::floor(m_language.widthMm * m_language.dotsPerMm() + 1e-6));
        return std::max(m_dots.width(), std::min(m_dots.width() + std::max(m_home.x(), 0), head));
    }
};

// TSPL: the label's size and settings once, then each printer label cleared, drawn as one
// BITMAP (uncompressed, a cleared bit prints) and printed with its count.
class Tspl final : public LabelCommands
{
public:
    using LabelCommands::LabelCommands;

    QByteArray start() const override
    {
        const double k = m_language.dotsPerMm();
        QByteArray out = "SIZE " + millimetres(m_dots.width(), k) + " mm," + millimetres(m_dots.height(), k) + " mm\r\n";
        if (m_language.darkness >= 0)
            out += "DENSITY " + number(m_language.darkness) + "\r\n";
        if (m_language.speed > 0)
            out += "SPEED " + number(m_language.speed) + "\r\n";
        // Across by the reference point, down by the shift, which may move up as well.
        out += "REFERENCE " + number(std::max(m_home.x(), 0)) + ",0\r\nSHIFT " + number(m_home.y()) + "\r\n";
        return out;
    }

    QByteArray label(const QImage &dots, int copies) const override
    {
        const QImage shown = visible(dots, false);
        return "CLS\r\nBITMAP 0,0," + number((shown.width() + 7) / 8) + ',' + number(shown.height()) + ",0,"
            + packDots(shown, false) + "\r\nPRINT 1," + number(copies) + "\r\n";
    }
};

} // namespace

LabelCommands::LabelCommands(const PrinterLanguage &language, const QSize &dots, const QPoint &homeDots)
    : m_language(language), m_dots(dots), m_home(homeDots)
{}

std::unique_ptr<LabelCommands> LabelCommands::make(const PrinterLanguage &language, const QSize &dots, const QPoint &homeDots)
{
    if (language.kind == PrinterLanguage::Tspl)
        return std::unique_ptr<LabelCommands>(new Tspl(language, dots, homeDots));
    return std::unique_ptr<LabelCommands>(new Zpl(language, dots, homeDots));
}

QImage LabelCommands::visible(const QImage &dots, bool cropTop) const
{
    const int left = std::max(-m_home.x(), 0), top = cropTop ? std::max(-m_home.y(), 0) : 0;
    if (left == 0 && top == 0)
        return dots;
    // Moved wholly off the label: one white dot keeps the commands well formed.
    if (left >= dots.width() || top >= dots.height()) {
        QImage white(1, 1, QImage::Format_Grayscale8);
        white.fill(255);
        return white;
    }
    return dots.copy(left, top, dots.width() - left, dots.height() - top);
}
