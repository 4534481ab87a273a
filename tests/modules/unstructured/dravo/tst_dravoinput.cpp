// The Dravo input file: a case with the defaults and one block against a
// file written by hand, variants checked by the lines they change, the same
// bytes under a German default locale, an independent Python reader of the
// sections and options compared with the settings, control characters in
// case texts, the file-name overload's failures; and the settings' entry
// lists, their edge cases and the clean-up when an item leaves the case.

#include "core/buildversion.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "simulation/simulationmanager.h"
#include "support/boxanswers.h"
#include "support/fulldisk.h"
#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <functional>

#include <unistd.h>

namespace tst_dravoinput {

namespace {
// Two uses meet in this number. In a scope triple it is the wildcard: scopeMatching finds a stored
// {0, 999999, 999999} when asked for block 7. As a setting it stands for "no value":
// getMaterialPermV on an empty solver reads 999999.0, and several setParameter calls below pass it
// as the default.
constexpr qint64 kAny = 999999;
// ORVEL_SOURCE_DIR has to be a string literal set by the build, because it is joined to the
// literal after it. Both paths lead into the source tree, so a changed reference file takes effect
// without being copied.
const QString kGolden = QStringLiteral(ORVEL_SOURCE_DIR "/tests/golden/dravo_default.inp");
const QString kParser = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/unstructured/parse_dravo_input.py");

// A file that cannot be opened and an empty file both give empty bytes, so a caller that compares
// two results has to make sure first that one of them is not empty, as defaultFile does.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates the file. That matters for changedLines, which reuses its two file names: a
// shorter text must not keep the tail of the one before.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines that `diff` finds removed from and added to the reference text,
// empty lines left out (where diff puts them between equal banners is its
// own choice).
void changedLines(const QString& folder, const QString& reference, const QString& text, QStringList& removed,
                  QStringList& added)
{
    const QString a = QDir(folder).filePath(QStringLiteral("reference.inp"));
    const QString b = QDir(folder).filePath(QStringLiteral("variant.inp"));
    writeAll(a, reference.toUtf8());
    writeAll(b, text.toUtf8());
    QProcess diff;
    // With -U0 there are no context lines, so inside the hunks a line is either a mark and its
    // text or a "@@" header. The exit code is not read, since diff answers 1 whenever the files
    // differ.
    diff.start(QStringLiteral("diff"), {QStringLiteral("-U0"), a, b});
    diff.waitForFinished();
    const QStringList lines = QString::fromUtf8(diff.readAllStandardOutput()).split(QLatin1Char('\n'));
    bool inHunks = false;
    // A flag is needed because the prefix alone cannot tell the name lines from content: the
    // removed line "--petsc" arrives as "---petsc", which starts like the "--- file" line above
    // the first hunk.
    for (const QString& line : lines) {
        // The two file names come before the first hunk.
        inHunks = inHunks || line.startsWith(QLatin1String("@@"));
        // The empty string after the last newline ends up here. A removed or added blank line does
        // not, as it still carries its mark; it goes into the list as an empty string, and
        // variant() filters it out.
        if (!inHunks || line.isEmpty() || line.startsWith(QLatin1String("@@")))
            continue;
        // Only diff's own mark is cut off, so "-\t-parts 1" becomes "\t-parts 1" with its tab. The
        // expected lists therefore hold whole file lines, leading tabs and trailing blanks
        // included.
        if (line.startsWith(QLatin1Char('-')))
            removed << line.mid(1);
        else if (line.startsWith(QLatin1Char('+')))
            added << line.mid(1);
    }
}

// The rule is passed in because its length goes with the title: "! Krylov !" and "! Material !"
// are framed by rules of different lengths, and the lines are compared character by character.
QStringList banner(const char* rule, const char* title)
{
    return {QLatin1String(rule), QLatin1String(title), QLatin1String(rule)};
}

// The lines of one system section in file order. They are blank-free because variant() compares
// without empty lines, and the order counts because it compares lists, not sets.
QStringList system(const char* rule, const char* name, const char* type, bool converge = true)
{
    QStringList lines = banner(rule, "! Ablation System !");
    lines << QStringLiteral("--system") << QStringLiteral("\t-name %1").arg(QLatin1String(name))
          << QStringLiteral("\t-type %1").arg(QLatin1String(type));
    if (converge)
        lines << QStringLiteral("\t-iteration.convergence -6");
    return lines;
}

const char* const kRule19 = "!%%%%%%%%%%%%%%%%%%%!";

// A variant: what it changes in the reference case, the lines it removes
// and adds, and fragments its text must hold.
struct SVariant
{
    // The name is more than a label for the test row: independentReader picks five variants by
    // comparing this text. Rename one of those here and it drops out there without an error from
    // the loop.
    const char* name;
    // Runs on a case fresh from newCase, or in independentReader on a case that earlier variants
    // have already changed. It should therefore set what it needs and not count on untouched
    // defaults elsewhere.
    std::function<void(CDravoSimulation*, CDravoUnsBlock*)> change;
    // Both this list and the next are in file order and without blank lines, because variant()
    // compares them with diff's output as ordered lists.
    QStringList removed;
    QStringList added;
    // For what the diff lists cannot show: blank lines, the neighbours of a line, and lines that
    // must be present although they equal the reference.
    QStringList fragments;
};

// The list is built anew on each call. variant_data and variant() call it separately and share
// only the index, so the order must not depend on anything that changes between calls.
QVector<SVariant> variants()
{
    // Makes a change that stores a single solver setting. The key is kept as a bare pointer, so it
    // must be a string literal or something else that outlives the list; the value is copied.
    const auto setting = [](const char* key, const QVariant& value) {
        return [key, value](CDravoSimulation* s, CDravoUnsBlock*) {
            CDravoSolver& solver = s->getDravoSolver();
            // The variant's type picks the setParameter overload, so 1LL and 1.0 are stored
            // differently. The last argument is the default and is chosen to differ from the
            // value, such as !value for a bool; entryLists shows that values equal to their
            // default are not stored.
            switch (value.type()) {
            case QVariant::Bool:
                solver.setParameter(QLatin1String(key), value.toBool(), !value.toBool());
                break;
            case QVariant::Double:
                solver.setParameter(QLatin1String(key), value.toDouble(), -1.0);
                break;
            case QVariant::String:
                solver.setParameter(QLatin1String(key), value.toString(), QString());
                break;
            default:
                solver.setParameter(QLatin1String(key), value.toLongLong(), -1LL);
            }
        };
    };
    // Runs a, then b, on the same case. Both are captured by value, since the returned function
    // outlives this call.
    const auto both = [](std::function<void(CDravoSimulation*, CDravoUnsBlock*)> a,
                         std::function<void(CDravoSimulation*, CDravoUnsBlock*)> b) {
        return [a, b](CDravoSimulation* s, CDravoUnsBlock* k) {
            a(s, k);
            b(s, k);
        };
    };
    QVector<SVariant> list;
    // The default case is heat transfer with a single system section, so only one convergence line
    // is replaced. The other options are absent from the reference and show up purely as
    // additions.
    list.append({"heat-transfer constants and Krylov options",
                 [](CDravoSimulation* s, CDravoUnsBlock*) {
                     CDravoSolver& solver = s->getDravoSolver();
                     solver.setParameter(QStringLiteral("HeatTransfer.Kappa"), 3LL, 999999LL);
                     solver.setParameter(QStringLiteral("HeatTransfer.Rcp"), 4LL, 999999LL);
                     solver.setParameter(QStringLiteral("HeatTransfer.VolSource"), 5LL, 999999LL);
                     solver.setParameter(QStringLiteral("Numerical.Relaxation"), 0.7, 999999.0);
                     // Stored as a positive number and written with a minus sign: 8.0 here gives
                     // "-iteration.convergence -8", as the default gives -6.
                     solver.setParameter(QStringLiteral("Steps.ResConverge"), 8.0, 999999.0);
                     solver.setParameter(QStringLiteral("Numerical.Ablation_energy_eq.KspTyp"), "gmres", QString());
                     solver.setParameter(QStringLiteral("Numerical.Ablation_energy_eq.PcType"), "ilu", QString());
                     // Reals are written in the short form with a two-digit exponent: 1e-5 becomes
                     // "1e-05", and the 50.0 of the next line becomes "50" without a decimal
                     // point.
                     solver.setParameter(QStringLiteral("Numerical.Ablation_energy_eq.Rtol"), 1e-5, 999999.0);
                     solver.setParameter(QStringLiteral("Numerical.Ablation_energy_eq.MaxIter"), 50.0, 999999.0);
                     // Options of systems that heat transfer leaves out are still written.
                     solver.setParameter(QStringLiteral("Numerical.Ablation_gas_typeI.Rtol"), 0.01, 999999.0);
                 },
                 {"\t-iteration.convergence -6"},
                 {"\t-kappa 3", "\t-rcp 4", "\t-vol.source 5", "\t-relax 0.7", "\t-iteration.convergence -8",
                  "\t-sys_ablation_energy_eq_ksp_type gmres", "\t-sys_ablation_energy_eq_pc_type ilu",
                  "\t-sys_ablation_energy_eq_ksp_rtol 1e-05", "\t-sys_ablation_energy_eq_ksp_max_it 50",
                  "\t-sys_ablation_gas_typeI_ksp_rtol 0.01"},
                 {}});
    {
        // Ablation adds three system sections after the one for the energy equation. Their Krylov
        // tolerances are appended below because the petsc section comes later in the file than the
        // systems.
        QStringList added = system(kRule19, "composition", "ablation.decomposition") +
                            system(kRule19, "gas.eq", "ablation.gas") +
                            system(kRule19, "grid.movement", "ablation.grid.movement");
        added << "\t-sys_ablation_decomposition_ksp_atol 1e-100"
              << "\t-sys_ablation_gas_typeI_ksp_atol 1e-100"
              << "\t-sys_ablation_grid_movement_ksp_atol 1e-100";
        // Surface recession is left at its default, on. The reference carries "-no.recession"
        // because it is a heat-transfer case, and changing the simulation type alone takes that
        // line away.
        list.append({"ablation with recession", setting("Physical.SimulationType", 1LL), {"\t-no.recession"}, added,
                     {}});
    }
    {
        // Without recession the grid.movement section is missing, but its ksp_atol line is still
        // expected: the petsc options do not depend on which systems are written.
        QStringList added =
            system(kRule19, "composition", "ablation.decomposition") + system(kRule19, "gas.eq", "ablation.gas");
        added << "\t-sys_ablation_decomposition_ksp_atol 1e-100"
              << "\t-sys_ablation_gas_typeI_ksp_atol 1e-100"
              << "\t-sys_ablation_grid_movement_ksp_atol 1e-100";
        // "-no.recession" stands in the reference as well, so the diff says nothing about it. Only
        // the fragment proves that the line is still there.
        list.append({"ablation without recession",
                     both(setting("Physical.SimulationType", 1LL), setting("Physical.SurfaceRecession", false)),
                     {},
                     added,
                     {"\t-no.recession\n"}});
    }
    // An explicit run drops the whole Krylov part, banner and section word included, not just its
    // option. The time.march line comes first in the lists because the solve section precedes
    // petsc.
    list.append({"explicit",
                 setting("Numerical.Method", 1LL),
                 QStringList{"\t-time.march implicit.petsc"} + banner("!%%%%%%%%!", "! Krylov !") +
                     QStringList{"--petsc", "\t-sys_ablation_energy_eq_ksp_atol 1e-100"},
                 {"\t-time.march explicit.euler"},
                 {}});
    // The diff would accept the new line anywhere in the file; the fragment pins it between the
    // iteration count and the save interval.
    list.append({"unsteady", setting("Numerical.TimeMarching", 1LL), {}, {"\t-unsteady 1000 0.1"},
                 {"\t-iterations 1000\n\t-unsteady 1000 0.1\n\t-save 200\n"}});
    // Index 0 is the table that the defaults bring along, a ray without points, written as "\t-ray
    // " with a trailing blank. Giving it points changes that line, while the two added tables
    // bring whole sections.
    list.append({"three tables",
                 [](CDravoSimulation* s, CDravoUnsBlock*) {
                     CDravoSolver& solver = s->getDravoSolver();
                     solver.setTableFileStartingPointX(0, 0.0);
                     solver.setTableFileStartingPointY(0, 0.5);
                     solver.setTableFileStartingPointZ(0, 1e-6);
                     solver.setTableFileEndPointX(0, 1.0);
                     solver.setTableFileEndPointY(0, 2.0);
                     solver.setTableFileEndPointZ(0, 3.0);
                     // A coordinate counts as given only through its flag, as 0.0 is a valid
                     // position and cannot mean "not set". The start point's x is exactly that
                     // case: it is written as the 0 in "-ray 0 0.5 1e-06 1 2 3".
                     for (auto set : {&CDravoSolver::setTableFileExistStartingPointX,
                                      &CDravoSolver::setTableFileExistStartingPointY,
                                      &CDravoSolver::setTableFileExistStartingPointZ,
                                      &CDravoSolver::setTableFileExistEndPointX,
                                      &CDravoSolver::setTableFileExistEndPointY,
                                      &CDravoSolver::setTableFileExistEndPointZ})
                         (solver.*set)(0, true);
                     // addTableFile returns the position of the new entry, not its id, and the
                     // setters take positions. entryLists shows the two drifting apart once an
                     // entry has been removed.
                     const qint64 cut = solver.addTableFile();
                     solver.setTableFileName(cut, QStringLiteral("cut"));
                     solver.setTableFileType(cut, 1);
                     solver.setTableFileBCName(cut, QStringLiteral("hot wall"));
                     solver.setTableFileStartingPointX(cut, 1.5);
                     // Three flags but only one value: y and z were given without a coordinate and
                     // are written as 0, hence "-plane.bc 1.5 0 0 hot wall".
                     solver.setTableFileExistStartingPointX(cut, true);
                     solver.setTableFileExistStartingPointY(cut, true);
                     solver.setTableFileExistStartingPointZ(cut, true);
                     // An end point with one coordinate given counts as not given.
                     solver.setTableFileEndPointX(cut, 9.0);
                     solver.setTableFileExistEndPointX(cut, true);
                     const qint64 skin = solver.addTableFile();
                     solver.setTableFileName(skin, QStringLiteral("skin"));
                     // Type 2 writes the boundary's name alone, as "-bc hot wall", without points.
                     // Shape 1, stamp 0 and interval 10 replace the defaults seen in "cut":
                     // vertical, overwrite and 200.
                     solver.setTableFileType(skin, 2);
                     solver.setTableFileBCName(skin, QStringLiteral("hot wall"));
                     solver.setTableFileShape(skin, 1);
                     solver.setTableFilePositionStamp(skin, 0);
                     solver.setTableFileWriteInterval(skin, 10);
                 },
                 {"\t-ray "},
                 {"\t-ray 0 0.5 1e-06 1 2 3 ", "--table", "\t-name cut", "\t-prefix ./table/cut", "\t-interval 200",
                  "\t-overwrite", "\t-vertical", "\t-plane.bc 1.5 0 0 hot wall ", "--table", "\t-name skin",
                  "\t-prefix ./table/skin", "\t-interval 10", "\t-sequential", "\t-horizontal", "\t-bc hot wall "},
                 {"1 2 3 \n\n--table\n\t-name cut\n", "hot wall \n\n--table\n\t-name skin\n",
                  "\t-bc hot wall \n\n\n!%%%%%%%%%%%!\n"}});
    list.append({"ablation components, tables and material values",
                 [](CDravoSimulation* s, CDravoUnsBlock*) {
                     CDravoSolver& solver = s->getDravoSolver();
                     // Seven values go with seven words of the component line. The third is empty,
                     // and its word is left out with it: "rv 1.2 rc 0.5" is followed directly by
                     // "T 300".
                     solver.setAblationComponentParameterList(0, solver.addMaterialAblationFile(0),
                                                              {"1.2", "0.5", "", "300", "3", "250", "0.1"});
                     // A list of six values, one short of the seven above. The expected lines hold
                     // just one component, so this list leaves no trace in the file.
                     solver.setAblationComponentParameterList(0, solver.addAblationFile(),
                                                              {"1", "2", "3", "4", "5", "6"});
                     // The order of these calls does not decide the order in the file: "-Btable"
                     // is expected before the component line and the other tables after it.
                     solver.setMaterialBTable(0, QStringLiteral("/data/b.txt"));
                     solver.setMaterialVirginTable(0, QStringLiteral("/data/virgin.txt"));
                     solver.setMaterialCharTable(0, QStringLiteral("/data/char.txt"));
                     solver.setMaterialGasTable(0, QStringLiteral("/data/gas.txt"));
                     solver.setMaterialPermV(0, 1e-11);
                     solver.setMaterialPorosity(0, 0.8);
                 },
                 {},
                 {"\t-Btable /data/b.txt", "\t-component rv 1.2 rc 0.5 T 300 psi 3 T.react 250 gamma 0.1 component.end",
                  "\t-virgin /data/virgin.txt", "\t-char /data/char.txt", "\t-gas /data/gas.txt", "\t-perm.v 1e-11",
                  "\t-porosity 0.8"},
                 {}});
    list.append({"a material naming a deleted block",
                 [](CDravoSimulation* s, CDravoUnsBlock* block) {
                     // 4242 is the id of no item here and must be passed over without stopping the
                     // export. Such ids do occur, because itemIdDeleted leaves the materials'
                     // block lists as they are.
                     s->getDravoSolver().setMaterialBlockList(0, {4242, block->getItemId()});
                 },
                 {},
                 {"\t-uns wing", "\t-material Material 1"},
                 {}});
    list.append({"a block in two materials",
                 [](CDravoSimulation* s, CDravoUnsBlock* block) {
                     CDravoSolver& solver = s->getDravoSolver();
                     // Both material sections list the block, but the block itself can name only
                     // one. "Material 1" is expected, the first in the list, although its block
                     // list is set last.
                     const qint64 carbon = solver.addMaterial();
                     solver.setMaterialName(carbon, QStringLiteral("Carbon"));
                     solver.setMaterialBlockList(carbon, {block->getItemId()});
                     solver.setMaterialBlockList(0, {block->getItemId()});
                 },
                 {},
                 QStringList{"\t-uns wing"} + banner("!%%%%%%%%%%!", "! Material !") +
                     QStringList{"--material", "\t-name Carbon", "\t-uns wing", "\t-material Material 1"},
                 {}});
    list.append({"type 4 left out",
                 [](CDravoSimulation*, CDravoUnsBlock* block) {
                     // The value is set on purpose: a boundary of type 4 stays out of the file
                     // even when it has something to write, so nothing is expected to change.
                     block->setBCParameter(block->createBC(QStringLiteral("inlet"), 4, false),
                                           QStringLiteral("Temperature"), 500.0);
                 },
                 {},
                 {},
                 {}});
    list.append({"type 4 set to a wall",
                 [](CDravoSimulation*, CDravoUnsBlock* block) {
                     const qint64 bc = block->createBC(QStringLiteral("inlet"), 4, false);
                     block->setBCParameter(bc, QStringLiteral("Temperature"), 500.0);
                     // The temperature was stored while the type was still 4. It has to survive
                     // the change of type and appear as "-Ts 500" in the new section.
                     block->setBCType(bc, 0);
                 },
                 {},
                 {"--bc", "\t-name inlet", "\t-type solid.wall", "\t-Ts 500"},
                 {}});
    list.append({"Robin without g",
                 [](CDravoSimulation*, CDravoUnsBlock* block) {
                     // 1 is the id of "hot wall", the boundary that newCase creates. "-robin"
                     // takes two numbers, so with Robin_A alone the option is left out and just
                     // the temperature is written.
                     block->setBCParameter(1, QStringLiteral("Temperature"), 1500.0);
                     block->setBCParameter(1, QStringLiteral("Robin_A"), 2.0);
                 },
                 {},
                 {"\t-Ts 1500"},
                 {}});
    list.append({"every boundary value and Robin",
                 [](CDravoSimulation*, CDravoUnsBlock* block) {
                     // The names are set in an order unlike that of the file, so the expected
                     // lines show that the writer uses its own order. "-robin" takes Robin_A first
                     // and Robin_G second, although they are set last and first.
                     const char* names[] = {"Robin_G", "NodeZ", "NodeY", "NodeX", "Lambda", "Hr",
                                            "Conv",    "TInf",  "RadEq", "Qs",    "Pressure", "Temperature",
                                            "Robin_A"};
                     // Each name gets its own power of two, so a value under the wrong option is
                     // noticed. Doubling comes before use: Robin_G gets 2, NodeZ 4, and so on to
                     // Temperature with 4096 and Robin_A with 8192.
                     double value = 1.0;
                     for (const char* name : names)
                         block->setBCParameter(1, QLatin1String(name), value *= 2);
                 },
                 {},
                 {"\t-Ts 4096", "\t-Pg 2048", "\t-qs 1024", "\t-rad.eq 512", "\t-T.inf 256", "\t-conv 128",
                  "\t-Hr 64", "\t-lambda 32", "\t-node_x 16", "\t-node_y 8", "\t-node_z 4", "\t-robin 8192 2"},
                 {}});
    list.append({"blanks in the grid folder and a scale",
                 [](CDravoSimulation*, CDravoUnsBlock* block) {
                     // The file's folder is kept and its name is replaced by the block's: "/tmp/my
                     // cases/a b/grid.cgns" gives "/tmp/my?cases/a?b/wing". Options are split at
                     // blanks, so a blank in a path has to become another character.
                     block->setParameter(QStringLiteral("Grid.AbsoluteFileName"),
                                         QStringLiteral("/tmp/my cases/a b/grid.cgns"), QString());
                     // One factor is written three times on the "-scale" line. The reference has
                     // no such line, so the default scale writes nothing.
                     block->setScale(0.001);
                 },
                 {"\t-prefix.starcd /tmp/cases/wing"},
                 {"\t-prefix.starcd /tmp/my?cases/a?b/wing", "\t-scale 0.001 0.001 0.001"},
                 {}});
    list.append({"a remote run's grid",
                 [](CDravoSimulation* s, CDravoUnsBlock* block) {
                     // With this flag the folder comes from Grid.RemoteFileName. The local path
                     // set by newCase is still stored, and the test shows that it is not used.
                     s->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
                     block->setParameter(QStringLiteral("Grid.RemoteFileName"), QStringLiteral("/home/run 1/g.cgns"),
                                         QString());
                 },
                 {"\t-prefix.starcd /tmp/cases/wing"},
                 {"\t-prefix.starcd /home/run?1/wing"},
                 {}});
    list.append({"a-b-c",
                 [](CDravoSimulation* s, CDravoUnsBlock*) { s->setName(QStringLiteral("a-b-c")); },
                 {"!Simulation Name: wingcase"},
                 {"!Simulation Name: abc"},
                 {}});
    list.append({"scope data",
                 [](CDravoSimulation* s, CDravoUnsBlock* block) {
                     CDravoSolver& solver = s->getDravoSolver();
                     const qint64 id = block->getItemId();
                     // Names and scopes are paired by position: "T" belongs to the first triple,
                     // "q" to the second.
                     solver.setOutputFileParameterList(0, {"T", "q", "res", "Tsurf", "other"});
                     // The first number of a triple selects the section: "T" with 0 appears in the
                     // block, "res" with 2 in solve, "Tsurf" with 3 in the energy system. "q",
                     // scoped to a boundary with 1, and "other", scoped to the id of a different
                     // block, are expected nowhere.
                     solver.setOutputFileScopeInfoList(
                         0, {{0, id, kAny}, {1, id, 1}, {2, kAny, kAny}, {3, kAny, kAny}, {0, id + 1, kAny}});
                     solver.setLogFileParameterList(0, {"iter", "mass"});
                     // "mass" is stored for every scope and so appears in the system, solve and
                     // the block. In solve it shares one line with "iter", as the names that match
                     // the same section are joined after the log's name.
                     solver.setLogFileScopeInfoList(0, {{2, kAny, kAny}, {kAny, kAny, kAny}});
                     solver.setTableFileParameterList(0, {"Tw"});
                     solver.setTableFileScopeInfoList(0, {{0, id, kAny}});
                 },
                 {},
                 {"\t-plot plot Tsurf", "\t-log convergence mass", "\t-plot plot res", "\t-log convergence iter mass",
                  "\t-plot plot T", "\t-table table Tw", "\t-log convergence mass"},
                 {"\t-type ablation.energy.eq\n\t-plot plot Tsurf\n\n\t-log convergence mass\n\n\t-iteration",
                  "\t-no.recession\n\t-plot plot res\n\n\t-log convergence iter mass\n\n\n\n!%%%%%%%%!",
                  "/tmp/cases/wing\n\t-plot plot T\n\n\t-table table Tw\n\n\t-log convergence mass\n\n--bc\n"}});
    list.append({"plot and log entries",
                 [](CDravoSimulation* s, CDravoUnsBlock*) {
                     CDravoSolver& solver = s->getDravoSolver();
                     // An empty name is written as "NONAME", in the prefix as well, so the file
                     // has no option without a value.
                     solver.setOutputFileName(0, QString());
                     const qint64 flow = solver.addOutputFile();
                     solver.setOutputFileName(flow, QStringLiteral("flow"));
                     // Stamp 0 gives "-sequential" and type 1 gives "-orvel", where the default
                     // plot has "-overwrite" and "-cgns".
                     solver.setOutputFilePositionStamp(flow, 0);
                     solver.setOutputFileType(flow, 1);
                     solver.setOutputFileWriteInterval(flow, 50);
                     // For a log the interval is a choice of word, not a count: 2 is written as
                     // "-per pos", 1 as "-per step", and the default reads "-per iter".
                     solver.setLogFileWriteInterval(0, 2);
                     const qint64 forces = solver.addLogFile();
                     solver.setLogFileName(forces, QStringLiteral("forces"));
                     solver.setLogFileWriteInterval(forces, 1);
                 },
                 {"\t-name plot", "\t-prefix ./plot/plot", "\t-per iter"},
                 {"\t-name NONAME", "\t-prefix ./plot/NONAME", "--plot", "\t-name flow", "\t-prefix ./plot/flow",
                  "\t-interval 50", "\t-sequential", "\t-orvel", "\t-per pos", "--log", "\t-name forces",
                  "\t-prefix ./log/forces", "\t-per step"},
                 {"\t-cgns\n\n--plot\n", "\t-screen\n\n--log\n"}});
    list.append({"choices outside their word tables",
                 [](CDravoSimulation* s, CDravoUnsBlock*) {
                     CDravoSolver& solver = s->getDravoSolver();
                     // The setters take these numbers as they are; it is the writer that has no
                     // word for them. The plot's and table's options then vanish as whole lines,
                     // while the equation of state keeps its three options with nothing after
                     // them.
                     solver.setOutputFilePositionStamp(0, 7);
                     solver.setOutputFileType(0, -3);
                     solver.setTableFileShape(0, 2);
                     solver.setTableFileType(0, 3);
                     solver.setParameter(QStringLiteral("Physical.EOS"), 4LL, 0LL);
                 },
                 {"\t-name Ablation", "\t-type eos.ablation", "\t-overwrite", "\t-cgns", "\t-vertical", "\t-ray ",
                  "\t-eos Ablation"},
                 {"\t-name ", "\t-type ", "\t-eos "},
                 {}});
    list.append({"reference values, parallel ranks and steps",
                 [](CDravoSimulation* s, CDravoUnsBlock*) {
                     CDravoSolver& solver = s->getDravoSolver();
                     s->setParameter(QStringLiteral("Run.ParallelMethod"), 1LL, 0LL);
                     // One setting feeds two lines: 4 threads per rank appear in "-threads 4" and
                     // again in "-parts 4".
                     s->setParameter(QStringLiteral("Run.ThreadPerRank"), 4LL, 1LL);
                     solver.setParameter(QStringLiteral("Ref.Velocity"), 250.0, 999999.0);
                     solver.setParameter(QStringLiteral("Ref.Length"), 2.0, 999999.0);
                     solver.setParameter(QStringLiteral("Ref.Area"), 0.5, 999999.0);
                     // The reference options are written only when a value is set, so they appear
                     // as additions without a removed counterpart. A vector is written as its
                     // three numbers separated by blanks.
                     solver.setParameter(QStringLiteral("Ref.MomentLength"), DVector3D(1, 1, 1),
                                         DVector3D(kAny, kAny, kAny));
                     solver.setParameter(QStringLiteral("Ref.MomentPoint"), DVector3D(0.25, 0, -1e-7),
                                         DVector3D(kAny, kAny, kAny));
                     solver.setParameter(QStringLiteral("Flow.Temperature"), 300.5, 288.0);
                     solver.setParameter(QStringLiteral("Flow.Pressure"), 5e4, 101325.0);
                     solver.setParameter(QStringLiteral("Steps.IterationCount"), 20LL, 1000LL);
                     solver.setParameter(QStringLiteral("Steps.SaveCheckPointEvery"), 100LL, 200LL);
                     // The path is written as given. No slash is added at its end, although the
                     // default "./save/" has one.
                     solver.setParameter(QStringLiteral("Steps.SaveDirectory"), "/scratch/save", QString());
                 },
                 {"\t-all.ranks -threads 1", "\t-parts 1", "\t-Ts 288", "\t-Pg 101325", "\t-iterations 1000",
                  "\t-save 200", "\t-save.path ./save/"},
                 {"\t-all.ranks -threads 4", "\t-parts 4", "\t-Ts 300.5", "\t-Pg 50000", "\t-reference.velocity 250",
                  "\t-reference.longitudinal 2", "\t-reference.area 0.5", "\t-reference.len 1 1 1",
                  "\t-reference.point 0.25 0 -1e-07", "\t-iterations 20", "\t-save 100",
                  "\t-save.path /scratch/save"},
                 {}});
    return list;
}
} // namespace

// The tests share the temporary folder, the simulation manager with its views, and the pinned file
// header, which is static in CDravoSimulation. Each test writes under file names of its own and
// builds its own cases, so one does not see another's settings.
class TestDravoInput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counted up before use, so the first case is shown in view 701, and each registered case gets
    // a view of its own.
    qint64 m_nextView = 700;

