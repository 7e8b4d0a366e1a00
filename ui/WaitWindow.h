#pragma once

#include <QDialog>

class QLabel;

// Says what the program waits for (a server, named) with "Batal", which rejects the window: the
// waiting side then asks its work to stop.
class WaitWindow : public QDialog
{
    Q_OBJECT
public:
    WaitWindow(const QString &text, QWidget *parent);

    QString text() const;

private:
    QLabel *m_text;
};
