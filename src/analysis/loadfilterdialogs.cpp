// CLoadFilterDialogs: the check lists of subjects and intersected items, and the coordinate dialog.
#include "analysis/loadfilterdialogs.h"

#include "analysis/datasourcedialog.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/filters/subjectdatafilter.h"
#include "views/checklist.h"

// Connects filter code to modal dialogs through function pointers, so the filters need not know
// any window class. Each runner fills a dialog, runs it, and copies the selection out only when it
// is accepted. The return value, not the content of the output list, tells the caller whether the
// user confirmed.
void CLoadFilterDialogs::install()
{
    CSubjectDataFilter::setDialogRunners(&chooseSubjects, &chooseCoordinates);
    CPlaneIntersectDataFilter::setItemDialogRunner(&chooseIntersectedItems);
}

bool CLoadFilterDialogs::chooseIntersectedItems(qint64 simulationId, qint64 viewId, const QVector<qint64>& ticked,
                                                QVector<qint64>& chosen)
{
    CCheckList list(nullptr);
    list.setWindowTitle(QStringLiteral("Intersecting Items"));
    list.initializeBaseMaskList(true, simulationId, viewId, QStringLiteral("Select Items To Intersect"), {1}, ticked,
                                QVector<qint64>());
    // Dismissing the list returns false and leaves the caller's list untouched, so its earlier
    // choice survives.
    if (list.exec() != QDialog::Accepted)
        return false;
    // An accepted list with nothing ticked still returns true, with an empty result; callers must
    // not read empty as cancelled.
    chosen = list.m_checkedIdList;
    return true;
}

bool CLoadFilterDialogs::chooseSubjects(qint64 simulationId, qint64 viewId, const QVector<ISelectable*>& candidates,
                                        const QVector<qint64>& checked, QVector<qint64>& chosen)
{
    CCheckList list(nullptr);
    list.setWindowTitle(QStringLiteral("Evaluated Items"));
    // The candidates come from the calling filter here, whereas the intersection list is filled by
    // base mask.
    list.initializeList(true, simulationId, viewId, QStringLiteral("Selected examined items"), candidates, checked,
                        QVector<qint64>());
    if (list.exec() != QDialog::Accepted)
        return false;
    chosen = list.m_checkedIdList;
    return true;
}

bool CLoadFilterDialogs::chooseCoordinates(const QString& title, const QVector<qint64>& ids, const QStringList& names,
                                           const QVector<QIcon>& icons, const QStringList& positionNames,
                                           QPoint limits, const QVector<qint64>& preselected,
                                           QVector<qint64>& chosen)
{
    CDataSourceDialog dialog(nullptr);
    dialog.setTitle(title);
    // The ids, names and icons are parallel lists: entry i of each describes the same variable, so
    // they must be built in the same order.
    dialog.initializeTree(ids, names, icons, positionNames, limits, preselected);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.getSelectedDataIdList(0);
    return true;
}