    // The reference case: "wing-case" with the defaults and one block "wing"
    // of /tmp/cases/grid.cgns with the wall "hot wall", shown in a view.
    CDravoSimulation* newCase(CDravoUnsBlock** block = nullptr, bool registered = true)
    {
        // The tests do not delete a registered case; cleanupTestCase removes the views. A caller
        // that passes false for registered has to delete the case itself, as failures() does.
        auto* simulation = new CDravoSimulation;
        // Registration is needed for a complete file: failures() shows that without it the export
        // stops after the parallel section and returns false.
        if (registered)
            SimulationManager()->addSimulation(simulation, ++m_nextView);
        simulation->setName(QStringLiteral("wing-case"));
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* wing = dynamic_cast<CDravoUnsBlock*>(simulation->getItem(id, -1));
        wing->setName(QStringLiteral("wing"), 0);
        wing->setParameter(QStringLiteral("Grid.AbsoluteFileName"), QStringLiteral("/tmp/cases/grid.cgns"),
                           QString());
        // The first boundary of the block gets id 1, which the variants rely on when they call
        // setBCParameter(1, ...).
        wing->createBC(QStringLiteral("hot wall"), 0, false);
        if (block)
            *block = wing;
        return simulation;
    }

    // What was written is returned even if the export failed, so a test can look at how far it
    // came. Callers that care about success pass result.
    static QString text(CDravoSimulation* simulation, bool* result = nullptr)
    {
        QString out;
        QTextStream stream(&out);
        const bool ok = simulation->exportInputFile(stream);
        if (result)
            *result = ok;
        return out;
    }

