// CSelkaRunDialog: the start-run dialog under Selka's names.
#include "modules/unstructured/selka/selkarundialog.h"

CSelkaRunDialog::CSelkaRunDialog(QWidget* parent)
    : CUnstructuredRunDialog(parent, QStringLiteral("CSelkaRunDialog"), QStringLiteral("Selka"))
{
}
