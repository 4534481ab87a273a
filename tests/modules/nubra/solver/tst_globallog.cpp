// The global log's section cuts, its output-file definitions and the prefix
// search of the run loader (against a linear scan of random sorted lists).
#include "modules/nubra/solver/globallog.h"
#include "modules/nubra/solver/solver.h"

#include <QtTest>
#include <algorithm>
#include <random>

namespace tst_globallog {

// Feeds hand-written line lists to CGlobalLog and compares the sections, output-file records and
// search positions it returns with expected values. Records are flattened to text by describe(),
// so one string comparison covers every field of every record. The prefix search runs first on
// fixed rows and then on random sorted lists, where linearStart() supplies the right answer. The
// last two tests leave the log aside and check the combined flag of CSolver, through its getter
// and through the bytes it saves.
const QString kOut = QStringLiteral("###### Out ######");
const QString kEnd = QStringLiteral("##################################");

QString ijk(const IVector3D& v) { return QStringLiteral("%1,%2,%3").arg(v.x).arg(v.y).arg(v.z); }

// One line per record: every field, in the record's order.
QString describe(const QVector<SOutputFileRecord>& records)
{
    // The compact letters are the field keys of the expected strings in outputFiles_data(), so a
    // change to this format has to be made in those rows too.
    QStringList out;
    for (const SOutputFileRecord& r : records) {
        QStringList zones;
        // The three zone lists run in parallel: zone k takes its bounds from entry k of both
        // corner lists, so these must be at least as long as the name list.
        for (int k = 0; k < r.zoneNames.size(); ++k)
            zones << QStringLiteral("%1[%2..%3]").arg(r.zoneNames.at(k), ijk(r.ijkMinList.at(k)), ijk(r.ijkMaxList.at(k)));
        // Chained arg() calls fill the lowest marker still left in the text, including markers
        // that an earlier argument brought in. A fixture name containing something like %1 would
        // therefore shift all later fields.
        out << QStringLiteral("%1 t%2 p%3 {%4} c%5 (%6) comb%7 ow%8 s%9 e%10 f%11 w%12")
                   .arg(r.name)
                   .arg(r.type)
                   .arg(r.position)
                   .arg(zones.join(QLatin1Char(' ')))
                   .arg(int(r.hasContainList))
                   .arg(r.functionFileNames.join(QLatin1Char('|')))
                   .arg(int(r.isCombined))
                   .arg(r.overwrite)
                   .arg(int(r.hasStart))
                   .arg(int(r.hasEnd))
                   .arg(r.firstStep)
                   .arg(r.writeEveryAmount);
    }
    // No records give an empty string, which is what the "empty section" row expects.
    return out.join(QLatin1Char('\n'));
}

// Gives the index of the first entry with the prefix, or -1 when there is none. It needs no sorted
// list, so it can judge the search independently of the ordering.
qint64 linearStart(const QString& prefix, const QStringList& list)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).startsWith(prefix))
            return i;
    return -1;
}

