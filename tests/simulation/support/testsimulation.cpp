// CTestSimulation is a small document kind for the tests.
#include "testsimulation.h"

#include "core/transform.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/simulationmanager.h"
#include "testblockitem.h"
#include "testgroupitem.h"

#include <QDataStream>
#include <QIODevice>

// Creates blocks and groups into the item list of the base class and writes their display state as
// one byte stream: a count, then id, data key and display bytes per item. The JSON form is
// independent of the items and lives in a map by view, which the file operations fill through
// loadDispFromJson. Edit and delete requests are merely logged by view, and the remaining
// selection operations do nothing.
CTestSimulation::CTestSimulation()
    : ISimulation(kModuleType)
{
}

CTestSimulation* CTestSimulation::createRegistered(qint64 viewId)
{
    auto* simulation = new CTestSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    return simulation;
}

void CTestSimulation::removeAllViews()
{
    // A copy of the list, since removing a view changes the registry while the loop runs.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views) {
        SimulationManager()->removeView(view);
    }
}

qint64 CTestSimulation::createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                                   qint64 dataKey)
{
    CItem* item = nullptr;
    if (kind == 0 && type == CTestBlockItem::kType) {
        item = new CTestBlockItem;
    } else if (kind == 0 && type == CTestGroupItem::kType) {
        item = new CTestGroupItem;
    } else {
        // An unknown type or kind leaves here, before an id is generated or the list is touched.
        return -1;
    }
    // -1 asks for a generated id; any other value is used as it is, so the caller has to pass a
    // free one.
    const qint64 newId = id == -1 ? generateItemId() : id;
    item->setItemId(newId);
    item->setDataKey(dataKey);
    item->setSimulationId(getId());
    // An index outside the list appends: with three items, -1 and 7 both become 3, while 1 inserts
    // before the second item.
    const int at = index < 0 || index > m_itemList.size() ? m_itemList.size() : static_cast<int>(index);
    m_itemList.insert(at, item);
    if (createSelectable) {
        item->createSelectable(-1);
    }
    return newId;
}

bool CTestSimulation::getIsStateIncludingData() const
{
    return m_bStateIncludingData;
}

void CTestSimulation::changeDisplay()
{
    // The item is created between startAction and endAction so that it counts as one editing step.
    startAction();
    createItem(0, 0, false, -1, -1, 0);
    endAction(false);
}

QByteArray CTestSimulation::saveDispToByteArray(qint64 viewId) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The cast fixes the count at the four bytes that loadDispFromByteArray reads back. One item
    // with three display bytes takes 4 + 8 + 8 + 4 + 3 = 27 bytes.
    stream << static_cast<qint32>(m_itemList.size());
    for (CItem* item : m_itemList) {
        stream << item->getItemId() << item->getDataKey() << item->saveDispToByteArray(viewId);
    }
    return bytes;
}

bool CTestSimulation::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    // Refuses before anything is read, so the items keep their display.
    if (!m_bAcceptDisplay) {
        return false;
    }
    QDataStream stream(bytes);
    qint32 count = 0;
    stream >> count;
    // The status test ends the loop at the first failed read, however large the count claims to
    // be.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint64 id = 0;
        qint64 key = 0;
        QByteArray display;
        stream >> id >> key >> display;
        // A record without a matching item is skipped, but has been read in full, so the stream
        // stands at the next record.
        if (CItem* item = getItem(id, key)) {
            item->loadDispFromByteArray(display, viewId, version);
        }
    }
    return stream.status() == QDataStream::Ok;
}

// A view without a stored object gives an empty one.
QJsonObject CTestSimulation::saveDispToJson(qint64 viewId) { return m_jsonDisplay.value(viewId); }

bool CTestSimulation::loadDispFromJson(const QJsonObject& display, qint64 viewId, double version)
{
    if (!m_bAcceptDisplay) {
        return false;
    }
    m_jsonDisplay[viewId] = display;
    m_lastJsonVersion = version;
    return true;
}

double CTestSimulation::getDispVersion() const { return 1.0; }

bool CTestSimulation::backupDisplayToFile(qint64 viewId)
{
    return CDisplayStateFile::backupSimulation(this, viewId);
}

bool CTestSimulation::restoreDisplayFromFile(qint64 viewId)
{
    // The reader handed over is loadDispFromJson, so m_bAcceptDisplay = false also makes it refuse
    // a display that comes from a file.
    return CDisplayStateFile::restoreIntoSimulation(
        this, viewId, [this](const QJsonObject& d, qint64 v, double version) { return loadDispFromJson(d, v, version); });
}

bool CTestSimulation::importDispFromFile(const QString& path, qint64 viewId)
{
    return CDisplayStateFile::importIntoSimulation(
        this, path, viewId,
        [this](const QJsonObject& d, qint64 v, double version) { return loadDispFromJson(d, v, version); });
}
void CTestSimulation::selectAdjacent(qint64) {}
void CTestSimulation::editSelected(qint64 viewId) { m_editedViews.append(viewId); }
// Logs the view and removes no item. The stub window's deleteSelection gets here without asking
// canDeleteSelected, which answers false.
void CTestSimulation::deleteSelected(qint64 viewId) { m_deletedViews.append(viewId); }
void CTestSimulation::duplicateSelected(qint64) {}
void CTestSimulation::transformSelected(QVector<ISelectable*>, CTransform, bool) {}
bool CTestSimulation::canEditSelected(qint64) { return false; }
bool CTestSimulation::canDeleteSelected(qint64) { return false; }
bool CTestSimulation::canDuplicateSelected(qint64) { return false; }
bool CTestSimulation::canTransformSelected(qint64) { return false; }
