// Display-state files: the current JSON form, the older forms, the binary
// form with damaged streams, invalid text, the mirror conversions, the copy
// limit, backup and export names, and the files a display copy may replace.
#include "simulation/displaystate/displaystatefile.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Writes the three fields back to back, big-endian: 8 bytes for the double, then each array as a
// 4-byte length followed by its bytes. "DISP" and "CAM" thus give 8 + 4 + 4 + 4 + 3 = 23 bytes. A
// null array is written as the length 0xFFFFFFFF with no bytes after it. The rows that cut or
// extend the result count their offsets from this layout.
QByteArray binaryForm(double version, const QByteArray& display, const QByteArray& camera)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << version << display << camera;
    return bytes;
}
} // namespace

// Qt Test runs the private slots and calls a slot's _data partner first to fill the table it
// fetches from. No slot leaves anything for another: files go into a QTemporaryDir that is removed
// when the slot returns.
class TestDisplayStateFile : public QObject
{
    Q_OBJECT

private slots:
    // Every row fills all columns, but parse() compares only part of them: nothing beyond the
    // error text when ok is false, and no marker, mirror or sector for the binary form. A version
    // of -1.0 is expected where the key is absent or not a number, and sector 4 where no override
    // sets it.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<double>("version");
        QTest::addColumn<QString>("displayMarker"); // "marker" of the display object
        QTest::addColumn<bool>("mirrorX");
        QTest::addColumn<qint64>("sectorX");

