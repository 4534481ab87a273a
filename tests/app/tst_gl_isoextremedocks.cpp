// The iso-surface dock and the extreme-point dock in the real main window on
// an imported Plot3D case: two curved blocks of an annular duct, moved off
// the origin, with a Q file whose first variable is x^2 + y^2 + z^2, a
// function file of fields spanning exactly [2, 6], [0, 6] and [-2, 6] and
// one of fields holding 1.2345678e-05 and 1234567. The iso value's range
// and slider arithmetic, typed values, transparency, the variable and colour
// dialogs, drops from the item panel's writer and foreign drops, removal of
// subjects as one undo step, rebinding per view and simulation, the extremes
// against numpy reading the same files, and both docks and their drawings
// against reference images.
#include "app/itempanel.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "dialogs/variabledialog.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/extremedatadock.h"
#include "docks/isosurfacedatadock.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "render/isosurface.h"
#include "render/pointdrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/planeintersector.h"
#include "support/dockinput.h"
#include "support/ductcase.h"
#include "support/menuaction.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "io/taskrun.h"
#include "variables/formulavaluescache.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/singleslider.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>

using namespace dockinput;
using namespace plot3dimport;

namespace {

// The duct moved off the origin, so that one node lies nearest to it.
DVector3D caseNode(int block, qint64 i, qint64 j, qint64 k)
{
    return ductcase::ductNode(block, i, j, k) + DVector3D(0.3, 0.2, 0.1);
}

std::array<double, 5> caseFlow(const DVector3D& p)
{
    return {p.x * p.x + p.y * p.y + p.z * p.z, 1.0, 0.5, 0.0, 2.5};
}

// Runs the handler on the next modal dialog of the type once it is up.
template <typename Dialog>
void handleNextDialog(std::function<void(Dialog*)> handler)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handler]() {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        handler(dialog);
    });
    timer->start();
}

} // namespace

class TestIsoExtremeDocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void isoBindingRange_data();
    void isoBindingRange();
    void chosenZeroInsideTheRangeStays();
    void typedValues_data();
    void typedValues();
    void equalMinimumAndMaximumKeepTheSlider();
    void grooveClicksStepTheHandle();
    void transparency();
    void variablesFromTheDialog();
    void formulaValuesComputedAsTheWindowGoesOn();
    void colormapDialogOnTheISOSurfaceAlone();
    void clearedEditors();
    void dropsAddItemsOnce();
    void twoRowsRemovedInOneStep_data();
    void twoRowsRemovedInOneStep();
    void vanishedItemsLeaveNoRows();
    void rebindingPerViewAndSimulation();
    void deletedISOSurfaceClearsWithoutHiding();

    void extremesAgainstNumpy();
    void sixSignificantDigits_data();
    void sixSignificantDigits();
    void tieReportsTheEarlierSubject();
    void unstructuredSimulationHidesIndices();
    void styleEdits();
    void addPointIsOneStepAndBinds();
    void deletedSubjectRefreshes();

    void coordinateSurfaceOverASurface_data();
    void coordinateSurfaceOverASurface();

    void images();

private:
    qint64 variable(const QString& name) const;
    QVector<ISelectable*> blocks() const
    {
        return SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 16, false);
    }
    qsizetype undoSteps() const { return m_pCase->getUndoList().size(); }
    // A new iso-surface of the case on the variable at the value, bound to the dock.
    CISOSurfaceSelectable* boundISOSurface(const QString& variableName, double value);
    // A new extreme point of every block on the variable, bound to the dock.
    CExtremePointSelectable* boundExtremePoint(const QString& variableName);
    // The item panel's drag payload of the selectables, written by the panel.
    QMimeData* panelDrag(const QVector<ISelectable*>& selectables) const;
    QStringList isoEdits() const
    {
        return {m_pISODock->m_pValueMinE->text(), m_pISODock->m_pValueCurE->text(), m_pISODock->m_pValueMaxE->text()};
    }
    QPointF sliderRange() const
    {
        return QPointF(m_pISODock->m_pValueSlider->getHandleValue(-1), m_pISODock->m_pValueSlider->getHandleValue(1));
    }
    // The selectable holding the extreme: a subject or one of its children.
    const ISelectable* ownerOf(CExtremePointSelectable* extreme, qint64 op) const
    {
        return SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), extreme->getExtremeSubjectId(op));
    }
    COglViewer* pane() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex()); }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    CTestSimulation* m_pUnstructured = nullptr;
    qint64 m_nViewId = -1;
    CISOSurfaceDataDock* m_pISODock = nullptr;
    CExtremeDataDock* m_pExtremeDock = nullptr;
    QString m_gridFile, m_qFile;
};

void TestIsoExtremeDocks::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    CItemPanel::installItemPanelCreator();
    m_pWindow = showMainWindow(QSize(1100, 800));
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);
    m_pISODock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    m_pExtremeDock = m_pWindow->findChild<CExtremeDataDock*>();
    QVERIFY(m_pISODock && m_pExtremeDock);

    using ductcase::kDims;
    m_gridFile = m_dir.filePath(QStringLiteral("duct.x"));
    m_qFile = m_dir.filePath(QStringLiteral("duct.q"));
    const QString spans = m_dir.filePath(QStringLiteral("spans.f"));
    const QString scales = m_dir.filePath(QStringLiteral("scales.f"));
    QVERIFY(plot3dfiles::writeGrid(m_gridFile, kDims, caseNode));
    QVERIFY(plot3dfiles::writeQ(m_qFile, kDims, caseNode, caseFlow));
    QVERIFY(plot3dfiles::writeFunctions(spans, kDims,
                                        {[](int, qint64, qint64, qint64 k) { return 2.0 + 4.0 * double(k) / 5.0; },
                                         [](int, qint64, qint64 j, qint64) { return double(j); },
                                         [](int, qint64 i, qint64, qint64) { return -2.0 + 8.0 * double(i) / 20.0; }}));
    QVERIFY(plot3dfiles::writeFunctions(
        scales, kDims,
        {[](int, qint64, qint64 j, qint64 k) { return 0.000012345678 * double(1 + j + k); },
         [](int, qint64 i, qint64 j, qint64 k) { return 1234567.0 - double(i + j + k); }}));
    CDataPack spansPack = probed(spans);
    spansPack.setParameter(QStringLiteral("VariableNameList"), QStringList{"span26", "span06", "spanm26"}, QStringList());
    CDataPack scalesPack = probed(scales);
    scalesPack.setParameter(QStringLiteral("VariableNameList"), QStringList{"tiny", "huge"}, QStringList());

    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, m_nViewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(m_gridFile), probed(m_qFile), {spansPack, scalesPack}, false,
                                             false));
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pCase->getItemCount(), 2LL);
    QCOMPARE(blocks().size(), 2);
    for (const char* name : {"R", "RU", "span26", "span06", "spanm26", "tiny", "huge"})
        QVERIFY2(variable(QString::fromLatin1(name)) != -1, name);

    // A document of unstructured blocks in a view of its own.
    m_pUnstructured = CTestSimulation::createRegistered(m_nViewId + 100);
    for (int n = 0; n < 2; ++n) {
        const qint64 id = m_pUnstructured->createItem(0, 0, true, -1, -1, 0);
        m_pUnstructured->getItem(id, -1)->setGridType(2);
    }
}

