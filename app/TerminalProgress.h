#pragma once

#include "core/Progress.h"

#include <QString>
#include <QTextStream>
#include <memory>

// Progress of a long step as one line that is redrawn in place, for a person at a terminal.
// Elsewhere (a log file, a pipe) it writes nothing, so scripts see only the messages.
class TerminalProgress
{
public:
    // The stream must outlive every progress made.
    TerminalProgress(QTextStream &out, bool isTerminal) : m_out(out), m_isTerminal(isTerminal) {}

    // A progress that shows the text with how far it has come; it never asks to stop.
    Progress make(const QString &text) const;
    // Ends a progress line still open, so that what follows starts on a line of its own.
    void endLine() const;

private:
    QTextStream &m_out;
    bool m_isTerminal;
    std::shared_ptr<bool> m_lineOpen = std::make_shared<bool>(false);
};
