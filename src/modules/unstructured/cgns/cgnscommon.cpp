// CgnsCommon: classification and folder search of CGNS cases, the
// case-metadata cache of CGNS files and the reads behind it.
#include "modules/unstructured/cgns/cgnscommon.h"

#include "core/debugger.h"
#include "core/filerefusal.h"
#include "io/cgnsfile.h"
#include "io/cgnsfilecheck.h"
#include "io/cgnsinventory.h"
#include "io/cgnsnodefile.h"
#include "io/cgnsmetadatahook.h"
#include "io/gridio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <cgnslib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include <sys/stat.h>

namespace CgnsCommon {

namespace {

// The number of files the cache holds unless another capacity is given. Nothing is pushed out when
// it is full: further files are read anew at each request.
constexpr int kMaxCacheEntries = 8192;

int cacheCapacity()
{
    // The function's address is tested before the call, so the constant applies when no such
    // function is linked in.
    return orvelCaseMetadataCacheCapacity ? orvelCaseMetadataCacheCapacity() : kMaxCacheEntries;
}

// The entries are keyed by path as given, so two spellings of one path make two entries. The mutex
// must be held for every read or change of the entries.
struct SCache
{
    std::mutex mutex;
    QHash<QString, SCaseFileMetadata> entries;
};

SCache& cache()
{
    // The language makes the first call set this up once, even if several threads arrive together.
    static SCache instance;
    return instance;
}

// The file's size and modification time (milliseconds since the epoch), -1
// for a file that is not there. Read with stat() itself: QFileInfo's time
// goes through a local-time conversion (the C library's time zone state)
// that readers on several threads would share for nothing.
void fileStamp(const QString& path, qint64& size, qint64& modified)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        size = -1;
        modified = -1;
        return;
    }
    size = qint64(status.st_size);
    // Nanoseconds are cut to whole milliseconds: 5 s and 250900000 ns give 5250. Two changes
    // within one millisecond that leave the size alone look the same to the cache.
    modified = qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1000000;
}

// Called with the cache mutex held.
void storeCaseFileMetadata(const QString& path, const SCaseFileMetadata& record)
{
    QHash<QString, SCaseFileMetadata>& entries = cache().entries;
    // A full cache still takes a new record for a path it already holds, since that does not make
    // it larger; otherwise a changed file would keep a stale entry.
    if (entries.size() >= cacheCapacity() && !entries.contains(path))
        return;
    entries.insert(path, record);
}

// One number with the units that referenceStateOf needs for its conversion. A Null unit means that
// none is known.
struct SStoredValue
{
    double value = 0.0;
    CGNS_ENUMT(TemperatureUnits_t) temperatureUnit = CGNS_ENUMV(TemperatureUnitsNull);
    CGNS_ENUMT(AngleUnits_t) angleUnit = CGNS_ENUMV(AngleUnitsNull);
};

// Positions the library at a base (zone 0) or a zone of a base; 'below' is
// the path under it, as cg_goto's label/index pairs.
bool gotoPlace(int file, int base, int zone, const char* label, int index)
{
    // Zone 0 stands for the base itself, as the library counts zones from 1. After a failure the
    // caller must not rely on the library's position.
    if (zone == 0)
        return cg_goto(file, base, label, index, "end") == CG_OK;
    return cg_goto(file, base, "Zone_t", zone, label, index, "end") == CG_OK;
}

