/*
 * Makes the main window's controls at fixed positions and fits them to the window's size later.
 * buildControls() has to run first, because it fills the pointers that the other methods use
 * without a check. bindControls() then ties the fields, the picture, the navigator and the grid to
 * the record binding. placeForWidth() reads the grid's height to place the file name label, so the
 * label follows a new height only if layoutGrid() has run before it.
 */
#include "app/FormMainControls.h"

#include "app/RecordBinding.h"
#include "app/RecordNavigator.h"
#include "store/LabelRecord.h"
#include "ui/PictureBox.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>

namespace {

// Returns the widget it was given, so that a control can be made, named, placed and stored in one
// expression. The object name is what findChild() looks for.
template <typename W>
W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// The width is a minimum: a text that needs 40 pixels where 27 are given gets 40, so a larger font
// does not cut it off.
QLabel *caption(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *label = place(new QLabel(text, parent), name, left, top, width, height);
    // Labels size themselves to their text like the design's, keeping their place.
    label->resize(std::max(width, label->sizeHint().width()), height);
    return label;
}

} // namespace

void FormMainControls::buildControls(QMainWindow &window)
{
    auto *client = new QWidget(&window);
    client->setObjectName(QStringLiteral("client"));
    // The window now owns the client area, which owns the controls as their parent. The struct's
    // pointers own nothing and must not be used after the window is gone.
    window.setCentralWidget(client);

    Bevel1 = place(new QFrame(client), "Bevel1", 11, 11, 210, 211);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    DBImage1 = place(new PictureBox(client), "DBImage1", 13, 13, 205, 205);
    DBImage1->setAccessibleName(QStringLiteral("Gambar QR"));
    Label2 = caption(client, "Label2", QStringLiteral("Kode"), 233, 10, 27, 15);
    dledCode = place(new QLineEdit(client), "dledCode", 232, 24, 128, 23);
    Label3 = caption(client, "Label3", QStringLiteral("Jumlah"), 369, 8, 38, 15);
    dledJumlah = place(new QLineEdit(client), "dledJumlah", 369, 24, 80, 23);
    Label4 = caption(client, "Label4", QStringLiteral("Informasi"), 233, 56, 50, 15);
    dledInfo1 = place(new QLineEdit(client), "dledInfo1", 233, 74, 216, 23);
    dledinfo2 = place(new QLineEdit(client), "dledinfo2", 232, 99, 217, 23);
    dledinfo3 = place(new QLineEdit(client), "dledinfo3", 232, 124, 217, 23);
    dledinfo4 = place(new QLineEdit(client), "dledinfo4", 232, 150, 216, 23);
    DBNavigator1 = place(new RecordNavigator(client), "DBNavigator1", 233, 183, 361, 39);
    Label1 = caption(client, "Label1", QStringLiteral("List Data"), 11, 231, 45, 15);
    DBGrid1 = place(new QTableView(client), "DBGrid1", 11, 248, 667, 192);
    labelNamaFile = caption(client, "labelNamaFile", QStringLiteral("labelNamaFile"), 11, 438, 75, 15);

    dledCode->setAccessibleName(QStringLiteral("Kode"));
    dledJumlah->setAccessibleName(QStringLiteral("Jumlah"));
    const QList<QLineEdit *> infos{dledInfo1, dledinfo2, dledinfo3, dledinfo4};
    for (int i = 0; i < infos.size(); ++i)
        infos[i]->setAccessibleName(QStringLiteral("Informasi %1").arg(i + 1));
    DBGrid1->setAccessibleName(QStringLiteral("List Data"));

    // The grid: titles, no indicator column, whole-row selection that stays visible without focus,
    // resizable columns, no automatic fitting, Tab moving between cells, no cell editing.
    DBGrid1->verticalHeader()->hide();
    // Rows follow the window's font: a font 15 pixels high gives rows of 21.
    DBGrid1->verticalHeader()->setDefaultSectionSize(window.fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // Without a minimum a column may shrink to nothing; layoutGrid() gives columns 6 and 7 a width
    // of zero.
    DBGrid1->horizontalHeader()->setMinimumSectionSize(0);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    QPalette palette = DBGrid1->palette();
    // Qt paints a selection in the inactive colours once the window loses focus, so they are made
    // the same as the active ones.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(palette);

    // Hidden working controls.
    Image1 = place(new PictureBox(client), "Image1", 600, 8, 90, 90);
    Image1->hide();
    EdProcess = place(new QLineEdit(QStringLiteral("EdProcess"), client), "EdProcess", 600, 100, 200, 23);
    EdProcess->hide();
    cbxprinter = place(new QComboBox(client), "cbxprinter", 600, 130, 210, 23);
    cbxprinter->setEditable(true);
    cbxprinter->setFont(QFont(window.font().family(), 8));
    cbxprinter->hide();

    // Each call puts its second widget right behind its first, so the pairs must be set in the
    // order of the chain.
    QWidget::setTabOrder(DBGrid1, dledCode);
    QWidget::setTabOrder(dledCode, dledJumlah);
    QWidget::setTabOrder(dledJumlah, dledInfo1);
    QWidget::setTabOrder(dledInfo1, dledinfo2);
    QWidget::setTabOrder(dledinfo2, dledinfo3);
    QWidget::setTabOrder(dledinfo3, dledinfo4);
    DBGrid1->setFocus();
}

void FormMainControls::bindControls(RecordBinding &binding)
{
    binding.bindEdit(dledCode, LabelColumn::Code);
    binding.bindEdit(dledJumlah, LabelColumn::Quantity);
    binding.bindEdit(dledInfo1, LabelColumn::Info1);
    binding.bindEdit(dledinfo2, LabelColumn::Info2);
    binding.bindEdit(dledinfo3, LabelColumn::Info3);
    binding.bindEdit(dledinfo4, LabelColumn::Info4);
    binding.bindPicture(DBImage1);
    binding.bindNavigator(DBNavigator1);
    binding.bindGrid(DBGrid1);
}

void FormMainControls::placeForWidth(int W, const QFontMetrics &metrics)
{
    // The quantity field keeps its width and its distance from the right edge; the code field
    // takes the space before it. With W = 700 and a quantity 80 wide, the quantity starts at 602,
    // and the code field is 700 - 232 - 80 - 23 = 365 wide and ends at 597, a gap of 5.
    dledJumlah->move(W - dledJumlah->width() - 18, dledJumlah->y());
    Label3->move(dledJumlah->x(), Label3->y());
    dledCode->resize(W - dledCode->x() - dledJumlah->width() - 23, dledCode->height());
    // Needs the code field's new width: 365 + 80 + 5 = 450 in the same example, so the lines below
    // end about where the quantity field does.
    dledInfo1->resize(dledCode->width() + dledJumlah->width() + 5, dledInfo1->height());
    for (QLineEdit *info : {dledinfo2, dledinfo3, dledinfo4})
        info->resize(dledInfo1->width(), info->height());
    cbxprinter->resize(W - cbxprinter->x() - 19, cbxprinter->height());
    labelNamaFile->move(labelNamaFile->x(), DBGrid1->y() + DBGrid1->height() + metrics.height());
}

void FormMainControls::layoutGrid(QSize window, const QFontMetrics &metrics)
{
    // Column widths are counted in characters of the font, so they grow with it.
    const int a = metrics.horizontalAdvance(QLatin1Char('A'));
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    QHeaderView *header = DBGrid1->horizontalHeader();
    const int widths[LabelColumnCount] = {20 * a, 5 * zero, 20 * a, 20 * a, 20 * a, 20 * a, 0, 0};
    for (int i = 0; i < LabelColumnCount; ++i)
        header->resizeSection(i, widths[i]);
    DBGrid1->resize(window.width() - DBGrid1->x() - 18, window.height() - DBGrid1->y() - 60);
    // The fourth information column takes what the others leave.
    int others = 0;
    for (int i = 0; i < LabelColumnCount; ++i)
        others += i == 5 ? 0 : header->sectionSize(i);
    // With "A" 8 and "0" 7 pixels wide the other columns take 4 * 160 + 35 = 675. A window 1000
    // wide has a grid of 971, which leaves 971 - 675 - 34 = 262. At 700 the rest is -38, and the
    // column gets the header's default width instead.
    const int rest = DBGrid1->width() - others - 34;
    header->resizeSection(5, rest >= 0 ? rest : header->defaultSectionSize());
}
