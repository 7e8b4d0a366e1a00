#include "TFormWebParam.h"

TFormWebParam::TFormWebParam(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWebParam"));
    setWindowTitle(QStringLiteral("Paramater Cetak Web"));
}

void TFormWebParam::FormCreate()
{
}