void TestIsoExtremeDocks::init()
{
    m_pISODock->setViewSimulationId(m_nViewId, m_pCase->getId());
    m_pExtremeDock->setViewSimulationId(m_nViewId, m_pCase->getId());
}

void TestIsoExtremeDocks::cleanupTestCase()
{
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

qint64 TestIsoExtremeDocks::variable(const QString& name) const
{
    for (long long id : VariableManager()->getVariableIdList(m_pCase->getId(), false)) {
        const IVariable* v = VariableManager()->getVariable(id);
        if (v && v->getName() == name)
            return id;
    }
    return -1;
}

CISOSurfaceSelectable* TestIsoExtremeDocks::boundISOSurface(const QString& variableName, double value)
{
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), m_pCase->createISOSurface(m_nViewId, false)));
    if (!iso)
        return nullptr;
    iso->setItemIdList(m_pCase->getItemIdList(0));
    iso->setISOVariable(variableName.isEmpty() ? -1 : variable(variableName));
    iso->setISOValue(value);
    iso->doubleClicked();
    return m_pISODock->getISOSurfaceId() == iso->getId() ? iso : nullptr;
}

CExtremePointSelectable* TestIsoExtremeDocks::boundExtremePoint(const QString& variableName)
{
    SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
    const qint64 id = m_pCase->createExtremePoint(m_nViewId, true);
    auto* extreme = dynamic_cast<CExtremePointSelectable*>(SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), id));
    if (!extreme || m_pExtremeDock->getExtremePointId() != id)
        return nullptr;
    // The variable picked in the dock's variable dialog.
    const qint64 picked = variable(variableName);
    handleNextDialog<CVariableDialog>([picked](CVariableDialog* dialog) {
        dialog->m_nVariableId = picked;
        dialog->accept();
    });
    m_pExtremeDock->m_pVariableB->click();
    return extreme->getExtremeVariable() == picked ? extreme : nullptr;
}

QMimeData* TestIsoExtremeDocks::panelDrag(const QVector<ISelectable*>& selectables) const
{
    auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_nViewId, m_pCase->getId()));
    if (!panel)
        return nullptr;
    QList<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(panel->m_pCategoryTreeList); *it; ++it)
        if (selectables.contains(panel->getCategoryItemSelectable(*it)))
            rows.append(*it);
    return rows.size() == selectables.size() ? panel->supplyTreeMimeData(ItemTreeType_Category, rows) : nullptr;
}

// ---- Iso-surface dock ------------------------------------------------------------

void TestIsoExtremeDocks::isoBindingRange_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("bound");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("0 over [2, 6] is unset: the middle") << "span26" << 0.0 << 4.0 << QStringList{"2", "4", "6"};
    QTest::newRow("9 over [2, 6] is clamped") << "span26" << 9.0 << 6.0 << QStringList{"2", "6", "6"};
    QTest::newRow("0 over [0, 6] stays") << "span06" << 0.0 << 0.0 << QStringList{"0", "0", "6"};
    QTest::newRow("0 over [-2, 6] stays") << "spanm26" << 0.0 << 0.0 << QStringList{"-2", "0", "6"};
    QTest::newRow("-5 over [-2, 6] is clamped") << "spanm26" << -5.0 << -2.0 << QStringList{"-2", "-2", "6"};
    QTest::newRow("no iso variable: 0 to 1") << "" << 0.25 << 0.25 << QStringList{"0", "0.25", "1"};
}

void TestIsoExtremeDocks::isoBindingRange()
{
    QFETCH(QString, variable);
    QFETCH(double, value);
    QFETCH(double, bound);
    QFETCH(QStringList, edits);
    CISOSurfaceSelectable* iso = boundISOSurface(variable, value);
    QVERIFY(iso);
    QVERIFY(m_pISODock->isVisible() && m_pISODock->isEnabled());
    QCOMPARE(m_pISODock->windowTitle(), QStringLiteral("Modify ISO Surface"));
    QCOMPARE(iso->getISOValue(), bound);
    QCOMPARE(isoEdits(), edits);
    QCOMPARE(sliderRange(), QPointF(edits[0].toDouble(), edits[2].toDouble()));
    QCOMPARE(m_pISODock->m_pValueSlider->getHandleValue(0), bound);
    QCOMPARE(m_pISODock->m_pVariableE->text(), variable);
}

