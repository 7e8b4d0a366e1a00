#include "ui/ProgressWindow.h"

#include "core/Messages.h"

#include <QProgressDialog>
#include <memory>

Progress progressWindow(const QString &text, QWidget *parent)
{
    auto dialog = std::make_shared<QProgressDialog>(text, Msg::cancel(), 0, 1000, parent);
    dialog->setWindowTitle(text);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(1000);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    return [dialog](qint64 done, qint64 total) {
        // Steps are counted in thousandths, so that jobs of any size fit the bar's int range.
        dialog->setValue(total > 0 ? int(done * 1000 / total) : 0);
        return !dialog->wasCanceled();
    };
}
