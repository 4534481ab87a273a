// CDravoSolver: the defaults of a new case, the materials and their ablation
// components, and the solver sections of the Dravo input file.
#include "modules/unstructured/dravo/dravosolver.h"

#include "modules/nubra/solver/inputfiletext.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QTextStream>

#include <functional>

namespace {
// The parameter group of the materials. Their values lie under "Material.<id>.<field>", and the
// ids found in the group are the list of materials.
const QString kMaterial = QStringLiteral("Material");
// The mark of a real that was never set, used as the default of the getters and tested with == and
// != before a line is written. The number is a whole one that a double holds exactly, so the exact
// comparison works; it is reserved and can't serve as a real value.
constexpr double kUnset = 999999.0;
// The integer counterpart, with two uses: it fills the second and third part of a scope that
// applies to the whole case, and it marks an unset heat-transfer constant.
constexpr qint64 kAny = 999999;

// Reals of the input file: six significant digits in the shorter of fixed and
// exponent notation, whatever the locale.
QString real(double value) { return QString::number(value, 'g', 6); }

// A word of a table by stored index; empty outside the table.
QString wordAt(const QStringList& words, qint64 index)
{
    // The casts turn a negative index into a huge number, so one comparison rejects both ends: -1
    // becomes 18446744073709551615 and gives the empty word.
    return quint64(index) < quint64(words.size()) ? words.at(int(index)) : QString();
}

// "\t-<word>\n" for a choice; a choice without a word gives no line.
void writeWordLine(QTextStream& stream, const QString& word)
{
    if (!word.isEmpty())
        stream << "\t-" << word << "\n";
}

// The two empty lines and the three-line banner that open a section.
void writeBanner(QTextStream& stream, const char* rule, const char* title)
{
    stream << "\n\n" << rule << "\n" << title << "\n" << rule << "\n";
}

// One "\t-<word> <file> <names...>" line per file with parameters for the
// scope, then one empty line when any was written.
void writeScopeGroup(QTextStream& stream, const char* word, qint64 count,
                     const std::function<QStringList(qint64)>& names, const std::function<QString(qint64)>& file)
{
    bool written = false;
    for (qint64 index = 0; index < count; ++index) {
        const QStringList chosen = names(index);
        // A file without parameters for this scope gets no line and doesn't count for the closing
        // empty line.
        if (chosen.isEmpty())
            continue;
        // With two log files of which only the second, "conv", has the names a and b, the group is
        // the single line "-log conv a b" and one empty line.
        stream << "\t-" << word << " " << nubraLineText(file(index));
        for (const QString& name : chosen)
            stream << " " << nubraLineText(name);
        stream << "\n";
        written = true;
    }
    if (written)
        stream << "\n";
}

// The linear-solver systems in the order of the Krylov section, with the
// word of their keys and options.
const char* const kKrylovSystems[] = {"decomposition", "energy_eq", "gas_typeI", "grid_movement"};
} // namespace

// Each add method returns the index that the setters after it need. The method adds and doesn't
// reset: a second call would append another "Material 1", so it belongs to a new, empty settings
// object.
void CDravoSolver::initializeData()
{
    setMaterialName(addMaterial(), QStringLiteral("Material 1"));
    setOutputFileName(addOutputFile(), QStringLiteral("plot"));
    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("convergence"));
    setLogFileWriteToScreen(log, true);
    setTableFileName(addTableFile(), QStringLiteral("table"));
}

// ---- Materials ---------------------------------------------------------------------

QString CDravoSolver::materialKey(qint64 index, const char* field) const
{
    // Takes the position in the list, not the id. The two differ once a material before it has
    // been removed.
    return fileKey(kMaterial, index, QLatin1String(field));
}

// Returns the index of the new material, which is the old count because the new id goes to the end
// of the list.
qint64 CDravoSolver::addMaterial()
{
    const qint64 count = getMaterialCount();
    // The new id is one above the last one, not the count: with the ids 0 and 2 left, the new
    // material gets id 3 and index 2. This counts on the ids being listed in ascending order. The
    // junk entry gives the id a stored value, so that the material is listed before any of its
    // fields is set.
    setParameter(QStringLiteral("Material.%1.junk").arg(fileId(kMaterial, count - 1) + 1), QStringLiteral("Junk"),
                 QString());
    return count;
}

