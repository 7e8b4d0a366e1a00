#include "ui/QtTranslation.h"

#include <QCoreApplication>

QtTranslation::QtTranslation(QCoreApplication &app)
{
    Q_UNUSED(app);
    // Without the catalogue Qt speaks English: worse, but the program still works.
    m_loaded = m_translator.load(catalogue()) && QCoreApplication::installTranslator(&m_translator);
}

QtTranslation::~QtTranslation()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}

QString QtTranslation::catalogue()
{
    return QStringLiteral(":/translations/qt_id.qm");
}
