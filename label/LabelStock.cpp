/*
 * Turns a folder of XML label templates into a sorted, searchable list of products, and lays out a
 * first design for a sheet chosen from it. Templates are streamed through one XML reader shared by
 * the file loop and the template parser, so each step must leave that reader at the end of the
 * element it was given. Lengths become millimetres as they are read, and a template with a fault
 * is recorded with its reason while reading goes on. Products that merely name another one are
 * filled in after the files are read, and sorting follows that. Searching splits the typed text
 * into sizes and words and tests both against each product.
 */
#include "label/LabelStock.h"

#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

const QString times = QStringLiteral(" \u00d7 ");

QString shortNumber(double value, int decimals = 2)
{
    // Two decimals of a millimetre are as fine as label stock is sold; trailing zeros go.
    QString text = QString::number(value, 'f', decimals);
    // The test for a point ends the loop once the point itself is gone: "70.00" shrinks to "70"
    // and keeps its last zero, and "2.50" becomes "2.5".
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

struct PaperSize
{
    QString name;
    QSizeF mm;
};

// Reads one template element at a time; a fault in one template skips that template only.
class TemplateReader
{
public:
    // The reader must stand on the start of a Template element. Whether read() succeeds or
    // refuses, it leaves the reader at that element's end, so the caller can go on to the next
    // template.
    TemplateReader(QXmlStreamReader &xml, const QHash<QString, PaperSize> &papers) : m_xml(xml), m_papers(papers) {}

    // Returns the product, or sets why it was skipped.
    std::optional<StockProduct> read(QString &why)
    {
        const auto a = m_xml.attributes();
        StockProduct p;
        p.brand = a.value(QStringLiteral("brand")).toString();
        p.part = a.value(QStringLiteral("part")).toString();
        p.description = a.hasAttribute(QStringLiteral("_description")) ? a.value(QStringLiteral("_description")).toString()
                                                                       : a.value(QStringLiteral("description")).toString();
        p.sameAs = a.value(QStringLiteral("equiv")).toString();
        // An equivalent carries only its maker, part, description and the part it names; its sheet
        // stays unset until loadFolder() copies the named product.
        if (!p.sameAs.isEmpty()) {
            m_xml.skipCurrentElement();
            return p; // laid out later, from the product it names
        }
        const QString paperId = a.value(QStringLiteral("size")).toString();
        QSizeF paperMm;
        if (const auto it = m_papers.constFind(paperId); it != m_papers.constEnd()) {
            p.paperName = it->name;
            paperMm = it->mm;
        } else {
            // A paper missing from the table must state its own size. A width of "612" has no
            // unit, so it counts as points: 612 × 25.4 / 72 = 215.9 mm.
            const auto w = stockLengthMm(a.value(QStringLiteral("width")).toString());
            const auto h = stockLengthMm(a.value(QStringLiteral("height")).toString());
            if (!w || !h || *w <= 0 || *h <= 0) {
                why = QStringLiteral("paper \"%1\" has no size").arg(paperId);
                m_xml.skipCurrentElement();
                return std::nullopt;
            }
            paperMm = QSizeF(*w, *h);
            p.paperName = shortNumber(*w) + times + shortNumber(*h) + QStringLiteral(" mm");
        }
        p.sheet.pageSize = customPageSize(paperMm);
        // The margins start at zero because label positions count from the paper's corner; the
        // first layout read later sets the left and top ones.
        p.sheet.margins = QMarginsF();

        bool haveLabel = false;
        while (m_xml.readNextStartElement()) {
            // The first label shape decides the product. Further shapes are skipped like other
            // child elements, which also keeps their layouts out of this sheet.
            if (m_xml.name().startsWith(QLatin1String("Label-")) && !haveLabel) {
                haveLabel = true;
                if (!readLabel(p, why)) {
                    skipRest(); // readLabel() left the reader at the label's end
                    return std::nullopt;
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (!haveLabel) {
            why = QStringLiteral("no label shape");
            return std::nullopt;
        }
        return p;
    }

private:
    // Reads past the remaining children of the element the reader is inside, ending at that
    // element's end. Call it only after a child has been consumed: on a fresh start element it
    // would go through that element's children instead.
    void skipRest()
    {
        while (m_xml.readNextStartElement())
            m_xml.skipCurrentElement();
    }

    // An empty length is 0, as gLabels reads it (Zweckform 3490 has x0="").
    std::optional<double> length(const QString &name, std::optional<double> fallback = std::nullopt)
    {
        // Three outcomes are kept apart: a missing attribute gives the fallback, an empty one
        // gives 0, and text that is no length gives no value, so a caller can refuse a bad number
        // without refusing an absent one.
        const auto a = m_xml.attributes();
        if (!a.hasAttribute(name))
            return fallback;
        if (a.value(name).trimmed().isEmpty())
            return 0.0;
        return stockLengthMm(a.value(name).toString());
    }

    // Whatever the outcome, the reader ends at the end of the label element, so that a fault
    // skips only this template.
    bool readLabel(StockProduct &p, QString &why)
    {
        if (readLabelContent(p, why))
            return true;
        // A refusal before the layout loop leaves the reader on the label's start, so the element
        // is still to be skipped. After the loop, or after skipRest() inside it, the reader is
        // already at the label's end, and skipping again would swallow the rest of the template.
        if (m_xml.isStartElement())
            m_xml.skipCurrentElement(); // refused before its layouts were read
        return false;
    }

    // Fills in the sheet and the display texts from the label element and its Layout children. It
    // may return false with the product half filled, so the caller must drop the product then.
    bool readLabelContent(StockProduct &p, QString &why)
    {
        // This is a view into the reader's own text, so it may be used only until the reader moves
        // on to the first child.
        const QStringView kind = m_xml.name();
        const auto a = m_xml.attributes();
        // Only the wording of the size text depends on this; the sheet itself is kept in
        // millimetres whatever the unit.
        const bool inches = a.value(QStringLiteral("width")).endsWith(QLatin1String("in"))
            || a.value(QStringLiteral("radius")).endsWith(QLatin1String("in"));
        SheetLayout &sheet = p.sheet;
        std::optional<double> w, h;
        if (kind == QLatin1String("Label-rectangle") || kind == QLatin1String("Label-ellipse")) {
            // There is no fallback here: a missing or malformed side stays without a value and is
            // refused by the size check below.
            w = length(QStringLiteral("width"));
            h = length(QStringLiteral("height"));
            if (kind == QLatin1String("Label-ellipse")) {
                sheet.outline.shape = LabelShape::Ellipse;
            } else {
                // A malformed corner radius counts as square corners and does not cost the
                // product.
                sheet.outline.radius = length(QStringLiteral("round"), 0.0).value_or(0);
            }
        } else if (kind == QLatin1String("Label-round")) {
            // Without a valid radius the width and height stay unset, which the common size check
            // below turns into a refusal.
            const auto r = length(QStringLiteral("radius"));
            if (r)
                w = h = *r * 2;
            sheet.outline.shape = LabelShape::Round;
        } else if (kind == QLatin1String("Label-cd")) {
            const auto r = length(QStringLiteral("radius"));
            const auto hole = length(QStringLiteral("hole"), 0.0);
            if (r && hole) {
                // A CD cut to a card is as large as its box; a whole CD as its disc.
                w = length(QStringLiteral("width"), *r * 2);
                h = length(QStringLiteral("height"), *r * 2);
                // The outline keeps the full disc's radius even when width or height makes the box
                // smaller than the disc.
                sheet.outline = {LabelShape::Cd, *r, *hole};
            }
        } else {
            why = QStringLiteral("unknown label shape <%1>").arg(kind);
            return false;
        }
        if (!w || !h || *w <= 0 || *h <= 0) {
            why = QStringLiteral("the label has no valid size");
            return false;
        }
        sheet.labelSize = QSizeF(*w, *h);
        p.sizeText = sheet.outline.shape == LabelShape::Round || sheet.outline.shape == LabelShape::Cd
            ? QStringLiteral("\u00d8 ") + shortNumber(*w) + QStringLiteral(" mm")
            : shortNumber(*w) + times + shortNumber(*h) + QStringLiteral(" mm");
        // Four decimals let sixteenths of an inch show exactly, such as 0.0625. A label 66.675 mm
        // wide reads 66.675 / 25.4 = 2.625 in, with the millimetre text following in brackets.
        if (inches) {
            const QString in = sheet.outline.shape == LabelShape::Round || sheet.outline.shape == LabelShape::Cd
                ? QStringLiteral("\u00d8 ") + shortNumber(*w / 25.4, 4)
                : shortNumber(*w / 25.4, 4) + times + shortNumber(*h / 25.4, 4);
            p.sizeText = in + QStringLiteral(" in (") + p.sizeText + QLatin1Char(')');
        }

        QStringList layouts;
        bool first = true;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Layout")) {
                m_xml.skipCurrentElement();
                continue;
            }
            // The layout's values are all taken before skipCurrentElement() below, since length()
            // reads the attributes of whatever element the reader stands on.
            const auto la = m_xml.attributes();
            bool okx = false, oky = false;
            const int nx = la.value(QStringLiteral("nx")).toInt(&okx);
            const int ny = la.value(QStringLiteral("ny")).toInt(&oky);
            const auto x0 = length(QStringLiteral("x0"), 0.0), y0 = length(QStringLiteral("y0"), 0.0);
            const auto dx = length(QStringLiteral("dx"), 0.0), dy = length(QStringLiteral("dy"), 0.0);
            m_xml.skipCurrentElement();
            // A missing count fails the conversion and is refused, while missing positions and
            // distances have already become 0. The limits of 1000 hold the labels of one grid to a
            // million at most.
            if (!okx || !oky || nx < 1 || ny < 1 || nx > 1000 || ny > 1000 || !x0 || !y0 || !dx || !dy) {
                why = QStringLiteral("a layout has no valid numbers");
                skipRest();
                return false;
            }
            // The gap is what lies between two labels; a single column or row has none.
            LabelGrid grid{QPointF(*x0, *y0), nx, ny, QSizeF(nx > 1 ? *dx - *w : 0, ny > 1 ? *dy - *h : 0)};
            // The first grid goes into the sheet's own margins, columns, rows and gap; later ones
            // are added as further grids, each with its own origin.
            if (first) {
                sheet.margins = QMarginsF(grid.origin.x(), grid.origin.y(), 0, 0);
                sheet.columns = grid.columns;
                sheet.rows = grid.rows;
                sheet.gap = grid.gap;
                first = false;
            } else {
                sheet.moreGrids.append(grid);
            }
            layouts << QString::number(nx) + times + QString::number(ny);
            // Checked after each grid and not once at the end, so a template with endless layouts
            // stops growing the list as soon as a limit is passed.
            if (!sheet.withinBounds()) {
                why = QStringLiteral("more than %1 labels or %2 layouts on a sheet")
                          .arg(SheetLayout::MaxLabelsPerPage)
                          .arg(SheetLayout::MaxGrids);
                skipRest();
                return false;
            }
        }
        if (layouts.isEmpty()) {
            why = QStringLiteral("no layout of labels");
            return false;
        }
        p.layoutText = layouts.join(QStringLiteral(" + "));
        return true;
    }

    // Both are borrowed: the reader and the paper table must outlive this object, and reading here
    // moves the caller's position in the file.
    QXmlStreamReader &m_xml;
    const QHash<QString, PaperSize> &m_papers;
};

// A file that cannot be opened gives an empty table, leaving templates to state their own paper
// size. Entries without two valid lengths are left out, a repeated id takes the later entry, and
// broken XML ends the reading with the sizes found so far.
QHash<QString, PaperSize> readPaperSizes(const QString &path)
{
    QHash<QString, PaperSize> papers;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return papers;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Paper-size"))
            continue;
        const auto a = xml.attributes();
        const auto w = stockLengthMm(a.value(QStringLiteral("width")).toString());
        const auto h = stockLengthMm(a.value(QStringLiteral("height")).toString());
        if (w && h)
            papers.insert(a.value(QStringLiteral("id")).toString(),
                          {a.value(QStringLiteral("_name")).toString(), QSizeF(*w, *h)});
    }
    return papers;
}

} // namespace