void TestIsoExtremeDocks::chosenZeroInsideTheRangeStays()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("spanm26"), 3.0);
    QVERIFY(iso);
    QCOMPARE(iso->getISOValue(), 3.0);
    typeInto(m_pISODock->m_pValueCurE, QStringLiteral("0"));
    QCOMPARE(iso->getISOValue(), 0.0);
    QCOMPARE(isoEdits(), (QStringList{"-2", "0", "6"}));
    // Every change of any selectable refreshes the dock: the 0 stays.
    for (ISelectable* block : blocks())
        SelectableManager()->updateSelectable(block);
    m_pISODock->setViewSimulationId(m_nViewId, m_pCase->getId());
    QCOMPARE(iso->getISOValue(), 0.0);
    QCOMPARE(m_pISODock->m_pValueCurE->text(), QStringLiteral("0"));
    // Dragging the slider's handle to 0 keeps it as well.
    emit m_pISODock->m_pValueSlider->Changed(2.5);
    QCOMPARE(iso->getISOValue(), 2.5);
    QCOMPARE(m_pISODock->m_pValueCurE->text(), QStringLiteral("2.5"));
    emit m_pISODock->m_pValueSlider->Changed(0.0);
    QCOMPARE(iso->getISOValue(), 0.0);
}

void TestIsoExtremeDocks::typedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("iso");
    QTest::addColumn<double>("handle");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("10 widens the slider, the value stays at 6") << "10" << 6.0 << 10.0 << QStringList{"2", "6", "10"};
    QTest::newRow("0 widens the slider, the value is the middle") << "0" << 4.0 << 0.0 << QStringList{"0", "4", "6"};
    QTest::newRow("3.5 inside the range") << "3.5" << 3.5 << 3.5 << QStringList{"2", "3.5", "6"};
    QTest::newRow("text that is not a number") << "abc" << 5.0 << 5.0 << QStringList{"2", "abc", "6"};
}

void TestIsoExtremeDocks::typedValues()
{
    QFETCH(QString, text);
    QFETCH(double, iso);
    QFETCH(double, handle);
    QFETCH(QStringList, edits);
    CISOSurfaceSelectable* surface = boundISOSurface(QStringLiteral("span26"), 5.0);
    QVERIFY(surface);
    typeInto(m_pISODock->m_pValueCurE, text);
    QCOMPARE(surface->getISOValue(), iso);
    QCOMPARE(m_pISODock->m_pValueSlider->getHandleValue(0), handle);
    QCOMPARE(isoEdits(), edits);
    QCOMPARE(sliderRange(), QPointF(edits[0].toDouble(), edits[2].toDouble()));
}

void TestIsoExtremeDocks::equalMinimumAndMaximumKeepTheSlider()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span06"), 3.0);
    QVERIFY(iso);
    QCOMPARE(sliderRange(), QPointF(0, 6));
    iso->setISOVariable(variable(QStringLiteral("RU")));   // 1 everywhere
    QCOMPARE(iso->getISOValue(), 1.0);
    QCOMPARE(isoEdits(), (QStringList{"1", "1", "1"}));
    QCOMPARE(sliderRange(), QPointF(0, 6));
    QCOMPARE(m_pISODock->m_pValueSlider->getHandleValue(0), 1.0);
}

void TestIsoExtremeDocks::grooveClicksStepTheHandle()
{
    // Over [2, 6] a page is 0.4; each real click on the groove moves the
    // handle a page towards it, no further than the click.
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 3.0);
    QVERIFY(iso);
    CSingleSlider* slider = m_pISODock->m_pValueSlider;
    QApplication::processEvents();
    const int y = slider->height() / 2;
    const auto clickAt = [slider, y](double value) {
        const double share = (value - 2.0) / 4.0;
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8 + int(std::lround(share * (slider->width() - 16))), y));
    };
    // Clicked at, the handle after, within a pixel's value.
    const double steps[][2] = {{5.8, 3.4}, {5.8, 3.8}, {2.1, 3.4}, {3.6, 3.6}};
    for (const auto& step : steps) {
        clickAt(step[0]);
        const double handle = slider->getHandleValue(0);
        QVERIFY2(std::abs(handle - step[1]) < 0.02,
                 qPrintable(QStringLiteral("clicked at %1: the handle at %2").arg(step[0]).arg(handle)));
        QCOMPARE(m_pISODock->m_pValueCurE->text(), QString::number(handle, 'g', 6));
        QCOMPARE(iso->getISOValue(), handle);
        // The base slider's own value, which only the groove's fill shows, stays.
        QCOMPARE(slider->value(), slider->minimum());
    }
    const QString failure =
        checkWidgetImage(settledGrab(slider), QStringLiteral("app"), QStringLiteral("iso_surface_slider_clicked"), 8, 20);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestIsoExtremeDocks::transparency()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    IDrawable* drawable = iso->getDrawableList(false).first();
    QCOMPARE(m_pISODock->m_pTransparencySlider->value(), 0);
    // Typed into the spin box: applied at once.
    m_pISODock->m_pTransparencySpinBox->setValue(30);
    QCOMPARE(m_pISODock->m_pTransparencySlider->value(), 30);
    QCOMPARE(drawable->getAlphaValue(), 0.7);
    // Dragged: shown while dragged, applied once on release.
    QSlider* slider = m_pISODock->m_pTransparencySlider;
    slider->setSliderDown(true);
    slider->setValue(45);
    slider->setValue(60);
    QCOMPARE(m_pISODock->m_pTransparencySpinBox->value(), 60);
    QCOMPARE(drawable->getAlphaValue(), 0.7);
    slider->setSliderDown(false);
    QCOMPARE(drawable->getAlphaValue(), 0.4);
    // Rebinding reads the opacity back.
    m_pISODock->hideDock();
    iso->doubleClicked();
    QCOMPARE(m_pISODock->m_pTransparencySpinBox->value(), 60);
}

