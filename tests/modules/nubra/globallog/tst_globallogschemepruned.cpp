// The scheme reader after the Nubra module pruned its option lists, as the
// main window's start does: a convection-flux word of a removed code finds
// nothing (the batch state's reading is tst_globallogchimera's).
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "support/nubracase.h"

#include <QtTest>

namespace tst_globallogschemepruned {

// The pruned option lists are shared by the whole process, so the pruning is done once, ahead of
// all rows.
class TestGlobalLogSchemePruned : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (getComponentNameList().isEmpty())
            ExtractVyreComponents();
        // The module object is local to this function, while the pruned list is still in effect
        // for the rows that run after it has gone.
        CNubraModule module;
        module.pruneOptionLists();
        QVERIFY(!getConvectionFluxValueList().contains(4));
    }

    void removedFluxFindsNothing_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("flux");
        // An unknown word is no error: the reader still returns true and the flux reads as 0.
        QTest::newRow("ausm.jcam13, removed") << "ausm.jcam13" << qint64(0);
        QTest::newRow("slau, kept") << "slau" << qint64(7);
    }
    void removedFluxFindsNothing()
    {
        QFETCH(QString, word);
        QFETCH(qint64, flux);
        CNubraSimulation* simulation = nubracase::registeredCase(901);
        simulation->setGlobalLogLineList({QStringLiteral("## Scheme ####"), QStringLiteral("# Convection RHS: ") + word,
                                          QStringLiteral("#############")});
        QVERIFY(CNubraLogImport(*simulation).readSolverScheme());
        QCOMPARE(simulation->getSolver().getConvectionFlux(), flux);
        // Both rows use view 901, so the simulation has to go before the next row starts.
        SimulationManager()->removeSimulation(simulation->getId(), 901);
        // Objects handed to deleteLater() wait for an event loop, and none runs inside the test
        // function. Posting the pending deletions by hand destroys them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tst_globallogschemepruned

using tst_globallogschemepruned::TestGlobalLogSchemePruned;

QTEST_MAIN(TestGlobalLogSchemePruned)
#include "tst_globallogschemepruned.moc"
