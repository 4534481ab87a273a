// Load sources over the six faces of a Plot3D block in the real main
// window's Analyze window, its pressure a slow formula "P" of the user's: a
// force / moment distribution added to a table from its "+" and given the
// faces in its Evaluated Items list, a force / moment integration given the
// faces by a drop from the item panel, and a flux given them so and then its
// coordinates in its Select Data dialog. The faces are integrated as one
// computation the window waits for while it paints, with the busy window's
// progress and Cancel: the window is never held long, and a Cancel gives it
// back at once with nothing added (no face, no source, no coordinate).
// The thousands of faces of a case of many small blocks dropped on an
// integration fill its table in slices, the window's events running between
// them: a sort, a second drop, the item deleted or the case closed amid the
// fill lose nothing and leave the table as a fill at once would.
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitempropertydock.h"
#include "analysis/customdatawidget.h"
#include "analysis/loadfilterdialogs.h"
#include "analysis/mdisubwindow.h"
#include "analysis/support/windowitems.h"
#include "analysis/tableitemwidget.h"
#include "app/itempanel.h"
#include "app/tabwidget.h"
#include "core/eventturns.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/tablewidget.h"
#include "dialogs/taskprogressdialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/subjectdatafilter.h"
#include "support/itempaneldrop.h"
#include "support/recordingdocumentgui.h"
#include "support/sanitized.h"
#include "support/variablebyname.h"
#include "support/windowfixture.h"
#include "support/windowwork.h"
#include "variables/expressionvariable.h"
#include "variables/variablemanager.h"
#include "views/checklist.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <cmath>

using namespace plot3dimport;

namespace {

// One block whose six faces take the slow pressure's values seconds to
// integrate on the window's thread, some hundreds of milliseconds on the
// computation's threads (the sanitizers slow each operation many times).
const IVector3D kDims = buildkind::kSanitized ? IVector3D(48, 48, 48) : IVector3D(96, 96, 96);
const int kTerms = 200;
// The longest the window may go without handling its events (its waits for
// a free processor not counted): some tens of milliseconds after, seconds
// before the integrals ran as a computation.
const qint64 kHoldBoundMs = buildkind::kSanitized ? 1500 : 500;
const qint64 kCancelBoundMs = 1000;

DVector3D curvedNode(int, qint64 i, qint64 j, qint64 k)
{
    const double h = 1.0 / double(kDims.x - 1);
    const double x = double(i - 1) * h, y = double(j - 1) * h, z = double(k - 1) * h;
    return DVector3D(x + 0.15 * std::sin(2.0 * y), y + 0.1 * x * x, z + 0.05 * x * y);
}

std::array<double, 5> flow(const DVector3D& p)
{
    const double rho = 1.0 + 0.1 * std::sin(3.0 * p.x) * std::cos(2.0 * p.y);
    const double u = -p.y + std::sin(p.z), v = p.x + 0.5 * p.z * p.z, w = 0.3 * p.x * p.y;
    return {rho, rho * u, rho * v, rho * w, 1.0 / (1.4 * 0.4) + 0.5 * rho * (u * u + v * v + w * w)};
}

// Some hundreds of operations a point of the density.
QString slowFormula(int terms)
{
    QStringList sum;
    for (int n = 1; n <= terms; ++n)
        sum << QStringLiteral("sin(<RE>*%1)*cos(<RE>/%1)+sqrt(<RE>+%1)*exp(-<RE>/%2)").arg(n).arg(n * 1000);
    return sum.join(QLatin1Char('+'));
}

enum Command_e
{
    COMMAND_DISTRIBUTION,  // "+" > Force / Moment Distribution, then Evaluated Items
    COMMAND_INTEGRATION,   // the faces dropped on a Force / Moment Integration
    COMMAND_FLUX,          // the faces dropped on a Flux, then Select Data
};

// Blocks of 3 x 3 x 3 points side by side, six faces each: an integration's
// table of them has some thousands of cells, more than it fills at once
// with short slices.
const int kManyBlocks = 100;

enum Amid_e
{
    AMID_NOTHING,
    AMID_SORT,     // a click on a column's title
    AMID_DROP,     // the same faces dropped again
    AMID_DELETE,   // the item deleted
    AMID_CLOSE,    // the case closed
};

// A table's titles, cells and column widths, row by row.
QVector<QStringList> tableCells(const CTableWidget* table)
{
    QVector<QStringList> rows;
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c)
        header << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString())
               << QString::number(table->columnWidth(c));
    rows << header;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* cell = table->item(r, c);
            // The marker's key is its source's filter, another for each item.
            row << (!cell     ? QStringLiteral("none")
                    : c == 0 ? cell->text()
                             : cell->text() + QLatin1Char('|') + cell->data(Qt::UserRole).toString());
        }
        rows << row;
    }
    return rows;
}

