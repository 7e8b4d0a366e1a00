#pragma once

#include <QSize>

class PictureBox;
class QFontMetrics;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QTableView;
class RecordBinding;
class RecordNavigator;

// The main window's controls by their names, made and placed at their design bounds with their
// accessible names and tab order. The window lays them out as it is resized and binds them to
// the label list.
struct FormMainControls
{
    // Makes them on a new client area of the window.
    void buildControls(QMainWindow &window);
    // Binds the record's fields, its picture, the navigator and the grid to the label list.
    void bindControls(RecordBinding &binding);
    // Stretches the fields and the printer list to the window's width.
    void placeForWidth(int windowWidth, const QFontMetrics &metrics);
    // The grid's column widths and its size in the window.
    void layoutGrid(QSize window, const QFontMetrics &metrics);

    QFrame *Bevel1 = nullptr;
    PictureBox *DBImage1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *dledCode = nullptr, *dledJumlah = nullptr, *dledInfo1 = nullptr, *dledinfo2 = nullptr, *dledinfo3 = nullptr,
              *dledinfo4 = nullptr;
    RecordNavigator *DBNavigator1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *labelNamaFile = nullptr;
    // Hidden working controls.
    PictureBox *Image1 = nullptr;
    QLineEdit *EdProcess = nullptr;
    QComboBox *cbxprinter = nullptr;
};
