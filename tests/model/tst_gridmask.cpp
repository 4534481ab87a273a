// The lazy grid proxy: nothing happens until first use; then the file's type
// picks the storage class, which takes over the proxy's identity and is
// released with it.
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/gridcgns.h"
#include "model/griddoubleprecision.h"
#include "model/gridmask.h"
#include "model/gridsingleprecision.h"
#include "model/gridstarcdascii.h"
#include "support/plot3dfiles.h"
#include "support/testgrids.h"

#include <QTemporaryDir>
#include <QtTest>

// The input files are written once, before the first test, and then read by path. A test gives a
// proxy its path and shape through setData, which touches no storage, and calls initializeGrid to
// make it choose one. What the proxy answers before, after and once destroyed is compared with the
// storage grid and with the memory manager's items.
class TestGridMask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void freshProxyAnswersFromItsOwnFields();
    void storageChosenByFileType_data();
    void storageChosenByFileType();
    void destroyingProxyReleasesStorage();

private:
    // Lives as long as the test object, so the files are there for all slots and are deleted at
    // the end.
    QTemporaryDir m_dir;
};

void TestGridMask::initTestCase()
{
    // Qt Test runs this slot ahead of the others, so the services are in place before a storage
    // grid asks for a memory item.
    installDataServices();
    QVERIFY(m_dir.isValid());
    // The shape 3 x 2 x 2, twelve points, is the same one the proxies are given later.
    QVERIFY(writeSingleBlockGrid<double>(m_dir.filePath("double.x"), 3, 2, 2));
    QVERIFY(writeSingleBlockGrid<float>(m_dir.filePath("single.x"), 3, 2, 2));
    QVERIFY(writeTextFile(m_dir.filePath("notes.txt"), "not a grid\n"));
    // The layout names case-1.cgns, which is not written here, so the storage class has to be
    // chosen without that file.
    QVERIFY(writeTextFile(m_dir.filePath("case.fvlayout"), "FIELDVIEW LAYOUT 1\ncase-1.cgns\n"));
    QByteArray vertices;
    // Builds fixed-width records: a vertex number right-aligned in 9 columns, then the coordinates
    // padded to 54, which makes 63 characters and a newline.
    for (int n = 1; n <= 10; ++n)
        vertices += QByteArray::number(n).rightJustified(9) + QByteArray(" 0.5 0.25 0.125").leftJustified(54) + '\n';
    QVERIFY(writeTextFile(m_dir.filePath("case.vrt"), vertices));
}

void TestGridMask::freshProxyAnswersFromItsOwnFields()
{
    CGridMask proxy;
    proxy.setData(m_dir.filePath("double.x"), 0, IVector3D(3, 2, 2), IVector3D(1, 1, 1), true);
    QVERIFY(!proxy.isInitialized());
    // Until storage exists the proxy stands for itself, and -1 says that it has no memory item.
    QCOMPARE(proxy.getConcreteGrid(), static_cast<IGrid*>(&proxy));
    QCOMPARE(proxy.getMemoryItemId(), -1LL);
    QCOMPARE(proxy.getNodeCount(), 0LL);
    QVERIFY(proxy.getUsedGrids().isEmpty());
    QVERIFY(!proxy.is2D());
    QVERIFY(!proxy.isValid(1, 1, 1));
    QVERIFY(!proxy.getDoubleVec(AXIS_X));
    QVERIFY(!proxy.allocateMemory(4));
    // Nonzero values show that the overload with an output array leaves the array alone, whereas
    // the overload returning a vector gives zeros.
    double out[3] = {7, 8, 9};
    proxy.getP(qint64(1), qint64(1), qint64(1), out);
    QCOMPARE(DVector3D(out[0], out[1], out[2]), DVector3D(7, 8, 9));
    QCOMPARE(proxy.getP(qint64(0)), DVector3D(0, 0, 0));
    // Its own index arithmetic still answers.
    QCOMPARE(proxy.getMaxIndex(), IVector3D(3, 2, 2));
}

