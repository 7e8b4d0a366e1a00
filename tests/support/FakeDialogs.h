/*
 * Stands in for the program's dialogs in tests: a call that has a list records what it was asked,
 * then answers from a queue that the test filled beforehand. Answers leave their queue in the
 * order they were put in, and an empty queue gives the fallback named in the call. The larger
 * windows are answered by functions that the test sets, and an unset one acts as a cancel. Two
 * hooks let a test look at the program while a question or a message is up.
 */
#pragma once

#include "core/Dialogs.h"
#include "label/LabelDesign.h"
#include "preview/PrintDialog.h"
#include "scancheck/ScanCheck.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

// Answers every question of the program from queued answers and records what it was asked.
class FakeDialogs : public Dialogs
{
public:
    bool confirm(QWidget *, const QString &text) override
    {
        // The text is recorded before the hook runs, so the hook can read it. The answer is taken
        // afterwards, so the hook may still queue one. Without an answer the question is
        // confirmed.
        confirmations << text;
        if (whileConfirming)
            whileConfirming(); // what the window shows around the question
        return take(confirmAnswers, true);
    }
    void inform(QWidget *, const QString &text) override
    {
        informations << text;
        if (whileInforming)
            whileInforming(); // what the window shows behind the box
    }
    void warn(QWidget *, const QString &text) override { warnings << text; }
    std::optional<QString> inputText(QWidget *, const QString &title, const QString &prompt) override
    {
        inputs << title + QLatin1Char('|') + prompt;
        return take(inputAnswers, std::optional<QString>());
    }
    QString openFileName(QWidget *, const FileDialogOptions &options) override
    {
        // Opening and saving share one list and one queue, so a test that does both has to queue
        // the file names in the order of the calls.
        fileDialogs << options.filter;
        return take(fileAnswers, QString());
    }
    QString saveFileName(QWidget *, const FileDialogOptions &options) override
    {
        fileDialogs << options.filter;
        return take(fileAnswers, QString());
    }
    SaveChangesAnswer askSaveChanges(QWidget *) override
    {
        ++saveChangesQuestions;
        // With nothing queued the answer is Cancel, unlike confirm, which then agrees.
        return take(saveChangesAnswers, SaveChangesAnswer::Cancel);
    }
    std::optional<QString> choosePrinter(QWidget *, const QString &current) override
    {
        printerDialogs << current;
        return take(printerAnswers, std::optional<QString>());
    }
    void reportError(const QString &message) override { errors << message; }
    // A progress that only counts: openProgress tells how many are still open.
    Progress progress(QWidget *, const QString &text) override
    {
        progressTexts << text;
        // The pointer owns nothing: its deleter counts openProgress down instead of freeing it.
        // Copies of the returned function share the pointer, so the count falls once, when the
        // last copy is gone. That must happen while this object still exists, since the pointer
        // leads to its member.
        std::shared_ptr<int> open(&openProgress, [](int *count) { --*count; });
        ++openProgress;
        return [open](qint64, qint64) { return true; };
    }
    std::optional<PrintChoice> askPrint(QWidget *parent, const PrintSetup &setup, const TestPrint &testPrint) override
    {
        return printAnswer ? printAnswer(parent, setup, testPrint) : std::nullopt;
    }
    bool askPrintAnyway(QWidget *parent, const ScanResult &result) override
    {
        return printAnywayAnswer && printAnywayAnswer(parent, result);
    }
    std::optional<LabelDesign> chooseStock(QWidget *parent, const LabelStock &stock, const SaveCustomStock &saveCustom) override
    {
        return stockAnswer ? stockAnswer(parent, stock, saveCustom) : std::nullopt;
    }

    // The answers of the program's own windows; none cancels.
    std::function<std::optional<PrintChoice>(QWidget *, const PrintSetup &, const TestPrint &)> printAnswer;
    std::function<bool(QWidget *, const ScanResult &)> printAnywayAnswer;
    std::function<std::optional<LabelDesign>(QWidget *, const LabelStock &, const SaveCustomStock &)> stockAnswer;

    std::function<void()> whileConfirming;
    std::function<void()> whileInforming;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QString>> printerAnswers;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    int saveChangesQuestions = 0;
    int openProgress = 0;

    QStringList confirmations, informations, warnings, inputs, fileDialogs, printerDialogs, errors, progressTexts;

private:
    // The fallback doubles as the result: a queued answer is moved into it and removed, so each
    // answer serves one question.
    template <typename T>
    static T take(std::deque<T> &queue, T fallback)
    {
        if (!queue.empty()) {
            fallback = std::move(queue.front());
            queue.pop_front();
        }
        return fallback;
    }
};
