// CSolver: the keys, defaults and operations of the Nubra solver settings.
#include "modules/nubra/solver/solver.h"

#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

namespace {

// Keeps the solver settings as values under dotted text keys in the CDataPack base; a key that is
// absent reads as the default given with the call. Output files, their data rows and log files are
// groups with numeric ids. Callers name them by position, and idAt turns a position into the id
// before a key is built. Presets rewrite the active components and the dominant one together. The
// last methods keep zone references and IJK ranges in step with the simulation's items, found
// through the stored simulation id.
const QString kSimulationId = QStringLiteral("#SimulationId");
const QString kDominant = QStringLiteral("Vyre.DominantComponent");
// Parent group of the active flags. Clearing it drops all flags at once, and its sub-ids are the
// list of active components.
const QString kActive = QStringLiteral("Vyre.Active");
// Marker text written into each new file or row group. It differs from the empty default it is
// written with, so the group exists even while its other fields are at their defaults.
const QString kJunk = QStringLiteral("Junk");

// An option's code as the pack stores it: the 32-bit code widened without
// sign.
qint64 widened(int code)
{
    // The step through quint32 stops sign extension: a code of -1 becomes 4294967295, not -1.
    // Comparing a stored option with a negative int code therefore needs the same widening.
    return static_cast<qint64>(static_cast<quint32>(code));
}

// Default for a setting whose table is headed by its default. An empty table gives 0 instead of
// reading past its end.
qint64 firstOf(const QVector<int>& list)
{
    return list.isEmpty() ? 0 : widened(list.first());
}

// Counterpart of firstOf for a table whose default stands at the end; an empty table gives 0 here
// too.
qint64 lastOf(const QVector<int>& list)
{
    return list.isEmpty() ? 0 : widened(list.last());
}

// Prefers a given code but only if the table offers it. With value 4, a list {1, 2, 4} gives 4 and
// a list {1, 2} gives 1; an empty list gives 0.
qint64 valueOrFirst(const QVector<int>& list, int value)
{
    return list.contains(value) ? widened(value) : firstOf(list);
}

// The default fraction of a component: 22 for the one named "O2" (letter
// case counts), 1e-05 for every other one. An id outside the name list has
// no name and takes 1e-05; it is never narrowed into the list.
double componentFractionDefault(qint64 componentId)
{
    const QStringList& names = getComponentNameList();
    const bool o2 = componentId >= 0 && componentId < names.size()
                    && names.at(static_cast<int>(componentId)) == QLatin1String("O2");
    return o2 ? 22.0 : 1e-05;
}

// The id forms a level of its own in the key, so component 3 is kept at
// "Vyre.ComponentFraction.3.data".
QString componentFractionKey(qint64 componentId)
{
    return QStringLiteral("Vyre.ComponentFraction.%1.data").arg(componentId);
}

// Must stay below kActive: getActiveComponentList reads the ids from this level, and
// resetComponents clears the flags through the same parent.
QString componentActiveKey(qint64 componentId)
{
    return QStringLiteral("Vyre.Active.%1.data").arg(componentId);
}

// IJK indices count from 1, so (1, 1, 1) is both the default of a range end and the lower bound
// when ranges are clamped.
const IVector3D kOneIJK(1, 1, 1);
// A reference vector counts as unset when it equals this value, with kNotSet in all three
// components.
const DVector3D kNotSetVector(CSolver::kNotSet, CSolver::kNotSet, CSolver::kNotSet);

} // namespace

bool CSolver::loadFromByteArray(QByteArray bytes, double version)
{
    // The version is passed on as it came; no solver key is converted or filled in here after the
    // load.
    return CDataPack::loadFromByteArray(bytes, version);
}

// ---- Choice settings -------------------------------------------------------

qint64 CSolver::readOption(const QString& key, qint64 def) const
{
    // Absent keys give def, so def has to be computed the same way here as in writeOption.
    return getParameterInt(key, def);
}

void CSolver::writeOption(const QString& key, qint64 value, qint64 def)
{
    setParameter(key, static_cast<long long>(value), static_cast<long long>(def));
}

// Defines the getter and setter of one choice setting with a shared key and default. The default
// expression is evaluated anew on each call, so it follows the option table as it is at that
// moment and not as it was when the solver was created.
#define ORVEL_SOLVER_OPTION(Name, key, defaultExpression)                                                       \
    qint64 CSolver::get##Name() const { return readOption(QStringLiteral(key), (defaultExpression)); }       \
    void CSolver::set##Name(qint64 value) { writeOption(QStringLiteral(key), value, (defaultExpression)); }