void TestGridMask::storageChosenByFileType_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("structured");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<int>("precision");
    QTest::newRow("structured double Plot3D") << "double.x" << true << "double" << 1;
    QTest::newRow("structured single Plot3D") << "single.x" << true << "single" << 0;
    // The same text file appears again below as unstructured. A structured grid falls back to
    // single precision, an unstructured one gets no storage at all.
    QTest::newRow("structured, unrecognised file") << "notes.txt" << true << "single" << 0;
    QTest::newRow("unstructured StarCD vertices") << "case.vrt" << false << "starcd" << 0;
    QTest::newRow("unstructured CGNS layout") << "case.fvlayout" << false << "cgns" << 0;
    QTest::newRow("unstructured, unrecognised file") << "notes.txt" << false << "none" << 0;
}

void TestGridMask::storageChosenByFileType()
{
    QFETCH(QString, file);
    QFETCH(bool, structured);
    QFETCH(QString, storage);
    QFETCH(int, precision);

    CGridMask proxy;
    const IVector3D dimension(3, 2, 2);
    const IVector3D offset(1, 1, 1);
    // Block 4 and id 17 are unlike any default, so finding them on the storage grid shows that
    // they were carried over.
    proxy.setData(m_dir.filePath(file), 4, dimension, offset, structured);
    proxy.setId(17);
    proxy.initializeGrid();
    QVERIFY(proxy.isInitialized());
    QCOMPARE(int(proxy.getPrecision()), precision);

    IGrid* concrete = proxy.getConcreteGrid();
    // Having found no storage still counts as initialised. A second call must leave the proxy as
    // its own concrete grid.
    if (storage == "none") {
        QCOMPARE(concrete, static_cast<IGrid*>(&proxy));
        QVERIFY(proxy.getUsedGrids().isEmpty());
        proxy.initializeGrid();
        QCOMPARE(proxy.getConcreteGrid(), static_cast<IGrid*>(&proxy));
        return;
    }
    // The last branch stands for "cgns", the one name left after "none" has returned above.
    const bool rightClass = storage == "double"   ? dynamic_cast<CGridDoublePrecision*>(concrete) != nullptr
                          : storage == "single" ? dynamic_cast<CGridSinglePrecision*>(concrete) != nullptr
                          : storage == "starcd" ? dynamic_cast<CGridStarCDASCII*>(concrete) != nullptr
                                                : dynamic_cast<CGridCGNS*>(concrete) != nullptr;
    QVERIFY(rightClass);
    QCOMPARE(concrete->getFileName(), m_dir.filePath(file));
    QCOMPARE(concrete->getBlockIndex(), 4LL);
    QCOMPARE(concrete->getDimension(), dimension);
    QCOMPARE(concrete->getOffset(), offset);
    QCOMPARE(concrete->getId(), 17LL);
    QVERIFY(concrete->getMemoryItemId() > 0);
    QCOMPARE(proxy.getMemoryItemId(), concrete->getMemoryItemId());
    // The list names the storage and not the proxy, since the storage is what holds the memory
    // item.
    QCOMPARE(proxy.getUsedGrids(), QVector<IGrid*>{concrete});

    // Forwarded: the proxy now reads through its storage.
    QVERIFY(concrete->allocateMemory(12));
    // Index 11 is the last of twelve points, and (3, 2, 2) maps to it: 2 + 3 * (1 + 2 * 1) = 11.
    concrete->setP(11, DVector3D(1, 2, 3));
    QCOMPARE(proxy.getP(IVector3D(3, 2, 2)), DVector3D(1, 2, 3));
    QVERIFY(proxy.isValid(3, 2, 2));
    QVERIFY(!proxy.is2D());

    // Initialising again must keep the storage, otherwise pointers handed out before would dangle.
    proxy.initializeGrid();
    QCOMPARE(proxy.getConcreteGrid(), concrete);
}

void TestGridMask::destroyingProxyReleasesStorage()
{
    // Held by pointer so that it can be destroyed in mid-test. The id is copied out first, as the
    // proxy cannot be asked for it afterwards.
    auto proxy = std::make_unique<CGridMask>();
    proxy->setData(m_dir.filePath("double.x"), 0, IVector3D(3, 2, 2), IVector3D(1, 1, 1), true);
    proxy->initializeGrid();
    const long long id = proxy->getMemoryItemId();
    QVERIFY(MemoryManager()->getMemoryItem(id, false));
    proxy.reset();
    QVERIFY(!MemoryManager()->getMemoryItem(id, false));
}

QTEST_GUILESS_MAIN(TestGridMask)
#include "tst_gridmask.moc"