void TestIsoExtremeDocks::variablesFromTheDialog()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    const qint64 spanm26 = variable(QStringLiteral("spanm26"));
    const qint64 r = variable(QStringLiteral("R"));
    qint64 filter = 99;
    handleNextDialog<CVariableDialog>([&](CVariableDialog* dialog) {
        filter = dialog->m_nVariableType;
        dialog->m_nVariableId = spanm26;
        dialog->accept();
    });
    m_pISODock->m_pVariableB->click();
    QCOMPARE(filter, 0LL);
    QCOMPARE(iso->getISOVariable(), spanm26);
    QCOMPARE(m_pISODock->m_pVariableE->text(), QStringLiteral("spanm26"));
    QCOMPARE(isoEdits(), (QStringList{"-2", "4", "6"}));

    handleNextDialog<CVariableDialog>([&](CVariableDialog* dialog) {
        dialog->m_nVariableId = r;
        dialog->accept();
    });
    m_pISODock->m_pColorVariableB->click();
    QCOMPARE(iso->getScalarVariable(), r);
    QCOMPARE(m_pISODock->m_pColorVariableE->text(), QStringLiteral("R"));
    // Every vertex of the cut carries R interpolated along its grid edge
    // (R = x² + y² + z² at the nodes), and the colormap spans exactly the
    // values on the surface, so the surface shows them varying.
    auto* drawable = dynamic_cast<CISOSurface*>(iso->getDrawableList(false).value(0));
    QVERIFY(drawable);
    drawable->prepareArrays();
    const QVector<qint64> items = m_pCase->getItemIdList(0);
    int v = 0;
    double low = DBL_MAX, high = -DBL_MAX;
    for (int e = 0; e < iso->getBaseItemIdList().size(); ++e) {
        const int block = items.indexOf(iso->getBaseItemIdList().at(e));
        QVERIFY(block >= 0);
        auto nodeR = [block](const IVector3D& n) { return caseFlow(caseNode(block, n.x - 1, n.y - 1, n.z - 1))[0]; };
        for (int j = 0; j < iso->getPointsList().at(e).size(); ++j, ++v) {
            const double w = iso->getWeightsList().at(e).at(j);
            const double expected = w * nodeR(iso->getNodeAList().at(e).at(j))
                                    + (1.0 - w) * nodeR(iso->getNodeBList().at(e).at(j));
            QVERIFY(v < drawable->m_valueList.size());
            QVERIFY2(std::fabs(drawable->m_valueList.at(v) - expected) <= 1e-5 * expected,
                     qPrintable(QStringLiteral("vertex %1: %2, not %3").arg(v).arg(drawable->m_valueList.at(v)).arg(expected)));
            low = qMin(low, expected);
            high = qMax(high, expected);
        }
    }
    QVERIFY(v > 0);
    QCOMPARE(drawable->m_valueList.size(), v);
    QVERIFY(high > low + 1.0);
    const QPointF range = drawable->getColormapRange();
    QVERIFY2(std::fabs(range.x() - low) <= 1e-9 * high && std::fabs(range.y() - high) <= 1e-9 * high,
             qPrintable(QStringLiteral("colormap %1 to %2, values %3 to %4").arg(range.x()).arg(range.y()).arg(low).arg(high)));

    // Cancelled: nothing changes.
    handleNextDialog<CVariableDialog>([&](CVariableDialog* dialog) {
        dialog->m_nVariableId = r;
        dialog->reject();
    });
    m_pISODock->m_pVariableB->click();
    QCOMPARE(iso->getISOVariable(), spanm26);
}

// A formula over the Q file chosen in the dialog (M[Q]): its values are
// computed while the window handles its events, the view of the case keeping its last picture meanwhile, and the
// surface is cut at the value taken from the range before the view draws.
void TestIsoExtremeDocks::formulaValuesComputedAsTheWindowGoesOn()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    const qint64 mach = variable(QStringLiteral("M[Q]"));
    QVERIFY(mach != -1);
    // Its values, kept by the picks of the tests before, computed again
    // (once: the cut reads the values the range's computation kept).
    FormulaValuesCache().clear();
    // Whether the window handled its events while the command computed,
    // and whether the view kept its picture meanwhile.
    bool handledDuring = false, viewHeld = false;
    QPointer<COpenGLDrawer> view(pane()->m_pOglDrawer);
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!CTaskRun::isAnyRunning())
            return;
        handledDuring = true;
        viewHeld = viewHeld || (view && !view->updatesEnabled());
    });
    handleNextDialog<CVariableDialog>([&](CVariableDialog* dialog) {
        dialog->m_nVariableId = mach;
        dialog->accept();
    });
    watch.start();
    m_pISODock->m_pVariableB->click();
    watch.stop();
    QVERIFY(handledDuring);
    QVERIFY(viewHeld);
    QCOMPARE(m_pISODock->m_pVariableE->text(), QStringLiteral("M[Q]"));
    QVERIFY(pane()->m_pOglDrawer->updatesEnabled());
    QCOMPARE(iso->getNotRefreshedPointCloudCount(), 0LL);
    int points = 0;
    for (const auto& cloud : iso->getPointsList())
        points += cloud.size();
    QVERIFY(points > 0);
}

void TestIsoExtremeDocks::colormapDialogOnTheISOSurfaceAlone()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    SelectableManager()->selectOnly(m_nViewId, m_pCase->getId(), blocks());
    // The dialog binds to the selection, which is the iso-surface alone
    // (and takes it out of the selection while it edits it).
    bool shown = false;
    QVector<ISelectable*> selectedInDialog{nullptr};
    handleNextDialog<CColormapDialog>([&](CColormapDialog* dialog) {
        shown = true;
        selectedInDialog = SelectableManager()->getSelectedSelectableList(m_nViewId, m_pCase->getId(), -1);
        dialog->reject();
    });
    m_pISODock->m_pColormapB->click();
    QVERIFY(shown);
    for (ISelectable* block : blocks())
        QVERIFY(!selectedInDialog.contains(block));
    QCOMPARE(m_pISODock->getISOSurfaceId(), iso->getId());
    QVERIFY(!m_pISODock->m_pColormapB->icon().isNull());
}

void TestIsoExtremeDocks::clearedEditors()
{
    QVERIFY(boundISOSurface(QStringLiteral("span26"), 4.0));
    m_pISODock->clearData();
    QCOMPARE(isoEdits(), (QStringList{"0", "", "0"}));
    QCOMPARE(m_pISODock->m_pVariableE->text(), QString());
    QCOMPARE(m_pISODock->m_pItemList->rowCount(), 0);
    QCOMPARE(m_pISODock->windowTitle(), QStringLiteral("ISO Surface: Not Selected"));
}