    // The parsed sections of the file: the Python reader's JSON.
    QJsonObject parsed(const QString& path)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {kParser, path});
        // An empty object stands for every failure here: no Python, no answer within 30 seconds or
        // an error in the reader. Callers must check for it before looking up sections, or the
        // reason is lost among later mismatches.
        if (!python.waitForFinished(30000) || python.exitCode() != 0) {
            qWarning() << python.readAllStandardError();
            return QJsonObject();
        }
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // The header names the program's version and the time of writing. Both are fixed here,
        // since otherwise no file could equal the stored one byte for byte.
        CDravoSimulation::setInputFileHeader(QStringLiteral("9.9.9"),
                                             []() { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    }

    void cleanupTestCase()
    {
        CDravoSimulation::setInputFileHeader(QString(), nullptr);
        // The ids are copied into a list first, because removing views changes what the manager
        // would return during the loop.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // ---- The file -----------------------------------------------------------------

    // The defaults with one block, through the file-name overload, equal the
    // file written by hand, byte for byte; so under a German default locale.
    void defaultFile()
    {
        const QByteArray golden = readAll(kGolden);
        // readAll gives empty bytes for a file it cannot open, so without this check a wrong path
        // would surface only as a puzzling mismatch further down.
        QVERIFY(!golden.isEmpty());
        // German writes a comma as the decimal mark. A real formatted with the default locale
        // would come out as "0,1" instead of "0.1", which the second round would catch.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
            QLocale::setDefault(locale);
            CDravoSimulation* simulation = newCase();
            const QString path = m_dir.filePath(QStringLiteral("default %1.inp").arg(locale.name()));
            // Has to exist before the export so that it catches a message box. None is expected:
            // the export is told not to confirm, and it succeeds.
            CBoxAnswers boxes;
            const bool written = simulation->exportInputFile(path, false);
            // Restored before the first check, because QVERIFY leaves the function when it fails
            // and the German locale would then stay on for the tests that follow.
            QLocale::setDefault(QLocale::c());
            QVERIFY(written);
            QVERIFY(boxes.texts.isEmpty());
            const QByteArray bytes = readAll(path);
            // The diff is only for the log, as QCOMPARE on long byte arrays shows little of where
            // they part. The verdict is the comparison below.
            if (bytes != golden) {
                QProcess diff;
                diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), kGolden, path});
                diff.waitForFinished();
                qWarning().noquote() << diff.readAllStandardOutput();
            }
            QCOMPARE(bytes, golden);
        }
    }

    void variant_data()
    {
        QTest::addColumn<int>("index");
        const QVector<SVariant> list = variants();
        // The row carries an index instead of the struct, which spares SVariant from being
        // registered as a Qt meta type.
        for (int i = 0; i < list.size(); ++i)
            QTest::newRow(list.at(i).name) << i;
    }

    // Each variant changes exactly its own lines of the reference file.
    void variant()
    {
        QFETCH(int, index);
        const SVariant v = variants().at(index);
        CDravoUnsBlock* block = nullptr;
        // The reference is written anew for each row from an unchanged case, and the changed case
        // is built by the same function, so differences can come only from the variant.
        const QString reference = text(newCase());
        CDravoSimulation* simulation = newCase(&block);
        v.change(simulation, block);
        // Under a German default locale, as the reals must not notice.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        bool ok = false;
        const QString variantText = text(simulation, &ok);
        QLocale::setDefault(QLocale::c());
        QVERIFY(ok);
        QStringList removed;
        QStringList added;
        changedLines(m_dir.path(), reference, variantText, removed, added);
        // Blank lines are dropped once their mark is gone: with equal banners around them, diff
        // may attribute a blank line to either section, and the lists would depend on that choice.
        const auto nonEmpty = [](const QStringList& lines) {
            QStringList kept;
            for (const QString& line : lines)
                if (!line.isEmpty())
                    kept << line;
            return kept;
        };
        QCOMPARE(nonEmpty(removed), v.removed);
        QCOMPARE(nonEmpty(added), v.added);
        for (const QString& fragment : v.fragments)
            QVERIFY2(variantText.contains(fragment), qPrintable(fragment));
    }

    // The Python reader finds the sections and options the settings ask for;
    // control characters in case texts add no line, option or section.
    void independentReader()
    {
        CDravoUnsBlock* block = nullptr;
        CDravoSimulation* simulation = newCase(&block);
        // The five changes pile up on one case in the order of variants(), not in the order of
        // this condition. Together they give two plots, two logs, three tables and ablation with
        // all its systems.
        for (const SVariant& v : variants())
            if (QByteArray(v.name) == "three tables" || QByteArray(v.name) == "plot and log entries" ||
                QByteArray(v.name) == "ablation with recession" || QByteArray(v.name) == "scope data" ||
                QByteArray(v.name) == "every boundary value and Robin")
                v.change(simulation, block);
        CDravoSolver& solver = simulation->getDravoSolver();
        const qint64 hostile = solver.addMaterial();
        // If the name were written raw, its second line would read as an option of its own and
        // compete with the real "-save.path". The checks below look for exactly that.
        solver.setMaterialName(hostile, QStringLiteral("M\n\t-save.path /x"));
        solver.setMaterialBlockList(hostile, {block->getItemId()});
        // Here the line break is followed by a section word, "--solve", which would open a new
        // section in the middle of petsc if it reached the file unchanged.
        solver.setParameter(QStringLiteral("Numerical.Ablation_decomposition.KspTyp"),
                            QStringLiteral("gmres\r\n--solve\t-x"), QString());
        // Vertical tab and U+2028 are not newlines in C, but Python's str.splitlines breaks at
        // them. The same goes for U+2029 in the case's name below, so they have to be replaced
        // too.
        block->createBC(QStringLiteral("a\nb\x0b") + QChar(0x2028) + QStringLiteral("c"), 2, false);
        simulation->setName(QStringLiteral("x") + QChar(0x2029) + QStringLiteral("--parallel"));
        const QString path = m_dir.filePath(QStringLiteral("rich.inp"));
        QVERIFY(simulation->exportInputFile(path, false));
        const QJsonObject file = parsed(path);
        QVERIFY(!file.isEmpty());

        // Header.
        const QJsonArray header = file.value(QStringLiteral("header")).toArray();
        // Exactly three lines: a break let through from the case's name would add a fourth or
        // start a section.
        QCOMPARE(header.size(), 3);
        // Two rules meet here. The paragraph separator becomes a blank and the dashes are dropped,
        // so "x", U+2029 and "--parallel" give "x parallel".
        QCOMPARE(header.at(2).toString(), QStringLiteral("Simulation Name: x parallel"));

        // Sections in order, with their options by section.
        QStringList words;
        QVector<QJsonArray> sections;
        for (const QJsonValue& value : file.value(QStringLiteral("sections")).toArray()) {
            const QJsonObject section = value.toObject();
            words << section.value(QStringLiteral("section")).toString();
            sections.append(section.value(QStringLiteral("options")).toArray());
        }
        // The repeated sections are counted from the settings and not written down as numbers, so
        // the list follows when one of the variants above gains an entry.
        QStringList expected{"parallel", "equation.of.state"};
        for (qint64 i = 0; i < solver.getOutputFileCount(); ++i)
            expected << "plot";
        for (qint64 i = 0; i < solver.getLogFileCount(); ++i)
            expected << "log";
        for (qint64 i = 0; i < solver.getTableFileCount(); ++i)
            expected << "table";
        // The energy equation, which is there by default, and the three systems that "ablation
        // with recession" adds.
        expected << "system" << "system" << "system" << "system";
        for (qint64 i = 0; i < solver.getMaterialCount(); ++i)
            expected << "material";
        expected << "solve" << "petsc" << "uns";
        // The same limit as in the "type 4" variants: types 0 to 3 are written, 4 and above are
        // not.
        for (int i = 0; i < block->getBCCount(); ++i)
            if (block->getBCType(block->getBCId(i)) < 4)
                expected << "bc";
        QCOMPARE(words, expected);

        // The values of a section's option, or null when it has none or several.
        const auto value = [&](int section, const QString& option) {
            QJsonArray found;
            int count = 0;
            for (const QJsonValue& entry : sections.at(section)) {
                if (entry.toArray().at(0).toString() == option) {
                    found = entry.toArray().at(1).toArray();
                    ++count;
                }
            }
            QStringList list;
            for (const QJsonValue& v : found)
                list << v.toString();
            // Any count but one is returned as a text such as "<0 times>" or "<2 times>". A failed
            // comparison then says how often the option was found, and an option's absence can be
            // tested as a value.
            return count == 1 ? list : QStringList{QStringLiteral("<%1 times>").arg(count)};
        };
        // The position after "parallel" and "equation.of.state". From here on the index walks
        // through the sections in the order of the list checked above.
        int at = 2;
        for (qint64 i = 0; i < solver.getOutputFileCount(); ++i, ++at) {
            QCOMPARE(value(at, "name"), QStringList{solver.getOutputFileName(i)});
            QCOMPARE(value(at, "interval"), QStringList{QString::number(solver.getOutputFileWriteInterval(i))});
            // Name, prefix, interval, one word for the stamp and one for the format. A sixth would
            // mean that something slipped in between.
            QCOMPARE(sections.at(at).size(), 5);
        }
        for (qint64 i = 0; i < solver.getLogFileCount(); ++i, ++at) {
            QCOMPARE(value(at, "prefix"), QStringList{"./log/" + solver.getLogFileName(i)});
            // Name, prefix and "-per", and "-screen" for a log that is also shown on the screen.
            QCOMPARE(sections.at(at).size(), solver.getLogFileWriteToScreen(i) ? 4 : 3);
        }
        for (qint64 i = 0; i < solver.getTableFileCount(); ++i, ++at)
            QCOMPARE(value(at, "name"), QStringList{solver.getTableFileName(i)});
        // The table "cut" is a plane through the BC: its point and the BC's name.
        QCOMPARE(value(at - 2, "plane.bc"), (QStringList{"1.5", "0", "0", "hot", "wall"}));
        // Skips the four system sections to reach the first material.
        at += 4;
        // Materials are written in list order, so the position that addMaterial returned is also
        // the offset of its section.
        const int hostileAt = at + int(hostile);
        QCOMPARE(value(hostileAt, "name"), (QStringList{"M", "-save.path", "/x"}));
        // Only the name and the block. The "-save.path" inside the name was read as one of its
        // words and not as a third option.
        QCOMPARE(sections.at(hostileAt).size(), 2);
        QCOMPARE(value(hostileAt, "uns"), QStringList{"wing"});
        const int solve = at + int(solver.getMaterialCount());
        // The other half of the same check: the real save path is still the default and occurs
        // once.
        QCOMPARE(value(solve, "save.path"), QStringList{"./save/"});
        QCOMPARE(value(solve, "Ts"), QStringList{"288"});
        QCOMPARE(value(solve, "time.march"), QStringList{"implicit.petsc"});
        // Recession is on in this ablation case, so the option must be missing, which value()
        // reports as "<0 times>".
        QCOMPARE(value(solve, "no.recession"), QStringList{"<0 times>"});
        QCOMPARE(value(solve + 1, "sys_ablation_decomposition_ksp_type"),
                 (QStringList{"gmres", "--solve", "-x"}));
        // Solve and petsc come before the block, and the block's boundaries follow it: "hot wall"
        // first, then the one with the control characters.
        const int uns = solve + 2;
        QCOMPARE(value(uns, "name"), QStringList{"wing"});
        QCOMPARE(value(uns, "material"), (QStringList{"M", "-save.path", "/x"}));
        QCOMPARE(value(uns + 1, "robin"), (QStringList{"8192", "2"}));
        QCOMPARE(value(uns + 2, "name"), (QStringList{"a", "b", "c"}));
        QCOMPARE(value(uns + 2, "type"), QStringList{"symmetry"});
    }

    // Failures of the file-name overload leave the previous file as it was.
    void failures()
    {
        const QByteArray previous = "previous input\n";
        QDir root(m_dir.path());
        QVERIFY(root.mkpath(QStringLiteral("runs")));
        const QString path = root.filePath(QStringLiteral("runs/inputfile"));
        QVERIFY(writeAll(path, previous));

        // Not registered: the solver sections are not written; no message,
        // no file replaced.
        {
            CDravoSimulation* loose = newCase(nullptr, false);
            // Preset to true, so that the false checked below can only come from the export.
            bool ok = true;
            const QString partial = text(loose, &ok);
            QVERIFY(!ok);
            // The text ends with the parallel section, the last one written before the export
            // needs the registered case.
            QVERIFY(partial.endsWith(QLatin1String("\t-parts 1\n")));
            CBoxAnswers boxes;
            // A success message is asked for, yet no box may appear: this failure is reported
            // through the return value alone.
            QVERIFY(!loose->exportInputFile(path, true));
            QCOMPARE(boxes.texts, QStringList());
            QCOMPARE(readAll(path), previous);
            delete loose;
        }

        // A folder that cannot take the file: the box and false.
        const QString blocked = root.filePath(QStringLiteral("runs/inputfile/inputfile"));
        CDravoSimulation* simulation = newCase();
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(blocked, true));
            QCOMPARE(boxes.texts, QStringList{"Write File|Failed to open input file " + blocked + " for writing\n"
                                              + blocked + ": Not a directory"});
        }
        if (::geteuid() != 0) { // root writes anywhere
            // Only the folder loses its write permission, while the old file stays writable. The
            // export must still fail, which shows that it needs to create something in the folder
            // and does not write into the old file.
            QFile::setPermissions(root.filePath(QStringLiteral("runs")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(path, true));
            QCOMPARE(boxes.texts.size(), 1);
            // Given back at once, because the last part of this test writes into the same folder
            // and the temporary folder has to be removable at the end.
            QFile::setPermissions(root.filePath(QStringLiteral("runs")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QCOMPARE(readAll(path), previous);

        // A disk that fills up, written as a run's start writes it (no
        // message on success): the box gives the system's reason, and the
        // old file stays.
        {
            CFullDisk disk;
            REQUIRE_PEER(disk.isMounted(), "root, to mount a small tmpfs");
            const QString full = disk.filePath(QStringLiteral("inputfile"));
            // The old file is written before the disk is filled; afterwards there would be no room
            // for it.
            QVERIFY(writeAll(full, previous));
            QVERIFY(disk.fill());
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(full, false));
            QCOMPARE(boxes.texts, QStringList{"Write File|Failed to write input file " + full + "\n" + full
                                              + ": No space left on device"});
            QCOMPARE(readAll(full), previous);
        }

        // Without a name: "dravo_input" in the case's folder, with the message.
        simulation->setParameter(QStringLiteral("Directory"), root.filePath(QStringLiteral("runs")), QString());
        CBoxAnswers boxes;
        // An empty name makes the export choose one itself. The folder comes from the case's
        // "Directory", and the box names the full path so that the user can find the file.
        QVERIFY(simulation->exportInputFile(QString(), true));
        const QString named = root.filePath(QStringLiteral("runs")) + QDir::separator() + QStringLiteral("dravo_input");
        QCOMPARE(boxes.texts, QStringList{"Export Input File|The input file was exported successfully " + named});
        QVERIFY(readAll(named).startsWith("!ORVEL Version 9.9.9\n"));
        // The new file lies in the same folder as the old one, which must not be touched by it.
        QCOMPARE(readAll(path), previous);
    }

    // Boundary conditions without a type are left out of the file, and the
    // box that confirms it says how many, one line after the usual one.
    void untypedBoundariesCounted()
    {
        CDravoUnsBlock* block = nullptr;
        CDravoSimulation* simulation = newCase(&block);
        const QString path = m_dir.filePath(QStringLiteral("untyped.inp"));
        QStringList said;
        // The second round adds to the same block, so the count grows from 1 to 2 and the text has
        // to change from singular to plural.
        for (const char* name : {"inlet", "outlet"}) {
            block->createBC(QLatin1String(name), 4, false);
            // A new collector for each round, so said receives exactly one text per export.
            CBoxAnswers boxes;
            QVERIFY(simulation->exportInputFile(path, true));
            said << boxes.texts;
        }
        QCOMPARE(said, (QStringList{"Export Input File|The input file was exported successfully " + path
                                        + "\n1 boundary condition was left out: it has no type.",
                                    "Export Input File|The input file was exported successfully " + path
                                        + "\n2 boundary conditions were left out: they have no type."}));
        // The second export replaced the file of the first. What remains is the section of "hot
        // wall", the only boundary with a type that is written.
        QCOMPARE(readAll(path).count("--bc\n"), 1);
    }

    // Unpinned, the header names the program's version as start-up sets it.
    void headerNamesTheProgramVersion()
    {
        CBuildVersion::install();
        QVERIFY(!CBuildVersion::text().isEmpty());
        // An empty version and no clock lift the values that initTestCase pinned, so the header
        // falls back to the program's own version.
        CDravoSimulation::setInputFileHeader(QString(), nullptr);
        QString text;
        QTextStream stream(&text);
        QVERIFY(newCase()->exportInputFile(stream));
        stream.flush();
        // Pinned again before the comparison, which leaves the function on a mismatch; later files
        // would otherwise carry the real version and time.
        CDravoSimulation::setInputFileHeader(QStringLiteral("9.9.9"),
                                             []() { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("!ORVEL Version ") + CBuildVersion::text());
    }

    // ---- Settings ---------------------------------------------------------------------

    // Ids, positions and defaults of the entry lists.
    void entryLists()
    {
        // A solver on its own, without a case. Until initializeData its lists are empty, and
        // reading by a position that does not exist gives a default: -1 for an id, "NONAME" for a
        // plot's name, 999999 for a real.
        CDravoSolver solver;
        QCOMPARE(solver.getOutputFileCount(), qint64(0));
        QCOMPARE(solver.getOutputFileId(0), qint64(-1));
        QCOMPARE(solver.getOutputFileId(-1), qint64(-1));
        QCOMPARE(solver.getOutputFileName(0), QStringLiteral("NONAME"));
        QCOMPARE(solver.getMaterialPermV(0), 999999.0);
        QCOMPARE(solver.getAblationComponentCount(0), qint64(0));
        solver.initializeData();
        // One entry in each list, with id 0. Keys contain these ids, while the functions of the
        // solver take positions.
        for (const QString& group : {"Output", "Log", "Table", "Material"})
            QCOMPARE(solver.getSubParameterIdList(group), QVector<long long>{0});
        QCOMPARE(solver.getMaterialName(0), QStringLiteral("Material 1"));

        // Removing id 0 of ids 0 and 1: the next gets id 2 at index 1.
        QCOMPARE(solver.addOutputFile(), qint64(1));
        // Position 0 now holds id 1, so the next entry returns position 1 but gets id 2. An id
        // still in use is not handed out again, and settings stored under it keep their owner.
        solver.removeOutputFile(0);
        QCOMPARE(solver.getOutputFileId(0), qint64(1));
        QCOMPARE(solver.addOutputFile(), qint64(1));
        QCOMPARE(solver.getOutputFileId(1), qint64(2));
        // Removing index 0 of ids 0, 1, 2 leaves ids 1 and 2.
        solver.addTableFile();
        solver.addTableFile();
        solver.removeTableFile(0);
        QCOMPARE(solver.getSubParameterIdList(QStringLiteral("Table")), (QVector<long long>{1, 2}));
        // A list that has become empty starts over at id 0, so an id is unique only among the
        // entries present and not over the life of the solver.
        solver.removeLogFile(0);
        QCOMPARE(solver.addLogFile(), qint64(0));
        QCOMPARE(solver.getLogFileId(0), qint64(0));
        QCOMPARE(solver.addMaterial(), qint64(1));
        solver.removeMaterial(0);
        QCOMPARE(solver.getMaterialId(0), qint64(1));
        // The name "Material 1" belongs to the entry made by initializeData. A material that is
        // added starts without one.
        QCOMPARE(solver.getMaterialName(0), QString());

        // Components are numbered within their material.
        QCOMPARE(solver.addMaterialAblationFile(0), qint64(0));
        QCOMPARE(solver.addMaterialAblationFile(0), qint64(1));
        // The same rule as for the lists above: components 0 and 1 lose the first, and the next
        // gets id 2 at position 1.
        solver.removeMaterialAblationFile(0, 0);
        QCOMPARE(solver.addMaterialAblationFile(0), qint64(1));
        QCOMPARE(solver.getAblationComponentId(0, 1), qint64(2));
        QCOMPARE(solver.getAblationComponentId(0, 2), qint64(-1));
        // Set by positions 0 and 1, stored under ids 1 and 2. The key read back shows both
        // translations, that of the material and that of the component.
        solver.setAblationComponentParameterList(0, 1, {"a", "b"});
        QCOMPARE(solver.getParameterStringList(QStringLiteral("Material.1.AblationComponent.2.ParameterList"), {}),
                 (QStringList{"a", "b"}));
        // The default passed is empty, so "Junk" can only be a stored text: adding a component
        // leaves this entry under its id.
        QCOMPARE(solver.getParameterString(QStringLiteral("Material.1.AblationComponent.2.junk"), QString()),
                 QStringLiteral("Junk"));

        // Defaults are not stored; an empty name reads "NONAME".
        const QByteArray before = solver.saveToByteArray();
        solver.setOutputFilePositionStamp(0, 1);
        solver.setOutputFileWriteInterval(0, 200);
        solver.setTableFileExistEndPointZ(0, false);
        solver.setMaterialPorosity(0, 999999.0);
        QCOMPARE(solver.saveToByteArray(), before);
        solver.setOutputFileName(0, QString());
        QCOMPARE(solver.getOutputFileName(0), QStringLiteral("NONAME"));

        // Scope lists are stored as flat integers.
        solver.setOutputFileScopeInfoList(0, {{2, kAny, kAny}, {1, 7, 3}});
        QCOMPARE(solver.getParameterIntList(QStringLiteral("Output.%1.ScopeInfoList").arg(solver.getOutputFileId(0)),
                                            {}),
                 (QVector<long long>{2, kAny, kAny, 1, 7, 3}));
        QCOMPARE(solver.getOutputFileScopeInfoList(0), (QVector<IVector3D>{{2, kAny, kAny}, {1, 7, 3}}));
    }

    void scopeMatching_data()
    {
        QTest::addColumn<IVector3D>("stored");
        QTest::addColumn<IVector3D>("asked");
        QTest::addColumn<bool>("match");
        // The rows cover wildcards on both sides. A stored one covers the item asked for, as in
        // "all blocks asked for 7", and one in the question accepts a stored number, as in the
        // last row, where BC 3 answers for any BC of block 7.
        QTest::newRow("kind 3, stored as such") << IVector3D(3, kAny, kAny) << IVector3D(3, kAny, kAny) << true;
        QTest::newRow("kind 3, stored for all") << IVector3D(kAny, kAny, kAny) << IVector3D(3, kAny, kAny) << true;
        QTest::newRow("kind 2 against 3") << IVector3D(2, kAny, kAny) << IVector3D(3, kAny, kAny) << false;
        QTest::newRow("block 7 asked for 7") << IVector3D(0, 7, kAny) << IVector3D(0, 7, kAny) << true;
        QTest::newRow("block 8 asked for 7") << IVector3D(0, 8, kAny) << IVector3D(0, 7, kAny) << false;
        QTest::newRow("all blocks asked for 7") << IVector3D(0, kAny, kAny) << IVector3D(0, 7, kAny) << true;
        QTest::newRow("BC 3 asked for any BC of 7") << IVector3D(1, 7, 3) << IVector3D(1, 7, kAny) << true;
    }

    void scopeMatching()
    {
        QFETCH(IVector3D, stored);
        QFETCH(IVector3D, asked);
        QFETCH(bool, match);
        CDravoSolver solver;
        solver.initializeData();
        solver.setLogFileParameterList(0, {"x", "y"});
        // Both names get the same scope, so the answer is both in their order or none, and the
        // removal further down has to take more than one entry.
        solver.setLogFileScopeInfoList(0, {stored, stored});
        QCOMPARE(solver.getLogFileScopeData(0, asked), (match ? QStringList{"x", "y"} : QStringList()));
        const QByteArray before = solver.saveToByteArray();
        solver.removeLogFileScopeData(0, asked);
        // Finding and removing must agree on what matches: the store changes exactly when
        // something was found. If nothing matched, even the bytes stay the same.
        QCOMPARE(solver.saveToByteArray() == before, !match);
        QCOMPARE(solver.getLogFileScopeData(0, asked), QStringList());
    }

    // A deleted item takes the choices stored for it as a block or a BC;
    // those for all blocks, other scopes and table files stay.
    void itemIdDeleted()
    {
        CDravoSolver solver;
        solver.initializeData();
        const QStringList names{"block7", "bc7", "allBlocks", "solve", "block8", "anyKind7", "table7"};
        // Paired with names by position. Gone after the deletion are those whose second number is
        // 7: "block7", "bc7", "anyKind7" and "table7". A wildcard there means all blocks, so
        // "allBlocks" and "solve" stay.
        const QVector<IVector3D> scopes{{0, 7, kAny}, {1, 7, 3},    {0, kAny, kAny}, {2, kAny, kAny},
                                        {0, 8, kAny}, {kAny, 7, kAny}, {0, 7, kAny}};
        solver.setOutputFileParameterList(0, names);
        solver.setOutputFileScopeInfoList(0, scopes);
        solver.setLogFileParameterList(0, names);
        solver.setLogFileScopeInfoList(0, scopes);
        solver.setTableFileParameterList(0, names);
        solver.setTableFileScopeInfoList(0, scopes);
        // An uneven entry is evened out as the choices go.
        const qint64 uneven = solver.addLogFile();
        // Three names for two scopes. "a" goes with item 7, "c" has no scope and is dropped while
        // the lists are evened out, which leaves "b" with its scope.
        solver.setLogFileParameterList(uneven, {"a", "b", "c"});
        solver.setLogFileScopeInfoList(uneven, {{0, 7, kAny}, {2, kAny, kAny}});
        solver.setMaterialBlockList(0, {7});

        solver.itemIdDeleted(7);
        QCOMPARE(solver.getOutputFileParameterList(0), (QStringList{"allBlocks", "solve", "block8"}));
        QCOMPARE(solver.getOutputFileScopeInfoList(0),
                 (QVector<IVector3D>{{0, kAny, kAny}, {2, kAny, kAny}, {0, 8, kAny}}));
        QCOMPARE(solver.getLogFileParameterList(0), (QStringList{"allBlocks", "solve", "block8"}));
        // The same seven pairs as in the plot and the log, but a table keeps them all, so its
        // names must come back unchanged.
        QCOMPARE(solver.getTableFileParameterList(0), names);
        QCOMPARE(solver.getLogFileParameterList(uneven), QStringList{"b"});
        QCOMPARE(solver.getLogFileScopeInfoList(uneven), (QVector<IVector3D>{{2, kAny, kAny}}));
        // Materials keep the id of a deleted block. The export copes with it by skipping ids
        // without an item, as "a material naming a deleted block" shows.
        QCOMPARE(solver.getMaterialBlockList(0), QVector<qint64>{7});
    }
};

} // namespace tst_dravoinput

using tst_dravoinput::TestDravoInput;
// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included at
// the end, after the class it refers to.
QTEST_MAIN(TestDravoInput)
#include "tst_dravoinput.moc"
