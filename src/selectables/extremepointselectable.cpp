// The extreme-point selectable: subjects with their extreme records, the
// overall minimum and maximum, the two markers, texts and display state.
#include "selectables/extremepointselectable.h"

#include "core/storedstream.h"
#include "io/computationtask.h"
#include "render/pointdrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/jsonconversion.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QJsonArray>

#include <limits>

namespace
{
// Finds the smallest and largest value of one variable over a list of subjects and marks both
// places with a point drawable. Three lists run in parallel: subject ids, flags telling whether a
// record is current, and the extreme records themselves. Changes to subjects or variable clear
// flags or add entries, updateExtremeData() fills the records, and updateCoordinate() then picks
// the overall extremes and moves or hides the markers. The getters search the records anew at each
// call, so no overall result is stored. Saved state holds subjects, variable and display settings
// but no extremes; these are computed again after loading.
const double kLargest = std::numeric_limits<double>::max();

// One shared record stands for a subject without values. Being static, it lets recordForOp()
// return a reference even when nothing was found.
const SScalarExtreme& noData()
{
    static const SScalarExtreme record;
    return record;
}

QString valueText(double value)
{
    // Exact comparison is fine here, because the limits are stored as they are and do not come out
    // of a calculation. Other values get six significant digits: 101325.7 becomes "101326".
    if (value == kLargest || value == -kLargest)
        return QStringLiteral("-");
    return QString::number(value, 'g', 6);
}
} // namespace

CExtremePointSelectable::CExtremePointSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                                 bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    setMask(mask);
    // Base mask 4 is how extreme points recognise one another: isAcceptedSubject() and
    // SlotSelectableChanged() both test for it.
    setBaseMask(4);
    setBaseDataDockMask(4);
    m_pMinDrawable = new CPointDrawable(simulationId, viewId, itemId);
    m_pMinDrawable->setSelectable(this);
    m_drawables.append(m_pMinDrawable);
    m_pMaxDrawable = new CPointDrawable(simulationId, viewId, itemId);
    m_pMaxDrawable->setSelectable(this);
    m_drawables.append(m_pMaxDrawable);
    m_pMinDrawable->setWireframeColor(m_minColor);
    m_pMaxDrawable->setWireframeColor(m_maxColor);
    // The subject list is still empty, so nothing is computed, and updateCoordinate() hides both
    // markers until a subject delivers values.
    updateAllExtremeData();
    updateCoordinate();
    // Registration waits until both markers exist and are set up, so the manager receives a
    // complete object.
    if (addToManager)
        SelectableManager()->addSelectable(this);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CExtremePointSelectable::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CExtremePointSelectable::SlotSelectableChanged);
}

CExtremePointSelectable::~CExtremePointSelectable() { unregister(); }

// ---- Subjects ----------------------------------------------------------------

bool CExtremePointSelectable::isAcceptedSubject(qint64 id) const
{
    // An extreme point can be neither its own subject nor the subject of another one, which rules
    // out chains and circles of extreme points.
    if (id == getId())
        return false;
    const ISelectable* subject = SelectableManager()->getSelectable(-1, -1, id);
    // An id without a selectable is accepted; updateExtremeData() then gives it the empty record,
    // which the search for the extremes skips.
    return !subject || subject->getBaseMask() != 4;
}

void CExtremePointSelectable::addSubjectId(qint64 id)
{
    // A subject that is already listed is not added twice, and its record is not computed again.
    if (m_subjectIdList.contains(id) || !isAcceptedSubject(id))
        return;
    // The three lists must grow together and before updateExtremeData(), which looks up the index
    // of the id and writes to the other two lists at that index.
    m_subjectIdList.append(id);
    m_currentList.append(false);
    m_extremeList.append(noData());
    updateExtremeData(id);
    updateCoordinate();
}

void CExtremePointSelectable::removeSubjectId(qint64 id)
{
    const int index = m_subjectIdList.indexOf(id);
    if (index < 0)
        return;
    // Removing the same index from all three lists keeps the remaining records with their
    // subjects. They stay valid, so only the overall extremes have to be found again.
    m_subjectIdList.remove(index);
    m_currentList.remove(index);
    m_extremeList.remove(index);
    updateCoordinate();
}

