// The time dock in the real main window on Plot3D series imported from real
// files: ten Q files numbered 10, 20, ..., 100 beside one grid file, and ten
// numbered 1234567 ... 1234576. Typed values on the three scales, frame
// steps, the range and its end that follows added levels, playback, the
// dragged current handle, transient display, the frame skip, exact values
// on the seven-digit series, rebinding only for the bound or the active
// simulation, a closed document's entry that its id's next document does
// not inherit, and the dock against a reference image.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "dialogs/lineedit.h"
#include "docks/timedock.h"
#include "io/dataservices.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/timeseries.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "widgets/rangecurrentslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace tst_gl_timedock {

using namespace timeseries;

class TestTimeDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bindingShowsTheSeries();
    void withoutLevelsTheDockHides();
    void typedValues_data();
    void typedValues();
    void untouchedEditAppliesNothing();
    void rangeMovesTheCurrentTime();
    void skipSmallerThanTheSpacing_data();
    void skipSmallerThanTheSpacing();
    void skipTexts();
    void lastLevelFollowsAddedLevels();
    void playWraps();
    void draggedHandleAppliesOnRelease();
    void disablingTransientDataStopsPlayback();
    void exactValuesOnSevenDigitSteps();
    void anotherTabKeepsTheDock();
    void closedDocumentTakesItsEntryAlong();
    void dockImage();

private:
    // Imports the series of the folder (the Q file of the first number
    // probed as the import dialog does) into a new document of the active
    // view and makes it the active one.
    CPlot3DSimulation* importSeries(const QString& folder, const QString& firstQ);
    double timeCode() const { return SimulationManager()->getSimulationTimeCode(m_nViewId, m_pSimulation->getId(), true); }
    QString currentTexts() const
    {
        return m_pDock->m_pIndexCurE->text() + " " + m_pDock->m_pStepCurE->text() + " " + m_pDock->m_pTimeCurE->text();
    }
    // Types into the editor as a user does and confirms with Return.
    void type(CLineEdit* edit, const QString& text);
    // Drags a handle of the time slider to the value, as the handle's own
    // mouse moves do, without releasing it.
    void dragHandle(qint64 handle, double value);
    void releaseHandle();

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CTimeDock* m_pDock = nullptr;
    qint64 m_nViewId = -1;
    CPlot3DSimulation* m_pSimulation = nullptr;
    QVector<qint64> m_documents;
};

void TestTimeDock::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    QVERIFY(writeSeries(m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow"), numbers(10, 10, 10)));
    QVERIFY(writeSeries(m_dir.filePath(QStringLiteral("steps")), QStringLiteral("run"), numbers(1234567, 1, 10)));
    m_pWindow = showMainWindow(QSize(1100, 760));
    QVERIFY(m_pWindow->isVisible());
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);
    m_pDock = m_pWindow->findChild<CTimeDock*>();
    QVERIFY(m_pDock);
}

