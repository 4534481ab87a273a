// SSolutionVariableInfo is what the solution registry needs to know of one
// variable to decide how its solutions are obtained: read from files, made of
// the grid's coordinates, or computed from other variables' solutions.
#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

struct SSolutionVariableInfo
{
    bool valid = false;
    // Values come from solution files.
    bool native = false;
    // A grid-coordinate quantity that needs no solution file.
    bool alwaysAvailable = false;
    // 0 scalar, 1 vector.
    int type = 0;
    // -1 when the variable belongs to no simulation.
    long long simulationId = -1;
    // The field that file readers look for.
    QString name;
    // (parent variable id, time code; -1 the requested time), in parent order.
    QVector<QPointF> references;
};