        QTest::newRow("current form with overrides")
            << QByteArray(R"({"userCustomSettings": {"mirror.X": true, "periodicMirror.sectorX": 3.9},
                              "version": 1, "viewer": {}, "viewportDisp": {"marker": "v"}})")
            << true << false << 1.0 << "v" << true << qint64(3);
        // Rounding down would give -3 here; the fraction has to be dropped on both sides of zero.
        QTest::newRow("negative sectors truncate toward zero")
            << QByteArray(R"({"userCustomSettings": {"periodicMirror.sectorX": -2.5}, "viewportDisp": {}})")
            << true << false << -1.0 << "" << false << qint64(-2);
        // The first byte is a space, so the form cannot be told by looking for a brace at offset
        // 0.
        QTest::newRow("legacy disp key, no version, white space first")
            << QByteArray(" \n\t{\"disp\": {\"marker\": \"old\"}}") << true << false << -1.0 << "old" << false
            << qint64(4);
        QTest::newRow("viewportDisp wins over disp")
            << QByteArray(R"({"version": 1, "disp": {"marker": "old"}, "viewportDisp": {"marker": "new"}})") << true
            << false << 1.0 << "new" << false << qint64(4);
        // The string "1" is not converted, and it does not make the file invalid either.
        QTest::newRow("version that is not a number")
            << QByteArray(R"({"version": "1", "viewportDisp": {}})") << true << false << -1.0 << "" << false
            << qint64(4);
        QTest::newRow("binary form") << binaryForm(1.5, "DISP", "CAM") << true << true << 1.5 << "" << false
                                     << qint64(4);
        QTest::newRow("invalid JSON") << QByteArray("{\"version\": ") << false << false << 0.0 << "" << false
                                      << qint64(4);
        QTest::newRow("top-level array") << QByteArray("[{}]") << false << false << 0.0 << "" << false << qint64(4);
        // The full stream has 8 + 4 + 100 + 4 + 3 = 119 bytes. The first 40 hold the version, the
        // length 100 and only 28 of the 100 bytes it announces.
        QTest::newRow("binary form cut inside the display bytes")
            << binaryForm(1.0, QByteArray(100, 'x'), "CAM").left(40) << false << false << 0.0 << "" << false
            << qint64(4);
        QByteArray huge;
        {
            QDataStream stream(&huge, QIODevice::WriteOnly);
            // The integer stands where the display length belongs and no byte follows, so the
            // whole input is 12 bytes long. The claimed length must be refused against what the
            // stream really holds.
            stream << 1.0 << quint32(0x7FFFFFF0);
        }
        QTest::newRow("binary form claiming 2 GB") << huge << false << false << 0.0 << "" << false << qint64(4);
        // Keeps the version, the length 1 and the "D": 13 bytes, so even the camera's length field
        // is absent.
        QTest::newRow("binary form without camera")
            << binaryForm(1.0, "D", "C").left(8 + 4 + 1) << false << false << 0.0 << "" << false << qint64(4);
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(bool, binary);
        QFETCH(double, version);
        QFETCH(QString, displayMarker);
        QFETCH(bool, mirrorX);
        QFETCH(qint64, sectorX);
        CDisplayStateFile::SContents contents;
        QString error;
        // The bytes come from the row, so no file has to exist at this path; it is there to be
        // found again in the error text.
        QCOMPARE(CDisplayStateFile::parse(bytes, "/tmp/a.disp", contents, error), ok);
        if (!ok) {
            QCOMPARE(error, QString("Invalid display file format:\n/tmp/a.disp"));
            return;
        }
        QCOMPARE(contents.isBinary, binary);
        QCOMPARE(contents.version, version);
        // Fixed values suffice, since the one valid binary row is built from "DISP" and "CAM".
        if (binary) {
            QCOMPARE(contents.displayBytes, QByteArray("DISP"));
            QCOMPARE(contents.cameraBytes, QByteArray("CAM"));
            return;
        }
        // A missing key reads as an empty string, which is why rows without a marker expect "".
        QCOMPARE(contents.display.value("marker").toString(), displayMarker);
        QCOMPARE(mirrorStateFromJson(contents.mirror).mirrorX, mirrorX);
        QCOMPARE(periodicMirrorStateFromJson(contents.periodic).sectorX, sectorX);
        QVERIFY(contents.overrideErrors.isEmpty());
    }

    // 1000 sectors on each of two axes ask for far more than 16384 copies. The file still parses;
    // the excess is reported as a single override error and the periodic settings are not taken
    // over.
    void copyLimitIsAnOverrideError()
    {
        const QByteArray bytes = R"({"userCustomSettings": {"periodicMirror.X": true, "periodicMirror.sectorX": 1000,
                                     "periodicMirror.Y": true, "periodicMirror.sectorY": 1000}, "viewportDisp": {}})";
        CDisplayStateFile::SContents contents;
        QString error;
        QVERIFY(CDisplayStateFile::parse(bytes, "p", contents, error));
        QCOMPARE(contents.overrideErrors.size(), 1);
        QVERIFY(contents.overrideErrors[0].contains("16384"));
        QCOMPARE(periodicMirrorStateFromJson(contents.periodic).periodicX, false);
    }

    // Takes a state through build, writeFile and parse and expects it back. The fractions used,
    // such as 0.25, are exact in binary, so they can be compared with ==.
    void writtenFileReadsBack()
    {
        SMirrorState mirror;
        mirror.mirrorY = true;
        mirror.offsetY = 0.25;
        SPeriodicMirrorState periodic;
        periodic.periodicZ = true;
        periodic.sectorZ = 12;
        const QJsonObject display{{"coordinateSurfaces", QJsonArray{QJsonObject{
                                                            {"selectable", QJsonObject{{"planeValue", 2.0}}}}}}};
        const QByteArray text = CDisplayStateFile::build(display, mirrorStateToJson(mirror),
                                                         periodicMirrorStateToJson(periodic), QJsonObject(), 1.0, true);
        // Top-level keys in written order, four-space indentation.
        const int a = text.indexOf("\"userCustomSettings\""), b = text.indexOf("\"userCustomSettings_comment\""),
                  c = text.indexOf("\"version\""), d = text.indexOf("\"viewer\""), e = text.indexOf("\"viewportDisp\"");
        // indexOf gives -1 for a missing key, so this chain checks presence as well as order. The
        // closing quote in the search text keeps "userCustomSettings" from matching the longer
        // comment key.
        QVERIFY(a > 0 && a < b && b < c && c < d && d < e);
        QVERIFY(text.contains("\n    \"version\": 1"));
        QVERIFY(!CDisplayStateFile::build(display, {}, {}, {}, 1.0, false).contains("userCustomSettings_comment"));

        QTemporaryDir dir;
        const QString path = dir.filePath("state.disp");
        QVERIFY(CDisplayStateFile::writeFile(path, text));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        CDisplayStateFile::SContents contents;
        QString error;
        QVERIFY(CDisplayStateFile::parse(file.readAll(), path, contents, error));
        const SMirrorState m = mirrorStateFromJson(contents.mirror);
        // mirrorX was never set and must come back false, so one axis does not leak into another.
        QVERIFY(m.mirrorY && !m.mirrorX && m.offsetY == 0.25);
        QCOMPARE(periodicMirrorStateFromJson(contents.periodic).sectorZ, qint64(12));
        QCOMPARE(contents.display, display);
        // The parent directory does not exist: writeFile reports failure and does not create it.
        QVERIFY(!CDisplayStateFile::writeFile(dir.filePath("missing/state.disp"), text));
    }

    // A copy under a name the user chose replaces a display file of any
    // form, and nothing else: the file is kept byte for byte and the reason
    // given.
    void whatACopyReplaces_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<bool>("replaced");
        const QByteArray written =
            CDisplayStateFile::build(QJsonObject{{"blocks", QJsonArray()}}, {}, {}, {}, 1.0, true);
        QTest::newRow("a display file written here") << written << true;
        QTest::newRow("an older file with \"disp\"") << QByteArray(" {\"disp\": {}}") << true;
        QTest::newRow("binary form") << binaryForm(1.5, "DISP", "CAM") << true;
        // Both lengths are 0xFFFFFFFF, 16 bytes in all; null blocks still make a complete file.
        QTest::newRow("binary form with null blocks") << binaryForm(1.0, QByteArray(), QByteArray()) << true;
        // The stream must end with the camera bytes, so a 24th byte is enough to refuse it. The
        // grid row rests on the same rule: its 8-byte signature reads as the version, then come
        // length 0, length 4 with "abcd", and 9 bytes are left over.
        QTest::newRow("binary form and a byte more") << binaryForm(1.5, "DISP", "CAM") + "x" << false;
        // An HDF5 signature whose next bytes read as two blocks, then more:
        // the start of a CGNS grid.
        QTest::newRow("CGNS grid") << QByteArray("\x89HDF\r\n\x1a\n\0\0\0\0\0\0\0\x04" "abcdHDF5 data", 8 + 8 + 4 + 9)
                                   << false;
        QTest::newRow("JSON without a display") << QByteArray(R"({"zones": []})") << false;
        QTest::newRow("text") << QByteArray("the user's notes\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void whatACopyReplaces()
    {
        QFETCH(QByteArray, old);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath("chosen");
        {
            // The block closes the file, so all bytes are on disk before the path is examined and
            // written again.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        // The check and the writer must agree on each row, since both are compared with the same
        // column.
        QCOMPARE(CDisplayStateFile::isDisplayFile(path), replaced);
        const QByteArray copy = "{\"viewportDisp\": {}}";
        QString reason;
        QCOMPARE(CDisplayStateFile::writeCopy(path, copy, &reason), replaced);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), replaced ? copy : old);
        const QString refusal = "it is not a display file, and a display file replaces only a display file";
        QCOMPARE(reason, replaced ? QString() : refusal);
        // Where no file is, the copy is written.
        QVERIFY(CDisplayStateFile::writeCopy(dir.filePath("new.disp"), copy));
    }

    // A backup name moves on to a numbered one when the file exists, unless the callback says that
    // file may be replaced. The files written between the calls are therefore part of the test,
    // and their order matters.
    void names()
    {
        QTemporaryDir dir;
        // One-digit month, day, hour, minute and second show that each is padded to two digits.
        const QDateTime time(QDate(2026, 3, 4), QTime(9, 5, 7));
        const auto never = [](const QString&) { return false; };
        const QString first = CDisplayStateFile::backupFileName(dir.path(), time, never);
        QCOMPARE(first, dir.path() + "/2026-03-04~09:05:07~analyze.disp");
        QVERIFY(CDisplayStateFile::writeFile(first, "{}"));
        // Another case's backup of that second is kept; one of the same case
        // is replaced.
        const QString second = CDisplayStateFile::backupFileName(dir.path(), time, never);
        QCOMPARE(second, dir.path() + "/2026-03-04~09:05:07~analyze~002.disp");
        // The character after "analyze" decides: '.' (0x2E) sorts before '~' (0x7E).
        QVERIFY(second > first); // later backups of one second still sort after
        QVERIFY(CDisplayStateFile::writeFile(second, "{}"));
        // Both names exist now. The callback refuses the first and accepts the second, so no ~003
        // is made.
        QCOMPARE(CDisplayStateFile::backupFileName(dir.path(), time, [&](const QString& taken) { return taken == second; }),
                 second);
        QCOMPARE(CDisplayStateFile::backupFileName(dir.path(), time, [](const QString&) { return true; }), first);
        QVERIFY(CDisplayStateFile::backupFileName(QString(), time, never).isEmpty());
        // Export names have dashes in the time where backup names have colons.
        QCOMPARE(CDisplayStateFile::exportFileName("/d", time), QString("/d/2026-03-04~09-05-07~display.disp"));
        QCOMPARE(CDisplayStateFile::exportPathWithSuffix("/d/view"), QString("/d/view.disp"));
        QCOMPARE(CDisplayStateFile::exportPathWithSuffix("/d/view.DISP"), QString("/d/view.DISP"));
        // A foreign suffix is kept and .disp added after it; only .disp itself, in either case,
        // counts as present.
        QCOMPARE(CDisplayStateFile::exportPathWithSuffix("/d/view.json"), QString("/d/view.json.disp"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayStateFile)
#include "tst_displaystatefile.moc"