// Most of these default to the head of their table. EquationSet takes the last entry, and Method,
// Limiter, ThermalRelaxation, NeqLimiter and NeqScheme ask for the codes 1, 4, 0, 4 and 2 and use
// the head only where the code is not listed.
ORVEL_SOLVER_OPTION(PhysicalModel, "Numerical.PhysicalModel", firstOf(getPhysicalModelValueList()))
ORVEL_SOLVER_OPTION(EquationSet, "Numerical.EquationSet", lastOf(getEquationSetValueList()))
ORVEL_SOLVER_OPTION(TimeMarching, "Numerical.TimeMarching", firstOf(getTimeMarchingValueList()))
ORVEL_SOLVER_OPTION(Method, "Numerical.Method", valueOrFirst(getMethodValueList(), 1))
ORVEL_SOLVER_OPTION(ExplicitNumericalScheme, "Numerical.ExplicitNumericalScheme",
                    firstOf(getExplicitNumericalSchemeValueList()))
ORVEL_SOLVER_OPTION(ImplicitNumericalScheme, "Numerical.ImplicitNumericalScheme",
                    firstOf(getImplicitNumericalSchemeValueList()))
ORVEL_SOLVER_OPTION(Limiter, "Numerical.Limiter", valueOrFirst(getLimiterValueList(), 4))
ORVEL_SOLVER_OPTION(ConvectionFlux, "Numerical.ConvectionFlux", firstOf(getConvectionFluxValueList()))
ORVEL_SOLVER_OPTION(ConvectionJacobian, "Numerical.ConvectionJacobian", firstOf(getConvectionJacobianValueList()))
ORVEL_SOLVER_OPTION(SpatialOrderSubType, "Numerical.SpatialOrderSubType", firstOf(getOrderSubTypeValueList()))
ORVEL_SOLVER_OPTION(TurbModel, "Turb.TurbModel", firstOf(getTurbModelValueList()))
ORVEL_SOLVER_OPTION(TurbScheme, "Turb.TurbScheme", firstOf(getTurbSchemeValueList()))
ORVEL_SOLVER_OPTION(TurbLimiter, "Turb.TurbLimiter", firstOf(getTurbLimiterValueList()))
ORVEL_SOLVER_OPTION(ThermalRelaxation, "Vyre.ThermalRelaxation", valueOrFirst(getThermalRelaxationValueList(), 0))
ORVEL_SOLVER_OPTION(MassDiffusion, "Vyre.MassDiffusion", firstOf(getMassDiffusionValueList()))
ORVEL_SOLVER_OPTION(ChemicalKinetics, "Vyre.ChemicalKinetics", firstOf(getChemicalKineticsValueList()))
ORVEL_SOLVER_OPTION(ThermodynamicalProperties, "Vyre.ThermodynamicalProperties",
                    firstOf(getThermodynamicalPropertiesValueList()))
ORVEL_SOLVER_OPTION(TransportModel, "Vyre.TransportModel", firstOf(getTransportModelValueList()))
ORVEL_SOLVER_OPTION(ViscousModel, "Vyre.ViscousModel", firstOf(getViscousModelValueList()))
ORVEL_SOLVER_OPTION(ChemicalEquillibrium, "Vyre.ChemicalEquillibrium",
                    firstOf(getChemicalEquillibriumValueList()))
ORVEL_SOLVER_OPTION(NeqLimiter, "Vyre.NeqLimiter", valueOrFirst(getNeqLimiterValueList(), 4))
ORVEL_SOLVER_OPTION(NeqScheme, "Vyre.NeqScheme", valueOrFirst(getNeqSchemeValueList(), 2))

#undef ORVEL_SOLVER_OPTION

// ---- Plain keys with accessors ---------------------------------------------

#define ORVEL_SOLVER_STRING(Name, key)                                                                        \
    QString CSolver::get##Name() const { return getParameterString(QStringLiteral(key), QString()); }        \
    void CSolver::set##Name(const QString& value) { setParameter(QStringLiteral(key), value, QString()); }

ORVEL_SOLVER_STRING(ReactionFile, "Vyre.ReactionFile")
ORVEL_SOLVER_STRING(CanteraDBFile, "Vyre.CanteraDBFile")
ORVEL_SOLVER_STRING(KestalDBPath, "Vyre.KestalDBPath")
ORVEL_SOLVER_STRING(WallDistanceSave, "Chimera.WallDistanceSave")
ORVEL_SOLVER_STRING(WallDistanceLoad, "Chimera.WallDistanceLoad")
ORVEL_SOLVER_STRING(ChimeraSave, "Chimera.ChimeraSave")
ORVEL_SOLVER_STRING(ChimeraLoad, "Chimera.ChimeraLoad")

#undef ORVEL_SOLVER_STRING

#define ORVEL_SOLVER_VECTOR(Name, key)                                                                        \
    DVector3D CSolver::get##Name() const { return getParameterDVector3D(QStringLiteral(key), kNotSetVector); } \
    void CSolver::set##Name(DVector3D value) { setParameter(QStringLiteral(key), value, kNotSetVector); }