void TestIsoExtremeDocks::dropsAddItemsOnce()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    const QVector<qint64> items = m_pCase->getItemIdList(0);
    iso->setItemIdList({items[1]});
    m_pISODock->updateData();
    QCOMPARE(m_pISODock->m_pItemList->rowCount(), 1);

    // The item panel's own drag of both blocks, twice.
    for (int n = 0; n < 2; ++n) {
        QMimeData* drag = panelDrag(blocks());
        QVERIFY(drag);
        dropOn(m_pISODock->m_pItemList, drag);
        QCOMPARE(iso->getItemIdList(), (QVector<qint64>{items[1], items[0]}));
        QCOMPARE(m_pISODock->m_pItemList->rowCount(), 2);
    }

    // Another simulation's drag, a drag whose tag is not the item panel's,
    // and a plain tree's own payload add nothing.
    iso->setItemIdList({items[1]});
    CIdDragPayload other;
    other.m_nViewId = m_nViewId;
    other.m_nSimulationId = m_pUnstructured->getId();
    for (ISelectable* block : blocks()) {
        other.m_itemIdList << block->getItemId();
        other.m_categoryList << block->getMask();
        other.m_selectableIdList << block->getId();
    }
    dropOn(m_pISODock->m_pItemList, other.toMimeData());
    CIdDragPayload tagged = other;
    tagged.m_nSimulationId = m_pCase->getId();
    tagged.m_nSourceTag = 7;
    dropOn(m_pISODock->m_pItemList, tagged.toMimeData());
    CPlainTree tree;
    tree.setColumnCount(2);
    auto* row = new QTreeWidgetItem(&tree, QStringList{"a", "b"});
    dropOn(m_pISODock->m_pItemList, tree.payloadOf({row}));
    QCOMPARE(iso->getItemIdList(), QVector<qint64>{items[1]});
    // The same ids from the case itself are taken.
    CIdDragPayload own = tagged;
    own.m_nSourceTag = CIdDragPayload::kTagItemPanel;
    dropOn(m_pISODock->m_pItemList, own.toMimeData());
    QCOMPARE(iso->getItemIdList().size(), 2);
}

void TestIsoExtremeDocks::twoRowsRemovedInOneStep_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("ascending") << int(Qt::AscendingOrder);
    QTest::newRow("descending") << int(Qt::DescendingOrder);
}

void TestIsoExtremeDocks::twoRowsRemovedInOneStep()
{
    QFETCH(int, order);
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    QCOMPARE(m_pISODock->m_pItemList->rowCount(), 2);
    CTableWidget* table = m_pISODock->m_pItemList;
    table->sortByColumn(0, Qt::SortOrder(order));
    const qsizetype steps = undoSteps();
    table->selectAll();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(iso->getItemIdList().isEmpty());
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(undoSteps(), steps + 1);
    m_pWindow->SlotUndo();
    auto* restored = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 4, false).last());
    QVERIFY(restored);
    QCOMPARE(restored->getItemIdList().size(), 2);
}

void TestIsoExtremeDocks::vanishedItemsLeaveNoRows()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    iso->m_itemIdList.prepend(987654);   // an item the case does not have
    m_pISODock->refreshItemList();
    QCOMPARE(m_pISODock->m_pItemList->rowCount(), 2);
    QCOMPARE(m_pISODock->getItemIdList(), m_pCase->getItemIdList(0));
    for (int row = 0; row < 2; ++row)
        QVERIFY(m_pISODock->m_pItemList->item(row, 0) && !m_pISODock->m_pItemList->item(row, 0)->text().isEmpty());
}

void TestIsoExtremeDocks::rebindingPerViewAndSimulation()
{
    CISOSurfaceSelectable* first = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(first);
    const qint64 other = m_nViewId + 200;
    SimulationManager()->addSimulation(m_pCase->getId(), other, -1);
    auto* second = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(other, m_pCase->getId(), m_pCase->createISOSurface(other, false)));
    QVERIFY(second);
    second->doubleClicked();
    QCOMPARE(m_pISODock->getViewId(), other);
    QCOMPARE(m_pISODock->getISOSurfaceId(), second->getId());
    m_pISODock->setViewSimulationId(m_nViewId, m_pCase->getId());
    QCOMPARE(m_pISODock->getISOSurfaceId(), first->getId());
    m_pISODock->setViewSimulationId(other, m_pCase->getId());
    QCOMPARE(m_pISODock->getISOSurfaceId(), second->getId());
    // Closed in the other view: switching back there leaves the dock unbound.
    m_pISODock->m_pCloseB->click();
    QVERIFY(m_pISODock->isHidden());
    m_pISODock->setViewSimulationId(m_nViewId, m_pCase->getId());
    m_pISODock->setViewSimulationId(other, m_pCase->getId());
    QCOMPARE(m_pISODock->getISOSurfaceId(), -1LL);
    QVERIFY(!m_pISODock->isEnabled());
    // An unknown simulation makes the dock unusable and hides it.
    first->doubleClicked();
    m_pISODock->setViewSimulationId(m_nViewId, 987654);
    QVERIFY(!m_pISODock->getIsUsable());
    QVERIFY(m_pISODock->isHidden());
    SimulationManager()->removeView(other);
}

void TestIsoExtremeDocks::deletedISOSurfaceClearsWithoutHiding()
{
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("span26"), 4.0);
    QVERIFY(iso);
    QVERIFY(m_pISODock->isVisible());
    SelectableManager()->removeSelectable(iso, true);
    QCOMPARE(m_pISODock->getISOSurfaceId(), -1LL);
    QVERIFY(m_pISODock->isVisible());
    QVERIFY(!m_pISODock->isEnabled());
    QCOMPARE(m_pISODock->windowTitle(), QStringLiteral("ISO Surface: Not Selected"));
    QCOMPARE(isoEdits(), (QStringList{"0", "", "0"}));
}

