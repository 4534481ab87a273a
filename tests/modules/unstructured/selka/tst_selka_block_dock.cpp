// The Selka block dock on a real cgnslib cube case: the shown scale (unset,
// exponent forms), the stored scale with its undo step, texts that store
// nothing ("0", "-1", "abc", "nan", "inf", an untouched rounded value), the
// empty text that removes it, and the binding per simulation.

#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkaunsblockdatadock.h"
#include "modules/unstructured/selka/unsblock.h"
#include "support/unscase.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_selka_block_dock {

namespace {

QLineEdit* scaleEditor(QWidget* dock)
{
    // The lookup goes by object name, so the string has to match the editor's name in the form; a
    // mismatch gives null, which the callers use directly.
    return dock->findChild<QLineEdit*>(QStringLiteral("m_pScaleE"));
}

void finish(QWidget* dock, const QString& text)
{
    // setText does not emit editingFinished, so the signal is invoked by name right after it, as
    // if the user had typed the text and left the field.
    scaleEditor(dock)->setText(text);
    QMetaObject::invokeMethod(scaleEditor(dock), "editingFinished");
}

} // namespace

// Each test builds its own simulations and its own dock on the stack. The views pile up in the
// simulation manager until cleanupTestCase removes them, so the tests must not depend on how many
// exist.
class TestSelkaBlockDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented before use, so the first view is 801 and no two cases share one.
    qint64 m_nextView = 800;
    QString m_path;

    // One block in one simulation in one view. The pointers are plain observers: nothing here
    // deletes them, and the simulation goes when its view is removed.
    struct SCase
    {
        CSelkaSimulation* simulation = nullptr;
        CUnsBlock* block = nullptr;
        qint64 view = -1;
    };

    SCase makeCase(const QString& name)
    {
        SCase c;
        c.simulation = new CSelkaSimulation;
        c.view = ++m_nextView;
        SimulationManager()->addSimulation(c.simulation, c.view);
        // The cast gives null for any other item type, and the tests use the block without
        // checking.
        c.block = dynamic_cast<CUnsBlock*>(unscase::addBlock(c.simulation, m_path, name));
        return c;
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
        // The ids are held in a local list, so removing views does not disturb the loop.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void shown_data()
    {
        // 999999 is the value that reads as unset and shows as an empty editor. Other values show
        // six significant digits, so 123456789 becomes 1.23457e+08.
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("unset") << 999999.0 << "";
        QTest::newRow("small") << 0.0000001 << "1e-07";
        QTest::newRow("large") << 123456789.0 << "1.23457e+08";
        QTest::newRow("plain") << 2.5 << "2.5";
    }

    void shown()
    {
        QFETCH(double, scale);
        SCase c = makeCase(QStringLiteral("wing"));
        c.block->setGridScale(scale);
        CSelkaUnsBlockDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(c.block->getMainSelectable(c.view));
        QVERIFY(dock.isVisible());
        QTEST(scaleEditor(&dock)->text(), "text");
        // The placeholder stays "1" in every row, with a scale stored or not.
        QCOMPARE(scaleEditor(&dock)->placeholderText(), QStringLiteral("1"));
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: wing"));
        dock.hideDock();
    }

    void edits()
    {
        SCase c = makeCase(QStringLiteral("wing"));
        c.block->setGridScale(123456789.0);
        CSelkaUnsBlockDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(c.block->getMainSelectable(c.view));
        // Counted after the dock has opened, so the comparisons below cover the edits alone.
        const int steps = c.simulation->getUndoList().size();
        // Untouched: the six digits do not overwrite the stored value.
        finish(&dock, scaleEditor(&dock)->text());
        for (const char* text : {"0", "-1", "abc", "nan", "inf"})
            finish(&dock, QString::fromLatin1(text));
        // Had the shown text been written back, the scale would be 123457000, which is 211 off and
        // far beyond the tolerance of QCOMPARE for doubles.
        QCOMPARE(c.block->getGridScale(), 123456789.0);
        QCOMPARE(c.simulation->getUndoList().size(), steps);
        finish(&dock, QStringLiteral("2.5"));
        QCOMPARE(c.block->getGridScale(), 2.5);
        QCOMPARE(c.simulation->getUndoList().size(), steps + 1);
        finish(&dock, QString());
        QCOMPARE(c.block->getGridScale(), 999999.0);
        // The getter answers 999999 for an unset scale, so it cannot tell a removed key from a
        // stored 999999. Reading the key with another default, -1, proves that it is gone.
        QCOMPARE(c.block->getParameterDouble(QStringLiteral("Grid.Scale"), -1.0), -1.0);
        // Clearing the text was a step of its own, so one undo returns to 2.5 and not to the first
        // scale.
        c.simulation->undoAction();
        c.block = dynamic_cast<CUnsBlock*>(c.simulation->getItem(c.block->getItemId(), -1));
        QCOMPARE(c.block->getGridScale(), 2.5);
        dock.hideDock();
    }

    void binding()
    {
        SCase first = makeCase(QStringLiteral("first"));
        SCase second = makeCase(QStringLiteral("second"));
        CSelkaUnsBlockDataDock dock(nullptr);
        QSignalSpy closes(&dock, SIGNAL(SignalCloseExcept(QWidget*)));
        // A BC face (mask 2), or two blocks at once, open nothing.
        const QVector<ISelectable*> bcFaces = first.block->getBCSelectable(first.view, first.block->getBCId(0));
        QVERIFY(!bcFaces.isEmpty());
        dock.SlotSelectableDoubleClicked(bcFaces.first());
        dock.SlotSelectableDoubleClicked(QVector<ISelectable*>{first.block->getMainSelectable(first.view),
                                                               second.block->getMainSelectable(second.view)});
        QVERIFY(!dock.isVisible());
        QCOMPARE(closes.count(), 0);
        dock.SlotSelectableDoubleClicked(first.block->getMainSelectable(first.view));
        // The same block again only shows.
        first.block->setGridScale(3.0);
        dock.SlotSelectableDoubleClicked(first.block->getMainSelectable(first.view));
        // The scale is 3 by now, but the repeated double click does not read the block again, so
        // the editor stays empty.
        QCOMPARE(scaleEditor(&dock)->text(), QString());
        // One close request came from the first opening and one from the repeat; the two refused
        // selections sent none.
        QCOMPARE(closes.count(), 2);
        dock.SlotSelectableDoubleClicked(second.block->getMainSelectable(second.view));
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: second"));
        // Going back to the first simulation brings back the block bound there and reads it
        // afresh, which is why the 3 appears now.
        dock.setViewSimulationId(first.view, first.simulation->getId());
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: first"));
        QCOMPARE(scaleEditor(&dock)->text(), QStringLiteral("3"));
        // Deleting the shown block leaves the dock open and disabled.
        dock.SlotSelectableDeleted(first.block->getMainSelectable(first.view));
        QVERIFY(dock.isVisible());
        QVERIFY(!scaleEditor(&dock)->isEnabled());
        QCOMPARE(dock.windowTitle(), QStringLiteral("Block: first"));
        // Another module hides and forgets.
        auto* dravo = new CDravoSimulation;
        const qint64 dravoView = ++m_nextView;
        SimulationManager()->addSimulation(dravo, dravoView);
        dock.setViewSimulationId(dravoView, dravo->getId());
        QVERIFY(!dock.isVisible());
        dock.setViewSimulationId(second.view, second.simulation->getId());
        // The second block was bound before the switch to the other module, so -1 shows that its
        // binding was dropped too.
        QCOMPARE(dock.getItemId(), qint64(-1));
    }
};

} // namespace tst_selka_block_dock

using tst_selka_block_dock::TestSelkaBlockDock;

QTEST_MAIN(TestSelkaBlockDock)
#include "tst_selka_block_dock.moc"
