#pragma once

#include "core/AppError.h"

#include <QString>
#include <functional>

// The message of the error a command ends with, or an empty text when it ends normally.
inline QString errorOf(const std::function<void()> &command)
{
    try {
        command();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}