// The two tables' cells the same, the first row that differs shown.
void compareCells(const QVector<QStringList>& actual, const QVector<QStringList>& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int r = 0; r < actual.size(); ++r)
        QCOMPARE(actual.at(r), expected.at(r));
}

// A click on the title of the table's column.
void clickTitle(CTableWidget* table, int column)
{
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
}

} // namespace

class TestLoadSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void facesIntegratedWhileTheWindowPaints_data();
    void facesIntegratedWhileTheWindowPaints();
    void manyFacesFillTheirTableInSlices_data();
    void manyFacesFillTheirTableInSlices();
    void closedCaseRebuildsItsSourcesOnce();

private:
    qint64 variable(const QString& name) const { return testvariables::byName(m_pCase->getId(), name); }
    // The block's faces, as the item panel lists them.
    QVector<ISelectable*> faces() const;
    // An item of the kind made from the Create menu and opened.
    CAnalyzeItem* createItem(AnalyzeItem_e kind);
    // A force distribution added to the item from its "+", every data id
    // chosen: its filter.
    CSubjectDataFilter* addDistribution(CAnalyzeItem* item);
    // An item-panel drag of the faces dropped on the item's widget.
    void dropFaces(CAnalyzeItem* item);
    // The button of the filter's property in the dock.
    QPushButton* propertyButton(const QString& name) const;
    // The case of many blocks, opened in the view and made active if it is
    // not open; null if it could not be.
    CPlot3DSimulation* manyBlocks();
    // The faces of a case, as the item panel lists them.
    QVector<ISelectable*> facesOf(const ISimulation* simulation) const;

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nBlocksId = -1;
};

void TestLoadSources::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    CTaskProgressDialog::install();
    CLoadFilterDialogs::install();
    m_pWindow = showMainWindow(QSize(900, 700));
    const qint64 viewId = m_pWindow->getActiveViewId();
    const QString grid = m_dir.filePath(QStringLiteral("block.x"));
    const QString q = m_dir.filePath(QStringLiteral("block.q"));
    QVERIFY(plot3dfiles::writeGrid(grid, {kDims}, curvedNode));
    QVERIFY(plot3dfiles::writeQ(q, {kDims}, curvedNode, flow));
    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, viewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    SimulationManager()->setActiveSimulationId(viewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(faces().size(), 6);
    m_pWindow->SlotShowAnalyzeWindow(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow->getAnalysisWindow()));
}

void TestLoadSources::cleanupTestCase()
{
    clearAnalysis();
    m_pWindow->SlotShowAnalyzeWindow(false);
    closeProgramWindow(m_pWindow);
}

QVector<ISelectable*> TestLoadSources::faces() const { return facesOf(m_pCase); }

QVector<ISelectable*> TestLoadSources::facesOf(const ISimulation* simulation) const
{
    QVector<ISelectable*> list;
    for (ISelectable* s : SelectableManager()->getSelectableList(m_pWindow->getActiveViewId(), simulation->getId(), -1,
                                                                 false))
        if (s->getCanIntegrateForce())
            list << s;
    return list;
}

CPlot3DSimulation* TestLoadSources::manyBlocks()
{
    const qint64 viewId = m_pWindow->getActiveViewId();
    auto* blocks = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(m_nBlocksId));
    if (!blocks) {
        const QString grid = m_dir.filePath(QStringLiteral("blocks.x"));
        const QString q = m_dir.filePath(QStringLiteral("blocks.q"));
        const QVector<IVector3D> dims(kManyBlocks, IVector3D(3, 3, 3));
        const auto node = [](int b, qint64 i, qint64 j, qint64 k) {
            return DVector3D(2.0 * (b % 25) + 0.5 * double(i - 1), 2.0 * (b / 25) + 0.5 * double(j - 1),
                             0.5 * double(k - 1) + 0.01 * b);
        };
        if (!plot3dfiles::writeGrid(grid, dims, node) || !plot3dfiles::writeQ(q, dims, node, flow))
            return nullptr;
        blocks = new CPlot3DSimulation;
        SimulationManager()->addSimulation(blocks, viewId);
        m_nBlocksId = blocks->getId();
        if (!blocks->updateComputationalData(gridPack(grid), probed(q), {}, false, false))
            return nullptr;
        // The pressure the force sources take by its name.
        auto* pressure = new CExpressionVariable(blocks->getId(), true);
        pressure->setName(QStringLiteral("P"));
        pressure->m_CandidateIdList = {testvariables::byName(blocks->getId(), QStringLiteral("RE"))};
        if (!pressure->setFormula(QStringLiteral("<RE>*2+1"), false, false) || !pressure->getIsValid())
            return nullptr;
    }
    SimulationManager()->setActiveSimulationId(viewId, blocks->getId());
    m_pWindow->SlotActiveSimulationChanged();
    return blocks;
}

