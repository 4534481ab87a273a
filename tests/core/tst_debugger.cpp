// The debug log: level filter from the preferences, time and delta stamps,
// output to a log file or through the Qt message handler, and whole lines
// when several threads write at once.

#include "core/debugger.h"
#include "core/preferences.h"

#include <QtTest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QDateTime>

#include <thread>
#include <vector>

namespace {

QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Keeps warnings in g_warnings for the tests to look at; messages of other types go on to the
// handler that was installed before.
void captureWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
    else
        g_previousHandler(type, context, message);
}

void setDebugLevel(long long level)
{
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), level, 0LL);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as no lines, so the checks that nothing was written hold
    // whether or not the log file exists.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The newline ending the last line leaves an empty piece after the split: "a\nb\n" gives "a",
    // "b" and "". An empty file gives one empty piece, removed too.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The tests share m_dir, so each one, and each row of levelFilter, names its own log file and
// reads back only its own lines.
class TestDebugger : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Runs before each test and each data row, so a level set by one row does not reach the
        // next.
        setDebugLevel(0);
        g_warnings.clear();
    }

    void levelFilter_data()
    {
        QTest::addColumn<qlonglong>("setting"); // -2: the key absent
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        // A message is written when its level is at most the setting: 2 passes at setting 2 but
        // not at 1, and 0 does not pass at -1.
        QTest::newRow("absent setting, level 0") << -2LL << 0 << true;
        QTest::newRow("absent setting, level 2") << -2LL << 2 << false;
        QTest::newRow("setting 2, level 2") << 2LL << 2 << true;
        QTest::newRow("setting 1, level 2") << 1LL << 2 << false;
        QTest::newRow("negative setting silences level 0") << -1LL << 0 << false;
    }

    void levelFilter()
    {
        CDebugger log;
        QFETCH(qlonglong, setting);
        QFETCH(int, level);
        QFETCH(bool, written);
        if (setting != -2)
            setDebugLevel(setting);
        const QString path = m_dir.filePath(QStringLiteral("filter %1.log").arg(QTest::currentDataTag()));
        log.setFileName(path);
        log.Debug(QStringLiteral("message"), DebugLevel_e(level), false, false);
        QCOMPARE(readLines(path), written ? QStringList{QStringLiteral("message")} : QStringList());

    }

    void stampsInLogFile()
    {
        CDebugger log;
        // A path with a blank inside is used as given; only its ends are trimmed.
        const QString path = m_dir.filePath(QStringLiteral("with blank.log"));
        log.setFileName(QStringLiteral("  ") + path + QStringLiteral(" "));
        QCOMPARE(log.getFileName(), path);

        const long long before = QDateTime::currentMSecsSinceEpoch();
        // Filtered at setting 0 although it asks for both stamps. Had it started the delta clock,
        // the next line would carry a DT, and the anchored pattern for "first" would not match.
        log.Debug(QStringLiteral("skipped"), DebugLevelHigh, true, true);
        // Asks for a delta too, but has no earlier stamp to measure from, so only T is expected.
        log.Debug(QStringLiteral("first"), DebugLevelLow, true, true);
        QThread::msleep(30);
        log.Debug(QStringLiteral("second"), DebugLevelLow, false, true);
        log.Debug(QStringLiteral("plain"), DebugLevelLow, false, false);
        const long long after = QDateTime::currentMSecsSinceEpoch();

        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 3);
        // The filtered message neither appears nor starts the delta clock.
        const QRegularExpressionMatch first =
            QRegularExpression(QStringLiteral("^first T: (\\d+)$")).match(lines[0]);
        QVERIFY2(first.hasMatch(), qPrintable(lines[0]));
        const long long stamp = first.captured(1).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
        const QRegularExpressionMatch second =
            QRegularExpression(QStringLiteral("^second DT: (\\d+)$")).match(lines[1]);
        QVERIFY2(second.hasMatch(), qPrintable(lines[1]));
        // The delta runs from "first", so it covers the 30 ms sleep between the two calls.
        QVERIFY(second.captured(1).toLongLong() >= 30);
        QCOMPARE(lines[2], QStringLiteral("plain"));
    }

    void warningsWithoutFile()
    {
        CDebugger log;
        const QString path = m_dir.filePath(QStringLiteral("idle.log"));
        log.setFileName(path);
        // A name of blanks only trims to nothing and turns the file off again: the messages go to
        // the Qt handler and idle.log gets no line.
        log.setFileName(QStringLiteral("   "));
        g_previousHandler = qInstallMessageHandler(captureWarnings);
        log.Debug(QStringLiteral("to the handler"), DebugLevelLow, true, false);
        log.Debug(QStringLiteral("too detailed"), DebugLevelHigh, false, false);
        // Put back before the checks, because a failing QCOMPARE returns from the test at once and
        // would leave captureWarnings installed.
        qInstallMessageHandler(g_previousHandler);
        QCOMPARE(g_warnings.size(), 1);
        // The handler receives the text in quotes, unlike the bare line expected in a log file.
        QVERIFY2(QRegularExpression(QStringLiteral("^\"to the handler T: \\d+\"$")).match(g_warnings[0]).hasMatch(),
                 qPrintable(g_warnings[0]));
        QVERIFY(readLines(path).isEmpty());
    }

    void unopenableFileFallsBackToWarnings()
    {
        CDebugger log;
        // The folder does not exist, so the file cannot be created; the name then reads back empty
        // and output goes to the handler.
        log.setFileName(m_dir.filePath(QStringLiteral("missing/folder/x.log")));
        QCOMPARE(log.getFileName(), QString());
        g_previousHandler = qInstallMessageHandler(captureWarnings);
        log.Debug(QStringLiteral("still seen"), DebugLevelLow, false, false);
        qInstallMessageHandler(g_previousHandler);
        QCOMPARE(g_warnings, QStringList{QStringLiteral("\"still seen\"")});
    }

    void threadsWriteWholeLines()
    {
        const QString path = m_dir.filePath(QStringLiteral("threads.log"));
        CDebugger log;
        log.setFileName(path);
        const int threadCount = 8;
        const int perThread = 300;
        // Standard threads: ThreadSanitizer follows their joins, unlike
        // those inside the uninstrumented Qt.
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // t is copied, since the loop changes it while the thread runs; log is shared by
            // reference and outlives the threads, which are joined below.
            threads.emplace_back([t, &log] {
                for (int i = 0; i < perThread; ++i)
                    log.Debug(QStringLiteral("thread %1 message %2 %3").arg(t).arg(i).arg(QString(40, QLatin1Char('x'))),
                              DebugLevelLow, true, true);
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), threadCount * perThread);
        // Anchored at both ends, so a line cut short or mixed with another fails. DT is optional
        // because the first stamped line has no predecessor.
        const QRegularExpression whole(QStringLiteral("^thread (\\d) message (\\d+) x{40} T: \\d+( DT: \\d+)?$"));
        QSet<QString> seen;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = whole.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            seen.insert(m.captured(1) + QLatin1Char('/') + m.captured(2));
        }
        // 2,400 lines with 2,400 different keys such as "3/17" mean that no message was lost or
        // written twice.
        QCOMPARE(seen.size(), threadCount * perThread);
    }

    void singleInstance()
    {
        QVERIFY(Debugger() != nullptr);
        QCOMPARE(Debugger(), Debugger());
    }
};

QTEST_GUILESS_MAIN(TestDebugger)
#include "tst_debugger.moc"
