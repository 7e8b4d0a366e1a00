#pragma once

#include "core/Dialogs.h"
#include "label/PreparedReport.h"
#include "preview/PrintDialog.h"
#include "scancheck/ScanCheck.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class PageView;
class PrinterCalibration;

// The printers the preview prints on and where their calibration is kept.
struct PrinterServices
{
    std::function<QStringList()> printers; // installed
    std::function<QString()> preferred; // the program's printer choice; empty when there is none
    std::function<QString()> offsetsFile; // the calibration file
    std::function<QString()> languagesFile = {}; // the printers' languages
};

// The modal preview of prepared labels: zoom, page navigation, the first label on a partly used
// sheet, print through the print dialog, save as PDF, close. It paints only the part of the page
// that is visible. Failures are thrown as AppError for the error report.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    struct Services
    {
        PrinterServices printing;
        // Asks the print dialog's questions and where to save the PDF, shows progress, and shows
        // each command's error where the command starts; without it (tests that call the
        // commands directly) errors go to the caller.
        Dialogs *dialogs = nullptr;
    };

    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 8.0;

    PreviewWindow(PreparedReport report, const QString &title, Services services, QWidget *parent = nullptr);

    const PreparedReport &report() const { return m_report; }
    int pageCount() const { return m_report.pageCount(); }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    QString pageText() const;
    QString statusText() const;

    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    void fitPage();
    void setStartLabel(int label);
    // Crop marks, outlines and mirror, shown here and printed.
    void setPrintMarks(const PrintMarks &marks);

    // Asks through the print dialog and prints; the status line then says what went where.
    void printReport();
    // Checks that every label's QR scans at the resolution; the labels that do not are outlined
    // in red and the user asked whether to print them anyway. False when printing should not go on.
    bool checkQr(int dpi, ScanCheck::Drawing drawing = ScanCheck::Drawing::Grey);
    // Shows the labels as the printer's language gets them, in its one-bit dots, or (for the
    // driver) as before.
    void showLanguage(const PrinterLanguage &language);
    const PrinterLanguage &shownLanguage() const { return m_language; }
    // Returns the path written, or an empty text when the user cancelled.
    QString savePdf();

    // A whole page as the preview shows it at a zoom (1 is the paper's real size on a 96 dpi
    // screen).
    QImage renderPage(int index, double zoom) const;
    PageView *pageView() const { return m_view; }

private:
    void refresh();
    void run(const std::function<void()> &command);
    // Says what went to the printer, then keeps the offset and the language it went with.
    void sent(PrinterCalibration &calibration, const PrintChoice &choice, const QString &text);
    // Sends the labels in the printer's own language; the status line then says what went.
    void printDirect(const PrintChoice &choice, const QString &checked, PrinterCalibration &calibration);
    Progress progress(const QString &text);

    PreparedReport m_report;
    QString m_title;
    Services m_services;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_status = nullptr;
    QSpinBox *m_start = nullptr;
    QAction *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    PrinterLanguage m_language;
};

// The page of the preview: a sheet of paper at the zoom, painted only where it is exposed.
class PageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Margin = 12;
    static constexpr double ScreenDpi = 96.0;

    explicit PageView(const PreparedReport &report, QWidget *parent = nullptr);
    void showPage(int page, double zoom);
    // Shows the printer's one-bit dots at this many a millimetre; 0 paints as for a driver.
    void showDots(double dotsPerMm);
    // The page's dots as shown; null when the page is painted as for a driver.
    QImage pageDots() const;
    QSize sizeHint() const override;
    QRect paperRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreparedReport &m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    double m_dotsPerMm = 0;
    // The dots of the page shown, drawn once for every zoom and scroll; the page number and a
    // stamp of what the dots depend on tell when to draw them again.
    mutable QImage m_dots;
    mutable QByteArray m_dotsOf;
};
