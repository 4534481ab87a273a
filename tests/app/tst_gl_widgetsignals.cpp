// The signals of the shell's list widgets and the meta-objects behind them:
// the delete and enter keys of the tree, the press order of the table, the
// item panel's right-button release reaching the main window's pop-up menu,
// its deletion signal, and the connections by name of the main window, the
// panel, the check list and the release notes, with the default-argument
// forms of the window's slots; selectables through queued connections.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/whatsnew.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "simulation/support/nullselectable.h"
#include "support/windowfixture.h"
#include "views/checklist.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// Looks the slot up in the class and its base classes. The signature is normalized first, since
// the lookup compares text and returns -1 on any difference in spacing. A signal of the same name
// is not found here.
bool hasSlot(const QMetaObject* meta, const char* signature)
{
    return meta->indexOfSlot(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// A sender and receiver of selectables, connected by name as the views and
// panels are.
class CSelectableRelay : public QObject
{
    Q_OBJECT

public:
    // The selectables in order of delivery, as bare pointers the relay does not own.
    QVector<ISelectable*> m_received;

signals:
    // A queued emission carries the pointer alone, so the selectable has to outlive the delivery.
    void SignalSelectable(ISelectable* selectable);

public slots:
    void SlotSelectable(ISelectable* selectable) { m_received.append(selectable); }
};

} // namespace

class TestWidgetSignals : public QObject
{
    Q_OBJECT

private slots:
    // The columns are fetched by name and type in treeKeys(). The last two give how many deletion
    // and enter signals one key release must cause.
    void treeKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<int>("enters");
        QTest::newRow("Delete without a selection") << int(Qt::Key_Delete) << false << false << 0 << 0;
        QTest::newRow("Delete with a selection") << int(Qt::Key_Delete) << true << false << 1 << 0;
        QTest::newRow("Backspace with a selection") << int(Qt::Key_Backspace) << true << false << 1 << 0;
        QTest::newRow("Delete while editing") << int(Qt::Key_Delete) << true << true << 0 << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << false << false << 0 << 1;
        // The keypad key has a Qt key code of its own, Key_Enter, and is expected to do nothing,
        // unlike Return in the row above.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << false << 0 << 0;
        QTest::newRow("Return while editing") << int(Qt::Key_Return) << true << true << 0 << 0;
    }

    void treeKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, select);
        QFETCH(bool, editing);
        QFETCH(int, deletes);
        QFETCH(int, enters);
        CTreeWidget tree;
        // An id to recognise in the signal: the deletion must carry this 11 along with the item.
        tree.m_nId = 11;
        auto* item = new QTreeWidgetItem(&tree, {"a"});
        // Tree items are not editable by default, and editItem() would then open no editor for the
        // editing rows.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        item->setSelected(select);
        if (editing) {
            tree.editItem(item, 0);
            // The open editor is a line edit below the tree, so finding one proves that the row
            // really tests the editing state.
            QVERIFY(tree.findChild<QLineEdit*>());
        }
        QVector<QPair<QList<QTreeWidgetItem*>, qint64>> deleted;
        connect(&tree, &CTreeWidget::SignalDeleteItem, this,
                [&](QList<QTreeWidgetItem*> items, qint64 id) { deleted.append({items, id}); });
        QSignalSpy entered(&tree, &CTreeWidget::SignalEnterPressed);
        // Only the release is sent, with no press before it, so the counts show what the release
        // alone does. It goes to the tree itself even while the editor is open, so the tree has to
        // ignore it by its own state.
        QTest::keyRelease(&tree, Qt::Key(key));
        QCOMPARE(deleted.size(), deletes);
        QCOMPARE(entered.count(), enters);
        // The rows that expect no deletion leave the list empty, and first() must not be called on
        // it.
        if (deletes) {
            QCOMPARE(deleted.first().first, QList<QTreeWidgetItem*>{item});
            QCOMPARE(deleted.first().second, 11);
        }
    }

    void tablePressThenClick()
    {
        CTableWidget table;
        table.m_nId = 4;
        table.setRowCount(2);
        table.setColumnCount(2);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QStringList order;
        // Both handlers append to one list, so the comparison checks the order of the two signals
        // as well as their number.
        connect(&table, &CTableWidget::SignalMousePress, this, [&](Qt::MouseButton button, qint64 id) {
            order << QStringLiteral("press %1 %2").arg(int(button)).arg(id);
        });
        connect(&table, &CTableWidget::SignalClicked, this, [&] { order << QStringLiteral("clicked"); });
        // The comparison comes before the release, so both signals must already follow from the
        // press. Left button is 1 and the table's id is 4, which gives "press 1 4", then
        // "clicked".
        QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(order, (QStringList{QStringLiteral("press 1 4"), QStringLiteral("clicked")}));
        // Ends the press, so that no button stays held for the tests that follow.
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    void panelReleaseReachesThePopupMenu()
    {
        installStubModules();
        std::unique_ptr<CMainWindow> window = showMainWindow(QSize(900, 700));
        // Created without a parent and deleted by hand further down, because the signal sent at
        // its deletion is tested too.
        auto* panel = new CItemPanel;
        // As the simulation registry sets a panel up.
        panel->initializeData();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QSignalSpy popups(panel, &CItemPanel::SignalPopupMenu);
        // Either tree must pass a right-button release on as one pop-up request and a left-button
        // one as none. The spy is cleared so that each tree counts from zero.
        for (CTreeWidget* tree : {panel->m_pCategoryTreeList, panel->m_pHierarchyTreeList}) {
            popups.clear();
            emit tree->SignalMouseRelease(Qt::LeftButton, tree->m_nId);
            QCOMPARE(popups.count(), 0);
            // The window's slot runs its menu; the answer closes it.
            CModalAnswer menu([](QWidget* popup) { popup->close(); }, true);
            // This emit returns only once the menu has closed, so the answer has to be in place
            // before it. Its m_answered flag then proves that a menu came up.
            emit tree->SignalMouseRelease(Qt::RightButton, tree->m_nId);
            QCOMPARE(popups.count(), 1);
            QVERIFY(menu.m_answered);
        }

        panel->setViewId(3);
        panel->setSimulationId(-1);
        // The spy is attached before the delete and keeps the arguments after the panel is gone.
        // They must be the ids just set, view 3 and simulation -1.
        QSignalSpy deleted(panel, &CItemPanel::SignalDeleted);
        delete panel;
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().at(0).toLongLong(), 3);
        QCOMPARE(deleted.first().at(1).toLongLong(), -1);

        // Connections by name reach the window, and the default forms run.
        const QMetaObject* meta = window->metaObject();
        // A slot with a default argument has one meta-object entry for each form, so
        // SlotViewerActivated is looked up with and without its bool. Dropping the default would
        // remove the short entry and break connections by name that use it.
        for (const char* slot : {"SlotViewerActivated(qlonglong)", "SlotViewerActivated(qlonglong,bool)",
                                 "SlotOpenSimulation()", "SlotOpenSimulation(QString)", "SlotAbout()",
                                 "SlotToolButtonClicked(QAction*)", "SlotInitializeToolButton(QToolButton*,QAction*)",
                                 "SlotExportSimulationRestart()", "SlotImportCompleteRestart()",
                                 "SlotExportScreenshot()", "SlotExportDisplayState()",
                                 "on_m_pSimulationTabList_tabCloseRequested(int)",
                                 "on_m_pSimulationTabList_currentChanged(int)", "SlotShowAnalyzeWindow(bool)"})
            QVERIFY2(hasSlot(meta, slot), slot);
        // These strings are looked up without normalizing, so they have to be written in
        // normalized form already.
        for (const char* signal : {"SignalCloseExcept(QWidget*)", "SignalMouseMode(OglMouseMode_e)",
                                   "SignalActiveSimulationChanged()", "SignalRefreshDockWidgets()"})
            QVERIFY2(meta->indexOfSignal(signal) >= 0, signal);
        const qint64 active = window->getActiveViewIndex();
        // The argument type is matched by its name as text, hence qlonglong and not qint64.
        // Activating the view that is already active must leave the index as it was.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "SlotViewerActivated", Q_ARG(qlonglong, active)));
        QCOMPARE(window->getActiveViewIndex(), active);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "SlotShowAnalyzeWindow", Q_ARG(bool, false)));
        // Queued calls by name need their argument types registered at run time; an unregistered
        // name gives UnknownType.
        QVERIFY(QMetaType::type("QToolButton*") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QAction*") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QWidget*") != QMetaType::UnknownType);
    }

    // The start-up registers the selectable pointer: a queued connection by
    // name carries one, and the item panel's slots can be called queued.
    void selectablesThroughQueuedConnections()
    {
        installStubModules();
        std::unique_ptr<CMainWindow> window = showMainWindow(QSize(900, 700));
        QCOMPARE(QMetaType::type("ISelectable*"), qMetaTypeId<ISelectable*>());
        CNullSelectable selectable;
        CSelectableRelay relay;
        // With a queued connection by name, connect() itself fails when the argument type is not
        // registered.
        QVERIFY(QObject::connect(&relay, SIGNAL(SignalSelectable(ISelectable*)), &relay,
                                 SLOT(SlotSelectable(ISelectable*)), Qt::QueuedConnection));
        emit relay.SignalSelectable(&selectable);
        // Still empty right after the emit, which shows that the call was queued and not made
        // directly. The next check runs the event loop until it arrives.
        QVERIFY(relay.m_received.isEmpty());
        QTRY_COMPARE(relay.m_received, QVector<ISelectable*>{&selectable});

        CItemPanel panel;
        panel.initializeData();
        // The result tells only that the call was accepted. The slot runs in processEvents()
        // below, while the panel and the selectable still exist, with a selectable this test never
        // added to the panel.
        QVERIFY(QMetaObject::invokeMethod(&panel, "SlotSelectableDeleted", Qt::QueuedConnection,
                                          Q_ARG(ISelectable*, &selectable)));
        QCoreApplication::processEvents();
    }

    // Reads the static meta-objects, so no widget is created. Slots named on_object_signal are
    // connected by that name at run time: a renamed one still compiles but loses its connection.
    void formSlotsByName()
    {
        const QMetaObject* panel = &CItemPanel::staticMetaObject;
        for (const char* slot : {"SlotMouseRelease(Qt::MouseButton,qint64)",
                                 "SlotDeleteItem(QList<QTreeWidgetItem*>,qint64)", "SlotSelectableCreated(ISelectable*)",
                                 "SlotSelectableDeleted(ISelectable*)", "SlotEnterPressed()",
                                 "on_m_pHierarchyTreeList_itemSelectionChanged()", "on_m_pFilterE_textChanged(QString)",
                                 "on_m_pCategoryTreeList_itemClicked(QTreeWidgetItem*,int)", "on_m_pDispFilesB_clicked()"})
            QVERIFY2(hasSlot(panel, slot), slot);
        // The panel's own signal and slot come first, in the declared order.
        QCOMPARE(panel->method(panel->methodOffset()).name(), QByteArray("SignalDeleted"));
        // methodOffset() is the index of the first method the class declares itself, after the
        // inherited ones. Signals are listed before slots, so a first slot at +2 means exactly two
        // signal entries precede it.
        QCOMPARE(panel->method(panel->methodOffset() + 2).name(), QByteArray("SlotMouseRelease"));
        const QMetaObject* list = &CCheckList::staticMetaObject;
        // The check list's first own entry is already a slot, so it has no signals of its own. A
        // slot inserted before the sixth entry, at +5, would shift the indexes compared here.
        QCOMPARE(list->method(list->methodOffset()).methodSignature(), QByteArray("on_m_pFilterE_textChanged(QString)"));
        QCOMPARE(list->method(list->methodOffset() + 1).name(), QByteArray("on_m_pOKB_clicked"));
        QCOMPARE(list->method(list->methodOffset() + 5).name(), QByteArray("on_m_pUncheckB_clicked"));
        QVERIFY(hasSlot(&CWhatsNew::staticMetaObject, "on_m_pCloseB_clicked()"));
    }
};

QTEST_MAIN(TestWidgetSignals)
#include "tst_gl_widgetsignals.moc"
