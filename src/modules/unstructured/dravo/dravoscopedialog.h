// CDravoScopeDialog, "Select Desired Data": the scope dialog of the Dravo
// solver dock, choosing the parameters of one output, table or log file of
// a Dravo case over the blocks, their boundary conditions, the solve and
// the four ablation equation systems.
#pragma once

#include "modules/unstructured/dravo/dravoenums.h"
#include "modules/unstructured/common/solverscopedialog.h"

// The tables of the Dravo solver dock by their table ids; the parameter
// table kinds also choose the scope dialog's list.
enum DravoSolverTables_e : qint64
{
    DravoTable_OutputFiles = 0,
    DravoTable_OutputParameters = 1,
    DravoTable_LogFiles = 2,
    DravoTable_LogParameters = 3,
    DravoTable_TableFiles = 4,
    DravoTable_TableParameters = 5,
    DravoTable_AblationFiles = 6
};

class CDravoScopeDialog : public CSolverScopeDialog
{
    Q_OBJECT

public:
    explicit CDravoScopeDialog(QWidget* parent);

    // The Dravo scopes, vocabularies and settings that the dialog and the
    // solver dock's file pages share.
    static const SSolverScopeTable& scopeTable();
};
