/*
 * Holds one label design with its file name and turns it, together with a source of labels, into a
 * prepared report. Every way of preparing goes through layOut(), which joins the design's page,
 * the labels and the symbol renderer; ShowReport() adds progress, warnings and the preview on top.
 */
#include "output/LabelReport.h"

#include "core/AppError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "label/DesignFile.h"
#include "label/PrintListDataSet.h"
#include "output/SystemPrinter.h"

#include <QDebug>
#include <QPrinterInfo>

LabelReport::LabelReport(const PrintListDataSet &dataSet) : m_dataSet(dataSet)
{}

void LabelReport::attach(Preview *preview, Designer *designer, Dialogs *dialogs)
{
    m_preview = preview;
    m_designer = designer;
    m_dialogs = dialogs;
}

void LabelReport::LoadFromFile(const QString &path)
{
    // The name changes only after the read has succeeded, so a throw leaves design and name
    // matching.
    m_design = DesignFile::read(path);
    m_fileName = path;
}

void LabelReport::NewDesign(const LabelDesign &design)
{
    m_design = design;
    m_fileName.clear();
}

void LabelReport::SaveToFile(const QString &path)
{
    DesignFile::write(m_design, path);
    m_fileName = path;
}

bool LabelReport::ChangePrinter(int oldIndex, int newIndex, SystemPrinter &printers)
{
    const QStringList &names = printers.printers();
    const bool listed = newIndex >= 0 && newIndex < names.size();
    // The range test comes first, so an index such as -1 never reaches the list.
    if (!listed || QPrinterInfo::printerInfo(names[newIndex]).isNull()) {
        showMessage(Msg::selectedPrinterNotValid());
        printers.setPrinterIndex(oldIndex);
        return false;
    }
    printers.setPrinterIndex(newIndex);
    return true;
}

PreparedReport LabelReport::layOut(std::shared_ptr<const LabelSource> labels) const
{
    // A design without a page gives an empty report, which ShowReport() passes over silently.
    if (!m_design.page)
        return {};
    return PreparedReport(*m_design.page, std::move(labels), m_symbols);
}

PreparedReport LabelReport::prepare(const QVector<LabelRecord> &rows) const
{
    PreparedReport report = layOut(std::make_shared<LabelRows>(rows));
    report.prepare();
    return report;
}

PreparedReport LabelReport::layOutDataSet() const
{
    // The data set belongs to the main window and outlives every report made from it.
    return layOut(std::shared_ptr<const LabelSource>(std::shared_ptr<void>(), &m_dataSet));
}

std::optional<PreparedReport> LabelReport::PrepareReport(const Progress &progress) const
{
    PreparedReport report = layOutDataSet();
    if (!report.prepare(progress))
        return std::nullopt;
    return report;
}

PreparedReport LabelReport::PrepareReport() const
{
    PreparedReport report = layOutDataSet();
    report.prepare(Progress()); // only a progress can stop it
    return report;
}

void LabelReport::ShowReport(QWidget *parent)
{
    // Declared outside the try so that only preparing is guarded: an AppError thrown by the
    // preview goes on to the caller.
    std::optional<PreparedReport> report;
    try {
        const Progress progress = m_dialogs ? m_dialogs->progress(parent, Msg::preparingLabels()) : Progress();
        report = PrepareReport(progress);
    } catch (const AppError &e) {
        showMessage(e.message(), parent);
        return;
    }
    if (report && report->pageCount() > 0 && m_preview)
        m_preview->show(*report, parent);
}

void LabelReport::DesignReport(QWidget *parent)
{
    if (!m_designer)
        throw AppError(Msg::noDesigner());
    // The page is put into the held design itself, so it stays after the designer closes and
    // layOut() no longer returns early.
    if (!m_design.page)
        m_design.page = LabelPage();
    m_designer->open(*this, parent);
}

void LabelReport::showMessage(const QString &text, QWidget *parent) const
{
    if (m_dialogs)
        m_dialogs->warn(parent, text);
    else
        qWarning().noquote() << text;
}
