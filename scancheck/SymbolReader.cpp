#include "scancheck/SymbolReader.h"

#include "label/PreparedReport.h"
#include "label/Symbologies.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <zbar.h>

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

namespace SymbolReader {

std::optional<Read> readWithZxing(const QImage &dots, Symbology symbology)
{
    const QImage grey = dots.format() == QImage::Format_Grayscale8 ? dots : dots.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    static constexpr ZXing::BarcodeFormat formats[] = {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::EAN13,
                                                       ZXing::BarcodeFormat::DataMatrix, ZXing::BarcodeFormat::QRCode};
    // The symbol is given upright and unscaled, as the printer draws it: turning, shrinking or
    // trying harder would only let through symbols that a scanner at the shelf has to read as
    // printed. A two-dimensional symbol stands alone in its quiet zone, so it is not searched for.
    ZXing::DecodeHints hints;
    hints.setFormats(formats[int(symbology)]);
    hints.setTryHarder(false);
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
    hints.setIsPure(symbology == Symbology::Qr || symbology == Symbology::DataMatrix);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    // text() as wide characters: its type changes with a macro every user would have to agree on
    const std::string text = ZXing::TextUtfEncoding::ToUtf8(result.text());
    const ZXing::ByteArray &bytes = result.bytes();
    return Read{QByteArray(text.data(), qsizetype(text.size())),
                QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))};
}

bool zbarReads(Symbology symbology, const QByteArray &value)
{
    if (symbology == Symbology::Code128)
        return std::all_of(value.begin(), value.end(), [](char c) { return uchar(c) < 0x80; });
    return symbology != Symbology::DataMatrix;
}

int zbarLineSpacing(Symbology symbology, double dotsPerModule, int heightDots)
{
    // Bars are read across, eight times down their height. zbar takes a finder pattern for one
    // only when its centre (three modules) is crossed by at least three lines, and by at least a
    // fifth as many lines as it has dots, neighbouring lines lying within three quarters of a
    // module of each other: a line every 0.6 modules, and every four dots at most, keeps that
    // whatever the phase of the lines.
    if (Symbologies::of(symbology).linear)
        return std::max(1, heightDots / 8);
    return std::clamp(int(dotsPerModule * 0.6), 1, 4);
}

namespace {

zbar::zbar_symbol_type_t zbarType(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Code128:
        return zbar::ZBAR_CODE128;
    case Symbology::Ean13:
        return zbar::ZBAR_EAN13;
    case Symbology::Qr:
        return zbar::ZBAR_QRCODE;
    case Symbology::DataMatrix:
        break;
    }
    return zbar::ZBAR_NONE;
}

struct ScannerDeleter
{
    void operator()(zbar::zbar_image_scanner_t *scanner) const { zbar::zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter
{
    void operator()(zbar::zbar_image_t *image) const { zbar::zbar_image_destroy(image); }
};

} // namespace

std::optional<Read> readWithZbar(const QImage &dots, Symbology symbology, int dotsPerLine)
{
    const zbar::zbar_symbol_type_t type = zbarType(symbology);
    if (type == zbar::ZBAR_NONE)
        return std::nullopt;
    // A scanner keeps state between images: one per thread.
    thread_local std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbar::zbar_image_scanner_create());
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), type, zbar::ZBAR_CFG_ENABLE, 1);
    // Bars are read across; a two-dimensional symbol's finder patterns both ways.
    const int lines = std::max(dotsPerLine, 1);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_Y_DENSITY, lines);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_X_DENSITY,
                                        Symbologies::of(symbology).linear ? 0 : lines);

    // zbar takes the grey dots row after row without padding.
    const QImage grey = dots.format() == QImage::Format_Grayscale8 ? dots : dots.convertToFormat(QImage::Format_Grayscale8);
    const size_t width = size_t(grey.width());
    thread_local std::vector<uchar> packed;
    packed.resize(width * size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(packed.data() + size_t(y) * width, grey.constScanLine(y), width);

    std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(grey.width()), unsigned(grey.height()));
    zbar::zbar_image_set_data(image.get(), packed.data(), unsigned(packed.size()), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0)
        return std::nullopt;
    for (const zbar::zbar_symbol_t *s = zbar::zbar_image_first_symbol(image.get()); s; s = zbar::zbar_symbol_next(s))
        if (zbar::zbar_symbol_get_type(s) == type)
            return Read{QByteArray(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s))), {}};
    return std::nullopt;
}

} // namespace SymbolReader
