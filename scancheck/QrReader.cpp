#include "scancheck/QrReader.h"

#include <QSysInfo>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

std::optional<QrReader::Read> QrReader::read(const QImage &image, bool pure)
{
    // Pixels as Qt paints them fastest (0xffRRGGBB, stored blue first on little-endian machines)
    // are read where they are; other formats become grey first.
    const bool rgb32 = image.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const QImage pixels =
        rgb32 || image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(pixels.constBits(), pixels.width(), pixels.height(),
                                rgb32 ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::Lum, int(pixels.bytesPerLine()));
    // The labels are drawn upright and unscaled, as the printer draws them: turning, shrinking or
    // trying harder would only let through symbols that a scanner at the shelf has to read as
    // printed, and would cost most of the check's time.
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(false);
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    // A label printer's head prints a dot or none: half grey is the line between them.
    hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
    hints.setIsPure(pure);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    const std::string text = result.text();
    const ZXing::ByteArray &bytes = result.bytes();
    return Read{QByteArray(text.data(), qsizetype(text.size())),
                QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))};
}