// The single-value arrays of the reference-state node of one place.
QMap<QString, SStoredValue> referenceValuesAt(int file, int base, int zone)
{
    QMap<QString, SStoredValue> values;
    // A place without a reference state gives an empty map, which sends the caller on to the next
    // place.
    if (!gotoPlace(file, base, zone, "ReferenceState_t", 1))
        return values;
    int arrays = 0;
    if (cg_narrays(&arrays) != CG_OK)
        return values;
    // The library counts arrays from 1, hence the closed range.
    for (int a = 1; a <= arrays; ++a) {
        // Node names in CGNS have at most 32 characters and arrays at most 12 dimensions, so both
        // buffers leave room for what the library writes.
        char name[64] = {0};
        CGNS_ENUMT(DataType_t) type;
        int dimension = 0;
        cgsize_t sizes[12] = {0};
        // Just arrays of one dimension and one element count as values; a longer array is passed
        // over, not cut to its first element.
        if (cg_array_info(a, name, &type, &dimension, sizes) != CG_OK || dimension != 1 || sizes[0] != 1)
            continue;
        SStoredValue stored;
        if (cg_array_read_as(a, CGNS_ENUMV(RealDouble), &stored.value) != CG_OK)
            continue;
        // Units are read for the node the library stands on, so it has to go down from the
        // reference state to the array itself.
        const bool atArray = zone == 0 ? cg_goto(file, base, "ReferenceState_t", 1, "DataArray_t", a, "end") == CG_OK
                                       : cg_goto(file, base, "Zone_t", zone, "ReferenceState_t", 1, "DataArray_t", a,
                                                 "end")
                                             == CG_OK;
        if (atArray) {
            CGNS_ENUMT(MassUnits_t) mass;
            CGNS_ENUMT(LengthUnits_t) length;
            CGNS_ENUMT(TimeUnits_t) time;
            // A failed read may leave the units partly set, so both go back to Null and the value
            // itself is kept.
            if (cg_units_read(&mass, &length, &time, &stored.temperatureUnit, &stored.angleUnit) != CG_OK) {
                stored.temperatureUnit = CGNS_ENUMV(TemperatureUnitsNull);
                stored.angleUnit = CGNS_ENUMV(AngleUnitsNull);
            }
        }
        // Back up to the reference state: the array calls of the next round work from the current
        // position and would otherwise look below this array.
        gotoPlace(file, base, zone, "ReferenceState_t", 1);
        values.insert(QString::fromUtf8(name).trimmed(), stored);
    }
    return values;
}

// A gas model's value the state does not have yet.
void takeGasValue(const QString& key, double value, SReferenceState& state)
{
    // The flag makes the first value win. A later place can fill a gap but cannot replace what an
    // earlier one gave.
    if (key == QLatin1String("SpecificHeatRatio") && !state.hasSpecificHeatRatio) {
        state.specificHeatRatio = value;
        state.hasSpecificHeatRatio = true;
    } else if (key == QLatin1String("IdealGasConstant") && !state.hasIdealGasConstant) {
        state.idealGasConstant = value;
        state.hasIdealGasConstant = true;
    }
}

// Adds the gas model values of one place to the state, by way of takeGasValue. A place without a
// gas model leaves the state as it is.
void gasModelAt(int file, int base, int zone, SReferenceState& state)
{
    const bool reached = zone == 0 ? cg_goto(file, base, "FlowEquationSet_t", 1, "GasModel_t", 1, "end") == CG_OK
                                   : cg_goto(file, base, "Zone_t", zone, "FlowEquationSet_t", 1, "GasModel_t", 1,
                                             "end")
                                         == CG_OK;
    if (!reached)
        return;
    int arrays = 0;
    if (cg_narrays(&arrays) != CG_OK)
        return;
    for (int a = 1; a <= arrays; ++a) {
        char name[64] = {0};
        CGNS_ENUMT(DataType_t) type;
        int dimension = 0;
        cgsize_t sizes[12] = {0};
        double value = 0.0;
        // The read is tried only after the shape has been checked, because it fills a single
        // double; a larger array would write past it.
        if (cg_array_info(a, name, &type, &dimension, sizes) != CG_OK || dimension != 1 || sizes[0] != 1
            || cg_array_read_as(a, CGNS_ENUMV(RealDouble), &value) != CG_OK)
            continue;
        takeGasValue(QString::fromUtf8(name).trimmed(), value, state);
    }
}

// Every base on its own, then the zones of base 1, of base 2 and so on.
QVector<QPair<int, int>> places(int file)
{
    // Zone 0 marks a base. Two bases with two zones and one zone give (1,0), (2,0), (1,1), (1,2),
    // (2,1), so a value on any base is met before one on a zone.
    QVector<QPair<int, int>> list;
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return list;
    for (int b = 1; b <= bases; ++b)
        list.append(qMakePair(b, 0));
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        // A base whose zones cannot be counted adds none, and the other bases are still visited.
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z)
            list.append(qMakePair(b, z));
    }
    return list;
}

