// The Nubra zone dock's lists and tools on real zones of generated Plot3D
// blocks: the exclusive bodies with their filter, the interpolation
// priorities and the surface-cut tree with drops, drags and deletions, the
// right-button actions, the suitability weights, multigrid and crop
// settings, the grid change (a three-block file written by a Fortran
// program, a shared one-block file, a text file, an unstructured CGNS file)
// with its undo, and the copy of another zone's data; the zone section after
// the list edits, and the pages as images.
#include "cgnsfixtures.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/docks/zonedatadockform.h"
#include "modules/nubra/docks/zonedatadock.h"
#include "simulation/widgetmanager.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/widgetimage.h"
#include "views/checklist.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>
#include <QLayout>
#include <QtTest>

#include <memory>

namespace tst_zone_dock_lists {

using namespace selectioncase;

// Whether the zone stores anything under one of its "2D" groups for the item.
bool listsItem(CZone* zone, qint64 id)
{
    // The typed getters answer for absent entries too, so the tests also ask the groups
    // themselves. An edit that should remove an entry must leave no id behind in them, and a
    // refused drop must add none.
    for (const char* group : {"2D.ExclusiveBodies", "2D.InterpolationPriority", "2D.SurfaceCut"})
        if (zone->getSubParameterIdList(QString::fromLatin1(group)).contains(id))
            return true;
    return false;
}

// Builds the drag data by hand, so a test can pair an id with a mask or a simulation that does not
// belong to it. ids and masks run in parallel, one mask for each id. In these tests tag -1 stands
// for items from elsewhere and 0 for rows dragged out of the surface-cut tree.
std::unique_ptr<QMimeData> payload(qint64 tag, qint64 simulationId, const QVector<qint64>& ids,
                                   const QVector<qint64>& masks)
{
    CIdDragPayload p;
    p.m_nSourceTag = tag;
    p.m_nViewId = WidgetManager()->getActiveViewId();
    p.m_nSimulationId = simulationId;
    p.m_itemIdList = ids;
    p.m_categoryList = masks;
    // One -1 for each id keeps this list as long as the other two;
    // malformedPayloadsChangeNothing() expects lists of unequal length to be refused.
    p.m_selectableIdList = QVector<qint64>(ids.size(), -1);
    return std::unique_ptr<QMimeData>(p.toMimeData());
}

// Reads one column from top to bottom. A cell without an item gives an empty string, so positions
// in the result still match the rows. With visibleOnly the hidden rows are left out, which is how
// the filter's effect is read.
QStringList rowTexts(const QTableWidget* table, int column, bool visibleOnly = false)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        if (!visibleOnly || !table->isRowHidden(r))
            texts << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return texts;
}

QStringList groupTexts(const QTreeWidget* tree, int group)
{
    QStringList texts;
    // topLevelItem() returns null for an index out of range, and the loop condition then yields an
    // empty list. A missing group therefore reads like an empty one, which is why the tests check
    // topLevelItemCount() as well.
    QTreeWidgetItem* top = tree->topLevelItem(group);
    for (int i = 0; top && i < top->childCount(); ++i)
        texts << top->child(i)->text(0);
    return texts;
}

// The stand-in window names the active view as the main window does.
class CViewWindow : public CStubMainWindow
{
public:
    // Set by newCase() for each case it makes; -1 until the first one exists.
    qint64 m_nActiveView = -1;
    qint64 getActiveViewId() const override { return m_nActiveView; }
};

class TestZoneDockLists : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Registered with the widget manager by address, so it has to be removed again in
    // cleanupTestCase() before this object is destroyed.
    CViewWindow m_window;
    // Id of the view of the newest case. newCase() raises it before use, so the first case gets
    // view 9701 and no two cases share a view.
    qint64 m_view = 9700;
    CNubraSimulation* m_case = nullptr;
    // Made anew by init() and released first in cleanup(), while the case it shows still exists.
    std::unique_ptr<CZoneDataDock> m_dock;
    // Installed as a plain pointer; cleanupTestCase() uninstalls it before this owner lets go of
    // it.
    std::unique_ptr<CDocumentGui> m_gui;
    QString m_threeBlocks;

    Ui::CZoneDataDock* ui() const { return m_dock->form(); }
    // Makes a simulation in a view of its own and makes both active. It does not touch m_case:
    // init() and analysisCaseDisablesLists() assign the result, while drops() takes just the id of
    // a second simulation and keeps working on the first.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        simulation->getSolver().initializeData();
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window.m_nActiveView = m_view;
        return simulation;
    }
    // The block number picks one of the blocks that writeRow() put into the temporary directory in
    // initTestCase(), so no zone can be made before that has run.
    CZone* zone(qint64 block, const QString& name) { return rowZone(m_case, m_dir.path(), block, name); }
    // The selectable is what pickOf() and "Select Items" work with. A test that needs a body
    // without one calls createItem() directly, as selectAndModifyExclusiveItems() does.
    CBody* body(const QString& name)
    {
        CBody* b = createItem<CBody>(m_case, ITEM_TYPE_BODY, name);
        b->createSelectable(-1);
        return b;
    }
    static ISelectable* pickOf(CItem* item)
    {
        // Takes the first view of the item's simulation; value(0) gives 0 instead of failing when
        // the list of views is empty.
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    // Hands the items to the dock's double-click slot directly. The order counts: the grid change,
    // for one, applies to the first zone of the list. Each item needs a selectable beforehand.
    void open(const QVector<CItem*>& items)
    {
        QVector<ISelectable*> list;
        for (CItem* item : items)
            list << pickOf(item);
        m_dock->SlotSelectableDoubleClicked(list);
    }
    static int undoCount(ISimulation* simulation) { return simulation->getUndoList().size(); }
    // Finds a row by the text of its first column, so the tests do not depend on row numbers.
    // Returns the first match, or null when no row has that name.
    QTableWidgetItem* bodyCell(const QString& name) const
    {
        QTableWidget* table = ui()->m_pCutByBodiesTable;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == name)
                return table->item(r, 0);
        return nullptr;
    }
    // Drops items with their true ids and masks, in one payload. List 0 is the bodies, 1 the
    // priorities and 2 the surface-cut tree; for the tree, m_pDropItem has to be set first, since
    // it decides the group.
    void drop(qint64 listId, const QVector<CItem*>& items, qint64 tag = -1)
    {
        QVector<qint64> ids;
        QVector<qint64> masks;
        for (CItem* item : items) {
            ids << item->getItemId();
            masks << item->getItemMask();
        }
        const auto data = payload(tag, m_case->getId(), ids, masks);
        m_dock->handleMimeData(listId, data.get());
    }
    // Three zones on block 0 linked (one entity), B on block 1.
    struct SLinked
    {
        CZone* a;
        CZone* twin1;
        CZone* twin2;
        CZone* b;
    };
    SLinked linked()
    {
        // The braces are evaluated from left to right, so the zones are created in the order A,
        // twin1, twin2, B. copyTakesSettingsAndConditions() relies on it when it picks B as row 2
        // of a list that leaves out A.
        SLinked z{zone(0, "A"), zone(0, "twin1"), zone(0, "twin2"), zone(1, "B")};
        for (CZone* each : {z.a, z.twin1, z.twin2})
            each->setIsLinked(true);
        return z;
    }
    QString copyIn(const QString& source, const QString& name)
    {
        const QString target = QDir(m_dir.path()).filePath(name);
        // QFile::copy() does not overwrite, so a file left by an earlier call has to go first. An
        // empty result means that the copy failed.
        QFile::remove(target);
        return QFile::copy(source, target) ? target : QString();
    }
    // The grid change answered with the file; the steps answer what it opens.
    void changeGrid(const QString& path, QVector<std::function<void(QWidget*)>> steps = {})
    {
        // Stands in for the file dialog: a request with this caption gets the path, one with
        // another caption gets an empty string. The path is captured by value, so the answerer
        // does not depend on the argument's lifetime.
        CFileBrowser::setAnswerer([path](const QString& caption, const QString&) {
            return caption == QStringLiteral("Select grid file") ? path : QString();
        });
        // Must exist before the click, because a modal dialog runs its event loop inside click()
        // and control does not come back here until that dialog is closed.
        CModalSteps answers(std::move(steps));
        ui()->m_pChangeGridB->click();
        // Removes the answerer, so a later file request cannot be given this path.
        CFileBrowser::setAnswerer(nullptr);
    }
    // Makes a step that answers a list dialog: it notes the title and then the rows of column 0 in
    // seen, selects the row and presses OK. A negative row leaves the selection as the dialog set
    // it. seen is kept as a pointer, so the caller's list has to outlive the dialog.
    static std::function<void(QWidget*)> pickRow(int row, QStringList* seen = nullptr)
    {
        return [row, seen](QWidget* window) {
            auto* dialog = qobject_cast<CListDialog*>(window);
            QVERIFY(dialog);
            if (seen) {
                *seen << dialog->windowTitle();
                *seen << rowTexts(dialog->m_pTable, 0);
            }
            if (row >= 0)
                dialog->m_pTable->selectRow(row);
            dialog->m_pOKB->click();
        };
    }
    // Renders the dock with one tool box page open, without showing it on screen. The event loop
    // is run before and after the resize, so that pending layout work is done before the grab.
    QImage picture(int page)
    {
        ui()->m_pToolBox->setCurrentIndex(page);
        // The dock's width, at least what its widest page needs once the
        // page's layout has settled.
        QCoreApplication::processEvents();
        // The width is 387 unless the page needs more: a minimum of 350 gives 387, a minimum of
        // 410 gives 410. The height is fixed, which keeps the images comparable.
        m_dock->resize(qMax(387, m_dock->minimumSizeHint().width()), 996);
        // The dock is not shown: its layout follows the new size only when asked.
        m_dock->layout()->activate();
        QCoreApplication::processEvents();
        return m_dock->grab().toImage();
    }