void TestTimeDock::init()
{
    m_pSimulation = importSeries(m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow10.q"));
    QVERIFY(m_pSimulation);
}

void TestTimeDock::cleanup()
{
    // The documents stay open until the end of the run.
    m_pDock->on_m_pPauseB_clicked();
    m_pSimulation = nullptr;
}

void TestTimeDock::cleanupTestCase()
{
    for (qint64 id : qAsConst(m_documents))
        SimulationManager()->removeSimulation(id, m_nViewId);
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

CPlot3DSimulation* TestTimeDock::importSeries(const QString& folder, const QString& firstQ)
{
    return timeseries::importSeries(*m_pWindow, m_nViewId, folder, firstQ, m_documents);
}

void TestTimeDock::type(CLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestTimeDock::dragHandle(qint64 handle, double value)
{
    // The handle's position along its travel, in the slider parent's
    // coordinates, where the slider's drag arithmetic reads the cursor.
    CRangeCurrentSlider* slider = m_pDock->m_pTimeSlider;
    const double low = slider->getHandleValue(-1), high = slider->getHandleValue(3);
    const int count = 3;
    const double a = slider->pos().x() + 16 * handle;
    const double b = slider->pos().x() + slider->width() - 16 * count + 16 * handle;
    const int x = int(std::lround(a + 8 + (value - low) / (high - low) * (b - a)));
    slider->activeHandle(handle);
    slider->eventHandleMoved(slider->parentWidget()->mapToGlobal(QPoint(x, slider->pos().y() + 4)));
}

void TestTimeDock::releaseHandle()
{
    QTest::mouseRelease(m_pDock->m_pTimeSlider, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

void TestTimeDock::bindingShowsTheSeries()
{
    QCOMPARE(m_pSimulation->getTimeCodeCount(), 10LL);
    QCOMPARE(m_pDock->getSimulationId(), m_pSimulation->getId());
    QCOMPARE(m_pDock->getViewId(), m_nViewId);
    QVERIFY(m_pDock->isVisible());
    QVERIFY(m_pDock->isEnabled());
    QVERIFY(!(m_pDock->features() & QDockWidget::DockWidgetClosable));
    QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Time"));
    const QStringList texts = {m_pDock->m_pIndexMinE->text(), m_pDock->m_pIndexCurE->text(), m_pDock->m_pIndexMaxE->text(),
                               m_pDock->m_pStepMinE->text(),  m_pDock->m_pStepCurE->text(),  m_pDock->m_pStepMaxE->text(),
                               m_pDock->m_pTimeMinE->text(),  m_pDock->m_pTimeCurE->text(),  m_pDock->m_pTimeMaxE->text()};
    QCOMPARE(texts, (QStringList{"1", "1", "10", "10", "10", "100", "10", "10", "100"}));
    QVERIFY(m_pDock->m_pStepCurE->isReadOnly() && !m_pDock->m_pTimeCurE->isReadOnly());
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(-1), 1.0);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(3), 10.0);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(1), 1.0);
    QCOMPARE(m_pDock->getSkipKind(), 0LL);
    QCOMPARE(m_pDock->m_pSkipE->text(), QStringLiteral("1"));
    QCOMPARE(m_pDock->getEndIndex(), 999999.0);
    QVERIFY(!m_pDock->m_pInterpCB->isChecked() && !m_pDock->m_pTransientCB->isChecked());
}

void TestTimeDock::withoutLevelsTheDockHides()
{
    // A document without time levels, and an id no document has.
    auto* plain = new CPlot3DSimulation;
    const qint64 id = SimulationManager()->addSimulation(plain, m_nViewId);
    m_documents << id;
    m_pDock->setViewSimulationId(m_nViewId, id);
    QVERIFY(m_pDock->isHidden());
    QVERIFY(!m_pDock->isEnabled());
    QVERIFY(m_pDock->getIsUsable());
    m_pDock->setViewSimulationId(m_nViewId, 987654);
    QVERIFY(m_pDock->isHidden());
    QVERIFY(!m_pDock->getIsUsable());
    // Frame steps without a simulation do nothing.
    QVERIFY(!m_pDock->advanceTime(1.0));
    QCOMPARE(m_pDock->extractData(5.0, 0), DVector3D(0, 0, 0));
    m_pDock->setViewSimulationId(m_nViewId, m_pSimulation->getId());
    QVERIFY(m_pDock->isVisible() && m_pDock->isEnabled() && m_pDock->getIsUsable());
}

void TestTimeDock::typedValues_data()
{
    QTest::addColumn<bool>("interpolate");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("code");
    QTest::newRow("index 3.7 without interpolation shows level 3") << false << "m_pIndexCurE" << "3.7" << "3 30 30" << 30.0;
    QTest::newRow("index 3.7 with interpolation") << true << "m_pIndexCurE" << "3.7" << "3.7 37 37" << 37.0;
    QTest::newRow("physical time 55 rounds down to level 5") << false << "m_pTimeCurE" << "55" << "5 50 50" << 50.0;
    QTest::newRow("physical time 55 interpolated") << true << "m_pTimeCurE" << "55" << "5.5 55 55" << 55.0;
    QTest::newRow("the last level") << false << "m_pIndexCurE" << "10" << "10 100 100" << 100.0;
    QTest::newRow("index beyond the range is ignored") << false << "m_pIndexCurE" << "11" << "11 10 10" << 10.0;
    QTest::newRow("time before the range is ignored") << false << "m_pTimeCurE" << "5" << "1 10 5" << 10.0;
    QTest::newRow("text that is not a number is ignored") << false << "m_pIndexCurE" << "abc" << "abc 10 10" << 10.0;
}

void TestTimeDock::typedValues()
{
    QFETCH(bool, interpolate);
    QFETCH(QString, editor);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(double, code);
    if (interpolate)
        m_pDock->m_pInterpCB->click();
    QCOMPARE(m_pDock->m_pInterpCB->isChecked(), interpolate);
    type(m_pDock->findChild<CLineEdit*>(editor), text);
    QCOMPARE(currentTexts(), shown);
    QCOMPARE(timeCode(), code);
}

void TestTimeDock::untouchedEditAppliesNothing()
{
    // The displayed time moves elsewhere while the editors still show level
    // 1; leaving an editor the user did not change must not move it back.
    SimulationManager()->setSimulationTimeCode(m_nViewId, m_pSimulation->getId(), 50.0);
    for (CLineEdit* edit : {m_pDock->m_pIndexCurE, m_pDock->m_pTimeCurE, m_pDock->m_pIndexMinE, m_pDock->m_pTimeMaxE})
        emit edit->editingFinished();
    QCOMPARE(timeCode(), 50.0);
    QCOMPARE(m_pDock->getStartIndex(), 1.0);
    QCOMPARE(m_pDock->getEndIndex(), 999999.0);
}

void TestTimeDock::rangeMovesTheCurrentTime()
{
    type(m_pDock->m_pIndexCurE, QStringLiteral("5"));
    // A start beyond the current time takes the current time along.
    type(m_pDock->m_pIndexMinE, QStringLiteral("7"));
    QCOMPARE(m_pDock->getStartIndex(), 7.0);
    QCOMPARE(currentTexts(), QStringLiteral("7 70 70"));
    QCOMPARE(timeCode(), 70.0);
    // An end before it does the same; the start cannot pass the end.
    type(m_pDock->m_pTimeMaxE, QStringLiteral("80"));
    QCOMPARE(m_pDock->getEndIndex(), 8.0);
    type(m_pDock->m_pIndexMinE, QStringLiteral("9"));
    QCOMPARE(m_pDock->getStartIndex(), 7.0);
    type(m_pDock->m_pIndexCurE, QStringLiteral("8"));
    type(m_pDock->m_pIndexMaxE, QStringLiteral("7.5"));
    QCOMPARE(m_pDock->getEndIndex(), 7.0);
    QCOMPARE(timeCode(), 70.0);
    QCOMPARE(m_pDock->m_pStepMaxE->text(), QStringLiteral("70"));
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(2), 7.0);
    // A range of one level plays nothing.
    QVERIFY(!m_pDock->advanceTime(1.0));
}

void TestTimeDock::skipSmallerThanTheSpacing_data()
{
    QTest::addColumn<QString>("skip");
    QTest::newRow("half a time unit") << "0.5";
    QTest::newRow("far below a level's spacing") << "1e-9";
}

void TestTimeDock::skipSmallerThanTheSpacing()
{
    QFETCH(QString, skip);
    m_pDock->m_pSkipCB->setCurrentIndex(2);
    QCOMPARE(m_pDock->getSkipKind(), 2LL);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(-1), 10.0);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(3), 100.0);
    type(m_pDock->m_pSkipE, skip);
    QCOMPARE(m_pDock->getSkipAmount(), skip.toDouble());
    for (double expected : {20.0, 30.0, 40.0}) {
        QTest::mouseClick(m_pDock->m_pForwardB, Qt::LeftButton);
        QCOMPARE(timeCode(), expected);
    }
    QCOMPARE(currentTexts(), QStringLiteral("4 40 40"));
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(1), 40.0);
    QTest::mouseClick(m_pDock->m_pBackB, Qt::LeftButton);
    QCOMPARE(timeCode(), 30.0);
    // From the first level backwards to the last.
    type(m_pDock->m_pIndexCurE, QStringLiteral("1"));
    QTest::mouseClick(m_pDock->m_pBackB, Qt::LeftButton);
    QCOMPARE(timeCode(), 100.0);
}