// The reference values of the first place that has some (its single-value
// arrays, trimmed names, each with its units), converted to SI and radians.
SReferenceState referenceStateOf(const QMap<QString, SStoredValue>& values)
{
    SReferenceState state;
    // Copies a value and sets its flag if the name is there. Otherwise both stay untouched and the
    // result is false, which also skips the unit conversion below.
    auto take = [&values](const char* name, double& value, bool& flag) {
        const auto it = values.constFind(QLatin1String(name));
        if (it == values.constEnd())
            return false;
        value = it->value;
        flag = true;
        return true;
    };
    take("Mach", state.mach, state.hasMach);
    take("Reynolds", state.reynolds, state.hasReynolds);
    take("Pressure", state.pressure, state.hasPressure);
    take("Density", state.density, state.hasDensity);
    take("VelocitySound", state.velocitySound, state.hasVelocitySound);
    const double degree = M_PI / 180.0;
    // Every unit but radian counts as degrees, a missing one included: 2 becomes about 0.0349.
    if (take("AngleofAttack", state.angleOfAttack, state.hasAngleOfAttack)
        && values.value(QStringLiteral("AngleofAttack")).angleUnit != CGNS_ENUMV(Radian))
        state.angleOfAttack *= degree;
    if (take("AngleofYaw", state.angleOfYaw, state.hasAngleOfYaw)
        && values.value(QStringLiteral("AngleofYaw")).angleUnit != CGNS_ENUMV(Radian))
        state.angleOfYaw *= degree;
    if (take("Temperature", state.temperature, state.hasTemperature)) {
        // The result is in kelvin: 15 Celsius, 59 Fahrenheit and 518.67 Rankine all give 288.15.
        // Kelvin and a missing unit take the default and stay as they are.
        switch (values.value(QStringLiteral("Temperature")).temperatureUnit) {
        case CGNS_ENUMV(Celsius):
            state.temperature += 273.15;
            break;
        case CGNS_ENUMV(Fahrenheit):
            state.temperature = (state.temperature + 459.67) * 5.0 / 9.0;
            break;
        case CGNS_ENUMV(Rankine):
            state.temperature *= 5.0 / 9.0;
            break;
        default:
            break;
        }
    }
    // VelocityX decides whether there is a velocity. A missing Y or Z counts as 0, the default of
    // SStoredValue, so X = 3 and Y = 4 alone give 5.
    if (values.contains(QStringLiteral("VelocityX"))) {
        const double x = values.value(QStringLiteral("VelocityX")).value;
        const double y = values.value(QStringLiteral("VelocityY")).value;
        const double z = values.value(QStringLiteral("VelocityZ")).value;
        state.velocityMagnitude = std::sqrt(x * x + y * y + z * z);
        state.hasVelocityMagnitude = true;
    }
    return state;
}

// Reads the state through the library from a file that is already open. The reference values come
// from one place and are not mixed; the two gas values may come from different places.
SReferenceState readReferenceStateFromOpenFile(int file)
{
    const QVector<QPair<int, int>> visits = places(file);
    QMap<QString, SStoredValue> values;
    for (const auto& place : visits) {
        values = referenceValuesAt(file, place.first, place.second);
        if (!values.isEmpty())
            break;
    }
    SReferenceState state = referenceStateOf(values);
    for (const auto& place : visits) {
        // Stops as soon as both gas values are known, which spares the walk through the remaining
        // zones.
        if (state.hasSpecificHeatRatio && state.hasIdealGasConstant)
            break;
        gasModelAt(file, place.first, place.second, state);
    }
    return state;
}

// The states of every base on its own, then those of the zones of base 1,
// of base 2 and so on, as the check read them.
QVector<const CCgnsInventory::SStates*> placesOf(const CCgnsInventory& inventory)
{
    // The list points into the inventory, so it may be used only while the inventory exists. Its
    // order matches that of places.
    QVector<const CCgnsInventory::SStates*> list;
    for (const CCgnsInventory::SBase& base : inventory.bases())
        list.append(&base.states);
    for (const CCgnsInventory::SBase& base : inventory.bases())
        for (const CCgnsInventory::SZone& zone : base.zones)
            list.append(&zone.states);
    return list;
}

