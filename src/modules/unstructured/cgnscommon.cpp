// CgnsCommon: the case-metadata cache of CGNS files and the reads behind it.
#include "modules/unstructured/cgnscommon.h"

#include "core/debugger.h"
#include "io/cgnsfile.h"
#include "io/cgnsmetadatahook.h"
#include "io/gridio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>

#include <cgnslib.h>

#include <cmath>
#include <mutex>

namespace CgnsCommon {

namespace {

// Upper limit on cached files. Nothing is evicted when it is reached: storeCaseFileMetadata then
// refuses new paths, and their metadata is read from the file at each request.
constexpr int kMaxCacheEntries = 8192;

// The map and the mutex that guards it. Lookups, stores and clearing all happen under this mutex,
// and a record is copied out before the lock is released.
struct SCache
{
    std::mutex mutex;
    QHash<QString, SCaseFileMetadata> entries;
};

SCache& cache()
{
    // A function-local static is built on first use, and C++ makes that construction thread-safe,
    // so the cache does not depend on the initialisation order of other globals.
    static SCache instance;
    return instance;
}

// Produces the pair that decides whether a cached record still fits its file. A missing file gives
// -1 for both values, which no existing file's size can equal.
void fileStamp(const QString& path, qint64& size, qint64& modified)
{
    const QFileInfo info(path);
    size = info.exists() ? info.size() : -1;
    modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

// Called with the cache mutex held.
void storeCaseFileMetadata(const QString& path, const SCaseFileMetadata& record)
{
    QHash<QString, SCaseFileMetadata>& entries = cache().entries;
    // The limit applies to new paths only. With 8192 entries a known path still gets its record
    // replaced, so a changed file does not keep a stale one.
    if (entries.size() >= kMaxCacheEntries && !entries.contains(path))
        return;
    entries.insert(path, record);
}

// A number as stored in the file, with the units found beside it. Null units mean that none could
// be read; readReferenceStateFromOpenFile decides how to treat such values.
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
    // CGNS counts zones from 1, so 0 is free to mean the base itself. The "end" argument closes
    // the variable argument list of cg_goto and must stay last.
    if (zone == 0)
        return cg_goto(file, base, label, index, "end") == CG_OK;
    return cg_goto(file, base, "Zone_t", zone, label, index, "end") == CG_OK;
}

// The single-value arrays of the reference-state node of one place.
QMap<QString, SStoredValue> referenceValuesAt(int file, int base, int zone)
{
    QMap<QString, SStoredValue> values;
    // No reference-state node gives an empty map, which the caller takes as the sign to try the
    // next place.
    if (!gotoPlace(file, base, zone, "ReferenceState_t", 1))
        return values;
    int arrays = 0;
    if (cg_narrays(&arrays) != CG_OK)
        return values;
    for (int a = 1; a <= arrays; ++a) {
        // CGNS node names have at most 32 characters and arrays at most 12 dimensions, so both
        // buffers can take whatever cg_array_info writes.
        char name[64] = {0};
        CGNS_ENUMT(DataType_t) type;
        int dimension = 0;
        cgsize_t sizes[12] = {0};
        // Accepts one-dimensional arrays of length 1 only. A vector stored under a known name is
        // passed over, since reading it into a single double would write past the variable.
        if (cg_array_info(a, name, &type, &dimension, sizes) != CG_OK || dimension != 1 || sizes[0] != 1)
            continue;
        SStoredValue stored;
        if (cg_array_read_as(a, CGNS_ENUMV(RealDouble), &stored.value) != CG_OK)
            continue;
        // cg_units_read works on the current node, so the library has to step down from the
        // reference state into the array before the units can be read.
        const bool atArray = zone == 0 ? cg_goto(file, base, "ReferenceState_t", 1, "DataArray_t", a, "end") == CG_OK
                                       : cg_goto(file, base, "Zone_t", zone, "ReferenceState_t", 1, "DataArray_t", a,
                                                 "end")
                                             == CG_OK;
        if (atArray) {
            CGNS_ENUMT(MassUnits_t) mass;
            CGNS_ENUMT(LengthUnits_t) length;
            CGNS_ENUMT(TimeUnits_t) time;
            // A failed read may leave the two units undefined, so they are put back to Null, the
            // same state as for an array that could not be reached.
            if (cg_units_read(&mass, &length, &time, &stored.temperatureUnit, &stored.angleUnit) != CG_OK) {
                stored.temperatureUnit = CGNS_ENUMV(TemperatureUnitsNull);
                stored.angleUnit = CGNS_ENUMV(AngleUnitsNull);
            }
        }
        // Steps back up to the reference state. The array index of the next round is relative to
        // the current node, so without this cg_array_info would look below the data array.
        gotoPlace(file, base, zone, "ReferenceState_t", 1);
        // If two names are equal after trimming, the later array replaces the earlier one.
        values.insert(QString::fromUtf8(name).trimmed(), stored);
    }
    return values;
}

// Adds the gas constants of one place to the state. Values already set are kept, so the first
// place visited wins, and the two may come from different places: the ratio from a base and the
// gas constant from one of its zones.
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
        if (cg_array_info(a, name, &type, &dimension, sizes) != CG_OK || dimension != 1 || sizes[0] != 1
            || cg_array_read_as(a, CGNS_ENUMV(RealDouble), &value) != CG_OK)
            continue;
        const QString key = QString::fromUtf8(name).trimmed();
        if (key == QLatin1String("SpecificHeatRatio") && !state.hasSpecificHeatRatio) {
            state.specificHeatRatio = value;
            state.hasSpecificHeatRatio = true;
        } else if (key == QLatin1String("IdealGasConstant") && !state.hasIdealGasConstant) {
            state.idealGasConstant = value;
            state.hasIdealGasConstant = true;
        }
    }
}