// ---- Extreme-point dock -----------------------------------------------------------

void TestIsoExtremeDocks::extremesAgainstNumpy()
{
    QProcess numpy;
    numpy.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/q1_extremes.py"), m_gridFile, m_qFile});
    QVERIFY(numpy.waitForFinished(60000));
    QVERIFY2(numpy.exitCode() == 0, numpy.readAllStandardError().constData());
    const QJsonObject expected = QJsonDocument::fromJson(numpy.readAllStandardOutput()).object();
    QVERIFY(expected.contains("min") && expected.contains("max"));
    // The node nearest the origin: block 2, the inner, lower corner at 150 degrees.
    QCOMPARE(expected["min"].toObject()["block"].toInt(), 1);
    QCOMPARE(expected["min"].toObject()["ijk"].toArray(), (QJsonArray{20, 0, 0}));

    CExtremePointSelectable* extreme = boundExtremePoint(QStringLiteral("R"));
    QVERIFY(extreme);
    QCOMPARE(m_pExtremeDock->windowTitle(), QStringLiteral("Modify Extreme Point"));
    QCOMPARE(m_pExtremeDock->m_pVariableE->text(), QStringLiteral("R"));
    const QVector<ISelectable*> subjects = blocks();
    QLineEdit* const items[2] = {m_pExtremeDock->m_pMinItemE, m_pExtremeDock->m_pMaxItemE};
    QLineEdit* const xyz[2][3] = {{m_pExtremeDock->m_pMinXE, m_pExtremeDock->m_pMinYE, m_pExtremeDock->m_pMinZE},
                                  {m_pExtremeDock->m_pMaxXE, m_pExtremeDock->m_pMaxYE, m_pExtremeDock->m_pMaxZE}};
    QLineEdit* const ijk[2][3] = {{m_pExtremeDock->m_pMinIE, m_pExtremeDock->m_pMinJE, m_pExtremeDock->m_pMinKE},
                                  {m_pExtremeDock->m_pMaxIE, m_pExtremeDock->m_pMaxJE, m_pExtremeDock->m_pMaxKE}};
    QLineEdit* const values[2] = {m_pExtremeDock->m_pMinValueE, m_pExtremeDock->m_pMaxValueE};
    for (int op = 0; op < 2; ++op) {
        const QJsonObject place = expected[op == 0 ? "min" : "max"].toObject();
        const QJsonArray point = place["xyz"].toArray();
        const double value = place["value"].toDouble();
        QCOMPARE(extreme->getExtremeValue(op), value);
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(extreme->getExtremeXYZ(op)[n], point[n].toDouble());
            QCOMPARE(xyz[op][n]->text(), QString::number(point[n].toDouble(), 'g', 6));
            QVERIFY(ijk[op][n]->isVisibleTo(m_pExtremeDock));
            QCOMPARE(ijk[op][n]->text(), QString::number(place["ijk"].toArray()[n].toInt() + 1));
        }
        QCOMPARE(values[op]->text(), QString::number(value, 'g', 6));
        // The block's selectable or the face of it that holds the value.
        const ISelectable* owner = ownerOf(extreme, op);
        QVERIFY(owner);
        QCOMPARE(owner->getItemId(), subjects[place["block"].toInt()]->getItemId());
        QCOMPARE(items[op]->text(), owner->getStatusbarString());
    }
    QVERIFY(m_pExtremeDock->m_pMinIJKLabel->isVisibleTo(m_pExtremeDock));
    QCOMPARE(m_pExtremeDock->m_pItemList->rowCount(), 2);
    QCOMPARE(m_pExtremeDock->m_pItemList->item(0, 0)->text(),
             subjects[0]->getColumnText(0) + " " + subjects[0]->getColumnText(1));
    QCOMPARE(m_pExtremeDock->m_pItemList->item(0, 0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

void TestIsoExtremeDocks::sixSignificantDigits_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0.000012345678") << "tiny" << 0 << "1.23457e-05";
    QTest::newRow("1234567") << "huge" << 1 << "1.23457e+06";
}

void TestIsoExtremeDocks::sixSignificantDigits()
{
    QFETCH(QString, variable);
    QFETCH(int, op);
    QFETCH(QString, shown);
    QVERIFY(boundExtremePoint(variable));
    QCOMPARE((op == 0 ? m_pExtremeDock->m_pMinValueE : m_pExtremeDock->m_pMaxValueE)->text(), shown);
}

void TestIsoExtremeDocks::tieReportsTheEarlierSubject()
{
    // span06 is 0 on the inner wall of both blocks.
    CExtremePointSelectable* extreme = boundExtremePoint(QStringLiteral("span06"));
    QVERIFY(extreme);
    const QVector<ISelectable*> subjects = blocks();
    for (const QVector<ISelectable*>& order : {QVector<ISelectable*>{subjects[0], subjects[1]},
                                               QVector<ISelectable*>{subjects[1], subjects[0]}}) {
        extreme->setSubjectIdList({order[0]->getId(), order[1]->getId()});
        const ISelectable* owner = ownerOf(extreme, 0);
        QVERIFY(owner);
        QCOMPARE(owner->getItemId(), order[0]->getItemId());
        QCOMPARE(m_pExtremeDock->m_pMinItemE->text(), owner->getStatusbarString());
        QCOMPARE(m_pExtremeDock->m_pMinValueE->text(), QStringLiteral("0"));
    }
}

void TestIsoExtremeDocks::unstructuredSimulationHidesIndices()
{
    const qint64 view = m_nViewId + 100;
    auto* extreme = new CExtremePointSelectable(32, m_pUnstructured->getId(), view, -1, true);
    extreme->setPointSize(-1.0);
    extreme->doubleClicked();
    QCOMPARE(m_pExtremeDock->getExtremePointId(), extreme->getId());
    QCOMPARE(m_pExtremeDock->getViewId(), view);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pExtremeDock->m_pMinIJKLabel, m_pExtremeDock->m_pMinIE,
                                                      m_pExtremeDock->m_pMaxIJKLabel, m_pExtremeDock->m_pMaxKE})
        QVERIFY(!w->isVisibleTo(m_pExtremeDock));
    // No subject and no variable: the placeholders show, not the empty record.
    QCOMPARE(m_pExtremeDock->m_pMinItemE->text(), QString());
    QCOMPARE(m_pExtremeDock->m_pMinXE->text(), QString());
    QCOMPARE(m_pExtremeDock->m_pMaxValueE->text(), QString());
    QCOMPARE(m_pExtremeDock->m_pMinItemE->placeholderText(), QStringLiteral("None"));
    // A size never set shows 10 and changes nothing.
    QCOMPARE(m_pExtremeDock->m_pSizeSB->value(), 10.0);
    QCOMPARE(extreme->getPointSize(), -1.0);
    SelectableManager()->removeSelectable(extreme, true);
    QCOMPARE(m_pExtremeDock->getExtremePointId(), -1LL);
    QVERIFY(!m_pExtremeDock->m_pAddPointB->isEnabled());
    QVERIFY(m_pExtremeDock->m_pShowMinCB->isEnabled() && m_pExtremeDock->m_pCloseB->isEnabled());
}