void CDravoSolver::removeMaterial(qint64 index)
{
    // An index outside the list has a negative id and changes nothing.
    if (getMaterialId(index) < 0)
        return;
    // Clears everything below the id, the ablation components included. The materials behind it
    // move up one index but keep their ids, so an index held by a caller must be looked up again.
    clearSubParameter(QStringLiteral("Material.%1").arg(getMaterialId(index)));
}

qint64 CDravoSolver::getMaterialCount() const { return getSubParameterIdList(kMaterial).size(); }
qint64 CDravoSolver::getMaterialId(qint64 index) const { return fileId(kMaterial, index); }

QString CDravoSolver::getMaterialName(qint64 index) const
{
    return getParameterString(materialKey(index, "Name"), QString());
}
void CDravoSolver::setMaterialName(qint64 index, const QString& name)
{
    // The setters of a material share this guard: without it a write to a bad index would go under
    // a material that doesn't exist.
    if (getMaterialId(index) < 0)
        return;
    setParameter(materialKey(index, "Name"), name, QString());
}

// The list holds item ids of the case and not positions. They are resolved only at export, where
// an id without an item is passed over.
QVector<qint64> CDravoSolver::getMaterialBlockList(qint64 index) const
{
    const QVector<long long> ids = getParameterIntList(materialKey(index, "BlockList"), QVector<long long>());
    return QVector<qint64>(ids.begin(), ids.end());
}
void CDravoSolver::setMaterialBlockList(qint64 index, const QVector<qint64>& itemIds)
{
    if (getMaterialId(index) < 0)
        return;
    setParameter(materialKey(index, "BlockList"), QVector<long long>(itemIds.begin(), itemIds.end()),
                 QVector<long long>());
}

