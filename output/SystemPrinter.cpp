/*
 * Lists the installed printers and selects the default one, or -1 when it is not listed.
 */
#include "output/SystemPrinter.h"

#include <QPrinterInfo>

SystemPrinter SystemPrinter::fromSystem()
{
    QStringList names;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        names << info.printerName();
    return SystemPrinter(names, int(names.indexOf(QPrinterInfo::defaultPrinterName())));
}