std::optional<double> stockLengthMm(const QString &text)
{
    static const QList<QPair<QLatin1String, double>> units = {{QLatin1String("in"), 25.4},
                                                              {QLatin1String("mm"), 1.0},
                                                              {QLatin1String("cm"), 10.0},
                                                              {QLatin1String("pt"), 25.4 / 72},
                                                              {QLatin1String("pc"), 25.4 / 6}};
    // The unit is cut off the end before the number is read, with spaces allowed around both:
    // "2.625 in" gives 2.625 × 25.4 = 66.675.
    QStringView number = QStringView(text).trimmed();
    double factor = 25.4 / 72; // a bare number is in points
    for (const auto &[unit, mm] : units)
        if (number.endsWith(unit)) {
            number.chop(unit.size());
            factor = mm;
            break;
        }
    bool ok = false;
    // The C locale makes the decimal sign a point whatever the user's language. Infinite and
    // not-a-number values are refused below, but negative ones pass, so callers that need a
    // positive size must check for it.
    const double value = QLocale::c().toDouble(number.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value * factor;
}

StockQuery StockQuery::parse(const QString &text)
{
    static const QRegularExpression size(
        QStringLiteral(R"((\d+(?:[.,]\d+)?)\s*(mm|cm|in|")?\s*[x×]\s*(\d+(?:[.,]\d+)?)\s*(mm|cm|in|")?)"),
        QRegularExpression::CaseInsensitiveOption);
    StockQuery query;
    QString rest = text;
    for (QRegularExpressionMatch m = size.match(rest); m.hasMatch(); m = size.match(rest)) {
        // A unit after either number serves for both, and inches win over centimetres: "2 x 1 in"
        // becomes 50.8 × 25.4 mm, and "2,5 x 3 cm" becomes 25 × 30 mm.
        const QString unit = (m.captured(2) + m.captured(4)).toLower();
        const double k = unit.contains(QLatin1String("in")) || unit.contains(QLatin1Char('"')) ? 25.4
            : unit.contains(QLatin1String("cm"))                                               ? 10
                                                                                               : 1;
        const auto number = [&](int i) {
            return QLocale::c().toDouble(m.captured(i).replace(QLatin1Char(','), QLatin1Char('.')));
        };
        query.sizesMm << QSizeF(number(1) * k, number(3) * k);
        // The space keeps the words on either side of the size apart. Each pass also makes the
        // text shorter, so the loop must end.
        rest.replace(m.capturedStart(), m.capturedLength(), QLatin1Char(' '));
    }
    query.words = rest.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return query;
}

namespace {

// Whether a word of the text begins with the word.
bool beginsAWord(const QString &text, const QString &word)
{
    // An occurrence inside a word does not end the search: "37" is passed over in "137" but found
    // in "70 × 37 mm". Both texts must already be in lower case, as the comparison is exact.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        if (at == 0 || !text[at - 1].isLetterOrNumber())
            return true;
    return false;
}

bool sizeMatches(const SheetLayout &sheet, const QSizeF &mm)
{
    const auto near = [](const QSizeF &a, const QSizeF &b) {
        return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
    };
    // A size typed without a unit keeps its bare numbers, so "3 x 8" also finds a sheet of 3
    // columns and 8 rows. This comparison is exact, is not tried the other way round, and leaves
    // out sheets with several grids.
    const bool layout = sheet.moreGrids.isEmpty() && sheet.columns == mm.width() && sheet.rows == mm.height();
    return near(sheet.labelSize, mm) || near(sheet.labelSize, mm.transposed()) || layout;
}

} // namespace

// Needs index() to have run, since words are looked up in the text it builds; without it no word
// is found. An empty query matches every product.
bool StockProduct::matches(const StockQuery &query) const
{
    return std::all_of(query.sizesMm.begin(), query.sizesMm.end(), [&](const QSizeF &mm) { return sizeMatches(sheet, mm); })
        && std::all_of(query.words.begin(), query.words.end(), [&](const QString &w) { return beginsAWord(m_search, w); });
}

// Must run again after a change to one of these fields. The bars keep neighbouring fields from
// running together and let each field begin a word; maker and part are also joined, so maker "Abc"
// with part "12" is found as "abc12".
void StockProduct::index()
{
    m_search =
        QStringList{brand, part, description, paperName, sizeText, layoutText, brand + part}.join(QLatin1Char('|')).toLower();
}

QString LabelStock::systemFolder()
{
    const QString relative = QStringLiteral("libglabels-3.0/templates");
    // The folders come in the system's order of priority, with the fixed path last as a fallback.
    // The first one holding a table of paper sizes is taken.
    QStringList candidates =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relative, QStandardPaths::LocateDirectory);
    candidates << QStringLiteral("/usr/share/") + relative;
    // A user's folder that holds a paper-sizes.xml is no catalogue: it adds to the installed one.
    candidates.removeAll(glabelsUserFolder());
    for (const QString &folder : candidates)
        if (QFile::exists(folder + QStringLiteral("/paper-sizes.xml")))
            return folder;
    return {};
}