ORVEL_SOLVER_VECTOR(RefPoint, "Reference.RefPoint")
ORVEL_SOLVER_VECTOR(MomentsLength, "Reference.MomentsLength")
ORVEL_SOLVER_VECTOR(DynamicPressureVelocity, "Reference.DynamicPressureVelocity")

#undef ORVEL_SOLVER_VECTOR

bool CSolver::getExcludedTimeStepCalculation(qint64 direction) const
{
    // The direction number is appended to the key, so each direction has its own flag: direction 2
    // uses "Numerical.ExcludedTimeStepCalculation2". The setter must build the same key.
    return getParameterBool(QStringLiteral("Numerical.ExcludedTimeStepCalculation%1").arg(direction), false);
}

void CSolver::setExcludedTimeStepCalculation(qint64 direction, bool excluded)
{
    setParameter(QStringLiteral("Numerical.ExcludedTimeStepCalculation%1").arg(direction), excluded, false);
}

double CSolver::getFkValue() const
{
    // kNotSet tells the caller that no value was entered; test for it before using the number.
    return getParameterDouble(QStringLiteral("Turb.FkValue"), kNotSet);
}

double CSolver::getGISWallDistanceValue() const
{
    return getParameterDouble(QStringLiteral("Turb.GISWallDistanceValue"), kNotSet);
}

bool CSolver::getCreateKestal() const
{
    return getParameterBool(QStringLiteral("Vyre.CreateKestal"), false);
}

qint64 CSolver::getTabulationResolution() const
{
    // The resolution and the four tabulation limits that follow are separate keys, each with its
    // own default, so a pack may hold some of them and leave the others to the defaults.
    return getParameterInt(QStringLiteral("Vyre.TabulationResolution"), 500);
}

double CSolver::getTabulationPressureMin() const
{
    // With nothing stored, the pressure range is 5000 to 5000000 and the temperature range 50 to
    // 10000.
    return getParameterDouble(QStringLiteral("Vyre.TabulationPressureMin"), 5000.0);
}

double CSolver::getTabulationPressureMax() const
{
    return getParameterDouble(QStringLiteral("Vyre.TabulationPressureMax"), 5000000.0);
}

double CSolver::getTabulationTemperatureMin() const
{
    return getParameterDouble(QStringLiteral("Vyre.TabulationTemperatureMin"), 50.0);
}

double CSolver::getTabulationTemperatureMax() const
{
    return getParameterDouble(QStringLiteral("Vyre.TabulationTemperatureMax"), 10000.0);
}

double CSolver::getSuitabilityValue(qint64 parameter) const
{
    // Without stored weights, SUITABILITY_MAX_DIAGONAL counts with 1 and the other criteria with
    // 0, so the diagonal alone has weight until the user changes it.
    return getParameterDouble(QStringLiteral("Chimera.SuitabilityValue%1").arg(parameter),
                              parameter == SUITABILITY_MAX_DIAGONAL ? 1.0 : 0.0);
}

void CSolver::setSuitabilityValue(qint64 parameter, double weight)
{
    // The default must match the getter's for each parameter. If 0 were passed for the diagonal
    // too, a weight of 0 would count as the default and could read back as 1.
    setParameter(QStringLiteral("Chimera.SuitabilityValue%1").arg(parameter), weight,
                 parameter == SUITABILITY_MAX_DIAGONAL ? 1.0 : 0.0);
}

double CSolver::getInitialTurbCFL() const
{
    return getParameterDouble(QStringLiteral("CFL.InitialTurbCFL"), 1.0);
}

double CSolver::getInitialNeqCFL() const
{
    return getParameterDouble(QStringLiteral("CFL.InitialNeqCFL"), 1.0);
}

QPointF CSolver::getCutoff(qint64 parameter) const
{
    // The point carries a pair of limits: x is the minimum and y the maximum. Both are kNotSet
    // when nothing is stored for the parameter.
    return getParameterQPointF(QStringLiteral("Cutoff.%1").arg(parameter), QPointF(kNotSet, kNotSet));
}

void CSolver::setCutoff(qint64 parameter, double minimum, double maximum)
{
    // The two limits are stored as one value, so setting one of them means passing the other as
    // well; kNotSet can stand for a limit that is left open.
    setParameter(QStringLiteral("Cutoff.%1").arg(parameter), QPointF(minimum, maximum), QPointF(kNotSet, kNotSet));
}

void CSolver::setCutoff(qint64 parameter, QPointF limits)
{
    setCutoff(parameter, limits.x(), limits.y());
}

