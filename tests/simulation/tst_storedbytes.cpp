// The bytes of every kept form stay as they are written today: each form's
// sample file (the fuzzing seeds, written by the program) is read and
// written back, and the bytes must come out unchanged. A stream version
// that moved with the Qt in use, or a reader and writer that drifted apart,
// fails here before a saved case, display or restart file reads differently.
#include "colormap/annotationcolormap.h"
#include "colormap/annotationtext.h"
#include "core/datapack.h"
#include "core/storedstream.h"
#include "simulation/analyzeitemblock.h"
#include "simulation/camera.h"
#include "simulation/layoutbytes.h"
#include "simulation/restartfile.h"
#include "simulation/simulationfile.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_storedbytes {

// Reads the bytes of one form and writes what was read; false when the
// reader refused them.
using RoundTrip = std::function<bool(const QByteArray& bytes, QByteArray& written)>;

} // namespace tst_storedbytes

// The macro specialises a Qt template, so it has to stand at global scope; that is why the
// namespace is closed above and opened again below. It also has to come before addColumn and
// QFETCH use the type, since they pass the function through the test table as a metatype.
Q_DECLARE_METATYPE(tst_storedbytes::RoundTrip)

namespace tst_storedbytes {

namespace {

// Builds the round trip for a class that loads and saves itself. Pack needs loadFromByteArray and
// saveToByteArray, and the caller supplies the factory because the constructors differ in their
// arguments.
template <class Pack> RoundTrip packRoundTrip(std::function<std::unique_ptr<Pack>()> make)
{
    // The factory is captured by value: it is a parameter of this function, and the lambda runs
    // later, from a table row, when that parameter is gone.
    return [make](const QByteArray& bytes, QByteArray& written) {
        // A new object for each call keeps values loaded for one row from reaching the bytes
        // written for the next, although several rows share one function.
        std::unique_ptr<Pack> pack = make();
        if (!pack->loadFromByteArray(bytes, 1.0))
            return false;
        written = pack->saveToByteArray();
        return true;
    };
}

RoundTrip caseFile()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        CSimulationFile::SContents contents;
        if (!CSimulationFile::fromByteArray(bytes, contents))
            return false;
        // The writer sees only what the reader put into contents. A value the reader drops
        // therefore shows up as changed bytes, provided the sample holds something other than what
        // the writer puts in its place.
        written = CSimulationFile::toByteArray(contents);
        return true;
    };
}

RoundTrip cameraBlock()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        QByteArray camera;
        DVector3D pivot;
        // The block carries two values, the camera's bytes and the pivot. Both must go back to the
        // writer, and the camera stays an undecoded byte array here; the separate camera row
        // covers decoding it.
        if (!CSimulationFile::readCameraBlock(bytes, camera, pivot))
            return false;
        written = CSimulationFile::cameraBlock(camera, pivot);
        return true;
    };
}

RoundTrip camera()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        SCamera camera;
        if (!camera.fromByteArray(bytes))
            return false;
        written = camera.toByteArray();
        return true;
    };
}

RoundTrip layout()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        SLayoutNode node;
        if (!CLayoutBytes::read(bytes, node))
            return false;
        written = CLayoutBytes::write(node);
        return true;
    };
}

RoundTrip simulationRestart()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        SSimulationRestart contents;
        // The restart readers return a status, not a bool, so every result other than READ_OK
        // counts as refused and leaves written empty.
        if (CRestartFile::readSimulation(bytes, contents) != CRestartFile::READ_OK)
            return false;
        written = CRestartFile::writeSimulation(contents);
        return true;
    };
}

RoundTrip completeRestart()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        SCompleteRestart contents;
        if (CRestartFile::readComplete(bytes, contents) != CRestartFile::READ_OK)
            return false;
        written = CRestartFile::writeComplete(contents);
        return true;
    };
}

RoundTrip analysisItems()
{
    return [](const QByteArray& bytes, QByteArray& written) {
        QVector<CAnalyzeItemBlock::SRecord> records;
        if (!CAnalyzeItemBlock::readBlock(bytes, records))
            return false;
        written = CAnalyzeItemBlock::writeBlock(records);
        return true;
    };
}

} // namespace

// Qt Test calls the slot ending in _data first to fill the table, then runs the slot of the same
// name once per row. A new stored form needs a round trip function and a row, not a new slot.
class TestStoredBytes : public QObject
{
    Q_OBJECT

private slots:
    void formsWriteBackTheirBytes_data();
    void formsWriteBackTheirBytes();
    void streamVersionIsFixed();
};