// The counterpart of readReferenceStateFromOpenFile for values that were gathered beforehand; the
// order of places and the rules for the first value are the same, so both ways agree on which
// place counts.
SReferenceState readReferenceStateFromInventory(const CCgnsInventory& inventory)
{
    const QVector<const CCgnsInventory::SStates*> visits = placesOf(inventory);
    QMap<QString, SStoredValue> values;
    for (const CCgnsInventory::SStates* place : visits) {
        for (const CCgnsInventory::SArray& array : place->reference) {
            SStoredValue stored;
            stored.value = array.value;
            // The inventory keeps the units as plain numbers, which are turned back into the
            // library's enumerations for the shared conversion.
            stored.temperatureUnit = CGNS_ENUMT(TemperatureUnits_t)(array.temperatureUnit);
            stored.angleUnit = CGNS_ENUMT(AngleUnits_t)(array.angleUnit);
            values.insert(QString::fromUtf8(array.name).trimmed(), stored);
        }
        if (!values.isEmpty())
            break;
    }
    SReferenceState state = referenceStateOf(values);
    for (const CCgnsInventory::SStates* place : visits) {
        if (state.hasSpecificHeatRatio && state.hasIdealGasConstant)
            break;
        for (const CCgnsInventory::SArray& array : place->gas)
            takeGasValue(QString::fromUtf8(array.name).trimmed(), array.value, state);
    }
    return state;
}

bool hasConvergenceHistoryNode(int file)
{
    // A successful move to the node is the whole test, so nothing of the history is read and the
    // first one found ends the search.
    for (const auto& place : places(file))
        if (gotoPlace(file, place.first, place.second, "ConvergenceHistory_t", 1))
            return true;
    return false;
}

// A history's columns from its arrays: the iteration, then each array, a
// shorter one padded with NaN.
void fillHistory(SConvergenceHistory& history, const QStringList& names, const QVector<QVector<double>>& columns)
{
    // The longest column sets the number of rows. Columns of 3 and 2 values give three rows, the
    // last one being 3, the third value and NaN.
    int longest = 0;
    for (const QVector<double>& column : columns)
        longest = std::max(longest, column.size());
    history.columnNames = QStringList{QStringLiteral("Iteration")} + names;
    history.numericColumns = QVector<bool>(history.columnNames.size(), true);
    history.rows.clear();
    history.rows.reserve(longest);
    const double missing = std::numeric_limits<double>::quiet_NaN();
    for (int j = 0; j < longest; ++j) {
        QVector<double> row;
        row.reserve(columns.size() + 1);
        // Iterations count from 1, as the row index counts from 0.
        row.append(double(j + 1));
        for (const QVector<double>& column : columns)
            row.append(j < column.size() ? column.at(j) : missing);
        history.rows.append(row);
    }
}

// The arrays of one history the check listed, read from their nodes alone;
// false when none was kept.
bool readHistoryArrays(CCgnsNodeFile& file, const CCgnsInventory::SBase& base, const CCgnsInventory::SZone* zone,
                       const CCgnsInventory::SStates& states, SConvergenceHistory& history)
{
    QStringList names;
    QVector<QVector<double>> columns;
    for (const CCgnsInventory::SArray& array : states.history) {
        // A length the file cannot hold takes no memory.
        if (!file.canHold(array.length, 4) || array.length > std::numeric_limits<int>::max())
            continue;
        QVector<double> values(int(array.length));
        // An array that cannot be read is dropped with its name, so names and columns stay in step
        // and the other arrays are kept.
        if (!file.readDoubles(CCgnsInventory::nodePath(base, zone, {states.historyNode, array.name}),
                              {array.length}, values.data(), CCgnsInventory::nodePlaces(zone)))
            continue;
        names.append(QString::fromUtf8(array.name).trimmed());
        columns.append(values);
    }
    if (names.isEmpty())
        return false;
    fillHistory(history, names, columns);
    return true;
}

