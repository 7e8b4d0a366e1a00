#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program: whatever escapes a handler is shown by the error report.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A value typed into a window that the program does not take (a missing name, a size out of
// range): the window says so beside the field or in an Information box, never in the error
// report, which is kept for what goes wrong.
class InputRefused : public AppError
{
public:
    using AppError::AppError;
};