void TestTimeDock::skipTexts()
{
    type(m_pDock->m_pSkipE, QStringLiteral("2"));
    QCOMPARE(m_pDock->getSkipAmount(), 2.0);
    for (const char* text : {"0", "-1", "abc", ""}) {
        type(m_pDock->m_pSkipE, QString::fromLatin1(text));
        QVERIFY2(m_pDock->getSkipAmount() == 2.0, text);
    }
    QTest::mouseClick(m_pDock->m_pForwardB, Qt::LeftButton);
    QCOMPARE(timeCode(), 30.0);
    // The amount belongs to the pair: rebinding brings it back.
    m_pDock->setViewSimulationId(m_nViewId, m_pSimulation->getId());
    QCOMPARE(m_pDock->getSkipAmount(), 2.0);
}

void TestTimeDock::lastLevelFollowsAddedLevels()
{
    const QString folder = m_dir.filePath(QStringLiteral("growing"));
    QVERIFY(writeSeries(folder, QStringLiteral("flow"), numbers(10, 10, 10)));
    m_pSimulation = importSeries(folder, QStringLiteral("flow10.q"));
    QVERIFY(m_pSimulation);
    type(m_pDock->m_pIndexMaxE, QStringLiteral("9"));
    QCOMPARE(m_pDock->getEndIndex(), 9.0);
    type(m_pDock->m_pIndexMaxE, QStringLiteral("10"));
    QCOMPARE(m_pDock->getEndIndex(), 999999.0);
    // The start at the last level stores that index.
    type(m_pDock->m_pIndexMinE, QStringLiteral("10"));
    QCOMPARE(m_pDock->getStartIndex(), 10.0);
    type(m_pDock->m_pIndexMinE, QStringLiteral("2"));

    // Two more files of the series, imported again: the document announces
    // its new levels and the range runs to the new last one.
    QVERIFY(writeSeries(folder, QStringLiteral("flow"), {110, 120}));
    CDataPack grid = CMisc::getFileInfo(QDir(folder).filePath(QStringLiteral("grid.x")));
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    QVERIFY(m_pSimulation->updateComputationalData(grid, CMisc::getFileInfo(QDir(folder).filePath("flow10.q")), {},
                                                   true, false));
    QCOMPARE(m_pSimulation->getTimeCodeCount(), 12LL);
    QCOMPARE(m_pDock->m_pIndexMaxE->text(), QStringLiteral("12"));
    QCOMPARE(m_pDock->m_pTimeMaxE->text(), QStringLiteral("120"));
    QCOMPARE(m_pDock->m_pIndexMinE->text(), QStringLiteral("2"));
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(3), 12.0);
}

