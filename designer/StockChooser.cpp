/*
 * Lets the user pick label stock from the catalogue or type a custom size, and turns the choice
 * into a starter design. StockModel lists the products a search finds as row numbers into the
 * shared stock, and SheetDrawing paints the sheet chosen. A change of search text, row, tab or
 * number ends in showChoice(), which asks chosenSheet() what is meant now and brings the drawing,
 * the details and the "Buat" button into line with it. Which tab is in front decides whether the
 * catalogue or the custom fields count: index 0 is the catalogue, index 1 the custom size.
 */
#include "designer/StockChooser.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "ui/FormKit.h"
#include "ui/LengthBox.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The products a search finds, one row each.
class StockModel : public QAbstractTableModel
{
public:
    // The stock is kept by reference and must outlive the model. The list starts with whatever an
    // empty search returns.
    explicit StockModel(const LabelStock &stock, QObject *parent) : QAbstractTableModel(parent), m_stock(stock)
    {
        m_shown = stock.search(QString());
    }

    // The number of rows may change completely, so views are told through a model reset. A reset
    // also drops the view's current row, and the caller has to choose one again.
    void search(const QString &text)
    {
        beginResetModel();
        m_shown = m_stock.search(text);
        endResetModel();
    }

    // Null for a row outside the list, including the -1 of an invalid index, so callers can pass a
    // view's current row unchecked. The pointer leads into the stock's own list: use it at once
    // and do not keep it while the stock may be read again.
    const StockProduct *product(int row) const
    {
        return row >= 0 && row < m_shown.size() ? &m_stock.products()[m_shown[row]] : nullptr;
    }

    // A valid parent is a cell, and cells of a flat table have no children, hence 0 here and in
    // columnCount().
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const StockProduct *p = product(index.row());
        // The tooltip repeats the cell's text, so a value cut off by a narrow column can still be
        // read in full.
        if (!p || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        switch (index.column()) {
        case 0:
            return p->brand;
        case 1:
            return p->part;
        case 2:
            return p->sameAs.isEmpty() ? p->description : QStringLiteral("%1 (sama dengan %2)").arg(p->description, p->sameAs);
        case 3:
            return p->paperName;
        case 4:
            return p->sizeText;
        default:
            return p->layoutText;
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The order must match the cases in data(), and the number of names must match the 6 here
        // and in columnCount().
        static const char *const names[] = {"Pembuat", "Nomor", "Keterangan", "Kertas", "Ukuran label", "Susunan"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 6)
            return {};
        return QString::fromUtf8(names[section]);
    }

private:
    const LabelStock &m_stock;
    // Positions in m_stock.products(), in the order the search gave them. They hold only for the
    // list as it was at that search, so a stock that is read again needs a new search.
    QVector<int> m_shown;
};

// A small drawing of a sheet and its labels.
class SheetDrawing : public QWidget
{
public:
    using QWidget::QWidget;

    // Without a sheet the widget is painted as plain background.
    void setSheet(std::optional<SheetLayout> sheet)
    {
        m_sheet = std::move(sheet);
        update();
    }
    QSize sizeHint() const override { return {240, 300}; }

protected:
    // Everything is measured in millimetres and scaled by one factor, so the proportions stay true
    // whatever the widget's shape.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        if (!m_sheet)
            return;
        const QSizeF paper = m_sheet->paperSizeMm();
        // Pixels per millimetre, the smaller of the two fits, with 8 pixels left free on each
        // side. A 210 x 297 mm paper in a 240 x 300 widget gives min(224/210, 284/297) = 0.956, so
        // the height decides and the paper is about 201 pixels wide.
        const double k = std::min((width() - 16) / paper.width(), (height() - 16) / paper.height());
        // Centres the paper and makes its top left corner the origin, so label positions need only
        // be multiplied by k.
        painter.translate((width() - paper.width() * k) / 2, (height() - paper.height() * k) / 2);
        // A pen of width 0 is cosmetic: it stays one pixel wide at any scale.
        painter.setPen(QPen(Qt::darkGray, 0));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(QPointF(), paper * k));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(40, 90, 170), 0));
        painter.setBrush(QColor(220, 232, 250));
        for (int cell = 0; cell < m_sheet->labelsPerPage(); ++cell) {
            const QRectF r = m_sheet->labelRect(cell);
            painter.drawPath(labelOutlinePath(m_sheet->outline, QRectF(r.topLeft() * k, r.size() * k), k));
        }
    }

