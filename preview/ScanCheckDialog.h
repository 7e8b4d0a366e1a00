#pragma once

#include "scancheck/ScanCheck.h"

#include <QDialog>

class QTreeWidget;
class QPushButton;

// What the check found, before anything is printed: the labels that fail or warn, each with
// the record's code, the object, printer dots per module and why, and the choice to print anyway or not.
class ScanCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ScanCheckDialog(const ScanResult &result, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QPushButton *printButton() const { return m_print; }

private:
    QTreeWidget *m_list = nullptr;
    QPushButton *m_print = nullptr;
};
