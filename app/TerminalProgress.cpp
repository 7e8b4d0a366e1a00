/*
 * Redraws one terminal line in place; a flag shared by every progress made here tells endLine
 * whether that line still needs its newline.
 */
#include "app/TerminalProgress.h"

#include "core/Messages.h"

#include <QElapsedTimer>

namespace {

// Redrawing more often than this only costs time.
constexpr qint64 RedrawMs = 100;

} // namespace

Progress TerminalProgress::make(const QString &text) const
{
    if (!m_isTerminal)
        return {};
    auto sinceDrawn = std::make_shared<QElapsedTimer>();
    QTextStream *out = &m_out;
    return [out, text, sinceDrawn, open = m_lineOpen](qint64 done, qint64 total) {
        // A timer not yet started is invalid, so the first call draws at once. Reaching the total
        // skips the time check, so the final count is shown.
        if (done < total && sinceDrawn->isValid() && sinceDrawn->elapsed() < RedrawMs)
            return true;
        sinceDrawn->start();
        *out << '\r' << text << ' ' << Msg::number(done) << " / " << Msg::number(total);
        out->flush();
        *open = true;
        return true;
    };
}

void TerminalProgress::endLine() const
{
    if (!*m_lineOpen)
        return;
    m_out << '\n';
    m_out.flush();
    *m_lineOpen = false;
}
