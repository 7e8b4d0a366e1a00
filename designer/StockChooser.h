#pragma once

#include "core/Dialogs.h"
#include "label/LabelStock.h"

#include <QDialog>
#include <optional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class SheetDrawing;
class StockModel;

// "Pilih Stok Label": the products of the label catalogue with a search that answers as the
// user types, a drawing of the chosen sheet, and custom sizes; "Buat" makes a new design.
class StockChooser : public QDialog
{
    Q_OBJECT
public:
    StockChooser(const LabelStock &stock, QWidget *parent = nullptr);

    // Keeps a custom size under a name; the stock is read again afterwards. Without it custom
    // sizes cannot be saved.
    void setSaveCustom(Dialogs::SaveCustomStock save);
    // Saves the custom size under the name and shows it in the stock list. False when it was not
    // saved: a missing name, or a file that cannot be written, is said beside the fields.
    bool saveCustom(const QString &name);

    void search(const QString &text);
    int shownCount() const;
    // The product shown in a row of the list, or null.
    const StockProduct *productAt(int row) const;
    void chooseRow(int row);
    void chooseCustom(const QSizeF &paperMm, const QSizeF &labelMm, int columns = 1, int rows = 1);

    // The sheet chosen now: the product's, or the custom one.
    std::optional<SheetLayout> chosenSheet() const;
    // A starter design for the chosen sheet.
    std::optional<LabelDesign> design() const;

    QLineEdit &searchField() { return *m_search; }

private:
    void showChoice();
    void connectCommands();

    const LabelStock &m_stock;
    StockModel *m_model = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_found = nullptr, *m_details = nullptr;
    SheetDrawing *m_drawing = nullptr;
    QDoubleSpinBox *m_paperWidth = nullptr, *m_paperHeight = nullptr, *m_labelWidth = nullptr, *m_labelHeight = nullptr;
    QDoubleSpinBox *m_left = nullptr, *m_top = nullptr, *m_gapAcross = nullptr, *m_gapDown = nullptr;
    QSpinBox *m_columns = nullptr, *m_rows = nullptr;
    QPushButton *m_create = nullptr, *m_cancel = nullptr, *m_saveCustomButton = nullptr;
    QLineEdit *m_customName = nullptr;
    QLabel *m_note = nullptr;
    Dialogs::SaveCustomStock m_saveCustom;
};
