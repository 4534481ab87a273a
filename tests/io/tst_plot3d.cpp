// Plot3D reading primitives: byte reversal, integers and record markers in
// the width and order of a descriptor, default descriptors of file types,
// and the index of ASCII block offsets.
#include "io/asciifiles.h"
#include "io/plot3d.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <cstring>

// Checks the Plot3D reading primitives on hand-made bytes, default descriptors, the ASCII offset
// index and one temporary file. Each slot ending in _data supplies the rows for the slot named
// without that suffix, which Qt Test runs once per row. The slots share no state, since each one
// builds its own descriptor, index or stream, so they can run singly or in another order.
class TestPlot3D : public QObject
{
    Q_OBJECT

private slots:
    void swapping();
    void readingIntegersAndMarkers_data();
    void readingIntegersAndMarkers();
    void defaultDescriptors_data();
    void defaultDescriptors();
    void asciiOffsets();
    void readingValuesInPieces_data();
    void readingValuesInPieces();
};

void TestPlot3D::swapping()
{
    uint32_t a = 0x01020304u;
    plot3dSwap32(&a);
    QCOMPARE(a, 0x04030201u);
    uint64_t b = 0x0102030405060708ull;
    plot3dSwap64(&b);
    QCOMPARE(b, 0x0807060504030201ull);
    uint32_t values[3] = {0x11223344u, 0xAABBCCDDu, 0x01000000u};
    plot3dSwapRange(values, 3, 4);
    QCOMPARE(values[2], 1u);
    // Width 2 must leave the data alone. Three 2-byte items would lie in values[0] and half of
    // values[1], so the final check on values[0] is the one that would notice: 0x44332211 would
    // have become 0x33441122.
    plot3dSwapRange(values, 3, 2);
    QCOMPARE(values[2], 1u);
    // Zero and negative counts must return without touching memory; values[0] keeps the reversed
    // 0x44332211 from the first range swap.
    plot3dSwapRange32(values, 0);
    plot3dSwapRange64(values, -4);
    QCOMPARE(values[0], 0x44332211u);
}

void TestPlot3D::readingIntegersAndMarkers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("intSize");
    QTest::addColumn<int>("markerSize");
    QTest::addColumn<int>("swap");
    QTest::addColumn<long long>("integer");
    QTest::addColumn<long long>("marker");
    // The explicit length 8 keeps the embedded zero bytes, at which a plain C string would end. fe
    // ff ff ff is 0xfffffffe in little-endian order, so the sign has to survive the widening to
    // long long.
    QTest::newRow("4-byte little-endian, negative") << QByteArray("\xfe\xff\xff\xff\x0c\0\0\0", 8) << 4 << 4 << 0
                                                   << -2LL << 12LL;
    // Swapped, the first four bytes give 0x00000102 = 258 and the last four 0x18 = 24. A swap flag
    // of 1 means the opposite of the host's order, so these rows expect a little-endian host.
    QTest::newRow("4-byte big-endian") << QByteArray("\0\0\x01\x02\0\0\0\x18", 8) << 4 << 4 << 1 << 258LL << 24LL;
    QTest::newRow("8-byte big-endian, 8-byte marker")
        << QByteArray("\xff\xff\xff\xff\xff\xff\xff\xfd\0\0\0\0\0\0\0\x30", 16) << 8 << 8 << 1 << -3LL << 48LL;
    // Two bytes cannot fill a 4-byte integer, so the caller's fallback of -99 comes back, and the
    // marker reports -1.
    QTest::newRow("short file: fallback and -1") << QByteArray("\x01\x02", 2) << 4 << 4 << 0 << -99LL << -1LL;
    QTest::newRow("no markers: -1 without reading") << QByteArray("\x05\0\0\0", 4) << 4 << 0 << 0 << 5LL << -1LL;
}