void TestTimeDock::playWraps()
{
    type(m_pDock->m_pIndexCurE, QStringLiteral("9"));
    QTest::mouseClick(m_pDock->m_pPlayB, Qt::LeftButton);
    QVERIFY(m_pDock->getTimer()->isActive());
    QCOMPARE(m_pDock->getTimer()->interval(), 200);
    QTRY_COMPARE_WITH_TIMEOUT(timeCode(), 100.0, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(timeCode(), 10.0, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(timeCode(), 20.0, 2000);
    QTest::mouseClick(m_pDock->m_pPauseB, Qt::LeftButton);
    QVERIFY(!m_pDock->getTimer()->isActive());
    const double paused = timeCode();
    QTest::qWait(500);
    QCOMPARE(timeCode(), paused);
}

void TestTimeDock::draggedHandleAppliesOnRelease()
{
    dragHandle(1, 5.5);
    QCOMPARE(currentTexts(), QStringLiteral("5 50 50"));
    QCOMPARE(m_pDock->getPendingTimeCode(), 50.0);
    QCOMPARE(timeCode(), 10.0);
    dragHandle(1, 6.5);
    QCOMPARE(currentTexts(), QStringLiteral("6 60 60"));
    QCOMPARE(timeCode(), 10.0);
    QVERIFY(m_pDock->m_pTimeSlider->getHandleValue(1) > 6.0);
    releaseHandle();
    QCOMPARE(timeCode(), 60.0);
    QCOMPARE(m_pDock->getPendingTimeCode(), -1.0);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(1), 6.0);   // settled on the level shown
    // A release without a drag changes nothing.
    SimulationManager()->setSimulationTimeCode(m_nViewId, m_pSimulation->getId(), 30.0);
    releaseHandle();
    QCOMPARE(timeCode(), 30.0);
}

void TestTimeDock::disablingTransientDataStopsPlayback()
{
    QTest::mouseClick(m_pDock->m_pPlayB, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(timeCode() > 10.0, 2000);
    m_pDock->m_pTransientCB->click();
    QVERIFY(!SimulationManager()->getSimulationEnableTransient(m_nViewId, m_pSimulation->getId()));
    for (CLineEdit* edit : m_pDock->findChildren<CLineEdit*>())
        if (edit != m_pDock->m_pSkipE)
            QVERIFY2(!edit->isEnabled(), qPrintable(edit->objectName()));
    QVERIFY(!m_pDock->m_pTimeSlider->isEnabled());
    QVERIFY(m_pDock->m_pForwardB->isEnabled() && m_pDock->m_pSkipE->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_pDock->getTimer()->isActive(), 1000);
    const double stopped = timeCode();
    QTest::mouseClick(m_pDock->m_pForwardB, Qt::LeftButton);
    QCOMPARE(timeCode(), stopped);
    // Rebinding keeps the state of the pair; unchecking enables again.
    m_pDock->setViewSimulationId(m_nViewId, m_pSimulation->getId());
    QVERIFY(m_pDock->m_pTransientCB->isChecked());
    QVERIFY(!m_pDock->m_pIndexCurE->isEnabled());
    m_pDock->m_pTransientCB->click();
    QVERIFY(SimulationManager()->getSimulationEnableTransient(m_nViewId, m_pSimulation->getId()));
    QVERIFY(m_pDock->m_pIndexCurE->isEnabled() && m_pDock->m_pTimeSlider->isEnabled());
}

void TestTimeDock::exactValuesOnSevenDigitSteps()
{
    m_pSimulation = importSeries(m_dir.filePath(QStringLiteral("steps")), QStringLiteral("run1234567.q"));
    QVERIFY(m_pSimulation);
    QCOMPARE(m_pDock->getSimulationId(), m_pSimulation->getId());
    QCOMPARE(m_pDock->m_pStepMaxE->text(), QStringLiteral("1.23458e+06"));   // six digits for display only
    m_pDock->m_pSkipCB->setCurrentIndex(1);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(-1), 1234567.0);
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(3), 1234576.0);
    type(m_pDock->m_pIndexCurE, QStringLiteral("7"));
    QCOMPARE(timeCode(), 1234573.0);

    // Interpolation on and off at level 7 keeps level 7 and the whole range.
    for (int round = 0; round < 2; ++round) {
        m_pDock->m_pInterpCB->click();
        QCOMPARE(timeCode(), 1234573.0);
        QCOMPARE(m_pDock->m_pIndexCurE->text(), QStringLiteral("7"));
        QCOMPARE(m_pDock->getStartIndex(), 1.0);
        QCOMPARE(m_pDock->getEndIndex(), 999999.0);
        QCOMPARE(m_pDock->m_pIndexMinE->text() + ".." + m_pDock->m_pIndexMaxE->text(), QStringLiteral("1..10"));
    }
    QVERIFY(!m_pDock->m_pInterpCB->isChecked());

    // The start handle dragged to level 2 stores index 2; the time stays.
    dragHandle(0, 1234568.5);
    releaseHandle();
    QCOMPARE(m_pDock->getStartIndex(), 2.0);
    QCOMPARE(m_pDock->m_pIndexMinE->text(), QStringLiteral("2"));
    QCOMPARE(m_pDock->m_pTimeSlider->getHandleValue(0), 1234568.0);
    QCOMPARE(timeCode(), 1234573.0);
    // The end handle to level 9, and a step forward in the time-step scale.
    dragHandle(2, 1234575.5);
    releaseHandle();
    QCOMPARE(m_pDock->getEndIndex(), 9.0);
    QTest::mouseClick(m_pDock->m_pForwardB, Qt::LeftButton);
    QCOMPARE(timeCode(), 1234574.0);
    QTest::mouseClick(m_pDock->m_pForwardB, Qt::LeftButton);
    QCOMPARE(timeCode(), 1234575.0);
    QTest::mouseClick(m_pDock->m_pForwardB, Qt::LeftButton);
    QCOMPARE(timeCode(), 1234568.0);
}