CAnalyzeItem* TestLoadSources::createItem(AnalyzeItem_e kind)
{
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    const QVector<qint64> before = AnalyzeItemManager()->getAnalyzeItemIdList(kind);
    analysis->getCreateActions()[kind]->trigger();
    const QVector<qint64> after = AnalyzeItemManager()->getAnalyzeItemIdList(kind);
    if (after.size() != before.size() + 1)
        return nullptr;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(after.last());
    emit item->SignalItemActivated(item->getId());
    analysis->getPropertyDock()->m_pTabWidget->setCurrentIndex(0);
    QTest::qWait(50);
    return item;
}

CSubjectDataFilter* TestLoadSources::addDistribution(CAnalyzeItem* item)
{
    std::unique_ptr<CModalAnswer> coordinates;
    CModalAnswer menu(
        [&](QWidget* window) {
            auto* popup = qobject_cast<QMenu*>(window);
            QAction* distribution = nullptr;
            for (QAction* action : popup->actions())
                if (action->text() == QLatin1String("Force / Moment Distribution"))
                    distribution = action;
            coordinates = std::make_unique<CModalAnswer>([](QWidget* dialog) {
                if (auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pDataTree")))
                    for (QTreeWidgetItemIterator it(tree); *it; ++it)
                        (*it)->setCheckState(0, Qt::Checked);
                if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB")))
                    ok->click();
            });
            if (distribution)
                QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(distribution).center());
            else
                popup->close();
        },
        true);
    m_pWindow->getAnalysisWindow()->getPropertyDock()->m_pAddDataB->click();
    if (item->getDataSourceCount() != 1)
        return nullptr;
    return dynamic_cast<CSubjectDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0)));
}

void TestLoadSources::dropFaces(CAnalyzeItem* item)
{
    itempanel::drop(item->getWidget(1), m_pCase->getId(), m_pWindow->getActiveViewId(), faces());
}

QPushButton* TestLoadSources::propertyButton(const QString& name) const
{
    CAnalyzeItemPropertyDock* dock = m_pWindow->getAnalysisWindow()->getPropertyDock();
    dock->m_pDataSourceTable->selectRow(0);
    QTest::qWait(50);
    QTreeWidgetItem* row = dock->getPropertyItem(PROPERTY_PACK_DATA_FILTER, name);
    auto* editor = row ? qobject_cast<CCustomDataWidget*>(row->treeWidget()->itemWidget(row, 0)) : nullptr;
    return editor ? editor->findChild<QPushButton*>() : nullptr;
}

void TestLoadSources::facesIntegratedWhileTheWindowPaints_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("distribution") << int(COMMAND_DISTRIBUTION) << false;
    QTest::newRow("distribution, Cancel") << int(COMMAND_DISTRIBUTION) << true;
    QTest::newRow("integration") << int(COMMAND_INTEGRATION) << false;
    QTest::newRow("integration, Cancel") << int(COMMAND_INTEGRATION) << true;
    QTest::newRow("flux") << int(COMMAND_FLUX) << false;
    QTest::newRow("flux, Cancel") << int(COMMAND_FLUX) << true;
}

