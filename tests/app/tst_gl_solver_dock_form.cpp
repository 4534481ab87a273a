// The Nubra solver settings dock as a person sees it: each of the thirteen
// pages of its tool box made current in turn, and the dock docked at the
// right of the real main window, against reference images. The solver docks
// the main window makes build their forms when first shown, as the docks made
// alone do at once, and the Nubra dock offers the choice lists as the window
// pruned them before it. So do the Nubra item, body, force overlap, log and
// vertex docks, the Selka and Dravo boundary docks and the window's
// streamline, surface, coordinate surface, extreme point and iso-surface docks
// that build their forms late, titled as those built at once while they wait.
#include "docks/coordinatesurfacedatadock.h"
#include "docks/extremedatadock.h"
#include "docks/isosurfacedatadock.h"
#include "docks/streamlinedatadock.h"
#include "docks/surfacedatadock.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/docks/bcdatadock.h"
#include "modules/nubra/docks/bodydatadock.h"
#include "modules/nubra/docks/phantoms/cylinderdatadock.h"
#include "modules/nubra/docks/phantoms/ellipsedatadock.h"
#include "modules/nubra/docks/phantoms/ellipsoiddatadock.h"
#include "modules/nubra/docks/phantoms/fandatadock.h"
#include "modules/nubra/docks/phantoms/regiondatadock.h"
#include "modules/nubra/docks/envelopedatadock.h"
#include "modules/nubra/docks/forcingdatadock.h"
#include "modules/nubra/docks/formationdatadock.h"
#include "modules/nubra/docks/integratordatadock.h"
#include "modules/nubra/docks/logdatadock.h"
#include "modules/nubra/docks/possibleforceoverlapdock.h"
#include "modules/nubra/docks/vertexdatadock.h"
#include "modules/nubra/docks/zonedatadock.h"
#include "modules/unstructured/dravo/dravobcdatadock.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkasolverdatadock.h"
#include "support/recordingdocumentgui.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_gl_solver_dock_form {

// The dock with its form in reach.
class COpenDock : public CSolverDataDock
{
public:
    explicit COpenDock(QWidget* parent) : CSolverDataDock(parent) {}
    Ui_CSolverDataDock* form() const { return ui; }
};

class TestSolverDockFormImages : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void inTheMainWindow();

private:
    void checkPutOffDocks(CMainWindow* window);
};

namespace {

// Each widget of the dock by class and object name, with its font's size and
// weight.
QStringList widgetTree(const QWidget* dock)
{
    QStringList tree;
    for (const QWidget* widget : dock->findChildren<QWidget*>()) {
        tree.append(QStringLiteral("%1 %2 %3 %4")
                        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                        .arg(widget->font().pointSize())
                        .arg(widget->font().weight()));
    }
    tree.sort();
    return tree;
}

QStringList comboTexts(const QWidget* dock, const char* name)
{
    QStringList texts;
    if (const auto* combo = dock->findChild<QComboBox*>(QLatin1String(name)))
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
    return texts;
}

// The texts a combo offers for a list: each code's own name.
QStringList namesAt(const QVector<int>& codes, const QStringList& names)
{
    QStringList texts;
    for (int code : codes)
        texts.append(names.value(code));
    return texts;
}

// The Nubra dock offers the lists the window pruned before the dock built
// its widgets: 12 of the 15 convection fluxes, no Gupta transport model or
// equilibrium, the mean-flow NEQ scheme alone.
void checkPrunedOffers(const QWidget* dock)
{
    const QStringList fluxes = comboTexts(dock, "m_pConvectionFluxCB");
    QCOMPARE(fluxes.size(), 12);
    QCOMPARE(fluxes, namesAt(getConvectionFluxValueList(), getConvectionFluxCBNameList()));
    for (int pruned : {4, 6, 11})
        QVERIFY2(!fluxes.contains(getConvectionFluxCBNameList().value(pruned)), qPrintable(QString::number(pruned)));
    const QStringList transport = comboTexts(dock, "m_pTransportModelCB");
    QCOMPARE(transport, namesAt(getTransportModelValueList(), getTransportModelDisplayNameList()));
    QVERIFY(!transport.contains(getTransportModelDisplayNameList().value(3)));
    const QStringList equilibrium = comboTexts(dock, "m_pChemicalEquillibriumCB");
    QCOMPARE(equilibrium, namesAt(getChemicalEquillibriumValueList(), getChemicalEquillibriumDisplayNameList()));
    QVERIFY(!equilibrium.contains(getChemicalEquillibriumDisplayNameList().value(3)));
    QCOMPARE(comboTexts(dock, "m_pNeqModelSchemeCB"), QStringList{getNeqSchemeDisplayNameList().value(0)});
}

} // namespace

