// CSelkaScopeDialog: the scope dialog with Selka's scopes and parameter lists.
#include "modules/unstructured/selka/selkascopedialog.h"

#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/common/solverscopetable.h"

CSelkaScopeDialog::CSelkaScopeDialog(QWidget* parent) : CSolverScopeDialog(scopeTable(), "CSelkaScopeDialog", parent)
{
}

const SSolverScopeTable& CSelkaScopeDialog::scopeTable()
{
    static const SSolverScopeTable table = [] {
        SSolverScopeTable t;
        const QStringList names = getSelkaScopeNameList();
        const QStringList shown{QString(), QString(), QStringLiteral("Solver"), QStringLiteral("Mean-Flow"),
                                QStringLiteral("Turbulence")};
        for (int code = SELKA_SCOPE_BLOCKS; code <= SELKA_SCOPE_TURBULENCE; ++code)
            t.scopes.push_back({code, names.value(code), shown[code], getSelkaScopeIcon(SelkaScope_e(code))});
        t.plotNames = &getSelkaPlotParameterList;
        t.plotDescriptions = &getSelkaPlotParameterDescription;
        t.logNames = &getSelkaLogParameterList;
        t.logDescriptions = &getSelkaLogParameterDescription;
        t.settings = [](ISimulation* simulation) -> CUnstructuredSolverSettings* {
            auto* selka = dynamic_cast<CSelkaSimulation*>(simulation);
            return selka ? &selka->getSelkaSolver() : nullptr;
        };
        return t;
    }();
    return table;
}