// Gives the path whether or not the folder exists; loadWithUserTemplates() passes over folders
// that do not.
QString LabelStock::glabelsUserFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("libglabels-3.0/templates"));
}

LabelStock LabelStock::loadWithUserTemplates(const QString &systemFolder, const QStringList &userFolders)
{
    LabelStock stock = load(systemFolder);
    const QString systemPapers = QDir(systemFolder).filePath(QStringLiteral("paper-sizes.xml"));
    for (const QString &folder : userFolders) {
        // The system folder is left out here because its products are already loaded and would be
        // listed twice.
        if (folder.isEmpty() || !QDir(folder).exists() || QDir(folder) == QDir(systemFolder))
            continue;
        stock.add(loadFolder(folder, systemPapers));
    }
    return stock;
}

// Sorting moves products, so indices returned by an earlier search() no longer hold afterwards.
void LabelStock::add(const LabelStock &more)
{
    m_products += more.m_products;
    m_skipped += more.m_skipped;
    m_files += more.m_files;
    sortProducts();
}

// The sort is stable and drops no duplicates: products with the same maker and part stay in the
// order they were added, the installed one ahead of the user's.
void LabelStock::sortProducts()
{
    std::stable_sort(m_products.begin(), m_products.end(), [](const StockProduct &a, const StockProduct &b) {
        const int byBrand = a.brand.compare(b.brand, Qt::CaseInsensitive);
        return byBrand != 0 ? byBrand < 0 : a.part.compare(b.part, Qt::CaseInsensitive) < 0;
    });
}

