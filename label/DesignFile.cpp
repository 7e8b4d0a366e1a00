/*
 * Turns a label design into versioned XML and back. Reading runs through Reader, which pulls
 * elements in one forward pass and checks values as it takes them, so a fault stops the pass as an
 * AppError carrying the line reached. Writing runs through serialize(), which stamps the current
 * version and leaves out several attributes that hold their default. The two sides share no
 * schema: spellings, defaults and omissions on one must match the other, and what came with a
 * later version is gated on m_version in Reader. The clipboard functions wrap loose objects in a
 * page, so they pass through the same format and the same bounds.
 */
#include "label/DesignFile.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <iterator>

namespace DesignFile {
namespace {

// Written by serialize() and demanded by Reader::read(); changing it would make existing files
// unreadable.
const QString rootName = QStringLiteral("label-design");

// What a design may hold; beyond these a file is refused rather than drawn.
constexpr double MaxLengthMm = 2000;
// Bounds of the size attribute of a text, in points rather than millimetres; real() accepts both
// end values.
constexpr double MinFontPt = 1;
constexpr double MaxFontPt = 1000;
// Bound on the decoded bytes; image() derives from it the longest base64 text it will take.
constexpr qsizetype MaxImageBytes = 16 * 1024 * 1024;

// Gives the fewest digits that read back as the same double, so 25.4 is written as 25.4 and
// repeated saves do not drift. The decimal sign is a point in any locale, which real() relies on.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The two spellings flag() accepts; it refuses others, including capitals.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One word for the horizontal half of the flags, as alignment() reads it. Flags that name neither
// centre nor right, such as justify, become left.
QString horizontalName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// The vertical half, with top as the answer when neither centre nor bottom is set.
QString verticalName(Qt::Alignment a)
{
    if (a & Qt::AlignVCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("top");
}

// Looks a paper up by Qt's own key, ignoring case, so "a4" finds A4. Custom is passed over because
// it has no dimensions of its own; readPage() handles that word before it calls this. An unknown
// key gives nullopt and the caller reports it.
std::optional<QPageSize::PageSizeId> pageSizeByKey(const QString &key)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto sizeId = QPageSize::PageSizeId(id);
        if (sizeId != QPageSize::Custom && QString::compare(QPageSize::key(sizeId), key, Qt::CaseInsensitive) == 0)
            return sizeId;
    }
    return std::nullopt;
}

// Adds to the element just started, so it must run before any characters are written.
// Reader::rect() takes back the same four names and requires them.
void writeRect(QXmlStreamWriter &xml, const QRectF &r)
{
    xml.writeAttribute(QStringLiteral("x"), number(r.x()));
    xml.writeAttribute(QStringLiteral("y"), number(r.y()));
    xml.writeAttribute(QStringLiteral("width"), number(r.width()));
    xml.writeAttribute(QStringLiteral("height"), number(r.height()));
}

void writeRotation(QXmlStreamWriter &xml, const DesignObject &o)
{
    // No rotation is left out, as Reader::rotation() takes a missing attribute for 0.
    if (o.rotation != 0)
        xml.writeAttribute(QStringLiteral("rotation"), QString::number(o.rotation));
}

// The position is the LabelShape value: serialize() indexes the table with the enum and outline()
// casts the position back. Entries must keep the enum's order, and a new shape needs its name
// here.
const char *const shapeNames[] = {"rectangle", "round", "ellipse", "cd"};

// Opaque colours take the short form and others carry alpha in front: plain red is #ff0000, red at
// alpha 128 is #80ff0000. QColor reads both forms back.
QString colorText(const QColor &c)
{
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Colours are written only where they differ from black outlines and no fill, so that a
// design without them reads as before.
void writeColors(QXmlStreamWriter &xml, const DesignObject &o, bool fillable)
{
    // A missing attribute makes Reader::color() return its fallback, so the default colour of a
    // new object must stay black for this omission to survive a round trip.
    if (o.color != QColor(Qt::black))
        xml.writeAttribute(QStringLiteral("color"), colorText(o.color));
    // An invalid colour stands for no fill. Text and line pass fillable as false, since their
    // elements have no fill attribute.
    if (fillable && o.fill.isValid())
        xml.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
}

// Common to frame and ellipse, which differ just in the element name; Reader::shape() is the
// counterpart.
void writeShape(QXmlStreamWriter &xml, const DesignObject &o, const QString &element)
{
    xml.writeStartElement(element);
    writeRect(xml, o.rect);
    xml.writeAttribute(QStringLiteral("line-width"), number(o.lineWidth));
    writeColors(xml, o, true);
    writeRotation(xml, o);
    xml.writeEndElement();
}

// Writes one object as one element. A new kind needs a case here and a branch in
// Reader::readPage(), with a version gate there if older files cannot contain it.
void writeObject(QXmlStreamWriter &xml, const DesignObject &o)
{
    switch (o.kind) {
    case DesignObjectKind::Text:
        xml.writeStartElement(QStringLiteral("text"));
        writeRect(xml, o.rect);
        xml.writeAttribute(QStringLiteral("font"), o.fontFamily);
        xml.writeAttribute(QStringLiteral("size"), number(o.fontSize));
        xml.writeAttribute(QStringLiteral("bold"), boolText(o.bold));
        xml.writeAttribute(QStringLiteral("italic"), boolText(o.italic));
        xml.writeAttribute(QStringLiteral("align"), horizontalName(o.alignment));
        xml.writeAttribute(QStringLiteral("valign"), verticalName(o.alignment));
        writeColors(xml, o, false);
        writeRotation(xml, o);
        // Characters close the start tag, so the attributes have to be written before this.
        xml.writeCharacters(o.text);
        xml.writeEndElement();
        break;
    case DesignObjectKind::Picture:
        xml.writeStartElement(QStringLiteral("picture"));
        writeRect(xml, o.rect);
        // The file keeps the name of the field, not the picture itself; embedded pictures are the
        // Image kind.
        xml.writeAttribute(QStringLiteral("field"), o.field);
        writeRotation(xml, o);
        xml.writeEndElement();
        break;
    case DesignObjectKind::Line:
        xml.writeStartElement(QStringLiteral("line"));
        // A line is stored by its end points. QRectF::right() is x plus width, so x 10 with width
        // 20 gives x2 30, and a line running left, with width -4, gives x2 6.
        xml.writeAttribute(QStringLiteral("x1"), number(o.rect.left()));
        xml.writeAttribute(QStringLiteral("y1"), number(o.rect.top()));
        xml.writeAttribute(QStringLiteral("x2"), number(o.rect.right()));
        xml.writeAttribute(QStringLiteral("y2"), number(o.rect.bottom()));
        xml.writeAttribute(QStringLiteral("line-width"), number(o.lineWidth));
        writeColors(xml, o, false);
        xml.writeEndElement();
        break;
    case DesignObjectKind::Frame:
        writeShape(xml, o, QStringLiteral("frame"));
        break;
    case DesignObjectKind::Ellipse:
        writeShape(xml, o, QStringLiteral("ellipse"));
        break;
    case DesignObjectKind::Barcode:
        xml.writeStartElement(QStringLiteral("barcode"));
        writeRect(xml, o.rect);
        // The name must be one that Symbologies::fromFileName() finds again, or barcode() refuses
        // the file.
        xml.writeAttribute(QStringLiteral("symbology"), QLatin1String(Symbologies::of(o.symbology).fileName));
        xml.writeAttribute(QStringLiteral("show-value"), boolText(o.showValue));
        writeRotation(xml, o);
        xml.writeCharacters(o.text);
        xml.writeEndElement();
        break;
    case DesignObjectKind::Image:
        xml.writeStartElement(QStringLiteral("image"));
        writeRect(xml, o.rect);
        writeRotation(xml, o);
        // Base64 is plain ASCII, so going through Latin-1 loses nothing.
        xml.writeCharacters(QString::fromLatin1(o.imageData.toBase64()));
        xml.writeEndElement();
        break;
    }
}

// Reads one document; every fault ends in fail(), which names the line.
class Reader
{
public:
    // The source serves error messages alone; nothing is opened by that name here.
    Reader(const QByteArray &bytes, const QString &source) : m_xml(bytes), m_source(source) {}

    // Good for one call, as the XML reader moves forward only. It returns a design or throws; a
    // half-read design never gets out.
    LabelDesign read()
    {
        // False can mean malformed XML as well as no element, hence the look at hasError() to pick
        // the message.
        if (!m_xml.readNextStartElement())
            fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("the file is empty"));
        if (m_xml.name() != rootName)
            fail(QStringLiteral("<%1> is not a label design").arg(Msg::shortPiece(m_xml.name())));
        bool ok = false;
        // A missing attribute is an empty string, which toInt() rejects, so a file without a
        // version is refused too.
        const int version = m_xml.attributes().value(QStringLiteral("version")).toInt(&ok);
        if (!ok || version < 1)
            fail(QStringLiteral("the design has no valid version"));
        // Must be set before readPage(), whose version gates depend on it. A newer file is refused
        // below as a whole instead of being read in part.
        m_version = version;
        if (version > CurrentVersion)
            fail(QStringLiteral("version %1 is newer than this program reads (%2)").arg(version).arg(CurrentVersion));

        LabelDesign design;
        while (m_xml.readNextStartElement()) {
            // One page at most: a second one falls through to unexpected(). A design with no page
            // is valid and leaves the optional empty.
            if (m_xml.name() == QLatin1String("page") && !design.page)
                design.page = readPage();
            else
                unexpected();
        }
        // The loop above also ends on a parse error, so without this check a truncated file would
        // pass as a complete design.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        // Reads on past the end tag of the root, so that a stray second root or other rubbish
        // after it is reported rather than ignored.
        m_xml.readNext();
        while (!m_xml.atEnd() && !m_xml.hasError())
            m_xml.readNext();
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return design;
    }

private:
    // The line is where the parser stands now, so a check should run before the reader moves on.
    // As this never returns, callers need no return value after it.
    [[noreturn]] void fail(const QString &why) const { throw AppError(Msg::reportNotADesign(m_source, m_xml.lineNumber(), why)); }

    // Also the answer to an element that exists in a later version than the file claims.
    [[noreturn]] void unexpected() const { fail(QStringLiteral("unexpected element <%1>").arg(Msg::shortPiece(m_xml.name()))); }

    // The fallback covers a missing attribute, not an empty one: orientation="" yields an empty
    // string, which readPage() refuses, while no orientation at all means portrait.
    QString text(const QString &name, const QString &fallback = {}) const
    {
        const auto attributes = m_xml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

    // Every number of a design is a length in millimetres unless bounds are given: a hostile
    // file must not make the engine overflow or draw for minutes.
    double real(const QString &name, std::optional<double> fallback = std::nullopt, double min = -MaxLengthMm,
                double max = MaxLengthMm) const
    {
        const auto attributes = m_xml.attributes();
        // Without a fallback the attribute is mandatory. A fallback is returned as it is, without
        // the bounds check.
        if (!attributes.hasAttribute(name)) {
            if (fallback)
                return *fallback;
            fail(QStringLiteral("<%1> lacks %2").arg(m_xml.name(), name));
        }
        bool ok = false;
        const double value = attributes.value(name).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(QStringLiteral("%1=%2 is not a number").arg(name, Msg::shortQuote(attributes.value(name))));
        // Both ends are allowed, and the default range includes zero and negatives; callers that
        // need a positive length check that themselves.
        if (value < min || value > max)
            fail(QStringLiteral("%1=%2 must be from %3 to %4")
                     .arg(name, Msg::shortQuote(attributes.value(name)))
                     .arg(min)
                     .arg(max));
        return value;
    }

    // A missing attribute fails like a bad one. The cap keeps one grid at 1000 by 1000, or
    // 1,000,000 cells, so that product fits an int before checkCounts() applies the tighter limit.
    int count(const QString &name) const
    {
        bool ok = false;
        const int value = m_xml.attributes().value(name).toInt(&ok);
        if (!ok || value < 1 || value > 1000)
            fail(QStringLiteral("%1 must be a whole number from 1 to 1000").arg(name));
        return value;
    }

    // Each grid is checked as it comes, so the line named is the one that goes past the bound.
    void checkCounts(const SheetLayout &sheet) const
    {
        if (sheet.labelsPerPage() > SheetLayout::MaxLabelsPerPage)
            fail(QStringLiteral("a page may hold at most %1 labels").arg(SheetLayout::MaxLabelsPerPage));
    }

    // Missing means false, so it does not suit an attribute that defaults to true; barcode() reads
    // show-value on its own for that reason.
    bool flag(const QString &name) const
    {
        const QString value = text(name, QStringLiteral("false"));
        if (value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("false"))
            return false;
        fail(QStringLiteral("%1 must be true or false").arg(name));
    }

    QRectF rect() const
    {
        return QRectF(real(QStringLiteral("x")), real(QStringLiteral("y")), real(QStringLiteral("width")),
                      real(QStringLiteral("height")));
    }

    // Reads the attributes of the page first, because they are gone once the loop moves to a
    // child. Each accepted child must be consumed up to its end tag, by skipCurrentElement(),
    // readElementText() or a helper that calls one of them; otherwise the loop would take that end
    // tag for the end of the page and stop early.
    LabelPage readPage()
    {
        LabelPage page;
        SheetLayout &sheet = page.sheet;
        const QString size = text(QStringLiteral("size"), QStringLiteral("A4"));
        // Tested before the key lookup, which leaves Custom out. Width and height are then
        // required; for a named size they are not looked at.
        if (size.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0) {
            const QSizeF mm(real(QStringLiteral("width")), real(QStringLiteral("height")));
            if (mm.width() <= 0 || mm.height() <= 0)
                fail(QStringLiteral("the paper size must be positive"));
            sheet.pageSize = customPageSize(mm);
        } else if (const auto id = pageSizeByKey(size)) {
            sheet.pageSize = QPageSize(*id);
        } else {
            fail(QStringLiteral("unknown paper size %1").arg(Msg::shortQuote(size)));
        }
        const QString orientation = text(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape"))
            sheet.orientation = QPageLayout::Landscape;
        else if (orientation != QLatin1String("portrait"))
            fail(QStringLiteral("orientation must be portrait or landscape"));

        // The labels element may stand anywhere among the children but must occur, as it alone
        // gives the label size.
        bool haveLabels = false;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            // Checked before the element is parsed, so an excess object costs no work. Margins and
            // labels are exempt because they may follow a full set of objects.
            if (page.objects.size() >= LabelPage::MaxObjects && name != QLatin1String("margins")
                && name != QLatin1String("labels"))
                fail(QStringLiteral("a label may hold at most %1 objects").arg(LabelPage::MaxObjects));
            if (name == QLatin1String("margins")) {
                sheet.margins = QMarginsF(real(QStringLiteral("left"), 0), real(QStringLiteral("top"), 0),
                                          real(QStringLiteral("right"), 0), real(QStringLiteral("bottom"), 0));
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("labels")) {
                sheet.labelSize = QSizeF(real(QStringLiteral("width")), real(QStringLiteral("height")));
                if (sheet.labelSize.width() <= 0 || sheet.labelSize.height() <= 0)
                    fail(QStringLiteral("the label size must be positive"));
                sheet.columns = count(QStringLiteral("columns"));
                sheet.rows = count(QStringLiteral("rows"));
                sheet.gap = QSizeF(real(QStringLiteral("gap-across"), 0), real(QStringLiteral("gap-down"), 0));
                // Takes its attributes from this same labels element, so it must come before
                // skipCurrentElement().
                sheet.outline = outline();
                haveLabels = true;
                checkCounts(sheet);
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("grid") && m_version >= 2) {
                // The grid of the labels element counts as well, hence the + 1. With a limit of 4,
                // three further grids would pass and a fourth would be refused.
                if (sheet.moreGrids.size() + 1 >= SheetLayout::MaxGrids)
                    fail(QStringLiteral("a page may hold at most %1 grids").arg(SheetLayout::MaxGrids));
                LabelGrid grid;
                // Unlike the gaps, the position is required. The element gives no label size; that
                // comes from the labels element.
                grid.origin = QPointF(real(QStringLiteral("left")), real(QStringLiteral("top")));
                grid.columns = count(QStringLiteral("columns"));
                grid.rows = count(QStringLiteral("rows"));
                grid.gap = QSizeF(real(QStringLiteral("gap-across"), 0), real(QStringLiteral("gap-down"), 0));
                sheet.moreGrids.append(grid);
                checkCounts(sheet);
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("text")) {
                // The new object brings the defaults, which then serve as fallbacks for the
                // attributes that may be missing.
                DesignObject o = DesignObject::makeText(rect(), {});
                o.fontFamily = text(QStringLiteral("font"), o.fontFamily);
                o.fontSize = real(QStringLiteral("size"), o.fontSize, MinFontPt, MaxFontPt);
                o.bold = flag(QStringLiteral("bold"));
                o.italic = flag(QStringLiteral("italic"));
                o.alignment = alignment();
                o.color = color(QStringLiteral("color"), o.color);
                o.rotation = rotation();
                // Last of the reads, since it moves the parser to the end tag, where the
                // attributes are no longer available. The object is appended afterwards, so its
                // text is not counted twice against the limit for the label.
                o.text = readText(QStringLiteral("a text"), page);
                page.objects.append(o);
            } else if (name == QLatin1String("picture")) {
                DesignObject o = DesignObject::makePicture(rect(), text(QStringLiteral("field"), QStringLiteral("QRIMAGE")));
                o.rotation = rotation();
                page.objects.append(o);
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("line")) {
                // Both end points are required. A line has no rotation attribute, as its points
                // already give its direction.
                DesignObject o = DesignObject::makeLine(QPointF(real(QStringLiteral("x1")), real(QStringLiteral("y1"))),
                                                        QPointF(real(QStringLiteral("x2")), real(QStringLiteral("y2"))));
                o.lineWidth = real(QStringLiteral("line-width"), o.lineWidth);
                o.color = color(QStringLiteral("color"), o.color);
                page.objects.append(o);
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("frame")) {
                page.objects.append(shape(DesignObject::makeFrame(rect())));
            } else if (name == QLatin1String("ellipse") && m_version >= 3) {
                page.objects.append(shape(DesignObject::makeEllipse(rect())));
            } else if (name == QLatin1String("barcode") && m_version >= 3) {
                page.objects.append(barcode(page));
            } else if (name == QLatin1String("image") && m_version >= 3) {
                page.objects.append(image());
            } else {
                // Reached by unknown names and also by known ones whose version gate failed, such
                // as an ellipse in a version 2 file.
                unexpected();
            }
        }
        // Reports parse errors that ended the loop, including a child element found by
        // readElementText() inside a text, barcode or image.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (!haveLabels)
            fail(QStringLiteral("the page has no <labels> element"));
        return page;
    }

    Qt::Alignment alignment() const
    {
        // Starts with no flags and gains exactly one per axis, left and top when the attributes
        // are missing.
        Qt::Alignment a;
        const QString h = text(QStringLiteral("align"), QStringLiteral("left"));
        const QString v = text(QStringLiteral("valign"), QStringLiteral("top"));
        if (h == QLatin1String("left"))
            a |= Qt::AlignLeft;
        else if (h == QLatin1String("center"))
            a |= Qt::AlignHCenter;
        else if (h == QLatin1String("right"))
            a |= Qt::AlignRight;
        else
            fail(QStringLiteral("align must be left, center or right"));
        if (v == QLatin1String("top"))
            a |= Qt::AlignTop;
        else if (v == QLatin1String("center"))
            a |= Qt::AlignVCenter;
        else if (v == QLatin1String("bottom"))
            a |= Qt::AlignBottom;
        else
            fail(QStringLiteral("valign must be top, center or bottom"));
        return a;
    }

    // Rotation came with version 2; a version 1 file has none.
    int rotation() const
    {
        // The attribute is not even looked at in such a file, so a bad value there does no harm to
        // reading.
        if (m_version < 2)
            return 0;
        const QString value = text(QStringLiteral("rotation"), QStringLiteral("0"));
        bool ok = false;
        const int degrees = value.toInt(&ok);
        // The range test is needed beside the remainder: -90 and 360 both divide by 90 but are
        // refused.
        if (!ok || degrees < 0 || degrees >= 360 || degrees % 90 != 0)
            fail(QStringLiteral("rotation must be 0, 90, 180 or 270"));
        return degrees;
    }

    // Colours came with version 3.
    QColor color(const QString &name, const QColor &fallback) const
    {
        // In an older file the attribute is ignored, not refused.
        if (m_version < 3 || !m_xml.attributes().hasAttribute(name))
            return fallback;
        // QColor also understands names, so a file written by hand may say "red".
        const QColor c(text(name));
        if (!c.isValid())
            fail(QStringLiteral("%1=%2 is not a colour").arg(name, Msg::shortQuote(text(name))));
        return c;
    }

    // Completes a frame or ellipse whose rectangle the caller has read, then consumes the element;
    // call it while the parser is still on the start tag.
    DesignObject shape(DesignObject o)
    {
        o.lineWidth = real(QStringLiteral("line-width"), o.lineWidth);
        o.color = color(QStringLiteral("color"), o.color);
        // The invalid fallback means no fill, matching what writeColors() leaves out.
        o.fill = color(QStringLiteral("fill"), QColor());
        o.rotation = rotation();
        m_xml.skipCurrentElement();
        return o;
    }

    // The text of a text or barcode element, within the bounds of one and of all on the label;
    // the line named is the one that goes past them.
    QString readText(const QString &what, const LabelPage &page)
    {
        // A child element puts the parser into its error state instead of throwing; readPage()
        // reports that once its loop ends.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji,
        // counts as two.
        if (text.size() > LabelPage::MaxTextChars)
            fail(QStringLiteral("%1 may hold at most %2 characters").arg(what).arg(LabelPage::MaxTextChars));
        // The page does not hold this object yet, so its length is added here; the figure in the
        // message includes it.
        if (const qsizetype all = page.textLength() + text.size(); all > LabelPage::MaxLabelTextChars)
            fail(QStringLiteral("the texts of a label may hold at most %1 characters together (%2 so far)")
                     .arg(LabelPage::MaxLabelTextChars)
                     .arg(all));
        return text;
    }

    DesignObject barcode(const LabelPage &page)
    {
        // A missing symbology takes the one a default DesignObject has.
        const std::optional<Symbology> symbology = Symbologies::fromFileName(
            text(QStringLiteral("symbology"), QString::fromLatin1(Symbologies::of(DesignObject().symbology).fileName)));
        if (!symbology) {
            QStringList names;
            for (const Symbology s : Symbologies::all())
                names << QString::fromLatin1(Symbologies::of(s).fileName);
            fail(QStringLiteral("symbology must be one of %1").arg(names.join(QStringLiteral(", "))));
        }
        DesignObject o = DesignObject::makeBarcode(rect(), *symbology, {});
        // Missing means shown, and just the word false hides the value.
        o.showValue = text(QStringLiteral("show-value"), QStringLiteral("true")) != QLatin1String("false");
        o.rotation = rotation();
        // After the attributes, for the same reason as in a text element.
        o.text = readText(QStringLiteral("a barcode"), page);
        return o;
    }

    DesignObject image()
    {
        DesignObject o = DesignObject::makeImage(rect(), {});
        o.rotation = rotation();
        const QString encoded = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // Rejects an oversized text before the copies and the decoding below. 16777216 / 3 is
        // 5592405 in whole numbers, times 4 plus 4 is 22369624: exactly the base64 length of the
        // largest image, padding included. Whitespace counts towards it, as it is removed later.
        if (encoded.size() > MaxImageBytes / 3 * 4 + 4)
            fail(QStringLiteral("an image may hold at most %1 bytes").arg(MaxImageBytes));
        QByteArray base64 = encoded.toLatin1();
        base64.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }); // wrapped by hand
        // Strict decoding reports a bad character instead of skipping it, which would yield a
        // damaged image. It would stop at whitespace too, hence the removal first.
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("the image is not valid base64"));
        o.imageData = *decoded;
        return o;
    }

    LabelOutline outline() const
    {
        LabelOutline o;
        // Shapes came with version 2, so an older file gets the default outline.
        if (m_version < 2)
            return o;
        const QString shape = text(QStringLiteral("shape"), QStringLiteral("rectangle"));
        const auto it = std::find_if(std::begin(shapeNames), std::end(shapeNames),
                                     [&](const char *name) { return shape == QLatin1String(name); });
        if (it == std::end(shapeNames))
            fail(QStringLiteral("shape must be rectangle, round, ellipse or cd"));
        // The position found is the enum value: "ellipse" is entry 2 and becomes LabelShape(2).
        o.shape = LabelShape(it - std::begin(shapeNames));
        // Zero when missing, which is the value serialize() omits.
        o.radius = real(QStringLiteral("radius"), 0);
        o.hole = real(QStringLiteral("hole"), 0);
        if (o.radius < 0 || o.hole < 0)
            fail(QStringLiteral("radius and hole must not be negative"));
        return o;
    }

    QXmlStreamReader m_xml;
    QString m_source;
    // Replaced by the version of the file in read() before any gate looks at it.
    int m_version = CurrentVersion;
};

} // namespace

