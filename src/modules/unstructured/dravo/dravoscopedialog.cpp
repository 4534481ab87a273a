// CDravoScopeDialog: the scope dialog with Dravo's scopes and parameter lists.
#include "modules/unstructured/dravo/dravoscopedialog.h"

#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/common/solverscopetable.h"

// The shared table goes to the base class, so the dialog offers the same scopes and vocabularies
// as the other users of scopeTable().
CDravoScopeDialog::CDravoScopeDialog(QWidget* parent) : CSolverScopeDialog(scopeTable(), "CDravoScopeDialog", parent)
{
}

const SSolverScopeTable& CDravoScopeDialog::scopeTable()
{
    // Built by the lambda on the first call and kept until the program ends, so callers may hold
    // the reference.
    static const SSolverScopeTable table = [] {
        SSolverScopeTable t;
        const QStringList names = getDravoScopeNameList();
        // The parameter table's scope texts of the case-wide scopes.
        const QStringList shown{QString(),
                                QString(),
                                QStringLiteral("Solver"),
                                QStringLiteral("Ablation Energy Eq System"),
                                QStringLiteral("Ablation Gas System"),
                                QStringLiteral("Ablation Decomposition System"),
                                QStringLiteral("Ablation Grid Movement System")};
        // The code indexes both lists. shown is read unchecked and has seven entries, so the codes
        // must be consecutive and end at 6 at the latest; a new scope needs its text at the
        // matching position.
        for (int code = DRAVO_SCOPE_BLOCKS; code <= DRAVO_SCOPE_ABLATION_GRID_MOVEMENT; ++code)
            t.scopes.push_back({code, names.value(code), shown[code], getDravoScopeIcon(DravoScope_e(code))});
        t.plotNames = &getDravoPlotParameterList;
        t.plotDescriptions = &getDravoPlotParameterDescription;
        t.logNames = &getDravoLogParameterList;
        t.logDescriptions = &getDravoLogParameterDescription;
        // Gives null for a document that is not a Dravo case.
        t.settings = [](ISimulation* simulation) -> CUnstructuredSolverSettings* {
            auto* dravo = dynamic_cast<CDravoSimulation*>(simulation);
            return dravo ? &dravo->getDravoSolver() : nullptr;
        };
        return t;
    }();
    return table;
}
