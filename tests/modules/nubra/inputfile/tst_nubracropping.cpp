// Automatic cropping of a Nubra case's zones before an input file is
// written: by board on real grids, by size, none; the pieces of random zones
// over 2 to 1,024 boards tile each zone; and the board loads of the run's
// efficiency estimate.
#include "modules/nubra/inputfile/boardcropping.h"
#include "io/dataservices.h"
#include "support/nubracase.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace tst_nubracropping {

using namespace nubracase;

namespace {

struct SCrop
{
    QVector<IVector3D> starts;
    QVector<IVector3D> ends;
    QVector<qint64> boards;
};

SCrop cropOf(const CZone* zone)
{
    return {zone->getCropStartList(), zone->getCropEndList(), zone->getCropBoardList()};
}

// Cells of a zone or piece as boxes of cells: a flat direction is one layer.
qint64 cellVolume(const IVector3D& start, const IVector3D& end) { return boardPieceCellCount(start, end); }

bool interiorsOverlap(const IVector3D& a0, const IVector3D& a1, const IVector3D& b0, const IVector3D& b1)
{
    for (int d = 0; d < 3; ++d) {
        const bool flat = a0[d] == a1[d] && b0[d] == b1[d];
        if (!flat && (std::min(a1[d], b1[d]) <= std::max(a0[d], b0[d])))
            return false;
    }
    return true;
}

} // namespace

class TestNubraCropping : public QObject
{
    Q_OBJECT

    qint64 m_view = 1600;
    QTemporaryDir m_dir;

