#pragma once

#include "app/TFormMain.h"
#include "render/EncoderRenderer.h"
#include "store/LabelStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <memory>

// A main window started in a fresh folder that is both its working folder and its program
// folder (with the real encoder), with answered dialogs and a given printer list.
struct MainWindowFixture
{
    explicit MainWindowFixture(const QByteArray &settings = QByteArray("printer settings\r\n\r\n"), SystemPrinter printers = {})
    {
        if (!settings.isNull())
            TestFiles::write(folder.file(QStringLiteral("param.txt")), settings);
        ProgramFolder::addEncoder(folder.path());
        window = std::make_unique<TFormMain>(
            FormMainContext{folder.path(), &store, &renderer, &dialogs, std::move(printers), [this](const QString &path) {
                                openedDocuments << path;
                                return opensDocuments;
                            }});
    }

    // Stores records before the window opens the database: code, then INFO1 (and more) if given.
    void seed(const QList<QStringList> &records)
    {
        LabelStore seeding;
        seeding.connect(folder.file(LabelStore::databaseFileName()));
        QList<LabelRecord> made;
        for (const QStringList &r : records)
            made << TestRecords::make(r.value(0), r.mid(1));
        TestRecords::store(seeding.SQLCon, made);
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

    QString database() const { return folder.file(LabelStore::databaseFileName()); }

    TestFiles::WorkingFolder folder;
    EncoderRenderer renderer{folder.path()};
    // Declared before the window, so it outlives it.
    LabelStore store{&renderer};
    FakeDialogs dialogs;
    QStringList createErrors;
    QStringList openedDocuments;
    bool opensDocuments = true; // whether a browser takes the HTML sheet
    std::unique_ptr<TFormMain> window;
};