void CExtremePointSelectable::removeSubjectIdList(const QVector<qint64>& ids)
{
    for (qint64 id : ids) {
        const int index = m_subjectIdList.indexOf(id);
        if (index < 0)
            continue;
        m_subjectIdList.remove(index);
        m_currentList.remove(index);
        m_extremeList.remove(index);
    }
    // The markers are placed once after the whole batch instead of once per removed id.
    updateCoordinate();
}

void CExtremePointSelectable::setSubjectIdList(const QVector<qint64>& ids)
{
    m_subjectIdList.clear();
    for (qint64 id : ids) {
        if (isAcceptedSubject(id))
            m_subjectIdList.append(id);
    }
    m_currentList.resize(m_subjectIdList.size());
    m_extremeList.resize(m_subjectIdList.size());
    // resize() keeps old flags and records, which belong to the former subjects. Clearing the
    // flags makes updateAllExtremeData() replace the records, and hides any that a stop leaves
    // behind.
    m_currentList.fill(false);
    updateAllExtremeData();
    updateCoordinate();
}

// ---- Variable and operator -----------------------------------------------------

void CExtremePointSelectable::setExtremeVariable(qint64 variableId)
{
    if (variableId == m_nExtremeVariable)
        return;
    const qint64 former = m_nExtremeVariable;
    // The copies are taken before the flags are cleared, since the update overwrites records one
    // by one and a stop may come halfway. QVector shares its data until it is written, so taking
    // them is cheap.
    const QVector<bool> formerCurrent = m_currentList;
    const QVector<SScalarExtreme> formerExtremes = m_extremeList;
    m_nExtremeVariable = variableId;
    m_currentList.fill(false);
    updateAllExtremeData();
    if (CComputationTask::CScope::stopped()) {
        // Stopped in the busy window: the point keeps its variable and places.
        m_nExtremeVariable = former;
        m_currentList = formerCurrent;
        m_extremeList = formerExtremes;
        // The markers have not been moved yet, so restoring variable, flags and records is enough
        // and updateCoordinate() is not needed.
        return;
    }
    updateCoordinate();
}

void CExtremePointSelectable::setExtremeOperator(Extreme_e op)
{
    if (op == m_extremeOperator)
        return;
    // A record holds both the minimum and the maximum, so a change of operator needs no new
    // extremes.
    m_extremeOperator = op;
    updateCoordinate();
}

// ---- Display switches ---------------------------------------------------------

void CExtremePointSelectable::setPointSize(double size)
{
    m_dPointSize = size;
    m_pMinDrawable->m_dPointSize = size;
    m_pMaxDrawable->m_dPointSize = size;
    SelectableManager()->updateSelectable(this);
}

void CExtremePointSelectable::setMinPointColor(const QColor& color)
{
    m_minColor = color;
    m_pMinDrawable->setWireframeColor(color);
    SelectableManager()->updateSelectable(this);
}

void CExtremePointSelectable::setMaxPointColor(const QColor& color)
{
    m_maxColor = color;
    m_pMaxDrawable->setWireframeColor(color);
    SelectableManager()->updateSelectable(this);
}

void CExtremePointSelectable::setShowLabel(bool show)
{
    m_bShowLabel = show;
    SelectableManager()->updateSelectable(this);
}

void CExtremePointSelectable::setShowMin(bool show)
{
    m_bShowMin = show;
    m_pMinDrawable->setForceInvisible(!show);
    SelectableManager()->updateSelectable(this);
}

void CExtremePointSelectable::setShowMax(bool show)
{
    m_bShowMax = show;
    m_pMaxDrawable->setForceInvisible(!show);
    SelectableManager()->updateSelectable(this);
}

void CExtremePointSelectable::setVisible(bool visible, bool withAttached)
{
    m_bVisible = visible;
    CSelectable::setVisible(visible, withAttached);
}

