/*
 * With any argument the command line takes over and no window is made. Otherwise the store, the
 * window and its dialogs are built as locals and the event loop runs until the program ends. Their
 * order matters: locals are destroyed in reverse, so the window goes before the store, renderer
 * and dialogs it points to.
 */
#include "app/CommandLine.h"
#include "app/ProgramDialogs.h"
#include "app/SigiloraApplication.h"
#include "app/TFormMain.h"
#include "jobs/ProgramRun.h"
#include "output/SystemPrinter.h"
#include "render/EncoderRenderer.h"
#include "sheet/TFormWebParam.h"

#include <QDesktopServices>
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
    ProgramDialogs dialogs;
    // A pointer, so that it can be made inside the try and still live until main ends.
    std::unique_ptr<ProgramRun> run;
    try {
        run = std::make_unique<ProgramRun>(QCoreApplication::applicationDirPath());
    } catch (const AppError &e) {
        dialogs.reportError(e.message());
        return CommandLine::Failed;
    }
    // The data outlives every window that shows it.
    const QString programFolder = run->folder();
    EncoderRenderer renderer(programFolder);
    LabelStore store(&renderer);

    TFormMain FormMain({programFolder, &store, &renderer, &dialogs, SystemPrinter::fromSystem(),
                        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }});
    app.runReported([&] { FormMain.FormCreate(); });
    TFormWebParam FormWebParam(&FormMain);
    app.runReported([&] { FormWebParam.FormCreate(); });
    FormMain.setWebParam(&FormWebParam);

    // Centres the window: on a 1920 by 1080 area at the origin, an 829 by 473 window moves to 959
    // - 414 = 545 and 539 - 236 = 303.
    if (QScreen *screen = FormMain.screen())
        FormMain.move(screen->availableGeometry().center() - FormMain.rect().center());
    FormMain.show();
    return app.exec();
}