void TestLoadSources::facesIntegratedWhileTheWindowPaints()
{
    QFETCH(int, command);
    QFETCH(bool, cancel);
    const AnalyzeItem_e kind = command == COMMAND_DISTRIBUTION  ? ANALYZEITEM_CUSTOM_TABLE
                               : command == COMMAND_INTEGRATION ? ANALYZEITEM_FORCE_INTEGRATION
                                                                : ANALYZEITEM_FLUX;
    // The user's pressure, which the force sources take by its name; made
    // anew for each command, so that none finds its values evaluated.
    auto* pressure = new CExpressionVariable(m_pCase->getId(), true);
    pressure->setName(QStringLiteral("P"));
    pressure->m_CandidateIdList = {variable(QStringLiteral("RE"))};
    QVERIFY(pressure->setFormula(slowFormula(kTerms), false, false));
    QVERIFY(pressure->getIsValid());
    const qint64 pressureId = pressure->getId();
    const auto removePressure = qScopeGuard([pressureId] { VariableManager()->removeVariable(pressureId); });
    CAnalyzeItem* item = createItem(kind);
    QVERIFY(item);
    const auto removeItem = qScopeGuard([item] { AnalyzeItemManager()->removeItem(item->getId()); });
    CSubjectDataFilter* filter = nullptr;
    QPushButton* button = nullptr;
    if (command == COMMAND_DISTRIBUTION) {
        filter = addDistribution(item);
        QVERIFY(filter);
        QVERIFY(filter->getSubjectIdList().isEmpty());
        button = propertyButton(QStringLiteral("EvaluatedItems"));
        QVERIFY(button);
    } else if (command == COMMAND_FLUX) {
        // Without coordinates the drop integrates nothing.
        dropFaces(item);
        QCOMPARE(item->getDataSourceCount(), qint64(1));
        filter = dynamic_cast<CSubjectDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0)));
        QVERIFY(filter);
        QCOMPARE(filter->getSubjectIdList().size(), 6);
        button = propertyButton(QStringLiteral("SelectData"));
        QVERIFY(button);
    }
    const QVector<qint64> coordinatesBefore = filter ? filter->getCoordinateIdList() : QVector<qint64>();

    // The command's dialogs answered, the busy window's Cancel pressed as
    // it shows when asked.
    CWindowWork work;
    QElapsedTimer sinceReleased;
    QString busyLabel;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* checks = qobject_cast<CCheckList*>(modal)) {
            for (QTreeWidgetItemIterator it(checks->m_pTreeWidget); *it; ++it)
                (*it)->setCheckState(0, Qt::Checked);
            work.start();
            checks->m_pOKB->click();
            return;
        }
        if (auto* tree = modal ? modal->findChild<QTreeWidget*>(QStringLiteral("m_pDataTree")) : nullptr) {
            // The flux's scalar P and the velocity U, V, W, in that order.
            for (const QString name : {QStringLiteral("P"), QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")})
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if ((*it)->text(0) == name)
                        (*it)->setCheckState(0, Qt::Checked);
            work.start();
            if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("m_pOKB")))
                ok->click();
            return;
        }
        auto* busy = qobject_cast<QProgressDialog*>(modal);
        if (!busy || !busy->isVisible())
            return;
        busyLabel = busy->labelText();
        if (!cancel || sinceReleased.isValid())
            return;
        for (QAbstractButton* b : busy->findChildren<QAbstractButton*>())
            if (b->text() == QLatin1String("Cancel")) {
                const QMetaObject::Connection released = QObject::connect(
                    b, &QAbstractButton::released, [&sinceReleased] { sinceReleased.start(); });
                QTest::mouseClick(b, Qt::LeftButton);
                QObject::disconnect(released);
            }
    });
    poll.start();
    if (button) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        work.start();
        dropFaces(item);
    }
    const qint64 afterCancel = sinceReleased.isValid() ? sinceReleased.elapsed() : -1;
    work.note();
    poll.stop();
    QTest::qWait(50);
    work.stop();
    qInfo("longest hold of the window: %lld ms (%lld ms with its waits for a processor)", work.longestHeldMs(),
          work.longestWallMs());
    QVERIFY(m_gui.m_messages.isEmpty());
    if (command == COMMAND_INTEGRATION)
        filter = item->getDataSourceCount() == 1 ? dynamic_cast<CSubjectDataFilter*>(DataFilterManager()->getDataFilter(
                                                       item->getDataSourceFilterId(0)))
                                                 : nullptr;
    if (!cancel)
        QVERIFY2(work.longestHeldMs() < kHoldBoundMs,
                 qPrintable(QStringLiteral("the faces held the window %1 ms").arg(work.longestHeldMs())));
    QCOMPARE(busyLabel, CSubjectDataFilter::integratingLabel());
    if (cancel) {
        qInfo("the window back %lld ms after Cancel", afterCancel);
        QVERIFY2(afterCancel >= 0 && afterCancel < kCancelBoundMs, qPrintable(QString::number(afterCancel)));
        // Nothing added: no face, no source, no coordinate.
        if (command == COMMAND_DISTRIBUTION) {
            QVERIFY(filter->getSubjectIdList().isEmpty());
            QCOMPARE(filter->getSampleCount(), 0LL);
        } else if (command == COMMAND_INTEGRATION) {
            QCOMPARE(item->getDataSourceCount(), 0LL);
            QVERIFY(AnalyzeItemManager()->getAnalyzeItem(item->getId()));
        } else {
            QCOMPARE(filter->getCoordinateIdList(), coordinatesBefore);
        }
        return;
    }
    QVERIFY(filter);
    QCOMPARE(filter->getSubjectIdList().size(), 6);
    QVERIFY(!filter->wasStopped());
    QVERIFY(filter->getSampleCount() > 0);
    if (command == COMMAND_FLUX)
        QCOMPARE(filter->getCoordinateIdList().value(0), pressureId);
}

