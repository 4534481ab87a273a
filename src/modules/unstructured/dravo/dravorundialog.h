// CDravoRunDialog is the "Start Run" dialog of Dravo runs, which the Dravo
// module opens before it starts a run of a Dravo case.
#pragma once

#include "modules/unstructured/common/unstructuredrundialog.h"

class CDravoRunDialog : public CUnstructuredRunDialog
{
    Q_OBJECT

public:
    explicit CDravoRunDialog(QWidget* parent = nullptr);
};
