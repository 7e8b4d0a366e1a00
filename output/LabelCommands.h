#pragma once

#include "output/PrinterLanguage.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <memory>

// A label printer's own commands for labels drawn as dots: what a job starts with, then each
// printer label once, with how many of it to print.
class LabelCommands
{
public:
    virtual ~LabelCommands() = default;

    // For the language; labels of `dots` (DotRows::dots()), their home moved by the calibration
    // `homeDots` (across, down; either may be negative). The language must not be Driver.
    static std::unique_ptr<LabelCommands> make(const PrinterLanguage &language, const QSize &dots, const QPoint &homeDots);

    // The settings of the whole job: once, before its labels.
    virtual QByteArray start() const = 0;
    // One printer label (one byte a dot, 0 black) printed `copies` times.
    virtual QByteArray label(const QImage &dots, int copies) const = 0;

    LabelCommands(const PrinterLanguage &language, const QSize &dots, const QPoint &homeDots);

protected:
    // The dots that land on the label: a home moved left or up leaves the dots before it off.
    QImage visible(const QImage &dots, bool cropTop) const;

    PrinterLanguage m_language;
    QSize m_dots;
    QPoint m_home;
};

// CRC-16 of the CCITT polynomial starting from zero, as ZPL checks compressed graphics with.
quint16 crc16Ccitt(QByteArrayView bytes);