void TestIsoExtremeDocks::styleEdits()
{
    CExtremePointSelectable* extreme = boundExtremePoint(QStringLiteral("R"));
    QVERIFY(extreme);
    const qsizetype steps = undoSteps();
    handleNextDialog<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 200, 30));
        dialog->accept();
    });
    m_pExtremeDock->m_pMinColorB->click();
    QCOMPARE(extreme->getMinPointColor(), QColor(10, 200, 30));
    QCOMPARE(m_pExtremeDock->m_pMinColorB->styleSheet(),
             QStringLiteral("background-color: #0ac81e; border: 1px solid gray;"));
    handleNextDialog<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->reject();
    });
    const QColor before = extreme->getMaxPointColor();
    m_pExtremeDock->m_pMaxColorB->click();
    QCOMPARE(extreme->getMaxPointColor(), before);

    m_pExtremeDock->m_pSizeSB->setValue(17.0);
    QCOMPARE(extreme->getPointSize(), 17.0);
    QVERIFY(!extreme->getMinDrawable()->getForceInvisible());
    m_pExtremeDock->m_pShowMinCB->setChecked(false);
    QVERIFY(!extreme->getShowMin());
    QVERIFY(extreme->getMinDrawable()->getForceInvisible());
    QVERIFY(!extreme->getMaxDrawable()->getForceInvisible());
    m_pExtremeDock->m_pShowLabelCB->setChecked(false);
    QVERIFY(!extreme->getShowLabel());
    // Style edits record no undo step.
    QCOMPARE(undoSteps(), steps);
}

void TestIsoExtremeDocks::addPointIsOneStepAndBinds()
{
    CExtremePointSelectable* first = boundExtremePoint(QStringLiteral("R"));
    QVERIFY(first);
    const int count = SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 32, false).size();
    const qsizetype steps = undoSteps();
    m_pExtremeDock->m_pAddPointB->click();
    const QVector<ISelectable*> points = SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 32, false);
    QCOMPARE(points.size(), count + 1);
    QCOMPARE(undoSteps(), steps + 1);
    QVERIFY(m_pExtremeDock->getExtremePointId() != first->getId());
    QVERIFY(SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), m_pExtremeDock->getExtremePointId()));
    QCOMPARE(m_pExtremeDock->m_pItemList->rowCount(), 2);
}

void TestIsoExtremeDocks::deletedSubjectRefreshes()
{
    CExtremePointSelectable* extreme = boundExtremePoint(QStringLiteral("R"));
    QVERIFY(extreme);
    const QVector<ISelectable*> subjects = blocks();
    // The maximum lies in one block; a point whose subjects are that block's
    // main selectable and a duplicate loses it with the duplicate.
    const qint64 holder = extreme->getExtremeSubjectId(1);
    ISelectable* copy = SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), holder)
                            ->createDuplicate(m_nViewId, SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), holder)->getItemId());
    QVERIFY(copy);
    ISelectable* other = subjects[0]->getId() == holder ? subjects[1] : subjects[0];
    extreme->setSubjectIdList({copy->getId(), other->getId()});
    QCOMPARE(ownerOf(extreme, 1)->getItemId(), copy->getItemId());
    QCOMPARE(m_pExtremeDock->m_pItemList->rowCount(), 2);
    SelectableManager()->removeSelectable(copy, true);
    QCOMPARE(extreme->getSubjectIdList(), QVector<qint64>{other->getId()});
    QCOMPARE(m_pExtremeDock->m_pItemList->rowCount(), 1);
    QVERIFY(ownerOf(extreme, 1));
    QCOMPARE(ownerOf(extreme, 1)->getItemId(), other->getItemId());
    QCOMPARE(m_pExtremeDock->m_pMaxItemE->text(), ownerOf(extreme, 1)->getStatusbarString());
    QCOMPARE(m_pExtremeDock->m_pMaxValueE->text(), QString::number(extreme->getExtremeValue(1), 'g', 6));
}

// ---- Images ------------------------------------------------------------------------

void TestIsoExtremeDocks::coordinateSurfaceOverASurface_data()
{
    QTest::addColumn<bool>("overISOSurface");
    QTest::newRow("iso-surface selected") << true;
    QTest::newRow("coordinate surface selected") << false;
}