void TestTimeDock::anotherTabKeepsTheDock()
{
    const qint64 bound = m_pSimulation->getId();
    type(m_pDock->m_pIndexCurE, QStringLiteral("4"));
    // A second document in another tab of the same view gains its levels
    // while the first stays active.
    auto* other = new CPlot3DSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, m_nViewId);
    m_documents << otherId;
    SimulationManager()->setActiveSimulationId(m_nViewId, bound);
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pDock->getSimulationId(), bound);
    const QString folder = m_dir.filePath(QStringLiteral("steps"));
    CDataPack grid = CMisc::getFileInfo(QDir(folder).filePath(QStringLiteral("grid.x")));
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    QVERIFY(other->updateComputationalData(grid, CMisc::getFileInfo(QDir(folder).filePath("run1234567.q")), {}, true,
                                           false));
    QCOMPARE(other->getTimeCodeCount(), 10LL);
    QCOMPARE(m_pDock->getSimulationId(), bound);
    QCOMPARE(currentTexts(), QStringLiteral("4 40 40"));
    QVERIFY(m_pDock->isVisible());
    // Switching to it binds the dock to it, with an entry of its own.
    SimulationManager()->setActiveSimulationId(m_nViewId, otherId);
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pDock->getSimulationId(), otherId);
    QCOMPARE(m_pDock->m_pIndexCurE->text(), QStringLiteral("1"));
    SimulationManager()->setActiveSimulationId(m_nViewId, bound);
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(currentTexts(), QStringLiteral("4 40 40"));
}