void TestLoadSources::manyFacesFillTheirTableInSlices_data()
{
    QTest::addColumn<int>("amid");
    QTest::newRow("nothing") << int(AMID_NOTHING);
    QTest::newRow("sort") << int(AMID_SORT);
    QTest::newRow("second drop") << int(AMID_DROP);
    QTest::newRow("item deleted") << int(AMID_DELETE);
    QTest::newRow("case closed") << int(AMID_CLOSE);
}

void TestLoadSources::manyFacesFillTheirTableInSlices()
{
    QFETCH(int, amid);
    // Short slices, so that the fill takes several whatever the machine.
    CEventTurns::setSliceMs(1);
    const auto slices = qScopeGuard([this] {
        CEventTurns::setSliceMs(0);
        SimulationManager()->setActiveSimulationId(m_pWindow->getActiveViewId(), m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
    });
    CPlot3DSimulation* blocks = manyBlocks();
    QVERIFY(blocks);
    const QVector<ISelectable*> list = facesOf(blocks);
    QCOMPARE(list.size(), 6 * kManyBlocks);
    const qint64 view = m_pWindow->getActiveViewId();

    // The table of a first integration, whole: what the other's must be.
    CAnalyzeItem* first = createItem(ANALYZEITEM_FORCE_INTEGRATION);
    QVERIFY(first);
    const qint64 firstId = first->getId();
    const auto removeFirst = qScopeGuard([firstId] { AnalyzeItemManager()->removeItem(firstId); });
    itempanel::drop(first->getWidget(1), blocks->getId(), view, list);
    auto* reference = qobject_cast<CTableItemWidget*>(first->getWidget(1));
    QVERIFY(reference);
    QTRY_VERIFY_WITH_TIMEOUT(!reference->isFilling(), 30000);
    QTest::qWait(50);
    QCOMPARE(reference->table()->rowCount(), list.size());
    const QVector<QStringList> whole = tableCells(reference->table());

    CAnalyzeItem* item = createItem(ANALYZEITEM_FORCE_INTEGRATION);
    QVERIFY(item);
    const qint64 itemId = item->getId();
    const auto removeItem = qScopeGuard([itemId] {
        if (AnalyzeItemManager()->getAnalyzeItem(itemId))
            AnalyzeItemManager()->removeItem(itemId);
    });
    QPointer<CTableItemWidget> widget = qobject_cast<CTableItemWidget*>(item->getWidget(1));
    QVERIFY(widget);
    CTableWidget* table = widget->table();
    // Amid the fill, once some rows are in and others not (the rows in the
    // order they come while the table is unsorted), the step of the row.
    bool seenAmid = false, busy = false;
    QTimer poll;
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (seenAmid || !widget || table->rowCount() != list.size() || !table->item(0, 1) ||
            table->item(table->rowCount() - 1, 1))
            return;
        seenAmid = true;
        busy = table->viewport()->cursor().shape() == Qt::BusyCursor;
        if (amid == AMID_SORT) {
            clickTitle(table, 2);
        } else if (amid == AMID_DROP) {
            itempanel::drop(widget, blocks->getId(), view, list);
        } else if (amid == AMID_DELETE) {
            AnalyzeItemManager()->removeItem(itemId);
        } else if (amid == AMID_CLOSE) {
            // As the case's tab closes it, once the user said Close.
            SimulationManager()->removeSimulation(blocks->getId(), view);
        }
    });
    poll.start();
    itempanel::drop(widget, blocks->getId(), view, list);
    QTRY_VERIFY_WITH_TIMEOUT(seenAmid, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!widget || !widget->isFilling(), 30000);
    poll.stop();
    QTest::qWait(50);
    QVERIFY(busy);
    QVERIFY(m_gui.m_messages.isEmpty());

    if (amid == AMID_DELETE) {
        QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(itemId));
        QTRY_VERIFY(!widget);
        // The other table keeps its rows.
        compareCells(tableCells(reference->table()), whole);
        return;
    }
    if (amid == AMID_CLOSE) {
        QTRY_VERIFY(!SimulationManager()->getSimulation(m_nBlocksId));
        // Both integrations lose the case's faces (their sources stay,
        // without rows), and the other case stays open.
        QVERIFY(AnalyzeItemManager()->getAnalyzeItem(itemId) && AnalyzeItemManager()->getAnalyzeItem(firstId));
        QVERIFY(widget && !widget->isFilling());
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(reference->table()->rowCount(), 0);
        QVERIFY(SimulationManager()->getSimulation(m_pCase->getId()));
        return;
    }
    QVERIFY(widget);
    QCOMPARE(item->getDataSourceCount(), 1LL);
    QVERIFY(table->isSortingEnabled());
    QVERIFY(table->viewport()->cursor().shape() != Qt::BusyCursor);
    if (amid == AMID_SORT) {
        // Sorted as the whole table sorts by the same click.
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 2);
        clickTitle(reference->table(), 2);
        QTest::qWait(50);
        compareCells(tableCells(table), tableCells(reference->table()));
        return;
    }
    compareCells(tableCells(table), whole);
}

