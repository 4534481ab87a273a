// CNubraItem: names in the input file, the child section writer and the
// per-item parameters of the analysis and the export.
#include "modules/nubra/items/nubraitem.h"

#include "modules/nubra/solver/nubraenums.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulation.h"

#include <algorithm>

namespace {

const QString kAnalyzeName = QStringLiteral("#AnalyzeName");
const QString kAppendedId = QStringLiteral("#AppendedId");

} // namespace

CNubraItem::CNubraItem()
{
    // Part 0 holds the name and part 1 the position that getPositionName reads, so both parts have
    // to exist.
    setNameCount(2);
    setName(QStringLiteral("NONAME"), 0);
}

CNubraItem::~CNubraItem() = default;

void CNubraItem::itemIdsDeleted(const QVector<qint64>& ids, const QHash<qint64, int>&)
{
    // The ids go one by one through the virtual itemIdDeleted, which is where a class such as
    // CPhantom drops its own references; the deletion order is not used here.
    for (qint64 id : ids)
        itemIdDeleted(id);
}

QString CNubraItem::getNameInFile(qint64 cropIndex)
{
    // simplified() first turns tabs and line breaks into blanks, so removing blanks below leaves
    // no white space at all. "Wing - Left@#2" with appended id 7 and cropIndex 0 becomes
    // "Wing_Left_2_Id7_Crop1".
    QString name = getFullName().simplified();
    name.replace(QLatin1Char('@'), QLatin1Char('_'));
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('#'));
    const qint64 appended = getAppendedId();
    if (appended != -1) {
        name = QStringLiteral("%1_Id%2").arg(name).arg(appended);
    }
    if (cropIndex != -1) {
        name = QStringLiteral("%1_Crop%2").arg(name).arg(cropIndex + 1);
    }
    return name;
}

void CNubraItem::setAnalyzeName(QString name) { setParameter(kAnalyzeName, name, QString()); }
QString CNubraItem::getAnalyzeName() { return getParameterString(kAnalyzeName, QString()); }
// The getter passes the same default, -1, which getNameInFile tests to leave out the "_Id" part.
void CNubraItem::setAppendedId(qint64 id) { setParameter(kAppendedId, static_cast<long long>(id), -1LL); }
qint64 CNubraItem::getAppendedId() { return getParameterInt(kAppendedId, -1); }

bool CNubraItem::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        return false;
    }
    QVector<qint64> children = getChildIdList(-1, false);
    std::sort(children.begin(), children.end());
    for (qint64 id : children) {
        // An excluded child is skipped before it is looked up, so its id may be stale; its own
        // children are not written either, since only its own writer would reach them.
        if (excludedIds.contains(id)) {
            continue;
        }
        auto* child = dynamic_cast<CNubraItem*>(simulation->getItem(id, -1));
        // What was already streamed stays there on failure, so the caller has to discard the text
        // itself.
        if (!child || !child->exportInputFile(stream, excludedIds)) {
            return false;
        }
        stream << "\n";
    }
    return true;
}

bool CNubraItem::hasCroppedZones(const QVector<qint64>& excludedIds)
{
    ISimulation* simulation = findSimulation();
    if (!simulation) {
        return false;
    }
    for (qint64 id : getChildIdList(ITEM_TYPE_ZONE, true)) {
        if (excludedIds.contains(id)) {
            continue;
        }
        // A zone that can't be found is passed over here, whereas exportInputFile fails on a
        // missing child.
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1));
        if (zone && zone->getIsCropped()) {
            return true;
        }
    }
    return false;
}

QString CNubraItem::getPositionName() { return getName(1); }
void CNubraItem::setPositionName(QString name) { setName(name, 1); }
