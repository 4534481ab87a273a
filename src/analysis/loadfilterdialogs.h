// CLoadFilterDialogs runs the dialogs of the filters' buttons:
// the check list of the surfaces a filter evaluates ("Evaluated Items") and
// the ordered choice of the variables it integrates ("Select Data"), and
// the plane filter's check list of the items it cuts ("Intersecting Items"). The
// filters live below the windows; install() hands them these dialogs.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QStringList>
#include <QVector>

class ISelectable;

class CLoadFilterDialogs
{
public:
    static void install();

    static bool chooseSubjects(qint64 simulationId, qint64 viewId, const QVector<ISelectable*>& candidates,
                               const QVector<qint64>& checked, QVector<qint64>& chosen);
    // The plane filter's "Intersecting Items": the selectables of base mask 1.
    static bool chooseIntersectedItems(qint64 simulationId, qint64 viewId, const QVector<qint64>& ticked,
                                       QVector<qint64>& chosen);
    static bool chooseCoordinates(const QString& title, const QVector<qint64>& ids, const QStringList& names,
                                  const QVector<QIcon>& icons, const QStringList& positionNames, QPoint limits,
                                  const QVector<qint64>& preselected, QVector<qint64>& chosen);
};
