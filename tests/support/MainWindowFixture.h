#pragma once

#include "FakeDialogs.h"
#include "TFormMain.h"
#include "TestFiles.h"

#include <memory>

// A main window started in a fresh working folder, with answered dialogs and a given printer list.
struct MainWindowFixture
{
    explicit MainWindowFixture(const QByteArray &settings = QByteArray("printer settings\r\n\r\n"),
                               SystemPrinter printers = {}, QString programFolder = QString::fromUtf8(SIGILORA_PROGRAM_DIR))
    {
        if (!settings.isNull())
            TestFiles::write(folder.file(QStringLiteral("param.txt")), settings);
        window = std::make_unique<TFormMain>(FormMainContext{programFolder, &dialogs, std::move(printers)});
    }

    // Runs the creation step, then shows the window; errors of the creation step are collected
    // like the error report would show them.
    void start()
    {
        try {
            window->FormCreate();
        } catch (const AppError &e) {
            createErrors << e.message();
        }
        window->show();
    }

    TestFiles::WorkingFolder folder;
    FakeDialogs dialogs;
    QStringList createErrors;
    std::unique_ptr<TFormMain> window;
};