void TestTimeDock::closedDocumentTakesItsEntryAlong()
{
    // This test's document is the last registered: once it is closed the
    // registry gives its id to the next one, which starts from the defaults.
    const qint64 closed = m_pSimulation->getId();
    type(m_pDock->m_pIndexMinE, QStringLiteral("3"));
    m_pDock->m_pSkipCB->setCurrentIndex(2);
    m_pDock->m_pInterpCB->click();
    QCOMPARE(m_pDock->getStartIndex(), 3.0);
    SimulationManager()->removeSimulation(closed, m_nViewId);
    m_documents.removeAll(closed);
    QCOMPARE(m_pDock->getSimulationId(), -1LL);
    QVERIFY(m_pDock->isHidden());

    m_pSimulation = importSeries(m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow10.q"));
    QVERIFY(m_pSimulation);
    QCOMPARE(m_pSimulation->getId(), closed);
    QCOMPARE(m_pDock->getSimulationId(), closed);
    QCOMPARE(m_pDock->getStartIndex(), 1.0);
    QCOMPARE(m_pDock->m_pIndexMinE->text(), QStringLiteral("1"));
    QCOMPARE(m_pDock->getSkipKind(), 0LL);
    QVERIFY(!m_pDock->m_pInterpCB->isChecked());
}

void TestTimeDock::dockImage()
{
    m_pDock->m_pInterpCB->click();
    type(m_pDock->m_pIndexMinE, QStringLiteral("2"));
    type(m_pDock->m_pIndexCurE, QStringLiteral("4.5"));
    type(m_pDock->m_pIndexMaxE, QStringLiteral("9"));
    m_pDock->m_pSkipCB->setCurrentIndex(2);
    type(m_pDock->m_pSkipE, QStringLiteral("5"));
    m_pDock->m_pSkipE->clearFocus();
    QApplication::processEvents();
    const QString failure =
        checkWidgetImage(settledGrab(m_pDock), QStringLiteral("app"), QStringLiteral("time_dock"), 8, 40);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

} // namespace tst_gl_timedock

using tst_gl_timedock::TestTimeDock;

QTEST_MAIN(TestTimeDock)
#include "tst_gl_timedock.moc"
