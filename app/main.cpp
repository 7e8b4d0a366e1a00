#include "Dialogs.h"
#include "SigiloraApplication.h"
#include "SystemPrinter.h"
#include "TFormMain.h"
#include "TFormWebParam.h"

#include <QScreen>

int main(int argc, char **argv)
{
    SigiloraApplication app(argc, argv);
    QtDialogs dialogs;

    TFormMain FormMain({QCoreApplication::applicationDirPath(), &dialogs, SystemPrinter::fromSystem()});
    app.runReported([&] { FormMain.FormCreate(); });
    TFormWebParam FormWebParam(&FormMain);
    app.runReported([&] { FormWebParam.FormCreate(); });

    if (QScreen *screen = FormMain.screen())
        FormMain.move(screen->availableGeometry().center() - FormMain.rect().center());
    FormMain.show();
    return app.exec();
}
