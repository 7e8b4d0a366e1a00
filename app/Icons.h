#pragma once

#include <QIcon>

// Small drawn icons, so the program needs no icon theme.
namespace Icons {

enum class Menu { NewSheet, SavePicture, Print, Exit, Filter, Add, Delete, Save };

QIcon navigator(int button); // in the navigator's button order
QIcon menu(Menu kind);

} // namespace Icons
