#pragma once

#include "core/Progress.h"

#include <QString>

class QWidget;

// A progress window with "Batal" for a long step: it appears when the step takes more than a
// second and closes when the returned progress (and every copy of it) is dropped.
Progress progressWindow(const QString &text, QWidget *parent);
