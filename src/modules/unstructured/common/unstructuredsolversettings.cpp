// CUnstructuredSolverSettings: the file lists and their per-scope choices.
#include "modules/unstructured/common/unstructuredsolversettings.h"

#include <QPair>

#include <algorithm>

namespace {
const QString kOutput = QStringLiteral("Output");
const QString kLog = QStringLiteral("Log");
const QString kTable = QStringLiteral("Table");
const QString kName = QStringLiteral("Name");
const QString kNoName = QStringLiteral("NONAME");
constexpr qint64 kAnyScope = 999999;
} // namespace

qint64 CUnstructuredSolverSettings::fileId(const QString& group, qint64 index) const
{
    const QVector<long long> ids = getSubParameterIdList(group);
    return quint64(index) < quint64(ids.size()) ? ids.at(int(index)) : -1;
}

QString CUnstructuredSolverSettings::fileKey(const QString& group, qint64 index, const QString& name) const
{
    return QStringLiteral("%1.%2.%3").arg(group).arg(fileId(group, index)).arg(name);
}

qint64 CUnstructuredSolverSettings::addFile(const QString& group)
{
    const qint64 count = getSubParameterIdList(group).size();
    const qint64 last = fileId(group, count - 1);
    setParameter(QStringLiteral("%1.%2.Junk").arg(group).arg(last + 1), QStringLiteral("Junk"), QString());
    return count;
}

qint64 CUnstructuredSolverSettings::addOutputFile() { return addFile(kOutput); }
qint64 CUnstructuredSolverSettings::addLogFile() { return addFile(kLog); }
qint64 CUnstructuredSolverSettings::addTableFile() { return addFile(kTable); }
qint64 CUnstructuredSolverSettings::getOutputFileCount() const { return getSubParameterIdList(kOutput).size(); }
qint64 CUnstructuredSolverSettings::getLogFileCount() const { return getSubParameterIdList(kLog).size(); }
qint64 CUnstructuredSolverSettings::getTableFileCount() const { return getSubParameterIdList(kTable).size(); }
qint64 CUnstructuredSolverSettings::getOutputFileId(qint64 index) const { return fileId(kOutput, index); }
qint64 CUnstructuredSolverSettings::getLogFileId(qint64 index) const { return fileId(kLog, index); }
qint64 CUnstructuredSolverSettings::getTableFileId(qint64 index) const { return fileId(kTable, index); }

QString CUnstructuredSolverSettings::getOutputFileName(qint64 index) const
{
    return getParameterString(fileKey(kOutput, index, kName), kNoName);
}
void CUnstructuredSolverSettings::setOutputFileName(qint64 index, const QString& name)
{
    if (fileId(kOutput, index) < 0)
        return;
    setParameter(fileKey(kOutput, index, kName), name, QString());
}
QString CUnstructuredSolverSettings::getLogFileName(qint64 index) const
{
    return getParameterString(fileKey(kLog, index, kName), kNoName);
}
void CUnstructuredSolverSettings::setLogFileName(qint64 index, const QString& name)
{
    if (fileId(kLog, index) < 0)
        return;
    setParameter(fileKey(kLog, index, kName), name, QString());
}
QString CUnstructuredSolverSettings::getTableFileName(qint64 index) const
{
    return getParameterString(fileKey(kTable, index, kName), kNoName);
}
void CUnstructuredSolverSettings::setTableFileName(qint64 index, const QString& name)
{
    if (fileId(kTable, index) < 0)
        return;
    setParameter(fileKey(kTable, index, kName), name, QString());
}
bool CUnstructuredSolverSettings::getLogFileWriteToScreen(qint64 index) const
{
    return getParameterBool(fileKey(kLog, index, QStringLiteral("WriteToScreen")), false);
}
void CUnstructuredSolverSettings::setLogFileWriteToScreen(qint64 index, bool echo)
{
    if (fileId(kLog, index) < 0)
        return;
    setParameter(fileKey(kLog, index, QStringLiteral("WriteToScreen")), echo, false);
}

QStringList CUnstructuredSolverSettings::parameterList(const QString& group, qint64 index) const
{
    return getParameterStringList(fileKey(group, index, QStringLiteral("ParameterList")), QStringList());
}
void CUnstructuredSolverSettings::setParameterList(const QString& group, qint64 index, const QStringList& names)
{
    if (fileId(group, index) < 0)
        return;
    setParameter(fileKey(group, index, QStringLiteral("ParameterList")), names, QStringList());
}
QVector<IVector3D> CUnstructuredSolverSettings::scopeInfoList(const QString& group, qint64 index) const
{
    return getParameterIVector3DList(fileKey(group, index, QStringLiteral("ScopeInfoList")), QVector<IVector3D>());
}
void CUnstructuredSolverSettings::setScopeInfoList(const QString& group, qint64 index,
                                                   const QVector<IVector3D>& scopes)
{
    if (fileId(group, index) < 0)
        return;
    setParameter(fileKey(group, index, QStringLiteral("ScopeInfoList")), scopes, QVector<IVector3D>());
}

