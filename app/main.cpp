#include "app/Leftovers.h"
#include "app/SigiloraApplication.h"
#include "app/TFormMain.h"
#include "core/RunningCopy.h"
#include "output/SystemPrinter.h"
#include "render/EncoderRenderer.h"
#include "sheet/TFormWebParam.h"
#include "ui/QtDialogs.h"

#include <QDesktopServices>
#include <QScreen>
#include <QUrl>

int main(int argc, char **argv)
{
    SigiloraApplication app(argc, argv);
    QtDialogs dialogs;
    // The data outlives every window that shows it.
    const QString programFolder = QCoreApplication::applicationDirPath();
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
