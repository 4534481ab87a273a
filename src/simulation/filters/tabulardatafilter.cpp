// CTabularDataFilter: properties, samples, number and text values of the
// item's table and the byte form of column ids (by column name).
#include "simulation/filters/tabulardatafilter.h"

#include "core/storedstream.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <algorithm>
#include <climits>

namespace {
// Stands in for a number that can't be given: no item, or a row or column outside the table. Range
// reads append it too, so a gap keeps its place in the result.
constexpr double kNoValue = 999999.0;
const QString kNoText = QStringLiteral("-");

// An index outside the flags counts as hidden. The index is narrowed to int only after the bounds
// check has shown that it fits.
bool visibleIn(const QVector<bool>& flags, qint64 index)
{
    return index >= 0 && index < flags.size() && flags.at(int(index));
}
} // namespace

CTabularDataFilter::CTabularDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool)
    : CPlainDataFilter(DATAFILTER_TABULAR, simulationId, viewId, itemId)
{
    m_bSuspend = false;
    CTabularDataFilter::initializeProperties();
    finishConstruction(true);
}

// The simulation, view and item are all derived from the selectable before the body runs; its own
// id is kept only when the lookup finds it.
CTabularDataFilter::CTabularDataFilter(qint64 selectableId, bool)
    : CPlainDataFilter(DATAFILTER_TABULAR, selectableSimulationId(selectableId), selectableViewId(selectableId),
                       selectableItemId(selectableId))
{
    if (findSelectable(selectableId))
        m_nSelectableId = selectableId;
    m_bSuspend = false;
    CTabularDataFilter::initializeProperties();
    updateBaseSamples();
    finishConstruction(true);
}

CTabularDataFilter::~CTabularDataFilter() = default;

// Looks the item up anew on each call, so the filter holds no pointer to an item that may go away.
// Callers have to test the result for null.
CItem* CTabularDataFilter::tabularItem() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
}

// The names stay empty when the simulation or the item is not found, and the three properties are
// created all the same. The sample rebuild comes last.
void CTabularDataFilter::initializeProperties()
{
    QString simulationName, itemName, fileName;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        simulationName = simulation->getName();
        if (CItem* item = simulation->getItem(m_nItemId, -1)) {
            itemName = item->getFullName();
            fileName = item->getLogFileName();
        }
    }
    const QString source = QStringLiteral("Sample Source");
    setPropertyIcon(source, QStringLiteral(":/Icons/surface.png"));
    setDataProperty(CDataProperty::TextProperty(source, QStringLiteral("SimulationName"), QStringLiteral("Simulation"),
                                                true, QStringLiteral("Not Set"), simulationName, 0));
    setDataProperty(CDataProperty::TextProperty(source, QStringLiteral("ItemName"), QStringLiteral("Item"), true,
                                                QStringLiteral("Not Set"), itemName, 0));
    setDataProperty(CDataProperty::TextProperty(source, QStringLiteral("FileName"), QStringLiteral("File Name"), true,
                                                QStringLiteral("Not Set"), fileName, 0));
    updateBaseSamples();
}

// Without an item this returns early: the former samples, flags and count stay and no signal goes
// out. Otherwise the lists and the count are set before the filter runs, and listeners are told
// only after it has finished.
void CTabularDataFilter::updateBaseSamples()
{
    if (m_bSuspend)
        return;
    CItem* item = tabularItem();
    if (!item)
        return;
    // The lower bound of 0 matters because QVector::fill takes a size of -1 as "keep the current
    // size", which would leave the selection at its old length.
    const qint64 rows = std::max<qint64>(0, item->getLogSampleCount());
    // Drops the whole selection, while the next line keeps the visible flags of rows that remain;
    // rows added at the end start as hidden until the filter runs.
    m_sampleSelectedList.fill(false, int(rows));
    m_sampleVisibleList.resize(int(rows));
    m_nSampleCount = rows;
    m_subSampleList.clear();
    setPropertyValue(QStringLiteral("TotalSamples"), QString::number(rows));
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

void CTabularDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    if (m_bSuspend)
        return;
    applyStandardFilter(sampleLimit, notify);
}

bool CTabularDataFilter::has3DDisplay() const
{
    return false;
}

// ---------------------------------------------------------------------------
// Data ids

QVector<qint64> CTabularDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId::LineNumber};
    if (CItem* item = tabularItem())
        for (int n = 0; n < item->getLogColumnNameList().size(); ++n)
            ids << qint64(n);
    ids << DataId::FilterType;
    return ids;
}

// The upper limit keeps the cast to int exact: without it 4294967296 would wrap to 0 and be
// answered as the first column.
bool CTabularDataFilter::isDataIdNumber(qint64 dataId) const
{
    if (dataId == DataId::Subject || dataId == DataId::FilterType)
        return false;
    CItem* item = tabularItem();
    // The item compares the column unsigned: negative ids are outside.
    return item && dataId >= 0 && dataId <= INT_MAX && item->isLogColumnNumber(int(dataId));
}

// The two shared ids are answered first and need no item. For the rest, a missing item or an id
// that names no column gives an empty name.
QString CTabularDataFilter::getDataIdName(qint64 dataId) const
{
    if (dataId == DataId::LineNumber || dataId == DataId::FilterType)
        return getCommonDataIdName(dataId);
    CItem* item = tabularItem();
    if (!item || dataId < 0)
        return QString();
    const QStringList names = item->getLogColumnNameList();
    return dataId < names.size() ? names.at(int(dataId)) : QString();
}

