// The sizes of the drawables' arrays: the one count check at the edges of
// what an array holds, and a surface over a grid that reports 12,400 x
// 12,400 points, refused before anything of that size is allocated while
// the other drawables of the view are prepared.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/buffersize.h"
#include "render/drawablepreparation.h"
#include "render/surfacedrawable.h"
#include "support/debugcapture.h"
#include "support/surfacescene.h"

#include <QtTest>

#include <sys/resource.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace tst_buffersize {

using namespace surfacescene;

namespace
{
// The largest resident size the process has had, in bytes.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

DVector3D flat(qint64 i, qint64 j, qint64 k) { return DVector3D(double(i - 1), double(j - 1), double(k - 1)); }
} // namespace

class TestBufferSize : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
    }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_scene->simulationId(), -1, -1);
        CTestSimulation::removeAllViews();
    }

    // Qt 5 allocates an array's elements and its 24-byte header in one
    // block of at most 2^31 - 1 bytes; OpenGL counts are 32-bit.
    void limits()
    {
        const qint64 bytes = qint64(std::numeric_limits<int>::max()) - 24;
        QCOMPARE(CBufferSize::limit<char>(), bytes);
        QCOMPARE(CBufferSize::limit<unsigned int>(), bytes / 4);
        QCOMPARE(CBufferSize::limit<DVector3D>(), bytes / 24);
    }

    void counts_data()
    {
        QTest::addColumn<QVector<qint64>>("factors");
        QTest::addColumn<qint64>("expected"); // -1: refused
        const qint64 charLimit = CBufferSize::limit<char>();
        QTest::newRow("nothing") << QVector<qint64>{0, 14} << qint64(0);
        QTest::newRow("a zero after an overflow") << QVector<qint64>{qint64(1) << 40, qint64(1) << 40, 0} << qint64(-1);
        QTest::newRow("the limit") << QVector<qint64>{charLimit} << charLimit;
        QTest::newRow("one past the limit") << QVector<qint64>{charLimit + 1} << qint64(-1);
        QTest::newRow("2^31 - 1") << QVector<qint64>{2147483647} << qint64(-1);
        QTest::newRow("2^31") << QVector<qint64>{qint64(1) << 31} << qint64(-1);
        // As an int, 14 x 12,400^2 is -2,142,327,296.
        QTest::newRow("14 x 12,400 x 12,400") << QVector<qint64>{14, 12400, 12400} << qint64(-1);
        QTest::newRow("2^62 x 4") << QVector<qint64>{qint64(1) << 62, 4} << qint64(-1);
        QTest::newRow("a negative factor") << QVector<qint64>{-1, 5} << qint64(-1);
        QTest::newRow("a block face that fits") << QVector<qint64>{14, 1000, 1000} << qint64(14000000);
    }
    void counts()
    {
        QFETCH(QVector<qint64>, factors);
        QFETCH(qint64, expected);
        while (factors.size() < 3)
            factors.append(1);
        QCOMPARE(CBufferSize::product({factors[0], factors[1], factors[2]}, CBufferSize::limit<char>()), expected);
        if (expected < 0)
            QVERIFY_EXCEPTION_THROWN(CBufferSize::count<char>("indices", {factors[0], factors[1], factors[2]}),
                                     std::length_error);
        else
            QCOMPARE(CBufferSize::count<char>("indices", {factors[0], factors[1], factors[2]}), int(expected));
    }

    void refusalNamesTheArray()
    {
        try {
            CBufferSize::count<unsigned int>("arrow wireframe indices", {14, 12400, 12400});
            QFAIL("no refusal");
        } catch (const std::length_error& refusal) {
            QCOMPARE(QString::fromUtf8(refusal.what()),
                     QStringLiteral("arrow wireframe indices: 14 x 12400 x 12400 elements are more than the "
                                    "536870905 one array can hold"));
        }
    }

    // A surface over a block face the grid reports as 12,400 x 12,400 (its
    // file holds nothing: the sizes are refused before a point is read):
    // it is left out and logged, the other surface is prepared as always.
    void hugeFaceIsRefusedFirst_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("reason"); // a pattern of the logged line
        QTest::newRow("shaded") << int(DISPLAY_SHADED)
                                << "surface positions: 12400 x 12400 elements are more than the 89478484 one "
                                   "array can hold";
        QTest::newRow("vectors") << int(DISPLAY_VECTORS)
                                 << "arrow vertices: 12400 x 12400 x \\d+ elements are more than the 89478484 "
                                    "one array can hold";
    }
    void hugeFaceIsRefusedFirst()
    {
        QFETCH(int, type);
        QFETCH(QString, reason);
        const IVector3D huge(12400, 12400, 1);
        const qint64 hugeItem =
            m_scene->simulation()->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_scene->simulation()->getItem(hugeItem, -1)->setDimension(huge);
        GridManager()->addGrid(m_scene->simulationId(), hugeItem, 0, m_dir.filePath(QStringLiteral("absent.xyz")), 0,
                               -1.0, huge, IVector3D(1, 1, 1));
        const IVector3D small(4, 3, 1);
        const qint64 smallItem = m_scene->addBlock(small, flat);
        const qint64 u = m_scene->addVariable(QStringLiteral("u"));
        QVERIFY(m_scene->addField(smallItem, u, [](qint64 i, qint64, qint64) { return double(i); }));
        const qint64 vector = m_scene->addVector(QStringLiteral("U"), u, u, u);

        auto surface = [&](qint64 item, const IVector3D& dim) {
            auto d = std::make_unique<CSurfaceDrawable>(m_scene->simulationId(), CSurfaceScene::kView, item,
                                                        DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1), dim);
            d->setVectorVariable(vector);
            d->setDisplayType(DisplayType_e(type));
            return d;
        };
        auto big = surface(hugeItem, huge);
        auto other = surface(smallItem, small);
        const qint64 peakBefore = peakResidentBytes();
        CDrawablePreparation preparation;
        QSet<IDrawable*> failed;
        {
            const CDebugCapture capture(m_dir.filePath(QStringLiteral("refusal.log")));
            failed = preparation.prepareDrawableArraysSerially({big.get(), other.get()});
            QVERIFY2(capture.lines().indexOf(QRegularExpression(QLatin1Char('^') + reason + QLatin1Char('$'))) >= 0,
                     qPrintable(capture.lines().join('\n')));
        }
        QCOMPARE(failed, QSet<IDrawable*>{big.get()});
        QVERIFY(big->m_positions.isEmpty());
        QVERIFY(!other->m_positions.isEmpty());
        // Nothing near the gigabytes the arrays would take was allocated.
        QVERIFY(peakResidentBytes() - peakBefore < (qint64(256) << 20));
    }
};

} // namespace tst_buffersize

using tst_buffersize::TestBufferSize;

QTEST_MAIN(TestBufferSize)
#include "tst_buffersize.moc"
