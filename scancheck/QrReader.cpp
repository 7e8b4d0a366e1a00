#include "scancheck/QrReader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

std::optional<QrReader::Read> QrReader::read(const QImage &image)
{
    const QImage gray = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    // The labels are drawn upright and unscaled, as the printer draws them: turning or shrinking
    // the picture would only let through symbols that a scanner at the shelf has to read as printed.
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    const std::string text = result.text();
    const ZXing::ByteArray &bytes = result.bytes();
    return Read{QByteArray(text.data(), qsizetype(text.size())),
                QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))};
}
