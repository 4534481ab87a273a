// The Dravo block dock (the Selka block dock's twin) on a real cgnslib cube
// case: the shown scale, typed edits with their undo steps, texts that store
// nothing, and what it opens and keeps per simulation.

#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/dravo/dravounsblockdatadock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "selectables/itemselectable.h"
#include "support/unscase.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_dravo_block_dock {

namespace {

// Looks the editor up by object name, since the tests have no direct access to the form. findChild
// gives null when no child has that name and the callers use the result unchecked, so the name in
// the form and here must change together.
QLineEdit* scaleEditor(QWidget* dock)
{
    return dock->findChild<QLineEdit*>(QStringLiteral("m_pScaleE"));
}

// The user's editing: select all, type, then leave the editor.
void type(QWidget* dock, const QString& text)
{
    QLineEdit* edit = scaleEditor(dock);
    edit->selectAll();
    // An empty string would make keyClicks send no key at all and leave the selected text
    // standing, so clearing is done with Delete.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    // Fired by name through the meta object, so the connected slots run without the focus having
    // to move to another widget.
    QMetaObject::invokeMethod(edit, "editingFinished");
}

} // namespace

// The tests share one cube file, written once, but build their own simulations, views and dock, so
// no dock state passes from one test to the next.
class TestDravoBlockDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before use, so the first case gets view 901. Selka simulations draw from the same
    // counter, which keeps view ids distinct within the run.
    qint64 m_nextView = 900;
    QString m_path;

    // What a test needs to reach one block: its simulation, the block and the view it is shown in.
    // The pointers are plain and nothing here deletes them; the simulations go when
    // cleanupTestCase removes their views.
    struct SCase
    {
        CDravoSimulation* simulation = nullptr;
        CDravoUnsBlock* block = nullptr;
        qint64 view = -1;
    };

    // Builds a new simulation in a view of its own with one block read from the cube file. The
    // cast gives null if the added block is not a Dravo block.
    SCase makeCase(const QString& name)
    {
        SCase c;
        c.simulation = new CDravoSimulation;
        c.view = ++m_nextView;
        SimulationManager()->addSimulation(c.simulation, c.view);
        c.block = dynamic_cast<CDravoUnsBlock*>(unscase::addBlock(c.simulation, m_path, name));
        return c;
    }

    // Goes through the slot for a double click, with the block's selectable for the case's own
    // view.
    static void open(CDravoUnsBlockDataDock& dock, const SCase& c)
    {
        dock.SlotSelectableDoubleClicked(c.block->getMainSelectable(c.view));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_path = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!m_path.isEmpty());
    }

    void cleanupTestCase()
    {
        // The loop walks its own copy of the id list, so removing views cannot disturb the
        // iteration.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // Checks a dock that has not opened a block: it still has its plain title, which opening
    // replaces with "Block: " and the block's name.
    void form()
    {
        CDravoUnsBlockDataDock dock(nullptr);
        QCOMPARE(dock.objectName(), QStringLiteral("CDravoUnsBlockDataDock"));
        QCOMPARE(QString::fromLatin1(dock.metaObject()->className()), QStringLiteral("CDravoUnsBlockDataDock"));
        QCOMPARE(dock.size(), QSize(271, 429));
        QCOMPARE(dock.windowTitle(), QStringLiteral("DockWidget"));
        QCOMPARE(dock.findChild<QLabel*>(QStringLiteral("m_pScaleT"))->text(), QStringLiteral("Grid Scaling"));
        QCOMPARE(scaleEditor(&dock)->placeholderText(), QStringLiteral("1"));
    }

    void shown_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        // 999999 is the value getScale returns when no scale is stored, so the editor stays empty
        // and its placeholder 1 shows.
        QTest::newRow("unset") << 999999.0 << "";
        QTest::newRow("half") << 0.5 << "0.5";
        // The text has six significant digits, so it says less than the stored value: 1.23457e+06
        // reads back as 1234570, not 1234567.8. The edits test builds on this gap.
        QTest::newRow("exponent") << 1234567.8 << "1.23457e+06";
    }

    void shown()
    {
        QFETCH(double, scale);
        SCase c = makeCase(QStringLiteral("wing"));
        // Set before the dock opens, because opening is what fills the editor.
        c.block->setScale(scale);
        CDravoUnsBlockDataDock dock(nullptr);
        open(dock, c);
        QVERIFY(dock.isVisible());
        QTEST(scaleEditor(&dock)->text(), "text");
        // The clear button stands beside a scale.
        QCOMPARE(scaleEditor(&dock)->isClearButtonEnabled(), !scaleEditor(&dock)->text().isEmpty());
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: wing"));
        dock.hideDock();
    }

    void edits()
    {
        SCase c = makeCase(QStringLiteral("wing"));
        c.block->setScale(1234567.8);
        CDravoUnsBlockDataDock dock(nullptr);
        open(dock, c);
        // Counted after the setup, so the later comparisons see only steps made through the
        // editor.
        const int steps = c.simulation->getUndoList().size();
        // Tabbing out of the untouched editor keeps the stored digits.
        scaleEditor(&dock)->setFocus();
        QMetaObject::invokeMethod(scaleEditor(&dock), "editingFinished");
        // Zero, a negative number, not-a-number and infinity are refused in turn; neither the
        // scale nor the undo list may change.
        for (const char* text : {"0", "-2", "nan", "inf"})
            type(&dock, QString::fromLatin1(text));
        QCOMPARE(c.block->getScale(), 1234567.8);
        QCOMPARE(c.simulation->getUndoList().size(), steps);
        type(&dock, QStringLiteral("0.5"));
        QCOMPARE(c.block->getScale(), 0.5);
        QCOMPARE(c.simulation->getUndoList().size(), steps + 1);
        type(&dock, QString());
        QCOMPARE(c.block->getScale(), 999999.0);
        // The default -1 comes back, which shows that clearing removes the key instead of storing
        // 999999 under it.
        QCOMPARE(c.block->getParameterDouble(QStringLiteral("Grid.Scale"), -1.0), -1.0);
        QCOMPARE(c.simulation->getUndoList().size(), steps + 2);
        c.simulation->undoAction();
        c.block = dynamic_cast<CDravoUnsBlock*>(c.simulation->getItem(c.block->getItemId(), -1));
        QCOMPARE(c.block->getScale(), 0.5);
        dock.hideDock();
    }

    // One dock receives a series of double clicks that must not open it. The checks stand at the
    // end and hold for the whole series, so a failure there does not tell which click caused it.
    void opensOnlyOneBlock()
    {
        SCase c = makeCase(QStringLiteral("wing"));
        SCase other = makeCase(QStringLiteral("tail"));
        CDravoUnsBlockDataDock dock(nullptr);
        QSignalSpy closes(&dock, SIGNAL(SignalCloseExcept(QWidget*)));
        const QVector<ISelectable*> bcFaces = c.block->getBCSelectable(c.view, c.block->getBCId(0));
        QVERIFY(!bcFaces.isEmpty());
        dock.SlotSelectableDoubleClicked(bcFaces.first());
        // A log item, by its own selectable and by an item selectable of kind 1.
        const qint64 logId = c.simulation->createItem(1, -1, false, -1, -1, 0);
        CItem* log = c.simulation->getItem(logId, -1);
        QVERIFY(log);
        // The item gets its selectable here, but the lookup may still give null. The item
        // selectable built by hand below covers the log item in either case.
        log->createSelectable(c.view);
        if (ISelectable* logSelectable = log->getMainSelectable(c.view))
            dock.SlotSelectableDoubleClicked(logSelectable);
        CItemSelectable logItem(1, c.simulation->getId(), c.view, logId, false);
        dock.SlotSelectableDoubleClicked(&logItem);
        // Two blocks at once, from two simulations, go through the overload that takes a list;
        // either one alone would open.
        dock.SlotSelectableDoubleClicked(QVector<ISelectable*>{c.block->getMainSelectable(c.view),
                                                               other.block->getMainSelectable(other.view)});
        // A Selka block is not served.
        auto* selka = new CSelkaSimulation;
        const qint64 selkaView = ++m_nextView;
        SimulationManager()->addSimulation(selka, selkaView);
        CUnstructuredBlock* selkaBlock = unscase::addBlock(selka, m_path, QStringLiteral("selka"));
        dock.SlotSelectableDoubleClicked(selkaBlock->getMainSelectable(selkaView));
        QVERIFY(!dock.isVisible());
        QCOMPARE(closes.count(), 0);
        QCOMPARE(dock.getItemId(), qint64(-1));
    }

    void memoryPerSimulation()
    {
        SCase first = makeCase(QStringLiteral("first"));
        SCase second = makeCase(QStringLiteral("second"));
        first.block->setScale(3.0);
        CDravoUnsBlockDataDock dock(nullptr);
        QSignalSpy closes(&dock, SIGNAL(SignalCloseExcept(QWidget*)));
        open(dock, first);
        QCOMPARE(scaleEditor(&dock)->text(), QStringLiteral("3"));
        // The same block again only shows: a changed scale is not refilled.
        first.block->setScale(4.0);
        open(dock, first);
        QCOMPARE(scaleEditor(&dock)->text(), QStringLiteral("3"));
        // Both opens announce themselves, also the repeated one that leaves the text alone.
        QCOMPARE(closes.count(), 2);
        open(dock, second);
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: second"));
        // Coming back to the first simulation fills the form anew from its remembered block, so
        // the text is now 4 and no longer the old 3.
        dock.setViewSimulationId(first.view, first.simulation->getId());
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: first"));
        QCOMPARE(scaleEditor(&dock)->text(), QStringLiteral("4"));
        // Deleting the shown block keeps its title and text, disabled.
        dock.SlotSelectableDeleted(first.block->getMainSelectable(first.view));
        QVERIFY(dock.isVisible());
        QVERIFY(!scaleEditor(&dock)->isEnabled());
        QCOMPARE(scaleEditor(&dock)->text(), QStringLiteral("4"));
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: first"));
        dock.setViewSimulationId(second.view, second.simulation->getId());
        QVERIFY(scaleEditor(&dock)->isEnabled());
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: second"));
        // Another module's tab hides and forgets every block.
        auto* selka = new CSelkaSimulation;
        const qint64 selkaView = ++m_nextView;
        SimulationManager()->addSimulation(selka, selkaView);
        dock.setViewSimulationId(selkaView, selka->getId());
        QVERIFY(!dock.isVisible());
        // The second simulation still exists and its block was never deleted, yet the id is -1:
        // the visit to the Selka tab dropped the remembered block.
        dock.setViewSimulationId(second.view, second.simulation->getId());
        QCOMPARE(dock.getItemId(), qint64(-1));
    }
};

} // namespace tst_dravo_block_dock

using tst_dravo_block_dock::TestDravoBlockDock;

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDravoBlockDock)
#include "tst_dravo_block_dock.moc"