// Throws AppError on any fault in the document; the source is what the message calls it.
LabelDesign parse(const QByteArray &xml, const QString &source)
{
    return Reader(xml, source).read();
}

LabelDesign read(const QString &path)
{
    QFile file(path);
    // Also false for a directory, which is therefore reported as not found rather than as
    // impossible to open.
    if (!QFileInfo(path).isFile())
        throw AppError(Msg::reportFileNotFound(path));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    return parse(file.readAll(), path);
}

// Saves in the current version whatever version the design was read from, so an old file is
// upgraded by its next save. Without a page, the root element stands alone.
QByteArray serialize(const LabelDesign &design)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // The indentation goes between elements, not into their text, so texts and barcode values come
    // back unchanged.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(rootName);
    xml.writeAttribute(QStringLiteral("version"), QString::number(CurrentVersion));
    if (design.page) {
        const SheetLayout &sheet = design.page->sheet;
        xml.writeStartElement(QStringLiteral("page"));
        // A custom paper has no key to look up, so its size in millimetres is written out for
        // readPage() to rebuild it.
        if (sheet.pageSize.id() == QPageSize::Custom) {
            const QSizeF mm = sheet.pageSize.size(QPageSize::Millimeter);
            xml.writeAttribute(QStringLiteral("size"), QStringLiteral("custom"));
            xml.writeAttribute(QStringLiteral("width"), number(mm.width()));
            xml.writeAttribute(QStringLiteral("height"), number(mm.height()));
        } else {
            xml.writeAttribute(QStringLiteral("size"), sheet.pageSize.key());
        }
        xml.writeAttribute(QStringLiteral("orientation"),
                           sheet.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                       : QStringLiteral("portrait"));
        xml.writeStartElement(QStringLiteral("margins"));
        xml.writeAttribute(QStringLiteral("left"), number(sheet.margins.left()));
        xml.writeAttribute(QStringLiteral("top"), number(sheet.margins.top()));
        xml.writeAttribute(QStringLiteral("right"), number(sheet.margins.right()));
        xml.writeAttribute(QStringLiteral("bottom"), number(sheet.margins.bottom()));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("labels"));
        xml.writeAttribute(QStringLiteral("width"), number(sheet.labelSize.width()));
        xml.writeAttribute(QStringLiteral("height"), number(sheet.labelSize.height()));
        xml.writeAttribute(QStringLiteral("columns"), QString::number(sheet.columns));
        xml.writeAttribute(QStringLiteral("rows"), QString::number(sheet.rows));
        xml.writeAttribute(QStringLiteral("gap-across"), number(sheet.gap.width()));
        xml.writeAttribute(QStringLiteral("gap-down"), number(sheet.gap.height()));
        // Omitted for a plain rectangle, which is what outline() assumes; radius and hole are
        // likewise omitted at 0.
        if (sheet.outline.shape != LabelShape::Rectangle)
            xml.writeAttribute(QStringLiteral("shape"), QLatin1String(shapeNames[int(sheet.outline.shape)]));
        if (sheet.outline.radius != 0)
            xml.writeAttribute(QStringLiteral("radius"), number(sheet.outline.radius));
        if (sheet.outline.hole != 0)
            xml.writeAttribute(QStringLiteral("hole"), number(sheet.outline.hole));
        xml.writeEndElement();
        for (const LabelGrid &grid : sheet.moreGrids) {
            xml.writeStartElement(QStringLiteral("grid"));
            xml.writeAttribute(QStringLiteral("left"), number(grid.origin.x()));
            xml.writeAttribute(QStringLiteral("top"), number(grid.origin.y()));
            xml.writeAttribute(QStringLiteral("columns"), QString::number(grid.columns));
            xml.writeAttribute(QStringLiteral("rows"), QString::number(grid.rows));
            xml.writeAttribute(QStringLiteral("gap-across"), number(grid.gap.width()));
            xml.writeAttribute(QStringLiteral("gap-down"), number(grid.gap.height()));
            xml.writeEndElement();
        }
        // The order in the file is the order in the list, and readPage() appends in that order, so
        // the stacking of the objects is kept.
        for (const DesignObject &o : design.page->objects)
            writeObject(xml, o);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The default page is there for its sheet: readPage() refuses a page without a labels element, and
// serialize() writes one for any page.
QByteArray serializeObjects(const QVector<DesignObject> &objects)
{
    LabelDesign design;
    design.page = LabelPage();
    design.page->objects = objects;
    return serialize(design);
}

// Takes back what serializeObjects() wrote and drops the sheet. Foreign or damaged content gives
// an empty list, which the caller cannot tell from an empty selection; the message of the error is
// discarded.
QVector<DesignObject> parseObjects(const QByteArray &bytes)
{
    try {
        const LabelDesign design = parse(bytes, QStringLiteral("clipboard"));
        return design.page ? design.page->objects : QVector<DesignObject>();
    } catch (const AppError &) {
        return {};
    }
}

void write(const LabelDesign &design, const QString &path)
{
    // Written whole or not at all: a failed save leaves the old design in place.
    SafeFile::writeAll(path, serialize(design));
}

} // namespace DesignFile
