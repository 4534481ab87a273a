// Derived flow variables of a simulation: what the builders from conserved and
// from stored primitive variables create (names, positions, id order, input
// lists, formulas), which stored names count as mean-flow quantities, the
// reference constants and their notes, values of a uniform flow state read
// from Plot3D files, the velocity-gradient log line, and rebuilding in place.
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include "core/debugger.h"
#include "io/computationtask.h"
#include "io/dataservices.h"
#include "io/solutionio.h"
#include "model/derivedsolutionfactory.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/solutionmask.h"
#include "simulation/derivedvariablebuilder.h"
#include "model/heldsolutionvalues.h"
#include "variables/expressionvariable.h"
#include "variables/formulaboxevaluator.h"
#include "variables/gradientscalarvariable.h"
#include "variables/lazyblockvalues.h"
#include "variables/solutionvariable.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The id the simulation registry gave the document of the running test.
qint64 g_simulationId = -1;
// Every document of these tests is opened in this one view, the second document of constantNotes()
// included. Variables are still kept apart, because they are looked up by simulation id and not by
// view.
constexpr qint64 kViewId = 1;
const char* kPython = "/usr/bin/python3";

// A document whose reference state and gradient availability a test chooses.
class CFlowSimulation : public CTestSimulation
{
public:
    // The three overrides only hand back the public flags below, so a test sets a flag on
    // m_simulation before it calls a builder and the builder sees the new answer.
    bool getIsGradientAvailable() const override { return m_gradientAvailable; }
    bool getIsGasPropertyAssumed() const override { return m_gasAssumed; }
    bool getIsFreeStreamAssumed() const override { return m_freeStreamAssumed; }

    // The defaults describe a run with gradients available and with reported, not assumed,
    // reference values. A test that sets nothing therefore expects the gradient variables at nodes
    // and constants without a note.
    bool m_gradientAvailable = true;
    bool m_gasAssumed = false;
    bool m_freeStreamAssumed = false;
};

// Deleter for solutions handed out by the registry: they are given back through Dispose() and not
// with delete. Holding them in a SolutionHandle also releases them when a failed QVERIFY returns
// early from the test.
struct SDisposeSolution
{
    void operator()(ISolution* solution) const
    {
        if (solution)
            solution->Dispose();
    }
};
using SolutionHandle = std::unique_ptr<ISolution, SDisposeSolution>;