void TestLoadSources::closedCaseRebuildsItsSourcesOnce()
{
    const auto active = qScopeGuard([this] {
        SimulationManager()->setActiveSimulationId(m_pWindow->getActiveViewId(), m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
    });
    // The case of many blocks anew, with its tab and item panel as a case
    // opened from the File menu has.
    if (SimulationManager()->getSimulation(m_nBlocksId))
        SimulationManager()->removeSimulation(m_nBlocksId, m_pWindow->getActiveViewId());
    CItemPanel::installItemPanelCreator();
    CPlot3DSimulation* blocks = manyBlocks();
    QVERIFY(blocks);
    const qint64 blocksId = blocks->getId();
    m_pWindow->updateItemPanel();
    const QVector<ISelectable*> list = facesOf(blocks);
    QCOMPARE(list.size(), 6 * kManyBlocks);
    CAnalyzeItem* item = createItem(ANALYZEITEM_FORCE_INTEGRATION);
    QVERIFY(item);
    const qint64 itemId = item->getId();
    const auto removeItem = qScopeGuard([itemId] { AnalyzeItemManager()->removeItem(itemId); });
    itempanel::drop(item->getWidget(1), blocksId, m_pWindow->getActiveViewId(), list);
    auto* widget = qobject_cast<CTableItemWidget*>(item->getWidget(1));
    QVERIFY(widget);
    QTRY_VERIFY_WITH_TIMEOUT(!widget->isFilling(), 30000);
    QCOMPARE(widget->table()->rowCount(), list.size());
    QCOMPARE(item->getDataSourceCount(), 1LL);
    QPointer<CSubjectDataFilter> filter =
        dynamic_cast<CSubjectDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0)));
    QVERIFY(filter);
    QCOMPARE(filter->getSubjectIdList().size(), list.size());

    // The case's tab closed as the user closes it: its faces go one by one,
    // the integration is rebuilt once, empty.
    QSignalSpy rebuilds(filter.data(), &CDataFilter::SignalSampleDataChanged);
    auto* tabs = m_pWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    QVERIFY(tabs);
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
    emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(blocksId));
    m_gui.m_closeAnswers.clear();
    QTRY_VERIFY(!SimulationManager()->getSimulation(blocksId));
    QTRY_VERIFY(!widget->isFilling());
    QTest::qWait(50);
    QCOMPARE(rebuilds.count(), 1);
    QVERIFY(filter);
    QVERIFY(filter->getSubjectIdList().isEmpty());
    QCOMPARE(filter->getSampleCount(), 0LL);
    QCOMPARE(item->getDataSourceCount(), 1LL);
    QCOMPARE(widget->table()->rowCount(), 0);
    QVERIFY(SimulationManager()->getSimulation(m_pCase->getId()));
    QVERIFY(m_gui.m_messages.isEmpty());
}

QTEST_MAIN(TestLoadSources)
#include "tst_gl_loadsources.moc"
