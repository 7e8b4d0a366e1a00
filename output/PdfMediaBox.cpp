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
        qsizetype end = -1;
        const Verdict verdict = judge(end);
        if (verdict == Verdict::NeedMore)
            break;
        if (verdict == Verdict::NotABox) {
            pass(opening.size()); // what follows may hold a box of its own
            continue;
        }
        const qsizetype room = end - opening.size();
        const QByteArray exact = boxText(m_size, int(room));
        if (!exact.isEmpty()) {
            m_pending.replace(opening.size(), room, exact);
            ++m_boxes;
        }
        pass(end + 1);
    }
    return m_failed ? -1 : size;
}

PdfMediaBox::Verdict PdfMediaBox::judge(qsizetype &end) const
{
    // Decided by the bytes after the opening alone, never by where a write happened to end, so
    // the output is the same however the PDF is cut into writes.
    const qsizetype last = std::min(m_pending.size(), opening.size() + longestBox + 1);
    for (qsizetype i = opening.size(); i < last; ++i) {
        const char c = m_pending[i];
        if (c == ']') {
            end = i;
            return Verdict::Box;
        }
        if (!((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '-'))
            return Verdict::NotABox;
    }
    return m_pending.size() > opening.size() + longestBox ? Verdict::NotABox : Verdict::NeedMore;
}

void PdfMediaBox::close()
{
    pass(m_pending.size());
    QIODevice::close();
}