// The histories the check listed: each base's own, then those of its zones.
QVector<SConvergenceHistory> readHistoriesFromInventory(CCgnsNodeFile& file, const QString& path)
{
    QVector<SConvergenceHistory> histories;
    for (const CCgnsInventory::SBase& base : file.inventory().bases()) {
        // The file and base names are shared by the base's histories, which start as copies of
        // this one.
        SConvergenceHistory history;
        history.fileName = path;
        history.baseName = QString::fromUtf8(base.name);
        // A base's history has no zone name, which is how getDisplayName tells it from a zone's.
        if (base.states.hasHistory) {
            SConvergenceHistory global = history;
            global.name = QStringLiteral("GlobalConvergenceHistory");
            if (readHistoryArrays(file, base, nullptr, base.states, global))
                histories.append(global);
        }
        for (const CCgnsInventory::SZone& zone : base.zones) {
            if (!zone.states.hasHistory)
                continue;
            SConvergenceHistory own = history;
            own.name = QStringLiteral("ZoneConvergenceHistory");
            own.zoneName = QString::fromUtf8(zone.name).trimmed();
            if (readHistoryArrays(file, base, &zone, zone.states, own))
                histories.append(own);
        }
    }
    return histories;
}

// The record of a file: from the cache while the file is unchanged (and has
// its histories when they are wanted and the file has some), else read from
// the file and stored. The cache mutex and the CGNS mutex are never held
// together here.
SCaseFileMetadata getCaseFileMetadata(const QString& path, bool withHistories)
{
    qint64 size = -1;
    qint64 modified = -1;
    // The stamp is taken before the file is read. If the file changes meanwhile, the record
    // carries the old stamp and the next request reads it again.
    fileStamp(path, size, modified);
    {
        // The lock ends with this block, so the slow read below does not hold up other threads.
        // Two threads may then read the same file, and the later record replaces the earlier.
        std::lock_guard<std::mutex> lock(cache().mutex);
        const auto it = cache().entries.constFind(path);
        // A record without its histories still answers a request for them if the file is known to
        // have none; otherwise the file is read again.
        if (it != cache().entries.constEnd() && it->fileSize == size && it->lastModified == modified
            && !(withHistories && !it->historiesLoaded && it->hasConvergenceHistory))
            return *it;
    }
    SCaseFileMetadata record;
    record.fileSize = size;
    record.lastModified = modified;
    {
        // What the file's check read of it, and the history arrays alone.
        CCgnsNodeFile file;
        QString refusal;
        // The raw pointer below does not keep the inventory alive: this shared pointer does in one
        // case and the open node file in the other. Both therefore last until the record is
        // filled.
        std::shared_ptr<const CCgnsInventory> held;
        const CCgnsInventory* inventory = nullptr;
        if (!withHistories) {
            held = CCgnsFile::inventory(path, &refusal);
            inventory = held.get();
        } else if (file.open(path)) {
            inventory = &file.inventory();
        } else {
            refusal = file.error();
        }
        // The empty record is returned but not stored, so the next request tries the file again
        // even if its stamp is the same.
        if (!inventory) {
            Debugger()->Debug(QStringLiteral("CGNS: could not open %1 for metadata - %2").arg(path, refusal),
                              DebugLevelHigh, false, false);
            return record;
        }
        record.referenceState = readReferenceStateFromInventory(*inventory);
        if (withHistories) {
            record.histories = readHistoriesFromInventory(file, path);
            // With the arrays read, the flag means that at least one history could be kept.
            // Without them it means that the file lists one.
            record.hasConvergenceHistory = !record.histories.isEmpty();
        } else {
            record.hasConvergenceHistory = false;
            for (const CCgnsInventory::SStates* place : placesOf(*inventory))
                record.hasConvergenceHistory = record.hasConvergenceHistory || place->hasHistory;
        }
    }
    record.historiesLoaded = withHistories;
    std::lock_guard<std::mutex> lock(cache().mutex);
    storeCaseFileMetadata(path, record);
    return record;
}

// Appends the folder's CGNS files, then those of its subfolders; with
// firstOnly it stops at the first file found.
void collectCgnsFiles(const QString& dir, QStringList& found, bool firstOnly)
{
    const QDir folder(dir);
    if (!folder.exists())
        return;
    // Sorting by name makes the order, and so the file that counts as first, the same on each run
    // for an unchanged folder.
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.cgns")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        found.append(info.absoluteFilePath());
        if (firstOnly)
            return;
    }
    // Links to folders are left out, as a link to a parent folder would make the search go round
    // without end.
    const QFileInfoList folders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& info : folders) {
        collectCgnsFiles(info.absoluteFilePath(), found, firstOnly);
        // A file found deeper down has to stop this level too, or the search would go on through
        // the remaining folders.
        if (firstOnly && !found.isEmpty())
            return;
    }
}

} // namespace

