/*
 * Keeps the user's own label stock as Template elements in an XML file. A save reads the whole
 * file first, leaves out any template of the same name, adds the new one at the end and writes
 * everything out again. Kept templates pass through as raw text, not as parsed values, so
 * attributes and elements unknown to this code survive. A fault found while reading stops the save
 * before anything is written.
 */
#include "label/UserTemplates.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace UserTemplates {
namespace {

QString mm(double value)
{
    // QString::number writes a decimal point whatever the user's locale, and the shortest form
    // that reads back as the same double: 99.1 becomes 99.1mm.
    return QString::number(value, 'g', QLocale::FloatingPointShortest) + QStringLiteral("mm");
}

// The templates of the file, each kept as the XML it was written as, by name. Throws AppError
// when the file is there but cannot be read whole: what follows a fault would be lost.
QList<std::pair<QString, QString>> readTemplates(const QString &path)
{
    QList<std::pair<QString, QString>> templates;
    QFile file(path);
    // No file is the normal state before the first save and gives an empty list. A file that
    // exists but cannot be opened throws instead, or save() would replace it with the new template
    // alone.
    if (!file.exists())
        return templates;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    // The reader is given the decoded string, not the bytes, so that the positions it reports can
    // be used as places in text.
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Template"))
            continue;
        const QString part = xml.attributes().value(QStringLiteral("part")).toString();
        const qint64 start = xml.characterOffset();
        xml.skipCurrentElement();
        if (xml.hasError())
            break;
        // The element from its '<' to its end tag, as the file holds it.
        const qsizetype open = text.lastIndexOf(QLatin1String("<Template"), start);
        // The end tag is 11 characters long, which is what the length below adds to include it.
        const qsizetype close = text.indexOf(QLatin1String("</Template>"), open);
        if (open >= 0 && close > open)
            templates.append({part, text.mid(open, close + 11 - open)});
    }
    // atEnd() is true after an error as well as at the proper end, so the two are told apart here.
    if (xml.hasError())
        throw AppError(Msg::templatesFileNotWhole(path, Msg::xmlBrokenAt(xml.lineNumber(), xml.errorString())));
    return templates;
}

// Builds a Template with an empty Meta and one shape element holding a Layout for each grid.
// Attributes go to the element started last, so they must be written before the next one starts.
QString templateXml(const QString &name, const SheetLayout &sheet)
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    const QSizeF paper = sheet.paperSizeMm();
    xml.writeStartElement(QStringLiteral("Template"));
    xml.writeAttribute(QStringLiteral("brand"), brand());
    xml.writeAttribute(QStringLiteral("part"), name);
    xml.writeAttribute(QStringLiteral("size"), QStringLiteral("Other"));
    xml.writeAttribute(QStringLiteral("width"), mm(paper.width()));
    xml.writeAttribute(QStringLiteral("height"), mm(paper.height()));
    xml.writeAttribute(QStringLiteral("description"), name);
    xml.writeEmptyElement(QStringLiteral("Meta"));
    xml.writeAttribute(QStringLiteral("category"), QStringLiteral("label"));
    const QSizeF label = sheet.labelSize;
    switch (sheet.outline.shape) {
    case LabelShape::Round:
        xml.writeStartElement(QStringLiteral("Label-round"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        // A round label is described by half its width: 40 mm across gives 20mm.
        xml.writeAttribute(QStringLiteral("radius"), mm(label.width() / 2));
        break;
    case LabelShape::Ellipse:
        xml.writeStartElement(QStringLiteral("Label-ellipse"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("width"), mm(label.width()));
        xml.writeAttribute(QStringLiteral("height"), mm(label.height()));
        break;
    case LabelShape::Cd:
        xml.writeStartElement(QStringLiteral("Label-cd"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("radius"), mm(sheet.outline.radius));
        xml.writeAttribute(QStringLiteral("hole"), mm(sheet.outline.hole));
        xml.writeAttribute(QStringLiteral("width"), mm(label.width()));
        xml.writeAttribute(QStringLiteral("height"), mm(label.height()));
        break;
    case LabelShape::Rectangle:
        xml.writeStartElement(QStringLiteral("Label-rectangle"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("width"), mm(label.width()));
        xml.writeAttribute(QStringLiteral("height"), mm(label.height()));
        xml.writeAttribute(QStringLiteral("round"), mm(sheet.outline.radius));
        break;
    }
    // dx and dy are the pitch from one label to the next, not the gap: a 63.5 mm wide label with a
    // 2.5 mm gap gives 66mm.
    const auto layout = [&](const QPointF &origin, int columns, int rows, const QSizeF &gap) {
        xml.writeEmptyElement(QStringLiteral("Layout"));
        xml.writeAttribute(QStringLiteral("nx"), QString::number(columns));
        xml.writeAttribute(QStringLiteral("ny"), QString::number(rows));
        xml.writeAttribute(QStringLiteral("x0"), mm(origin.x()));
        xml.writeAttribute(QStringLiteral("y0"), mm(origin.y()));
        xml.writeAttribute(QStringLiteral("dx"), mm(label.width() + gap.width()));
        xml.writeAttribute(QStringLiteral("dy"), mm(label.height() + gap.height()));
    };
    // The first grid starts at the sheet's margins; the others bring their own origin, but all
    // share one label size.
    layout(QPointF(sheet.margins.left(), sheet.margins.top()), sheet.columns, sheet.rows, sheet.gap);
    for (const LabelGrid &grid : sheet.moreGrids)
        layout(grid.origin, grid.columns, grid.rows, grid.gap);
    xml.writeEndElement();
    xml.writeEndElement();
    return out.trimmed();
}

} // namespace

QString folder()
{
    // A fixed name: the application name carries a version, and kept templates outlive it.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("sigilora/templates"));
}

QString filePath(const QString &folder)
{
    // The catalogue reader takes every *-templates.xml of a folder.
    return QDir(folder).filePath(QStringLiteral("user-templates.xml"));
}

QString brand()
{
    return QStringLiteral("Milik sendiri");
}

void save(const QString &path, const QString &name, const SheetLayout &sheet)
{
    // Trimmed before the test and the comparison, so a name of spaces counts as empty and stray
    // spaces do not make a second template.
    const QString part = name.trimmed();
    if (part.isEmpty())
        throw AppError(Msg::stockNameMissing());
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Glabels-templates>\n");
    for (const auto &[existing, text] : readTemplates(path))
        if (existing != part)
            out += QStringLiteral("  ") + text + QLatin1Char('\n');
    out += QStringLiteral("  ") + templateXml(part, sheet) + QStringLiteral("\n</Glabels-templates>\n");
    QDir().mkpath(QFileInfo(path).absolutePath());
    SafeFile::writeAll(path, out.toUtf8());
}

} // namespace UserTemplates