void TestPlot3D::readingIntegersAndMarkers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, intSize);
    QFETCH(int, markerSize);
    QFETCH(int, swap);
    QFETCH(long long, integer);
    QFETCH(long long, marker);

    SPlot3DFormat format;
    format.intSize = uint8_t(intSize);
    format.recordMarkerSize = uint8_t(markerSize);
    format.byteSwap = uint8_t(swap);
    // The integer first, then (from the start again) the rest as a marker.
    FILE* file = fmemopen(bytes.data(), size_t(bytes.size()), "rb");
    // The stream reads straight from the buffer of bytes, which therefore has to stay alive and
    // unchanged until fclose.
    QVERIFY(file);
    QCOMPARE(plot3dReadInt(file, format, -99), integer);
    const long long afterInt = std::ftell(file);
    QCOMPARE(plot3dReadUnf(file, format), marker);
    // With a marker size of 0 the -1 must cost no input, or the data after it would be read from
    // the wrong place.
    if (markerSize == 0)
        QCOMPARE(std::ftell(file), afterInt);
    std::rewind(file);
    long long pair[2] = {0, 0};
    // The batch read succeeds when both integers are present. With 4 bytes and a width of 4 it
    // returns false, yet pair[0] still receives the 5 that was there.
    QCOMPARE(plot3dReadInts(file, format, 2, pair), bytes.size() >= 2 * intSize);
    if (bytes.size() >= intSize)
        QCOMPARE(pair[0], integer);
    std::fclose(file);
}

void TestPlot3D::defaultDescriptors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    // valid ascii swap int real marker multi 3d iblank
    QTest::newRow("3D multi unformatted double grid") << 2 << "1 0 0 4 8 4 1 1 0";
    // The marker size is 0 for ASCII types as well as for plain binary ones; the unformatted rows
    // are the ones with 4.
    QTest::newRow("3D single ASCII double grid") << 11 << "1 1 0 4 8 0 0 1 0";
    QTest::newRow("2D single binary single grid, iblank") << 41 << "1 0 0 4 4 0 0 0 1";
    QTest::newRow("structured CGNS") << 42 << "1 0 0 4 8 0 1 1 0";
    QTest::newRow("StarCD ASCII") << 45 << "1 1 0 4 4 0 0 0 0";
    QTest::newRow("unstructured CGNS") << 46 << "1 0 0 4 4 0 0 0 0";
    QTest::newRow("3D double multi unformatted Q") << 49 << "1 0 0 4 8 4 1 1 0";
    // Differs from type 49 in the 3D flag alone.
    QTest::newRow("2D double multi unformatted Q") << 81 << "1 0 0 4 8 4 1 0 0";
    QTest::newRow("2D single single-block binary B") << 108 << "1 0 0 4 4 0 0 0 1";
}

void TestPlot3D::defaultDescriptors()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    const SPlot3DFormat f = plot3dDefaultFormat(FileType_e(type));
    // Joining the nine fields into one string makes a failed comparison print the whole
    // descriptor, in the column order noted above the rows.
    const QString actual = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(f.valid).arg(f.ascii).arg(f.byteSwap).arg(f.intSize).arg(f.realSize)
                               .arg(f.recordMarkerSize).arg(f.multiBlock).arg(f.is3D).arg(f.iblank);
    QCOMPARE(actual, expected);
}

void TestPlot3D::asciiOffsets()
{
    CASCIIFiles files;
    files.Offset(QStringLiteral("a.x"), {10, 200, 3000});
    QCOMPARE(files.Offset(QStringLiteral("a.x"), 2), 3000LL);
    // An index past the end, a negative index and an unknown file all answer -1 and never an
    // offset.
    QCOMPARE(files.Offset(QStringLiteral("a.x"), 5), -1LL);
    QCOMPARE(files.Offset(QStringLiteral("a.x"), -1), -1LL);
    QCOMPARE(files.Offset(QStringLiteral("b.x"), 0), -1LL);
    // Storing again replaces the list and does not extend it: index 0 now gives 7, and index 1,
    // which held 200, gives -1.
    files.Offset(QStringLiteral("a.x"), {7}, true, false);
    QCOMPARE(files.Offset(QStringLiteral("a.x"), 0), 7LL);
    QCOMPARE(files.Offset(QStringLiteral("a.x"), 1), -1LL);
    QVERIFY(files.contains(QStringLiteral("a.x"), true, false));
    // The two flags are part of the key, so the same path under other flags is a separate entry.
    QVERIFY(!files.contains(QStringLiteral("a.x"), true, true));
}