// Hands the loaded fields to both drawables in one go and does not notify the manager. Both load
// methods use it, as they write the fields directly and bypass the setters.
void CExtremePointSelectable::applyMarkerSettings()
{
    m_pMinDrawable->setForceInvisible(!m_bShowMin);
    m_pMaxDrawable->setForceInvisible(!m_bShowMax);
    m_pMinDrawable->setWireframeColor(m_minColor);
    m_pMaxDrawable->setWireframeColor(m_maxColor);
    m_pMinDrawable->m_dPointSize = m_dPointSize;
    m_pMaxDrawable->m_dPointSize = m_dPointSize;
}

// ---- Extremes ------------------------------------------------------------------

void CExtremePointSelectable::updateExtremeData(qint64 id)
{
    const int index = m_subjectIdList.indexOf(id);
    if (index < 0)
        return;
    // The subject is looked up in this point's own view and simulation. If it is not found there,
    // the entry still counts as current but gets the empty record, so it is not asked for again
    // until its flag is cleared.
    const ISelectable* subject = SelectableManager()->getSelectable(getViewId(), getSimulationId(), id);
    m_currentList[index] = true;
    m_extremeList[index] = subject ? subject->getScalarExtreme(m_nExtremeVariable) : noData();
}

void CExtremePointSelectable::updateAllExtremeData()
{
    // The subjects are the steps of a window command's busy window; once
    // the user stopped one, the rest are left as they are.
    for (int index = 0; index < m_subjectIdList.size(); ++index) {
        // Progress counts the subjects already done: with four subjects the third one is announced
        // as 2 of 4. The stop is tested between subjects, so a record is either replaced
        // completely or left alone.
        CComputationTask::CScope::setSteps(index, m_subjectIdList.size());
        if (CComputationTask::CScope::stopped())
            return;
        // Current records are skipped. A caller that wants everything computed again, for example
        // after a change of variable, must clear the flags first.
        if (!m_currentList.at(index))
            updateExtremeData(m_subjectIdList.at(index));
    }
}

// Returns the index of the subject with the overall minimum (op 0) or maximum (op 1), or -1. With
// the ranges 2 to 9, -1 to 5 and -1 to 9, op 0 gives index 1 and op 1 gives index 0: the
// comparisons are strict, so the earlier subject wins a tie.
qint64 CExtremePointSelectable::getExtremeIndexForOp(qint64 op) const
{
    if (m_subjectIdList.isEmpty() || (op != 0 && op != 1))
        return -1;
    double best = op == 0 ? kLargest : -kLargest;
    qint64 found = -1;
    for (int index = 0; index < m_extremeList.size(); ++index) {
        const SScalarExtreme& record = m_extremeList.at(index);
        // A maximum below the minimum marks a record without values. Records that are not current
        // may belong to another variable or subject, so they do not count either.
        if (record.maximumValue < record.minimumValue || !m_currentList.at(index))
            continue;
        if (op == 0 && record.minimumValue < best) {
            best = record.minimumValue;
            found = index;
        } else if (op == 1 && record.maximumValue > best) {
            best = record.maximumValue;
            found = index;
        }
    }
    return found;
}

// The reference may point into m_extremeList, so it must not be held across a change of the
// subjects or records.
const SScalarExtreme& CExtremePointSelectable::recordForOp(qint64 op) const
{
    const qint64 index = getExtremeIndexForOp(op);
    return index < 0 ? noData() : m_extremeList.at(int(index));
}

double CExtremePointSelectable::getExtremeValue(qint64 op) const
{
    const SScalarExtreme& record = recordForOp(op);
    return op == 0 ? record.minimumValue : record.maximumValue;
}

DVector3D CExtremePointSelectable::getExtremeXYZ(qint64 op) const
{
    const SScalarExtreme& record = recordForOp(op);
    return op == 0 ? record.minimumPosition : record.maximumPosition;
}

IVector3D CExtremePointSelectable::getExtremeIJK(qint64 op) const
{
    const SScalarExtreme& record = recordForOp(op);
    return op == 0 ? record.minimumIJK : record.maximumIJK;
}

qint64 CExtremePointSelectable::getExtremeSubjectId(qint64 op) const
{
    // Tested separately so that -1 is returned whatever owner the empty record carries. The id
    // comes from the record's owner field, not from m_subjectIdList.
    if (getExtremeIndexForOp(op) < 0)
        return -1;
    const SScalarExtreme& record = recordForOp(op);
    return op == 0 ? record.minimumOwnerId : record.maximumOwnerId;
}

