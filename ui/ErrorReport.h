#pragma once

#include <QString>

// The application-wide error report.
namespace ErrorReport {

QString title(); // the application title
QString text(const QString &message); // message, full stop, empty line, the two fixed lines
// Shows the box; OK, Escape and closing the box return, the Cancel button ends the program at once.
void show(const QString &message);

} // namespace ErrorReport
