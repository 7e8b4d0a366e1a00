#pragma once

#include "print/FileQuestions.h"
#include "print/PreparedReport.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;

// The modal preview of prepared labels: zoom, page navigation, print on the printer chosen in
// the program, save as PDF, close. Failures are thrown as AppError for the error report.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    struct Services
    {
        std::function<QString()> printerName; // the printer to print on; empty when there is none
        AskSaveFileName askSaveFileName = askSaveFileNameWithDialog;
    };

    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 8.0;

    PreviewWindow(const PreparedReport &report, const QString &title, Services services, QWidget *parent = nullptr);

    int pageCount() const { return m_report.pageCount(); }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    QString pageText() const;

    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    void fitPage();

    void printReport();
    // Returns the path written, or an empty text when the user cancelled.
    QString savePdf();

    // A page as the preview shows it at a zoom (1 is the paper's real size on a 96 dpi screen).
    QImage renderPage(int index, double zoom) const;

private:
    void refresh();

    const PreparedReport &m_report;
    QString m_title;
    Services m_services;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QAction *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
};
