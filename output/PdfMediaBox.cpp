#include "output/PdfMediaBox.h"

#include <algorithm>

namespace {

const QByteArray opening = QByteArrayLiteral("/MediaBox [");
// A MediaBox array of Qt's is far shorter; anything longer is not one.
constexpr qsizetype longestBox = 96;

} // namespace

PdfMediaBox::PdfMediaBox(QIODevice &target, const QSizeF &sizePoints) : m_target(target), m_size(sizePoints)
{}

PdfMediaBox::~PdfMediaBox()
{
    if (isOpen())
        close();
}

QByteArray PdfMediaBox::boxText(const QSizeF &sizePoints, int room)
{
    for (int decimals = 6; decimals >= 2; --decimals) {
        const QByteArray text = "0 0 " + QByteArray::number(sizePoints.width(), 'f', decimals) + ' '
            + QByteArray::number(sizePoints.height(), 'f', decimals);
        if (text.size() <= room)
            return text.leftJustified(room, ' ');
    }
    return {};
}

bool PdfMediaBox::pass(qsizetype count)
{
    if (count <= 0)
        return true;
    if (m_target.write(m_pending.constData(), count) != count)
        m_failed = true;
    m_pending.remove(0, count);
    return !m_failed;
}

qint64 PdfMediaBox::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    m_pending.append(data, size);
    for (;;) {
        const qsizetype start = m_pending.indexOf(opening);
        if (start < 0) {
            // Keep what could be the beginning of an opening cut by the write.
            pass(m_pending.size() - (opening.size() - 1));
            break;
        }
        pass(start);
        const qsizetype end = m_pending.indexOf(']', opening.size());
        if (end < 0) {
            if (m_pending.size() > longestBox)
                pass(opening.size()); // not a box after all
            else
                break; // wait for the rest
            continue;
        }
        const qsizetype room = end - opening.size();
        const bool numbers = room <= longestBox
            && std::all_of(m_pending.cbegin() + opening.size(), m_pending.cbegin() + end,
                           [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '-'; });
        const QByteArray exact = numbers ? boxText(m_size, int(room)) : QByteArray();
        if (!exact.isEmpty()) {
            m_pending.replace(opening.size(), room, exact);
            ++m_boxes;
        }
        pass(end + 1);
    }
    return m_failed ? -1 : size;
}

void PdfMediaBox::close()
{
    pass(m_pending.size());
    QIODevice::close();
}
