// Zone load files written by a Python struct script: loading with the ghost
// layers cleared, every damaged file refused leaving the object empty, the
// cropped and mirrored copies read back word by word, and the interior
// filled from a donor through interpolation records.
#include "model/interpolationdata.h"
#include "modules/nubra/items/loadfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace tst_nubraloadfile {

namespace {

// Gives each point a number that shows where it came from: field 1 at (3, 3, 3) is 1030303. It is
// never 0 for indices from 1, so a cleared value cannot be taken for a stored one. The script's
// files have to follow the same formula.
double value(qint64 f, qint64 i, qint64 j, qint64 k) { return 1000000.0 * f + 10000.0 * k + 100.0 * j + i; }

// Two layers on each side are ghosts. Of 5 layers only the third is interior; of 10, layers 3 to
// 8.
bool ghost(const IVector3D& n, qint64 i, qint64 j, qint64 k)
{
    return i <= 2 || i >= n.x - 1 || j <= 2 || j >= n.y - 1 || k <= 2 || k >= n.z - 1;
}

// A written file as its header words and its values.
struct SWritten
{
    QVector<qint64> header;
    QVector<double> values;
    IVector3D n;

    // A file that cannot be opened or has fewer than 64 bytes leaves the vectors empty, so the
    // comparisons on the header fail.
    explicit SWritten(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 64)
            return;
        header.resize(8);
        // The header is eight 8-byte integers, copied in the machine's own byte order. Words 1 to
        // 3 are the dimensions.
        std::memcpy(header.data(), bytes.constData(), 64);
        values.resize(int((bytes.size() - 64) / 8));
        std::memcpy(values.data(), bytes.constData() + 64, size_t(values.size()) * 8);
        n = IVector3D(header[1], header[2], header[3]);
    }
    double at(qint64 f, qint64 i, qint64 j, qint64 k) const
    {
        return values.at(int(f * n.x * n.y * n.z + (i - 1) + n.x * ((j - 1) + n.y * (k - 1))));
    }
};

} // namespace

class TestNubraLoadFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char* name) const { return m_dir.filePath(QStringLiteral("%1.load").arg(name)); }

    // The loaded value: the file's, or 0 in a ghost layer.
    static double loaded(const IVector3D& n, qint64 f, qint64 i, qint64 j, qint64 k)
    {
        return ghost(n, i, j, k) ? 0.0 : value(f, i, j, k);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QProcess script;
        // The source directory macro has to expand to a string literal, since it is joined with
        // the path at compile time. The script gets the temporary directory as its argument.
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_load_files.py"), m_dir.path()});
        QVERIFY(script.waitForFinished(60000));
        // The script's error output becomes the failure message. A failure here ends the run, as
        // the tests depend on its files.
        QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    }

    void loadsAndClearsGhostLayers()
    {
        CLoadFile file;
        QVERIFY(file.loadData(path("five")));
        QCOMPARE(file.getDimension(), IVector3D(5, 5, 5));
        QCOMPARE(file.getFieldCount(), qint64(2));
        QCOMPARE(file.getOffset(3, 3, 3), qint64(62));
        for (qint64 f = 0; f < 2; ++f)
            for (qint64 k = 1; k <= 5; ++k)
                for (qint64 j = 1; j <= 5; ++j)
                    for (qint64 i = 1; i <= 5; ++i) {
                        // One point of the 125 in each field is interior; the other 124 must read
                        // 0.
                        const double expected = i == 3 && j == 3 && k == 3 ? value(f, 3, 3, 3) : 0.0;
                        QCOMPARE(file.getField(f)[file.getOffset(i, j, k)], expected);
                    }
        // Loaded into the same object, so the two fields of the earlier file have to be replaced,
        // not added to.
        QVERIFY(file.loadData(path("one")));
        QCOMPARE(file.getFieldCount(), qint64(1));
        QCOMPARE(file.getDimension(), IVector3D(3, 3, 3));
        // An index past the last field gives a null pointer.
        QVERIFY(!file.getField(1));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"truncated", "marker", "zero", "remainder", "short", "headeronly", "thousand",
                                 "overflow", "huge", "missing"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QString, name);
        CLoadFile file;
        // A good file goes first: otherwise an object that was empty from the start would pass the
        // checks after the refusal.
        QVERIFY(file.loadData(path("ten")));
        QVERIFY(!file.loadData(m_dir.filePath(name + QStringLiteral(".load"))));
        QCOMPARE(file.getFieldCount(), qint64(0));
        QCOMPARE(file.getDimension(), IVector3D(0, 0, 0));
        // A directory is refused as well.
        QVERIFY(!file.loadData(m_dir.path()));
    }

    void cropSection()
    {
        CLoadFile five;
        QVERIFY(five.loadData(path("five")));
        const QString out = m_dir.filePath(QStringLiteral("crop.load"));
        // The range counts interior points, and the two ghost layers on both sides are added:
        // start to end + 4 in file layers. From 1 to 1 is thus the whole file of 5 layers.
        QVERIFY(five.writeCropSection(IVector3D(1, 1, 1), IVector3D(1, 1, 1), out));
        const SWritten whole(out);
        QCOMPARE(whole.header, QVector<qint64>({1, 5, 5, 5, 0, 0, 0, 0}));
        QCOMPARE(whole.values.size(), 2 * 125);
        QCOMPARE(whole.at(1, 3, 3, 3), value(1, 3, 3, 3));
        // The ghost layers are written as loading left them, zero, and not as the input file had
        // them.
        QCOMPARE(whole.at(1, 3, 3, 4), 0.0);

        CLoadFile ten;
        QVERIFY(ten.loadData(path("ten")));
        QVERIFY(ten.writeCropSection(IVector3D(2, 1, 1), IVector3D(4, 1, 1), out));
        const SWritten piece(out);
        QCOMPARE(piece.n, IVector3D(7, 5, 5));
        for (qint64 f = 0; f < 2; ++f)
            for (qint64 k = 1; k <= 5; ++k)
                for (qint64 j = 1; j <= 5; ++j)
                    for (qint64 i = 1; i <= 7; ++i)
                        QCOMPARE(piece.at(f, i, j, k), loaded(IVector3D(10, 5, 5), f, i + 1, j, k));

        // Ranges that do not fit: refused before a file is made.
        CLoadFile four;
        QVERIFY(four.loadData(path("four")));
        const QString refused = m_dir.filePath(QStringLiteral("refused.load"));
        // Even the smallest range needs 5 layers and this file is too small. The next two are
        // refused for a start below 1 and for an end before the start.
        QVERIFY(!four.writeCropSection(IVector3D(1, 1, 1), IVector3D(1, 1, 1), refused));
        QVERIFY(!ten.writeCropSection(IVector3D(0, 1, 1), IVector3D(4, 1, 1), refused));
        QVERIFY(!ten.writeCropSection(IVector3D(5, 1, 1), IVector3D(-10, 1, 1), refused));
        QVERIFY(!QFile::exists(refused));
    }

    void mirror_data()
    {
        QTest::addColumn<int>("face");
        QTest::newRow("I maximum") << int(FACE_IMAX);
        QTest::newRow("I minimum") << int(FACE_IMIN);
    }
    void mirror()
    {
        QFETCH(int, face);
        CLoadFile ten;
        QVERIFY(ten.loadData(path("ten")));
        const QString out = m_dir.filePath(QStringLiteral("mirror.load"));
        // The list names the fields whose sign flips in the mirrored half. Both halves drop the
        // two ghost layers at the mirror face, so 10 layers become 2 * (10 - 2) = 16.
        QVERIFY(ten.writeMirror(Face_e(face), out, {1}));
        const SWritten m(out);
        QCOMPARE(m.header, QVector<qint64>({1, 16, 5, 5, 0, 0, 0, 0}));
        QCOMPARE(m.values.size(), 2 * 16 * 25);
        // Maximum face: layers 1 to 8, then 8 down to 1. Minimum face: 10
        // down to 3, then 3 to 10. The mirrored half of field 1 is negated.
        const IVector3D n(10, 5, 5);
        for (qint64 f = 0; f < 2; ++f)
            for (qint64 k = 1; k <= 5; ++k)
                for (qint64 j = 1; j <= 5; ++j)
                    for (qint64 l = 1; l <= 16; ++l) {
                        const bool first = l <= 8;
                        // The original half comes first for a maximum face and second for a
                        // minimum face, so that the halves meet at the mirror.
                        const bool mirrored = face == FACE_IMAX ? !first : first;
                        qint64 source = 0;
                        if (face == FACE_IMAX)
                            source = first ? l : 17 - l;
                        else
                            source = first ? 11 - l : l - 6;
                        // A cleared value in the negated half becomes -0.0, which compares equal
                        // to 0.0.
                        const double sign = mirrored && f == 1 ? -1.0 : 1.0;
                        QCOMPARE(m.at(f, l, j, k), sign * loaded(n, f, source, j, k));
                    }
    }

    void mirrorNeedsThreeLayers()
    {
        CLoadFile flat;
        QVERIFY(flat.loadData(path("flat")));
        const QString out = m_dir.filePath(QStringLiteral("flatmirror.load"));
        QVERIFY(!flat.writeMirror(FACE_IMAX, out, {}));
        QVERIFY(!flat.writeMirror(Face_e(7), out, {}));
        QVERIFY(!QFile::exists(out));
        // Across J it has five.
        QVERIFY(flat.writeMirror(FACE_JMIN, out, {}));
        QCOMPARE(SWritten(out).n, IVector3D(2, 6, 5));
    }

    void interpolate()
    {
        CLoadFile target, donor;
        QVERIFY(target.loadData(path("one")));
        QVERIFY(donor.loadData(path("ten")));
        // Donor index (3, 1, 1) is the donor's point (5, 3, 3), which
        // loading keeps.
        SInterpolationData record;
        record.donorId = 7;
        // Donor indices count from the first interior point, two layers in, so 2 is added in each
        // direction.
        record.donorCell = IVector3D(3, 1, 1);
        // The record count must match the interior (1 x 1 x 1 of 3^3 is
        // empty: nothing happens at all).
        target.interpolateData(donor, &record, 1, 7);
        // The donor has two fields. A count that is still 1 shows that the target was not widened
        // either.
        QCOMPARE(target.getFieldCount(), qint64(1));

        // This file has a single interior point, (3, 3, 3), so exactly one record fits.
        QVERIFY(target.loadData(path("five")));
        // Wrong record count: both unchanged.
        SInterpolationData two[2];
        two[0] = two[1] = record;
        target.interpolateData(donor, two, 2, 7);
        QCOMPARE(target.getField(0)[target.getOffset(3, 3, 3)], value(0, 3, 3, 3));
        // Another donor: unchanged.
        target.interpolateData(donor, &record, 1, 8);
        QCOMPARE(target.getField(1)[target.getOffset(3, 3, 3)], value(1, 3, 3, 3));
        // A donor point outside the donor: skipped.
        SInterpolationData outside = record;
        // 9 + 2 = 11 is past the donor's 10 layers. The later -2 gives 0, just below the first.
        outside.donorCell = IVector3D(9, 1, 1);
        target.interpolateData(donor, &outside, 1, 7);
        QCOMPARE(target.getField(0)[target.getOffset(3, 3, 3)], value(0, 3, 3, 3));
        outside.donorCell = IVector3D(-2, 1, 1);
        target.interpolateData(donor, &outside, 1, 7);
        QCOMPARE(target.getField(0)[target.getOffset(3, 3, 3)], value(0, 3, 3, 3));
        // The matching record copies every field.
        target.interpolateData(donor, &record, 1, 7);
        for (qint64 f = 0; f < 2; ++f)
            QCOMPARE(target.getField(f)[target.getOffset(3, 3, 3)], value(f, 5, 3, 3));
        // The records fill the interior alone, and the ghost layers stay zero.
        QCOMPARE(target.getField(0)[target.getOffset(2, 3, 3)], 0.0);

        // A target with fewer fields gains zero fields up to the donor's.
        CLoadFile single;
        QVERIFY(single.loadData(path("fivesingle")));
        QCOMPARE(single.getFieldCount(), qint64(1));
        single.interpolateData(donor, &record, 1, 7);
        QCOMPARE(single.getFieldCount(), qint64(2));
        QCOMPARE(single.getField(0)[single.getOffset(3, 3, 3)], value(0, 5, 3, 3));
        QCOMPARE(single.getField(1)[single.getOffset(3, 3, 3)], value(1, 5, 3, 3));
        // The added field holds a value at the interior point only.
        QCOMPARE(single.getField(1)[single.getOffset(1, 1, 1)], 0.0);
    }
};

} // namespace tst_nubraloadfile

using tst_nubraloadfile::TestNubraLoadFile;
QTEST_MAIN(TestNubraLoadFile)
#include "tst_nubraloadfile.moc"
