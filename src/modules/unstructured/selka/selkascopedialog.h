// CSelkaScopeDialog, "Select Desired Data": the scope dialog of the Selka
// solver dock, choosing the parameters of one output, table or log file of
// a Selka case over the blocks, their boundary conditions and the solve,
// mean-flow and turbulence scopes.
#pragma once

#include "modules/unstructured/selka/selkaenums.h"
#include "modules/unstructured/common/solverscopedialog.h"

// The list tables of the Selka solver dock by their table ids.
enum SelkaSolverTables_e : qint64
{
    SelkaTable_OutputFiles = 0,
    SelkaTable_OutputParameters = 1,
    SelkaTable_LogFiles = 2,
    SelkaTable_LogParameters = 3,
    SelkaTable_TableFiles = 4,
    SelkaTable_TableParameters = 5
};

class CSelkaScopeDialog : public CSolverScopeDialog
{
    Q_OBJECT

public:
    explicit CSelkaScopeDialog(QWidget* parent);

    // The Selka scopes, vocabularies and settings that the dialog and the
    // solver dock's file pages share.
    static const SSolverScopeTable& scopeTable();
};
