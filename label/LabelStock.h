#pragma once

#include "label/LabelDesign.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// What a search asks for: label sizes typed as "W x H" (millimetres; "cm", "in" or '"' after a
// number say otherwise), and words.
struct StockQuery
{
    QList<QSizeF> sizesMm;
    QStringList words; // in lower case
    static StockQuery parse(const QString &text);
    bool isEmpty() const { return sizesMm.isEmpty() && words.isEmpty(); }
};

// One label product of a maker's catalogue: the paper and the labels on it.
struct StockProduct
{
    QString brand;
    QString part;
    QString description;
    QString sameAs; // the part this one is listed as equivalent to, if any
    QString paperName; // "A4", "US Letter", or the paper's size for other paper
    SheetLayout sheet; // label positions in millimetres on the paper
    QString sizeText; // "70 × 37 mm", "2.625 × 1 in (66.68 × 25.4 mm)"
    QString layoutText; // "3 × 8", or "2 × 1 + 1 × 1" for several grids

    // Matches when each size is the label's within 1 mm, either way round (or its layout of
    // columns and rows), and each word begins a word of the product (maker, part number,
    // description, paper, size, layout) or the maker and part written together; letter case
    // does not count.
    bool matches(const StockQuery &query) const;
    void index();

private:
    QString m_search;
};

// The label templates of a catalogue folder: each file of templates read once into products.
// Templates that cannot be laid out are skipped, each with the reason.
class LabelStock
{
public:
    struct Skipped
    {
        QString file;
        QString product; // brand and part, or empty for a file that could not be read whole
        QString reason;
    };

    // The folder of the Debian package glabels-data, or the first such folder of the system's
    // data folders; empty when none is installed.
    static QString systemFolder();
    // Reads every *-templates.xml of the folder, with the paper sizes of paper-sizes.xml.
    static LabelStock load(const QString &folder);
    // The installed catalogue with the user's templates added to it: those of gLabels' user
    // folder and of our own, which name the installed paper sizes.
    static LabelStock loadWithUserTemplates(const QString &systemFolder, const QStringList &userFolders);
    // gLabels' user template folder, where the user may keep templates of their own.
    static QString glabelsUserFolder();

    // Adds the products of another catalogue, keeping the order by maker and part.
    void add(const LabelStock &more);

    const QVector<StockProduct> &products() const { return m_products; }
    const QVector<Skipped> &skipped() const { return m_skipped; }
    int fileCount() const { return m_files; }
    // Indices of the products a search text finds, in catalogue order; all for an empty text.
    QVector<int> search(const QString &text) const;

private:
    // The folder's templates, with the paper sizes of another file besides its own.
    static LabelStock loadFolder(const QString &folder, const QString &morePapers);
    void sortProducts();

    QVector<StockProduct> m_products;
    QVector<Skipped> m_skipped;
    int m_files = 0;
};

// Lengths of the catalogue: a number with "in", "mm", "cm", "pt" or "pc", or none for points.
// Returns no value for text that is not such a length.
std::optional<double> stockLengthMm(const QString &text);

// A new design for a sheet of labels: the QR picture, the code and one information line,
// placed to fit the label's shape and size.
LabelDesign starterDesignFor(const SheetLayout &sheet);
