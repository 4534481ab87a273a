// CDravoRunDialog: the start-run dialog under Dravo's names.
#include "modules/unstructured/dravo/dravorundialog.h"

CDravoRunDialog::CDravoRunDialog(QWidget* parent)
    : CUnstructuredRunDialog(parent, QStringLiteral("CDravoRunDialog"), QStringLiteral("Dravo"))
{
}