class TestGlobalLog : public QObject
{
    Q_OBJECT

private slots:
    // The header searched for is "## H" in each row. The expected list leaves out the header line
    // and the line that ends the section.
    void section_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("endMarkers");
        QTest::addColumn<QStringList>("exceptions");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("header twice: the second is an ordinary line")
            << QStringList{"x", "## H ##", "a", "## H ##", "b", "#####", "c"} << QStringList{"#####"} << none
            << QStringList{"a", "## H ##", "b"};
        // The header line contains the end marker as well, but the search for the end begins on
        // the line after it. The blanks around "a" stay, so lines are returned untrimmed.
        QTest::newRow("end marker on the header line itself") << QStringList{"## H #####", " a ", "#####"}
                                                             << QStringList{"#####"} << none << QStringList{" a "};
        // The first "# Transformations for" line matches the second end marker, but it also
        // contains "convert I" and is kept as content. The "y" line matches the same marker
        // without an exception and closes the section after "r".
        QTest::newRow("exceptions keep a marker line, others end")
            << QStringList{"## H", "# Transformations for z convert I", "r", "# Transformations for y", "s"}
            << QStringList{"#############", "# Transformations for"}
            << QStringList{"convert I", "convert J", "convert K"}
            << QStringList{"# Transformations for z convert I", "r"};
        QTest::newRow("no end line: to the end of the log")
            << QStringList{"## H", "a", "", "b"} << QStringList{"#####"} << none << QStringList{"a", "", "b"};
        QTest::newRow("no markers: to the end of the log")
            << QStringList{"## H", "#####", "b"} << none << none << QStringList{"#####", "b"};
        // A missing header, a header on the last line and a section that ends at once all give the
        // same empty list, so a caller cannot tell them apart by the result.
        QTest::newRow("header missing") << QStringList{"a", "b"} << QStringList{"#"} << none << none;
        QTest::newRow("header on the last line") << QStringList{"a", "## H"} << QStringList{"#"} << none << none;
        QTest::newRow("section ending at once") << QStringList{"## H", "#####", "a"} << QStringList{"#####"} << none
                                                << none;
        QTest::newRow("case-sensitive header") << QStringList{"## h", "a"} << QStringList{"#"} << none << none;
    }
    void section()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, endMarkers);
        QFETCH(QStringList, exceptions);
        QFETCH(QStringList, expected);
        CGlobalLog log;
        log.setLineList(lines);
        QCOMPARE(log.getGlobalLogSection(QStringLiteral("## H"), endMarkers, exceptions), expected);
        // The form with two separate markers takes no exceptions, so only rows without them can be
        // repeated through it. value() gives an empty QString past the end of the list, where at()
        // would assert, so rows with one marker or none can run here too.
        if (exceptions.isEmpty() && endMarkers.size() <= 2)
            QCOMPARE(log.getGlobalLogSection(QStringLiteral("## H"), endMarkers.value(0), endMarkers.value(1)),
                     expected);
    }

    void prefixSearch_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<qint64>("expected");
        // Both bounds lie outside the one-entry list, so the result 2 + 1 = 3 has to come from the
        // bounds alone, without reading an entry.
        QTest::newRow("first > last: last + 1") << QStringList{"a"} << "a" << qint64(5) << qint64(2) << qint64(3);
        QTest::newRow("one entry that starts with it") << QStringList{"abc"} << "ab" << qint64(0) << qint64(0)
                                                       << qint64(0);
        QTest::newRow("one entry sorting above it") << QStringList{"b"} << "ab" << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("one entry sorting below it") << QStringList{"a"} << "ab" << qint64(0) << qint64(0) << qint64(1);
        // "b" sorts before both entries, yet the result is 1 and not the insertion point 0. When
        // nothing matches, the index only says where to look, so a caller must still test the
        // entry found there with startsWith().
        QTest::newRow("two entries, first above: last")
            << QStringList{"c", "d"} << "b" << qint64(0) << qint64(1) << qint64(1);
        // "out" at index 2 is shorter than the prefix "out-" and does not match, so the first hit
        // is index 3.
        QTest::newRow("match in the middle")
            << QStringList{"a", "b", "out", "out-1", "out-2", "z"} << "out-" << qint64(0) << qint64(5) << qint64(3);
        QTest::newRow("case-sensitive order: upper case first")
            << QStringList{"DOVIDEZ-out", "Out", "out-1"} << "out" << qint64(0) << qint64(2) << qint64(2);
    }
    void prefixSearch()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, prefix);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(qint64, expected);
        QCOMPARE(CGlobalLog::searchPrefixStartIndex(prefix, list, first, last), expected);
    }

    // A forward scan from the returned index finds the same entries as a
    // linear scan, for random sorted lists and prefixes present or not.
    void prefixSearchMatchesLinearScan()
    {
        // A fixed seed makes a failing round repeat on the next run. The distributions may draw
        // differently under another standard library, so the lists are not the same on all
        // platforms.
        std::mt19937 random(20261218);
        // Five letters and short words make duplicates and shared beginnings frequent. The mix of
        // cases, a digit and "-" exercises the character order.
        const QString letters = QStringLiteral("ab-0Z");
        // The length may be 0, so empty words occur both as list entries and as prefixes.
        auto word = [&](int maxLength) {
            QString w;
            const int length = std::uniform_int_distribution<int>(0, maxLength)(random);
            for (int i = 0; i < length; ++i)
                w += letters.at(std::uniform_int_distribution<int>(0, letters.size() - 1)(random));
            return w;
        };
        for (int round = 0; round < 10000; ++round) {
            QStringList list;
            const int size = std::uniform_int_distribution<int>(1, 24)(random);
            for (int i = 0; i < size; ++i)
                list << word(5);
            // The list must be in the case-sensitive order that the search relies on; a
            // locale-aware or case-insensitive sort would break its precondition.
            std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseSensitive) < 0;
            });
            // Every third round cuts the prefix from an entry of the list, so a match surely
            // exists; the other rounds may have none. The size is at least 1, which keeps the
            // modulo valid.
            const QString prefix = round % 3 == 0 ? list.at(int(random() % unsigned(size))).left(2) : word(3);
            const qint64 expected = linearStart(prefix, list);
            qint64 index = CGlobalLog::searchPrefixStartIndex(prefix, list, 0, list.size() - 1);
            // An index equal to the list size is allowed and means that no entry is left to scan.
            // The range check has to come before the at() call below.
            QVERIFY(index >= 0 && index <= list.size());
            // Without a match the exact index is left open, because it need not be the insertion
            // point; it only must not point at an entry with the prefix.
            if (expected < 0) {
                QVERIFY2(index == list.size() || !list.at(int(index)).startsWith(prefix),
                         qPrintable(list.join(' ') + " / " + prefix));
            } else {
                // In a sorted list the matches stand side by side, so hitting the first one
                // exactly means a forward scan misses none.
                QVERIFY2(index == expected, qPrintable(list.join(' ') + " / " + prefix));
            }
        }
    }

    // The expected texts are in the format of describe(), one line per record. A step field such
    // as "start:end:100" shows up as s1 e1 w100, and "5:end:10" as e1 f5 w10.
    void outputFiles_data()
    {
        QTest::addColumn<QStringList>("section");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty section") << QStringList() << QString();
        // "I=1,33" gives minimum 1 and maximum 33, and with J and K the corners 1,2,1 and 33,17,9.
        // The names a and b come from the contain line, and c from the fn line is appended to
        // them.
        QTest::newRow("full definition with zones and contain list")
            << QStringList{"# p3d:out ; node ; do.overwrite ; x ; y ; start:end:100 #",
                           "  zone: wing ; I=1,33 ; J=2,17 ; K=1,9",
                           "\tcontain: a, b ; separated",
                           "fn: extra : c"}
            << "out t0 p1 {wing[1,2,1..33,17,9]} c1 (a|b|c) comb0 ow1 s1 e1 f0 w100";
        QTest::newRow("seven fields: last is the step field; table kind from field 6")
            << QStringList{"tab:loads ; cell ; do.all ; x ; y ; horizontal ; 5:end:10"}
            << "loads t1 p2 {} c0 () comb1 ow3 s0 e1 f5 w10";
        // A step field of two parts, "1:2", leaves the first step and the interval at 0.
        QTest::newRow("six fields, not p3d and not horizontal: vertical")
            << QStringList{"tab:v ; nodes ; Do ; x ; y ; 1:2"} << "v t2 p1 {} c0 () comb1 ow0 s0 e0 f0 w0";
        QTest::newRow("field 1 without ':' has no name")
            << QStringList{"p3d ; node ; do ; x ; y ; end"} << " t0 p1 {} c0 () comb1 ow0 s0 e1 f0 w0";
        // A short definition keeps its whole first field as the name, hence "res:a" with the
        // colon. The four-part step field of "q" sets nothing, and the third line adds no record.
        QTest::newRow("short definitions before any full one")
            << QStringList{"res:a ; cell ; start:end:7", "q ; node ; 1:2:3:4", "sub ; nodes ; x"}
            << "res:a t0 p2 {} c0 () comb1 ow0 s1 e1 f0 w7\nq t0 p1 {} c0 () comb1 ow0 s0 e0 f0 w0";
        QTest::newRow("three fields after a full definition open nothing")
            << QStringList{"p3d:f ; node ; do ; x ; y ; z", "g ; node ; 1"} << "f t0 p1 {} c0 () comb1 ow0 s0 e0 f0 w0";
        // "b" opens no record, so the zone line still belongs to "a". "I=4" sets both corners to
        // 4, "J=1,,2" skips the empty part and gives 1 to 2, and "K=x" gives 0.
        QTest::newRow("'!' stops a short definition; then ignored as a sub-line")
            << QStringList{"a ; cell ; 1", "b ; node ; !1", "zone: z ; I=4 ; J=1,,2 ; K=x"}
            << "a t0 p2 {z[4,1,0..4,2,0]} c0 () comb1 ow0 s0 e0 f0 w0";
        QTest::newRow("sub-lines before the first record are ignored")
            << QStringList{"zone: z ; I=1 ; J=1 ; K=1", "contain: a", "fn: b", "n ; cell ; 1"}
            << "n t0 p2 {} c0 () comb1 ow0 s0 e0 f0 w0";
        QTest::newRow("contain list ending in ',' keeps an empty name")
            << QStringList{"n ; node ; 1", "contain: a,"} << "n t0 p1 {} c1 (a|) comb1 ow0 s0 e0 f0 w0";
        QTest::newRow("end marker stops the section")
            << QStringList{"n ; node ; 1", "#############", "m ; node ; 1"} << "n t0 p1 {} c0 () comb1 ow0 s0 e0 f0 w0";
    }
    void outputFiles()
    {
        QFETCH(QStringList, section);
        QFETCH(QString, expected);
        CGlobalLog log;
        // The definition after the closing line is a trap: reading beyond the section would add a
        // record "n" to the result.
        log.setLineList(QStringList{"header", kOut} + section + QStringList{kEnd, "n ; node ; 1"});
        QCOMPARE(describe(log.extractOutputFileData()), expected);
        // The same lines without the "Out" header must give no records, however valid the
        // definitions are.
        log.setLineList(section);
        QVERIFY(log.extractOutputFileData().isEmpty());
    }

    void isCombinedSetting()
    {
        CSolver solver;
        // Without any output file the getter answers true, which is the default.
        QVERIFY(solver.getOutputFileIsCombined(0));
        solver.setOutputFileIsCombined(0, false); // no output file: nothing stored
        QVERIFY(solver.getOutputFileIsCombined(0));
        solver.addOutputFile(false);
        solver.setOutputFileIsCombined(0, false);
        QVERIFY(!solver.getOutputFileIsCombined(0));
        solver.setOutputFileIsCombined(0, true);
        QVERIFY(solver.getOutputFileIsCombined(0));
    }

    // Only false is stored; a position without an output file stores nothing
    // (no "Output.-1" entry that would read as a file of its own).
    void isCombinedSettingStoresNothingElse()
    {
        CSolver solver;
        solver.addOutputFile(false);
        // The saved bytes also reveal stored entries that no getter reports.
        const QByteArray fresh = solver.saveToByteArray();
        solver.setOutputFileIsCombined(0, true);
        QCOMPARE(solver.saveToByteArray(), fresh);
        // The one output file has position 0, so these are the position before it, the one right
        // after it and one further away.
        for (const qint64 position : {qint64(-1), qint64(1), qint64(7)}) {
            solver.setOutputFileIsCombined(position, false);
            QCOMPARE(solver.getOutputFileCount(), qint64(1));
            QCOMPARE(solver.saveToByteArray(), fresh);
        }
        solver.setOutputFileIsCombined(0, false);
        // Shows that a stored false does change the bytes; without this the equal comparisons
        // above would prove nothing.
        QVERIFY(solver.saveToByteArray() != fresh);
        QVERIFY(!solver.getOutputFileIsCombined(0));
        // Setting true again removes the stored false, so the document returns to its first bytes.
        solver.setOutputFileIsCombined(0, true);
        QCOMPARE(solver.saveToByteArray(), fresh);
    }
};

} // namespace tst_globallog

using tst_globallog::TestGlobalLog;

// The Q_OBJECT class is defined in this .cpp, so the generated moc file has to be included after
// it, or the test class would lack its meta-object.
QTEST_MAIN(TestGlobalLog)
#include "tst_globallog.moc"
