// SSolverScopeTable describes, for one of the unstructured solvers (Selka,
// Dravo), what the scope dialog and the output, table and log pages of its
// solver dock need to know about the scopes of the chosen parameters: the
// scopes in walk order with their names and icons, the parameter names and
// descriptions of each scope by list kind, and how to reach the solver
// settings of a simulation. Scope code 0 is the blocks of the case and 1
// the boundary conditions of each block; every other code is a scope of the
// whole case. The block items are those of item type 0.
#pragma once

#include "core/ivector3d.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class CUnstructuredSolverSettings;
class ISimulation;

struct SSolverScopeTable
{
    struct Scope
    {
        qint64 code = 0;
        // The dialog's group name and the parameter table's scope text of a
        // case-wide scope (the two may differ, "Solve" and "Solver").
        QString name;
        QString shownName;
        QIcon icon;
    };

    // The list kinds of the solver dock's tables: the file lists and the
    // parameter lists of their entries.
    enum Kind : qint64
    {
        OutputFiles = 0,
        OutputParameters = 1,
        LogFiles = 2,
        LogParameters = 3,
        TableFiles = 4,
        TableParameters = 5
    };

    QVector<Scope> scopes;
    // The plot lists serve output and table entries, the log lists every
    // other kind.
    const QStringList& (*plotNames)(qint64 scope) = nullptr;
    const QStringList& (*plotDescriptions)(qint64 scope) = nullptr;
    const QStringList& (*logNames)(qint64 scope) = nullptr;
    const QStringList& (*logDescriptions)(qint64 scope) = nullptr;
    // The solver settings of a simulation of this solver; null for any other.
    CUnstructuredSolverSettings* (*settings)(ISimulation* simulation) = nullptr;

    const Scope* scope(qint64 code) const;
    // The names and descriptions a parameter list kind offers in the scope.
    const QStringList& names(qint64 scope, qint64 kind) const;
    const QStringList& descriptions(qint64 scope, qint64 kind) const;

    // The stored names and triples of a file entry (kind 1, 3 or 5; any
    // other kind reads the log list), and their store.
    static QStringList parameterList(const CUnstructuredSolverSettings& settings, qint64 kind, qint64 index);
    static QVector<IVector3D> scopeInfoList(const CUnstructuredSolverSettings& settings, qint64 kind, qint64 index);
    static void setLists(CUnstructuredSolverSettings& settings, qint64 kind, qint64 index, const QStringList& names,
                         const QVector<IVector3D>& scopes);
};