void CExtremePointSelectable::updateCoordinate()
{
    if (!m_pMinDrawable || !m_pMaxDrawable)
        return;
    const qint64 minimum = getExtremeIndexForOp(0);
    const qint64 maximum = getExtremeIndexForOp(1);
    // A marker shows only if an extreme was found and its switch is on. Without an extreme its old
    // position stays, but it is hidden.
    m_pMinDrawable->setForceInvisible(minimum < 0 || !m_bShowMin);
    if (minimum >= 0)
        m_pMinDrawable->setXYZ(getExtremeXYZ(0));
    m_pMaxDrawable->setForceInvisible(maximum < 0 || !m_bShowMax);
    if (maximum >= 0)
        m_pMaxDrawable->setXYZ(getExtremeXYZ(1));
    SelectableManager()->updateSelectable(this);
}

// ---- Texts and duplicates ----------------------------------------------------------

QString CExtremePointSelectable::getColumnText(qint64 column) const
{
    // With a variable named "p" and extremes of 0.5 and 2, column 0 reads "MIN+MAX(p)" and column
    // 1 "0.5 / 2". An id the variable manager does not know reads "Not Set", just like -1.
    if (column == 0) {
        const IVariable* variable =
            m_nExtremeVariable == -1 ? nullptr : VariableManager()->getVariable(m_nExtremeVariable);
        return variable ? QStringLiteral("MIN+MAX(%1)").arg(variable->getName()) : QStringLiteral("Not Set");
    }
    if (column == 1)
        return QStringLiteral("%1 / %2").arg(valueText(getExtremeValue(0)), valueText(getExtremeValue(1)));
    return QString();
}

QString CExtremePointSelectable::getStatusbarString() const
{
    return QStringLiteral("%1 %2").arg(getColumnText(0), getColumnText(1));
}

ISelectable* CExtremePointSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    Q_UNUSED(itemId)
    auto* duplicate = new CExtremePointSelectable(getMask(), getSimulationId(), viewId, -1, true);
    duplicate->copySelectableData(this);
    // The bytes carry identifications instead of ids, and the duplicate resolves them in its own
    // view. It therefore follows the matching subjects there and not those of the source.
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    duplicate->updateAllExtremeData();
    // Loading places the markers while subjects are added, before the saved variable is set, so
    // they have to be placed again for the final extremes.
    duplicate->updateCoordinate();
    return duplicate;
}

// ---- Display state -------------------------------------------------------------------

namespace
{
// No variable is written as an empty array, which loadDispFromByteArray() turns back into -1.
QByteArray variableIdentification(qint64 variableId)
{
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    return variable ? variable->saveIdentification() : QByteArray();
}
} // namespace

QByteArray CExtremePointSelectable::saveDispToByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The order and types of these values are the stored format and must match the reads in
    // loadDispFromByteArray(). The loader checks for the end of the stream after the operator, so
    // a further value belongs at the end.
    stream << CSelectable::saveDispToByteArray() << SelectableManager()->saveSelectableIdentification(m_subjectIdList)
           << variableIdentification(m_nExtremeVariable) << qint64(m_extremeOperator) << m_dPointSize << m_minColor
           << m_maxColor << m_bShowLabel << m_bShowMin << m_bShowMax;
    return bytes;
}