void TestPlot3D::readingValuesInPieces_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<long long>("pieceBytes");
    QTest::addColumn<long long>("firstCount");
    QTest::addColumn<long long>("secondCount");
    QTest::addColumn<bool>("fits");
    // A file of 12 header bytes, then 3000 values: 1.5 v + 0.25 at value v,
    // written in the other byte order when swap is set.
    QTest::newRow("doubles, one piece") << 8 << false << kPlot3DReadPiece << 1000LL << 2000LL << true;
    // 64 bytes hold 8 doubles, so the ranges split into 125 and 250 pieces.
    QTest::newRow("doubles in pieces of 64 bytes on threads, swapped") << 8 << true << 64LL << 1000LL << 2000LL
                                                                         << true;
    // 30 bytes hold 7 whole floats and 2 spare bytes. 1234 values make 176 full pieces and a last
    // one of 2, so a piece must be rounded down to whole values.
    QTest::newRow("floats in pieces of 30 bytes (7 values each)") << 4 << false << 30LL << 1234LL << 1766LL << true;
    // The empty range's target is one past the end of the array, so nothing may be written through
    // it.
    QTest::newRow("floats swapped, empty first range") << 4 << true << 100LL << 0LL << 3000LL << true;
    // 1000 + 2001 is one value more than the file holds, and the call must report failure.
    QTest::newRow("second range past the end") << 8 << false << 64LL << 1000LL << 2001LL << false;
}

void TestPlot3D::readingValuesInPieces()
{
    QFETCH(int, width);
    QFETCH(bool, swap);
    QFETCH(long long, pieceBytes);
    QFETCH(long long, firstCount);
    QFETCH(long long, secondCount);
    QFETCH(bool, fits);
    const int total = 3000;
    QByteArray bytes(12, '\x7f');
    for (int v = 0; v < total; ++v) {
        unsigned char word[8];
        const double value = 1.5 * v + 0.25;
        // The values are multiples of 0.25 up to 4498.75, which a float holds exactly.
        const float single = float(value);
        std::memcpy(word, width == 8 ? static_cast<const void*>(&value) : static_cast<const void*>(&single),
                    size_t(width));
        for (int b = 0; b < width; ++b)
            bytes.append(char(word[swap ? width - 1 - b : b]));
    }
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    // Without the flush the bytes could still sit in Qt's buffer when the file is opened a second
    // time by name.
    QVERIFY(file.flush());
    FILE* stream = std::fopen(QFile::encodeName(file.fileName()).constData(), "rb");
    QVERIFY(stream);
    QCOMPARE(std::fseek(stream, 5, SEEK_SET), 0);

    // No value in the file is negative, so an element left at -1 was not read.
    QVector<double> doubles(int(firstCount + secondCount), -1.0);
    QVector<float> floats(int(firstCount + secondCount), -1.0f);
    void* target = width == 8 ? static_cast<void*>(doubles.data()) : static_cast<void*>(floats.data());
    // The two ranges in the other order in memory than in the file.
    SPlot3DValueRange ranges[2];
    ranges[0].offset = 12;
    // With 1000 and 2000 doubles, range 0 goes from byte 12 to element 2000, and range 1 from byte
    // 8012 to element 0.
    ranges[0].values = static_cast<char*>(target) + secondCount * width;
    ranges[0].count = firstCount;
    ranges[1].offset = 12 + firstCount * width;
    ranges[1].values = target;
    ranges[1].count = secondCount;
    const bool read = plot3dReadValues(stream, ranges, 2, width, swap, pieceBytes);
    // The stream's own position is left where it was.
    QCOMPARE(std::ftell(stream), 5L);
    std::fclose(stream);
    QCOMPARE(read, fits);
    if (!fits)
        return;
    for (long long n = 0; n < firstCount + secondCount; ++n) {
        // Undoes that exchange: for 1000 and 2000 values, element 0 holds value 1000 and element
        // 2000 holds value 0.
        const long long v = n < secondCount ? firstCount + n : n - secondCount;
        const double expected = 1.5 * double(v) + 0.25;
        if (width == 8)
            QCOMPARE(doubles[int(n)], expected);
        else
            QCOMPARE(floats[int(n)], float(expected));
    }
    // A null stream is refused, and so is a width other than 4 or 8, here 2, even on an open
    // stream.
    QVERIFY(!plot3dReadValues(nullptr, ranges, 2, width, swap));
    QVERIFY(!plot3dReadValues(stdin, ranges, 2, 2, swap));
}

QTEST_GUILESS_MAIN(TestPlot3D)
#include "tst_plot3d.moc"