private slots:
    // Runs once before all tests. When a check fails here, QtTest does not run the test functions,
    // so they can rely on the services, the module, the row of blocks and the three-block file.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
        m_gui = std::make_unique<CDocumentGui>(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(m_gui.get());
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        // The three-block grid as a Fortran program writes it.
        const QString program = QDir(m_dir.path()).filePath(QStringLiteral("three_blocks"));
        // Needs gfortran on the search path. QProcess::execute() returns a negative value when a
        // program cannot be started or crashes, so that case fails here just as a compile error
        // does.
        QCOMPARE(QProcess::execute(QStringLiteral("gfortran"),
                                   {QStringLiteral("-o"), program,
                                    QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/fixtures/three_blocks.f90")}),
                 0);
        m_threeBlocks = QDir(m_dir.path()).filePath(QStringLiteral("three.x"));
        // The program takes the path of the file to write as its argument.
        QCOMPARE(QProcess::execute(program, {m_threeBlocks}), 0);
    }
    void cleanupTestCase()
    {
        // The widget manager and the document gui hold plain pointers to members of this object,
        // so both are taken back while the members still exist.
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
    }
    void init()
    {
        // The case is made and activated before the dock, so the dock is constructed with an
        // active simulation in place.
        m_case = newCase();
        m_dock = std::make_unique<CZoneDataDock>();
    }
    void cleanup()
    {
        // The dock goes before the views, so it does not outlive the items it shows.
        m_dock.reset();
        removeAllViews();
        // Forgets what was found out about grid files, so that a file name used again with other
        // content is looked at afresh.
        GridManager()->clearFileClassificationCaches();
    }

    // ---- Exclusive bodies --------------------------------------------------------

    void exclusiveMixedThenCheckedThenUnchecked()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        CBody* wing = body(QStringLiteral("Wing"));
        body(QStringLiteral("Body 1"));
        // Just A lists Wing, so over the two zones its box has to be neither checked nor
        // unchecked.
        a->addExclusiveBody(wing->getItemId());
        open({a, b});
        // The rows stand in the order of creation. Sorted by name, "Body 1" would come before
        // "Wing"; the check below that sorting is off belongs to this.
        QCOMPARE(rowTexts(ui()->m_pCutByBodiesTable, 0), (QStringList{"Wing", "Body 1"}));
        QTableWidgetItem* cell = bodyCell(QStringLiteral("Wing"));
        QCOMPARE(cell->checkState(), Qt::PartiallyChecked);
        QVERIFY(!ui()->m_pCutByBodiesTable->isSortingEnabled());
        // Setting the state from code emits itemChanged just as a click does, so the dock writes
        // to both zones. The count afterwards shows that the two writes make one undo step.
        cell->setCheckState(Qt::Checked);
        QVERIFY(a->getExclusiveBody(wing->getItemId()) && b->getExclusiveBody(wing->getItemId()));
        QCOMPARE(undoCount(m_case), 1);
        cell->setCheckState(Qt::Unchecked);
        // Unchecking has to remove the entry, not store a false under it, hence listsItem()
        // instead of getExclusiveBody().
        QVERIFY(!listsItem(a, wing->getItemId()) && !listsItem(b, wing->getItemId()));
        QCOMPARE(undoCount(m_case), 2);
        // Two zones: the bodies are listed, the other two lists disabled and empty.
        QCOMPARE(ui()->m_pInterpolationPriorityTable->rowCount(), 0);
        QVERIFY(!ui()->m_pInterpolationPriorityTable->isEnabled());
        QVERIFY(!ui()->m_pSurfaceCutTree->isEnabled());
        // The four group headings stay in the tree even when it is disabled; what goes is the
        // entries beneath them.
        QCOMPARE(ui()->m_pSurfaceCutTree->topLevelItemCount(), 4);
        QCOMPARE(groupTexts(ui()->m_pSurfaceCutTree, 0), QStringList());
        // "Cut By Bodies" No writes false to both and disables the table.
        ui()->m_pCutByBodiesCB->setCurrentIndex(0);
        QVERIFY(!a->getCutByBodies() && !b->getCutByBodies());
        QVERIFY(!ui()->m_pCutByBodiesTable->isEnabled());
    }

    void filterIgnoresCase()
    {
        CZone* a = zone(0, "A");
        for (const char* name : {"Body 1", "Wing", "MAINBODY"})
            body(QString::fromLatin1(name));
        open({a});
        ui()->m_pFilterE->setText(QStringLiteral("body"));
        // "MAINBODY" contains "body" once case is ignored, "Wing" does not. The filter hides rows
        // and does not remove them, so the rows have to be read with visibleOnly.
        QCOMPARE(rowTexts(ui()->m_pCutByBodiesTable, 0, true), (QStringList{"Body 1", "MAINBODY"}));
        // A refresh keeps the filter.
        m_dock->refreshExclusiveList();
        QCOMPARE(rowTexts(ui()->m_pCutByBodiesTable, 0, true), (QStringList{"Body 1", "MAINBODY"}));
        ui()->m_pFilterE->clear();
        QCOMPARE(rowTexts(ui()->m_pCutByBodiesTable, 0, true), (QStringList{"Body 1", "Wing", "MAINBODY"}));
        // Filtering and refreshing are matters of display and must leave no undo step.
        QCOMPARE(undoCount(m_case), 0);
    }

    // ---- Drops ---------------------------------------------------------------------

    void drops_data()
    {
        // The columns are the target list (0 bodies, 1 priorities, 2 tree), the item dropped, the
        // payload's source tag and whether the zone has to change.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("tag");
        QTest::addColumn<bool>("written");
        QTest::newRow("body on the bodies") << 0 << "body" << qint64(-1) << true;
        QTest::newRow("zone on the bodies") << 0 << "zone" << qint64(-1) << false;
        QTest::newRow("formation on the bodies") << 0 << "formation" << qint64(-1) << false;
        QTest::newRow("phantom on the bodies") << 0 << "phantom" << qint64(-1) << false;
        // Rows dragged out of the tree carry tag 0. The tree takes them back, as a move between
        // groups, while the bodies and the priorities refuse them even when the item itself would
        // be welcome.
        QTest::newRow("tree rows on the bodies") << 0 << "body" << qint64(0) << false;
        QTest::newRow("body on the priorities") << 1 << "body" << qint64(-1) << true;
        QTest::newRow("zone on the priorities") << 1 << "zone" << qint64(-1) << true;
        QTest::newRow("formation on the priorities") << 1 << "formation" << qint64(-1) << true;
        QTest::newRow("phantom on the priorities") << 1 << "phantom" << qint64(-1) << false;
        QTest::newRow("the zone itself on the priorities") << 1 << "self" << qint64(-1) << false;
        QTest::newRow("tree rows on the priorities") << 1 << "zone" << qint64(0) << false;
        QTest::newRow("zone on the tree") << 2 << "zone" << qint64(-1) << true;
        QTest::newRow("tree rows on the tree") << 2 << "zone" << qint64(0) << true;
        QTest::newRow("phantom on the tree") << 2 << "phantom" << qint64(-1) << false;
        QTest::newRow("the zone itself on the tree") << 2 << "self" << qint64(-1) << false;
        QTest::newRow("another marker") << 2 << "zone" << qint64(1) << false;
        // Crafted payloads: a phantom that claims to be a body, an id of no item.
        QTest::newRow("phantom claiming a body's mask") << 0 << "lying phantom" << qint64(-1) << false;
        QTest::newRow("ghost id") << 1 << "ghost" << qint64(-1) << false;
        QTest::newRow("other simulation") << 1 << "other" << qint64(-1) << false;
    }
    void drops()
    {
        QFETCH(int, list);
        QFETCH(QString, what);
        QFETCH(qint64, tag);
        QFETCH(bool, written);
        CZone* a = zone(0, "A");
        CZone* c = zone(2, "C");
        CBody* b = body(QStringLiteral("Wing"));
        auto* formation = createItem<CFormation>(m_case, ITEM_TYPE_FORMATION, QStringLiteral("Stores"));
        // An item of a type that none of the three lists takes; the rows named "phantom" expect a
        // refusal everywhere.
        CItem* phantom = m_case->getItem(m_case->createItem(ITEM_TYPE_PHANTOM, 0, true, -1, -1, 0), -1);
        QVERIFY(phantom && formation);
        open({a});
        // The drop lands on group "Near".
        ui()->m_pSurfaceCutTree->m_pDropItem = ui()->m_pSurfaceCutTree->topLevelItem(2);
        CItem* item = what == "body"        ? static_cast<CItem*>(b)
                      : what == "zone"      ? static_cast<CItem*>(c)
                      : what == "formation" ? static_cast<CItem*>(formation)
                      : what == "self"      ? static_cast<CItem*>(a)
                                            : phantom;
        qint64 id = item->getItemId();
        qint64 mask = item->getItemMask();
        qint64 simulationId = m_case->getId();
        // 256 is the mask that malformedPayloadsChangeNothing() sends for a body. The refusal has
        // to come from the item behind the id, since the mask alone looks right.
        if (what == "lying phantom")
            mask = 256;
        // An id that belongs to no item, together with the mask that a zone carries, so that
        // nothing but looking up the id can reveal it.
        if (what == "ghost") {
            id = 987654;
            mask = 128;
        }
        if (what == "other")
            simulationId = newCase()->getId();
        const auto data = payload(tag, simulationId, {id}, {mask});
        m_dock->handleMimeData(list, data.get());
        // What an accepted drop stores depends on the list: an exclusive flag, the priority 1, or
        // the number of the group under the drop, here 2 for "Near".
        const bool stored = list == 0   ? a->getExclusiveBody(id)
                            : list == 1 ? a->getInterpolationPriority(id) == 1
                                        : a->getItemSurfaceCut(id) == 2;
        QCOMPARE(stored, written);
        QCOMPARE(listsItem(a, id), written);
        // A refused drop must not even leave an empty undo step; an accepted one makes exactly
        // one.
        QCOMPARE(undoCount(m_case), written ? 1 : 0);
        if (written && list == 1)
            QCOMPARE(rowTexts(ui()->m_pInterpolationPriorityTable, 1), QStringList{"1"});
        if (written && list == 2)
            QCOMPARE(groupTexts(ui()->m_pSurfaceCutTree, 2), QStringList{item->getFullName()});
    }

    // Payloads whose lists disagree in length, or cut short, are refused whole.
    void malformedPayloadsChangeNothing()
    {
        CZone* a = zone(0, "A");
        CBody* b = body(QStringLiteral("Wing"));
        open({a});
        // The payload is serialized with toByteArray() and put into the mime data by hand, so the
        // bytes carry the lists just as they are set here.
        CIdDragPayload p;
        p.m_nSimulationId = m_case->getId();
        // Two ids against one mask: reading a mask for the second id would run past the end of the
        // list.
        p.m_itemIdList = {b->getItemId(), b->getItemId()};
        p.m_categoryList = {256};
        p.m_nListCount = 2;
        QMimeData uneven;
        uneven.setData(CIdDragPayload::mimeType(), p.toByteArray());
        p.m_categoryList = {256, 256};
        QMimeData cut;
        // The lists agree by now, but just the first 30 bytes are passed on, so reading has to
        // stop in the middle of the data.
        cut.setData(CIdDragPayload::mimeType(), p.toByteArray().left(30));
        QMimeData empty;
        // Each of the three payloads goes to each of the three lists, nine calls in all. The empty
        // one does not carry the payload's format at all.
        for (const QMimeData* data : {&uneven, &cut, &empty})
            for (qint64 list : {0, 1, 2})
                m_dock->handleMimeData(list, data);
        m_dock->handleMimeData(0, nullptr);
        QVERIFY(!listsItem(a, b->getItemId()));
        QCOMPARE(undoCount(m_case), 0);
    }

    void priorityTableEdits()
    {
        CZone* a = zone(0, "A");
        CZone* c = zone(2, "C");
        CBody* b = body(QStringLiteral("Wing"));
        a->setInterpolationPriority(c->getItemId(), 5);
        a->setInterpolationPriority(b->getItemId(), 3);
        open({a});
        CTableWidget* table = ui()->m_pInterpolationPriorityTable;
        QVERIFY(table->isEnabled());
        QCOMPARE(rowTexts(table, 0), (QStringList{"C", "Wing"}));
        QCOMPARE(rowTexts(table, 1), (QStringList{"5", "3"}));
        // The name column is fixed and the priority column can be edited.
        QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(table->item(0, 1)->flags() & Qt::ItemIsEditable);
        // A drop sets an existing priority back to 1.
        drop(1, {c});
        QCOMPARE(a->getInterpolationPriority(c->getItemId()), 1);
        QCOMPARE(rowTexts(table, 1), (QStringList{"1", "3"}));
        // Typed text: an integer writes, other text stays and writes nothing.
        table->item(1, 1)->setText(QStringLiteral("x2"));
        // setText() emits itemChanged like an edit in the cell. "x2" is no integer, so the stored
        // 3 stays while the cell keeps the typed text.
        QCOMPARE(a->getInterpolationPriority(b->getItemId()), 3);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("x2"));
        table->item(1, 1)->setText(QStringLiteral("7"));
        QCOMPARE(a->getInterpolationPriority(b->getItemId()), 7);
        table->item(1, 1)->setText(QStringLiteral("999999"));
        // This number clears the stored priority instead of replacing it. The row stays in the
        // table until the next refresh rebuilds the list, so the table must not be taken for the
        // stored state in between.
        QVERIFY(!listsItem(a, b->getItemId()));
        QCOMPARE(table->rowCount(), 2);
        m_dock->refreshInterpolationPriorityList();
        QCOMPARE(rowTexts(table, 0), QStringList{"C"});
        // Delete removes the selected rows' priorities in one step.
        const int before = undoCount(m_case);
        // The key event goes to the table itself, and the dock acts on the rows selected in it, so
        // the selection has to be made before the key.
        table->setFocus();
        table->selectRow(0);
        QTest::keyClick(table, Qt::Key_Delete);
        QVERIFY(!listsItem(a, c->getItemId()));
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(undoCount(m_case), before + 1);
        // A deleted item's row goes at once.
        a->setInterpolationPriority(c->getItemId(), 2);
        // The priority was written straight to the zone and not through the dock, so the table has
        // to be refreshed by hand before its rows are read.
        m_dock->refreshInterpolationPriorityList();
        QCOMPARE(table->rowCount(), 1);
        m_case->removeItem(c->getItemId(), -1);
        m_dock->refreshInterpolationPriorityList();
        QCOMPARE(table->rowCount(), 0);
    }

    void surfaceCutTree()
    {
        CZone* a = zone(0, "A");
        CZone* c = zone(2, "C");
        CBody* b = body(QStringLiteral("Wing"));
        a->setItemSurfaceCut(c->getItemId(), 1);
        a->setItemSurfaceCut(b->getItemId(), 4); // listed in no group
        open({a});
        CTreeWidget* tree = ui()->m_pSurfaceCutTree;
        QVERIFY(tree->isEnabled());
        QCOMPARE(tree->topLevelItemCount(), 4);
        // A group's position is the value the zone stores for its entries: 0 "None", 1 "Far", 2
        // "Near", 3 "Tight". That is why C, stored as 1, appears under "Far".
        const QStringList groups = {"None", "Far", "Near", "Tight"};
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(tree->topLevelItem(g)->text(0), groups[g]);
            QVERIFY(tree->topLevelItem(g)->font(0).bold());
            // The headings cannot be selected, so selecting rows and pressing Delete reaches
            // entries alone.
            QVERIFY(!(tree->topLevelItem(g)->flags() & Qt::ItemIsSelectable));
        }
        QCOMPARE(groupTexts(tree, 1), QStringList{"C"});
        // A collapsed group stays collapsed over a rebuild.
        tree->topLevelItem(3)->setExpanded(false);
        m_dock->refreshSurfaceCutList();
        QVERIFY(!tree->topLevelItem(3)->isExpanded());
        QVERIFY(tree->topLevelItem(0)->isExpanded());

        // Dragging the entry onto "Tight" moves it there.
        QTreeWidgetItem* entry = tree->topLevelItem(1)->child(0);
        // A heading is passed in along with the entry. It stands for no item, so the payload must
        // hold C alone. The caller owns the returned data, hence the unique_ptr.
        std::unique_ptr<QMimeData> dragged(m_dock->supplyTreeMimeData(2, {entry, tree->topLevelItem(0)}));
        CIdDragPayload read;
        QVERIFY(CIdDragPayload::fromMimeData(dragged.get(), read));
        QCOMPARE(read.m_nSourceTag, qint64(0));
        QCOMPARE(read.m_itemIdList, QVector<qint64>{c->getItemId()});
        QCOMPARE(read.m_categoryList, QVector<qint64>{128});
        // Unlike the payloads built by payload(), a real drag names the item's selectable as well.
        QCOMPARE(read.m_selectableIdList, QVector<qint64>{pickOf(c)->getId()});
        // Normally the tree sets this field when something is dropped on it; here it is set by
        // hand, since handleMimeData() gets the data without a position.
        tree->m_pDropItem = tree->topLevelItem(3);
        m_dock->handleMimeData(2, dragged.get());
        // The drop overwrites the stored value, from 1 to 3, so C leaves "Far" and appears under
        // "Tight" in a single undo step.
        QCOMPARE(a->getItemSurfaceCut(c->getItemId()), 3);
        QCOMPARE(groupTexts(tree, 1), QStringList());
        QCOMPARE(groupTexts(tree, 3), QStringList{"C"});
        QCOMPARE(undoCount(m_case), 1);
        // A drop on an entry goes to that entry's group.
        tree->m_pDropItem = tree->topLevelItem(3)->child(0);
        drop(2, {b});
        QCOMPARE(a->getItemSurfaceCut(b->getItemId()), 3);
        QCOMPARE(groupTexts(tree, 3), (QStringList{"C", "Wing"}));
        // Over the empty area: nothing, and no undo step.
        tree->m_pDropItem = nullptr;
        drop(2, {c});
        // Still the two steps from the drag of C and the drop of Wing.
        QCOMPARE(undoCount(m_case), 2);
        // Delete keeps the entry at 4 ("Default"), in no group; a drop brings it back.
        tree->setFocus();
        tree->topLevelItem(3)->child(0)->setSelected(true);
        // Child 0 of "Tight" is C, since Wing was listed after it.
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(a->getItemSurfaceCut(c->getItemId()), 4);
        QVERIFY(listsItem(a, c->getItemId()));
        QCOMPARE(groupTexts(tree, 3), QStringList{"Wing"});
        tree->m_pDropItem = tree->topLevelItem(0);
        drop(2, {c});
        QCOMPARE(groupTexts(tree, 0), QStringList{"C"});
        // The zone's own mode: the box writes it.
        ui()->m_pApplySurfaceCutCB->setCurrentIndex(2);
        QCOMPARE(a->getSurfaceCut(), 2);
    }

    void analysisCaseDisablesLists()
    {
        // Replaces the case made by init() with one in open mode 2. m_view and the active
        // simulation move along with it, so zone() and open() work on the new case while the dock
        // stays the same.
        m_case = newCase(2);
        CZone* a = zone(0, "A");
        a->setInterpolationPriority(a->getItemId() + 100, 2);
        open({a});
        QVERIFY(!ui()->m_pInterpolationPriorityTable->isEnabled());
        QVERIFY(!ui()->m_pSurfaceCutTree->isEnabled());
        QCOMPARE(ui()->m_pInterpolationPriorityTable->rowCount(), 0);
    }

    // ---- The two actions of the right-button menu -------------------------------------

    void selectAndModifyExclusiveItems()
    {
        CZone* a = zone(0, "A");
        CBody* wing = body(QStringLiteral("Wing"));
        CBody* tail = body(QStringLiteral("Tail"));
        // Being without a selectable, this body cannot be offered for picking, yet the zone lists
        // it as exclusive. The edit further down must not lose it.
        CBody* hidden = createItem<CBody>(m_case, ITEM_TYPE_BODY, QStringLiteral("NoView")); // no selectable
        a->addExclusiveBody(wing->getItemId());
        a->addExclusiveBody(hidden->getItemId());
        open({a});
        // The menu: "Select Items" only with rows selected.
        bool selectEnabled = true;
        // Both start values are the opposite of what is expected, so the checks fail if the menu
        // does not open at all.
        int actions = 0;
        // The menu blocks the slot in its own event loop. The timer is set beforehand and fires
        // inside that loop, reads the menu and closes it, which lets the slot return.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                actions = menu->actions().size();
                selectEnabled = menu->actions().value(0)->isEnabled();
                menu->close();
            }
        });
        m_dock->SlotMouseRelease(Qt::RightButton, 0);
        QCOMPARE(actions, 2);
        QVERIFY(!selectEnabled);

        bodyCell(QStringLiteral("Tail"))->setSelected(true);
        ui()->actionSelect_Items->trigger();
        // The selected rows count here, not the checked ones: Wing is checked but not selected, so
        // Tail alone ends up selected in the view.
        const QVector<ISelectable*> selected = selectedIn(m_case, m_view);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first()->getItemId(), tail->getItemId());

        // The check list: Wing unchecked, Tail checked; NoView was never offered and stays.
        QString title;
        CModalSteps answers({[&](QWidget* window) {
            auto* list = qobject_cast<CCheckList*>(window);
            QVERIFY(list);
            title = list->windowTitle() + "|" + list->m_pHeadlineT->text();
            // Walks the whole tree, because the names need not stand at the top level.
            for (QTreeWidgetItemIterator it(list->m_pTreeWidget); *it; ++it) {
                if ((*it)->text(0) == QLatin1String("Wing"))
                    (*it)->setCheckState(0, Qt::Unchecked);
                if ((*it)->text(0) == QLatin1String("Tail"))
                    (*it)->setCheckState(0, Qt::Checked);
            }
            list->m_pOKB->click();
        }});
        ui()->actionModify_Exclusive_Items->trigger();
        QCOMPARE(title, QStringLiteral("Zone: A|Check Zone Exclusive Items"));
        QVERIFY(!a->getExclusiveBody(wing->getItemId()));
        QVERIFY(a->getExclusiveBody(tail->getItemId()));
        // Pressing OK may change just the items that the list offered. Rebuilding the exclusive
        // bodies from the checked rows alone would drop this one.
        QVERIFY(a->getExclusiveBody(hidden->getItemId()));
        QCOMPARE(bodyCell(QStringLiteral("Tail"))->checkState(), Qt::Checked);
        QVERIFY(ui()->m_pCutByBodiesTable->selectedItems().isEmpty());
    }

    // ---- Suitability, multigrid, cropping ---------------------------------------------

    void minimizationPriorityAndWeights()
    {
        // A, twin1 and twin2 are linked, so an edit through the dock has to reach all three; B is
        // not linked and stands for a zone that must stay out of it.
        SLinked z = linked();
        m_case->getSolver().setParameter(QStringLiteral("Chimera.AutoOverlap"), true, false);
        // The occurrences differ: showing the zone writes nothing (a fill makes no undo step).
        z.a->setMinimizationPriority(5);
        z.twin1->setMinimizationPriority(2);
        z.a->setSuitabilityValue(1, 0.5);
        z.b->setSuitabilityValue(1, 0.25);
        open({z.a});
        QCOMPARE(undoCount(m_case), 0);
        QCOMPARE(z.twin1->getMinimizationPriority(), 2);
        QTableWidget* table = ui()->m_pSuitabilityFunctionTable;
        QVERIFY(table->isEnabled());
        // Row 1 holds the stored 0.5; the rest are values for weights that nobody has stored. That
        // of row 2 is 1 and not 0, which matters to weightTexts().
        QCOMPARE(rowTexts(table, 1), (QStringList{"0", "0.5", "1", "0", "0", "0"}));
        // "High" disables the weights and keeps them; "Custom" brings them back.
        ui()->m_pMinimizationPriorityCB->setCurrentIndex(1);
        QVERIFY(!table->isEnabled() && !ui()->m_pSuitabilityFunctionT->isEnabled());
        for (CZone* each : {z.a, z.twin1, z.twin2})
            QCOMPARE(each->getMinimizationPriority(), 1);
        // B is neither selected nor linked to A, so it keeps 6, a value that nothing in this test
        // has set.
        QCOMPARE(z.b->getMinimizationPriority(), 6);
        QCOMPARE(z.a->getSuitabilityValue(1), 0.5);
        ui()->m_pMinimizationPriorityCB->setCurrentIndex(5);
        QVERIFY(table->isEnabled());
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("0.5"));
        // Two changes of the box, two undo steps, although each one wrote to three zones.
        QCOMPARE(undoCount(m_case), 2);

        // Two zones differ: "-Multiple-"; 0.3 goes to both and the occurrences.
        open({z.a, z.b});
        // A has 0.5 and B has 0.25, so the cell shows a marker in place of a number. The marker is
        // display text and is not written back to the zones.
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("-Multiple-"));
        table->item(1, 1)->setText(QStringLiteral("0.3"));
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b})
            QCOMPARE(each->getSuitabilityValue(1), 0.3);
    }

    // Every row starts from a stored 0.75. "writes" says whether the text is accepted, which also
    // means one undo step; a refused text leaves the old key in place, so "stored" is true there.
    void weightTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<bool>("stored"); // the key is present afterwards
        QTest::newRow("negative") << 1 << "-1" << false << true;
        QTest::newRow("empty") << 1 << "" << false << true;
        QTest::newRow("nan") << 1 << "nan" << false << true;
        QTest::newRow("inf") << 1 << "inf" << false << true;
        QTest::newRow("letters") << 1 << "abc" << false << true;
        // An unset weight reads 0 in row 0 but 1 in row 2, as minimizationPriorityAndWeights()
        // shows. A 0 typed in row 0 can thus be kept by removing the key, whereas in row 2 a
        // missing key would read 1 again, so the 0 has to be stored.
        QTest::newRow("0 for Wall Distance removes") << 0 << "0" << true << false;
        QTest::newRow("0 for Max Diagonal stores") << 2 << "0" << true << true;
        QTest::newRow("2.5") << 3 << "2.5" << true << true;
    }
    void weightTexts()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, writes);
        QFETCH(bool, stored);
        CZone* a = zone(0, "A");
        a->setMinimizationPriority(5);
        a->setSuitabilityValue(row, 0.75);
        open({a});
        QTableWidgetItem* cell = ui()->m_pSuitabilityFunctionTable->item(row, 1);
        cell->setText(text);
        QCOMPARE(undoCount(m_case), writes ? 1 : 0);
        // A refused text must leave the 0.75 from the setup; for an accepted one the text's own
        // number is expected.
        const double value = writes ? text.toDouble() : 0.75;
        QCOMPARE(a->getSuitabilityValue(row), value);
        // -7.0 is a fallback that no row stores, so getting it back means the key is absent.
        // getSuitabilityValue() could not tell a stored 0 from a missing one.
        QCOMPARE(a->getParameterDouble(QStringLiteral("1D.SuitabilityValue%1").arg(row), -7.0) != -7.0, stored);
        if (!writes)
            QCOMPARE(cell->text(), text);
    }

    void multigridLevelsAndCells()
    {
        SLinked z = linked();
        z.a->setMultigridLevel(2);
        z.b->setMultigridLevel(3);
        z.a->setMultigridCoarse(1, 2, false);
        open({z.a, z.b});
        QTableWidget* table = ui()->m_pMultigridTable;
        // The zones have 2 and 3 levels. Without a common number there are no rows to show, though
        // the header stays visible.
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!table->horizontalHeader()->isHidden());
        ui()->m_pMultigridLevelE->setValue(3);
        QCOMPARE(z.a->getMultigridLevel(), 3);
        QCOMPARE(z.b->getMultigridLevel(), 3);
        // The level reaches the selected zones only.
        QCOMPARE(z.twin1->getMultigridLevel(), 0);
        // One row for each level, three after the edit. The columns do not depend on the level;
        // the first one is headed "I".
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("I"));
        QTableWidgetItem* cell = table->item(1, 1);
        // The cell can be neither selected nor edited. Its icon shows the state and a click on it
        // switches the value.
        QCOMPARE(cell->flags(), Qt::ItemIsEnabled);
        QVERIFY(cell->icon().isNull()); // the zones differ
        const QString key = QStringLiteral("1D.MultigridCoarse1_2");
        // Icons cannot be compared with each other, so their images are. The null check matters,
        // because two images that failed to load would compare equal.
        const QImage ok = QIcon(":/Icons/ok.png").pixmap(16).toImage();
        QVERIFY(!ok.isNull());
        QCOMPARE(table->item(0, 0)->icon().pixmap(16).toImage(), ok);
        // The signal is emitted directly in place of a mouse click. From the mixed state the first
        // click sets true for both zones and the second sets false.
        emit table->itemClicked(cell);
        QCOMPARE(m_case->getItemParameterBool({z.a->getItemId(), z.b->getItemId()}, key, true), Qt::Checked);
        QCOMPARE(cell->icon().pixmap(16).toImage(), ok);
        emit table->itemClicked(cell);
        QCOMPARE(m_case->getItemParameterBool({z.a->getItemId(), z.b->getItemId()}, key, true), Qt::Unchecked);
        QCOMPARE(cell->icon().pixmap(16).toImage(), QIcon(":/Icons/cancel.png").pixmap(16).toImage());
        // The fallback is true, so this holds as long as no false was stored for the twin, which
        // is linked to A but not selected.
        QCOMPARE(z.twin1->getParameterBool(key, true), true);
        // Damping: a value for the selected zones.
        ui()->m_pMultigridDampCB->setCurrentIndex(1);
        // The 2 is the fallback for a missing key: A has the new value 1 stored, while the twin's
        // 2 shows that it was left alone.
        QCOMPARE(z.a->getParameterInt(QStringLiteral("1D.MultigridDamp"), 2), 1LL);
        QCOMPARE(z.twin1->getParameterInt(QStringLiteral("1D.MultigridDamp"), 2), 2LL);
        // One step each for the level, the two clicks on the cell and the damping.
        QCOMPARE(undoCount(m_case), 4);
        // Level 0 ("Default"): no rows.
        ui()->m_pMultigridLevelE->setValue(0);
        QCOMPARE(table->rowCount(), 0);
    }

    void cropLimitsAndDirections()
    {
        SLinked z = linked();
        z.a->setCropLimit(0, 3);
        z.b->setCropLimit(0, 5);
        z.a->setEnableCropDirection(1, false);
        open({z.a, z.b});
        // A has 3 and B has 5. The box cannot show both and shows 5; the check on the undo count
        // below makes sure that this display value is not written back to A.
        QCOMPARE(ui()->m_pCropLimitIE->value(), 5);
        QCOMPARE(ui()->m_pCropLimitJE->value(), 2);
        // The direction was switched off for A alone, so over both zones the box is partially
        // checked.
        QCOMPARE(ui()->m_pCropDirectionJCB->checkState(), Qt::PartiallyChecked);
        QCOMPARE(undoCount(m_case), 0);
        ui()->m_pCropLimitIE->setValue(6);
        // Crop limits reach the linked occurrences too, unlike the multigrid level, which stays
        // with the selected zones.
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b})
            QCOMPARE(each->getCropLimit(0), 6);
        // A click on the partially checked box turns the direction on for all four zones; it does
        // not go to unchecked first.
        ui()->m_pCropDirectionJCB->click();
        QCOMPARE(ui()->m_pCropDirectionJCB->checkState(), Qt::Checked);
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b})
            QVERIFY(each->getEnableCropDirection(1));
        ui()->m_pCropDirectionKCB->click();
        QVERIFY(!z.twin2->getEnableCropDirection(2));
        QCOMPARE(undoCount(m_case), 3);
    }

    // ---- Grid change ----------------------------------------------------------------------

    void gridChangeTakesTheChosenBlock()
    {
        CZone* a = zone(0, "A");
        CZone* c = zone(2, "C");
        CZone* d = zone(3, "D");
        // Ranges that block 2 (49 x 49 x 2) cannot hold.
        storeBC(a, 0, FACE_KMAX, NUBRA_BC_WALL, IVector3D(1, 1, 3), IVector3D(4, 3, 3));
        // Both ranges reach K = 3 while the chosen block ends at K = 2, so each of them has to be
        // cut back.
        storeEnvelope(a, 0, IVector3D(2, 2, 2), IVector3D(4, 3, 3));
        auto* overlap = createItem<CForcing>(m_case, ITEM_TYPE_FORCING, QStringLiteral("overlap"));
        overlap->setZoneId(0, a->getItemId(), FACE_KMAX, IVector3D(1, 1, 3), IVector3D(4, 3, 3));
        overlap->setZoneId(1, c->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), IVector3D(4, 3, 1));
        // The grid is registered under the simulation, the zone and this sub item id. The change
        // must raise the id by one and drop the registration under the old one.
        const qint64 n = a->getSubItemId();
        const QString description = a->getDescription();
        open({a, c, d});
        QStringList seen;
        changeGrid(m_threeBlocks, {pickRow(1, &seen)});
        // The rows count the blocks from 1, while getGridFileIndex() counts from 0: picking "2 .
        // 49 x 49 x 2" gives index 1.
        QCOMPARE(seen, (QStringList{"Select Zone Grid", "1 . 97 x 65 x 33", "2 . 49 x 49 x 2", "3 . 10 x 10 x 10"}));
        QCOMPARE(a->getDescription(), QStringLiteral("(49 x 49 x 2)"));
        QCOMPARE(a->getDimension(), IVector3D(49, 49, 2));
        QCOMPARE(a->getGridFileIndex(), 1);
        QCOMPARE(a->getGridAbsoluteFileName(), m_threeBlocks);
        QCOMPARE(a->getSubItemId(), n + 1);
        QVERIFY(GridManager()->getGrid(m_case->getId(), a->getItemId(), n + 1, -1.0));
        // The old grid must be gone from the manager, or a lookup with the former id would still
        // find a block that the zone no longer uses.
        QVERIFY(!GridManager()->getGrid(m_case->getId(), a->getItemId(), n, -1.0));
        // Clamped into the new size: the condition, the envelope, the overlap's side.
        QCOMPARE(a->getParameterInt(QStringLiteral("BC.0.KStart"), 1), 2LL);
        QCOMPARE(a->getParameterInt(QStringLiteral("Envelope.0.KEnd"), 2), 2LL);
        QCOMPARE(overlap->getZoneIJKMin(0), IVector3D(1, 1, 2));
        QCOMPARE(overlap->getZoneIJKMax(0), IVector3D(4, 3, 2));
        QCOMPARE(overlap->getZoneIJKMax(1), IVector3D(4, 3, 1));
        // Only the first zone changed, in one step; the panel kept its fields.
        QCOMPARE(c->getDimension(), kRowBlock);
        QCOMPARE(d->getGridFileIndex(), 3);
        QCOMPARE(undoCount(m_case), 1);

        // Undo: the old block is registered under n again.
        const qint64 id = a->getItemId();
        m_case->undoAction();
        CZone* back = dynamic_cast<CZone*>(m_case->getItem(id, -1));
        QVERIFY(back);
        QCOMPARE(back->getSubItemId(), n);
        QCOMPARE(back->getDimension(), kRowBlock);
        QCOMPARE(back->getDescription(), description);
        // The reverse of the state after the change: the grid is found under n again and not under
        // n + 1.
        QVERIFY(GridManager()->getGrid(m_case->getId(), id, n, -1.0));
        QVERIFY(!GridManager()->getGrid(m_case->getId(), id, n + 1, -1.0));
        // The first block, of other dimensions again.
        back->createSelectable(-1);
        // open() goes through the zone's main selectable, which is why one was created for the
        // restored zone just before.
        open({back});
        changeGrid(m_threeBlocks, {pickRow(0)});
        QCOMPARE(back->getDescription(), QStringLiteral("(97 x 65 x 33)"));
        QCOMPARE(back->getDimension(), IVector3D(97, 65, 33));
        QCOMPARE(back->getGridFileIndex(), 0);
    }

    void gridChangeRefusals()
    {
        CZone* a = zone(0, "A");
        open({a});
        // A one-block file: no list is shown.
        const QString bluntfin = copyIn(QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinxyz.bin"),
                                        QStringLiteral("bluntfin.xyz"));
        QVERIFY2(!bluntfin.isEmpty(), "../shared/testdata/plot3d/bluntfinxyz.bin");
        // Counts the windows that open. The step also closes such a window, so an unexpected list
        // makes the check below fail instead of blocking the test.
        int asked = 0;
        changeGrid(bluntfin, {[&](QWidget* window) {
            ++asked;
            window->close();
        }});
        QCOMPARE(asked, 0);
        QCOMPARE(a->getDescription(), QStringLiteral("(40 x 32 x 32)"));
        QCOMPARE(undoCount(m_case), 1);

        // A text file: the message, nothing changes.
        const QString text = QDir(m_dir.path()).filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no grid here\n");
        file.close();
        QString message;
        changeGrid(text, {[&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            QVERIFY(box);
            message = box->windowTitle() + "|" + box->text();
            box->button(QMessageBox::Ok)->click();
        }});
        // Compares just the start of the message. The reason that the ASCII reader gives comes
        // after it and is left open; the title, the path and the assumed format are fixed.
        QVERIFY2(message.startsWith(QStringLiteral("Grid File Error|The selected file is not valid grid file\n")
                                    + text + QStringLiteral(" (taken for a Plot3D grid file): as an ASCII grid, ")),
                 qPrintable(message));
        // An unstructured CGNS file has no blocks to offer.
        const QString cgns = QDir(m_dir.path()).filePath(QStringLiteral("cube.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(cgns, {cgnsfixtures::cubeZone(1, 0.0, {})}));
        // The step is there in case a list opens, so that it gets closed with OK. The checks at
        // the end show that the zone kept its grid.
        changeGrid(cgns, {pickRow(0)});
        // The list is open while the file shrinks to one block: the chosen third is gone.
        const QString shrinking = copyIn(m_threeBlocks, QStringLiteral("shrinking.x"));
        changeGrid(shrinking, {[&](QWidget* window) {
            // The step runs while the list is open, so the file changes between offering the
            // blocks and reading the chosen one. Clearing the caches makes sure that the new
            // content is looked at.
            QVERIFY(QFile::remove(shrinking));
            QVERIFY(QFile::copy(bluntfin, shrinking));
            GridManager()->clearFileClassificationCaches();
            pickRow(2)(window);
        }});
        QCOMPARE(a->getDescription(), QStringLiteral("(40 x 32 x 32)"));
        QCOMPARE(a->getGridAbsoluteFileName(), bluntfin);
        // The single step is that of the first, successful change; none of the three refusals
        // added one.
        QCOMPARE(undoCount(m_case), 1);
    }

    // ---- Copy from another zone ----------------------------------------------------------

    void copyTakesSettingsAndConditions()
    {
        SLinked z = linked();
        CBody* wing = body(QStringLiteral("Wing"));
        // B does not have this body, so finding it on A afterwards shows that the copy leaves the
        // exclusive bodies alone.
        z.a->addExclusiveBody(wing->getItemId());
        z.b->setSpatialOrder(6);
        storeBC(z.b, 4, FACE_IMIN, NUBRA_BC_WALL, IVector3D(1, 1, 1), IVector3D(1, 3, 3));
        open({z.a});
        QStringList seen;
        QString link;
        // The steps are used in order: the list of zones first, then the question about the link,
        // which arises because A is linked. Row 2 of the list is B.
        CModalSteps answers({pickRow(2, &seen), [&](QWidget* window) {
                                 link = window->windowTitle();
                                 // "Cancel link" is preselected.
                                 window->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
                             }});
        ui()->m_pCopyDataB->click();
        // The zone that receives the data is not offered as a source, so A is missing from the
        // rows.
        QCOMPARE(seen, (QStringList{"Copy zones' data", "twin1", "twin2", "B"}));
        QCOMPARE(link, QStringLiteral("Link Items: A"));
        QCOMPARE(z.a->getName(0), QStringLiteral("A"));
        QCOMPARE(z.a->getSpatialOrder(), 6);
        QVERIFY(z.a->getBCIdList().contains(4));
        QVERIFY(z.a->getExclusiveBody(wing->getItemId()));
        // With the link cancelled, the copied settings stay on A alone. The twins keep their link
        // and their old spatial order of 3.
        QVERIFY(!z.a->getIsLinked());
        QCOMPARE(z.twin1->getSpatialOrder(), 3);
        QVERIFY(z.twin1->getIsLinked());
        QCOMPARE(ui()->m_pSpatialOrderCB->currentText(), QStringLiteral("WENO5"));
        QCOMPARE(undoCount(m_case), 1);
    }

    void copyInASingleZoneCase()
    {
        CZone* a = zone(0, "A");
        open({a});
        // -1 differs from the expected 0, so the test also fails when no dialog opens at all.
        int rows = -1;
        CModalSteps answers({[&](QWidget* window) {
            auto* dialog = qobject_cast<CListDialog*>(window);
            rows = dialog->m_pTable->rowCount();
            dialog->m_pOKB->click();
        }});
        ui()->m_pCopyDataB->click();
        QCOMPARE(rows, 0);
        QCOMPARE(undoCount(m_case), 0);
        // For a zone like this one the two collar buttons must change nothing and leave no undo
        // step.
        ui()->m_pChangeCollarB->click();
        ui()->m_pConvertCollarB->click();
        QCOMPARE(undoCount(m_case), 0);
    }

    // ---- The zone section and images -------------------------------------------------

    void listEditsReachTheZoneSection()
    {
        CZone* a = zone(0, "A");
        CZone* c = zone(2, "C");
        CZone* d = zone(3, "D");
        CBody* wing = body(QStringLiteral("Wing"));
        body(QStringLiteral("Tail"));
        open({a});
        bodyCell(QStringLiteral("Wing"))->setCheckState(Qt::Checked);
        // One drop with two zones makes two rows, C and then D, both with priority 1. The edit in
        // row 1 then gives D a 3.
        drop(1, {c, d});
        ui()->m_pInterpolationPriorityTable->item(1, 1)->setText(QStringLiteral("3"));
        ui()->m_pApplySurfaceCutCB->setCurrentIndex(1);
        ui()->m_pSurfaceCutTree->m_pDropItem = ui()->m_pSurfaceCutTree->topLevelItem(2);
        drop(2, {c});
        // The level has to be set first, because it creates the rows that the click on cell (1, 2)
        // needs.
        ui()->m_pMultigridLevelE->setValue(2);
        emit ui()->m_pMultigridTable->itemClicked(ui()->m_pMultigridTable->item(1, 2));
        ui()->m_pCropLimitKE->setValue(4);
        QVERIFY(a->getExclusiveBody(wing->getItemId()));

        QString text;
        QTextStream stream(&text);
        QVERIFY(a->exportInputFileHeader(stream, -1));
        QVERIFY(a->exportInputFileData(stream, {}, -1));
        // Text still held in the stream's buffer has to reach the string before it is edited.
        stream.flush();
        // The temporary directory has another name in each run, so a fixed word takes its place
        // before the comparison.
        text.replace(m_dir.path(), QStringLiteral("<dir>"));
        const QString golden =
            QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/zone_dock_lists_section.txt");
        // With the variable set to 1 the reference is rewritten from the current text, and the
        // comparison below then passes by itself. The output file is closed at the end of this
        // block, before the reading starts.
        if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden));
        QCOMPARE(text, QString::fromUtf8(in.readAll()));
    }

    void pagesWithOneZone()
    {
        CZone* a = zone(0, "A");
        CZone* c = zone(2, "C");
        CBody* wing = body(QStringLiteral("Wing"));
        body(QStringLiteral("Tail"));
        // The settings from here on put something on every page that is captured: checked bodies,
        // two priorities, entries in two groups, custom weights and three multigrid levels with
        // two cells switched off.
        m_case->getSolver().setParameter(QStringLiteral("Chimera.AutoOverlap"), true, false);
        a->addExclusiveBody(wing->getItemId());
        a->setInterpolationPriority(c->getItemId(), 2);
        a->setInterpolationPriority(wing->getItemId(), 1);
        a->setItemSurfaceCut(c->getItemId(), 1);
        a->setItemSurfaceCut(wing->getItemId(), 3);
        // 5 is "Custom", the choice with which the weights table can be edited.
        a->setMinimizationPriority(5);
        a->setSuitabilityValue(0, 0.5);
        a->setMultigridLevel(3);
        a->setMultigridCoarse(0, 2, false);
        a->setMultigridCoarse(2, 3, false);
        open({a});
        // Each pair holds a page's index in the tool box and the last part of its image name.
        // Moving a page in the form means changing its number here.
        const QVector<QPair<int, const char*>> pages = {{2, "chimera"},      {3, "excluded-bodies"},
                                                        {4, "interpolation"}, {5, "surface-cut"},
                                                        {6, "multigrid"}};
        for (const auto& page : pages)
            QCOMPARE(checkWidgetImage(picture(page.first), QStringLiteral("modules/nubra"),
                                      QStringLiteral("zone-dock-lists-") + page.second, 24, 2500),
                     QString());
    }
};

} // namespace tst_zone_dock_lists

using tst_zone_dock_lists::TestZoneDockLists;
// Creates the QApplication that widgets need before any of them is made. The moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestZoneDockLists)
#include "tst_zone_dock_lists.moc"