    // A case with zones on real grid blocks of the given sizes.
    CNubraSimulation* caseWith(const QVector<IVector3D>& sizes, QVector<CZone*>& zones)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        const QString path = m_dir.filePath(QStringLiteral("grid%1.x").arg(m_view));
        if (!writeGrid(path, sizes, boxNodes))
            return nullptr;
        zones.clear();
        for (int b = 0; b < sizes.size(); ++b)
            zones << zoneOnBlock(simulation, QStringLiteral("Z%1").arg(b), path, b, sizes.at(b));
        return simulation;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }
    void cleanup()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    void byBoard()
    {
        QVector<CZone*> zones;
        CNubraSimulation* simulation = caseWith({IVector3D(10, 10, 11)}, zones);
        QVERIFY(simulation);
        CZone* zone = zones.first();
        QCOMPARE(zone->getCellCount(), 810LL);
        simulation->setBoardCount(2);
        simulation->setCropMethod(2);
        simulation->applyAutoCropping();
        QCOMPARE(zone->getCropStartList(), (QVector<IVector3D>{IVector3D(1, 1, 6), IVector3D(1, 1, 1)}));
        QCOMPARE(zone->getCropEndList(), (QVector<IVector3D>{IVector3D(10, 10, 11), IVector3D(10, 10, 6)}));
        QCOMPARE(zone->getCropBoardList(), (QVector<qint64>{0, 1}));

        // K may not be cut: along J at node 5, the queue runs empty on board 1.
        zone->setEnableCropDirection(2, false);
        simulation->applyAutoCropping();
        QCOMPARE(zone->getCropStartList(), (QVector<IVector3D>{IVector3D(1, 5, 1), IVector3D(1, 1, 1)}));
        QCOMPARE(zone->getCropEndList(), (QVector<IVector3D>{IVector3D(10, 10, 11), IVector3D(10, 5, 11)}));
        QCOMPARE(zone->getCropBoardList(), (QVector<qint64>{0, 1}));

        // Exporting twice gives the same crops: earlier ones are cleared first.
        const SCrop before = cropOf(zone);
        simulation->applyAutoCropping();
        QCOMPARE(cropOf(zone).starts, before.starts);

        // Fewer than two boards, or more boards than cells: uncropped.
        for (qint64 boards : {1LL, 0LL, -3LL}) {
            simulation->setBoardCount(boards);
            simulation->applyAutoCropping();
            QCOMPARE(zone->getCropCount(), 0LL);
        }
        simulation->setBoardCount(1000);
        simulation->applyAutoCropping();
        QCOMPARE(zone->getCropCount(), 0LL);
    }

    void bySizeAndNone()
    {
        QVector<CZone*> zones;
        CNubraSimulation* simulation = caseWith({IVector3D(10, 10, 11), IVector3D(4, 4, 4)}, zones);
        QVERIFY(simulation);
        simulation->setCropMethod(1);
        simulation->setCropMaximumPoints(0);
        simulation->applyAutoCropping();
        QCOMPARE(zones[0]->getCropCount(), 0LL);
        simulation->setCropMaximumPoints(300);
        simulation->applyAutoCropping();
        QVERIFY(zones[0]->getIsCropped());
        QCOMPARE(zones[1]->getCropCount(), 0LL);
        simulation->setCropMethod(0);
        simulation->applyAutoCropping();
        QCOMPARE(zones[0]->getCropCount(), 0LL);
    }

    // Pieces that no board took go to the board with the smallest total.
    void leftoversPlaced()
    {
        // Zones whose limits forbid every cut, two boards that each reach
        // their share with one zone: the two left go to the smaller board.
        const IVector3D n(11, 2, 2);
        const QVector<SBoardCropZone> zones{{n, n, 10}, {n, n, 10}, {n, n, 10}, {IVector3D(5, 2, 2), n, 4}};
        const QVector<SBoardCropPieces> pieces = cropZonesByBoard(zones, 2, 5);
        // The queue holds C, B, A, D: boards 0 and 1 take C and B, then A goes
        // to board 0 (equal totals: the lower number) and D to board 1.
        QVector<qint64> boards;
        for (const SBoardCropPieces& p : pieces)
            boards << (p.boards.size() == 1 ? p.boards.first() : -9);
        QCOMPARE(boards, (QVector<qint64>{0, 1, 0, 1}));
        const QVector<SBoardCropPieces> none = cropZonesByBoard(zones, 2, 0);
        for (const SBoardCropPieces& p : none)
            QVERIFY(p.starts.isEmpty());
    }

    // Random 2D and 3D zones on 2 to 1,024 boards: each zone's pieces tile it
    // (neighbours share only their boundary plane), each on a board below B,
    // or the zone has none.
    void piecesTileTheirZones()
    {
        std::mt19937_64 random(104);
        auto pick = [&](qint64 low, qint64 high) {
            return std::uniform_int_distribution<qint64>(low, high)(random);
        };
        for (int round = 0; round < 60; ++round) {
            const qint64 boards = round < 50 ? pick(2, 64) : pick(65, 1024);
            QVector<SBoardCropZone> zones;
            qint64 cells = 0;
            const int count = int(pick(1, 12));
            for (int z = 0; z < count; ++z) {
                SBoardCropZone zone;
                const bool flat = pick(0, 2) == 0;
                zone.dimensions = IVector3D(pick(2, 60), pick(2, 60), flat ? 1 : pick(2, 40));
                for (int d = 0; d < 3; ++d)
                    zone.limits[d] = pick(0, 3) == 0 ? zone.dimensions[d] : pick(1, 4);
                zone.cellCount = cellVolume(IVector3D(1, 1, 1), zone.dimensions);
                cells += zone.cellCount;
                zones << zone;
            }
            const QVector<SBoardCropPieces> result = cropZonesByBoard(zones, boards, cells / boards);
            QCOMPARE(result.size(), zones.size());
            for (int z = 0; z < zones.size(); ++z) {
                const SBoardCropPieces& p = result.at(z);
                QCOMPARE(p.starts.size(), p.ends.size());
                QCOMPARE(p.boards.size(), p.ends.size());
                if (p.starts.isEmpty())
                    continue;
                qint64 covered = 0;
                for (int i = 0; i < p.starts.size(); ++i) {
                    QVERIFY(p.boards.at(i) >= 0 && p.boards.at(i) < boards);
                    for (int d = 0; d < 3; ++d) {
                        QVERIFY(p.starts.at(i)[d] >= 1);
                        QVERIFY(p.ends.at(i)[d] <= zones.at(z).dimensions[d]);
                        QVERIFY(p.starts.at(i)[d] <= p.ends.at(i)[d]);
                    }
                    covered += cellVolume(p.starts.at(i), p.ends.at(i));
                    for (int j = 0; j < i; ++j)
                        QVERIFY2(!interiorsOverlap(p.starts.at(i), p.ends.at(i), p.starts.at(j), p.ends.at(j)),
                                 qPrintable(QStringLiteral("round %1 zone %2").arg(round).arg(z)));
                }
                QCOMPARE(covered, zones.at(z).cellCount);
            }
        }
    }

    void efficiency()
    {
        // Three boards, six uncropped zones of 60 to 10 cells: 70 on every board.
        QCOMPARE(distributeBoardLoads(QVector<qint64>(3, 0), {60, 50, 40, 30, 20, 10}),
                 (QVector<qint64>{70, 70, 70}));
        QCOMPARE(distributeBoardLoads(QVector<qint64>(2, 0), {5}), (QVector<qint64>{5, 0}));
        QVector<IVector3D> sizes;
        for (qint64 cells : {60, 50, 40, 30, 20, 10})
            sizes << IVector3D(cells + 1, 2, 2);
        QVector<CZone*> zones;
        CNubraSimulation* simulation = caseWith(sizes, zones);
        QVERIFY(simulation);
        simulation->setBoardCount(3);
        QCOMPARE(simulation->evaluateEfficiency(), qMakePair(1.0, 6.0));
        simulation->setBoardCount(1);
        QCOMPARE(simulation->evaluateEfficiency(), qMakePair(1.0, 6.0));
        // By board the crops are made and forgotten again.
        simulation->setBoardCount(4);
        simulation->setCropMethod(2);
        const QPair<double, double> byBoard = simulation->evaluateEfficiency();
        QVERIFY(byBoard.first > 0.5 && byBoard.first <= 1.0);
        for (CZone* zone : zones)
            QCOMPARE(zone->getCropCount(), 0LL);
    }
};

} // namespace tst_nubracropping

using tst_nubracropping::TestNubraCropping;

QTEST_MAIN(TestNubraCropping)
#include "tst_nubracropping.moc"
