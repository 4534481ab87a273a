// The item dock frame in the program's real main window, through the vertex
// dock and a zone dock built on the frame for the test: what each case keeps,
// tab switches, a Plot3D case, Close, deletions, one dock shown at a time
// (display docks too), a closed case whose id a new case gets, the list
// double-click signal, a vertex moved by a real pick on a grid node, and the
// log dock opened by a double-click and by the Edit command.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "docks/dockwidget.h"
#include "docks/isosurfacedatadock.h"
#include "modules/nubra/docks/logdatadock.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/docks/logtablemodel.h"
#include "modules/nubra/docks/nubraitemdock.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/docks/vertexdatadock.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/unstructured/cgns/cgnsconvergenceitem.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredlogitem.h"
#include "modules/plot3d/support/drawerfit.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "support/nubracase.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_gl_item_dock_frame {

using namespace nubracase;

const IVector3D kBlock(3, 3, 3);

// Nodes with more digits than the docks show.
inline DVector3D fineNode(qint64, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(1.23456789 * double(i), 0.987654321 * double(j) + 0.1, 0.5 * double(k) + 0.0123456789);
}

// A zone dock on the frame: it shows a zone's name and counts what reaches it.
class CZoneFrameDock : public CNubraItemDock
{
    Q_OBJECT

public:
    explicit CZoneFrameDock(qint64 mask, QWidget* parent)
        : CNubraItemDock(parent)
        , m_nMask(mask)
    {
        auto* body = new QWidget(this);
        m_pNameE = new QLineEdit(body);
        m_pNameE->setObjectName(QStringLiteral("m_pNameE"));
        auto* close = new QPushButton(QStringLiteral("Close"), body);
        close->setObjectName(QStringLiteral("m_pCloseB"));
        connect(close, &QPushButton::clicked, this, [this] { hideDock(); });
        auto* layout = new QVBoxLayout(body);
        layout->addWidget(m_pNameE);
        layout->addWidget(close);
        setWidget(body);
        initializeData();
    }

    void clearData() override
    {
        m_bGuard = true;
        m_pNameE->clear();
        refreshTitle();
        m_bGuard = false;
    }
    void updateData() override
    {
        CItem* item = currentItem();
        if (!item) {
            clearData();
            setEnabled(false);
            return;
        }
        ++m_nReads;
        setEnabled(true);
        m_pNameE->setText(item->getName(0));
        refreshTitle();
    }

    QLineEdit* m_pNameE = nullptr;
    int m_nReads = 0;
    using CNubraItemDock::differsFromStored;

signals:
    void SignalListReached(int size);

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override { showSelectable(pSelectable); }
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override
    {
        emit SignalListReached(selectables.size());
    }
    void SlotSelectableDeleted(ISelectable* pSelectable) override { forgetSelectable(pSelectable); }

protected:
    qint64 itemMask() const override { return m_nMask; }
    QString titleKind() const override { return QStringLiteral("Zone"); }

private:
    qint64 m_nMask;
};

class TestGlItemDockFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    qint64 m_view = -1;
    CVertexDataDock* m_vertexDock = nullptr;
    CZoneFrameDock* m_zoneDock = nullptr;
    CNubraSimulation* m_first = nullptr;
    CNubraSimulation* m_second = nullptr;
    CPlot3DSimulation* m_plot3d = nullptr;

    QString gridPath() const { return m_dir.filePath(QStringLiteral("fine.x")); }
    CTabWidget* tabs() const { return m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList")); }
    COpenGLDrawer* drawer() const
    {
        COglViewer* pane = m_window->getOglViewerList().value(0);
        return pane ? pane->m_pOglDrawer : nullptr;
    }
    // The case made active by its tab, as the user does.
    void activate(ISimulation* simulation)
    {
        const int at = tabs()->m_pTabBar->m_listSimulationId.indexOf(simulation->getId());
        QVERIFY(at >= 0);
        tabs()->setCurrentIndex(at);
        QCOMPARE(SimulationManager()->getActiveSimulationId(m_view), simulation->getId());
    }
    void addToWindow(ISimulation* simulation)
    {
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_window->SlotActiveSimulationChanged();
    }
    CNubraSimulation* newCase()
    {
        CNubraSimulation* simulation = registeredCase(m_view);
        addToWindow(simulation);
        return simulation;
    }
    CVertex* vertex(CNubraSimulation* simulation, const QString& name, const DVector3D& at = DVector3D(0.5, 0.5, 0.5))
    {
        auto* v = createItem<CVertex>(simulation, 8, name);
        v->setXYZ(at);
        v->createSelectable(-1);
        return v;
    }
    CZone* zone(CNubraSimulation* simulation, const QString& name)
    {
        CZone* z = zoneOnBlock(simulation, name, gridPath(), 0, kBlock);
        z->createSelectable(-1);
        return z;
    }
    // An item of the row's dock: a vertex for the vertex dock, a zone for the other.
    CItem* itemFor(CNubraItemDock* dock, CNubraSimulation* simulation, const QString& name)
    {
        if (dock == m_vertexDock)
            return vertex(simulation, name);
        return zone(simulation, name);
    }
    ISelectable* selectableOf(CItem* item) const { return item->getMainSelectable(m_view); }
    // A double-click on the item's selectable in the view.
    void doubleClick(CItem* item)
    {
        auto* selectable = dynamic_cast<CSelectable*>(selectableOf(item));
        QVERIFY(selectable);
        selectable->doubleClicked();
    }
    void deleteItem(CNubraSimulation* simulation, CItem* item)
    {
        SelectableManager()->selectOnly(m_view, simulation->getId(), QVector<ISelectable*>{selectableOf(item)});
        simulation->deleteSelected(m_view);
    }
    QLineEdit* nameEditor(CNubraItemDock* dock) const { return dock->findChild<QLineEdit*>(QStringLiteral("m_pNameE")); }
    QString kind(CNubraItemDock* dock) const { return dock == m_vertexDock ? QStringLiteral("Vertex") : QStringLiteral("Zone"); }
    CNubraItemDock* rowDock(const QString& name) const
    {
        return name == QLatin1String("vertex") ? static_cast<CNubraItemDock*>(m_vertexDock) : m_zoneDock;
    }
    void docks_data()
    {
        QTest::addColumn<QString>("dock");
        QTest::newRow("vertex dock") << "vertex";
        QTest::newRow("zone dock on the frame") << "zone";
    }
    // Every other dock of the window is hidden.
    bool aloneShown(CDockWidget* dock) const
    {
        for (CDockWidget* other : m_window->getDockWidgetList())
            if (other != dock && other->isVisible()) {
                qWarning("also shown: %s %s", other->metaObject()->className(), qPrintable(other->windowTitle()));
                return false;
            }
        return dock->isVisible();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qRegisterMetaType<ISelectable*>();
        qRegisterMetaType<DVector3D>();
        qRegisterMetaType<IVector3D>();
        QVERIFY(nubracase::writeGrid(gridPath(), {kBlock}, fineNode));
        installProgramModules(m_config.path(), &m_gui);
        CItemPanel::installItemPanelCreator();
        m_gui.m_askAnswer = true;
        m_window = showMainWindow(QSize(1200, 800));
        m_view = m_window->getActiveViewId();
        QVERIFY(m_view >= 0);
        for (CDockWidget* dock : m_window->getDockWidgetList())
            if (auto* v = qobject_cast<CVertexDataDock*>(dock))
                m_vertexDock = v;
        QVERIFY(m_vertexDock);
        // The stand-in below takes the zones' double-clicks: the module's own
        // zone dock, which takes them too and hides every other dock, stays out.
        for (CDockWidget* dock : QVector<CDockWidget*>(m_window->getDockWidgetList()))
            if (dock->objectName() == QLatin1String("CZoneDataDock")) {
                m_window->connectDockWidget(dock, false);
                dock->hide();
            }

        m_first = newCase();
        CZone* probe = zone(m_first, QStringLiteral("Probe zone"));
        m_zoneDock = new CZoneFrameDock(selectableOf(probe)->getMask(), m_window.get());
        QVERIFY(selectableOf(probe)->getMask() != 4096);
        m_window->connectDockWidget(m_zoneDock, true);
        // Registering again must not connect anything twice.
        m_window->connectDockWidget(m_zoneDock, true);
        m_second = newCase();
        m_plot3d = new CPlot3DSimulation;
        SimulationManager()->addSimulation(m_plot3d, m_view);
        addToWindow(m_plot3d);
        QCOMPARE(tabs()->count(), 3);
    }
    void cleanupTestCase()
    {
        if (m_window)
            closeProgramWindow(m_window);
    }
    void cleanup()
    {
        m_vertexDock->hideDock();
        m_zoneDock->hideDock();
    }

    // Memory per case, tab switches, the Plot3D case, Close, one dock shown.
    void memoryAndBinding_data() { docks_data(); }
    void memoryAndBinding()
    {
        QFETCH(QString, dock);
        CNubraItemDock* d = rowDock(dock);
        const QString k = kind(d);
        CItem* a = itemFor(d, m_first, QStringLiteral("A"));
        CItem* b = itemFor(d, m_second, QStringLiteral("B"));

        // A display dock shown before: the double-click hides it.
        CDockWidget* display = nullptr;
        for (CDockWidget* other : m_window->getDockWidgetList())
            if (qobject_cast<CISOSurfaceDataDock*>(other))
                display = other;
        QVERIFY(display);
        display->show();
        activate(m_first);
        doubleClick(a);
        QVERIFY(aloneShown(d));
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": A"));
        QCOMPARE(m_window->dockWidgetArea(d), Qt::RightDockWidgetArea);

        // The same item again keeps what the user typed.
        nameEditor(d)->setText(QStringLiteral("typed"));
        doubleClick(a);
        QCOMPARE(nameEditor(d)->text(), QStringLiteral("typed"));

        // The second case keeps nothing yet: the dock stays, empty and disabled.
        activate(m_second);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": Not Selected"));
        QVERIFY(!d->isEnabled());
        doubleClick(b);
        QCOMPARE(d->getSimulationIdList(), (QVector<qint64>{m_first->getId(), m_second->getId()}));
        QCOMPARE(d->getItemIdList(), (QVector<qint64>{a->getItemId(), b->getItemId()}));
        QVERIFY(d->isEnabled());
        activate(m_first);
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": A"));
        QCOMPARE(nameEditor(d)->text(), QStringLiteral("A"));
        activate(m_second);
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": B"));

        // A Plot3D case hides the dock and keeps both entries.
        activate(m_plot3d);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->getSimulationIdList().size(), 2);

        // A display dock shown now hides the item dock, which forgets its entry.
        activate(m_first);
        doubleClick(a);
        QVERIFY(d->isVisible());
        emit display->SignalCloseExcept(display);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->getSimulationIdList(), QVector<qint64>{m_second->getId()});

        // Close forgets the current case's entry only.
        activate(m_second);
        doubleClick(b);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("m_pCloseB")), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(d->getSimulationIdList().isEmpty());
        activate(m_first);
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": Not Selected"));
    }

    void deletions_data() { docks_data(); }
    void deletions()
    {
        QFETCH(QString, dock);
        CNubraItemDock* d = rowDock(dock);
        const QString k = kind(d);
        CItem* a = itemFor(d, m_first, QStringLiteral("A"));
        CItem* b = itemFor(d, m_second, QStringLiteral("B"));
        CItem* c = itemFor(d, m_second, QStringLiteral("C"));
        activate(m_first);
        doubleClick(a);
        activate(m_second);
        doubleClick(b);

        // A kept item of the other case drops only its entry.
        activate(m_first);
        deleteItem(m_first, a);
        activate(m_second);
        QCOMPARE(d->getSimulationIdList(), QVector<qint64>{m_second->getId()});
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": B"));
        // An item the dock does not keep changes nothing.
        deleteItem(m_second, c);
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": B"));
        // The shown item: cleared and disabled, still shown.
        deleteItem(m_second, b);
        QVERIFY(d->getSimulationIdList().isEmpty());
        QCOMPARE(d->windowTitle(), k + QStringLiteral(": Not Selected"));
        QCOMPARE(nameEditor(d)->text(), QString());
        QVERIFY(!d->isEnabled());
        QVERIFY(d->isVisible());
    }

    // The registry gives a new case the id of the closed last one: the dock
    // must not show the new case's item under the closed case's entry.
    void closedCaseIdGoesToANewCase_data() { docks_data(); }
    void closedCaseIdGoesToANewCase()
    {
        QFETCH(QString, dock);
        CNubraItemDock* d = rowDock(dock);
        CNubraSimulation* closing = newCase();
        const qint64 id = closing->getId();
        CItem* kept = itemFor(d, closing, QStringLiteral("Closed"));
        const qint64 itemId = kept->getItemId();
        doubleClick(kept);
        QVERIFY(d->getSimulationIdList().contains(id));
        SimulationManager()->removeSimulation(id, m_view);
        QVERIFY(!d->getSimulationIdList().contains(id));

        CNubraSimulation* fresh = newCase();
        QCOMPARE(fresh->getId(), id);
        CItem* same = itemFor(d, fresh, QStringLiteral("New"));
        QCOMPARE(same->getItemId(), itemId);
        activate(fresh);
        QCOMPARE(d->getCurrentItemId(), qint64(-1));
        QCOMPARE(d->windowTitle(), kind(d) + QStringLiteral(": Not Selected"));
        QCOMPARE(nameEditor(d)->text(), QString());
        SimulationManager()->removeSimulation(fresh->getId(), m_view);
    }

    // A spin box writes only when it shows another value than the stored one
    // rounded to its decimals.
    void spinBoxRule()
    {
        QDoubleSpinBox box;
        box.setDecimals(3);
        box.setRange(-10, 10);
        box.setValue(0.12345);
        QVERIFY(!CZoneFrameDock::differsFromStored(&box, 0.12345));
        box.setValue(0.124);
        QVERIFY(CZoneFrameDock::differsFromStored(&box, 0.12345));
        box.setValue(-2.0005);
        QVERIFY(!CZoneFrameDock::differsFromStored(&box, -2.0005));
    }

    // The Edit command's list of selectables reaches each receiving dock's
    // list slot once, though the dock was registered twice.
    void listSignalReachesListSlots()
    {
        activate(m_first);
        CZone* z = zone(m_first, QStringLiteral("Listed"));
        QSignalSpy reached(m_zoneDock, SIGNAL(SignalListReached(int)));
        SelectableManager()->selectOnly(m_view, m_first->getId(), QVector<ISelectable*>{selectableOf(z)});
        QVERIFY(m_first->canEditSelected(m_view));
        m_first->editSelected(m_view);
        QCOMPARE(reached.size(), 1);
        QCOMPARE(reached.at(0).at(0).toInt(), 1);
        // The vertex dock has the base's empty list slot.
        QVERIFY(!m_vertexDock->isVisible());
    }

    // The log dock in the window: a double-click on a Nubra log shows it at
    // the right, alone; the Edit command's one-element list opens it too; a
    // Selka log and a CGNS convergence history in their own tabs; a Plot3D
    // case hides it.
    void logDockInTheWindow()
    {
        activate(m_first);
        CLogDataDock* dock = nullptr;
        for (CDockWidget* d : m_window->getDockWidgetList())
            if (auto* log = qobject_cast<CLogDataDock*>(d))
                dock = log;
        QVERIFY(dock);
        const QString path = m_dir.filePath(QStringLiteral("residuals.log"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#! solver log\n# Iter  Res\n#\n#\n# ----- -----\n  1     0.5\n  2     0.25\n");
        file.close();
        auto* log = createItem<CLogItem>(m_first, ITEM_TYPE_LOG, QStringLiteral("residuals"));
        log->setFileName(path);
        log->setLogName(QStringLiteral("residuals"));
        QVERIFY(log->readLogFile());
        log->createSelectable(-1);

        doubleClick(log);
        QVERIFY(aloneShown(dock));
        QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Log: residuals"));
        QCOMPARE(dock->getTableModel()->rowCount(), 2);
        QTest::mouseClick(dock->findChild<QPushButton*>(QStringLiteral("m_pCloseB")), Qt::LeftButton);
        QVERIFY(!dock->isVisible());

        SelectableManager()->selectOnly(m_view, m_first->getId(), QVector<ISelectable*>{selectableOf(log)});
        QVERIFY(m_first->canEditSelected(m_view));
        m_first->editSelected(m_view);
        QVERIFY(aloneShown(dock));
        QCOMPARE(dock->windowTitle(), QStringLiteral("Log: residuals"));

        auto* selka = new CSelkaSimulation;
        SimulationManager()->addSimulation(selka, m_view);
        addToWindow(selka);
        const QString history = m_dir.filePath(QStringLiteral("history.dat"));
        QFile selkaFile(history);
        QVERIFY(selkaFile.open(QIODevice::WriteOnly));
        selkaFile.write("# history\n#----- ----------\n# step residual\n#----- ----------\n"
                        " 1     1.000e+00\n 2     5.000e-01\n 3     2.500e-01\n");
        selkaFile.close();
        auto* selkaLog = dynamic_cast<CUnstructuredLogItem*>(selka->getItem(selka->createItem(1, -1, false, -1, -1, 0), -1));
        QVERIFY(selkaLog);
        selkaLog->setParameter(QStringLiteral("FileName"), history, QString());
        selkaLog->setParameter(QStringLiteral("LogName"), QStringLiteral("history"), QString());
        QVERIFY(selkaLog->readLogFile());
        selkaLog->createSelectable(-1);
        activate(selka);
        doubleClick(selkaLog);
        QVERIFY(aloneShown(dock));
        QCOMPARE(dock->windowTitle(), QStringLiteral("Log: history"));
        QCOMPARE(dock->getTableModel()->rowCount(), 3);

        auto* cgns = new CCgnsStructSimulation;
        SimulationManager()->addSimulation(cgns, m_view);
        addToWindow(cgns);
        auto* convergence = dynamic_cast<CCgnsConvergenceItem*>(cgns->getItem(cgns->createItem(1000, -1, false, -1, -1, 0), -1));
        QVERIFY(convergence);
        CgnsCommon::SConvergenceHistory rows;
        rows.columnNames = QStringList{"Iteration", "CL"};
        rows.numericColumns = QVector<bool>(2, true);
        rows.rows = {{1, 0.25}, {2, 0.26}};
        convergence->setConvergenceHistory(rows);
        convergence->setParameter(QStringLiteral("LogName"), QStringLiteral("GlobalConvergenceHistory"), QString());
        convergence->createSelectable(-1);
        activate(cgns);
        QVERIFY(!dock->isVisible() || dock->windowTitle() == QStringLiteral("Log: Not Selected"));
        doubleClick(convergence);
        QVERIFY(aloneShown(dock));
        QCOMPARE(dock->windowTitle(), QStringLiteral("Convergence: GlobalConvergenceHistory"));
        // Back in the Selka tab the dock shows that case's log again.
        activate(selka);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Log: history"));

        activate(m_plot3d);
        QVERIFY(!dock->isVisible());
        SimulationManager()->removeSimulation(cgns->getId(), m_view);
        SimulationManager()->removeSimulation(selka->getId(), m_view);
    }

    // A real click on a node of the block, with the vertex dock's pick armed,
    // moves the vertex to the node exactly; the editors show 6 digits.
    void realPickOnANode()
    {
        activate(m_first);
        auto* v = vertex(m_first, QStringLiteral("Picked"));
        zone(m_first, QStringLiteral("Block"));
        doubleClick(v);
        QVERIFY(m_vertexDock->isVisible());
        QTest::mouseClick(m_vertexDock->findChild<QPushButton*>(QStringLiteral("m_pPickB")), Qt::LeftButton);
        QCOMPARE(m_window->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_vertexDock));
        COpenGLDrawer* view = drawer();
        QVERIFY(view);
        QCOMPARE(view->m_eMouseMode, OGL_MOUSE_POINT);
        QApplication::processEvents();   // the view makes room for the dock
        // An oblique camera, so that no two nodes share a pixel.
        QMatrix4x4 camera;
        camera.rotate(30.0f, 1.0f, 0.0f, 0.0f);
        camera.rotate(-25.0f, 0.0f, 1.0f, 0.0f);
        drawerfit::fitToBox(*view, camera, DVector3D(-0.5, -0.5, -0.5), DVector3D(3.0, 2.5, 1.5));
        QSignalSpy picked(view, SIGNAL(SignalPointSelected(DVector3D, IVector3D)));
        const DVector3D node = fineNode(0, 2, 1, 2);
        drawerfit::clickAt(m_window.get(), *view, node);
        QTRY_COMPARE(picked.size(), 1);
        const DVector3D point = picked.at(0).at(0).value<DVector3D>();
        QVERIFY2((point - node).length() < 1e-12, qPrintable(QStringLiteral("%1 %2 %3").arg(point.x).arg(point.y).arg(point.z)));
        const DVector3D stored = v->getXYZ();
        QCOMPARE(stored.x, point.x);
        QCOMPARE(stored.y, point.y);
        QCOMPARE(stored.z, point.z);
        QCOMPARE(m_vertexDock->findChild<QLineEdit*>(QStringLiteral("m_pXE"))->text(), QStringLiteral("2.46914"));
        QCOMPARE(m_vertexDock->findChild<QLineEdit*>(QStringLiteral("m_pZE"))->text(), QStringLiteral("1.01235"));
        // Still armed; Close releases the view.
        QCOMPARE(m_window->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_vertexDock));
        QTest::mouseClick(m_vertexDock->findChild<QPushButton*>(QStringLiteral("m_pCloseB")), Qt::LeftButton);
        QVERIFY(!m_window->getMouseClickReceiver());
        QCOMPARE(view->m_eMouseMode, OGL_MOUSE_SELECT);
    }
};

} // namespace tst_gl_item_dock_frame

using tst_gl_item_dock_frame::TestGlItemDockFrame;
QTEST_MAIN(TestGlItemDockFrame)
#include "tst_gl_item_dock_frame.moc"
