#include "app/CommandLine.h"
#include "app/SigiloraApplication.h"
#include "app/TFormMain.h"
#include "core/RunningCopy.h"
#include "jobs/Leftovers.h"
#include "jobs/WorkFolder.h"
#include "output/SystemPrinter.h"
#include "render/EncoderRenderer.h"
#include "sheet/TFormWebParam.h"
#include "ui/QtDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QScreen>
#include <QUrl>

int main(int argc, char **argv)
{
    if (argc > 1)
        return CommandLine::main(argc, argv);
    SigiloraApplication app(argc, argv);
    // The menu entry and the icon of an installed program.
    QGuiApplication::setDesktopFileName(QStringLiteral("sigilora"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sigilora")));
    QtDialogs dialogs;
    const WorkFolder folder(QCoreApplication::applicationDirPath(), WorkFolder::userDataHome());
    try {
        folder.prepare();
    } catch (const AppError &e) {
        dialogs.reportError(e.message());
        return CommandLine::Failed;
    }
    // Started from the menu the current folder is the home folder; the program's files are here.
    QDir::setCurrent(folder.path());
    // The data outlives every window that shows it.
    const QString programFolder = folder.path();
    const RunningCopy thisRun(programFolder);
    Leftovers::removeAtStart(programFolder, thisRun.othersRunning());
    EncoderRenderer renderer(programFolder);
    LabelStore store(&renderer);

    TFormMain FormMain({programFolder, &store, &renderer, &dialogs, SystemPrinter::fromSystem(),
                        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }});
    app.runReported([&] { FormMain.FormCreate(); });
    TFormWebParam FormWebParam(&FormMain);
    app.runReported([&] { FormWebParam.FormCreate(); });
    FormMain.setWebParam(&FormWebParam);

    if (QScreen *screen = FormMain.screen())
        FormMain.move(screen->availableGeometry().center() - FormMain.rect().center());
    FormMain.show();
    return app.exec();
}