double CSolver::getUVW(qint64 component) const
{
    // One key per component, such as "Flow.UVW0", with 0.0 for a component that was never set.
    return getParameterDouble(QStringLiteral("Flow.UVW%1").arg(component), 0.0);
}

void CSolver::setUVW(qint64 component, double value)
{
    setParameter(QStringLiteral("Flow.UVW%1").arg(component), value, 0.0);
}

// ---- Components and presets ------------------------------------------------

void CSolver::initializeData()
{
    const qint64 n2 = getComponentNameList().indexOf(QStringLiteral("N2"));
    setParameter(kDominant, static_cast<long long>(n2 >= 0 ? n2 : 0), 0LL);
    // Preset 3 activates the 5-species set. The call resets the dominant component first, so a
    // dominant chosen before it does not outlast it.
    setMCGPreset(3);

    // The return value is the file's position, which the setters below expect; it is not the id in
    // the key. Passing true also gives the file one data row.
    const qint64 cells = addOutputFile(true);
    setOutputFileName(cells, QStringLiteral("global_c"));
    // Only the cell file needs this call, because writing on nodes is the default and the second
    // file keeps it.
    setOutputFileWriteOnNodes(cells, false);
    setOutputFileParameterList(cells, {QStringLiteral("ORVEL.ERR")});

    const qint64 nodes = addOutputFile(true);
    setOutputFileName(nodes, QStringLiteral("global_n"));
    setOutputFileParameterList(nodes, {QStringLiteral("xyzb")});

    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("global"));
    setLogFileParameterList(log, {QStringLiteral("default"), QStringLiteral("ITIME"), QStringLiteral("STIME")});
    // Entry k of this list is the scope of entry k in the parameter list, so both need the same
    // length. Here three parameters get three times -1, the value used for no particular item.
    setLogFileScopeIdList(log, {-1, -1, -1});
}

// Stores the preset and, for those with a fixed species set, replaces the active components by
// that set. Earlier choices of active components are lost, while the stored fractions are left
// alone.
void CSolver::setMCGPreset(qint64 preset)
{
    setParameter(QStringLiteral("Vyre.MCGPreset"), static_cast<long long>(preset), 3LL);
    if (preset == 0 || preset == 6 || preset == 7) {
        return; // custom and Cantera presets keep the active components
    }
    // Has to run before the loop. It leaves the dominant component at -1, so the first id
    // activated below becomes dominant through setComponentActive.
    resetComponents();
    // Presets 4 and 5 use the 11-species set; any other value that gets this far, such as 3, uses
    // the 5-species set.
    const QVector<qint64>& set = (preset == 4 || preset == 5) ? getComponent11Species() : getComponent5Species();
    for (qint64 id : set) {
        setComponentActive(id, true);
    }
    // Without a species set (the database did not load) nothing is active
    // and no component is dominant.
    if (!set.isEmpty() && !set.contains(getDominantComponent())) {
        setParameter(kDominant, static_cast<long long>(set.first()), 0LL);
    }
}

// Changes one flag and keeps the dominant component in step: the first component activated becomes
// dominant, and switching off the dominant one passes the role to the first still active, or to -1
// if there is none.
void CSolver::setComponentActive(qint64 componentId, bool active)
{
    // The flag is written before the active list is read, so that a component being switched off
    // is no longer a candidate for its own succession. This relies on a write of the default
    // value, false, removing the key.
    setParameter(componentActiveKey(componentId), active, false);
    const qint64 dominant = getDominantComponent();
    if (active && dominant == -1) {
        setParameter(kDominant, static_cast<long long>(componentId), 0LL);
    } else if (!active && componentId == dominant) {
        const QVector<qint64> activeList = getActiveComponentList();
        setParameter(kDominant, static_cast<long long>(activeList.isEmpty() ? -1 : activeList.first()), 0LL);
    }
}

void CSolver::resetComponents()
{
    clearSubParameter(kActive);
    // -1 means no dominant component. It has to be written out, because an absent key reads as
    // component 0.
    setParameter(kDominant, -1LL, 0LL);
}

QVector<qint64> CSolver::getActiveComponentList() const
{
    // Lists the ids that have a key under the group without looking at the flag values, so an
    // inactive component must have no key there.
    return getSubParameterIdList(kActive);
}

bool CSolver::getComponentActive(qint64 componentId) const
{
    return getParameterBool(componentActiveKey(componentId), false);
}

qint64 CSolver::getDominantComponent() const
{
    // Absent reads as component 0, while a stored -1 means none; callers must handle -1 before
    // using the result as an index.
    return getParameterInt(kDominant, 0);
}

double CSolver::getComponentFraction(qint64 componentId) const
{
    return getParameterDouble(componentFractionKey(componentId), componentFractionDefault(componentId));
}