void TestSolverDockFormImages::pages_data()
{
    QTest::addColumn<int>("page");
    const char* const names[] = {"execution", "flow-condition", "numerical-scheme", "turbulence-model",
                                 "multiple-phase-gas", "multiple-component-gas", "steps-iterations", "cutoff",
                                 "cfl", "output", "log", "reference-values", "chimera"};
    for (int i = 0; i < 13; ++i)
        QTest::newRow(names[i]) << i;
}

void TestSolverDockFormImages::pages()
{
    QFETCH(int, page);
    // A floating dock of its own, tall enough for most pages.
    COpenDock dock(nullptr);
    dock.resize(496, 960);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.form()->m_pToolBox->setCurrentIndex(page);
    QTest::qWait(50);
    const QString name = QStringLiteral("solver-dock-page-%1-%2").arg(page, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(QTest::currentDataTag()));
    QString failure = checkWidgetImage(settledGrab(&dock), QStringLiteral("modules/nubra"), name, 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The whole page where it reaches under the tool box's fold.
    if (dock.form()->m_pToolBox->widget(page)->height() <= dock.form()->m_pToolBox->widget(page)->parentWidget()->height())
        return;
    failure = checkWidgetImage(settledGrab(dock.form()->m_pToolBox->widget(page)), QStringLiteral("modules/nubra"),
                               name + QStringLiteral("-whole"), 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestSolverDockFormImages::inTheMainWindow()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    CRecordingDocumentGui gui;
    installProgramModules(config.path(), &gui);
    // The lists are whole until the window prunes them.
    QCOMPARE(getConvectionFluxValueList().size(), 15);
    std::unique_ptr<CMainWindow> window = showMainWindow(QSize(1200, 900));
    // The same dock classes built at once, as a reference.
    std::unique_ptr<CDockWidget> references[] = {std::make_unique<CSolverDataDock>(nullptr),
                                                 std::make_unique<CSelkaSolverDataDock>(nullptr),
                                                 std::make_unique<CDravoSolverDataDock>(nullptr)};
    for (const std::unique_ptr<CDockWidget>& reference : references) {
        const QString name = reference->objectName();
        auto* moduleDock = window->findChild<CDockWidget*>(name);
        QVERIFY2(moduleDock, qPrintable(name));
        // Hidden since the start and not yet built, but named and titled for
        // the window's dock list and saved state.
        QVERIFY2(moduleDock->hasPendingWidgets(), qPrintable(name));
        QVERIFY(!moduleDock->isVisible());
        QVERIFY(!moduleDock->findChild<QToolBox*>());
        QCOMPARE(moduleDock->windowTitle(), reference->windowTitle());
        QCOMPARE(moduleDock->toggleViewAction()->text(), QStringLiteral("Solver"));
        QCOMPARE(moduleDock->features(), reference->features());
        QCOMPARE(moduleDock->allowedAreas(), reference->allowedAreas());
        moduleDock->show();
        QVERIFY(!moduleDock->hasPendingWidgets());
        QCOMPARE(widgetTree(moduleDock), widgetTree(reference.get()));
        if (qobject_cast<CSolverDataDock*>(moduleDock))
            checkPrunedOffers(moduleDock);
        moduleDock->hide();
    }
    checkPutOffDocks(window.get());
    if (QTest::currentTestFailed())
        return;
    // One window a process: the solver dock docked in it as a person opens it.
    auto* dock = new COpenDock(window.get());
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->show();
    QTest::qWait(300);
    QVERIFY(dock->isVisible());
    QVERIFY(!dock->isFloating());
    QCOMPARE(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QVERIFY(dock->width() >= dock->minimumWidth());
    const QString failure = checkWidgetImage(settledGrab(window), QStringLiteral("modules/nubra"),
                                             QStringLiteral("solver-dock-main-window"), 24, 1500);
    closeProgramWindow(window);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The item, boundary and post-processing docks that the window makes with
// their forms put off.
void TestSolverDockFormImages::checkPutOffDocks(CMainWindow* window)
{
    // Built at once and told, as the window tells its docks at the start,
    // that no case is active.
    std::unique_ptr<CDockWidget> references[] = {
        std::make_unique<CZoneDataDock>(nullptr),      std::make_unique<CBCDataDock>(nullptr),
        std::make_unique<CForcingDataDock>(nullptr),   std::make_unique<CFormationDataDock>(nullptr),
        std::make_unique<CEnvelopeDataDock>(nullptr),  std::make_unique<CIntegratorDataDock>(nullptr),
        std::make_unique<CSelkaBCDataDock>(nullptr),   std::make_unique<CDravoBCDataDock>(nullptr),
        std::make_unique<CCylinderDataDock>(nullptr),  std::make_unique<CEllipseDataDock>(nullptr),
        std::make_unique<CEllipsoidDataDock>(nullptr), std::make_unique<CFanDataDock>(nullptr),
        std::make_unique<CRegionDataDock>(nullptr),    std::make_unique<CStreamlineDataDock>(nullptr),
        std::make_unique<CSurfaceDataDock>(nullptr),   std::make_unique<CCoordinateSurfaceDataDock>(nullptr),
        std::make_unique<CExtremeDataDock>(nullptr),   std::make_unique<CISOSurfaceDataDock>(nullptr),
        std::make_unique<CLogDataDock>(nullptr),       std::make_unique<CVertexDataDock>(nullptr),
        std::make_unique<CBodyDataDock>(nullptr),      std::make_unique<CPossibleForceOverlapDock>(nullptr)};
    for (const std::unique_ptr<CDockWidget>& reference : references) {
        reference->setViewSimulationId(window->getActiveViewId(), -1);
        const QString name = reference->objectName();
        auto* moduleDock = window->findChild<CDockWidget*>(name);
        QVERIFY2(moduleDock, qPrintable(name));
        QVERIFY2(moduleDock->hasPendingWidgets(), qPrintable(name));
        QVERIFY(!moduleDock->isVisible());
        QCOMPARE(moduleDock->windowTitle(), reference->windowTitle());
        QCOMPARE(moduleDock->features(), reference->features());
        QCOMPARE(moduleDock->allowedAreas(), reference->allowedAreas());
        QCOMPARE(moduleDock->minimumSize(), reference->minimumSize());
        QCOMPARE(moduleDock->baseSize(), reference->baseSize());
        moduleDock->show();
        QVERIFY(!moduleDock->hasPendingWidgets());
        QCOMPARE(widgetTree(moduleDock), widgetTree(reference.get()));
        QCOMPARE(moduleDock->windowTitle(), reference->windowTitle());
        moduleDock->hide();
    }
}

} // namespace tst_gl_solver_dock_form

using tst_gl_solver_dock_form::TestSolverDockFormImages;
QTEST_MAIN(TestSolverDockFormImages)
#include "tst_gl_solver_dock_form.moc"