bool SReferenceState::isEmpty() const
{
    // The flags decide, not the values: a state with Mach 0 is not empty.
    return !(hasMach || hasAngleOfAttack || hasAngleOfYaw || hasReynolds || hasPressure || hasDensity
             || hasTemperature || hasVelocitySound || hasVelocityMagnitude || hasSpecificHeatRatio
             || hasIdealGasConstant);
}

// Takes the velocity if it is positive, else one made from the Mach number. The flag reports
// whether either was there and may be null.
double SReferenceState::getFreeStreamVelocity(bool* ok) const
{
    if (ok)
        *ok = true;
    if (hasVelocityMagnitude && velocityMagnitude > 0.0)
        return velocityMagnitude;
    // Mach 0.5 with a sound speed of 340 gives 170. Without a sound speed the Mach number itself
    // is returned and still counts as found, so the result is then not in metres per second.
    if (hasMach && mach > 0.0)
        return hasVelocitySound && velocitySound > 0.0 ? mach * velocitySound : mach;
    if (ok)
        *ok = false;
    return 0.0;
}

QString SConvergenceHistory::getDisplayName() const
{
    const QString shown = name.isEmpty() ? QStringLiteral("ConvergenceHistory") : name;
    if (zoneName.isEmpty())
        return shown;
    // A zone's history reads, for example, "ZoneConvergenceHistory [wing]".
    return QStringLiteral("%1 [%2]").arg(shown, zoneName);
}

// The first zone that is structured or unstructured decides for the whole file. False alone can
// also mean that the file was not readable or has no such zone; the ok flag, set to true only when
// a zone decided, tells these apart.
bool isStructured(const QString& path, bool* ok, QString* refusal)
{
    if (ok)
        *ok = false;
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path, refusal);
    if (!inventory)
        return false;
    for (const CCgnsInventory::SBase& base : inventory->bases()) {
        for (const CCgnsInventory::SZone& zone : base.zones) {
            if (zone.type == CGNS_ENUMV(Structured) || zone.type == CGNS_ENUMV(Unstructured)) {
                if (ok)
                    *ok = true;
                return zone.type == CGNS_ENUMV(Structured);
            }
        }
    }
    return false;
}

QStringList listCgnsFiles(const QString& dir)
{
    QStringList found;
    collectCgnsFiles(dir, found, false);
    return found;
}

QString findFirstCgns(const QString& dir)
{
    QStringList found;
    collectCgnsFiles(dir, found, true);
    // Gives an empty string when nothing was found, where direct access to the first element would
    // fail.
    return found.value(0);
}

SReferenceState readReferenceState(const QString& path)
{
    // A file that cannot be read gives an empty state, not an error, so callers test isEmpty.
    return getCaseFileMetadata(path, false).referenceState;
}

SReferenceState readReferenceStateFromDir(const QString& dir)
{
    // Files are tried in the order of listCgnsFiles, and the first with any value wins; states of
    // several files are not merged.
    for (const QString& path : listCgnsFiles(dir)) {
        const SReferenceState state = readReferenceState(path);
        if (!state.isEmpty())
            return state;
    }
    return SReferenceState();
}

QVector<SConvergenceHistory> readConvergenceHistory(const QString& path)
{
    // The first request reads the arrays; later ones are answered from the cache while the file's
    // size and time stay the same.
    return getCaseFileMetadata(path, true).histories;
}

QVector<SConvergenceHistory> readConvergenceHistoryFromDir(const QString& dir)
{
    for (const QString& path : listCgnsFiles(dir)) {
        const QVector<SConvergenceHistory> histories = readConvergenceHistory(path);
        if (!histories.isEmpty())
            return histories;
    }
    return QVector<SConvergenceHistory>();
}