// Every base on its own, then the zones of base 1, of base 2 and so on.
QVector<QPair<int, int>> places(int file)
{
    // Two bases with two zones and one zone give (1,0), (2,0), (1,1), (1,2), (2,1). Values stored
    // for a whole base are thus found before those of a single zone.
    QVector<QPair<int, int>> list;
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return list;
    for (int b = 1; b <= bases; ++b)
        list.append(qMakePair(b, 0));
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z)
            list.append(qMakePair(b, z));
    }
    return list;
}

// Needs an open file and moves the library's current position, so the caller must hold the CGNS
// mutex. The reference values come from one place, while the gas model may be gathered from
// several.
SReferenceState readReferenceStateFromOpenFile(int file)
{
    SReferenceState state;
    const QVector<QPair<int, int>> visits = places(file);
    QMap<QString, SStoredValue> values;
    // The first place with at least one usable value supplies them all; places are not merged. If
    // a base holds just Mach, a Reynolds number in one of its zones is not picked up.
    for (const auto& place : visits) {
        values = referenceValuesAt(file, place.first, place.second);
        if (!values.isEmpty())
            break;
    }
    // Copies a value and sets its flag if the name exists. Otherwise both stay untouched, which
    // keeps the rule that an unflagged value is 0.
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
    // Angles are taken as degrees unless the file says radians, so an angle without a unit is
    // converted too: 2 becomes about 0.0349.
    if (take("AngleofAttack", state.angleOfAttack, state.hasAngleOfAttack)
        && values.value(QStringLiteral("AngleofAttack")).angleUnit != CGNS_ENUMV(Radian))
        state.angleOfAttack *= degree;
    if (take("AngleofYaw", state.angleOfYaw, state.hasAngleOfYaw)
        && values.value(QStringLiteral("AngleofYaw")).angleUnit != CGNS_ENUMV(Radian))
        state.angleOfYaw *= degree;
    if (take("Temperature", state.temperature, state.hasTemperature)) {
        // Brings the temperature to kelvin: 15 Celsius, 59 Fahrenheit and 518.67 Rankine all
        // become 288.15. Kelvin and missing units reach the default branch and keep the number as
        // it is.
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
    // VelocityX decides whether there is a velocity at all. A missing VelocityY or VelocityZ
    // counts as 0, because value() then returns a default SStoredValue: 3 and 4 without a z
    // component give 5.
    if (values.contains(QStringLiteral("VelocityX"))) {
        const double x = values.value(QStringLiteral("VelocityX")).value;
        const double y = values.value(QStringLiteral("VelocityY")).value;
        const double z = values.value(QStringLiteral("VelocityZ")).value;
        state.velocityMagnitude = std::sqrt(x * x + y * y + z * z);
        state.hasVelocityMagnitude = true;
    }
    // Starts again from the first place, since the gas model need not be where the reference
    // values were found, and stops as soon as both constants are known.
    for (const auto& place : visits) {
        if (state.hasSpecificHeatRatio && state.hasIdealGasConstant)
            break;
        gasModelAt(file, place.first, place.second, state);
    }
    return state;
}

// Being able to go to the first history node of a place is proof enough, so the search ends at the
// first hit and reads no history data.
bool hasConvergenceHistoryNode(int file)
{
    for (const auto& place : places(file))
        if (gotoPlace(file, place.first, place.second, "ConvergenceHistory_t", 1))
            return true;
    return false;
}

// The record of a file: from the cache while the file is unchanged, else
// read from the file and stored.
SCaseFileMetadata getCaseFileMetadata(const QString& path)
{
    qint64 size = -1;
    qint64 modified = -1;
    // The stamp is taken before the file is read. If the file changes during the read, the record
    // carries the old stamp and the next request reads it again.
    fileStamp(path, size, modified);
    {
        // This lock must end before the CGNS mutex is taken below. harvestCaseFileMetadata runs
        // with the CGNS mutex held and then locks the cache, so holding both here in the opposite
        // order could deadlock.
        std::lock_guard<std::mutex> lock(cache().mutex);
        const auto it = cache().entries.constFind(path);
        if (it != cache().entries.constEnd() && it->fileSize == size && it->lastModified == modified)
            return *it;
    }
    SCaseFileMetadata record;
    record.fileSize = size;
    record.lastModified = modified;
    {
        // The CGNS library keeps one global current position, so a read must not be interleaved
        // with another thread's. The file object is declared after the lock and is therefore
        // destroyed while the mutex is still held.
        std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
        CCgnsFile file;
        if (!file.open(path)) {
            Debugger()->Debug(QStringLiteral("CGNS: could not open %1 for metadata - %2").arg(path, file.error()),
                              DebugLevelHigh, false, false);
            // A failed open is not cached, so the next request tries again. The caller gets a
            // record with an empty reference state.
            return record;
        }
        record.referenceState = readReferenceStateFromOpenFile(file.id());
        record.hasConvergenceHistory = hasConvergenceHistoryNode(file.id());
    }
    std::lock_guard<std::mutex> lock(cache().mutex);
    storeCaseFileMetadata(path, record);
    return record;
}

} // namespace