LabelStock LabelStock::load(const QString &folder)
{
    return loadFolder(folder, {});
}

LabelStock LabelStock::loadFolder(const QString &folder, const QString &morePapers)
{
    LabelStock stock;
    if (folder.isEmpty())
        return stock;
    const QDir dir(folder);
    QHash<QString, PaperSize> papers = readPaperSizes(dir.filePath(QStringLiteral("paper-sizes.xml")));
    // On an id found in both tables the added file's size replaces the folder's own.
    if (!morePapers.isEmpty())
        papers.insert(readPaperSizes(morePapers));
    // Holds this folder's products only, so an equivalent can name a part of its own folder but
    // not one from another catalogue.
    QHash<QString, int> byName; // brand and part, to find what an equivalent names
    QVector<std::pair<QString, StockProduct>> equivalents;
    // Sorting by name makes the reading order, and with it the order of products with equal names,
    // the same on each run.
    const QStringList files = dir.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            stock.m_skipped.append({name, {}, Msg::unableToOpenFile(name)});
            continue;
        }
        ++stock.m_files;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Template"))
                continue;
            QString why;
            // Taken before the template is read, because a refused template returns no product to
            // name in the list of skipped ones.
            const QString id = xml.attributes().value(QStringLiteral("brand")).toString() + QLatin1Char(' ')
                + xml.attributes().value(QStringLiteral("part")).toString();
            TemplateReader reader(xml, papers);
            auto product = reader.read(why);
            if (!product) {
                stock.m_skipped.append({name, id, why});
                continue;
            }
            // Set aside because the product it names may stand further down or in a later file.
            if (!product->sameAs.isEmpty()) {
                equivalents.append({name, *product});
                continue;
            }
            product->index();
            // The value is a position in the product list, so until the equivalents are resolved
            // that list may only be appended to. The line break between maker and part keeps "A"
            // with "BC" apart from "AB" with "C".
            byName.insert(product->brand + QLatin1Char('\n') + product->part, int(stock.m_products.size()));
            stock.m_products.append(*product);
        }
        // Products read before the fault stay in the catalogue; the entry reports where the file
        // broke off.
        if (xml.hasError())
            stock.m_skipped.append({name, {}, Msg::xmlBrokenAt(xml.lineNumber(), xml.errorString())});
    }
    // An equivalent is the product it names under its own part number; it may name another
    // equivalent, so the list is gone through until nothing more resolves.
    for (bool progress = true; progress && !equivalents.isEmpty();) {
        // If C names B, B names A, and C is listed first, the first pass resolves only B and the
        // second finds C. Two parts naming each other never resolve: a pass without progress ends
        // the loop, and both are reported as skipped.
        progress = false;
        for (qsizetype i = 0; i < equivalents.size();) {
            const auto &[file, e] = equivalents[i];
            const auto it = byName.constFind(e.brand + QLatin1Char('\n') + e.sameAs);
            if (it == byName.constEnd()) {
                ++i;
                continue;
            }
            // A copy, since the append below may move the list's memory. The lookup uses the
            // equivalent's own maker, so it cannot name another maker's part.
            StockProduct p = stock.m_products[*it];
            p.part = e.part;
            p.sameAs = e.sameAs;
            if (!e.description.isEmpty())
                p.description = e.description;
            p.index();
            byName.insert(p.brand + QLatin1Char('\n') + p.part, int(stock.m_products.size()));
            stock.m_products.append(p);
            // This ends the life of the entry that e refers to, so e must not be used after it.
            // The index stays put, as the next entry has moved into its place.
            equivalents.remove(i);
            progress = true;
        }
    }
    for (const auto &[file, e] : equivalents)
        stock.m_skipped.append({file, e.brand + QLatin1Char(' ') + e.part,
                                QStringLiteral("equivalent of %1, which is not in the catalogue").arg(e.sameAs)});
    // Only now may the products change places, as the positions in byName are no longer needed.
    std::stable_sort(stock.m_products.begin(), stock.m_products.end(), [](const StockProduct &a, const StockProduct &b) {
        const int byBrand = a.brand.compare(b.brand, Qt::CaseInsensitive);
        return byBrand != 0 ? byBrand < 0 : a.part.compare(b.part, Qt::CaseInsensitive) < 0;
    });
    return stock;
}