bool CExtremePointSelectable::loadDispFromByteArray(QByteArray bytes, double version)
{
    // Equal bytes mean nothing would change, which saves computing the extremes again.
    if (bytes == saveDispToByteArray())
        return true;
    CStoredStream stream(bytes);
    QByteArray base, subjects, variable;
    stream >> base;
    // A base part that cannot be loaded ends the call before the subjects and the variable are
    // touched.
    if (!CSelectable::loadDispFromByteArray(base, version))
        return false;
    stream >> subjects;
    const QVector<qint64> ids =
        SelectableManager()->getSelectableFromIdentification(subjects, getViewId(), getSimulationId());
    m_subjectIdList.clear();
    m_currentList.clear();
    m_extremeList.clear();
    // addSubjectId() filters the ids and keeps the three lists in step, but computes with the
    // variable that was set before loading.
    for (qint64 id : ids)
        addSubjectId(id);
    stream >> variable;
    m_nExtremeVariable = variable.isEmpty() ? -1 : VariableManager()->searchVariable(variable);
    qint64 op = 0;
    stream >> op;
    m_extremeOperator = Extreme_e(op);
    // The settings after the operator may be missing from the bytes; those not stored keep their
    // present values.
    if (!stream.atEnd()) {
        stream >> m_dPointSize >> m_minColor >> m_maxColor >> m_bShowLabel;
        if (!stream.atEnd())
            stream >> m_bShowMin;
        if (!stream.atEnd())
            stream >> m_bShowMax;
        applyMarkerSettings();
    }
    // The records made while adding subjects belong to the former variable, so they are all marked
    // out of date and computed for the loaded one.
    m_currentList.fill(false);
    updateAllExtremeData();
    return true;
}

QJsonObject CExtremePointSelectable::saveDispToJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("drawables"), saveDrawablesToJson());
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    QJsonArray subjects;
    for (qint64 id : m_subjectIdList) {
        const ISelectable* subject = SelectableManager()->getSelectable(-1, -1, id);
        if (!subject)
            continue;
        QJsonObject entry;
        // JSON numbers are doubles, so a mask survives the round trip exactly up to 2^53.
        entry.insert(QStringLiteral("mask"), double(subject->getMask()));
        CItem* item = simulation ? simulation->getItem(subject->getItemId(), -1) : nullptr;
        if (item) {
            // Ids are not written. A subject is described by its mask and item name, or, without
            // an item, by its position among the selectables of the same mask in this view: the
            // third one gets index 2.
            entry.insert(QStringLiteral("name"), item->getName(0));
        } else {
            const QVector<ISelectable*> candidates =
                SelectableManager()->getSelectableList(getViewId(), getSimulationId(), subject->getMask(), false);
            const int index = candidates.indexOf(const_cast<ISelectable*>(subject));
            // The lookup above is not limited to this view, so the subject may be absent from the
            // view's list; it is then left out.
            if (index < 0)
                continue;
            entry.insert(QStringLiteral("index"), index);
        }
        subjects.append(entry);
    }
    object.insert(QStringLiteral("subjects"), subjects);
    const IVariable* variable =
        m_nExtremeVariable == -1 ? nullptr : VariableManager()->getVariable(m_nExtremeVariable);
    object.insert(QStringLiteral("extremeVariable"), variable ? variable->getName() : QString());
    object.insert(QStringLiteral("extremeOperator"), int(m_extremeOperator));
    object.insert(QStringLiteral("pointSize"), m_dPointSize);
    object.insert(QStringLiteral("minPointColor"), colorToJsonArray(m_minColor));
    object.insert(QStringLiteral("maxPointColor"), colorToJsonArray(m_maxColor));
    object.insert(QStringLiteral("showLabel"), m_bShowLabel);
    object.insert(QStringLiteral("showMin"), m_bShowMin);
    object.insert(QStringLiteral("showMax"), m_bShowMax);
    return object;
}