// Create > Coordinate Surface with an iso-surface or another coordinate
// surface selected: neither is a grid a plane can cut, so the new surface
// cuts the blocks, with a plane range that is one and no warning of a miss.
void TestIsoExtremeDocks::coordinateSurfaceOverASurface()
{
    QFETCH(bool, overISOSurface);
    // Only what the picture shows: no earlier iso-surface, coordinate
    // surface or extreme point.
    for (qint64 mask : {2, 4, 32})
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
            SelectableManager()->removeSelectable(s, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* dock = m_pWindow->findChild<CCoordinateSurfaceDataDock*>();
    QVERIFY(dock);
    ISelectable* selected = nullptr;
    if (overISOSurface) {
        selected = boundISOSurface(QStringLiteral("spanm26"), 2.2);
    } else {
        SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
        selected = SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(),
                                                      m_pCase->createCoordinateSurface(m_nViewId, true));
    }
    QVERIFY(selected);
    SelectableManager()->selectOnly(m_nViewId, m_pCase->getId(), selected);
    QAction* create = visibleMenuAction(m_pWindow.get(), {QStringLiteral("Create"), QStringLiteral("Coordinate Surface")});
    QVERIFY(create && create->isEnabled());
    create->trigger();
    CCoordinateSurfaceSelectable* surface = dock->getBoundSelectable();
    QVERIFY(surface && surface != selected);
    CPlaneIntersector* cut = surface->getIntersector();
    QVector<qint64> blockIds;
    for (ISelectable* block : blocks())
        blockIds << block->getId();
    QCOMPARE(cut->m_subjectIdList, blockIds);
    const double low = dock->m_pPlaneMinE->text().toDouble();
    const double high = dock->m_pPlaneMaxE->text().toDouble();
    QVERIFY2(low < high, qPrintable(dock->m_pPlaneMinE->text() + QStringLiteral(" / ") + dock->m_pPlaneMaxE->text()));
    QVERIFY(dock->m_pAnimMinE->text().toDouble() < dock->m_pAnimMaxE->text().toDouble());
    QVERIFY(!dock->m_pNoIntersectionWarningLabel->isVisibleTo(dock));
    cut->refreshPointClouds();
    QVERIFY(cut->getIntersectCount() > 0);

    QString failure;
    if (overISOSurface) {
        // Both drawn, the blocks and their faces hidden: the iso-surface and
        // the outline of the cut through the blocks, seen from above and
        // aside with the docks closed.
        dock->hide();
        m_pISODock->hide();
        QVector<ISelectable*> faces = SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 8, false);
        faces += blocks();
        QVector<bool> shown;
        for (ISelectable* face : faces) {
            shown << face->getVisible(false);
            face->setVisible(false, false);
        }
        SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
        QApplication::processEvents();
        QMatrix4x4 camera;
        camera.rotate(-50, 1, 0, 0);
        camera.rotate(-20, 0, 0, 1);
        COpenGLDrawer* drawer = pane()->m_pOglDrawer;
        drawerfit::fitToBox(*drawer, camera, DVector3D(-1.8, 0.2, 0.1), DVector3D(2.3, 2.2, 1.1));
        failure = checkWidgetImage(drawer->grabFramebuffer(), QStringLiteral("app"),
                                   QStringLiteral("coordinate_surface_over_iso_surface"), 16, 300);
        for (int n = 0; n < faces.size(); ++n)
            faces[n]->setVisible(shown[n], false);
    }
    dock->hide();
    SelectableManager()->removeSelectable(surface, true);
    SelectableManager()->removeSelectable(selected, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestIsoExtremeDocks::images()
{
    // Only what the pictures show: no earlier iso-surface or extreme point,
    // no face but the outer wall of the first block, nothing selected.
    for (qint64 mask : {4, 32})
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
            SelectableManager()->removeSelectable(s, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // their drawables go with them
    const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 8, false);
    for (qint64 mask : {8, 16})
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
            s->setVisible(false, false);
    CISOSurfaceSelectable* iso = boundISOSurface(QStringLiteral("spanm26"), 2.2);
    QVERIFY(iso);
    const qint64 r = variable(QStringLiteral("R"));
    handleNextDialog<CVariableDialog>([r](CVariableDialog* dialog) {
        dialog->m_nVariableId = r;
        dialog->accept();
    });
    m_pISODock->m_pColorVariableB->click();
    QCOMPARE(iso->getScalarVariable(), r);
    m_pISODock->m_pTransparencySpinBox->setValue(20);
    m_pISODock->updateData();
    QApplication::processEvents();
    QString failure = checkWidgetImage(settledGrab(m_pISODock), QStringLiteral("app"),
                                       QStringLiteral("iso_surface_dock"), 8, 60);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // The duct seen from above and aside, the docks closed: the iso-surface
    // is the radial cut of each block where spanm26 is 2.2, coloured by R.
    m_pISODock->hide();
    SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
    QApplication::processEvents();
    QMatrix4x4 camera;
    camera.rotate(-50, 1, 0, 0);
    camera.rotate(-20, 0, 0, 1);
    COpenGLDrawer* drawer = pane()->m_pOglDrawer;
    const DVector3D low(-1.8, 0.2, 0.1), high(2.3, 2.2, 1.1);   // the duct's box
    drawerfit::fitToBox(*drawer, camera, low, high);
    failure = checkWidgetImage(drawer->grabFramebuffer(), QStringLiteral("app"), QStringLiteral("iso_surface_drawing"),
                               16, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // The two markers with their labels over the outer wall of the first block.
    SelectableManager()->removeSelectable(iso, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (ISelectable* face : faces)
        face->setVisible(face->getStatusbarString() == QStringLiteral("Face Jmax [Block: Block 1]"), false);
    CExtremePointSelectable* extreme = boundExtremePoint(QStringLiteral("R"));
    QVERIFY(extreme);
    QCOMPARE(SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 32, false).size(), 1);
    QApplication::processEvents();
    failure = checkWidgetImage(settledGrab(m_pExtremeDock), QStringLiteral("app"),
                               QStringLiteral("extreme_point_dock"), 8, 60);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_pExtremeDock->hide();
    SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
    QApplication::processEvents();
    drawerfit::fitToBox(*drawer, camera, low, high);
    failure = checkWidgetImage(drawer->grabFramebuffer(), QStringLiteral("app"),
                               QStringLiteral("extreme_point_drawing"), 16, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestIsoExtremeDocks)
#include "tst_gl_isoextremedocks.moc"