// Fills the cache from a file the library has open, which spares opening it again later. The reads
// move the library's current position, so code that goes on with the file must set its own.
void harvestCaseFileMetadata(int fileIndex, const QString& path)
{
    qint64 size = -1;
    qint64 modified = -1;
    fileStamp(path, size, modified);
    {
        std::lock_guard<std::mutex> lock(cache().mutex);
        // An unchanged file whose histories are loaded keeps its entry, because the record made
        // here holds no histories and would throw them away.
        const auto it = cache().entries.constFind(path);
        if (it != cache().entries.constEnd() && it->fileSize == size && it->lastModified == modified
            && it->historiesLoaded)
            return;
    }
    SCaseFileMetadata record;
    record.referenceState = readReferenceStateFromOpenFile(fileIndex);
    // The flag alone is kept here. A later readConvergenceHistory sees it and reads the arrays
    // then.
    record.hasConvergenceHistory = hasConvergenceHistoryNode(fileIndex);
    record.fileSize = size;
    record.lastModified = modified;
    std::lock_guard<std::mutex> lock(cache().mutex);
    storeCaseFileMetadata(path, record);
}

void clearCaseFileMetadataCache()
{
    std::lock_guard<std::mutex> lock(cache().mutex);
    cache().entries.clear();
}

void installCaseMetadataHarvester()
{
    // From here on the hook has harvestCaseFileMetadata to call, which gets the index of an open
    // file and its path.
    setCgnsMetadataHarvester(&harvestCaseFileMetadata);
}

// An empty result means that no reason against opening was found. The cheap test for an empty file
// comes first, and the later ones run only if those before them found nothing.
QString openRefusal(const QString& path)
{
    if (CFileRefusal::isEmptyFile(path))
        return CFileRefusal::empty();
    const QString damage = CGridIO::cgnsRefusal(path);
    if (!damage.isEmpty())
        return damage;
    QString reason;
    if (CCgnsFileCheck::inspect(path, &reason) == CCgnsFileCheck::STORAGE_NONE)
        return reason;
    return QString();
}

namespace {

// The unstructured reader reads the three coordinate arrays of each zone of
// the first base: a zone with fewer cannot be read.
QString missingCoordinates(const QString& path)
{
    const std::shared_ptr<const CCgnsInventory> inventory = CCgnsFile::inventory(path);
    // Base numbers start at 1. Without an inventory or a first base there is no message from here,
    // since this check concerns the coordinates alone.
    const CCgnsInventory::SBase* base = inventory ? inventory->base(1) : nullptr;
    if (!base)
        return QString();
    // Zones of other types are passed over, and the first zone that lacks a coordinate array is
    // the one named in the message.
    for (const CCgnsInventory::SZone& zone : base->zones)
        if (zone.type == CGNS_ENUMV(Unstructured) && zone.coordinates.size() < 3)
            return QStringLiteral("zone %1 (%2) has fewer than three coordinate arrays")
                .arg(zone.number)
                .arg(QString::fromUtf8(zone.name));
    return QString();
}

} // namespace

// Says why the unstructured reader cannot take a file, or returns an empty string if nothing
// stands against it. The order goes from general to particular, so the user reads the cause
// nearest to the file itself.
QString unstructuredRefusal(const QString& path)
{
    if (CFileRefusal::isEmptyFile(path))
        return CFileRefusal::empty();
    // A CGNS file that cannot be opened says why before its kind counts.
    const QString damage = CGridIO::cgnsRefusal(path);
    if (!damage.isEmpty())
        return damage;
    const FileType_e type = CGridIO::getFileType(path, true, true);
    if (type == FILETYPE_CGNS_UNSTRUCTURED)
        return missingCoordinates(path);
    if (type == FILETYPE_CGNS_STRUCTURED)
        return CFileRefusal::structuredCgns(QStringLiteral("File > Analyze... > CGNS (on its folder) or "
                                                           "File > Analyze... > PLOT3D"));
    if (type == FILETYPE_STARCD_ASCII)
        return CFileRefusal::otherKind(QStringLiteral("a STAR CD vertex file"), QStringLiteral("a CGNS file"));
    // The CGNS and STAR CD kinds are dealt with above, so any other recognised type is reported as
    // a Plot3D grid.
    if (type != FILETYPE_NONE)
        return CFileRefusal::otherKind(QStringLiteral("a Plot3D grid file"), QStringLiteral("a CGNS file"));
    // No kind was recognised. A reason from openRefusal is preferred, and the general sentence is
    // used when there is none, so the result is not empty on this path.
    const QString refusal = openRefusal(path);
    return refusal.isEmpty() ? QStringLiteral("it holds no unstructured zone") : refusal;
}

} // namespace CgnsCommon