QStringList CUnstructuredSolverSettings::getOutputFileParameterList(qint64 index) const
{
    return parameterList(kOutput, index);
}
void CUnstructuredSolverSettings::setOutputFileParameterList(qint64 index, const QStringList& names)
{
    setParameterList(kOutput, index, names);
}
QVector<IVector3D> CUnstructuredSolverSettings::getOutputFileScopeInfoList(qint64 index) const
{
    return scopeInfoList(kOutput, index);
}
void CUnstructuredSolverSettings::setOutputFileScopeInfoList(qint64 index, const QVector<IVector3D>& scopes)
{
    setScopeInfoList(kOutput, index, scopes);
}
QStringList CUnstructuredSolverSettings::getLogFileParameterList(qint64 index) const
{
    return parameterList(kLog, index);
}
void CUnstructuredSolverSettings::setLogFileParameterList(qint64 index, const QStringList& names)
{
    setParameterList(kLog, index, names);
}
QVector<IVector3D> CUnstructuredSolverSettings::getLogFileScopeInfoList(qint64 index) const
{
    return scopeInfoList(kLog, index);
}
void CUnstructuredSolverSettings::setLogFileScopeInfoList(qint64 index, const QVector<IVector3D>& scopes)
{
    setScopeInfoList(kLog, index, scopes);
}
QStringList CUnstructuredSolverSettings::getTableFileParameterList(qint64 index) const
{
    return parameterList(kTable, index);
}
void CUnstructuredSolverSettings::setTableFileParameterList(qint64 index, const QStringList& names)
{
    setParameterList(kTable, index, names);
}
QVector<IVector3D> CUnstructuredSolverSettings::getTableFileScopeInfoList(qint64 index) const
{
    return scopeInfoList(kTable, index);
}
void CUnstructuredSolverSettings::setTableFileScopeInfoList(qint64 index, const QVector<IVector3D>& scopes)
{
    setScopeInfoList(kTable, index, scopes);
}

void CUnstructuredSolverSettings::removeOutputFile(qint64 index)
{
    if (fileId(kOutput, index) < 0)
        return;
    clearSubParameter(QStringLiteral("%1.%2").arg(kOutput).arg(fileId(kOutput, index)));
}
void CUnstructuredSolverSettings::removeLogFile(qint64 index)
{
    if (fileId(kLog, index) < 0)
        return;
    clearSubParameter(QStringLiteral("%1.%2").arg(kLog).arg(fileId(kLog, index)));
}
void CUnstructuredSolverSettings::removeTableFile(qint64 index)
{
    if (fileId(kTable, index) < 0)
        return;
    clearSubParameter(QStringLiteral("%1.%2").arg(kTable).arg(fileId(kTable, index)));
}

// ---- Per-file keys -------------------------------------------------------------

