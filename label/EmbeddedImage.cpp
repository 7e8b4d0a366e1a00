#include "label/EmbeddedImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool isDrawingFormat(const QByteArray &format)
{
    return format.startsWith("svg"); // svg and svgz: drawings, read by selfContainedSvg alone
}

// A picture inside the drawing is kept only when it is carried in it as base64 raster data.
bool carriedInside(QStringView href)
{
    href = href.trimmed();
    if (!href.startsWith(u"data:", Qt::CaseInsensitive))
        return false;
    const qsizetype base64 = href.lastIndexOf(u"base64,");
    return base64 >= 0 && !EmbeddedImage::raster(QByteArray::fromBase64(href.mid(base64 + 7).toLatin1())).isNull();
}

bool readsOutside(const QXmlStreamReader &xml)
{
    if (xml.name() != u"image")
        return false;
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        if (attribute.name() == u"href" && !carriedInside(attribute.value()))
            return true;
    return false;
}

} // namespace

QImage EmbeddedImage::raster(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    if (isDrawingFormat(reader.format()))
        return {};
    return reader.read();
}

QByteArray EmbeddedImage::selfContainedSvg(const QByteArray &data)
{
    QXmlStreamReader in(data);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement() && readsOutside(in))
            in.skipCurrentElement();
        else if (in.tokenType() != QXmlStreamReader::DTD) // its entities are already expanded by the reader
            writer.writeCurrentToken(in);
    }
    return in.hasError() ? QByteArray() : out;
}