void TestStoredBytes::formsWriteBackTheirBytes_data()
{
    // The values streamed into each row must follow the order and types of these columns, and
    // QFETCH must use the same names and types.
    QTest::addColumn<QString>("seed");
    // The document seeds start with a byte that chooses the fuzzed reader.
    QTest::addColumn<int>("skip");
    QTest::addColumn<RoundTrip>("roundTrip");

    const RoundTrip pack = packRoundTrip<CDataPack>([] { return std::make_unique<CDataPack>(); });
    const RoundTrip document =
        packRoundTrip<CTestSimulation>([] { return std::make_unique<CTestSimulation>(); });
    const RoundTrip item = packRoundTrip<CTestBlockItem>([] { return std::make_unique<CTestBlockItem>(); });
    const RoundTrip legend =
        packRoundTrip<CAnnotationColormap>([] { return std::make_unique<CAnnotationColormap>(); });
    const RoundTrip text = packRoundTrip<CAnnotationText>([] { return std::make_unique<CAnnotationText>(QString()); });

    // With a skip of 1, a sample of 101 bytes hands the reader the last 100, and the comparison is
    // made against those 100 too.
    QTest::newRow("data pack, empty") << "fuzz_documentbytes/pack_empty" << 1 << pack;
    QTest::newRow("data pack, typed values and nested packs") << "fuzz_documentbytes/pack_typed_and_nested" << 1
                                                              << pack;
    QTest::newRow("document, empty") << "fuzz_documentbytes/simulation_empty" << 1 << document;
    QTest::newRow("document, a group of blocks") << "fuzz_documentbytes/simulation_group_of_blocks" << 1
                                                 << document;
    QTest::newRow("document item") << "fuzz_documentbytes/item_block" << 1 << item;
    QTest::newRow("case file with its camera") << "fuzz_documentbytes/container_with_camera" << 1 << caseFile();
    QTest::newRow("case file's camera block") << "fuzz_documentbytes/camera_block" << 1 << cameraBlock();
    QTest::newRow("camera") << "fuzz_documentbytes/camera" << 1 << camera();
    // From here on the samples hold nothing but the form itself, so the skip is 0.
    QTest::newRow("legend, default") << "fuzz_legendbytes/legend-default" << 0 << legend;
    QTest::newRow("legend, gradient") << "fuzz_legendbytes/legend-gradient" << 0 << legend;
    QTest::newRow("text annotation") << "fuzz_legendbytes/text" << 0 << text;
    QTest::newRow("layout, one pane") << "fuzz_layoutbytes/one-pane" << 0 << layout();
    QTest::newRow("layout, three panes") << "fuzz_layoutbytes/three-panes" << 0 << layout();
    QTest::newRow("document restart") << "fuzz_restartfile/simulation.srst" << 0 << simulationRestart();
    QTest::newRow("complete restart") << "fuzz_restartfile/three-panes.crst" << 0 << completeRestart();
    QTest::newRow("analysis items") << "fuzz_itemblock/two_items" << 0 << analysisItems();
}

void TestStoredBytes::formsWriteBackTheirBytes()
{
    QFETCH(QString, seed);
    QFETCH(int, skip);
    QFETCH(RoundTrip, roundTrip);
    // The path is joined from adjacent string literals, so ORVEL_SOURCE_DIR must be defined by the
    // build as a quoted string.
    QFile file(QStringLiteral(ORVEL_SOURCE_DIR "/fuzz/corpus/") + seed);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll().mid(skip);
    // Catches an empty sample, and one holding only the skipped byte, where mid(1) of a single
    // byte leaves nothing. Without it, a reader that accepts empty input and a writer that returns
    // none would pass.
    QVERIFY(!bytes.isEmpty());
    QByteArray written;
    QVERIFY2(roundTrip(bytes, written), "the kept bytes no longer read");
    if (written != bytes) {
        int at = 0;
        // The length test comes first so that at() is not called past the end. If 90 bytes are
        // written for 100 and those 90 agree, the loop stops at 90, the zero-based offset of the
        // first missing byte.
        while (at < qMin(written.size(), bytes.size()) && written.at(at) == bytes.at(at))
            ++at;
        QFAIL(qPrintable(QStringLiteral("written %1 bytes for %2, first different at %3")
                             .arg(written.size())
                             .arg(bytes.size())
                             .arg(at)));
    }
}

void TestStoredBytes::streamVersionIsFixed()
{
    // Every stream the kept forms are made with, whichever way it was opened.
    QByteArray bytes;
    // QCOMPARE needs both sides to have one type, hence the int around the enum value.
    QCOMPARE(CStoredStream(&bytes, QIODevice::WriteOnly).version(), int(QDataStream::Qt_5_15));
    QCOMPARE(CStoredStream(bytes).version(), int(QDataStream::Qt_5_15));
    // The cast gives the null pointer a type, so the constructor taking a device is the one
    // tested.
    QCOMPARE(CStoredStream(static_cast<QIODevice*>(nullptr)).version(), int(QDataStream::Qt_5_15));
    QCOMPARE(CStoredStream().version(), int(QDataStream::Qt_5_15));
}

} // namespace tst_storedbytes

using tst_storedbytes::TestStoredBytes;

// This defines main, so it stays outside the namespace; the using line above lets it take the
// class by its plain name.
QTEST_MAIN(TestStoredBytes)
#include "tst_storedbytes.moc"