// Makes one getter and one setter per field. The field word gives both the method name and the
// key, so PermV yields getMaterialPermV() and a value stored under "PermV"; renaming it would lose
// the values of saved cases. Getter and setter take the same default, which keeps "not set" the
// same for both.
#define MATERIAL_ACCESSORS(Field, Type, Argument, Getter, Def)                                              \
    Type CDravoSolver::getMaterial##Field(qint64 index) const { return Getter(materialKey(index, #Field), Def); } \
    void CDravoSolver::setMaterial##Field(qint64 index, Argument value)                                       \
    {                                                                                                        \
        if (getMaterialId(index) < 0)                                                                        \
            return;                                                                                          \
        setParameter(materialKey(index, #Field), value, Type(Def));                                         \
    }
// The tables default to an empty text and the reals to kUnset; the export leaves out the line of a
// field that still has its default.
MATERIAL_ACCESSORS(VirginTable, QString, const QString&, getParameterString, QString())
MATERIAL_ACCESSORS(CharTable, QString, const QString&, getParameterString, QString())
MATERIAL_ACCESSORS(GasTable, QString, const QString&, getParameterString, QString())
MATERIAL_ACCESSORS(BTable, QString, const QString&, getParameterString, QString())
MATERIAL_ACCESSORS(PermV, double, double, getParameterDouble, kUnset)
MATERIAL_ACCESSORS(PermC, double, double, getParameterDouble, kUnset)
MATERIAL_ACCESSORS(Porosity, double, double, getParameterDouble, kUnset)
#undef MATERIAL_ACCESSORS

// ---- Ablation components -------------------------------------------------------------

QString CDravoSolver::componentKey(qint64 materialIndex, qint64 componentIndex, const char* field) const
{
    // The material's id first, then the component's: a name is never
    // scanned for placeholders.
    return QStringLiteral("Material.%1.AblationComponent.").arg(getMaterialId(materialIndex)) +
           QString::number(getAblationComponentId(materialIndex, componentIndex)) + QLatin1Char('.') +
           QLatin1String(field);
}

// Returns the new component's index within its material, or -1 when the material index is out of
// range.
qint64 CDravoSolver::addMaterialAblationFile(qint64 materialIndex)
{
    // A component of no material would make a material "-1".
    if (getMaterialId(materialIndex) < 0)
        return -1;
    const qint64 count = getAblationComponentCount(materialIndex);
    // Without components the index -1 gives the id -1, so the first component gets id 0. With the
    // ids 0, 1 and 4 the next one is 5, at index 3.
    const qint64 id = getAblationComponentId(materialIndex, count - 1) + 1;
    // As with a material, the junk entry makes the component count before it has a row.
    setParameter(QStringLiteral("Material.%1.AblationComponent.").arg(getMaterialId(materialIndex)) +
                     QString::number(id) + QStringLiteral(".junk"),
                 QStringLiteral("Junk"), QString());
    return count;
}

// Works on the first material of the list, whatever its id, and returns -1 when there is none.
qint64 CDravoSolver::addAblationFile() { return addMaterialAblationFile(0); }

void CDravoSolver::removeMaterialAblationFile(qint64 materialIndex, qint64 componentIndex)
{
    // Covers both indexes: a bad material index leads to the group of material -1, which has no
    // components, so the id comes back as -1.
    if (getAblationComponentId(materialIndex, componentIndex) < 0)
        return;
    clearSubParameter(QStringLiteral("Material.%1.AblationComponent.").arg(getMaterialId(materialIndex)) +
                      QString::number(getAblationComponentId(materialIndex, componentIndex)));
}

// A material index outside the list gives 0, since nothing is stored under material -1; loops over
// the components then simply don't run.
qint64 CDravoSolver::getAblationComponentCount(qint64 materialIndex) const
{
    return getSubParameterIdList(QStringLiteral("Material.%1.AblationComponent").arg(getMaterialId(materialIndex)))
        .size();
}

qint64 CDravoSolver::getAblationComponentId(qint64 materialIndex, qint64 componentIndex) const
{
    const QVector<long long> ids =
        getSubParameterIdList(QStringLiteral("Material.%1.AblationComponent").arg(getMaterialId(materialIndex)));
    // The unsigned comparison rejects negative indexes too. The -1 is what the other component
    // methods test for.
    return quint64(componentIndex) < quint64(ids.size()) ? ids.at(int(componentIndex)) : -1;
}

// The row holds seven texts in a fixed order: rv, rc, A, T, psi, T.react, gamma. A new component
// has an empty row.
QStringList CDravoSolver::getAblationComponentParameterList(qint64 materialIndex, qint64 componentIndex) const
{
    return getParameterStringList(componentKey(materialIndex, componentIndex, "ParameterList"), QStringList());
}

void CDravoSolver::setAblationComponentParameterList(qint64 materialIndex, qint64 componentIndex,
                                                     const QStringList& row)
{
    // Stops a write to a component that doesn't exist, which would otherwise create entries under
    // a negative id. The length of the row isn't checked here; the export skips rows with fewer
    // than seven texts.
    if (getAblationComponentId(materialIndex, componentIndex) < 0)
        return;
    setParameter(componentKey(materialIndex, componentIndex, "ParameterList"), row, QStringList());
}

// ---- Scalars ------------------------------------------------------------------------------

QString CDravoSolver::getSaveDirectory() const
{
    // Empty means that the user chose no folder; the export then writes "./save/".
    return getParameterString(QStringLiteral("Steps.SaveDirectory"), QString());
}
void CDravoSolver::setSaveDirectory(const QString& directory)
{
    setParameter(QStringLiteral("Steps.SaveDirectory"), directory, QString());
}
DVector3D CDravoSolver::getMomentLength() const
{
    // Unset means that all three parts are kUnset. The setter passes the same vector as its
    // default, and the export compares with it as a whole.
    return getParameterDVector3D(QStringLiteral("Ref.MomentLength"), DVector3D(kUnset, kUnset, kUnset));
}
DVector3D CDravoSolver::getMomentPoint() const
{
    return getParameterDVector3D(QStringLiteral("Ref.MomentPoint"), DVector3D(kUnset, kUnset, kUnset));
}
void CDravoSolver::setMomentLength(const DVector3D& value)
{
    setParameter(QStringLiteral("Ref.MomentLength"), value, DVector3D(kUnset, kUnset, kUnset));
}
void CDravoSolver::setMomentPoint(const DVector3D& value)
{
    setParameter(QStringLiteral("Ref.MomentPoint"), value, DVector3D(kUnset, kUnset, kUnset));
}

// ---- Input file --------------------------------------------------------------------------

void CDravoSolver::exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const
{
    // The three groups come in a fixed order: plot, table, log. Each ends with its own empty line,
    // and a scope for which no file has parameters adds nothing to the stream.
    writeScopeGroup(
        stream, "plot", getOutputFileCount(), [&](qint64 i) { return getOutputFileScopeData(i, scope); },
        [&](qint64 i) { return getOutputFileName(i); });
    writeScopeGroup(
        stream, "table", getTableFileCount(), [&](qint64 i) { return getTableFileScopeData(i, scope); },
        [&](qint64 i) { return getTableFileName(i); });
    writeScopeGroup(
        stream, "log", getLogFileCount(), [&](qint64 i) { return getLogFileScopeData(i, scope); },
        [&](qint64 i) { return getLogFileName(i); });
}

// A point is written with all its three coordinates or not at all, so a start point with only X
// and Y set adds no numbers. Each number is followed by a blank, because the caller continues the
// same line.
void CDravoSolver::printPoints(qint64 index, QTextStream& stream) const
{
    if (getTableFileExistStartingPointX(index) && getTableFileExistStartingPointY(index) &&
        getTableFileExistStartingPointZ(index))
        stream << real(getTableFileStartingPointX(index)) << " " << real(getTableFileStartingPointY(index)) << " "
               << real(getTableFileStartingPointZ(index)) << " ";
    if (getTableFileExistEndPointX(index) && getTableFileExistEndPointY(index) && getTableFileExistEndPointZ(index))
        stream << real(getTableFileEndPointX(index)) << " " << real(getTableFileEndPointY(index)) << " "
               << real(getTableFileEndPointZ(index)) << " ";
}

bool CDravoSolver::exportInputFile(QTextStream& stream) const
{
    // The settings know their case only by the id stored in "#SimulationId". The case is needed
    // later to turn the block ids of the materials into names; finding it first means that a
    // failure leaves no solver section in the stream.
    ISimulation* simulation =
        SimulationManager()->getSimulation(getParameterInt(QStringLiteral("#SimulationId"), -1));
    if (!simulation)
        return false;
    // These values are read once because several sections below depend on them. The defaults apply
    // to a case whose settings were never touched.
    const double ts = getParameterDouble(QStringLiteral("Flow.Temperature"), 288.0);
    const double pg = getParameterDouble(QStringLiteral("Flow.Pressure"), 101325.0);
    const qint64 type = getParameterInt(QStringLiteral("Physical.SimulationType"), 0);
    // Type 1 is the only one that brings the ablation sections.
    const bool ablation = type == 1;
    const bool recession = getParameterBool(QStringLiteral("Physical.SurfaceRecession"), true);
    const qint64 eos = getParameterInt(QStringLiteral("Physical.EOS"), 0);
    const qint64 method = getParameterInt(QStringLiteral("Numerical.Method"), 0);
    const qint64 marching = getParameterInt(QStringLiteral("Numerical.TimeMarching"), 0);
    const double relaxation = getParameterDouble(QStringLiteral("Numerical.Relaxation"), kUnset);
    const double converge = getParameterDouble(QStringLiteral("Steps.ResConverge"), 6.0);
    QString eosName = wordAt(getDravoEOSDisplayNameList(), eos);
    // The name is written without blanks so that it stays one word. The section below defines it
    // and the solve section refers to it by "-eos", so both must use this same text.
    eosName.remove(QLatin1Char(' '));

    // Equation of state.
    writeBanner(stream, "!%%%%%%%%%%%%%%%%%%%!", "! Equation Of State !");
    stream << "--equation.of.state\n"
           << "\t-name " << eosName << "\n"
           << "\t-type " << wordAt(getDravoEOSNameList(), eos) << "\n";

    // Plot files.
    writeBanner(stream, "!%%%%%%!", "! Plot !");
    // The empty line comes only between two files, since the banner ends with a line break of its
    // own: one file gives no empty line, three files give two.
    for (qint64 i = 0; i < getOutputFileCount(); ++i) {
        // The scope groups refer to a plot, log or table by this name. They pass it through the
        // same nubraLineText(), so that the definition and the reference agree.
        const QString name = nubraLineText(getOutputFileName(i));
        if (i > 0)
            stream << "\n";
        stream << "--plot\n"
               << "\t-name " << name << "\n"
               << "\t-prefix ./plot/" << name << "\n"
               << "\t-interval " << QString::number(getOutputFileWriteInterval(i)) << "\n";
        // Stamp and format are stored as indexes into word lists; an index without a word drops
        // the line.
        writeWordLine(stream, wordAt(getPositionStampNameOfDravoList(), getOutputFilePositionStamp(i)));
        writeWordLine(stream, wordAt(getDravoFileFormatNameList(), getOutputFileType(i)));
    }

    // Log files.
    writeBanner(stream, "!%%%%%%!", "! Logs !");
    for (qint64 i = 0; i < getLogFileCount(); ++i) {
        const QString name = nubraLineText(getLogFileName(i));
        if (i > 0)
            stream << "\n";
        // Logs give their interval as a word of a list, where plots and tables give a number of
        // steps.
        stream << "--log\n"
               << "\t-name " << name << "\n"
               << "\t-prefix ./log/" << name << "\n"
               << "\t-per " << wordAt(getDravoLogIntervalNameList(), getLogFileWriteInterval(i)) << "\n";
        if (getLogFileWriteToScreen(i))
            stream << "\t-screen\n";
    }

    // Table files.
    writeBanner(stream, "!%%%%%%%!", "! Table !");
    for (qint64 i = 0; i < getTableFileCount(); ++i) {
        const QString name = nubraLineText(getTableFileName(i));
        if (i > 0)
            stream << "\n";
        stream << "--table\n"
               << "\t-name " << name << "\n"
               << "\t-prefix ./table/" << name << "\n"
               << "\t-interval " << QString::number(getTableFileWriteInterval(i)) << "\n";
        writeWordLine(stream, wordAt(getPositionStampNameOfDravoList(), getTableFilePositionStamp(i)));
        writeWordLine(stream, wordAt(getDravoTableShapeNameList(), getTableFileShape(i)));
        const qint64 tableType = getTableFileType(i);
        const QString typeWord = wordAt(getDravoTableTypeNameList(), tableType);
        // A type without a word has no geometry either: the line is left out.
        if (typeWord.isEmpty())
            continue;
        stream << "\t-" << typeWord << " ";
        // The type decides what follows its word: 0 takes the points, 1 the points and then the
        // boundary condition's name, 2 only the name, and any other type just the word. For type 0
        // from (0,0,0) to (1,0,0) the line ends in "0 0 0 1 0 0 ".
        if (tableType == 0 || tableType == 1)
            printPoints(i, stream);
        if (tableType == 1 || tableType == 2)
            stream << nubraLineText(getTableFileBCName(i)) << " ";
        stream << "\n";
    }

    // Ablation systems: the energy equation always, the others in ablation cases.
    struct SSystem
    {
        // The line of the banner above and below the title.
        const char* rule;
        const char* name;
        const char* type;
        // Selects the parameters of the output files that are listed inside this section.
        DravoScope_e scope;
        // Whether this case has the section at all.
        bool written;
        // Whether the heat-transfer constants go into the section.
        bool constants;
        // Whether the common relaxation value applies to the system.
        bool relax;
    };
    // The order here is the order in the file. A case of type 0 gets only energy.eq, type 1 gets
    // all four sections, and type 1 with surface recession switched off gets the first three.
    const SSystem systems[] = {
        {"!%%%%%%%%%%%!", "energy.eq", "ablation.energy.eq", DRAVO_SCOPE_ABLATION_ENERGY_EQ, true, true, true},
        {"!%%%%%%%%%%%%%%%%%%%!", "composition", "ablation.decomposition", DRAVO_SCOPE_ABLATION_DECOMPOSITION,
         ablation, false, true},
        {"!%%%%%%%%%%%%%%%%%%%!", "gas.eq", "ablation.gas", DRAVO_SCOPE_ABLATION_GAS, ablation, false, true},
        {"!%%%%%%%%%%%%%%%%%%%!", "grid.movement", "ablation.grid.movement", DRAVO_SCOPE_ABLATION_GRID_MOVEMENT,
         ablation && recession, false, false},
    };
    for (const SSystem& system : systems) {
        if (!system.written)
            continue;
        writeBanner(stream, system.rule, "! Ablation System !");
        stream << "--system\n"
               << "\t-name " << system.name << "\n"
               << "\t-type " << system.type << "\n";
        // Equation systems belong to the whole case, so the second and third part of the scope are
        // kAny.
        exportScopeDataToInputFile(IVector3D(system.scope, kAny, kAny), stream);
        if (system.constants) {
            const QPair<const char*, const char*> constants[] = {
                {"kappa", "HeatTransfer.Kappa"}, {"rcp", "HeatTransfer.Rcp"}, {"vol.source", "HeatTransfer.VolSource"}};
            for (const auto& constant : constants) {
                // These constants are read and written as integers and compared with kAny, the
                // integer mark, not with kUnset. Each one has its own line, and an unset one has
                // none.
                const qint64 value = getParameterInt(QLatin1String(constant.second), kAny);
                if (value != kAny)
                    stream << "\t-" << constant.first << " " << QString::number(value) << "\n";
            }
        }
        // One value of the case is repeated in each system that takes it; grid movement doesn't.
        if (system.relax && relaxation != kUnset)
            stream << "\t-relax " << real(relaxation) << "\n";
        // The setting holds a positive number and the minus sign is added here: the default 6.0 is
        // written as "-iteration.convergence -6".
        if (converge != kUnset)
            stream << "\t-iteration.convergence -" << real(converge) << "\n";
    }

    // Materials.
    for (qint64 m = 0; m < getMaterialCount(); ++m) {
        // The banner is repeated for each material, so a case without materials has no trace of
        // this section.
        writeBanner(stream, "!%%%%%%%%%%!", "! Material !");
        stream << "--material\n"
               << "\t-name " << nubraLineText(getMaterialName(m)) << "\n";
        // The stored ids may include items that the case no longer has; these are skipped and the
        // remaining blocks are still written.
        for (qint64 itemId : getMaterialBlockList(m))
            if (CItem* item = simulation->getItem(itemId, -1))
                stream << "\t-uns " << nubraLineText(item->getName(0)) << "\n";
        const QString bTable = getMaterialBTable(m);
        if (!bTable.isEmpty())
            stream << "\t-Btable " << nubraLineText(bTable) << "\n";
        // The order of the words is the order of the texts in a component's row; changing one
        // without the other would put values under the wrong word.
        static const char* const componentWords[] = {"rv", "rc", "A", "T", "psi", "T.react", "gamma"};
        for (qint64 c = 0; c < getAblationComponentCount(m); ++c) {
            const QStringList row = getAblationComponentParameterList(m, c);
            // Passes over a component that has no full row yet, and keeps row.at(k) below within
            // the list.
            if (row.size() < 7)
                continue;
            stream << "\t-component ";
            // An empty text leaves out its word as well. The row "1", "", "3" and four empty texts
            // gives "-component rv 1 A 3 component.end".
            for (int k = 0; k < 7; ++k)
                if (!row.at(k).isEmpty())
                    stream << componentWords[k] << " " << nubraLineText(row.at(k)) << " ";
            stream << "component.end\n";
        }
        const QPair<const char*, QString> tables[] = {{"virgin", getMaterialVirginTable(m)},
                                                      {"char", getMaterialCharTable(m)},
                                                      {"gas", getMaterialGasTable(m)}};
        for (const auto& table : tables)
            if (!table.second.isEmpty())
                stream << "\t-" << table.first << " " << nubraLineText(table.second) << "\n";
        const QPair<const char*, double> values[] = {
            {"perm.v", getMaterialPermV(m)}, {"perm.c", getMaterialPermC(m)}, {"porosity", getMaterialPorosity(m)}};
        // A porosity of 0 is a value like any other and is written; only kUnset drops the line.
        for (const auto& value : values)
            if (value.second != kUnset)
                stream << "\t-" << value.first << " " << real(value.second) << "\n";
    }

    // Solve.
    writeBanner(stream, "!%%%%%%%!", "! Solve !");
    // Temperature and pressure are written in every case, set or not. With the defaults the lines
    // read "-Ts 288" and "-Pg 101325", as six significant digits are enough for both.
    stream << "--solve\n"
           << "\t-eos " << eosName << "\n"
           << "\t-Ts " << real(ts) << "\n"
           << "\t-Pg " << real(pg) << "\n";
    const QPair<const char*, const char*> references[] = {{"velocity", "Ref.Velocity"},
                                                          {"longitudinal", "Ref.Length"},
                                                          {"area", "Ref.Area"}};
    // The first text is the word of the input file, the second the key of the setting: Ref.Length
    // is written as "-reference.longitudinal".
    for (const auto& reference : references) {
        const double value = getParameterDouble(QLatin1String(reference.second), kUnset);
        if (value != kUnset)
            stream << "\t-reference." << reference.first << " " << real(value) << "\n";
    }
    const DVector3D unsetPoint(kUnset, kUnset, kUnset);
    const QPair<const char*, DVector3D> points[] = {{"len", getMomentLength()}, {"point", getMomentPoint()}};
    // The vector is compared as a whole, so it is left out only when all three parts are unset.
    for (const auto& point : points)
        if (!(point.second == unsetPoint))
            stream << "\t-reference." << point.first << " " << point.second.toString(QStringLiteral(" ")) << "\n";
    // Method 1 is explicit and every other value counts as implicit. The method's own word follows
    // without a blank, so the two form one word unless the list's text brings a separator.
    stream << "\t-time.march " << (method == 1 ? "explicit" : "implicit")
           << wordAt(getDravoMethodNameList(), method) << "\n";
    // Time marching 1 gets both lines, "-iterations 1000" and "-unsteady 1000 0.1" with the
    // defaults; 0 gets only the iterations, and any other value neither line.
    if (marching == 0 || marching == 1)
        stream << "\t-iterations " << QString::number(getParameterInt(QStringLiteral("Steps.IterationCount"), 1000))
               << "\n";
    if (marching == 1)
        stream << "\t-unsteady " << QString::number(getParameterInt(QStringLiteral("Steps.StepCount"), 1000)) << " "
               << real(getParameterDouble(QStringLiteral("Steps.TimeStep"), 0.1)) << "\n";
    stream << "\t-save " << QString::number(getParameterInt(QStringLiteral("Steps.SaveCheckPointEvery"), 200))
           << "\n";
    const QString saveDirectory = getSaveDirectory();
    // The default folder applies only to an empty setting; any other text is written as given,
    // without a check that the folder exists.
    stream << "\t-save.path " << (saveDirectory.isEmpty() ? QStringLiteral("./save/") : nubraLineText(saveDirectory))
           << "\n";
    // For the types 0 and 1 exactly one of two things is in the file: this line or the
    // grid.movement section. Type 0 gets the line even when the recession setting is on.
    if (type == 0 || !recession)
        stream << "\t-no.recession\n";
    exportScopeDataToInputFile(IVector3D(DRAVO_SCOPE_SOLVE, kAny, kAny), stream);

    // Linear-solver options of the implicit method.
    if (method == 0) {
        // Method 0 alone has these options, the one for which the solve section says implicit by
        // its own value.
        writeBanner(stream, "!%%%%%%%%!", "! Krylov !");
        stream << "--petsc\n";
        // All four systems are gone through, whichever sections were written above, so an option
        // the user set appears even for a system that the case leaves out.
        for (const char* system : kKrylovSystems) {
            // Key and option share the system's word: energy_eq reads
            // "Numerical.Ablation_energy_eq.KspTyp" and writes "-sys_ablation_energy_eq_ksp_type".
            const QString key = QStringLiteral("Numerical.Ablation_%1.").arg(QLatin1String(system));
            const QString option = QStringLiteral("\t-sys_ablation_%1_ksp_").arg(QLatin1String(system));
            const QString ksp = getParameterString(key + QStringLiteral("KspTyp"), QString());
            if (!ksp.isEmpty())
                stream << option << "type " << nubraLineText(ksp) << "\n";
            // The preconditioner's option has no "ksp_" in it, so it can't be built from the
            // prefix used by the others.
            const QString pc = getParameterString(key + QStringLiteral("PcType"), QString());
            if (!pc.isEmpty())
                stream << QStringLiteral("\t-sys_ablation_%1_pc_type ").arg(QLatin1String(system)) << nubraLineText(pc)
                       << "\n";
            const double rtol = getParameterDouble(key + QStringLiteral("Rtol"), kUnset);
            if (rtol != kUnset)
                stream << option << "rtol " << real(rtol) << "\n";
            // Kept as a real like the tolerance, so kUnset marks it as unset; 500 is written as
            // "500".
            const double maxIter = getParameterDouble(key + QStringLiteral("MaxIter"), kUnset);
            if (maxIter != kUnset)
                stream << option << "max_it " << real(maxIter) << "\n";
            // An absolute tolerance this small practically never ends a solve, which leaves the
            // relative tolerance and the iteration limit to do so. The energy equation gets it in
            // every case, as its section is always written; the others follow the ablation type
            // alone and not the recession setting.
            if (ablation || qstrcmp(system, "energy_eq") == 0)
                stream << option << "atol " << real(1e-100) << "\n";
        }
    }
    // True says only that the text was handed to the stream. Whether it reached the disk shows
    // when the caller commits the file.
    return true;
}
