// The Execution, Flow Condition, Numerical Scheme, Reference Values and
// Chimera pages of the Nubra solver settings dock: what each edit stores,
// what it refuses, the undo steps it leaves, the rules that enable and show
// widgets across the pages, the multigrid maximum on real grids and the
// refresh that leaves a case as it is.
#include "core/datapack.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/solver.h"
#include "simulation/simulationmanager.h"
#include "support/nubracase.h"
#include "support/peers.h"
#include "support/solverkeycase.h"
#include "support/widgetimage.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QToolBox>
#include <QVector>
#include <QtTest>

#include <cmath>
#include <limits>

namespace tst_solver_dock_scheme {

using nubracase::registeredCase;

// An empty text stores this value for settings that have no usable default. The tests also pass it
// as the default when reading such a key, so a missing key and an unset one read alike.
constexpr double kUnset = 999999.0;
// Stands in two columns of numberEdits_data: as preset it leaves the key as the new case has it,
// as stored value it means that nothing changes. NaN does not compare equal to itself, so the test
// has to look for it with std::isnan and not with ==.
const double kKeep = std::numeric_limits<double>::quiet_NaN();

// Opens the form to the test and gives the option combos the entries the
// dock's one-time filling gives them.
class CSchemeDock : public CSolverDataDock
{
public:
    CSchemeDock() : CSolverDataDock(nullptr) { fillOptions(); }
    Ui_CSolverDataDock* form() const { return ui; }
    // Lets a test see that the dock lowered the refresh flag again after it refilled a combo by
    // itself.
    bool refreshing() const { return m_bRefresh; }

    // Refills the combos and the suitability table from the same code and name tables that the
    // solver settings use, so the tests can look up an index by its code or an entry by its text.
    // It needs no bound case.
    void fillOptions()
    {
        // Clearing a combo and adding its first item change the current index and emit signals.
        // The flag is therefore up for the whole filling and comes down after the last table item
        // is set.
        m_bRefresh = true;
        fillCodeCombo(ui->m_pBCDetectCB, *getBCDetectValueList(), *getBCDetectNameList());
        ui->m_pWallFunctionCB->clear();
        // The code serves as the index into the display names, and code 2 gets no entry. A row
        // after the gap need not equal its code, which is why the tests find these entries by
        // their text.
        for (int code : getWallFunctionValueList())
            if (code != 2)
                ui->m_pWallFunctionCB->addItem(getWallFunctionDisplayNameList().at(code));
        fillCodeCombo(ui->m_pPhysicalModelCB, getPhysicalModelValueList(), getPhysicalModelNameList());
        fillCodeCombo(ui->m_pEquationSetCB, getEquationSetValueList(), getEquationSetNameList());
        fillCodeCombo(ui->m_pTimeMarchingCB, getTimeMarchingValueList(), getTimeMarchingNameList());
        fillCodeCombo(ui->m_pTemporalOrderCB, getTemporalOrderValueList(), getTemporalOrderDisplayNameList());
        fillCodeCombo(ui->m_pMethodCB, getMethodValueList(), getMethodCBNameList());
        fillCodeCombo(ui->m_pSpatialOrderCB, getSpatialOrderValueList(), getSpatialOrderNameList(), 1);
        fillCodeCombo(ui->m_pSpatialOrderSubTypeCB, getOrderSubTypeValueList(), getOrderSubTypeNameList(), 1);
        fillCodeCombo(ui->m_pLimiterCB, getLimiterValueList(), getLimiterNameList());
        fillCodeCombo(ui->m_pConvectionFluxCB, getConvectionFluxValueList(), getConvectionFluxCBNameList());
        fillCodeCombo(ui->m_pConvectionJacobianCB, getConvectionJacobianValueList(),
                      getConvectionJacobianCBNameList());
        fillCodeCombo(ui->m_pHybridBlendFunctionCB, getHybridBlendValueList(), getHybridBlendDisplayNameList(), 1);
        // Keeps the names from the front and drops the last leaveOut ones. With 1 a list of n
        // names gives n - 1 entries, with 0 the whole list goes in. The row is the only link to
        // the code, so names can be dropped at the end but not in the middle.
        auto names = [](QComboBox* combo, const QStringList& list, int leaveOut) {
            combo->clear();
            combo->addItems(list.mid(0, list.size() - leaveOut));
        };
        names(ui->m_pInterpolationCB, getInterpolationNameList(), 0);
        names(ui->m_pTrilinearCB, getTrilinearDisplayNameList(), 0);
        names(ui->m_pCuttingAlgorithmCB, getCuttingAlgorithmDisplayNameList(), 0);
        names(ui->m_pAutoEnclaveCB, getAutoEnclaveDisplayNameList(), 0);
        names(ui->m_pMinimizationPriorityCB, getMinimizationPriorityNameList(), 1);
        names(ui->m_pSurfacePriorityCB, getSurfacePriorityNameList(), 2);
        CTableWidget* table = ui->m_pSuitabilityFunctionTable;
        // The rows must exist before the items are set, as a table widget takes no item for a row
        // outside its range. The table owns the items from then on.
        table->setRowCount(6);
        for (int row = 0; row < 6; ++row) {
            table->setItem(row, 0, new QTableWidgetItem(getSuitabilityDisplayNameList().at(row)));
            // Row 2 starts at 1 and the other five at 0. chimeraRules relies on it: typing 1 into
            // row 2 leaves no key behind.
            table->setItem(row, 1, new QTableWidgetItem(row == 2 ? QStringLiteral("1") : QStringLiteral("0")));
        }
        m_bRefresh = false;
    }
};

// Types into an edit and leaves it, as the user does.
void type(QLineEdit* edit, const QString& text)
{
    // The order matters: setText clears the modified mark of a line edit, so the mark has to be
    // set after it. Without it the edit looks like one whose value was merely shown, which
    // tabbingThroughStoresNothing expects to store nothing.
    edit->setText(text);
    edit->setModified(true);
    // Emitted by hand, so that the test needs neither a shown window nor keyboard focus.
    emit edit->editingFinished();
}

// Writes the double in hexadecimal floating point, which holds all its bits, so a reader gets
// exactly the stored number back with no decimal rounding. The longest such text of a double has
// 24 characters and fits the buffer.
QString hex(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return QString::fromLatin1(buffer);
}

// Keeps the order x, y, z; an unset point goes out as three ordinary numbers, not as null.
QJsonArray hexArray(const DVector3D& point)
{
    return QJsonArray{hex(point.x), hex(point.y), hex(point.z)};
}

// The stored settings as the independent section reader takes them.
QJsonObject describe(const CSolver& solver)
{
    // Each setting becomes an entry under its full key with a type tag and its value as text. A
    // stored Mach number of 0.8, for example, gives the key Flow.Mach with the tag d and the text
    // 0x1.999999999999ap-1. The tag is needed because the text alone does not tell an integer from
    // a boolean or a double.
    QJsonObject settings;
    for (const QString& subject : solver.getSubParameterNameList(QString())) {
        for (const QString& name : solver.getBoolParameterNameList(subject))
            settings[subject + '.' + name] =
                QJsonArray{"b", solver.getParameterBool(subject + '.' + name, false) ? "true" : "false"};
        // Integers travel as text because a JSON number is commonly read as a double, which loses
        // digits above 2 to the power of 53.
        for (const QString& name : solver.getIntParameterNameList(subject))
            settings[subject + '.' + name] =
                QJsonArray{"i", QString::number(solver.getParameterInt(subject + '.' + name, 0))};
        for (const QString& name : solver.getDoubleParameterNameList(subject))
            settings[subject + '.' + name] = QJsonArray{"d", hex(solver.getParameterDouble(subject + '.' + name, 0))};
    }
    QJsonObject data;
    data["settings"] = settings;
    QJsonArray ramps;
    // A ramp without rows still adds an empty array, so the position in the outer array stays the
    // ramp number.
    for (qint64 ramp = 0; ramp < 3; ++ramp) {
        QJsonArray rows;
        for (const SCFL& row : solver.getCFLList(ramp))
            rows.append(QJsonArray{int(row.growth), double(row.iteration), hex(row.cfl)});
        ramps.append(rows);
    }
    data["cfl"] = ramps;
    QJsonArray cutoffs;
    // The position in the array is the cutoff code, and each entry holds the two limits in the
    // order x, y of the stored point.
    for (int code = 0; code < 6; ++code) {
        const QPointF limits = solver.getCutoff(code);
        cutoffs.append(QJsonArray{hex(limits.x()), hex(limits.y())});
    }
    data["cutoff"] = cutoffs;
    data["refPoint"] = hexArray(solver.getRefPoint());
    data["momentsLength"] = hexArray(solver.getMomentsLength());
    data["dynamicPressureVelocity"] = hexArray(solver.getDynamicPressureVelocity());
    data["folders"] = QJsonArray{solver.getWallDistanceSave(), solver.getWallDistanceLoad(), solver.getChimeraSave(),
                                 solver.getChimeraLoad()};
    data["reactionFile"] = solver.getReactionFile();
    data["mode"] = 2;
    return data;
}

// True only if the file opened and took all the bytes; a failed write returns -1 and so never
// equals the size. An existing file is replaced. The file is closed when the function returns, so
// another process can read it at once. Line ends are written as they are, with no text mode.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data. A test makes its own case with newCase, binds a fresh dock to it and removes the case
// with drop, so no test builds on the settings of another.
class TestSolverDockScheme : public QObject
{
    Q_OBJECT