QVector<int> LabelStock::search(const QString &text) const
{
    const StockQuery query = StockQuery::parse(text);
    QVector<int> found;
    found.reserve(m_products.size());
    for (int i = 0; i < m_products.size(); ++i)
        if (query.isEmpty() || m_products[i].matches(query))
            found << i;
    return found;
}

LabelDesign starterDesignFor(const SheetLayout &sheet)
{
    LabelDesign design;
    design.page = LabelPage();
    design.page->sheet = sheet;
    const QSizeF label = sheet.labelSize;
    // Round shapes keep their content inside the largest rectangle that fits in them.
    QRectF room(QPointF(), label);
    // A rectangle with sides of 0.707 times the shape's own touches the outline at its corners: a
    // 40 mm round label leaves 28.28 mm, starting 5.86 mm from each edge.
    if (sheet.outline.shape == LabelShape::Round || sheet.outline.shape == LabelShape::Ellipse)
        room = QRectF(label.width() * (1 - M_SQRT1_2) / 2, label.height() * (1 - M_SQRT1_2) / 2, label.width() * M_SQRT1_2,
                      label.height() * M_SQRT1_2);
    else if (sheet.outline.shape == LabelShape::Cd && sheet.outline.hole > 0) {
        // Above the hole, in the ring.
        const QPointF c = room.center();
        // For a disc of radius 59 with a hole of radius 20, the room runs from 59 - 47.2 = 11.8
        // down to 59 - 20 - 1 = 38 mm and is 70.8 mm wide. A narrow ring still gets a height of 4
        // mm.
        const double top = std::max(0.0, c.y() - sheet.outline.radius * 0.8);
        const double bottom = c.y() - sheet.outline.hole - 1;
        const double width = std::min(label.width(), sheet.outline.radius) * 1.2;
        room = QRectF(c.x() - width / 2, top, width, std::max(bottom - top, 4.0));
    }
    // Six hundredths of the shorter side, held between 0.5 and 3 mm: a 70 × 37 mm label gets 2.22
    // mm, leaving a room of 65.56 × 32.56 mm, which counts as wide.
    const double pad = std::clamp(std::min(room.width(), room.height()) * 0.06, 0.5, 3.0);
    room.adjust(pad, pad, -pad, -pad);

    auto &objects = design.page->objects;
    const bool wide = room.width() >= room.height() * 1.4;
    const auto text = [](const QRectF &r, const QString &content, double size, bool bold) {
        DesignObject o = DesignObject::makeText(r, content);
        o.fontSize = size;
        o.bold = bold;
        o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        return o;
    };
    // On that 70 × 37 mm label the symbol is 32.56 mm, the text starts at x = 37, and the line
    // height is capped at 7 mm.
    if (wide) {
        // The symbol at the left as high as the label allows, two lines of text beside it.
        const double side = std::min(room.height(), room.width() * 0.5);
        objects << DesignObject::makePicture(QRectF(room.left(), room.center().y() - side / 2, side, side));
        const double x = room.left() + side + pad;
        const double w = room.right() - x;
        const double lineH = std::min(side / 4, 7.0);
        // A point is 0.3528 mm, and the letters take 55 hundredths of the line: 7 / 0.3528 × 0.55
        // = 10.9, rounded to 11 points.
        const double points = std::round(std::clamp(lineH / 0.3528 * 0.55, 4.0, 11.0) * 2) / 2; // half points
        objects << text(QRectF(x, room.center().y() - lineH, w, lineH), QStringLiteral("[QRCODE]"), points, true);
        objects << text(QRectF(x, room.center().y(), w, lineH), QStringLiteral("[INFO1]"), points, false);
    } else {
        // The symbol on top, centred, lines of text below it: the code and as many information
        // lines as the height leaves room for, the whole block centred down the label.
        double lineH = std::clamp(room.height() * 0.12, 2.0, 7.0);
        // Two lines of text are set aside before the symbol takes its share, so a square label
        // does not lose its text to the picture.
        const double side = std::max(std::min(room.width(), room.height() - 2 * lineH), 2.0);
        const QStringList fields = {QStringLiteral("[QRCODE]"), QStringLiteral("[INFO1]"), QStringLiteral("[INFO2]"),
                                    QStringLiteral("[INFO3]"), QStringLiteral("[INFO4]")};
        // A 50 × 80 mm label has a room of 44 × 74 and a symbol of 44, so 30 mm remain: 30 / 7
        // gives 4 lines, then spread to 7.5 mm each. The tiny addition stops a quotient rounded to
        // just under a whole number from losing a line.
        const int lines = int(std::clamp<qsizetype>(qsizetype((room.height() - side) / lineH + 1e-9), 2, fields.size()));
        lineH = std::clamp((room.height() - side) / lines, lineH, 1.5 * lineH); // spread into what is left
        // Height is left over only when the lines have reached their limit of one and a half
        // times; half of it then goes above the block.
        const double top = room.top() + std::max(0.0, (room.height() - side - lines * lineH) / 2);
        objects << DesignObject::makePicture(QRectF(room.center().x() - side / 2, top, side, side));
        const double points = std::round(std::clamp(lineH / 0.3528 * 0.55, 4.0, 11.0) * 2) / 2; // half points
        for (int i = 0; i < lines; ++i) {
            DesignObject line = text(QRectF(room.left(), top + side + i * lineH, room.width(), lineH), fields[i], points, i == 0);
            line.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            objects << line;
        }
    }
    return design;
}