void CSolver::setComponentFraction(qint64 componentId, double fraction)
{
    // The default depends on the component: 22 is the default for O2 but an ordinary stored value
    // for the others. Both accessors take it from componentFractionDefault so that they agree.
    setParameter(componentFractionKey(componentId), fraction, componentFractionDefault(componentId));
}

// ---- Output and log files ----------------------------------------------------

qint64 CSolver::idAt(const QString& prefix, qint64 position) const
{
    const QVector<long long> ids = getSubParameterIdList(prefix);
    return position >= 0 && position < ids.size() ? ids.at(static_cast<int>(position)) : -1;
}

// A position without a file gives "Output.-1". Reading below that key yields defaults, but writing
// would create a group, so code that writes checks the id first.
QString CSolver::outputKey(qint64 filePosition) const
{
    return QStringLiteral("Output.%1").arg(idAt(QStringLiteral("Output"), filePosition));
}

// Resolves two positions in turn, first the file's and then the row's within that file, to a key
// such as "Output.2.Data.0".
QString CSolver::outputDataKey(qint64 filePosition, qint64 dataPosition) const
{
    const QString file = outputKey(filePosition);
    return QStringLiteral("%1.Data.%2").arg(file).arg(idAt(file + QStringLiteral(".Data"), dataPosition));
}

QString CSolver::logKey(qint64 filePosition) const
{
    return QStringLiteral("Log.%1").arg(idAt(QStringLiteral("Log"), filePosition));
}

// Creates a new group under the prefix and returns its position, not its id.
qint64 CSolver::appendEntry(const QString& prefix)
{
    const QVector<long long> ids = getSubParameterIdList(prefix);
    const qint64 position = ids.size();
    // One above the last id, so gaps are not refilled: after ids 0 and 2 the new entry gets id 3
    // at position 2. The ids must come in ascending order for the new one to be free and last.
    const qint64 id = ids.isEmpty() ? 0 : ids.last() + 1;
    // This write is what brings the entry into being; without a stored key the new id would not
    // show up in the id list.
    setParameter(QStringLiteral("%1.%2.Junk").arg(prefix).arg(id), kJunk, QString());
    return position;
}

qint64 CSolver::addOutputFile(bool withData)
{
    const qint64 position = appendEntry(QStringLiteral("Output"));
    if (withData) {
        // The new file is the last one, so the position just returned is still valid for adding
        // its row.
        addOutputFileData(position);
    }
    return position;
}

qint64 CSolver::addOutputFileData(qint64 filePosition)
{
    // Without this check, a bad file position would put a row under "Output.-1" and so create a
    // file of that name.
    if (getOutputFileId(filePosition) < 0) {
        return -1;
    }
    return appendEntry(outputKey(filePosition) + QStringLiteral(".Data"));
}

// Adds many rows with one reading of the id list, where single calls would look up ids again for
// each row and field. Returns the position of the first new row, or -1 if the file does not exist.
qint64 CSolver::addOutputFileDataRows(qint64 filePosition, const QVector<SOutputFileDataRow>& rows)
{
    const qint64 fileId = getOutputFileId(filePosition);
    if (fileId < 0) {
        return -1;
    }
    const QString prefix = QStringLiteral("Output.%1.Data").arg(fileId);
    const QVector<long long> ids = getSubParameterIdList(prefix);
    // Numbering goes on from the last id as in appendEntry and then counts up locally: after ids 0
    // and 1, three rows get 2, 3 and 4.
    qint64 id = ids.isEmpty() ? 0 : ids.last() + 1;
    for (const SOutputFileDataRow& row : rows) {
        const QString key = QStringLiteral("%1.%2.").arg(prefix).arg(id++);
        setParameter(key + QStringLiteral("Junk"), kJunk, QString());
        // Field names and defaults here must match those of the OutputFileData accessors further
        // down, which read these rows back.
        setParameter(key + QStringLiteral("ScopeId"), static_cast<long long>(row.scopeId), -1LL);
        setParameter(key + QStringLiteral("IJKMin"), row.ijkMin, kOneIJK);
        setParameter(key + QStringLiteral("IJKMax"), row.ijkMax, kOneIJK);
        setParameter(key + QStringLiteral("Type"), static_cast<long long>(row.type), 0LL);
        setParameter(key + QStringLiteral("BCType"), static_cast<long long>(row.bcType), 0LL);
    }
    // The count was taken before the loop and so equals the position of the first added row. An
    // empty rows list adds nothing and returns the current count.
    return ids.size();
}

qint64 CSolver::addLogFile()
{
    return appendEntry(QStringLiteral("Log"));
}

void CSolver::removeOutputFile(qint64 filePosition)
{
    // An unknown position is ignored. After a removal the later files move down by one position,
    // so positions held by a caller have to be fetched again, while ids stay as they are.
    if (getOutputFileId(filePosition) >= 0) {
        clearSubParameter(outputKey(filePosition));
    }
}