// Runs the generator script, which leaves its files under the given prefix; the tests read
// prefix.q and, where a grid is needed, prefix.x. The arguments are positional: three dimensions,
// density, three velocity components, pressure, gamma and, for the rotation test, an angular
// velocity at the end.
bool writeFlowState(const QString& prefix, const QStringList& arguments)
{
    QProcess script;
    // ORVEL_SOURCE_DIR has to be a string literal, since it is joined with the path at compile
    // time.
    script.start(kPython, QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/tests/simulation/make_flow_state.py"), prefix}
                              + arguments);
    // The order of the checks matters: the exit status and code mean something only once the
    // process has ended, and the code only after a normal exit. A script that does not start, runs
    // over 60 seconds, crashes or returns non-zero gives false.
    return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

CVariableManager* registry()
{
    return VariableManager();
}

// Puts a variable into the current document the way a loaded file would offer it, marked as not
// user defined. The pointer is dropped here; the tests reach the variable later through the
// registry by the returned id, and cleanup() empties the registry. init() must have set
// g_simulationId before.
long long storedVariable(const QString& name, VariablePosition_e position)
{
    auto* variable = new IVariable(g_simulationId, true);
    variable->setName(name);
    variable->setPosition(position);
    variable->setIsUserDefined(false);
    return variable->getId();
}

// An id the registry does not know gives "-". The gradient variables of a 2D flow rely on this:
// their third velocity id names no variable, and the expected lines carry "-" in that place.
QString nameOf(long long id)
{
    const IVariable* variable = registry()->getVariable(id);
    return variable ? variable->getName() : QStringLiteral("-");
}

// One line per variable: name|position|formula or kind|inputs.
QString describe(long long id)
{
    // The id must belong to a registered variable, because the name and position are read from it
    // at the end without a check. A typical result is "Velocity|1|vector|U[Q],V[Q],W[Q]", where 1
    // is the position at nodes; constants show 0 and cell centres 2.
    IVariable* variable = registry()->getVariable(id);
    QString kind;
    QStringList inputs;
    if (auto* expression = dynamic_cast<CExpressionVariable*>(variable)) {
        kind = expression->getFormula(false, false);
        // The inputs are listed in the order the variable keeps them, not sorted, so the
        // comparisons pin that order as well as the set of inputs.
        for (long long input : qAsConst(expression->m_CandidateIdList))
            inputs << nameOf(input);
    } else if (auto* vector = dynamic_cast<CVectorVariable*>(variable)) {
        kind = QStringLiteral("vector");
        // A vector does not hold the ids of its components directly. Each component has an index
        // into the reference list, and a negative index stands for a component that does not
        // exist, as the third one of a 2D flow.
        const QVector<QPointF> references = vector->getReferences();
        for (int c = 0; c < 3; ++c) {
            const long long index = vector->getComponentIndexes()[c];
            inputs << (index < 0 ? QStringLiteral("-") : nameOf(IVariable::referenceId(references[int(index)])));
        }
    } else if (auto* gradient = dynamic_cast<CGradientScalarVariable*>(variable)) {
        // The number printed here is the kind of the gradient quantity; gradientLines() expects it
        // to equal the place of the name in its list.
        kind = QStringLiteral("gradient %1").arg(int(gradient->getKind()));
        for (int c = 0; c < 3; ++c)
            inputs << nameOf(gradient->getVelocityIds()[c]);
    } else {
        // Whatever is neither expression, vector nor gradient falls in here, so "stored" also
        // proves that a builder did not turn a file variable into a derived one.
        kind = QStringLiteral("stored");
    }
    return QStringLiteral("%1|%2|%3|%4").arg(variable->getName()).arg(variable->getPosition()).arg(kind, inputs.join(','));
}

// The variables registered after the given id, in id order.
QStringList describeAfter(long long lastId)
{
    // The registry's own order is not relied on. Ids grow with creation, so sorting them gives the
    // order in which a builder made its variables, and that is what the expected lists spell out.
    QVector<long long> ids;
    for (const IVariable* variable : registry()->getVariables())
        if (variable->getId() > lastId)
            ids.append(variable->getId());
    std::sort(ids.begin(), ids.end());
    QStringList lines;
    for (long long id : ids)
        lines << describe(id);
    return lines;
}

long long lastId()
{
    // Asks for a fresh id and steps back by one, which gives a mark below every id handed out
    // later. describeAfter() compares with "greater than", so a next variable that gets exactly
    // the fresh id is still listed.
    return registry()->generateId() - 1;
}

QStringList constants(const QStringList& names)
{
    // These are the formula texts of the constants as the registry shows them, not numbers. Pinf
    // is 1/1.4 written with twelve digits, which is the pressure that gives a speed of sound of 1
    // at density 1 and gamma 1.4.
    static const QMap<QString, QString> values = {{"gamma", "1.4"}, {"Rgas", "287.22"},
                                                  {"Pinf", "0.714285714286"}, {"Rhoinf", "1"}, {"Vinf", "1"}};
    QStringList lines;
    // The caller's order is kept, since it stands for the order of creation. A constant has no
    // inputs, hence the closing bar with nothing behind it.
    for (const QString& name : names)
        lines << QStringLiteral("%1|0|%2|").arg(name, values[name]);
    return lines;
}

QStringList gradientLines(const QString& prefix, const QString& velocity)
{
    // The index in this list is the expected kind number, so the names cannot be reordered freely.
    // "Vorticity" is the one entry without the [Q] suffix.
    const QStringList bases = {"Q-criterion[Q]", "Lambda2[Q]",  "Vorticity",
                               "VorticityMag[Q]", "Helicity[Q]", "HelicityNorm[Q]"};
    QStringList lines;
    // The prefix goes on the variable name alone; the velocity inputs must arrive already prefixed
    // and joined by commas. The position is fixed to 1 because the tests expect gradient variables
    // at nodes and nowhere else.
    for (int kind = 0; kind < bases.size(); ++kind)
        lines << QStringLiteral("%1%2|1|gradient %3|%4").arg(prefix, bases[kind]).arg(kind).arg(velocity);
    return lines;
}

// What the builder from conserved variables must create, row by row of its
// table, with the reference constants where they are first needed.
QStringList conservedLines(const QString& x, bool is3D, int position, bool gradients, bool withConstants)
{
    const QString at = QString::number(position);
    // The dollar sign marks where the prefix belongs. With the prefix "X-", "<$RU>/<$R>" becomes
    // "<X-RU>/<X-R>", while names written without the sign, such as <gamma> or <Rgas>, stay as
    // they are. That is how the shared constants remain unprefixed.
    auto line = [&](const QString& name, const QString& formula, const QString& inputs) {
        QString text = QStringLiteral("%1|%2|%3|%4").arg(name, at, formula, inputs);
        return text.replace(QLatin1String("$"), x);
    };
    QStringList lines;
    // The gas constants come before the first derived row, so they have the lowest ids of the
    // build.
    if (withConstants)
        lines << constants({"gamma", "Rgas"});
    // Velocity is momentum over density. Without RW the third row is left out altogether, and the
    // magnitude uses two squares in place of three.
    lines << line("$U[Q]", "<$RU>/<$R>", "$R,$RU") << line("$V[Q]", "<$RV>/<$R>", "$R,$RV");
    if (is3D) {
        lines << line("$W[Q]", "<$RW>/<$R>", "$R,$RW")
              << line("$Vmag[Q]", "sqrt(<$RU> * <$RU> + <$RV> * <$RV> + <$RW> * <$RW>) / <$R>", "$R,$RU,$RV,$RW");
    } else {
        lines << line("$Vmag[Q]", "sqrt(<$RU> * <$RU> + <$RV> * <$RV>) / <$R>", "$R,$RU,$RV");
    }
    // The temperature row stands before the pressure row although its formula reads the pressure.
    // Id order is therefore not an order of evaluation, and code that walks the ids must not
    // assume that inputs have smaller ids than the formulas using them.
    lines << line("$T[Q]", "<$P[Q]> / (<Rgas> * <$R>)", "$P[Q],$R,Rgas");
    // Pressure follows from the total energy less the kinetic energy. For R = 1, RU = 0.5 and RE =
    // 1.910714 with gamma 1.4 it is 0.4 * (1.910714 - 0.125) = 0.714286.
    if (is3D)
        lines << line("$P[Q]", "(<gamma> - 1) * (<$RE> - 0.5 * (<$RU> * <$RU> + <$RV> * <$RV> + <$RW> * <$RW>) / <$R>)",
                      "$R,$RU,$RV,$RW,$RE,gamma");
    else
        lines << line("$P[Q]", "(<gamma> - 1) * (<$RE> - 0.5 * (<$RU> * <$RU> + <$RV> * <$RV>) / <$R>)",
                      "$R,$RU,$RV,$RE,gamma");
    // The input lists follow the builder's table and not the order in the formula: the Mach number
    // divides Vmag by C but lists C first. The builder from stored primitives lists the same two
    // the other way round, so the expectations of the two cannot be shared.
    lines << line("$C[Q]", "sqrt(<gamma> * <Rgas> * <$T[Q]>)", "$T[Q],gamma,Rgas")
          << line("$M[Q]", "<$Vmag[Q]> / <$C[Q]>", "$C[Q],$Vmag[Q]")
          << line("$T0[Q]", "<$T[Q]> * (1 + 0.5 * (<gamma> - 1) * <$M[Q]> * <$M[Q]>)", "$T[Q],$M[Q],gamma")
          << line("$P0[Q]", "<$P[Q]> * (1 + 0.5 * (<gamma> - 1) * <$M[Q]> * <$M[Q]>)^(<gamma> / (<gamma> - 1))",
                  "$P[Q],$M[Q],gamma")
          << line("$Rho0[Q]", "<$R> * (1 + 0.5 * (<gamma> - 1) * <$M[Q]> * <$M[Q]>)^(1 / (<gamma> - 1))",
                  "$R,$M[Q],gamma")
          << line("$Qd[Q]", "0.5 * <$R> * <$Vmag[Q]> * <$Vmag[Q]>", "$R,$Vmag[Q]")
          << line("$IntE[Q]", "<$RE> / <$R> - 0.5 * <$Vmag[Q]> * <$Vmag[Q]>", "$RE,$R,$Vmag[Q]")
          << line("$H[Q]", "<$IntE[Q]> + <$P[Q]> / <$R>", "$IntE[Q],$P[Q],$R")
          << line("$H0[Q]", "<$H[Q]> + 0.5 * <$Vmag[Q]> * <$Vmag[Q]>", "$H[Q],$Vmag[Q]");
    // The free-stream constants appear this late because the pressure coefficient is the first row
    // that reads them; their ids lie between H0 and Cp.
    if (withConstants)
        lines << constants({"Pinf", "Rhoinf", "Vinf"});
    lines << line("$Cp[Q]", "(<$P[Q]> - <Pinf>) / (0.5 * <Rhoinf> * <Vinf> * <Vinf>)", "$P[Q],Pinf,Rhoinf,Vinf");
    // In 2D the vectors still have three places, and the missing third one is shown as "-".
    const QString w = is3D ? QStringLiteral("$W[Q]") : QStringLiteral("-");
    lines << line("$Velocity", "vector", "$U[Q],$V[Q]," + w)
          << line("$Momentum", "vector", is3D ? "$RU,$RV,$RW" : "$RU,$RV,-");
    // The caller decides whether gradients are due. They come last, and their inputs are the
    // derived velocity components, not the momenta.
    if (gradients)
        lines << gradientLines(x, QStringLiteral("%1U[Q],%1V[Q],%2").arg(x, is3D ? x + "W[Q]" : "-"));
    return lines;
}

// Values of derived variables at one point: stored inputs from the map,
// everything else through the variable's own compiled formula over the
// values of its references.
double evaluate(long long id, const QHash<long long, double>& stored)
{
    // A value from the map ends the recursion, so the map should hold every field variable the
    // formula finally rests on. Constants such as gamma are not put there; they are evaluated
    // through their own formula, which is why an edited gamma shows in the result.
    const auto found = stored.constFind(id);
    if (found != stored.constEnd())
        return *found;
    IVariable* variable = registry()->getVariable(id);
    // NAN makes a missing variable fail the test by itself, because a check like qAbs(value - 0.5)
    // < 1e-3 is false for it.
    if (!variable)
        return NAN;
    // The inputs are passed by position, so they are collected in exactly the order of the
    // variable's references. Each is evaluated first, depth first: M[Q] asks for Vmag[Q] and C[Q],
    // C[Q] for T[Q], and T[Q] for P[Q]. This ends because the derived formulas form no cycle.
    QVector<double> inputs;
    for (const QPointF& reference : variable->getReferences())
        inputs.append(evaluate(IVariable::referenceId(reference), stored));
    return variable->getScalar(inputs.constData(), inputs.size(), false);
}

double valueOf(const QString& name, VariablePosition_e position, const QHash<long long, double>& stored)
{
    // The position is part of the search, since the same name can exist at nodes and at cell
    // centres, as it does in rebuildKeepsIds(). A name that is not found gives NAN and not a
    // failure at this place.
    const long long id = registry()->searchVariable(g_simulationId, name, position);
    return id == -1 ? NAN : evaluate(id, stored);
}

QString readFile(const QString& path)
{
    // An unreadable file gives an empty string, so a search for a log message in it fails as it
    // should.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each test, and each row of a data-driven test, runs between init() and cleanup() and so starts
// with a new, empty document. A test stores input variables, calls a builder on the document, and
// then either compares the text of what was made or evaluates it. The temporary directory is the
// exception: it is shared by the whole run.
class TestDerivedVariables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set anew by init() and handed to the simulation manager. It is usable until cleanup() closes
    // the document, and no test deletes it.
    CFlowSimulation* m_simulation = nullptr;

private slots:
    void initTestCase()
    {
        // Done once and before any document exists, because the later tests read grid and solution
        // files through these services.
        installDataServices();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // The id differs from test to test, so helpers read it from g_simulationId at the time of
        // the call and nothing may keep it across tests.
        m_simulation = new CFlowSimulation;
        g_simulationId = SimulationManager()->addSimulation(m_simulation, kViewId);
        QVERIFY(g_simulationId != -1);
    }

    void cleanup()
    {
        // Closing the document takes its variables along.
        CTestSimulation::removeAllViews();
        // Takes out what is still registered, such as variables outside a closed document. The
        // list is fetched again for every step, because each removal changes it.
        while (!registry()->getVariables().isEmpty())
            registry()->removeVariable(registry()->getVariables().last()->getId());
        // Leaves no log file set for the next test, whichever way the current one ended.
        Debugger()->setFileName(QString());
    }

    // The builder from conserved variables makes its variables in the order
    // of its groups, with the Part's templates and input lists.
    void conservedVariables_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("is3D");
        // The position travels as int, a type the test tables know without registration, and is
        // cast back to the enum in the test.
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("gradientAvailable");
        QTest::newRow("3D at nodes") << QString() << true << int(POSITION_NODES) << true;
        QTest::newRow("2D at nodes: no W, 2D templates, -1 components") << QString() << false << int(POSITION_NODES)
                                                                        << true;
        // Gradients are reported as available in this row, so their absence is due to the position
        // alone; the next row takes the opposite case.
        QTest::newRow("3D at cell centres: no gradient variables") << QString() << true
                                                                   << int(POSITION_CELL_CENTERS) << true;
        QTest::newRow("3D at nodes, gradients unavailable") << QString() << true << int(POSITION_NODES) << false;
        QTest::newRow("prefixed inputs and names, unprefixed constants") << QString("DOVIDEZ-") << true
                                                                         << int(POSITION_NODES) << true;
    }
    void conservedVariables()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, is3D);
        QFETCH(int, position);
        QFETCH(bool, gradientAvailable);
        const auto at = VariablePosition_e(position);
        // Leaving out RW is the only thing that sets the 2D rows apart from the 3D ones, so the
        // builder must conclude from the missing variable that the flow is two-dimensional.
        for (const char* name : {"R", "RU", "RV", "RW", "RE"})
            if (is3D || QByteArray(name) != "RW")
                storedVariable(prefix + name, at);
        CFlowSimulation& simulation = *m_simulation;
        simulation.m_gradientAvailable = gradientAvailable;
        // Marked after the inputs are stored, so that the list below holds what the builder made
        // and nothing else.
        const long long before = lastId();
        simulation.initializeQBaseVariables(prefix);

        // Both conditions are needed: the document must offer gradients and the variables must lie
        // at nodes.
        const bool gradients = gradientAvailable && at == POSITION_NODES;
        const QStringList actual = describeAfter(before);
        const QStringList expected = conservedLines(prefix, is3D, position, gradients, true);
        // The common rows are compared first so that a failure shows the first line that differs.
        // The count afterwards catches rows missing or added at the end, which the loop does not
        // reach.
        for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
            QCOMPARE(actual[i], expected[i]);
        QCOMPARE(actual.size(), expected.size());

        // Derived formulas are listed with the program's variables, not the user's.
        for (const IVariable* variable : registry()->getVariables())
            if (variable->getName().endsWith(QLatin1String("[Q]")) && variable->getIsExpression())
                QVERIFY2(!variable->getIsUserDefined(), qPrintable(variable->getName()));
    }

    // Inputs that are incomplete make nothing at all.
    void conservedVariablesSkipped_data()
    {
        // Each row breaks one requirement: all inputs present, the same prefix on all of them, and
        // the exact case of the names.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("RE missing: not even gamma") << QStringList{"R", "RU", "RV", "RW"} << QString();
        QTest::newRow("R missing") << QStringList{"RU", "RV", "RW", "RE"} << QString();
        QTest::newRow("prefix without prefixed inputs") << QStringList{"R", "RU", "RV", "RW", "RE"}
                                                        << QString("DOVIDEZ-");
        QTest::newRow("names differ in case") << QStringList{"r", "ru", "rv", "rw", "re"} << QString();
    }
    void conservedVariablesSkipped()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, prefix);
        for (const QString& name : stored)
            storedVariable(name, POSITION_NODES);
        CFlowSimulation& simulation = *m_simulation;
        const long long before = lastId();
        simulation.initializeQBaseVariables(prefix);
        // The empty list includes the constants, so the inputs have to be checked before gamma and
        // Rgas are seeded. A builder that seeds first would fail every row here.
        QCOMPARE(describeAfter(before), QStringList());
    }

    // A stored variable under a gradient name is left alone and named in the
    // log; the other five are made.
    void gradientNameTaken()
    {
        const QString logPath = m_dir.filePath("gradient.log");
        // The log file is set just for the build and the name is cleared again before the file is
        // read.
        Debugger()->setFileName(logPath);
        for (const char* name : {"R", "RU", "RV", "RW", "RE"})
            storedVariable(name, POSITION_NODES);
        // Stored before the build and at nodes, the position where the builder wants its own
        // Q-criterion; elsewhere the names would not collide.
        const long long taken = storedVariable("Q-criterion[Q]", POSITION_NODES);
        CFlowSimulation& simulation = *m_simulation;
        simulation.initializeQBaseVariables(QString());
        Debugger()->setFileName(QString());

        QVERIFY(readFile(logPath).contains(
            "ISimulation: 'Q-criterion[Q]' already exists and is not a gradient scalar - the derived "
            "Q-criterion[Q] variable is not created for simulation "
            + QString::number(g_simulationId)));
        // The variable must still be a plain stored one, with no gradient kind and no velocity
        // inputs.
        QCOMPARE(describe(taken), QString("Q-criterion[Q]|1|stored|"));
        // Dropping the first line removes kind 0, the taken name. The others keep the kinds 1 to
        // 5, because the lines were numbered before the cut.
        const QStringList made = gradientLines(QString(), "U[Q],V[Q],W[Q]").mid(1);
        for (const QString& line : made) {
            const QString name = line.section('|', 0, 0);
            // Searched by name and not by id order, as this test is about which variables exist
            // and not about their sequence.
            const long long id = registry()->searchVariable(g_simulationId, name, POSITION_NODES);
            QVERIFY2(id != -1, qPrintable(name));
            QCOMPARE(describe(id), line);
        }
    }

    // Which stored names fill which role of the builder from stored
    // primitive variables.
    void nativeScalarRoles_data()
    {
        // The rows fix how a name is read. Text from the first semicolon on is dropped, the first
        // at sign parts quantity from source, and blanks around both are ignored. So
        // "u@meanflow;step 20@x" has the source "meanflow" and fills u, whereas "u@mf@x" has the
        // source "mf@x" and fills nothing. Case does not matter in either part.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        using B = CDerivedVariableBuilder;
        QTest::newRow("u@meanflow") << "u@meanflow" << int(B::RoleU);
        QTest::newRow("source MeanFlow") << "v@MeanFlow" << int(B::RoleV);
        QTest::newRow("source mf") << "w@mf" << int(B::RoleW);
        QTest::newRow("source Mean*") << "Mach@Mean*" << int(B::RoleMach);
        QTest::newRow("source m*") << "p@m*" << int(B::RoleP);
        QTest::newRow("source mf* does not qualify") << "p@mf*" << int(B::RoleNone);
        QTest::newRow("lone asterisk does not qualify") << "p@*" << int(B::RoleNone);
        QTest::newRow("meanflow2 does not qualify") << "p@meanflow2" << int(B::RoleNone);
        QTest::newRow("empty source") << "p@" << int(B::RoleNone);
        QTest::newRow("blank source") << "p@  ;meanflow" << int(B::RoleNone);
        QTest::newRow("empty quantity") << "@meanflow" << int(B::RoleNone);
        QTest::newRow("no at sign") << "p" << int(B::RoleNone);
        QTest::newRow("other source") << "p@turbulence" << int(B::RoleNone);
        // For p, T and r the bare letter or the letter followed by a hyphen and more text counts.
        // A longer word that merely begins with the letter does not, as the next row shows.
        QTest::newRow("P-static fills p") << "P-static@meanflow" << int(B::RoleP);
        QTest::newRow("pressure is no p") << "pressure@meanflow" << int(B::RoleNone);
        QTest::newRow("t fills T") << "t@meanflow" << int(B::RoleT);
        QTest::newRow("T-wall fills T") << "T-wall@mf" << int(B::RoleT);
        QTest::newRow("r fills r") << "r@meanflow" << int(B::RoleR);
        QTest::newRow("R-mix fills r") << "R-mix@mf" << int(B::RoleR);
        QTest::newRow("u with blanks") << "  u @ meanflow " << int(B::RoleU);
        QTest::newRow("text after a semicolon") << "u@meanflow;step 20@x" << int(B::RoleU);
        QTest::newRow("second at sign belongs to the source") << "u@mf@x" << int(B::RoleNone);
        QTest::newRow("velocity is no v") << "velocity@meanflow" << int(B::RoleNone);
    }
    void nativeScalarRoles()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        // The role is found from the name alone, through a static function, so these rows store no
        // variables.
        QCOMPARE(int(CDerivedVariableBuilder::nativeScalarRole(name)), role);
    }

    // The builder from stored primitive variables makes what its inputs
    // allow, in table order, under names without prefix.
    void nativeScalarVariables_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("expected");

        // Filled in two steps: the first argument is the position, the second the stored pressure
        // name, which goes into both the formula and the input list.
        const QString cp = "Cp[Q]|%1|(<%2> - <Pinf>) / (0.5 * <Rhoinf> * <Vinf> * <Vinf>)|%2,Pinf,Rhoinf,Vinf";
        // The isentropic factor shared by T0, P0 and Rho0; the latter two add an exponent behind
        // it. The Mach name is put in twice.
        const QString total = "<%1> * (1 + 0.5 * (<gamma> - 1) * <%2> * <%2>)";

        // Pressure without density or temperature gives no T, C or M, and so none of the total
        // quantities. What is left needs the velocity alone or the pressure and the free stream.
        // This builder makes no momentum vector.
        QTest::newRow("u, v and p at nodes")
            << QStringList{"u@meanflow", "v@meanflow", "p@meanflow"} << int(POSITION_NODES)
            << (constants({"gamma", "Rgas"})
                << "Vmag[Q]|1|sqrt(<u@meanflow> * <u@meanflow> + <v@meanflow> * <v@meanflow>)|u@meanflow,v@meanflow"
                << constants({"Pinf", "Rhoinf", "Vinf"}) << cp.arg(1).arg("p@meanflow")
                << "Velocity|1|vector|u@meanflow,v@meanflow,-"
                << gradientLines(QString(), "u@meanflow,v@meanflow,-"));

        // Unlike the conserved builder, this one seeds the gas constants even if it finds no
        // usable input. The free-stream constants stay away, since no pressure coefficient is
        // made.
        QTest::newRow("no qualifying stored variable: only the gas constants")
            << QStringList{"density", "p@turbulence"} << int(POSITION_NODES) << constants({"gamma", "Rgas"});

        // Without velocity there is no Vmag, and with it fall the Mach number, the total
        // quantities, the dynamic pressure, H0, the vector and the gradients. A stored density is
        // used directly, so no density variable is derived.
        QTest::newRow("p and r at cell centres: T[Q] made, no Rho[Q]")
            << QStringList{"p@mf", "r@mf"} << int(POSITION_CELL_CENTERS)
            << (constants({"gamma", "Rgas"}) << "T[Q]|2|<p@mf> / (<Rgas> * <r@mf>)|p@mf,r@mf,Rgas"
                                             << "C[Q]|2|sqrt(<gamma> * <Rgas> * <T[Q]>)|T[Q],gamma,Rgas"
                                             << "IntE[Q]|2|<p@mf> / ((<gamma> - 1) * <r@mf>)|p@mf,r@mf,gamma"
                                             << "H[Q]|2|<IntE[Q]> + <p@mf> / <r@mf>|IntE[Q],p@mf,r@mf"
                                             << constants({"Pinf", "Rhoinf", "Vinf"}) << cp.arg(2).arg("p@mf"));

        // Stored T and Mach go straight into the formulas, so neither T[Q] nor M[Q] appears.
        // Density comes from p / (Rgas * T) and is made just before E[Q], the first row that reads
        // it. T0 and P0 stand earlier, as they need no density.
        QTest::newRow("p, T and mach stored, r absent: Rho[Q] serves as rho, no M[Q]")
            << QStringList{"u@meanflow", "v@meanflow", "w@meanflow", "P-static@mf", "t@Mean*", "Mach@m*"}
            << int(POSITION_NODES)
            << (constants({"gamma", "Rgas"})
                << "Vmag[Q]|1|sqrt(<u@meanflow> * <u@meanflow> + <v@meanflow> * <v@meanflow> + <w@meanflow> * "
                   "<w@meanflow>)|u@meanflow,v@meanflow,w@meanflow"
                << "C[Q]|1|sqrt(<gamma> * <Rgas> * <t@Mean*>)|t@Mean*,gamma,Rgas"
                << "T0[Q]|1|" + total.arg("t@Mean*", "Mach@m*") + "|t@Mean*,Mach@m*,gamma"
                << "P0[Q]|1|" + total.arg("P-static@mf", "Mach@m*")
                       + "^(<gamma> / (<gamma> - 1))|P-static@mf,Mach@m*,gamma"
                << "Rho[Q]|1|<P-static@mf> / (<Rgas> * <t@Mean*>)|P-static@mf,t@Mean*,Rgas"
                << "E[Q]|1|<P-static@mf> / (<gamma> - 1) + 0.5 * <Rho[Q]> * <Vmag[Q]> * "
                   "<Vmag[Q]>|P-static@mf,Rho[Q],Vmag[Q],gamma"
                << "Rho0[Q]|1|" + total.arg("Rho[Q]", "Mach@m*") + "^(1 / (<gamma> - 1))|Rho[Q],Mach@m*,gamma"
                << "Qd[Q]|1|0.5 * <Rho[Q]> * <Vmag[Q]> * <Vmag[Q]>|Rho[Q],Vmag[Q]"
                << "IntE[Q]|1|<P-static@mf> / ((<gamma> - 1) * <Rho[Q]>)|P-static@mf,Rho[Q],gamma"
                << "H[Q]|1|<IntE[Q]> + <P-static@mf> / <Rho[Q]>|IntE[Q],P-static@mf,Rho[Q]"
                << "H0[Q]|1|<H[Q]> + 0.5 * <Vmag[Q]> * <Vmag[Q]>|H[Q],Vmag[Q]"
                << constants({"Pinf", "Rhoinf", "Vinf"}) << cp.arg(1).arg("P-static@mf")
                << "Velocity|1|vector|u@meanflow,v@meanflow,w@meanflow"
                << gradientLines(QString(), "u@meanflow,v@meanflow,w@meanflow"));

        // Two stored names fill the pressure role and the one stored last is used throughout. The
        // velocity name keeps its blanks and its semicolon text in the formulas: trimming serves
        // to find the role, while the reference needs the name exactly as stored.
        QTest::newRow("later p wins, M[Q] made, other sources ignored")
            << QStringList{" u @meanflow;x", "v@MeanFlow", "p@meanflow", "p-static@mf", "r@meanflow", "w@mf*",
                           "T@meanflow2"}
            << int(POSITION_NODES)
            << (constants({"gamma", "Rgas"})
                << "Vmag[Q]|1|sqrt(< u @meanflow;x> * < u @meanflow;x> + <v@MeanFlow> * <v@MeanFlow>)| u "
                   "@meanflow;x,v@MeanFlow"
                << "T[Q]|1|<p-static@mf> / (<Rgas> * <r@meanflow>)|p-static@mf,r@meanflow,Rgas"
                << "C[Q]|1|sqrt(<gamma> * <Rgas> * <T[Q]>)|T[Q],gamma,Rgas"
                << "M[Q]|1|<Vmag[Q]> / <C[Q]>|Vmag[Q],C[Q]"
                << "T0[Q]|1|" + total.arg("T[Q]", "M[Q]") + "|T[Q],M[Q],gamma"
                << "P0[Q]|1|" + total.arg("p-static@mf", "M[Q]") + "^(<gamma> / (<gamma> - 1))|p-static@mf,M[Q],gamma"
                << "E[Q]|1|<p-static@mf> / (<gamma> - 1) + 0.5 * <r@meanflow> * <Vmag[Q]> * "
                   "<Vmag[Q]>|p-static@mf,r@meanflow,Vmag[Q],gamma"
                << "Rho0[Q]|1|" + total.arg("r@meanflow", "M[Q]") + "^(1 / (<gamma> - 1))|r@meanflow,M[Q],gamma"
                << "Qd[Q]|1|0.5 * <r@meanflow> * <Vmag[Q]> * <Vmag[Q]>|r@meanflow,Vmag[Q]"
                << "IntE[Q]|1|<p-static@mf> / ((<gamma> - 1) * <r@meanflow>)|p-static@mf,r@meanflow,gamma"
                << "H[Q]|1|<IntE[Q]> + <p-static@mf> / <r@meanflow>|IntE[Q],p-static@mf,r@meanflow"
                << "H0[Q]|1|<H[Q]> + 0.5 * <Vmag[Q]> * <Vmag[Q]>|H[Q],Vmag[Q]"
                << constants({"Pinf", "Rhoinf", "Vinf"}) << cp.arg(1).arg("p-static@mf")
                << "Velocity|1|vector| u @meanflow;x,v@MeanFlow,-"
                << gradientLines(QString(), " u @meanflow;x,v@MeanFlow,-"));
    }
    void nativeScalarVariables()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, position);
        QFETCH(QStringList, expected);
        for (const QString& name : stored)
            storedVariable(name, VariablePosition_e(position));
        // No prefix is passed here, in contrast to the conserved builder; the derived names are
        // the plain ones whatever the stored names look like.
        CFlowSimulation& simulation = *m_simulation;
        const long long before = lastId();
        simulation.initializeQBaseVariablesFromNativeScalars();
        const QStringList actual = describeAfter(before);
        for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
            QCOMPARE(actual[i], expected[i]);
        QCOMPARE(actual.size(), expected.size());
        // Matching text is not enough. The formulas must also compile, although the names between
        // the angle brackets contain blanks, at signs, hyphens, asterisks and semicolons.
        for (const IVariable* variable : registry()->getVariables())
            if (variable->getIsExpression() && variable->getName().endsWith(QLatin1String("[Q]")))
                QVERIFY(variable->getIsValid());
    }

    // The notes of seeded constants: present only when the values are
    // assumed, and an existing constant keeps its own.
    void constantNotes()
    {
        const QString gasNote = "Seeded with a standard dry-air gas property because the solver did not report a "
                                "valid one for this run. Edit this constant if you know the actual value.";
        const QString streamNote = "Seeded with an assumed free-stream reference value because the solver setup did "
                                   "not report a valid one for this run. Edit this constant if you know the actual "
                                   "value.";
        CFlowSimulation& simulation = *m_simulation;
        // Both flags must be set before the ensure calls, which decide on the note at the moment a
        // constant is made.
        simulation.m_gasAssumed = true;
        simulation.m_freeStreamAssumed = true;
        // Made ahead of the seeding, with a value and a note that both differ from the standard
        // ones, so that overwriting either would show.
        ensureConstantVariable(registry(), g_simulationId, "Rgas", "own note", 300.0);
        simulation.ensureGasPropertyVariables();
        simulation.ensureFreeStreamVariables();

        const QMap<QString, QPair<QString, QString>> expected = {
            {"gamma", {"1.4", gasNote}},     {"Rgas", {"300", "own note"}}, {"Pinf", {"0.714285714286", streamNote}},
            {"Rhoinf", {"1", streamNote}}, {"Vinf", {"1", streamNote}}};
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const long long id = registry()->searchVariable(g_simulationId, it.key(), POSITION_CONSTANT);
            QVERIFY2(id != -1, qPrintable(it.key()));
            IVariable* constant = registry()->getVariable(id);
            QCOMPARE(constant->getFormula(false, false), it.value().first);
            QCOMPARE(constant->getWarning(), it.value().second);
        }
        // Five and not six: the seeding found the existing Rgas and did not add a second one
        // beside it.
        QCOMPARE(registry()->getVariables().size(), 5);

        // A second document with default flags counts as having reported values, so its gamma must
        // carry no note. It is searched under its own id, because the first document has a gamma
        // too.
        auto* reported = new CFlowSimulation;
        const qint64 reportedId = SimulationManager()->addSimulation(reported, kViewId);
        reported->ensureGasPropertyVariables();
        const long long gamma = registry()->searchVariable(reportedId, "gamma", POSITION_CONSTANT);
        QVERIFY(gamma != -1);
        QCOMPARE(registry()->getVariable(gamma)->getWarning(), QString());
    }

    // Mach number, pressure coefficient and total-to-static ratios of a
    // uniform state written as Plot3D grid and Q files, read back by the
    // solution reader and evaluated through the derived formulas.
    void uniformStateValues_data()
    {
        // In every row the speed is 0.5, for instance sqrt(0.3^2 + 0.4^2), and the pressure is rho
        // / 1.4. The speed of sound sqrt(1.4 * p / rho) is therefore 1 and the Mach number 0.5,
        // whatever the density or the direction of the flow.
        QTest::addColumn<QString>("dims");
        QTest::addColumn<double>("rho");
        QTest::addColumn<QString>("velocity");
        QTest::addColumn<double>("cp");
        QTest::newRow("3D, velocity along x") << "3 3 2" << 1.0 << "0.5 0 0" << 0.0;
        QTest::newRow("3D, velocity along y and z") << "3 3 2" << 1.0 << "0 0.3 0.4" << 0.0;
        QTest::newRow("3D, velocity along x and z") << "2 3 4" << 1.0 << "0.4 0 0.3" << 0.0;
        QTest::newRow("2D, velocity along x and y") << "4 3 1" << 1.0 << "0.3 0.4 0" << 0.0;
        // The pressure is 2 / 1.4 against a reference of 1 / 1.4, so the coefficient is (1 / 1.4)
        // / 0.5, about 1.4286. The other rows sit at the reference pressure and give 0.
        QTest::newRow("3D, twice the density and pressure") << "3 2 2" << 2.0 << "0.5 0 0" << (1.0 / 1.4) / 0.5;
    }
    void uniformStateValues()
    {
        QFETCH(QString, dims);
        QFETCH(double, rho);
        QFETCH(QString, velocity);
        QFETCH(double, cp);
        // Row names contain blanks and commas, so their hash serves as file name; each row writes
        // its own files in the shared directory.
        const QString prefix = m_dir.filePath(QString::number(qHash(QString(QTest::currentDataTag()))));
        // Seventeen significant digits carry a double through text without loss, so the script
        // starts from the very pressure the test computed.
        QVERIFY(writeFlowState(prefix, dims.split(' ') + QStringList{QString::number(rho)} + velocity.split(' ')
                                           + QStringList{QString::number(rho / 1.4, 'g', 17), "1.4"}));

        const QString qPath = prefix + ".q";
        const QVector<IVector3D> blocks = CSolutionIO::getGridDimensionList(qPath);
        QCOMPARE(blocks.size(), 1);
        // A single plane of nodes counts as 2D, and such a file holds four quantities, the third
        // momentum being absent.
        const bool is3D = blocks[0].z > 1;
        QCOMPARE(CSolutionIO::getSolutionCount(qPath), is3D ? 5LL : 4LL);

        // The order is that of the quantities in the Q file. Removing RW for 2D moves RE from slot
        // 4 to slot 3, so the slot must be taken from the shortened list.
        QStringList names = {"R", "RU", "RV", "RW", "RE"};
        if (!is3D)
            names.removeAll("RW");
        QVector<long long> ids;
        // Runs parallel to ids: entry n reads the column of the variable ids[n], and the loop over
        // the nodes depends on that.
        std::vector<std::unique_ptr<CSolutionMask>> columns;
        for (int slot = 0; slot < names.size(); ++slot) {
            ids.append(storedVariable(names[slot], POSITION_NODES));
            auto mask = std::make_unique<CSolutionMask>();
            mask->setData(qPath, 0, slot, blocks[0], IVector3D(1, 1, 1));
            mask->Initialize();
            columns.push_back(std::move(mask));
        }
        CFlowSimulation& simulation = *m_simulation;
        simulation.initializeQBaseVariables(QString());

        const long long points = blocks[0].x * blocks[0].y * blocks[0].z;
        // The state is uniform, so every node must give the same numbers; going through all of
        // them also checks the reading of every place in the file.
        for (long long n = 0; n < points; ++n) {
            QHash<long long, double> stored;
            for (int slot = 0; slot < ids.size(); ++slot)
                stored.insert(ids[slot], columns[size_t(slot)]->getScalar(n));
            // Confirms that slot 0 is the density before anything derived from it is judged.
            QCOMPARE(stored[ids[0]], rho);
            const double mach = valueOf("M[Q]", POSITION_NODES, stored);
            const double t = valueOf("T[Q]", POSITION_NODES, stored);
            const double p = valueOf("P[Q]", POSITION_NODES, stored);
            QVERIFY2(qAbs(mach - 0.5) < 1e-3, qPrintable(QString::number(mach)));
            QVERIFY2(qAbs(valueOf("Cp[Q]", POSITION_NODES, stored) - cp) < 1e-3, qPrintable(QString::number(n)));
            // At Mach 0.5 and gamma 1.4 the factor is 1 + 0.2 * 0.25 = 1.05. Its power 3.5 is
            // 1.1862, which the tolerance lets pass against the rounded 1.186 of the next check.
            QVERIFY(qAbs(valueOf("T0[Q]", POSITION_NODES, stored) / t - 1.05) < 1e-3);
            QVERIFY(qAbs(valueOf("P0[Q]", POSITION_NODES, stored) / p - 1.186) < 1e-3);
        }
    }

    // A solid-body rotation read through the solution registry: the derived
    // Mach number and the velocity-gradient quantities come out of the
    // solutions the registry computes for them.
    void rotationThroughSolutionRegistry()
    {
        VariableManager(); // installs what the registry needs of variables
        QVERIFY2(derivedSolutionFactory(), "the variable registry installs no builder of derived solutions");
        // With density 1 and pressure 1/1.4 the fluid turns at this rate about the z axis and has
        // no other motion, as the three velocity arguments are zero.
        const double omega = 0.2;
        const IVector3D dims(5, 4, 3);
        const QString prefix = m_dir.filePath("rotation");
        QVERIFY(writeFlowState(prefix, {"5", "4", "3", "1", "0", "0", "0", QString::number(1.0 / 1.4, 'g', 17), "1.4",
                                        QString::number(omega)}));
        // The grid and the solutions below are attached to item 1, so the block has to receive
        // exactly this id.
        QCOMPARE(m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, 1, 0), 1LL);
        // The Mach number would do without a grid, but velocity gradients need the coordinates of
        // the nodes.
        GridManager()->addGrid(g_simulationId, 1, 0, prefix + ".x", 0, -1.0, dims, IVector3D(1, 1, 1));
        // Just the five stored quantities are added as solutions. The derived ones have no file
        // entry and are computed by the registry when they are asked for.
        const QStringList names = {"R", "RU", "RV", "RW", "RE"};
        for (int slot = 0; slot < names.size(); ++slot)
            SolutionManager()->addSolution(g_simulationId, 1, storedVariable(names[slot], POSITION_NODES),
                                           prefix + ".q", 0, slot, -1.0, dims, IVector3D(1, 1, 1), false);
        CFlowSimulation& simulation = *m_simulation;
        simulation.initializeQBaseVariables(QString());

        // Finds a derived variable of this document by name and asks the registry for its solution
        // on item 1. The handle owns the result, so it should live as long as pointers taken from
        // it.
        auto solutionOf = [&](const char* name) {
            const long long id = registry()->searchVariable(g_simulationId, name, POSITION_NODES);
            return SolutionHandle(SolutionManager()->getSolution(id, g_simulationId, 1, -1.0, IVector3D(1, 1, 1),
                                                                 IVector3D(32000, 32000, 32000)));
        };
        // Speed of sound 1: the Mach number is the rotation speed.
        struct SExpected
        {
            const char* name;
            std::function<double(double, double)> value;
        };
        // For u = -omega * y, v = omega * x the speed is omega * r. The velocity gradient is
        // purely antisymmetric, which gives Q = 0.04, Lambda2 = -0.04 and a vorticity of 0.4 along
        // z for omega = 0.2. Helicity vanishes because the velocity lies in the plane normal to
        // the vorticity.
        const QVector<SExpected> expected = {
            {"M[Q]", [&](double x, double y) { return omega * std::hypot(x, y); }},
            {"Q-criterion[Q]", [&](double, double) { return omega * omega; }},
            {"Lambda2[Q]", [&](double, double) { return -omega * omega; }},
            {"VorticityMag[Q]", [&](double, double) { return 2.0 * omega; }},
            {"Helicity[Q]", [&](double, double) { return 0.0; }},
        };
        for (const SExpected& quantity : expected) {
            SolutionHandle solution = solutionOf(quantity.name);
            QVERIFY2(solution, quantity.name);
            for (long long k = 1; k <= dims.z; ++k)
                for (long long j = 1; j <= dims.y; ++j)
                    for (long long i = 1; i <= dims.x; ++i) {
                        // The nodes are 0.1 apart in x and 0.2 in y, starting at the axis. Node
                        // (5, 4, k) lies at (0.4, 0.6), where the Mach number is 0.2 * 0.7211 =
                        // 0.1442.
                        const double want = quantity.value(0.1 * double(i - 1), 0.2 * double(j - 1));
                        // Turns one-based node numbers into the flat index with i running fastest.
                        // In this 5 by 4 by 3 block, (2, 1, 1) is 1, (1, 2, 1) is 5 and (1, 1, 2)
                        // is 20.
                        const long long n = (i - 1) + dims.x * ((j - 1) + dims.y * (k - 1));
                        const double got = solution->getScalar(n);
                        // The tolerance can be this tight at the borders too: the velocity is
                        // linear in the coordinates, so its gradients are constant and differences
                        // give them up to rounding.
                        QVERIFY2(qAbs(got - want) < 1e-9,
                                 qPrintable(QStringLiteral("%1 at (%2, %3, %4): %5, expected %6")
                                                .arg(quantity.name)
                                                .arg(i)
                                                .arg(j)
                                                .arg(k)
                                                .arg(got)
                                                .arg(want)));
                    }
        }
        SolutionManager()->removeSolution(g_simulationId, -1, -1);
        GridManager()->removeGrid(g_simulationId, 1, 0);
    }

    // The velocity of a real Plot3D Q file, computed for a whole block at
    // once, is bit for bit what the values read one at a time give; a
    // formula over a computed parent is left to those reads.
    void wholeBlockMatchesPointReads_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("q");
        // A negative block number means the last block of the file; the test replaces it once the
        // file has been read.
        QTest::addColumn<int>("block");
        QTest::newRow("blunt fin") << "bluntfinxyz.bin" << "bluntfinq.bin" << 0;
        QTest::newRow("multi-block, last block") << "multi-bin.xyz" << "multi-bin.q" << -1;
    }
    void wholeBlockMatchesPointReads()
    {
        QFETCH(QString, grid);
        QFETCH(QString, q);
        QFETCH(int, block);
        const QString gridPath = m_dir.filePath(grid);
        const QString qPath = m_dir.filePath(q);
        for (const QString& name : {grid, q}) {
            // QFile::copy() does not overwrite, and the directory may already hold the same file
            // from another test, so the target is removed first.
            QFile::remove(m_dir.filePath(name));
            QVERIFY2(QFile::copy(QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/") + name, m_dir.filePath(name)),
                     qPrintable(name));
        }
        const QVector<IVector3D> blocks = CSolutionIO::getGridDimensionList(qPath);
        QVERIFY(!blocks.isEmpty());
        if (block < 0)
            block = blocks.size() - 1;
        const IVector3D dims = blocks[block];
        // The list below includes W[Q], which exists for 3D data only.
        QVERIFY(dims.z > 1);
        QCOMPARE(m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, 1, 0), 1LL);
        // The block number chooses the part of the file to read, while the item the data is
        // attached to stays 1 even for the last block of several.
        GridManager()->addGrid(g_simulationId, 1, 0, gridPath, block, -1.0, dims, IVector3D(1, 1, 1));
        const QStringList names = {"R", "RU", "RV", "RW", "RE"};
        for (int slot = 0; slot < names.size(); ++slot)
            SolutionManager()->addSolution(g_simulationId, 1, storedVariable(names[slot], POSITION_NODES), qPath,
                                           block, slot, -1.0, dims, IVector3D(1, 1, 1), false);
        m_simulation->initializeQBaseVariables(QString());

        auto solutionOf = [&](const char* name) {
            const long long id = registry()->searchVariable(g_simulationId, name, POSITION_NODES);
            return SolutionHandle(SolutionManager()->getSolution(id, g_simulationId, 1, -1.0, IVector3D(1, 1, 1),
                                                                 IVector3D(32000, 32000, 32000)));
        };
        const long long points = dims.x * dims.y * dims.z;
        // These four read stored quantities and nothing derived, which is the case evaluateBox()
        // accepts.
        for (const char* name : {"U[Q]", "V[Q]", "W[Q]", "Vmag[Q]"}) {
            SolutionHandle solution = solutionOf(name);
            // evaluateBox() belongs to the computed kind of solution, so the cast also checks that
            // the registry did compute this one.
            auto* computed = dynamic_cast<CSolutionVariable*>(solution.get());
            QVERIFY2(computed, name);
            QCOMPARE(computed->getDimension(), dims);
            // Filled with -1 so that a node the evaluation skips would stand out as a mismatch.
            std::vector<double> bulk(size_t(points), -1.0);
            QVERIFY2(computed->evaluateBox(bulk.data()), name);
            double largest = 0.0;
            for (long long k = 1; k <= dims.z; ++k)
                for (long long j = 1; j <= dims.y; ++j)
                    for (long long i = 1; i <= dims.x; ++i) {
                        const double single = computed->getScalar(i, j, k);
                        // Single reads take one-based i, j, k, the block result is a flat array
                        // from 0 with i fastest; a wrong conversion would compare different nodes.
                        const double whole = bulk[size_t((i - 1) + dims.x * ((j - 1) + dims.y * (k - 1)))];
                        largest = std::max(largest, std::fabs(single));
                        // Comparing the bytes is stricter than ==. It tells 0.0 from -0.0, lets
                        // identical NaN values pass as equal, and accepts no rounding difference
                        // between the two ways.
                        if (std::memcmp(&single, &whole, sizeof(double)) != 0)
                            QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3, %4): %5 in the block, %6 alone")
                                                 .arg(name)
                                                 .arg(i)
                                                 .arg(j)
                                                 .arg(k)
                                                 .arg(whole, 0, 'g', 17)
                                                 .arg(single, 0, 'g', 17)));
                    }
            // A real flow: the values are not all zero.
            QVERIFY2(largest > 0.0, name);
        }
        // T[Q] reads P[Q], itself a computed quantity, so evaluateBox() must refuse. It also has
        // to leave the caller's buffer as it was, which the -1 entries show.
        SolutionHandle temperature = solutionOf("T[Q]");
        auto* computed = dynamic_cast<CSolutionVariable*>(temperature.get());
        QVERIFY(computed);
        std::vector<double> untouched(size_t(points), -1.0);
        QVERIFY(!computed->evaluateBox(untouched.data()));
        QVERIFY(std::all_of(untouched.begin(), untouched.end(), [](double v) { return v == -1.0; }));

        SolutionManager()->removeSolution(g_simulationId, -1, -1);
        GridManager()->removeGrid(g_simulationId, 1, 0);
    }

    // Formulas over computed parents (the temperature over the pressure over
    // the velocity, the Mach number): evaluated whole on threads, tile by
    // tile where four threads read them at once, kept whole by the solution
    // itself, every way bit for bit what reading the points one at a time
    // gives; the range found on threads is the one of a scan of those reads.
    void formulasOverComputedParentsMatchPointReads()
    {
        const QString gridPath = m_dir.filePath(QStringLiteral("bluntfinxyz.bin"));
        const QString qPath = m_dir.filePath(QStringLiteral("bluntfinq.bin"));
        for (const QString& path : {gridPath, qPath}) {
            QFile::remove(path);
            QVERIFY(QFile::copy(QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/") + QFileInfo(path).fileName(), path));
        }
        // value(0) gives a default element for an empty list, where indexing would be out of
        // range.
        const IVector3D dims = CSolutionIO::getGridDimensionList(qPath).value(0);
        QVERIFY(dims.z > 1);
        QCOMPARE(m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, 1, 0), 1LL);
        GridManager()->addGrid(g_simulationId, 1, 0, gridPath, 0, -1.0, dims, IVector3D(1, 1, 1));
        const QStringList names = {"R", "RU", "RV", "RW", "RE"};
        for (int slot = 0; slot < names.size(); ++slot)
            SolutionManager()->addSolution(g_simulationId, 1, storedVariable(names[slot], POSITION_NODES), qPath, 0,
                                           slot, -1.0, dims, IVector3D(1, 1, 1), false);
        m_simulation->initializeQBaseVariables(QString());
        auto solutionOf = [&](const char* name) {
            const long long id = registry()->searchVariable(g_simulationId, name, POSITION_NODES);
            return SolutionHandle(SolutionManager()->getSolution(id, g_simulationId, 1, -1.0, IVector3D(1, 1, 1),
                                                                 IVector3D(32000, 32000, 32000)));
        };
        // Widened before multiplying, so that the product is formed in 64 bits.
        const qint64 points = qint64(dims.x) * dims.y * dims.z;
        // Equality of bits, so a different order of floating-point operations on one of the ways
        // would be noticed.
        auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; };
        for (const char* name : {"T[Q]", "M[Q]", "P[Q]"}) {
            SolutionHandle alone = solutionOf(name);
            auto* reads = dynamic_cast<CSolutionVariable*>(alone.get());
            QVERIFY2(reads, name);
            // The reference for every other way: each node read singly, stored with i fastest,
            // then j, then k. The flat index n of this loop is the one used by the evaluator, the
            // lazy values and the later checks.
            std::vector<double> expected(static_cast<size_t>(points));
            qint64 n = 0;
            for (qint64 k = 1; k <= dims.z; ++k)
                for (qint64 j = 1; j <= dims.y; ++j)
                    for (qint64 i = 1; i <= dims.x; ++i)
                        expected[size_t(n++)] = reads->getScalar(i, j, k);

            SolutionHandle wholeHandle = solutionOf(name);
            auto* whole = dynamic_cast<CSolutionVariable*>(wholeHandle.get());
            // First way: the whole block in one call into a buffer supplied by the caller.
            CFormulaBoxEvaluator evaluator;
            QVERIFY2(evaluator.bind(whole, true), name);
            std::vector<double> evaluated(size_t(points), -1.0);
            evaluator.evaluateWhole(evaluated.data());
            for (qint64 p = 0; p < points; ++p)
                QVERIFY2(same(evaluated[size_t(p)], expected[size_t(p)]), qPrintable(QString::number(p)));

            SolutionHandle lazyHandle = solutionOf(name);
            CLazyBlockValues lazy;
            QVERIFY2(lazy.bind(dynamic_cast<CSolutionVariable*>(lazyHandle.get())), name);
            // Binding alone must compute nothing; the count of evaluated tiles makes that visible.
            QCOMPARE(lazy.getEvaluatedTileCount(), 0LL);
            // A read evaluates its tile of nodes alone, a second read in it
            // nothing more.
            const qint64 side = CLazyBlockValues::kTileSide;
            // The reads below need these sizes. Index "side" is the first node of the next tile
            // only if the row is longer than a tile, and the corner of the first tile exists only
            // if there are enough rows.
            QVERIFY(dims.x > side && dims.y >= side);
            QVERIFY(same(lazy.at(0), expected[0]));
            // The last node of the first tile within the first k plane. With a side of 8 and 40
            // nodes in a row, to take an example, it would be 7 + 40 * 7 = 287. It shares its tile
            // with node 0, so the count stays at 1.
            const qint64 corner = side - 1 + dims.x * (side - 1);
            QVERIFY(same(lazy.at(corner), expected[size_t(corner)]));
            QCOMPARE(lazy.getEvaluatedTileCount(), 1LL);
            QVERIFY(same(lazy.at(side), expected[size_t(side)]));
            QCOMPARE(lazy.getEvaluatedTileCount(), 2LL);
            // The readers count mismatches in an atomic and leave the checking to the main thread.
            // QVERIFY inside a thread would merely return from the lambda, and the test would go
            // on.
            std::atomic<qint64> wrong{0};
            std::vector<std::thread> readers;
            for (int t = 0; t < 4; ++t)
                readers.emplace_back([&, t] {
                    // Each thread in its own order, all meeting on the same tiles.
                    for (qint64 q = 0; q < points; ++q) {
                        // Even threads run forwards and odd ones backwards, so two start together
                        // on the first tile, two on the last, and the directions cross in the
                        // middle.
                        const qint64 p = t % 2 == 0 ? q : points - 1 - q;
                        if (!same(lazy.at(p), expected[size_t(p)]))
                            ++wrong;
                    }
                });
            // The threads use lazy, expected and wrong by reference, so they must have ended
            // before the result is read and before these go out of scope.
            for (std::thread& reader : readers)
                reader.join();
            QCOMPARE(wrong.load(), 0LL);

            SolutionHandle keptHandle = solutionOf(name);
            auto* kept = dynamic_cast<CSolutionVariable*>(keptHandle.get());
            // Checked before the evaluation, so that the held values found afterwards are known to
            // come from evaluateAll().
            QVERIFY(!CHeldSolutionValues(kept).isHeld());
            {
                // As a window command evaluates it: on a thread of its own
                // (the formulas it reads too), this thread handling its
                // events meanwhile.
                const CComputationTask::CScope scope(QStringLiteral("Computing"));
                bool handled = false;
                // The call is queued, so it runs only when this thread processes events. It sets
                // the flag only if the values are not there yet. The flag thus proves that events
                // were handled during evaluateAll() and not after it. The lambda refers to local
                // variables, which is why the check follows inside the same block.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [&] { handled = !kept->getEvaluatedValues(); },
                    Qt::QueuedConnection);
                QVERIFY2(kept->evaluateAll(), name);
                QVERIFY(handled);
            }
            // Created after the evaluation on purpose; the object made before it reported nothing
            // held.
            const CHeldSolutionValues held(kept);
            QVERIFY(held.isHeld());
            n = 0;
            for (qint64 k = 1; k <= dims.z; ++k)
                for (qint64 j = 1; j <= dims.y; ++j)
                    for (qint64 i = 1; i <= dims.x; ++i, ++n) {
                        // Both roads must agree: the held values read directly, and the ordinary
                        // point read of a solution that now keeps its values.
                        QVERIFY(same(held.at(i, j, k), expected[size_t(n)]));
                        QVERIFY(same(kept->getScalar(i, j, k), expected[size_t(n)]));
                    }

            // The range with its nodes: the first of equal values in the
            // order I, then J, then K, finite values only.
            double low = 0.0, high = 0.0;
            // Node numbers start at 1, so (0, 0, 0) cannot be mistaken for a found node.
            IVector3D lowAt(0, 0, 0), highAt(0, 0, 0);
            bool any = false;
            // The nesting is the reverse of the storage order and decides ties. If the lowest
            // value stood at both (1, 2, 1) and (2, 1, 1), this scan would report (1, 2, 1),
            // although the other comes first in memory. The flat index is therefore computed and
            // not counted up.
            for (qint64 i = 1; i <= dims.x; ++i)
                for (qint64 j = 1; j <= dims.y; ++j)
                    for (qint64 k = 1; k <= dims.z; ++k) {
                        const double v = expected[size_t((i - 1) + dims.x * ((j - 1) + dims.y * (k - 1)))];
                        if (!std::isfinite(v))
                            continue;
                        // The strict comparison keeps the first of equal values. The flag takes
                        // the place of a starting value, so the first finite number becomes both
                        // minimum and maximum.
                        if (!any || v < low) {
                            low = v;
                            lowAt = IVector3D(i, j, k);
                        }
                        if (!any || v > high) {
                            high = v;
                            highAt = IVector3D(i, j, k);
                        }
                        any = true;
                    }
            // With a constant field the positions would say little, so the data must have a real
            // spread.
            QVERIFY(any && low < high);
            // One solution was read point by point, the other keeps the values of the whole block;
            // range and positions must not depend on that.
            for (CSolutionVariable* solution : {reads, kept}) {
                const QPair<double, double> range = solution->getRange(AXIS_X, true);
                QVERIFY2(same(range.first, low) && same(range.second, high), name);
                QCOMPARE(solution->getMinIJK(AXIS_X), lowAt);
                QCOMPARE(solution->getMaxIJK(AXIS_X), highAt);
            }
        }
        SolutionManager()->removeSolution(g_simulationId, -1, -1);
        GridManager()->removeGrid(g_simulationId, 1, 0);
    }

    // The builder from stored primitive variables gives the same Mach number
    // and ratios from u, v, w, p and r.
    void nativeScalarValues()
    {
        // Building the map also registers the five inputs. The speed is sqrt(0.09 + 0.16) = 0.5
        // and the speed of sound 1. No file is involved, so the tolerances are far tighter than in
        // uniformStateValues().
        const QHash<long long, double> stored = {{storedVariable("u@meanflow", POSITION_NODES), 0.3},
                                                 {storedVariable("v@meanflow", POSITION_NODES), 0.0},
                                                 {storedVariable("w@meanflow", POSITION_NODES), 0.4},
                                                 {storedVariable("p@meanflow", POSITION_NODES), 1.0 / 1.4},
                                                 {storedVariable("r@meanflow", POSITION_NODES), 1.0}};
        CFlowSimulation& simulation = *m_simulation;
        simulation.initializeQBaseVariablesFromNativeScalars();
        const double t = valueOf("T[Q]", POSITION_NODES, stored);
        QVERIFY(qAbs(valueOf("M[Q]", POSITION_NODES, stored) - 0.5) < 1e-9);
        QVERIFY(qAbs(valueOf("T0[Q]", POSITION_NODES, stored) / t - 1.05) < 1e-9);
        // The ratio uses the stored pressure itself, since this builder makes no P[Q] when p is
        // given.
        QVERIFY(qAbs(valueOf("P0[Q]", POSITION_NODES, stored) / (1.0 / 1.4) - std::pow(1.05, 3.5)) < 1e-9);
        // Not exactly zero: the text of Pinf has twelve digits and differs from 1/1.4 by about
        // 2.9e-13. Divided by 0.5 that is about 5.7e-13, just inside the limit.
        QVERIFY(qAbs(valueOf("Cp[Q]", POSITION_NODES, stored)) < 1e-12);
        // Total enthalpy per mass: p / ((gamma - 1) rho) + p / rho + V^2 / 2.
        const double h0 = 1.0 / 1.4 / 0.4 + 1.0 / 1.4 + 0.125;
        QVERIFY(qAbs(valueOf("H0[Q]", POSITION_NODES, stored) - h0) < 1e-9);
    }

    // Building again keeps every id and position, rewrites what the user
    // changed in derived formulas, and leaves an edited constant alone.
    void rebuildKeepsIds()
    {
        QHash<long long, double> stored;
        // Density 1, velocity 0.5 along x and pressure 1/1.4. The energy is p / 0.4 plus the
        // kinetic part 0.125, that is 1.910714.
        const QVector<double> values = {1.0, 0.5, 0.0, 0.0, 1.0 / 1.4 / 0.4 + 0.125};
        const QStringList names = {"R", "RU", "RV", "RW", "RE"};
        // The same names are stored at both positions, so one build has to serve nodes and cell
        // centres without mixing them up.
        for (VariablePosition_e position : {POSITION_NODES, POSITION_CELL_CENTERS})
            for (int i = 0; i < names.size(); ++i)
                stored.insert(storedVariable(names[i], position), values[i]);
        CFlowSimulation& simulation = *m_simulation;
        simulation.initializeQBaseVariables(QString());
        simulation.initializeQBaseVariablesFromNativeScalars();
        // Records id, name and position in the registry's own order, so a variable that was
        // removed and made again would show. Formulas are not part of it and are checked
        // separately.
        auto snapshot = [] {
            QStringList lines;
            for (const IVariable* variable : registry()->getVariables())
                lines << QStringLiteral("%1 %2 %3").arg(variable->getId()).arg(variable->getName()).arg(
                    variable->getPosition());
            return lines;
        };
        const QStringList first = snapshot();

        // The user edits gamma; the formulas that use it are stored again and
        // must stay with their field inputs.
        auto* gamma = dynamic_cast<CExpressionVariable*>(
            registry()->getVariable(registry()->searchVariable(g_simulationId, "gamma", POSITION_CONSTANT)));
        QVERIFY(gamma);
        gamma->setWarning("checked by hand");
        // The new value passes into every formula that reads gamma. The registry must look the
        // same afterwards, with no variable added, dropped or renumbered.
        QVERIFY(gamma->setFormula("1.3", false, false));
        QCOMPARE(snapshot(), first);
        const double mach = valueOf("M[Q]", POSITION_NODES, stored);
        // The stored energy was set up with 1.4, so the pressure becomes 0.3 * 1.785714 = 0.535714
        // and the squared speed of sound 1.3 times that, 0.696429. The Mach number rises from 0.5
        // to 0.5991.
        QVERIFY2(qAbs(mach - 0.5 * std::sqrt(1.4 * 0.4 / (1.3 * 0.3))) < 1e-9, qPrintable(QString::number(mach)));

        auto* u = registry()->getVariable(registry()->searchVariable(g_simulationId, "U[Q]", POSITION_CELL_CENTERS));
        // Kept before the edit, as the line the rebuild has to restore.
        const QString uLine = describe(u->getId());
        // Changes both things a rebuild must put back: the formula, to a valid but wrong one, and
        // the mark that separates the user's variables from the program's.
        QVERIFY(dynamic_cast<CExpressionVariable*>(u)->setFormula("<R>", false, false));
        u->setIsUserDefined(true);

        simulation.initializeQBaseVariables(QString());
        simulation.initializeQBaseVariablesFromNativeScalars();
        QCOMPARE(snapshot(), first);
        // The pointers u and gamma were fetched before the rebuild and are used after it, which
        // works because existing variables are rewritten in place and not replaced by new objects.
        QCOMPARE(describe(u->getId()), uLine);
        QVERIFY(!u->getIsUserDefined());
        // A constant is treated the other way round from a derived formula: once it exists, value
        // and note belong to the user.
        QCOMPARE(gamma->getFormula(false, false), QString("1.3"));
        QCOMPARE(gamma->getWarning(), QString("checked by hand"));
    }

    // The document classes of the unstructured solvers run both builders:
    // the second takes over the same names at the same position.
    void nativeBuilderTakesOverConservedNames()
    {
        for (const char* name : {"R", "RU", "RV", "RW", "RE"})
            storedVariable(name, POSITION_NODES);
        // No w among them, so the second builder sees a 2D flow where the first one saw a 3D one.
        // This makes it easy to tell whose formula a variable carries.
        for (const char* name : {"u@mf", "v@mf", "p@mf", "r@mf"})
            storedVariable(name, POSITION_NODES);
        CFlowSimulation& simulation = *m_simulation;
        simulation.initializeQBaseVariables(QString());
        // The ids are taken between the two builds. Describing the same ids later shows that the
        // variables were rewritten and not made a second time under the same name.
        const long long vmag = registry()->searchVariable(g_simulationId, "Vmag[Q]", POSITION_NODES);
        const long long q = registry()->searchVariable(g_simulationId, "Q-criterion[Q]", POSITION_NODES);
        const long long velocity = registry()->searchVariable(g_simulationId, "Velocity", POSITION_NODES);
        const long long before = lastId();
        simulation.initializeQBaseVariablesFromNativeScalars();

        // The scalar now has the two-component formula over the stored velocities, and the
        // gradient quantity reads those velocities too.
        QCOMPARE(describe(vmag), QString("Vmag[Q]|1|sqrt(<u@mf> * <u@mf> + <v@mf> * <v@mf>)|u@mf,v@mf"));
        QCOMPARE(describe(q), QString("Q-criterion[Q]|1|gradient 0|u@mf,v@mf,-"));
        // The vector is the exception: it exists already and keeps the three components given by
        // the conserved builder.
        QCOMPARE(describe(velocity), QString("Velocity|1|vector|U[Q],V[Q],W[Q]"));
        // Only the names the conserved builder does not make are new.
        QStringList added;
        for (const QString& line : describeAfter(before))
            added << line.section('|', 0, 0);
        // The conserved builder reads the total energy from RE and makes no E[Q]. A density
        // variable is not added either, because r@mf is stored.
        QCOMPARE(added, QStringList({"E[Q]"}));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The queued call in
// formulasOverComputedParentsMatchPointReads() needs that application object. The moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDerivedVariables)
#include "tst_derivedvariables.moc"
