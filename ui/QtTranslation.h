#pragma once

#include <QTranslator>

class QCoreApplication;

// Qt's own dialogs and menus (files, printers, page setup, the edit fields' and spin boxes'
// menus) in Indonesian, like the rest of the program. Debian ships no Indonesian translation of
// Qt, so the program carries its own, built into the executable. Installed for as long as the
// object lives.
class QtTranslation
{
public:
    // Asks for the application only to be sure it exists while the translator is installed.
    explicit QtTranslation(QCoreApplication &app);
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    bool isLoaded() const { return m_loaded; }
    // The compiled catalogue inside the executable.
    static QString catalogue();

private:
    QTranslator m_translator;
    bool m_loaded = false;
};
