#pragma once

#include "core/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

// Answers every question of the program from queued answers and records what it was asked.
class FakeDialogs : public Dialogs
{
public:
    bool confirm(QWidget *, const QString &text) override
    {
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
        return take(saveChangesAnswers, SaveChangesAnswer::Cancel);
    }
    std::optional<QString> choosePrinter(QWidget *, const QString &current) override
    {
        printerDialogs << current;
        return take(printerAnswers, std::optional<QString>());
    }
    void reportError(const QString &message) override { errors << message; }

    std::function<void()> whileConfirming;
    std::function<void()> whileInforming;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QString>> printerAnswers;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    int saveChangesQuestions = 0;

    QStringList confirmations, informations, warnings, inputs, fileDialogs, printerDialogs, errors;

private:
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
