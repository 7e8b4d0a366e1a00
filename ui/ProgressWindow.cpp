#include "ui/ProgressWindow.h"

#include "core/Messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <memory>

namespace {
// Events are processed at least this often while the bar stands still, so that "Batal" is
// taken within a fraction of a second also when a thousandth of the job takes longer.
constexpr int AnswerEveryMs = 100;
} // namespace

Progress progressWindow(const QString &text, QWidget *parent)
{
    auto dialog = std::make_shared<QProgressDialog>(text, Msg::cancel(), 0, 1000, parent);
    dialog->setWindowTitle(text);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(1000);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    auto sinceEvents = std::make_shared<QElapsedTimer>();
    sinceEvents->start();
    return [dialog, sinceEvents](qint64 done, qint64 total) {
        // Steps are counted in thousandths, so that jobs of any size fit the bar's int range.
        const int value = total > 0 ? int(done * 1000 / total) : 0;
        if (value != dialog->value()) {
            dialog->setValue(value); // processes events once the window shows
            sinceEvents->restart();
        } else if (dialog->isVisible() && sinceEvents->hasExpired(AnswerEveryMs)) {
            QCoreApplication::processEvents(); // an unchanged value processes none
            sinceEvents->restart();
        }
        return !dialog->wasCanceled();
    };
}