void CSolver::removeOutputFileData(qint64 filePosition, qint64 dataPosition)
{
    // The row id is -1 for a missing file as well as for a missing row, so this one test covers
    // both.
    if (getOutputFileDataId(filePosition, dataPosition) >= 0) {
        clearSubParameter(outputDataKey(filePosition, dataPosition));
    }
}

void CSolver::removeLogFile(qint64 filePosition)
{
    if (getLogFileId(filePosition) >= 0) {
        clearSubParameter(logKey(filePosition));
    }
}

qint64 CSolver::getOutputFileCount() const
{
    return getSubParameterIdList(QStringLiteral("Output")).size();
}

qint64 CSolver::getOutputFileId(qint64 filePosition) const
{
    return idAt(QStringLiteral("Output"), filePosition);
}

qint64 CSolver::getOutputFileDataCount(qint64 filePosition) const
{
    // A missing file counts as having no rows, which lets callers loop over the result without
    // checking the file first.
    if (getOutputFileId(filePosition) < 0) {
        return 0;
    }
    return getSubParameterIdList(outputKey(filePosition) + QStringLiteral(".Data")).size();
}

qint64 CSolver::getOutputFileDataId(qint64 filePosition, qint64 dataPosition) const
{
    if (getOutputFileId(filePosition) < 0) {
        return -1;
    }
    return idAt(outputKey(filePosition) + QStringLiteral(".Data"), dataPosition);
}

qint64 CSolver::getLogFileCount() const
{
    return getSubParameterIdList(QStringLiteral("Log")).size();
}

qint64 CSolver::getLogFileId(qint64 filePosition) const
{
    return idAt(QStringLiteral("Log"), filePosition);
}

// A write to a position past the end would create a group named "-1" that
// later reads as a file or row of its own; such writes are dropped.
#define ORVEL_SOLVER_FILE_FIELD(Name, Type, ParamType, keyOf, validOf, Read, field, def, Args, ArgNames)        \
    Type CSolver::get##Name Args const { return Read(keyOf ArgNames + QStringLiteral("." field), def); }       \
    void CSolver::set##Name(ORVEL_SOLVER_APPEND Args, ParamType value)                                         \
    {                                                                                                          \
        if (validOf ArgNames >= 0) {                                                                           \
            setParameter(keyOf ArgNames + QStringLiteral("." field), value, def);                               \
        }                                                                                                      \
    }
// Strips the parentheses from an argument list, so that the setter can put its value parameter
// after the position parameters.
#define ORVEL_SOLVER_APPEND(...) __VA_ARGS__

// The lists are kept in parentheses so that the comma in the two-position form does not split the
// macro argument. The name lists also serve directly as call arguments after outputKey or
// getOutputFileId.
#define ORVEL_FILE_ARGS (qint64 filePosition)
#define ORVEL_FILE_NAMES (filePosition)
#define ORVEL_DATA_ARGS (qint64 filePosition, qint64 dataPosition)
#define ORVEL_DATA_NAMES (filePosition, dataPosition)

