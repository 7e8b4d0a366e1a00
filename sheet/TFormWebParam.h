#pragma once

#include <QDialog>

// The HTML sheet's parameters dialog.
class TFormWebParam : public QDialog
{
    Q_OBJECT
public:
    explicit TFormWebParam(QWidget *parent = nullptr);

    void FormCreate();
};