private:
    std::optional<SheetLayout> m_sheet;
};

namespace {

// The box has no parent yet; it must come into the form before the constructor looks for the
// page's LengthBox children.
QDoubleSpinBox *millimetres(double min, double max, double value)
{
    auto *box = new LengthBox(min, max);
    box->setValue(value);
    return box;
}

using FormKit::addRow;

// Two decimals with the trailing zeros cut: 50 gives "50.00" and then "50", 62.5 gives "62.5",
// 10.25 stays. The fixed decimals matter, because without a point in the text the pattern would
// turn 50 into 5.
QString number(double mm)
{
    return QString::number(mm, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

// The stock is held by reference and must outlive the dialog. All widgets are built first, then
// connected, and the first search at the end fills the count, the drawing and the details.
StockChooser::StockChooser(const LabelStock &stock, QWidget *parent) : QDialog(parent), m_stock(stock)
{
    setObjectName(QStringLiteral("StockChooser"));
    setWindowTitle(QStringLiteral("Pilih Stok Label"));
    resize(1000, 600);

    // The catalogue.
    auto *catalogue = new QWidget;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setAccessibleName(QStringLiteral("Cari"));
    m_search->setPlaceholderText(QStringLiteral("Pembuat, nomor, keterangan atau ukuran, misalnya 3474 atau 70 x 37"));
    m_search->setClearButtonEnabled(true);
    auto *searchLabel = new QLabel(QStringLiteral("Cari"));
    searchLabel->setBuddy(m_search);
    m_found = new QLabel;
    m_found->setObjectName(QStringLiteral("found"));
    m_model = new StockModel(stock, this);
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("stockList"));
    m_list->setAccessibleName(QStringLiteral("Daftar stok"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The sixth column has no width here because the last section stretches over what is left.
    for (const auto &[column, w] : {std::pair{0, 110}, {1, 110}, {2, 220}, {3, 110}, {4, 170}})
        m_list->setColumnWidth(column, w);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_found);
    auto *catalogueLayout = new QVBoxLayout(catalogue);
    catalogueLayout->addLayout(searchRow);
    if (stock.products().isEmpty()) {
        auto *none = new QLabel(QStringLiteral("Katalog stok label tidak terpasang (paket glabels-data). "
                                               "Ukuran khusus tetap bisa dipakai."));
        none->setObjectName(QStringLiteral("noCatalogue"));
        none->setWordWrap(true);
        catalogueLayout->addWidget(none);
    }
    QStringList unread; // a file cut short by a fault lists only what came before it
    // Only entries that name no product are shown, since they concern a file as a whole; one
    // skipped product is not reported here.
    for (const LabelStock::Skipped &s : stock.skipped())
        if (s.product.isEmpty())
            unread << Msg::stockFileNotWhole(s.file, s.reason);
    if (!unread.isEmpty()) {
        auto *problems = new QLabel(unread.join(QLatin1Char('\n')));
        problems->setObjectName(QStringLiteral("stockProblems"));
        problems->setWordWrap(true);
        catalogueLayout->addWidget(problems);
    }
    auto *listLabel = new QLabel(QStringLiteral("Daftar stok"));
    listLabel->setBuddy(m_list);
    catalogueLayout->addWidget(listLabel);
    catalogueLayout->addWidget(m_list, 1);

    // Custom sizes.
    auto *custom = new QWidget;
    auto *form = new QFormLayout(custom);
    // A paper is at least 10 mm and a label at least 1 mm each way, so a label of no size cannot
    // be entered. The starting values describe one 50 x 30 label that fills its paper.
    m_paperWidth = millimetres(10, 1000, 50);
    m_paperHeight = millimetres(10, 1000, 30);
    m_labelWidth = millimetres(1, 1000, 50);
    m_labelHeight = millimetres(1, 1000, 30);
    m_left = millimetres(0, 1000, 0);
    m_top = millimetres(0, 1000, 0);
    m_gapAcross = millimetres(0, 1000, 0);
    m_gapDown = millimetres(0, 1000, 0);
    m_columns = new QSpinBox;
    m_rows = new QSpinBox;
    for (QSpinBox *box : {m_columns, m_rows})
        box->setRange(1, 1000);
    addRow(form, QStringLiteral("Lebar kertas"), m_paperWidth);
    addRow(form, QStringLiteral("Tinggi kertas"), m_paperHeight);
    addRow(form, QStringLiteral("Lebar label"), m_labelWidth);
    addRow(form, QStringLiteral("Tinggi label"), m_labelHeight);
    addRow(form, QStringLiteral("Jumlah ke samping"), m_columns);
    addRow(form, QStringLiteral("Jumlah ke bawah"), m_rows);
    addRow(form, QStringLiteral("Label pertama dari kiri"), m_left);
    addRow(form, QStringLiteral("Label pertama dari atas"), m_top);
    addRow(form, QStringLiteral("Jarak ke samping"), m_gapAcross);
    addRow(form, QStringLiteral("Jarak ke bawah"), m_gapDown);
    m_customName = new QLineEdit;
    m_customName->setObjectName(QStringLiteral("customName"));
    m_customName->setPlaceholderText(QStringLiteral("misalnya Rak gudang 62 x 29"));
    addRow(form, QStringLiteral("Nama ukuran"), m_customName);
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("customNote"));
    m_note->setWordWrap(true);
    // Must come after the rows are added: findChildren() sees only boxes that already belong to
    // the page. What a box says of an adjusted value then appears in the note below the fields.
    for (LengthBox *box : custom->findChildren<LengthBox *>())
        connect(box, &LengthBox::adjusted, m_note, &QLabel::setText);
    form->addRow(m_note);
    m_saveCustomButton = new QPushButton(QStringLiteral("Simpan ke daftar stok"));
    m_saveCustomButton->setAccessibleName(m_saveCustomButton->text());
    m_saveCustomButton->setAutoDefault(false); // Enter makes the design, whichever field has the focus
    // Stays off until setSaveCustom() brings a function that can save.
    m_saveCustomButton->setEnabled(false);
    form->addRow(QString(), m_saveCustomButton);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("stockTabs"));
    // The order of the two tabs is relied on by number throughout the class; a tab put before them
    // would change what chosenSheet() reads.
    m_tabs->addTab(catalogue, QStringLiteral("Stok label"));
    m_tabs->addTab(custom, QStringLiteral("Ukuran khusus"));
    // With no products the catalogue has nothing to choose, so the dialog opens on the custom
    // size.
    if (stock.products().isEmpty())
        m_tabs->setCurrentIndex(1);

    m_drawing = new SheetDrawing;
    m_drawing->setObjectName(QStringLiteral("sheetDrawing"));
    m_drawing->setMinimumWidth(240);
    m_details = new QLabel;
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *side = new QVBoxLayout;
    side->addWidget(m_drawing, 1);
    side->addWidget(m_details);

    auto *buttons = new QDialogButtonBox;
    m_create = buttons->addButton(QStringLiteral("Buat"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole);
    m_create->setAccessibleName(QStringLiteral("Buat"));
    m_cancel->setAccessibleName(QStringLiteral("Batal"));

    auto *body = new QHBoxLayout;
    body->addWidget(m_tabs, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    // Made the default once it is in the dialog: before, the dialog does not learn of it and
    // takes the first button it finds.
    m_create->setDefault(true);
    // Not earlier: the change of tab above would already have called showChoice() while the
    // drawing, the details and the button were still null.
    connectCommands();
    search(QString());
    m_search->setFocus(); // the user types the part number or size first
}

// Needs the list's model to be set, because the selection model connected here comes into being
// with it. Another setModel() would bring a new selection model and leave this connection behind.
void StockChooser::connectCommands()
{
    connect(m_search, &QLineEdit::textChanged, this, &StockChooser::search);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &StockChooser::showChoice);
    connect(m_list, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(m_tabs, &QTabWidget::currentChanged, this, &StockChooser::showChoice);
    for (QDoubleSpinBox *box : {m_paperWidth, m_paperHeight, m_labelWidth, m_labelHeight, m_left, m_top, m_gapAcross, m_gapDown})
        connect(box, &QDoubleSpinBox::valueChanged, this, &StockChooser::showChoice);
    for (QSpinBox *box : {m_columns, m_rows})
        connect(box, &QSpinBox::valueChanged, this, &StockChooser::showChoice);
    connect(m_saveCustomButton, &QPushButton::clicked, this, [this] { saveCustom(m_customName->text()); });
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Serves both typing and calls from code. If the text differs from the field, the field is set
// first; the nested call then finds them equal and goes no deeper, and the outer call repeats the
// same search.
void StockChooser::search(const QString &text)
{
    if (m_search->text() != text)
        m_search->setText(text); // comes back here through textChanged
    m_model->search(text);
    m_found->setText(QStringLiteral("%1 dari %2").arg(m_model->rowCount()).arg(m_stock.products().size()));
    // The model reset left no current row, so the first hit is chosen and Enter can create it at
    // once.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
    // Called outright because a search that finds nothing selects no row and sends no signal; the
    // old drawing and details would stay.
    showChoice();
}

// An empty function is allowed and turns saving off again.
void StockChooser::setSaveCustom(Dialogs::SaveCustomStock save)
{
    m_saveCustom = std::move(save);
    m_saveCustomButton->setEnabled(bool(m_saveCustom));
}

bool StockChooser::saveCustom(const QString &name)
{
    m_tabs->setCurrentIndex(1); // what is saved is the custom size
    const std::optional<SheetLayout> sheet = chosenSheet();
    // On the custom tab chosenSheet() always has a value, so in practice this is the case of no
    // save function.
    if (!m_saveCustom || !sheet)
        return false;
    // What is wrong is said beside the fields, where it is mended.
    if (name.trimmed().isEmpty()) {
        m_note->setText(Msg::stockNameMissing());
        m_customName->setFocus();
        return false;
    }
    try {
        m_saveCustom(name, *sheet);
    } catch (const AppError &e) {
        // The dialog stays on the custom tab with the fields as typed, so the user can correct
        // them and try again.
        m_note->setText(e.message());
        return false;
    }
    // Clears what an earlier failed attempt left there.
    m_note->clear();
    m_tabs->setCurrentIndex(0);
    // The rows held so far are positions in the list from before the save, so they are renewed
    // before the name is searched for.
    m_model->search({}); // the stock was read again
    search(name.trimmed());
    return true;
}

int StockChooser::shownCount() const
{
    return m_model->rowCount();
}

const StockProduct *StockChooser::productAt(int row) const
{
    return m_model->product(row);
}

// A row outside the list gives an invalid index, for which product() answers null.
void StockChooser::chooseRow(int row)
{
    m_tabs->setCurrentIndex(0);
    m_list->setCurrentIndex(m_model->index(row, 0));
    // If the row was already the current one the view sends no signal, so the display is refreshed
    // here.
    showChoice();
}

// Each value that changes runs showChoice(), so the drawing passes through the sizes in between.
// The spin boxes keep counts in their range: 0 columns becomes 1. Margins and gaps are not touched
// and keep what the fields hold.
void StockChooser::chooseCustom(const QSizeF &paperMm, const QSizeF &labelMm, int columns, int rows)
{
    m_tabs->setCurrentIndex(1);
    m_paperWidth->setValue(paperMm.width());
    m_paperHeight->setValue(paperMm.height());
    m_labelWidth->setValue(labelMm.width());
    m_labelHeight->setValue(labelMm.height());
    m_columns->setValue(columns);
    m_rows->setValue(rows);
}

// Reads the widgets afresh at each call; nothing is stored. The sheet may still hold too many
// labels, so callers check withinBounds() themselves.
std::optional<SheetLayout> StockChooser::chosenSheet() const
{
    if (m_tabs->currentIndex() == 1) {
        SheetLayout sheet;
        sheet.pageSize = customPageSize(QSizeF(m_paperWidth->value(), m_paperHeight->value()));
        sheet.labelSize = QSizeF(m_labelWidth->value(), m_labelHeight->value());
        sheet.columns = m_columns->value();
        sheet.rows = m_rows->value();
        // Only left and top are asked for, as they place the first label; right and bottom are set
        // to 0.
        sheet.margins = QMarginsF(m_left->value(), m_top->value(), 0, 0);
        sheet.gap = QSizeF(m_gapAcross->value(), m_gapDown->value());
        return sheet;
    }
    // With no current row this asks for row -1 and gets null.
    const StockProduct *p = m_model->product(m_list->currentIndex().row());
    if (!p)
        return std::nullopt;
    return p->sheet;
}

// Empty both when nothing is chosen and when the sheet is out of bounds, the same test that
// disables "Buat" in showChoice().
std::optional<LabelDesign> StockChooser::design() const
{
    const auto sheet = chosenSheet();
    if (!sheet || !sheet->withinBounds())
        return std::nullopt;
    return starterDesignFor(*sheet);
}

void StockChooser::showChoice()
{
    const auto sheet = chosenSheet();
    const bool usable = sheet && sheet->withinBounds();
    m_drawing->setSheet(usable ? sheet : std::nullopt); // drawing a million labels would freeze it
    m_create->setEnabled(usable);
    // Happens on the catalogue tab when no row is current, for instance after a search without
    // hits.
    if (!sheet) {
        m_details->clear();
        return;
    }
    if (!sheet->withinBounds()) {
        m_details->setText(Msg::tooManyLabelsOnSheet(SheetLayout::MaxLabelsPerPage));
        return;
    }
    const QSizeF paper = sheet->paperSizeMm();
    QString text;
    if (m_tabs->currentIndex() == 0) {
        // Not null here: chosenSheet() has just taken its sheet from this same row.
        const StockProduct *p = m_model->product(m_list->currentIndex().row());
        // The label shows this as rich text, so a brand such as "A & B" is escaped to keep its
        // characters from being read as markup.
        text = QStringLiteral("<b>%1 %2</b><br>%3<br>Kertas: %4<br>Label: %5<br>Susunan: %6 (%7 label)")
                   .arg(p->brand.toHtmlEscaped(), p->part.toHtmlEscaped(), p->description.toHtmlEscaped(),
                        p->paperName.toHtmlEscaped(), p->sizeText.toHtmlEscaped(), p->layoutText)
                   .arg(sheet->labelsPerPage());
    } else {
        // The paper size comes from the sheet, not from the fields, so the text shows the size the
        // design will use.
        text = QStringLiteral("Kertas: %1 × %2 mm<br>Label: %3 × %4 mm<br>Susunan: %5 × %6")
                   .arg(number(paper.width()), number(paper.height()), number(sheet->labelSize.width()),
                        number(sheet->labelSize.height()))
                   .arg(sheet->columns)
                   .arg(sheet->rows);
    }
    m_details->setText(text);
}
