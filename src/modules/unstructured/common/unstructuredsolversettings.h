// CUnstructuredSolverSettings is the settings pack that the Selka and Dravo
// solver settings share: dotted keys, and three ordered lists of output
// requests (groups "Output", "Log", "Table") whose entries are keyed by
// integer ids in creation order and addressed by their position. Each entry
// names its file and the parameters chosen for it, each with the scope
// triple (scope, item id, sub-item id) it was chosen in; 999999 in a triple
// matches anything.
#pragma once

#include "core/datapack.h"
#include "core/ivector3d.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CUnstructuredSolverSettings : public CDataPack
{
public:
    // Each add returns the new entry's position; its id is one more than the
    // last entry's (0 for the first).
    qint64 addOutputFile();
    qint64 addLogFile();
    qint64 addTableFile();
    qint64 getOutputFileCount() const;
    qint64 getLogFileCount() const;
    qint64 getTableFileCount() const;
    // The id at a position; -1 outside the list.
    qint64 getOutputFileId(qint64 index) const;
    qint64 getLogFileId(qint64 index) const;
    qint64 getTableFileId(qint64 index) const;
    // Names read "NONAME" when unset or set empty.
    QString getOutputFileName(qint64 index) const;
    void setOutputFileName(qint64 index, const QString& name);
    QString getLogFileName(qint64 index) const;
    void setLogFileName(qint64 index, const QString& name);
    QString getTableFileName(qint64 index) const;
    void setTableFileName(qint64 index, const QString& name);
    bool getLogFileWriteToScreen(qint64 index) const;
    void setLogFileWriteToScreen(qint64 index, bool echo);
    QStringList getOutputFileParameterList(qint64 index) const;
    void setOutputFileParameterList(qint64 index, const QStringList& names);
    QVector<IVector3D> getOutputFileScopeInfoList(qint64 index) const;
    void setOutputFileScopeInfoList(qint64 index, const QVector<IVector3D>& scopes);
    QStringList getLogFileParameterList(qint64 index) const;
    void setLogFileParameterList(qint64 index, const QStringList& names);
    QVector<IVector3D> getLogFileScopeInfoList(qint64 index) const;
    void setLogFileScopeInfoList(qint64 index, const QVector<IVector3D>& scopes);
    QStringList getTableFileParameterList(qint64 index) const;
    void setTableFileParameterList(qint64 index, const QStringList& names);
    QVector<IVector3D> getTableFileScopeInfoList(qint64 index) const;
    void setTableFileScopeInfoList(qint64 index, const QVector<IVector3D>& scopes);

    // Removes the entry at the position with all its keys; the others keep
    // their ids. Here and in every setter a position that names no entry
    // changes nothing (no entry "-1" is made or removed).
    void removeOutputFile(qint64 index);
    void removeLogFile(qint64 index);
    void removeTableFile(qint64 index);

    // ---- Per-file keys (read and write defaults alike) -----------------------
    // Output: "WriteInterval" 200, "PositionStamp" 1 (0 sequential,
    // 1 overwrite), "Type" 0 (0 CGNS, 1 the program's own format).
    qint64 getOutputFileWriteInterval(qint64 index) const;
    void setOutputFileWriteInterval(qint64 index, qint64 interval);
    qint64 getOutputFilePositionStamp(qint64 index) const;
    void setOutputFilePositionStamp(qint64 index, qint64 stamp);
    qint64 getOutputFileType(qint64 index) const;
    void setOutputFileType(qint64 index, qint64 type);
    // Log: "WriteInterval" 0 (0 per iteration, 1 per step, 2 per position).
    qint64 getLogFileWriteInterval(qint64 index) const;
    void setLogFileWriteInterval(qint64 index, qint64 interval);
    // Table: "WriteInterval" 200, "PositionStamp" 1, "Shape" 0 (vertical),
    // "Type" 0 (0 ray, 1 plane through a BC, 2 BC), "BCName" empty, the
    // points' coordinates 0 and their "Exist..." flags false.
    qint64 getTableFileWriteInterval(qint64 index) const;
    void setTableFileWriteInterval(qint64 index, qint64 interval);
    qint64 getTableFilePositionStamp(qint64 index) const;
    void setTableFilePositionStamp(qint64 index, qint64 stamp);
    qint64 getTableFileShape(qint64 index) const;
    void setTableFileShape(qint64 index, qint64 shape);
    qint64 getTableFileType(qint64 index) const;
    void setTableFileType(qint64 index, qint64 type);
    QString getTableFileBCName(qint64 index) const;
    void setTableFileBCName(qint64 index, const QString& name);
    double getTableFileStartingPointX(qint64 index) const;
    void setTableFileStartingPointX(qint64 index, double value);
    double getTableFileStartingPointY(qint64 index) const;
    void setTableFileStartingPointY(qint64 index, double value);
    double getTableFileStartingPointZ(qint64 index) const;
    void setTableFileStartingPointZ(qint64 index, double value);
    double getTableFileEndPointX(qint64 index) const;
    void setTableFileEndPointX(qint64 index, double value);
    double getTableFileEndPointY(qint64 index) const;
    void setTableFileEndPointY(qint64 index, double value);
    double getTableFileEndPointZ(qint64 index) const;
    void setTableFileEndPointZ(qint64 index, double value);
    bool getTableFileExistStartingPointX(qint64 index) const;
    void setTableFileExistStartingPointX(qint64 index, bool given);
    bool getTableFileExistStartingPointY(qint64 index) const;
    void setTableFileExistStartingPointY(qint64 index, bool given);
    bool getTableFileExistStartingPointZ(qint64 index) const;
    void setTableFileExistStartingPointZ(qint64 index, bool given);
    bool getTableFileExistEndPointX(qint64 index) const;
    void setTableFileExistEndPointX(qint64 index, bool given);
    bool getTableFileExistEndPointY(qint64 index) const;
    void setTableFileExistEndPointY(qint64 index, bool given);
    bool getTableFileExistEndPointZ(qint64 index) const;
    void setTableFileExistEndPointZ(qint64 index, bool given);

    // The parameter names of a file chosen in a scope matching the triple,
    // in stored order (names and triples paired up to the shorter list).
    QStringList getOutputFileScopeData(qint64 index, const IVector3D& scope) const;
    QStringList getLogFileScopeData(qint64 index, const IVector3D& scope) const;
    QStringList getTableFileScopeData(qint64 index, const IVector3D& scope) const;
    // Evens the two lists out and drops the matching pairs; stores them back
    // only when anything changed.
    void removeOutputFileScopeData(qint64 index, const IVector3D& scope);
    void removeLogFileScopeData(qint64 index, const IVector3D& scope);
    void removeTableFileScopeData(qint64 index, const IVector3D& scope);

    // An item left the case: the log and output files drop the choices
    // stored for it as a block (0, id, any) or as a boundary condition
    // (1, id, any). Only a stored item id equal to the deleted one counts:
    // choices made for all blocks or all BCs (item id 999999) stay. Table
    // files are left alone.
    void itemIdDeleted(qint64 itemId);

    // Whether a stored triple matches a requested one: each component equal,
    // or 999999 on either side.
    static bool isScopeMatch(const IVector3D& stored, const IVector3D& requested);

protected:
    // Stores the candidates (name, scope) that the scope offers as the
    // file's parameters, each with the triple (scope, any, any).
    void storeOfferedParameters(const QString& group, qint64 index, const QVector<QPair<QString, qint64>>& candidates,
                                const QStringList& (*offered)(qint64));
    qint64 addFile(const QString& group);
    qint64 fileId(const QString& group, qint64 index) const;
    QString fileKey(const QString& group, qint64 index, const QString& name) const;
    QStringList parameterList(const QString& group, qint64 index) const;
    void setParameterList(const QString& group, qint64 index, const QStringList& names);
    QVector<IVector3D> scopeInfoList(const QString& group, qint64 index) const;
    void setScopeInfoList(const QString& group, qint64 index, const QVector<IVector3D>& scopes);
    QStringList scopeData(const QString& group, qint64 index, const IVector3D& scope) const;
    void removeScopeData(const QString& group, qint64 index, const IVector3D& scope);

private:
    // Evens the file's two lists out and drops the pairs whose triple the
    // predicate picks; stores them back only when anything changed.
    void removeScopeDataIf(const QString& group, qint64 index, const std::function<bool(const IVector3D&)>& drop);
};