QIcon CTabularDataFilter::getDataIdIcon(qint64 dataId) const
{
    return QIcon(dataId == DataId::FilterType ? QStringLiteral(":/Icons/Filter.png") : QStringLiteral(":/Icons/log.png"));
}

// ---------------------------------------------------------------------------
// Values

double CTabularDataFilter::numberCell(const QVector<QVector<double>>& rows, qint64 row, qint64 column) const
{
    if (row < 0 || row >= rows.size())
        return kNoValue;
    const QVector<double>& cells = rows.at(int(row));
    return column >= 0 && column < cells.size() ? cells.at(int(column)) : kNoValue;
}

QString CTabularDataFilter::textCell(const QVector<QStringList>& rows, qint64 row, qint64 column) const
{
    if (row < 0 || row >= rows.size())
        return kNoText;
    const QStringList& cells = rows.at(int(row));
    return column >= 0 && column < cells.size() ? cells.at(int(column)) : kNoText;
}

// Row numbers count from 1, so index 4 gives 5. The special ids are settled before the item is
// looked up; only a column value depends on the table.
double CTabularDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == DataId::LineNumber)
        return double(sampleIndex + 1);
    if (dataId == DataId::None)
        return kNoValue;
    if (dataId == DataId::FilterType)
        return double(DATAFILTER_TABULAR);
    CItem* item = tabularItem();
    return item ? numberCell(item->getLogNumberData(), sampleIndex, dataId) : kNoValue;
}

// Both ends of the range belong to it: (2, 4) yields three values, and an end below the start
// yields none. With visibleOnly, hidden rows are left out, so positions in the result no longer
// match row indexes. Unlike the single-value overload, this one needs a log item even for row
// numbers.
QVector<double> CTabularDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    CItem* item = tabularItem();
    if (dataId == DataId::None || !item || !item->isLogItem())
        return values;
    // The table is read once for the whole range.
    const bool fromTable = dataId != DataId::LineNumber && dataId != DataId::FilterType;
    const QVector<QVector<double>> rows = fromTable ? item->getLogNumberData() : QVector<QVector<double>>();
    // The 64-bit counter can step past an end of INT_MAX, where an int would overflow.
    for (qint64 i = range.x(); i <= range.y(); ++i) {
        if (visibleOnly && !visibleIn(m_sampleVisibleList, i))
            continue;
        values.append(fromTable ? numberCell(rows, i, dataId) : getSampleData(i, dataId));
    }
    return values;
}

// Negative ids name no column and go to the base class; the others are read from the item's text
// table, not formatted from its numbers.
QString CTabularDataFilter::getSampleStringData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId < 0)
        return CDataFilter::getSampleStringData(sampleIndex, dataId);
    CItem* item = tabularItem();
    return item ? textCell(item->getLogTextData(), sampleIndex, dataId) : kNoText;
}

// Walks the range as the number overload does, so for a column id both return entries for the same
// rows in the same order.
QStringList CTabularDataFilter::getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    if (dataId < 0)
        return CDataFilter::getSampleStringData(dataId, range, visibleOnly);
    QStringList texts;
    CItem* item = tabularItem();
    if (!item || !item->isLogItem())
        return texts;
    const QVector<QStringList> rows = item->getLogTextData();
    for (qint64 i = range.x(); i <= range.y(); ++i) {
        if (visibleOnly && !visibleIn(m_sampleVisibleList, i))
            continue;
        texts.append(textCell(rows, i, dataId));
    }
    return texts;
}

// ---------------------------------------------------------------------------
// Byte form

QByteArray CTabularDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QString name;
    if (CItem* item = tabularItem()) {
        const QStringList names = item->getLogColumnNameList();
        if (dataId >= 0 && dataId < names.size())
            name = names.at(int(dataId));
    }
    // An empty, not null, text for ids that name no column.
    return dataIdToBytes(dataId, name.isNull() ? QStringLiteral("") : name);
}

// The stored name decides, not the stored position: a column saved as 2 that now stands at 4 comes
// back as 4. The first match wins, and a name no longer in the table gives -1. Negative ids belong
// to no column and return unchanged.
qint64 CTabularDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    qint64 dataId = -1;
    QString name;
    if (!dataIdFromBytes(bytes, dataId, nullptr, &name))
        return -1;
    if (dataId < 0)
        return dataId;
    CItem* item = tabularItem();
    return item ? item->getLogColumnNameList().indexOf(name) : -1;
}

QByteArray CTabularDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    appendFilterForm(bytes, true);
    // Append places the trailer behind the form already in the array; without it writing would
    // begin at the first byte and overwrite the form.
    CStoredStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    writeRangeFilterTrailer(out);
    return bytes;
}

// Reads in the order of saving: the base form as one nested byte array, then the trailer.
bool CTabularDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    // A failed read short-circuits, so the base class never sees a broken array; either failure
    // returns before the trailer is read or the samples are rebuilt.
    if (in.status() != QDataStream::Ok || !CDataFilter::loadFromByteArray(base, version))
        return false;
    readRangeFilterTrailer(in);
    // Runs last, taking the row count from the item's present table rather than from the stored
    // bytes.
    updateBaseSamples();
    return true;
}