bool CExtremePointSelectable::loadDispFromJson(const QJsonObject& object, double version)
{
    loadDrawablesFromJson(object.value(QStringLiteral("drawables")).toArray(), version);
    // Without this key the present subjects stay; an empty array removes them all.
    if (object.contains(QStringLiteral("subjects"))) {
        const QJsonValue subjects = object.value(QStringLiteral("subjects"));
        ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
        QVector<qint64> ids;
        if (subjects.isArray()) {
            for (const QJsonValue& element : subjects.toArray()) {
                const QJsonObject entry = element.toObject();
                // An entry without a numeric mask yields -1 and is skipped, as there would be no
                // candidates to search.
                const qint64 mask = qint64(entry.value(QStringLiteral("mask")).toDouble(-1.0));
                if (mask == -1)
                    continue;
                const QVector<ISelectable*> candidates =
                    SelectableManager()->getSelectableList(getViewId(), getSimulationId(), mask, false);
                if (entry.contains(QStringLiteral("name"))) {
                    const QString name = entry.value(QStringLiteral("name")).toString();
                    if (name.isEmpty() || !simulation)
                        continue;
                    for (ISelectable* candidate : candidates) {
                        CItem* item = simulation->getItem(candidate->getItemId(), -1);
                        // The first candidate whose item has the name is taken, so of several
                        // equal names under one mask just one becomes a subject.
                        if (item && item->getName(0) == name) {
                            ids.append(candidate->getId());
                            break;
                        }
                    }
                } else if (entry.contains(QStringLiteral("index"))) {
                    const int index = entry.value(QStringLiteral("index")).toInt(-1);
                    // The index counts on the candidates having the same order as at saving; one
                    // outside the list is dropped.
                    if (index >= 0 && index < candidates.size())
                        ids.append(candidates.at(index)->getId());
                }
            }
        } else if (subjects.isString()) {
            // A string instead of an array holds the subjects' identification bytes in Base64, the
            // same kind of data the byte array form stores.
            const QByteArray bytes = QByteArray::fromBase64(subjects.toString().toLatin1());
            ids = SelectableManager()->getSelectableFromIdentification(bytes, getViewId(), getSimulationId());
        }
        m_subjectIdList.clear();
        m_currentList.clear();
        m_extremeList.clear();
        for (qint64 id : qAsConst(ids))
            addSubjectId(id);
    }
    // Unlike the settings below, the variable does not keep its value when the key is missing or
    // the name is unknown: it becomes -1.
    m_nExtremeVariable = -1;
    const QString name = object.value(QStringLiteral("extremeVariable")).toString();
    if (!name.isEmpty()) {
        // The file holds the name but not the position, so the order decides: a name found both at
        // nodes and at cell centers gives the node variable.
        for (VariablePosition_e position : {POSITION_CONSTANT, POSITION_NODES, POSITION_CELL_CENTERS}) {
            const qint64 id = VariableManager()->searchVariable(getSimulationId(), name, position);
            if (id != -1) {
                m_nExtremeVariable = id;
                break;
            }
        }
    }
    if (object.contains(QStringLiteral("extremeOperator")))
        m_extremeOperator = Extreme_e(object.value(QStringLiteral("extremeOperator")).toInt(0));
    if (object.contains(QStringLiteral("pointSize")))
        m_dPointSize = object.value(QStringLiteral("pointSize")).toDouble(m_dPointSize);
    if (object.contains(QStringLiteral("minPointColor")))
        m_minColor = jsonArrayToColor(object.value(QStringLiteral("minPointColor")).toArray());
    if (object.contains(QStringLiteral("maxPointColor")))
        m_maxColor = jsonArrayToColor(object.value(QStringLiteral("maxPointColor")).toArray());
    if (object.contains(QStringLiteral("showLabel")))
        m_bShowLabel = object.value(QStringLiteral("showLabel")).toBool(m_bShowLabel);
    if (object.contains(QStringLiteral("showMin")))
        m_bShowMin = object.value(QStringLiteral("showMin")).toBool(m_bShowMin);
    if (object.contains(QStringLiteral("showMax")))
        m_bShowMax = object.value(QStringLiteral("showMax")).toBool(m_bShowMax);
    applyMarkerSettings();
    // As in the byte array form, adding the subjects used the former variable, so the records have
    // to be made again.
    m_currentList.fill(false);
    updateAllExtremeData();
    return true;
}

// ---- Slots --------------------------------------------------------------------------------

void CExtremePointSelectable::SlotSelectableDeleted(ISelectable* selectable)
{
    // The signal arrives for other selectables too; removeSubjectId() returns at once for an id
    // that is not a subject.
    if (selectable)
        removeSubjectId(selectable->getId());
}

void CExtremePointSelectable::SlotSelectableChanged(ISelectable* selectable)
{
    // Ignoring extreme points also keeps this point's own updateSelectable() calls from starting
    // another round through updateCoordinate().
    if (!selectable || selectable->getBaseMask() == 4 || !m_subjectIdList.contains(selectable->getId()))
        return;
    // updateExtremeData() does not look at the current flag, so the record is replaced without
    // clearing it first.
    updateExtremeData(selectable->getId());
    updateCoordinate();
}