// Getter and setter share the field name and default. Only the setter checks the position; a
// getter given a bad one finds nothing stored and returns the default. Defaults differ between
// groups: WriteEvery is 1 for an output file and 0 for a log file.
ORVEL_SOLVER_FILE_FIELD(OutputFileType, qint64, qint64, outputKey, getOutputFileId, getParameterInt, "Type", 0LL,
                        ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileWriteOnNodes, bool, bool, outputKey, getOutputFileId, getParameterBool,
                        "WriteOnNodes", true, ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileWriteEvery, qint64, qint64, outputKey, getOutputFileId, getParameterInt,
                        "WriteEvery", 1LL, ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileWriteEveryAmount, qint64, qint64, outputKey, getOutputFileId, getParameterInt,
                        "WriteEveryAmount", 1LL, ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileOverwrite, qint64, qint64, outputKey, getOutputFileId, getParameterInt,
                        "Overwrite", 0LL, ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
// Whether the output's functions go into one file (true) or one file each.
ORVEL_SOLVER_FILE_FIELD(OutputFileIsCombined, bool, bool, outputKey, getOutputFileId, getParameterBool, "IsCombined",
                        true, ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileParameterList, QStringList, const QStringList&, outputKey, getOutputFileId,
                        getParameterStringList, "ParameterList", QStringList(), ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileDataScopeId, qint64, qint64, outputDataKey, getOutputFileDataId, getParameterInt,
                        "ScopeId", -1LL, ORVEL_DATA_ARGS, ORVEL_DATA_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileDataIJKMin, IVector3D, IVector3D, outputDataKey, getOutputFileDataId,
                        getParameterIVector3D, "IJKMin", kOneIJK, ORVEL_DATA_ARGS, ORVEL_DATA_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileDataIJKMax, IVector3D, IVector3D, outputDataKey, getOutputFileDataId,
                        getParameterIVector3D, "IJKMax", kOneIJK, ORVEL_DATA_ARGS, ORVEL_DATA_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileDataType, qint64, qint64, outputDataKey, getOutputFileDataId, getParameterInt,
                        "Type", 0LL, ORVEL_DATA_ARGS, ORVEL_DATA_NAMES)
ORVEL_SOLVER_FILE_FIELD(OutputFileDataBCType, qint64, qint64, outputDataKey, getOutputFileDataId, getParameterInt,
                        "BCType", 0LL, ORVEL_DATA_ARGS, ORVEL_DATA_NAMES)
ORVEL_SOLVER_FILE_FIELD(LogFileName, QString, const QString&, logKey, getLogFileId, getParameterString, "Name",
                        QString(), ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(LogFileWriteEvery, qint64, qint64, logKey, getLogFileId, getParameterInt, "WriteEvery", 0LL,
                        ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(LogFileParameterList, QStringList, const QStringList&, logKey, getLogFileId,
                        getParameterStringList, "ParameterList", QStringList(), ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)
ORVEL_SOLVER_FILE_FIELD(LogFileScopeIdList, QVector<qint64>, const QVector<qint64>&, logKey, getLogFileId,
                        getParameterIntList, "ScopeIdList", QVector<qint64>(), ORVEL_FILE_ARGS, ORVEL_FILE_NAMES)

#undef ORVEL_SOLVER_FILE_FIELD
#undef ORVEL_SOLVER_APPEND

// The name alone reads and writes with different defaults: a file without a
// name shows "NONAME", while clearing the name removes the stored text.
QString CSolver::getOutputFileName(qint64 filePosition) const
{
    // A position without a file also reads as "NONAME", so use getOutputFileId to tell a missing
    // file from an unnamed one.
    return getParameterString(outputKey(filePosition) + QStringLiteral(".Name"), QStringLiteral("NONAME"));
}

void CSolver::setOutputFileName(qint64 filePosition, const QString& name)
{
    if (getOutputFileId(filePosition) >= 0) {
        setParameter(outputKey(filePosition) + QStringLiteral(".Name"), name, QString());
    }
}

#undef ORVEL_FILE_ARGS
#undef ORVEL_FILE_NAMES
#undef ORVEL_DATA_ARGS
#undef ORVEL_DATA_NAMES

// ---- CFL ramps -------------------------------------------------------------

void CSolver::setCFLList(qint64 ramp, const QVector<SCFL>& rows)
{
    const QString group = QStringLiteral("CFL.List%1").arg(ramp);
    // Clearing first keeps old rows from surviving: without it, writing 3 rows over 5 would leave
    // rows 3 and 4 of the old ramp.
    clearSubParameter(group);
    for (int r = 0; r < rows.size(); ++r) {
        const QString row = QStringLiteral("%1.%2.").arg(group).arg(r);
        // The defaults passed here are deliberately not the ones getCFLList reads with. A common
        // row, such as growth 0, iteration 100 and CFL 1.0, thus still differs from them and is
        // stored, which keeps the row in the list.
        setParameter(row + QStringLiteral("Growth"), static_cast<long long>(rows.at(r).growth), 999999LL);
        setParameter(row + QStringLiteral("Iteration"), static_cast<long long>(rows.at(r).iteration), 999999LL);
        setParameter(row + QStringLiteral("CFL"), rows.at(r).cfl, kNotSet);
    }
}

QVector<SCFL> CSolver::getCFLList(qint64 ramp) const
{
    const QString group = QStringLiteral("CFL.List%1").arg(ramp);
    QVector<SCFL> rows;
    // Rows are found by the names present in the group, in the order the pack lists them; a ramp
    // that was never set gives an empty list.
    for (const QString& name : getSubParameterNameList(group)) {
        const QString row = QStringLiteral("%1.%2.").arg(group, name);
        SCFL cfl;
        // A field missing from a row is filled in on its own: growth 0, iteration 100 or CFL 1.0.
        cfl.growth = static_cast<Growth_e>(getParameterInt(row + QStringLiteral("Growth"), 0));
        cfl.iteration = getParameterInt(row + QStringLiteral("Iteration"), 100);
        cfl.cfl = getParameterDouble(row + QStringLiteral("CFL"), 1.0);
        rows.append(cfl);
    }
    return rows;
}

// ---- Item removal, clamping and mirroring ------------------------------------

void CSolver::itemIdDeleted(qint64 itemId)
{
    for (qint64 file = 0; file < getOutputFileCount(); ++file) {
        // Runs from the last row to the first, because removing a row shifts the positions of
        // those after it; going forward would skip the row that moves into the gap.
        for (qint64 row = getOutputFileDataCount(file) - 1; row >= 0; --row) {
            if (getOutputFileDataScopeId(file, row) == itemId) {
                removeOutputFileData(file, row);
            }
        }
    }
    for (qint64 file = 0; file < getLogFileCount(); ++file) {
        QVector<qint64> scopes = getLogFileScopeIdList(file);
        QStringList parameters = getLogFileParameterList(file);
        // Scope and parameter lists are paired by index, so both lose the same entry. Deleting
        // item 7 from scopes {-1, 7, -1} with parameters {A, B, C} leaves {-1, -1} and {A, C}.
        // Going backwards keeps the remaining indices valid.
        for (int k = scopes.size() - 1; k >= 0; --k) {
            if (scopes.at(k) == itemId) {
                scopes.remove(k);
                // The parameter list may be shorter than the scope list, in which case there is no
                // partner to remove.
                if (k < parameters.size()) {
                    parameters.removeAt(k);
                }
            }
        }
        setLogFileScopeIdList(file, scopes);
        setLogFileParameterList(file, parameters);
    }
}

// Looks the item up in the simulation this solver belongs to. On false, dimension is left
// untouched, so it may be used only after a true result.
bool CSolver::findZoneDimension(qint64 itemId, IVector3D& dimension) const
{
    // The owning simulation is known only by the id stored in the pack; without that key the
    // lookup is made with -1.
    ISimulation* simulation = SimulationManager()->getSimulation(getParameterInt(kSimulationId, -1));
    if (!simulation) {
        return false;
    }
    CItem* item = simulation->getItem(itemId, -1);
    if (!item) {
        return false;
    }
    dimension = item->getDimension();
    return true;
}

// Fits the IJK ranges of output rows to the current size of their zones, for one zone or, with
// zoneId -1, for all of them.
void CSolver::clampData(qint64 zoneId)
{
    if (!SimulationManager()->getSimulation(getParameterInt(kSimulationId, -1))) {
        return;
    }
    for (qint64 file = 0; file < getOutputFileCount(); ++file) {
        for (qint64 row = getOutputFileDataCount(file) - 1; row >= 0; --row) {
            const qint64 scope = getOutputFileDataScopeId(file, row);
            IVector3D dimension;
            // Rows without a zone have a negative scope and are skipped, as are rows whose item is
            // not found. The lookup stands last so that it runs only for rows that matter, and
            // dimension is filled once the condition has failed.
            if (scope < 0 || (zoneId != -1 && zoneId != scope) || !findZoneDimension(scope, dimension)) {
                continue;
            }
            const QString key = outputDataKey(file, row);
            // Each index is held between 1 and the zone's size in its direction: if a zone shrinks
            // to 33 in I, an end at I = 65 comes down to 33.
            clampParameter(key + QStringLiteral(".IJKMin"), kOneIJK, dimension, kOneIJK);
            clampParameter(key + QStringLiteral(".IJKMax"), kOneIJK, dimension, kOneIJK);
        }
    }
}

// Mirrors the ranges of a zone's output rows after its index direction was reversed, so that they
// still cover the same cells or nodes.
void CSolver::applyConvertOnValues(qint64 zoneId, qint64 direction)
{
    // The direction is used as an index into a three-component vector, so anything outside 0 to 2
    // is turned away, and this happens before the narrowing to int below.
    if (zoneId < 0 || direction < 0 || direction > 2
        || !SimulationManager()->getSimulation(getParameterInt(kSimulationId, -1))) {
        return;
    }
    const int d = static_cast<int>(direction);
    for (qint64 file = 0; file < getOutputFileCount(); ++file) {
        for (qint64 row = getOutputFileDataCount(file) - 1; row >= 0; --row) {
            IVector3D dimension;
            if (getOutputFileDataScopeId(file, row) != zoneId || !findZoneDimension(zoneId, dimension)) {
                continue;
            }
            IVector3D minimum = getOutputFileDataIJKMin(file, row);
            IVector3D maximum = getOutputFileDataIJKMax(file, row);
            // The old minimum is kept because the next line overwrites it, and the new maximum is
            // computed from it.
            const long long oldMin = minimum[d];
            // Index i becomes dimension - i + 1, which also swaps the ends and keeps minimum below
            // maximum. With size 10, the range 2 to 4 becomes 7 to 9, and the full range 1 to 10
            // stays as it is.
            minimum[d] = dimension[d] - maximum[d] + 1;
            maximum[d] = dimension[d] - oldMin + 1;
            setOutputFileDataIJKMin(file, row, minimum);
            setOutputFileDataIJKMax(file, row, maximum);
        }
    }
}