// Looks at the flags and not at the numbers: a stored Mach number of 0 still makes the state
// non-empty.
bool SReferenceState::isEmpty() const
{
    return !(hasMach || hasAngleOfAttack || hasAngleOfYaw || hasReynolds || hasPressure || hasDensity
             || hasTemperature || hasVelocitySound || hasVelocityMagnitude || hasSpecificHeatRatio
             || hasIdealGasConstant);
}

// Returns a copy. An empty state can mean that the file has no such values or that it could not be
// opened.
SReferenceState readReferenceState(const QString& path)
{
    return getCaseFileMetadata(path).referenceState;
}

// Works on the caller's open file index and neither opens nor closes the file. It moves the
// library's current position, so the caller must go to its own node again before reading on.
void harvestCaseFileMetadata(int fileIndex, const QString& path)
{
    qint64 size = -1;
    qint64 modified = -1;
    fileStamp(path, size, modified);
    {
        std::lock_guard<std::mutex> lock(cache().mutex);
        const auto it = cache().entries.constFind(path);
        if (it != cache().entries.constEnd() && it->fileSize == size && it->lastModified == modified
            && it->historiesLoaded)
            return;
    }
    SCaseFileMetadata record;
    record.referenceState = readReferenceStateFromOpenFile(fileIndex);
    record.hasConvergenceHistory = hasConvergenceHistoryNode(fileIndex);
    record.fileSize = size;
    record.lastModified = modified;
    std::lock_guard<std::mutex> lock(cache().mutex);
    storeCaseFileMetadata(path, record);
}

// Results already handed out are copies and stay valid; later requests read their files again.
void clearCaseFileMetadataCache()
{
    std::lock_guard<std::mutex> lock(cache().mutex);
    cache().entries.clear();
}

void installCaseMetadataHarvester()
{
    setCgnsMetadataHarvester(&harvestCaseFileMetadata);
}

} // namespace CgnsCommon