#define FILE_KEY_ACCESSORS(Group, Field, Type, Getter, Def)                                                \
    Type CUnstructuredSolverSettings::get##Group##File##Field(qint64 index) const                          \
    {                                                                                                      \
        return Getter(fileKey(k##Group, index, QStringLiteral(#Field)), Def);                             \
    }                                                                                                      \
    void CUnstructuredSolverSettings::set##Group##File##Field(qint64 index, Type value)                    \
    {                                                                                                      \
        if (fileId(k##Group, index) < 0)                                                                   \
            return;                                                                                        \
        setParameter(fileKey(k##Group, index, QStringLiteral(#Field)), value, Type(Def));                  \
    }
FILE_KEY_ACCESSORS(Output, WriteInterval, qint64, getParameterInt, 200)
FILE_KEY_ACCESSORS(Output, PositionStamp, qint64, getParameterInt, 1)
FILE_KEY_ACCESSORS(Output, Type, qint64, getParameterInt, 0)
FILE_KEY_ACCESSORS(Log, WriteInterval, qint64, getParameterInt, 0)
FILE_KEY_ACCESSORS(Table, WriteInterval, qint64, getParameterInt, 200)
FILE_KEY_ACCESSORS(Table, PositionStamp, qint64, getParameterInt, 1)
FILE_KEY_ACCESSORS(Table, Shape, qint64, getParameterInt, 0)
FILE_KEY_ACCESSORS(Table, Type, qint64, getParameterInt, 0)
FILE_KEY_ACCESSORS(Table, StartingPointX, double, getParameterDouble, 0.0)
FILE_KEY_ACCESSORS(Table, StartingPointY, double, getParameterDouble, 0.0)
FILE_KEY_ACCESSORS(Table, StartingPointZ, double, getParameterDouble, 0.0)
FILE_KEY_ACCESSORS(Table, EndPointX, double, getParameterDouble, 0.0)
FILE_KEY_ACCESSORS(Table, EndPointY, double, getParameterDouble, 0.0)
FILE_KEY_ACCESSORS(Table, EndPointZ, double, getParameterDouble, 0.0)
FILE_KEY_ACCESSORS(Table, ExistStartingPointX, bool, getParameterBool, false)
FILE_KEY_ACCESSORS(Table, ExistStartingPointY, bool, getParameterBool, false)
FILE_KEY_ACCESSORS(Table, ExistStartingPointZ, bool, getParameterBool, false)
FILE_KEY_ACCESSORS(Table, ExistEndPointX, bool, getParameterBool, false)
FILE_KEY_ACCESSORS(Table, ExistEndPointY, bool, getParameterBool, false)
FILE_KEY_ACCESSORS(Table, ExistEndPointZ, bool, getParameterBool, false)
#undef FILE_KEY_ACCESSORS

QString CUnstructuredSolverSettings::getTableFileBCName(qint64 index) const
{
    return getParameterString(fileKey(kTable, index, QStringLiteral("BCName")), QString());
}
void CUnstructuredSolverSettings::setTableFileBCName(qint64 index, const QString& name)
{
    if (fileId(kTable, index) < 0)
        return;
    setParameter(fileKey(kTable, index, QStringLiteral("BCName")), name, QString());
}

bool CUnstructuredSolverSettings::isScopeMatch(const IVector3D& stored, const IVector3D& requested)
{
    for (int c = 0; c < 3; ++c)
        if (stored[c] != kAnyScope && requested[c] != kAnyScope && stored[c] != requested[c])
            return false;
    return true;
}

QStringList CUnstructuredSolverSettings::scopeData(const QString& group, qint64 index, const IVector3D& scope) const
{
    QStringList found;
    if (fileId(group, index) == -1)
        return found;
    const QStringList names = parameterList(group, index);
    const QVector<IVector3D> scopes = scopeInfoList(group, index);
    const int n = std::min(names.size(), scopes.size());
    for (int k = 0; k < n; ++k)
        if (isScopeMatch(scopes.at(k), scope))
            found.append(names.at(k));
    return found;
}

void CUnstructuredSolverSettings::removeScopeData(const QString& group, qint64 index, const IVector3D& scope)
{
    removeScopeDataIf(group, index, [&scope](const IVector3D& stored) { return isScopeMatch(stored, scope); });
}

void CUnstructuredSolverSettings::removeScopeDataIf(const QString& group, qint64 index,
                                                    const std::function<bool(const IVector3D&)>& drop)
{
    if (fileId(group, index) == -1)
        return;
    QStringList names = parameterList(group, index);
    QVector<IVector3D> scopes = scopeInfoList(group, index);
    bool changed = names.size() != scopes.size();
    while (names.size() > scopes.size())
        names.removeLast();
    while (scopes.size() > names.size())
        scopes.removeLast();
    for (int k = scopes.size() - 1; k >= 0; --k) {
        if (drop(scopes.at(k))) {
            scopes.remove(k);
            names.removeAt(k);
            changed = true;
        }
    }
    if (!changed)
        return;
    setParameterList(group, index, names);
    setScopeInfoList(group, index, scopes);
}

QStringList CUnstructuredSolverSettings::getOutputFileScopeData(qint64 index, const IVector3D& scope) const
{
    return scopeData(kOutput, index, scope);
}
QStringList CUnstructuredSolverSettings::getLogFileScopeData(qint64 index, const IVector3D& scope) const
{
    return scopeData(kLog, index, scope);
}
QStringList CUnstructuredSolverSettings::getTableFileScopeData(qint64 index, const IVector3D& scope) const
{
    return scopeData(kTable, index, scope);
}
void CUnstructuredSolverSettings::removeOutputFileScopeData(qint64 index, const IVector3D& scope)
{
    removeScopeData(kOutput, index, scope);
}
void CUnstructuredSolverSettings::removeLogFileScopeData(qint64 index, const IVector3D& scope)
{
    removeScopeData(kLog, index, scope);
}
void CUnstructuredSolverSettings::removeTableFileScopeData(qint64 index, const IVector3D& scope)
{
    removeScopeData(kTable, index, scope);
}

void CUnstructuredSolverSettings::itemIdDeleted(qint64 itemId)
{
    // The stored item id must be the deleted one: a stored 999999 stands for
    // every block or BC, and those choices outlive any single item. The scope
    // is block (0) or BC (1), matched with the wildcard as everywhere.
    const auto ofItem = [itemId](const IVector3D& stored) {
        return stored[1] == itemId && (stored[0] == 0 || stored[0] == 1 || stored[0] == kAnyScope);
    };
    for (const QString& group : {kLog, kOutput}) {
        const qint64 count = getSubParameterIdList(group).size();
        for (qint64 index = 0; index < count; ++index)
            removeScopeDataIf(group, index, ofItem);
    }
}

void CUnstructuredSolverSettings::storeOfferedParameters(const QString& group, qint64 index,
                                                         const QVector<QPair<QString, qint64>>& candidates,
                                                         const QStringList& (*offered)(qint64))
{
    QStringList names;
    QVector<IVector3D> scopes;
    for (const QPair<QString, qint64>& candidate : candidates) {
        if (!offered(candidate.second).contains(candidate.first))
            continue;
        names.append(candidate.first);
        scopes.append(IVector3D(candidate.second, kAnyScope, kAnyScope));
    }
    setParameterList(group, index, names);
    setScopeInfoList(group, index, scopes);
}
