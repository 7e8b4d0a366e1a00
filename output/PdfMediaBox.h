#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSizeF>

// Passes a PDF through on its way to a device, writing the exact paper size into every page's
// MediaBox. Qt's PDF writer keeps page sizes in whole points, so a 50 x 25 mm page would come out
// as 142 x 71 pt; the exact numbers take the place of the rounded ones without changing the
// length of the file, so its cross-reference table stays right.
class PdfMediaBox : public QIODevice
{
public:
    PdfMediaBox(QIODevice &target, const QSizeF &sizePoints);
    ~PdfMediaBox() override;

    bool isSequential() const override { return true; }
    void close() override; // writes what is held back
    int boxesWritten() const { return m_boxes; }

    // The inside of a MediaBox array ("0 0 W H") for the size, no longer than `room` characters
    // (padded with blanks to it). Empty when it cannot fit.
    static QByteArray boxText(const QSizeF &sizePoints, int room);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    enum class Verdict { Box, NotABox, NeedMore };

    bool pass(qsizetype count);
    // Whether the opening at the start of what is held begins a box; `end` is then its ']'.
    Verdict judge(qsizetype &end) const;

    QIODevice &m_target;
    QSizeF m_size;
    QByteArray m_pending;
    int m_boxes = 0;
    bool m_failed = false;
};
