// SSolverScopeTable: a solver's scopes and the parameter lists of its file entries.
#include "modules/unstructured/common/solverscopetable.h"

#include "modules/unstructured/common/unstructuredsolversettings.h"

// The first scope with the code wins; an unknown code gives null, which callers must test. The
// pointer leads into the scopes vector and is valid only until that vector changes.
const SSolverScopeTable::Scope* SSolverScopeTable::scope(qint64 code) const
{
    for (const Scope& s : scopes)
        if (s.code == code)
            return &s;
    return nullptr;
}

// Calls the table's function pointer without a test, so the list functions must be set before the
// table is used.
const QStringList& SSolverScopeTable::names(qint64 scope, qint64 kind) const
{
    return kind == OutputParameters || kind == TableParameters ? plotNames(scope) : logNames(scope);
}

// Has to choose between plot and log by the same condition as names(), because the dialog pairs
// both lists by index.
const QStringList& SSolverScopeTable::descriptions(qint64 scope, qint64 kind) const
{
    return kind == OutputParameters || kind == TableParameters ? plotDescriptions(scope) : logDescriptions(scope);
}

QStringList SSolverScopeTable::parameterList(const CUnstructuredSolverSettings& settings, qint64 kind, qint64 index)
{
    if (kind == OutputParameters)
        return settings.getOutputFileParameterList(index);
    if (kind == TableParameters)
        return settings.getTableFileParameterList(index);
    return settings.getLogFileParameterList(index);
}

QVector<IVector3D> SSolverScopeTable::scopeInfoList(const CUnstructuredSolverSettings& settings, qint64 kind,
                                                     qint64 index)
{
    if (kind == OutputParameters)
        return settings.getOutputFileScopeInfoList(index);
    if (kind == TableParameters)
        return settings.getTableFileScopeInfoList(index);
    return settings.getLogFileScopeInfoList(index);
}

// Names and triples belong together by position, yet they are stored by two separate calls and
// their lengths are not compared; the caller must pass lists of equal length. A kind other than 1
// or 5 writes the log entry.
void SSolverScopeTable::setLists(CUnstructuredSolverSettings& settings, qint64 kind, qint64 index,
                                 const QStringList& names, const QVector<IVector3D>& scopes)
{
    if (kind == OutputParameters) {
        settings.setOutputFileParameterList(index, names);
        settings.setOutputFileScopeInfoList(index, scopes);
    } else if (kind == TableParameters) {
        settings.setTableFileParameterList(index, names);
        settings.setTableFileScopeInfoList(index, scopes);
    } else {
        settings.setLogFileParameterList(index, names);
        settings.setLogFileScopeInfoList(index, scopes);
    }
}