    qint64 m_view = 9800;
    // Lives as long as the test object and holds the grid files of multigridMax; goldenSection
    // passes it as the folder of the export. The directory is deleted with the object.
    QTemporaryDir m_dir;

    // Counts m_view up before it registers the case, so the first one gets 9801 and no number is
    // used twice. A failed check leaves its test before drop, and the next test still gets a
    // number of its own. initializeData puts the solver at its starting values.
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->getSolver().initializeData();
        return simulation;
    }

    // Removes the case made last, as m_view still holds its number. A test that makes two cases
    // has to remove the earlier one itself, as keyCheck does.
    void drop() { SimulationManager()->removeView(m_view); }

    // Returns qint64 because QCOMPARE wants the same type on both sides; the expected counts are
    // written as qint64 for the same reason.
    static qint64 undoSteps(const CNubraSimulation* simulation) { return simulation->getUndoList().size(); }

private slots:
    // The coordinates of a refused row are placeholders: the test compares x, y and z only where
    // ok is true.
    void extractPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("three blanks") << "1 2 3" << " " << true << 1.0 << 2.0 << 3.0;
        // A missing third number counts as 0 and does not make the text invalid.
        QTest::newRow("two by comma") << "1,2" << "," << true << 1.0 << 2.0 << 0.0;
        QTest::newRow("empty is unset") << "" << " " << true << kUnset << kUnset << kUnset;
        QTest::newRow("four parts") << "1,2,3,4" << "," << false << 0.0 << 0.0 << 0.0;
        // Two separators in a row leave an empty part between them, which is refused and not taken
        // as 0.
        QTest::newRow("two commas in a row") << "1,,2" << "," << false << 1.0 << 0.0 << 0.0;
        QTest::newRow("letter") << "1 a" << " " << false << 1.0 << 0.0 << 0.0;
        QTest::newRow("blanks only") << "   " << " " << false << 0.0 << 0.0 << 0.0;
        // Qt's number conversion accepts inf as a double, so refusing it takes a check of its own
        // beyond a successful conversion.
        QTest::newRow("inf") << "inf" << " " << false << 0.0 << 0.0 << 0.0;
    }

    // Calls the parser directly, with no case bound. The separator is part of the input: the edits
    // accept both blanks and commas, but one call splits by the one it is given.
    void extractPoint()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, ok);
        CSchemeDock dock;
        // Starts as the opposite of what is expected, so a call that never sets the flag fails the
        // comparison below, for valid and invalid texts alike.
        bool valid = !ok;
        const DVector3D point = dock.extractPoint(text, separator, valid);
        QCOMPARE(valid, ok);
        if (ok) {
            QTEST(point.x, "x");
            QTEST(point.y, "y");
            QTEST(point.z, "z");
        }
    }

    // Every number edit of the pages: what a typed text stores, or that it
    // stores nothing and keeps the typed text.
    void numberEdits_data()
    {
        // The columns say which edit is typed into, what the key holds before, the typed text, the
        // key with its default, the value afterwards and the number of undo steps. A refused text
        // goes with 0 steps and an accepted one with 1.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<double>("preset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("def");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("undo");
        auto row = [](const char* name, const char* widget, double preset, const char* text, const char* key,
                      double def, double stored, int undo) {
            QTest::newRow(name) << widget << preset << text << key << def << stored << undo;
        };
        // An empty text has three outcomes in these rows. Here it stores the unset value although
        // the key has a default of 1e-8; for gamma, the gas constant and the mass delta Q it
        // brings the default back; for pressure and Mach it is refused.
        row("tolerance empty is unset", "m_pToleranceE", kKeep, "", "Exec.DetectTolerance", 1e-8, kUnset, 1);
        row("tolerance negative", "m_pToleranceE", kKeep, "-1e-6", "Exec.DetectTolerance", 1e-8, -1e-6, 1);
        row("tolerance letters", "m_pToleranceE", kKeep, "abc", "Exec.DetectTolerance", 1e-8, kKeep, 0);
        row("chimera tolerance", "m_pChimeraToleranceE", kKeep, "0.01", "Exec.ChimeraTolerance", kUnset, 0.01, 1);
        row("pressure letters", "m_pPressureE", kKeep, "abc", "Flow.Pressure", 101325.0, kKeep, 0);
        // The bound is inclusive: -5 is refused while 0 two lines below is stored. Height has no
        // such bound and takes -100.
        row("pressure negative", "m_pPressureE", kKeep, "-5", "Flow.Pressure", 101325.0, kKeep, 0);
        row("pressure zero", "m_pPressureE", kKeep, "0", "Flow.Pressure", 101325.0, 0.0, 1);
        row("pressure inf", "m_pPressureE", kKeep, "inf", "Flow.Pressure", 101325.0, kKeep, 0);
        row("pressure empty", "m_pPressureE", kKeep, "", "Flow.Pressure", 101325.0, kKeep, 0);
        row("temperature", "m_pTemperatureE", kKeep, "250", "Flow.Temperature", 288.0, 250.0, 1);
        row("height negative", "m_pHeightE", kKeep, "-100", "Flow.Height", 0.0, -100.0, 1);
        // The preset of 1.3 differs from the default 1.4, so the row can tell a refusal that keeps
        // the stored value from one that falls back to the default.
        row("gamma negative keeps", "m_pGammaE", 1.3, "-2", "Flow.Gamma", 1.4, 1.3, 0);
        row("gamma typo keeps", "m_pGammaE", 1.3, "1.3x", "Flow.Gamma", 1.4, 1.3, 0);
        // From 1.3 the empty text leads to 1.4 and leaves one undo step, since the value did
        // change. With the default as starting value the row would prove nothing.
        row("gamma empty restores", "m_pGammaE", 1.3, "", "Flow.Gamma", 1.4, 1.4, 1);
        row("gamma zero", "m_pGammaE", kKeep, "0", "Flow.Gamma", 1.4, 0.0, 1);
        row("gas constant negative", "m_pRE", 300.0, "-1", "Flow.R", 287.22, 300.0, 0);
        row("gas constant empty", "m_pRE", 300.0, "", "Flow.R", 287.22, 287.22, 1);
        row("mach", "m_pFlowEntry1E", kKeep, "0.8", "Flow.Mach", 0.4, 0.8, 1);
        row("mach empty", "m_pFlowEntry1E", kKeep, "", "Flow.Mach", 0.4, kKeep, 0);
        row("alpha", "m_pFlowEntry2E", kKeep, "-2", "Flow.Alpha", 0.0, -2.0, 1);
        // The relaxation factors accept 0 to 2 with both ends included: 2.5 here and -0.1 for
        // turbulence are refused, while exactly 2 and exactly 0 are stored.
        row("SOR 2.5", "m_pSORMFE", kKeep, "2.5", "Numerical.MFSOR", kUnset, kKeep, 0);
        row("SOR 2", "m_pSORMFE", kKeep, "2", "Numerical.MFSOR", kUnset, 2.0, 1);
        row("SOR 0", "m_pSORMFE", kKeep, "0", "Numerical.MFSOR", kUnset, 0.0, 1);
        row("SOR empty", "m_pSORMFE", 1.5, "", "Numerical.MFSOR", kUnset, kUnset, 1);
        row("SOR turbulence -0.1", "m_pSORTurbE", kKeep, "-0.1", "Numerical.TurbSOR", kUnset, kKeep, 0);
        row("delta Q -1", "m_pDeltaQMassE", kKeep, "-1", "Numerical.DeltaQMass", 1.0, kKeep, 0);
        row("delta Q empty", "m_pDeltaQMassE", 0.5, "", "Numerical.DeltaQMass", 1.0, 1.0, 1);
        row("delta Q phi 0", "m_pDeltaQPhiE", kKeep, "0", "Numerical.DeltaQPhi", 1.0, 0.0, 1);
        // Negative is refused and zero is stored. The unset value as default matters here, because
        // a stored 0 must stay distinct from no entry at all.
        row("flux delta negative", "m_pFluxDeltaE", kKeep, "-1", "Numerical.ConvectionFluxDelta", kUnset, kKeep, 0);
        row("flux delta zero", "m_pFluxDeltaE", kKeep, "0", "Numerical.ConvectionFluxDelta", kUnset, 0.0, 1);
        row("Jacobian delta", "m_pJacobianDeltaE", kKeep, "0.2", "Numerical.ConvectionJacobianDelta", kUnset, 0.2, 1);
        row("epsilon negative", "m_pSpatialOrderEpsilonE", kKeep, "-1e-6", "Numerical.SpatialOrderEpsilon", kUnset,
            -1e-6, 1);
        // Nine digits after the point are more than the six significant ones Qt prints by default.
        // The row makes sure that the typed number is stored in full; keyCheck covers showing it
        // in full.
        row("sigma ten digits", "m_pHybridSigma0E", kKeep, "0.123456789", "Numerical.HybridSigma0", kUnset,
            0.123456789, 1);
        row("axisymmetric angle", "m_pAxisymmetricAngleE", kKeep, "-5", "Numerical.AxisymmetricAngleDeg", kUnset,
            -5.0, 1);
        // The area has no lower bound, unlike the surface tolerances below, which refuse a
        // negative text and keep the preset 3.
        row("reference area -2", "m_pReferenceAreaE", kKeep, "-2", "Reference.RefArea", kUnset, -2.0, 1);
        row("reference area empty", "m_pReferenceAreaE", 5.0, "", "Reference.RefArea", kUnset, kUnset, 1);
        row("Reynolds length", "m_pReynoldsLengthE", kKeep, "0.5", "Reference.ReynoldsLength", kUnset, 0.5, 1);
        row("surface tolerance negative", "m_pSurfaceAngleTolE", 3.0, "-1", "Chimera.SurfaceAngleTolerance", kUnset,
            3.0, 0);
        row("surface tolerance empty", "m_pSurfaceDistanceTolE", 3.0, "", "Chimera.SurfaceDistanceTolerance",
            kUnset, kUnset, 1);
    }

    // Runs one row from typed text to stored value. Only the typing should count as an edit, so
    // the preset is written straight to the solver before the dock exists and leaves no undo step
    // that would spoil the count.
    void numberEdits()
    {
        QFETCH(QString, widget);
        QFETCH(double, preset);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(double, def);
        QFETCH(double, stored);
        QFETCH(int, undo);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        if (!std::isnan(preset))
            solver.setParameter(key, preset, def);
        // Read after the preset, so a refusal is measured against what the key held when the edit
        // was left. For the pressure rows without a preset this is the default 101325.
        const double before = solver.getParameterDouble(key, def);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        // The edit is found by its object name, which the form sets to the member's name. A
        // misspelt name in a row gives null and fails at the next check.
        auto* edit = dock.findChild<QLineEdit*>(widget);
        QVERIFY(edit);
        type(edit, text);
        // Reading with the key's own default gives the same answer whether a restored default is
        // written out or its key is removed.
        const double after = solver.getParameterDouble(key, def);
        QCOMPARE(after, std::isnan(stored) ? before : stored);
        QCOMPARE(undoSteps(simulation), qint64(undo));
        // A refused text stays as typed until the next refresh.
        QCOMPARE(edit->text(), text);
        // Leaving the edit again without typing stores nothing more.
        emit edit->editingFinished();
        // The first leaving has to clear the modified mark or otherwise note that the text is
        // dealt with. If not, a stored value would leave a second undo step here.
        QCOMPARE(undoSteps(simulation), qint64(undo));
        drop();
    }

    // A shown value is not an edit: tabbing through a rounded pressure keeps
    // the stored one.
    void tabbingThroughStoresNothing()
    {
        // With six significant digits 101325.5 shows as 101326. If leaving the edit stored the
        // shown text, the pressure would move by half a pascal without anybody typing.
        CNubraSimulation* simulation = newCase();
        simulation->getSolver().setParameter("Flow.Pressure", 101325.5, 101325.0);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        QCOMPARE(dock.form()->m_pPressureE->text(), QStringLiteral("101326"));
        // The search goes through all levels below the dock, so it also reaches the edits inside
        // the spin boxes. None of them may write to the case, which the empty undo list confirms.
        for (QLineEdit* edit : dock.findChildren<QLineEdit*>())
            emit edit->editingFinished();
        QCOMPARE(simulation->getSolver().getParameterDouble("Flow.Pressure", 101325.0), 101325.5);
        QVERIFY(simulation->getUndoList().isEmpty());
        drop();
    }

    // For a refused row the coordinates are placeholders. The expected point is then the one the
    // test stored or, for the other two edits, the unset one.
    void vectorEdits_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stores");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("blanks") << "m_pRefPointE" << "1 2 3" << true << 1.0 << 2.0 << 3.0;
        QTest::newRow("commas") << "m_pRefPointE" << "1,2,3" << true << 1.0 << 2.0 << 3.0;
        QTest::newRow("commas and blanks") << "m_pRefPointE" << "1, 2, 3" << true << 1.0 << 2.0 << 3.0;
        // The missing second and third numbers become 0, so a single 5 stores the point 5, 0, 0
        // and is not taken for a typing error.
        QTest::newRow("one number") << "m_pRefPointE" << "5" << true << 5.0 << 0.0 << 0.0;
        QTest::newRow("four numbers") << "m_pRefPointE" << "1 2 3 4" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("letters") << "m_pRefPointE" << "a b" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("empty unsets") << "m_pRefPointE" << "" << true << kUnset << kUnset << kUnset;
        QTest::newRow("moments length") << "m_pMomentsLengthE" << "1, 2, 3" << true << 1.0 << 2.0 << 3.0;
        QTest::newRow("dynamic pressure") << "m_pDynamicPressureVelocityE" << "4 5 6" << true << 4.0 << 5.0
                                          << 6.0;
    }

    // Checks the way in and the way back: the typed text must store the right point with one undo
    // step, and the text shown after a refresh must parse to that point again.
    void vectorEdits()
    {
        QFETCH(QString, widget);
        QFETCH(QString, text);
        QFETCH(bool, stores);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // A stored point, so that the empty text has something to remove.
        solver.setRefPoint(DVector3D(7, 8, 9));
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        auto* edit = dock.findChild<QLineEdit*>(widget);
        QVERIFY(edit);
        type(edit, text);
        // Picks the getter that belongs to the edit. Any other widget name falls through to the
        // reference point, so a row for a new vector edit needs a branch here.
        auto read = [&solver, &widget]() {
            if (widget == QLatin1String("m_pMomentsLengthE"))
                return solver.getMomentsLength();
            if (widget == QLatin1String("m_pDynamicPressureVelocityE"))
                return solver.getDynamicPressureVelocity();
            return solver.getRefPoint();
        };
        const DVector3D point = read();
        if (stores) {
            QTEST(point.x, "x");
            QTEST(point.y, "y");
            QTEST(point.z, "z");
            QCOMPARE(undoSteps(simulation), qint64(1));
            // Shown with commas, which reads back to the same point.
            dock.updateData();
            // The flag starts false, so it must be the parser that reports success. The text is
            // split at the bare comma, which leaves a blank before the second and third number
            // that the parser has to accept.
            bool ok = false;
            const DVector3D again = dock.extractPoint(edit->text(), QStringLiteral(","), ok);
            QVERIFY(ok);
            QCOMPARE(again.x, point.x);
            // An unset point is not expected as three numbers in the edit. For it the check is
            // that the shown text reads back as unset.
            if (point.x != kUnset)
                QCOMPARE(edit->text(), QStringLiteral("%1, %2, %3").arg(point.x).arg(point.y).arg(point.z));
        } else {
            // A refused text keeps the 7, 8, 9 stored above if the edit is the reference point.
            // The other two vectors were never set in this case and must still read as unset.
            QCOMPARE(point.x, widget == QLatin1String("m_pRefPointE") ? 7.0 : kUnset);
            QCOMPARE(undoSteps(simulation), qint64(0));
            QCOMPARE(edit->text(), text);
        }
        drop();
    }

    // Pins what a freshly initialized case displays. A change to a default or to the wording of an
    // entry shows up here first, and the empty undo list shows that binding alone is no edit.
    void newCaseShows()
    {
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QCOMPARE(ui->m_pToleranceE->text(), QStringLiteral("1e-08"));
        QVERIFY(ui->m_pChimeraToleranceE->text().isEmpty());
        QCOMPARE(ui->m_pFlowEntry1E->text(), QStringLiteral("0.4"));
        QCOMPARE(ui->m_pFlowEntry2E->text(), QStringLiteral("0"));
        QCOMPARE(ui->m_pFlowEntry3E->text(), QStringLiteral("0"));
        QCOMPARE(ui->m_pPhysicalModelCB->currentText(), QStringLiteral("Ideal Air"));
        QCOMPARE(ui->m_pEquationSetCB->currentText(), QStringLiteral("Turbulent"));
        QCOMPARE(ui->m_pTimeMarchingCB->currentText(), QStringLiteral("Steady State"));
        QCOMPARE(ui->m_pMethodCB->currentText(), QStringLiteral("Implicit"));
        QCOMPARE(ui->m_pNumericalSchemeCB->currentText(), QStringLiteral("LGS"));
        QCOMPARE(ui->m_pSpatialOrderCB->currentText(), QStringLiteral("Upwind 3 Biased"));
        QCOMPARE(ui->m_pSpatialOrderSubTypeCB->currentText(), QStringLiteral("Char"));
        QCOMPARE(ui->m_pLimiterCB->currentText(), QStringLiteral("Vanalbada"));
        QCOMPARE(ui->m_pConvectionFluxCB->currentText(), QStringLiteral("HLLC.D"));
        QCOMPARE(ui->m_pConvectionJacobianCB->currentText(), QStringLiteral("HLLC"));
        QCOMPARE(ui->m_pHybridBlendFunctionCB->currentText(), QStringLiteral("None"));
        QCOMPARE(ui->m_pMultigridLevelE->value(), 1);
        QCOMPARE(ui->m_pMultigridCoarsestIterationsE->value(), 6);
        // The box shows its default of true while it is disabled, because axisymmetric mode is off
        // in a new case. The test axisymmetric covers how the two depend on each other.
        QVERIFY(ui->m_pUniformDT->isChecked());
        QVERIFY(!ui->m_pUniformDT->isEnabled());
        QCOMPARE(ui->m_pDeltaQMomE->text(), QStringLiteral("1"));
        QVERIFY(!ui->m_pFluxDeltaE->isVisibleTo(&dock));
        QVERIFY(simulation->getUndoList().isEmpty());
        drop();
    }

    // Covers codes that have no entry in their combo as well as the switch from a stored code back
    // to the default.
    void wallFunctionAndDetection()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // Written before the dock is bound, so that binding meets a code with no entry. The empty
        // selection that follows must not be written back in its place.
        solver.setParameter("Exec.BCDetect", 7LL, 0LL);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        // An unlisted detection code shows no entry and stays stored.
        QCOMPARE(ui->m_pBCDetectCB->currentIndex(), -1);
        QCOMPARE(solver.getParameterInt("Exec.BCDetect", 0), 7LL);
        QCOMPARE(ui->m_pWallFunctionCB->findText("Default"), -1);
        ui->m_pWallFunctionCB->setCurrentIndex(ui->m_pWallFunctionCB->findText("Nichols"));
        QCOMPARE(solver.getParameterInt("Exec.WallFunction", 0), 3LL);
        // Storing a default removes the key. The next read passes -5 as fallback: getting -5 back
        // means no key, whereas a stored 0 would come back as 0.
        ui->m_pWallFunctionCB->setCurrentIndex(ui->m_pWallFunctionCB->findText("None"));
        // 0 is the default: the key is gone.
        QCOMPARE(solver.getParameterInt("Exec.WallFunction", -5), -5LL);
        ui->m_pBCDetectCB->setCurrentIndex(ui->m_pBCDetectCB->findText("No Slip"));
        QCOMPARE(solver.getParameterInt("Exec.BCDetect", 0), 1LL);
        drop();
    }

    // The modes keep their own keys; switching back shows them again.
    void flowEntryModes()
    {
        // Types values in modes 0, 3 and 1 in turn and checks after each switch that the edit
        // shows the value of the new mode while those of the others stay stored.
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        type(ui->m_pFlowEntry1E, "0.8");
        // Mode 3 uses the same edit for U. The 250 typed next goes to the first velocity component
        // and must leave the Mach number of 0.8 alone, as the return to mode 0 shows.
        ui->m_pFlowEntryCB->setCurrentIndex(3);
        QCOMPARE(ui->m_pFlowEntry1T->text(), QStringLiteral("U [m/sec]"));
        type(ui->m_pFlowEntry1E, "250");
        ui->m_pFlowEntryCB->setCurrentIndex(0);
        QCOMPARE(ui->m_pFlowEntry1T->text(), QStringLiteral("Mach"));
        QCOMPARE(ui->m_pFlowEntry1E->text(), QStringLiteral("0.8"));
        QCOMPARE(solver.getUVW(0), 250.0);
        QCOMPARE(solver.getParameterInt("Flow.Entry", 0), 0LL);
        // Modes 1 and 2 share their first value: the 120 typed in mode 1 appears in mode 2 without
        // being typed again, and the Mach number is still 0.8.
        ui->m_pFlowEntryCB->setCurrentIndex(1);
        type(ui->m_pFlowEntry1E, "120");
        ui->m_pFlowEntryCB->setCurrentIndex(2);
        QCOMPARE(ui->m_pFlowEntry1T->text(), QStringLiteral("Velocity [m/sec]"));
        QCOMPARE(ui->m_pFlowEntry1E->text(), QStringLiteral("120"));
        QCOMPARE(solver.getParameterDouble("Flow.Mach", 0.4), 0.8);
        // Refreshing shows the stored mode with its values.
        dock.updateData();
        QCOMPARE(ui->m_pFlowEntryCB->currentIndex(), 2);
        QCOMPARE(ui->m_pFlowEntry1E->text(), QStringLiteral("120"));
        drop();
    }

    // The choice between pressure and height input has to give the same enabled edits whether it
    // was just clicked or read from the case by a second dock.
    void isaChoice()
    {
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(ui->m_pPressureCB->isChecked());
        QVERIFY(ui->m_pPressureE->isEnabled());
        QVERIFY(!ui->m_pHeightE->isEnabled());
        // click() acts like the user's press and emits the clicked signal, which setChecked would
        // not do.
        ui->m_pISACB->click();
        QVERIFY(simulation->getSolver().getParameterBool("Flow.UseISA", false));
        QCOMPARE(undoSteps(simulation), qint64(1));
        auto isaState = [ui]() {
            return !ui->m_pPressureE->isEnabled() && !ui->m_pTemperatureT->isEnabled() && ui->m_pHeightE->isEnabled() &&
                   ui->m_pAtmosphereE->isEnabled();
        };
        QVERIFY(isaState());
        // A second dock on the same case knows the choice only from what was stored. Binding it
        // must not add to the one undo step of the click.
        CSchemeDock other;
        other.setSimulationId(simulation->getId());
        QVERIFY(other.form()->m_pISACB->isChecked());
        QVERIFY(!other.form()->m_pPressureE->isEnabled());
        QVERIFY(other.form()->m_pAtmosphereE->isEnabled());
        QCOMPARE(undoSteps(simulation), qint64(1));
        ui->m_pPressureCB->click();
        QVERIFY(!simulation->getSolver().getParameterBool("Flow.UseISA", false));
        QVERIFY(ui->m_pPressureE->isEnabled());
        QCOMPARE(undoSteps(simulation), qint64(2));
        drop();
    }

    // The limit is exclusive: 60 + 50 = 110 shows the warning, 60 + 40 = 100 does not. The third
    // row has the same 110 on paper, but an unsolved part does not count towards the sum.
    void fractionWarning_data()
    {
        QTest::addColumn<bool>("vapor");
        QTest::addColumn<double>("vaporFraction");
        QTest::addColumn<bool>("shown");
        QTest::newRow("60 + 50") << true << 50.0 << true;
        QTest::newRow("60 + 40 is exactly 100") << true << 40.0 << false;
        QTest::newRow("vapour not solved") << false << 50.0 << false;
    }

    void fractionWarning()
    {
        QFETCH(bool, vapor);
        QFETCH(double, vaporFraction);
        QFETCH(bool, shown);
        CNubraSimulation* simulation = newCase();
        // Gas and vapour can be chosen under physical models 1 and 2 only, as physicalModels
        // checks. With the default model 0 these boxes would be disabled and a click would do
        // nothing.
        simulation->getSolver().setPhysicalModel(1);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(ui->m_pSolveGasCB->isEnabled());
        ui->m_pSolveGasCB->click();
        ui->m_pGasFractionE->setValue(60.0);
        ui->m_pSolveVaporCB->click();
        ui->m_pVaporFractionE->setValue(vaporFraction);
        // A second click switches the vapour off again after 50 was entered, so the row tests that
        // an entered fraction stops counting and not merely that none was entered.
        if (!vapor)
            ui->m_pSolveVaporCB->click();
        QCOMPARE(!ui->m_pFractionWarningT->isHidden(), shown);
        QCOMPARE(ui->m_pVaporFractionE->isEnabled(), vapor);
        // The clicks and the refresh reach the warning by different ways, and both must come to
        // the same answer.
        dock.updateData();
        QCOMPARE(!ui->m_pFractionWarningT->isHidden(), shown);
        QCOMPARE(simulation->getSolver().getParameterDouble("Flow.GasFraction", 0.0), 60.0);
        drop();
    }

    void physicalModels_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("phase");
        QTest::addColumn<bool>("geos");
        QTest::addColumn<bool>("mcg");
        // Models 1 and 2 enable the phase widgets, 2 alone the gas and liquid coefficients, and 4
        // alone the chemistry widgets; 0 and 3 enable none of the three groups.
        for (int model = 0; model <= 4; ++model)
            QTest::addRow("model %d", model) << model << (model == 1 || model == 2) << (model == 2) << (model == 4);
    }

    void physicalModels()
    {
        QFETCH(int, model);
        QFETCH(bool, phase);
        QFETCH(bool, geos);
        QFETCH(bool, mcg);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // With the gas already solved, the gas cutoff depends on the model alone. The vapour is
        // left unsolved, so its cutoff must stay disabled for all five models.
        solver.setParameter("Flow.SolveGas", true, false);
        solver.setParameter("Vyre.MCGPreset", 0LL, 3LL);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        // Taken after binding and before the choice, so the comparison at the end isolates what
        // the choice of a model wrote.
        const QByteArray before = solver.saveToByteArray();
        const Ui_CSolverDataDock* ui = dock.form();
        ui->m_pPhysicalModelCB->setCurrentIndex(getPhysicalModelValueList().indexOf(model));
        QCOMPARE(solver.getPhysicalModel(), qint64(model));
        QCOMPARE(ui->m_pSolveGasCB->isEnabled(), phase);
        QCOMPARE(ui->m_pFractionWarningT->isEnabled(), phase);
        QCOMPARE(ui->m_pCavitationProductionCB->isEnabled(), phase);
        QCOMPARE(ui->m_pGravitationReferencePointE->isEnabled(), phase);
        QCOMPARE(ui->m_pGasFractionCutoffMin->isEnabled(), phase);
        QCOMPARE(ui->m_pVaporFractionCutoffMin->isEnabled(), false);
        QCOMPARE(ui->m_pGasCpE->isEnabled(), geos);
        QCOMPARE(ui->m_pLiquidCE->isEnabled(), geos);
        QCOMPARE(ui->m_pLowMachPreconditioningCB->isEnabled(), !mcg);
        QCOMPARE(ui->m_pSORNEQE->isEnabled(), mcg);
        QCOMPARE(ui->m_pChemicalKineticsCB->isEnabled(), mcg);
        QCOMPARE(ui->m_pReactionsFileE->isEnabled(), mcg);
        // Only the model is written: undoing restores the settings bytes.
        QCOMPARE(undoSteps(simulation), qint64(model == 0 ? 0 : 1));
        if (model != 0) {
            simulation->undoAction();
            // The solver is fetched from the case again after the undo and not read through the
            // reference taken before it.
            QCOMPARE(simulation->getSolver().saveToByteArray(), before);
        }
        drop();
    }

    void equationSets_data()
    {
        QTest::addColumn<int>("set");
        QTest::newRow("inviscid") << 0;
        QTest::newRow("laminar") << 1;
        QTest::newRow("turbulent") << 2;
    }

    // The turbulent set is the starting one, so that row checks the state left by binding, while
    // the other two check a change. The left and right side combos need a viscous set, the
    // turbulence model and its relaxation factor the turbulent one.
    void equationSets()
    {
        QFETCH(int, set);
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        ui->m_pEquationSetCB->setCurrentIndex(getEquationSetValueList().indexOf(set));
        QCOMPARE(simulation->getSolver().getEquationSet(), qint64(set));
        QCOMPARE(ui->m_pTurbModelCB->isEnabled(), set == 2);
        QCOMPARE(ui->m_pTurbGradientEstimationT->isEnabled(), set == 2);
        QCOMPARE(ui->m_pTurbLHSCB->isEnabled(), set != 0);
        QCOMPARE(ui->m_pTurbRHSCB->isEnabled(), set != 0);
        QCOMPARE(ui->m_pSORTurbE->isEnabled(), set == 2);
        QVERIFY(!ui->m_pRealizeRSMCB->isEnabled());
        drop();
    }

    void timeMarching_data()
    {
        QTest::addColumn<int>("marching");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("amount");
        QTest::newRow("steady") << 0 << "Save Every\n[iteration]" << "# Iterations";
        QTest::newRow("dual time") << 1 << "Save Every\n[step]" << "# Steps";
        QTest::newRow("unsteady") << 2 << "Save Every\n[step]" << "# Steps";
    }

    // Steps and iterations are not opposites: steady has iterations only, unsteady has steps only,
    // and dual time has both. The temporal order is open in dual time alone.
    void timeMarching()
    {
        QFETCH(int, marching);
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        ui->m_pTimeMarchingCB->setCurrentIndex(getTimeMarchingValueList().indexOf(marching));
        QCOMPARE(simulation->getSolver().getTimeMarching(), qint64(marching));
        QCOMPARE(ui->m_pStepsE->isEnabled(), marching != 0);
        QCOMPARE(ui->m_pTimeStepT->isEnabled(), marching != 0);
        QCOMPARE(ui->m_pIterationsE->isEnabled(), marching != 2);
        QCOMPARE(ui->m_pCFL->isEnabled(), marching != 2);
        QCOMPARE(ui->m_pTemporalOrderCB->isEnabled(), marching == 1);
        QTEST(ui->m_pSaveEveryT->text(), "save");
        QTEST(ui->m_pOutputWriteEveryAmountT->text(), "amount");
        // fillOptions does not fill this combo, so its third entry is compared only if there is
        // one.
        if (ui->m_pOutputWriteEveryCB->count() > 2)
            QTEST(ui->m_pOutputWriteEveryCB->itemText(2), "amount");
        drop();
    }

    // Switching the method refills the schemes and keeps both stored ones, in
    // one undo step per switch.
    void methodSwitch()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // Both schemes are stored before the dock is bound and differ from each other, so a mix-up
        // between the explicit and the implicit one would show in the combo text.
        solver.setExplicitNumericalScheme(1);
        solver.setImplicitNumericalScheme(4);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QCOMPARE(ui->m_pNumericalSchemeCB->count(), getImplicitNumericalSchemeValueList().size());
        QCOMPARE(ui->m_pNumericalSchemeCB->currentText(), QStringLiteral("DDADII"));
        QVERIFY(ui->m_pSubIterE->isEnabled());
        // The index is looked up by code, since the order of the entries need not follow the
        // codes. Code 0 is the explicit method and 1 the implicit one.
        ui->m_pMethodCB->setCurrentIndex(getMethodValueList().indexOf(0));
        QCOMPARE(solver.getMethod(), 0LL);
        QCOMPARE(ui->m_pNumericalSchemeCB->count(), getExplicitNumericalSchemeValueList().size());
        QCOMPARE(ui->m_pNumericalSchemeCB->currentText(), QStringLiteral("RK3"));
        QVERIFY(!ui->m_pSubIterE->isEnabled());
        QVERIFY(!ui->m_pSORMFE->isEnabled());
        // Refilling the scheme combo changes its index several times. If one of those changes were
        // taken for a choice, there would be a second step here or a lost scheme below.
        QCOMPARE(undoSteps(simulation), qint64(1));
        ui->m_pMethodCB->setCurrentIndex(getMethodValueList().indexOf(1));
        QCOMPARE(ui->m_pNumericalSchemeCB->currentText(), QStringLiteral("DDADII"));
        QCOMPARE(solver.getExplicitNumericalScheme(), 1LL);
        QCOMPARE(solver.getImplicitNumericalScheme(), 4LL);
        QCOMPARE(undoSteps(simulation), qint64(2));
        // A flag left up after the refill could make the dock take later choices for its own
        // changes. The scheme choice that follows shows that edits are still stored.
        QVERIFY(!dock.refreshing());
        // A scheme other than DDADII disables the sub-iterations.
        ui->m_pNumericalSchemeCB->setCurrentIndex(0);
        QCOMPARE(solver.getImplicitNumericalScheme(), qint64(getImplicitNumericalSchemeValueList().first()));
        QVERIFY(!ui->m_pSubIterE->isEnabled());
        drop();
    }

    void spatialOrders_data()
    {
        // Code 3 is left out. The rest serve as indexes into the name list, so each row carries
        // the name of its scheme.
        QTest::addColumn<int>("code");
        for (int code : {0, 1, 2, 4, 5, 6})
            QTest::addRow("%s", qPrintable(getSpatialOrderNameList().at(code))) << code;
    }

    void spatialOrders()
    {
        QFETCH(int, code);
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        ui->m_pSpatialOrderCB->setCurrentIndex(getSpatialOrderValueList().indexOf(code));
        // Code 2 is the default and already selected, so its row changes nothing and reads the
        // fallback. The others must have stored their code.
        QCOMPARE(simulation->getSolver().getParameterInt("Numerical.SpatialOrder", 2), qint64(code));
        // The sub type and the epsilon belong to codes 4, 5 and 6; for 0, 1 and 2 both stay
        // disabled.
        const bool high = code >= 4;
        QCOMPARE(ui->m_pSpatialOrderSubTypeCB->isEnabled(), high);
        QCOMPARE(ui->m_pSpatialOrderEpsilonE->isEnabled(), high);
        drop();
    }

    void mapsShowsDeltas()
    {
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        // The advanced options of the numerical page are off here, so the delta edits that appear
        // below do so because of the chosen flux and nothing else.
        QVERIFY(!getAdvanceButtonState(*simulation, 1));
        ui->m_pConvectionFluxCB->setCurrentIndex(getConvectionFluxValueList().indexOf(3));
        QCOMPARE(simulation->getSolver().getConvectionFlux(), 3LL);
        // isHidden asks for the widget's own hidden mark. isVisible would be false throughout,
        // because this dock is never shown.
        QVERIFY(!ui->m_pFluxDeltaE->isHidden());
        QVERIFY(!ui->m_pFluxDeltaT->isHidden());
        QVERIFY(ui->m_pJacobianDeltaE->isHidden());
        // The Jacobian has codes of its own: 4 brings up its delta, where the flux needs 3. Each
        // delta follows its own combo, which is why this one was still hidden after the flux
        // changed.
        ui->m_pConvectionJacobianCB->setCurrentIndex(getConvectionJacobianValueList().indexOf(4));
        QVERIFY(!ui->m_pJacobianDeltaE->isHidden());
        ui->m_pConvectionFluxCB->setCurrentIndex(0);
        QVERIFY(ui->m_pFluxDeltaE->isHidden());
        // A refresh of a MAPS case shows the delta again.
        simulation->getSolver().setConvectionFlux(3);
        dock.updateData();
        QVERIFY(!ui->m_pFluxDeltaE->isHidden());
        drop();
    }

    void axisymmetric()
    {
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        QVERIFY(!ui->m_pAxisymmetricAngleE->isEnabled());
        // Both widgets depend on this mode: the uniform time step box and the angle open with it
        // and close with it.
        ui->m_pAxisymmetricModeCB->click();
        QVERIFY(ui->m_pUniformDT->isEnabled());
        QVERIFY(ui->m_pAxisymmetricAngleE->isEnabled());
        ui->m_pUniformDT->click();
        // Read with true as fallback, so false can only come from a stored key. The same read at
        // the end shows that leaving the mode disables the box but does not reset the choice.
        QVERIFY(!simulation->getSolver().getParameterBool("Numerical.UniformDT", true));
        // Reopened, the angle follows the stored mode too.
        CSchemeDock other;
        other.setSimulationId(simulation->getId());
        QVERIFY(other.form()->m_pAxisymmetricAngleE->isEnabled());
        ui->m_pAxisymmetricModeCB->click();
        QVERIFY(!ui->m_pUniformDT->isEnabled());
        QVERIFY(!ui->m_pAxisymmetricAngleT->isEnabled());
        QVERIFY(!simulation->getSolver().getParameterBool("Numerical.UniformDT", true));
        drop();
    }

    void multigridMax_data()
    {
        // Blocks as "IxJxK" separated by blanks.
        QTest::addColumn<QString>("text");
        // The stored level and the shown one are separate columns because the spin box ends at 10
        // while the computed level can be higher.
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("shown");
        // In cells the block is 64 x 32 x 16. The smallest, 16, can be halved four times, which
        // together with the finest grid gives 5 levels.
        QTest::newRow("65 x 33 x 17") << "65x33x17" << qint64(5) << 5;
        // The second block has 48 x 48 x 1 cells. 48 halves four times to 3, and the single cell
        // does not limit the result, so it stays at 5.
        QTest::newRow("with 49 x 49 x 2") << "65x33x17 49x49x2" << qint64(5) << 5;
        // 10 nodes make 9 cells, an odd number that cannot be halved. One such block brings the
        // whole case down to 1.
        QTest::newRow("with 10 x 10 x 10") << "65x33x17 49x49x2 10x10x10" << qint64(1) << 1;
        QTest::newRow("no zones") << "" << qint64(1) << 1;
        // 1024 cells halve ten times, which makes 11 levels; the two directions of one cell do not
        // count. The case keeps 11 while the spin box can show no more than 10.
        QTest::newRow("1025 x 2 x 2") << "1025x2x2" << qint64(11) << 10;
    }

    // Writes real grid files and puts a zone on each block, so that the button takes the block
    // sizes from the case as it does in use.
    void multigridMax()
    {
        QFETCH(QString, text);
        QFETCH(qint64, stored);
        QFETCH(int, shown);
        QVector<IVector3D> blocks;
        // Skipping empty parts turns the empty text of the row without zones into no blocks at
        // all, and no grid file is written for it.
        for (const QString& block : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList n = block.split(QLatin1Char('x'));
            blocks.append(IVector3D(n[0].toLongLong(), n[1].toLongLong(), n[2].toLongLong()));
        }
        CNubraSimulation* simulation = newCase();
        if (!blocks.isEmpty()) {
            // The case number in the name gives each row its own file in the shared folder.
            const QString path = QDir(m_dir.path()).filePath(QStringLiteral("grid%1.x").arg(m_view));
            QVERIFY(nubracase::writeGrid(path, blocks, nubracase::boxNodes));
            for (int block = 0; block < blocks.size(); ++block)
                nubracase::zoneOnBlock(simulation, QStringLiteral("Z%1").arg(block), path, block, blocks[block]);
        }
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        // The level starts elsewhere, so that each case stores something.
        dock.form()->m_pMultigridLevelE->setValue(3);
        // Counted after the level was set to 3, so that edit is already in the number and the
        // button has to add exactly one step.
        const qint64 before = undoSteps(simulation);
        dock.form()->m_pMultigridLevelMaxB->click();
        // Holds 11 in the last row although the spin box stops at 10. The button's handler must
        // store the computed level and not what the spin box made of it.
        QCOMPARE(simulation->getSolver().getParameterInt("Numerical.MultigridLevel", 1), stored);
        QCOMPARE(dock.form()->m_pMultigridLevelE->value(), shown);
        QCOMPARE(undoSteps(simulation), before + 1);
        // A refresh and a second dock both load the level into a spin box that cuts 11 to 10.
        // Neither may write the shortened value back or leave an undo step.
        dock.updateData();
        CSchemeDock other;
        other.setSimulationId(simulation->getId());
        QCOMPARE(simulation->getSolver().getParameterInt("Numerical.MultigridLevel", 1), stored);
        QCOMPARE(undoSteps(simulation), before + 1);
        drop();
    }

    // The Talmo flag is a boolean: shown, set and cleared as one.
    void talmo()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        // Taken before the flag is set. Clearing the flag must lead back to these very bytes, so
        // the key has to go and not stay behind as a stored false.
        const QByteArray initial = solver.saveToByteArray();
        solver.setParameter("Numerical.IsRunningTalmo", true, false);
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        QVERIFY(dock.form()->m_pTalmoCB->isChecked());
        dock.form()->m_pTalmoCB->click();
        QVERIFY(!solver.getParameterBool("Numerical.IsRunningTalmo", false));
        QCOMPARE(solver.saveToByteArray(), initial);
        dock.form()->m_pTalmoCB->click();
        QVERIFY(solver.getParameterBool("Numerical.IsRunningTalmo", false));
        dock.updateData();
        QVERIFY(dock.form()->m_pTalmoCB->isChecked());
        // One step for each of the two clicks; the direct setting at the start and the refresh add
        // none.
        QCOMPARE(undoSteps(simulation), qint64(2));
        drop();
    }

    // The direction boxes and the two advanced toggles: shown again by a
    // dock opened later and by the saved and reopened case; the toggles
    // leave no undo step.
    void storedTogglesReopen()
    {
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        ui->m_pExcludedTimeStepDirectionJCB->click();
        QVERIFY(simulation->getSolver().getExcludedTimeStepCalculation(1));
        QCOMPARE(undoSteps(simulation), qint64(1));
        ui->m_pAdvanceNumericalCB->click();
        ui->m_pAdvanceChimeraCB->click();
        QCOMPARE(undoSteps(simulation), qint64(1));
        QCOMPARE(ui->m_pAdvanceNumericalLabel->text(), QStringLiteral("On"));
        QVERIFY(!ui->m_pSORMFE->isHidden());
        QVERIFY(!ui->m_pAllowUnhandledInterpCB->isHidden());
        // The whole case is saved and not just the solver, because the advanced toggles are read
        // from the simulation. It has to happen before drop takes the case away.
        const QByteArray saved = simulation->saveToByteArray();
        drop();

        // Loads into a new case with another number, so what the dock shows can only come from the
        // saved bytes.
        CNubraSimulation* reopened = newCase();
        QVERIFY(reopened->loadFromByteArray(saved, -1.0));
        CSchemeDock again;
        again.setSimulationId(reopened->getId());
        QVERIFY(again.form()->m_pExcludedTimeStepDirectionJCB->isChecked());
        QVERIFY(!again.form()->m_pExcludedTimeStepDirectionICB->isChecked());
        QVERIFY(again.form()->m_pAdvanceNumericalCB->isChecked());
        QVERIFY(!again.form()->m_pDeltaQMassE->isHidden());
        QVERIFY(again.form()->m_pAdvanceChimeraCB->isChecked());
        QVERIFY(!again.form()->m_pDisableInterpCB->isHidden());
        // Switches the toggle off on the reopened case to show that it still works there: the rows
        // hide, the stored state follows and the undo list stays empty.
        again.form()->m_pAdvanceNumericalCB->click();
        QVERIFY(again.form()->m_pDeltaQMassE->isHidden());
        QVERIFY(again.form()->m_pSpatialOrderEpsilonE->isHidden());
        QVERIFY(!getAdvanceButtonState(*reopened, 1));
        QVERIFY(reopened->getUndoList().isEmpty());
        drop();
    }

    // The chimera page's rows follow the toggles and choices.
    void chimeraRules()
    {
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        // Looks at the widget's own hidden mark, which works although the dock is never shown and
        // the chimera page need not be the current one.
        auto shown = [](QWidget* widget) { return !widget->isHidden(); };
        QVERIFY(!shown(ui->m_pAutoEnclaveCB));
        QVERIFY(!shown(ui->m_pAllowUnhandledInterpCB));

        // C and D by the overlap and the priority.
        ui->m_pAutoOverlapCB->click();
        QVERIFY(shown(ui->m_pAutoEnclaveCB) && shown(ui->m_pMinimizationPriorityT));
        QVERIFY(!shown(ui->m_pSuitabilityFunctionTable));
        // The overlap alone does not bring up the cutting algorithm: it needs the advanced options
        // as well, which are switched on further down.
        QVERIFY(!shown(ui->m_pCuttingAlgorithmCB));
        // Entry 5 is the one that uses the table; the other choice tried below, entry 2, hides it
        // again.
        ui->m_pMinimizationPriorityCB->setCurrentIndex(5);
        QVERIFY(shown(ui->m_pSuitabilityFunctionTable));
        ui->m_pSuitabilityFunctionTable->item(0, 1)->setText("0.5");
        // A negative number and letters are refused cell by cell. Rows 1 and 3 go on reading 0
        // while the 0.5 of row 0 is kept.
        ui->m_pSuitabilityFunctionTable->item(1, 1)->setText("-1");
        ui->m_pSuitabilityFunctionTable->item(3, 1)->setText("abc");
        ui->m_pSuitabilityFunctionTable->item(2, 1)->setText("1");
        QCOMPARE(solver.getSuitabilityValue(0), 0.5);
        QCOMPARE(solver.getSuitabilityValue(1), 0.0);
        QCOMPARE(solver.getSuitabilityValue(3), 0.0);
        // The fallback -5 could not have been stored, since negative values are refused. Getting
        // it back shows that 1 in row 2, its starting value, left no key.
        QCOMPARE(solver.getParameterDouble("Chimera.SuitabilityValue2", -5.0), -5.0);
        ui->m_pMinimizationPriorityCB->setCurrentIndex(2);
        QVERIFY(!shown(ui->m_pSuitabilityFunctionTable));
        // Hiding the table does not clear it, so the values are there again when the priority
        // returns to entry 5.
        QCOMPARE(solver.getSuitabilityValue(0), 0.5);

        // A, B, E, F by the advanced options; G by the algorithm.
        ui->m_pAdvanceChimeraCB->click();
        QVERIFY(shown(ui->m_pAllowUnhandledInterpCB) && shown(ui->m_pDisableInterpCB));
        QVERIFY(shown(ui->m_pCuttingAlgorithmCB) && shown(ui->m_pLeafSizeE));
        // The leaf size belongs to algorithms 1 and 2 at most: entry 0 hides it and entry 2 brings
        // it back.
        ui->m_pCuttingAlgorithmCB->setCurrentIndex(0);
        QVERIFY(!shown(ui->m_pLeafSizeE));
        ui->m_pCuttingAlgorithmCB->setCurrentIndex(2);
        QVERIFY(shown(ui->m_pLeafSizeE));
        QVERIFY(!shown(ui->m_pSurfacePriorityCB));
        ui->m_pAutoLogiCB->click();
        QVERIFY(shown(ui->m_pSurfacePriorityCB));
        QVERIFY(!shown(ui->m_pSurfaceAngleTolE));
        ui->m_pAutoForceCB->click();
        QVERIFY(shown(ui->m_pSurfaceAngleTolE) && shown(ui->m_pSurfaceDistanceTolT));
        // Switching the advanced options off hides the rows below them even though the two
        // automatic options that opened these rows are still on.
        ui->m_pAdvanceChimeraCB->click();
        QVERIFY(!shown(ui->m_pSurfaceAngleTolE) && !shown(ui->m_pSurfacePriorityCB));
        QVERIFY(!shown(ui->m_pCuttingAlgorithmCB) && !shown(ui->m_pAllowUnhandledInterpCB));

        // H by the layer count; the single-layer choice stays stored.
        ui->m_pAllowSingleLayerCB->click();
        // With one layer the box is disabled but its stored true must survive, so that going back
        // to two layers offers the earlier choice.
        ui->m_pLayersE->setValue(1);
        QVERIFY(!ui->m_pAllowSingleLayerCB->isEnabled());
        QVERIFY(solver.getParameterBool("Chimera.AllowSingleLayer", false));
        QCOMPARE(solver.getParameterInt("Chimera.Layers", 0), 1LL);
        ui->m_pLayersE->setValue(2);
        QVERIFY(ui->m_pAllowSingleLayerCB->isEnabled());

        // Overlap off hides its rows after a refresh as after the click.
        ui->m_pAutoOverlapCB->click();
        QVERIFY(!shown(ui->m_pAutoEnclaveCB));
        solver.setParameter("Chimera.AutoOverlap", true, false);
        dock.updateData();
        QVERIFY(shown(ui->m_pAutoEnclaveCB));
        solver.setParameter("Chimera.AutoOverlap", false, false);
        // Priority 5 would show the table, but the overlap is off and has the last word. This goes
        // through the refresh, where the rules run together and not one click at a time.
        solver.setParameter("Chimera.MinimizationPriority", 5LL, 2LL);
        dock.updateData();
        QVERIFY(!shown(ui->m_pAutoEnclaveCB) && !shown(ui->m_pSuitabilityFunctionTable));
        QVERIFY(!shown(ui->m_pLeafSizeE));
        ui->m_pLayersE->setValue(1);
        dock.updateData();
        QVERIFY(!ui->m_pAllowSingleLayerCB->isEnabled());
        drop();
    }

    // Binding, refreshes and switching cases leave a case whose settings of
    // these pages are off their defaults as it is.
    void keyCheck()
    {
        // The order matters for the cleanup: this case gets the lower number, so drop at the end
        // removes the other one and this one needs m_view - 1.
        CNubraSimulation* simulation = newCase();
        CNubraSimulation* other = newCase();
        CSolver& solver = simulation->getSolver();
        solverkeycase::setSchemePages(*simulation);
        // Two snapshots: the solver's settings, and the whole case with what it keeps outside the
        // solver. Both must be the same after all the refreshing.
        const QByteArray before = solver.saveToByteArray();
        const QByteArray state = simulation->saveToByteArray();
        CSchemeDock dock;
        dock.show();
        dock.setSimulationId(simulation->getId());
        dock.SlotRefreshAll();
        dock.SlotRefreshAll();
        // Going to a case with default values and back would show values of one case being written
        // into the other. That is why both undo lists are checked.
        dock.setSimulationId(other->getId());
        dock.setSimulationId(simulation->getId());
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(simulation->saveToByteArray(), state);
        QVERIFY(simulation->getUndoList().isEmpty());
        QVERIFY(other->getUndoList().isEmpty());
        QVERIFY(!dock.refreshing());
        QCOMPARE(dock.form()->m_pHybridSigma0E->text(), QStringLiteral("0.123456789"));
        QCOMPARE(dock.form()->m_pRefPointE->text(), QStringLiteral("1.5, 2.5, 3.5"));
        // The stored spatial order has no entry, so nothing is selected. Since the bytes above are
        // unchanged, that -1 was not written back as a code.
        QCOMPARE(dock.form()->m_pSpatialOrderCB->currentIndex(), -1);
        drop();
        SimulationManager()->removeView(m_view - 1);
    }

    // A case set up through the dock writes the reviewed solver section,
    // which the independent reader reads back against the stored settings.
    void goldenSection()
    {
        // Goes through the edits a user would make, then checks the exported text twice: byte by
        // byte against the stored file, and by a separate reader against the settings held in the
        // case.
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        const Ui_CSolverDataDock* ui = dock.form();
        type(ui->m_pFlowEntry1E, "0.8");
        type(ui->m_pFlowEntry2E, "2");
        // Comes before the height and the atmosphere, whose edits are disabled until this choice
        // is made.
        ui->m_pISACB->click();
        type(ui->m_pHeightE, "1000");
        ui->m_pAtmosphereE->setValue(10);
        // The method comes first because it refills the scheme combo. RK3 is an explicit scheme,
        // and findText would give -1 for it while the implicit list is loaded.
        ui->m_pMethodCB->setCurrentIndex(getMethodValueList().indexOf(0));
        ui->m_pNumericalSchemeCB->setCurrentIndex(ui->m_pNumericalSchemeCB->findText("RK3"));
        ui->m_pSpatialOrderCB->setCurrentIndex(ui->m_pSpatialOrderCB->findText("WENO5"));
        ui->m_pSpatialOrderSubTypeCB->setCurrentIndex(ui->m_pSpatialOrderSubTypeCB->findText("Prim"));
        ui->m_pConvectionFluxCB->setCurrentIndex(ui->m_pConvectionFluxCB->findText("MAPS"));
        type(ui->m_pFluxDeltaE, "0.25");
        ui->m_pMultigridLevelE->setValue(3);
        // Hands the dock a picked point directly, so no view has to be opened and clicked in.
        dock.handleMouseClick(DVector3D(0.25, 0, -1.5), IVector3D(1, 1, 1));
        // The overlap and priority 5 are what brings up the suitability table, so they come before
        // its cells are filled.
        ui->m_pAutoOverlapCB->click();
        ui->m_pMinimizationPriorityCB->setCurrentIndex(5);
        ui->m_pSuitabilityFunctionTable->item(0, 1)->setText("0.5");
        ui->m_pSuitabilityFunctionTable->item(4, 1)->setText("2");

        const CSolver& solver = simulation->getSolver();
        QString text;
        QTextStream stream(&text);
        QVERIFY(solver.exportInputFile(stream, m_dir.path(), {}, INPUT_FILE_SOLVER));
        stream.flush();
        QFile golden(QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/solver_scheme.inp"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // An exact comparison of bytes, line ends included. If it fails, the new text is left in
        // the working directory to be compared with the stored file.
        if (text.toUtf8() != golden.readAll()) {
            const QString written = QDir::current().filePath(QStringLiteral("solver_scheme.inp"));
            writeFile(written, text.toUtf8());
            QFAIL(qPrintable(QStringLiteral("the section differs; written to %1").arg(written)));
        }

        // Placed after the comparison, which needs no interpreter and so takes place in either
        // case.
        REQUIRE_PEER(QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable(), "/usr/bin/python3");
        QTemporaryDir folder;
        QJsonObject data = describe(solver);
        data["result"] = true;
        // The section and its settings share the base name case_dock, and the reader is given just
        // the folder that holds the two.
        QVERIFY(writeFile(folder.filePath("case_dock.txt"), text.toUtf8()));
        QVERIFY(writeFile(folder.filePath("case_dock.json"), QJsonDocument(data).toJson(QJsonDocument::Compact)));
        QProcess reader;
        // Error output joins the normal output, so a Python traceback appears in the failure
        // message.
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/solver/read_solver_section.py"),
                      folder.path()});
        // Also false if the process could not be started, so a missing program does not pass as an
        // empty result.
        QVERIFY(reader.waitForFinished(60000));
        const QString output = QString::fromUtf8(reader.readAll());
        // The exit code alone is not enough: the summary line must also say that one section was
        // read, so a run that found no files cannot pass.
        QVERIFY2(reader.exitCode() == 0 && output.contains(QStringLiteral("read 1 written sections: 0 faults")),
                 qPrintable(output));
        drop();
    }

    void pageImages_data()
    {
        // The page is its index in the tool box. The row name becomes part of the image name, so
        // renaming a row means a differently named reference image.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("advanced");
        QTest::newRow("execution") << 0 << false;
        QTest::newRow("flow-condition") << 1 << false;
        QTest::newRow("numerical-scheme-basic") << 2 << false;
        QTest::newRow("numerical-scheme-advanced") << 2 << true;
        QTest::newRow("reference-values") << 11 << false;
        QTest::newRow("chimera-basic") << 12 << false;
        QTest::newRow("chimera-advanced") << 12 << true;
    }

    // The pages of a bound case as a person sees them, advanced options off
    // and on.
    void pageImages()
    {
        QFETCH(int, page);
        QFETCH(bool, advanced);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        solver.setParameter("Flow.UseISA", true, false);
        solver.setParameter("Flow.ISA", 10LL, 0LL);
        // The settings are chosen to bring out the dependent widgets: model 1 with 60 and 50
        // percent exceeds 100 and shows the warning, flux 3 shows its delta, order 6 enables the
        // sub type, and the overlap with priority 5 shows the table.
        solver.setPhysicalModel(1);
        solver.setParameter("Flow.SolveGas", true, false);
        solver.setParameter("Flow.GasFraction", 60.0, 0.0);
        solver.setParameter("Flow.SolveVapor", true, false);
        solver.setParameter("Flow.VaporFraction", 50.0, 0.0);
        solver.setConvectionFlux(3);
        solver.setParameter("Numerical.SpatialOrder", 6LL, 2LL);
        solver.setRefPoint(DVector3D(1, 2, 3));
        solver.setParameter("Chimera.AutoOverlap", true, false);
        solver.setParameter("Chimera.AutoForce", true, false);
        solver.setParameter("Chimera.MinimizationPriority", 5LL, 2LL);
        // Set on the case before binding, so the dock takes the toggles from there and no click is
        // needed.
        setAdvanceButtonState(*simulation, 0, advanced);
        setAdvanceButtonState(*simulation, 1, advanced);
        CSchemeDock dock;
        // A fixed size keeps the layout, and with it the image, the same from run to run.
        dock.resize(496, 960);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.setSimulationId(simulation->getId());
        dock.form()->m_pToolBox->setCurrentIndex(page);
        // Lets the pending layout and page change finish before the page is grabbed.
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("solver-dock-bound-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        // Returns an empty text if the image matches and the reason if not, which becomes the
        // failure message.
        const QString failure = checkWidgetImage(settledGrab(dock.form()->m_pToolBox->widget(page)),
                                                 QStringLiteral("modules/nubra"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        drop();
    }

    void pickButtonAnnouncesDock()
    {
        CNubraSimulation* simulation = newCase();
        CSchemeDock dock;
        dock.setSimulationId(simulation->getId());
        QVector<IMouseClickReceiver*> receivers;
        // Collects the receivers in a list and not in a single pointer, so that a signal sent
        // twice would fail the count.
        connect(&dock, &CDockWidget::SignalMouseClickReceiver, this,
                [&receivers](IMouseClickReceiver* receiver) { receivers.append(receiver); });
        dock.form()->m_pRefPointB->click();
        QCOMPARE(receivers.size(), 1);
        // The cast turns the dock's address into that of its receiver part, so both sides are
        // pointers of one type and QCOMPARE accepts them.
        QCOMPARE(receivers.first(), static_cast<IMouseClickReceiver*>(&dock));
        drop();
    }
};

} // namespace tst_solver_dock_scheme

using namespace tst_solver_dock_scheme;
// The macro supplies main and takes the plain class name, hence the using directive above. The moc
// file is included below because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(TestSolverDockScheme)
#include "tst_solver_dock_scheme.moc"
