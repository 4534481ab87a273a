// CSelkaRunDialog is the "Start Run" dialog of Selka runs, which the Selka
// module opens before it starts a run of a Selka case.
#pragma once

#include "modules/unstructured/common/unstructuredrundialog.h"

class CSelkaRunDialog : public CUnstructuredRunDialog
{
    Q_OBJECT

public:
    explicit CSelkaRunDialog(QWidget* parent = nullptr);
};
