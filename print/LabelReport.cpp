/*
 * Holds the current design with its file name and passes it on to a preview and a designer, both
 * of which are callbacks set from outside. ShowReport joins the design with the print list's rows
 * into a PreparedReport and hands that to the preview. DesignReport gives the designer the report
 * itself.
 */
#include "print/LabelReport.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "print/DesignFile.h"
#include "print/PrintListDataSet.h"
#include "print/SystemPrinter.h"

#include <QDebug>
#include <QPrinterInfo>

LabelReport::LabelReport(const PrintListDataSet &dataSet) : m_dataSet(dataSet)
{}

void LabelReport::LoadFromFile(const QString &path)
{
    // The name changes after the read, so a read that throws leaves the old design and its name
    // together.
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
    // The range check comes first because names[newIndex] is evaluated only for a listed index.
    if (!listed || QPrinterInfo::printerInfo(names[newIndex]).isNull()) {
        showMessage(Msg::selectedPrinterNotValid());
        // A refused choice puts the selection back to the index it had before.
        printers.setPrinterIndex(oldIndex);
        return false;
    }
    printers.setPrinterIndex(newIndex);
    return true;
}

PreparedReport LabelReport::prepare(const QVector<LabelRecord> &rows) const
{
    // A design without a page gives an empty report, which counts zero pages, so ShowReport opens
    // nothing.
    if (!m_design.page)
        return {};
    return PreparedReport(*m_design.page, rows);
}

PreparedReport LabelReport::PrepareReport() const
{
    return prepare(m_dataSet.isOpen() ? m_dataSet.rows() : QVector<LabelRecord>());
}

void LabelReport::ShowReport(QWidget *parent)
{
    PreparedReport report;
    try {
        report = PrepareReport();
    } catch (const AppError &e) {
        showMessage(e.message());
        return;
    }
    if (report.pageCount() > 0 && m_preview)
        m_preview(report, parent);
}

void LabelReport::DesignReport(QWidget *parent)
{
    // Checked before a page is made, so a missing designer leaves the design untouched.
    if (!m_designer)
        throw AppError(QStringLiteral("No label designer is available"));
    if (!m_design.page)
        m_design.page = LabelPage();
    m_designer(*this, parent);
}

void LabelReport::showMessage(const QString &text) const
{
    if (m_message)
        m_message(text);
    else
        qWarning().noquote() << text;
}
