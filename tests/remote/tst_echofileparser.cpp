// The echo file parser on echo files written here: its four sections and
// their options, the wall rule, paths resolved from the run's log folder,
// and the search for the newest echo file (times set by touch -d).
#include "remote/echofileparser.h"
#include "remote/logfileparser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_echofileparser {

namespace {

// QFile::open does not create folders, so mkpath runs first. WriteOnly truncates, so text from an
// earlier row at the same path is gone, and the QFile destructor flushes and closes before the
// caller parses. A partial write gives false.
bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The modification time the way a user sets it.
bool touch(const QString& path, const QString& when)
{
    // A missing touch program or a run past 30 seconds makes waitForFinished false. The exit
    // status and code then rule out a crash and a date that touch refused.
    QProcess touch;
    touch.start(QStringLiteral("touch"), {QStringLiteral("-d"), when, path});
    return touch.waitForFinished(30000) && touch.exitStatus() == QProcess::NormalExit && touch.exitCode() == 0;
}

// Turns each entry into one "name|prefix" string, so a whole list fits into a test column. A
// missing half stays visible: a name alone gives "only|", a prefix alone "|./log/p".
QStringList logs(const CEchoFileParser& parser)
{
    QStringList out;
    for (const SEchoLogFile& log : parser.m_logFiles)
        out << log.name + QLatin1Char('|') + log.prefix;
    return out;
}

// The third field shows the wall flag that the parser stored, "wall" or "-". The flag is checked
// through a full parse here, while walls() checks the rule alone.
QStringList bcs(const CEchoFileParser& parser)
{
    QStringList out;
    for (const SEchoBoundaryCondition& bc : parser.m_boundaryConditions)
        out << bc.name + QLatin1Char('|') + bc.type + QLatin1Char('|') + (bc.isWall ? "wall" : "-");
    return out;
}

QStringList blocks(const CEchoFileParser& parser)
{
    QStringList out;
    for (const SEchoUnsBlock& block : parser.m_unsBlocks)
        out << block.name + QLatin1Char('|') + block.cgnsPrefix;
    return out;
}

} // namespace

// All tests share one temporary folder. Those that search for files use their own subfolder
// ("search", "subfolders"), because a stray echo file there would change the result.
class TestEchoFileParser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void sections_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("plotPrefix");
        QTest::addColumn<QStringList>("logs");
        QTest::addColumn<QStringList>("bcs");
        QTest::addColumn<QStringList>("blocks");

        // The -prefix above the first section and the -name under --solve must both vanish. Blanks
        // and tabs around an option are trimmed: "   -prefix ./plot/run  " gives "./plot/run".
        QTest::newRow("a run's echo file")
            << QByteArray("Selka 4.2 echo\n-prefix ignored\n"
                          "--plot\n   -prefix ./plot/run  \n\n"
                          "--log\n\t-name residual\n\t-prefix ./log/residual\n"
                          "--bc\n -name Wall_body\n -type NoSlip\n"
                          "--bc\n -name inlet\n -type farfield\n"
                          "--uns\n -name wing\n -prefix.cgns ./plot/wing\n"
                          "--solve\n -name ignored\n")
            << "./plot/run" << QStringList{"residual|./log/residual"}
            << QStringList{"Wall_body|NoSlip|wall", "inlet|farfield|-"} << QStringList{"wing|./plot/wing"};
        // A carriage return left on the line would keep "--plot\r" from matching, or end up inside
        // "plot/run" and "Wall".
        QTest::newRow("CRLF lines") << QByteArray("--plot\r\n-prefix plot/run\r\n--bc\r\n-name a\r\n-type Wall\r\n")
                                    << "plot/run" << QStringList{} << QStringList{"a|Wall|wall"} << QStringList{};
        // A section line must match as a whole: neither "--plot -prefix a" nor "--bcs" opens a
        // known section. The options below them are dropped too, so "b" does not become the plot
        // prefix.
        QTest::newRow("text after a section name skips the section")
            << QByteArray("--plot -prefix a\n-prefix b\n--bcs\n-name c\n") << "" << QStringList{} << QStringList{}
            << QStringList{};
        // An option matches by its leading letters and the rest of the line is its value, so no
        // blank is needed: "-namewall2" gives the name "wall2". The type stays empty, so the name
        // does not make it a wall.
        QTest::newRow("-name followed by letters") << QByteArray("--bc\n-namewall2\n") << ""
                                                   << QStringList{} << QStringList{"wall2||-"} << QStringList{};
        QTest::newRow("BC without -name adds nothing, without -type no wall")
            << QByteArray("--bc\n-type wall\n--bc\n-name outlet\n") << "" << QStringList{}
            << QStringList{"outlet||-"} << QStringList{};
        // The wall flag follows the last type: "wall" and then "symmetry" ends as no wall. The
        // third --plot has no -prefix and leaves "b/y" standing.
        QTest::newRow("a repeated option overrides; the last plot prefix counts")
            << QByteArray("--plot\n-prefix a/x\n--bc\n-name one\n-name two\n-type wall\n-type symmetry\n"
                          "--plot\n-prefix b/y\n--plot\n-name none\n")
            << "b/y" << QStringList{} << QStringList{"two|symmetry|-"} << QStringList{};
        // Four --log sections give two entries. The one with only an unknown option and the empty
        // one at the end of the file are dropped.
        QTest::newRow("log entries need a name or a prefix")
            << QByteArray("--log\n-name only\n--log\n-prefix ./log/p\n--log\n-other x\n--log\n")
            << "" << QStringList{"only|", "|./log/p"} << QStringList{} << QStringList{};
        // Under --log the line matches the plain -prefix, so the value is the remainder ".cgns
        // ./x". Under --uns the longer keyword wins and gives "./y". The second block has no name
        // and is not added.
        QTest::newRow("-prefix.cgns is a keyword of --uns alone")
            << QByteArray("--log\n-prefix.cgns ./x\n--uns\n-prefix.cgns ./y\n-name b\n--uns\n-prefix.cgns ./z\n")
            << "" << QStringList{"|.cgns ./x"} << QStringList{} << QStringList{"b|./y"};
        QTest::newRow("no plot section") << QByteArray("--log\n-name a\n") << "" << QStringList{"a|"}
                                         << QStringList{} << QStringList{};
        QTest::newRow("empty file") << QByteArray() << "" << QStringList{} << QStringList{} << QStringList{};
    }

    void sections()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, plotPrefix);
        QFETCH(QStringList, logs);
        QFETCH(QStringList, bcs);
        QFETCH(QStringList, blocks);
        const QString file = path(QStringLiteral("run/log/case.echo"));
        // Each row overwrites the same file and uses a fresh parser, since a used one would keep
        // the entries of the row before.
        QVERIFY(writeText(file, text));
        CEchoFileParser parser;
        QVERIFY(parser.parse(file));
        QCOMPARE(parser.m_filePath, file);
        QCOMPARE(parser.m_directory, path(QStringLiteral("run/log")));
        QCOMPARE(parser.m_plotPrefix, plotPrefix);
        // The fetched variables logs, bcs and blocks hide the helper functions of the same names,
        // hence the namespace in front.
        QCOMPARE(tst_echofileparser::logs(parser), logs);
        QCOMPARE(tst_echofileparser::bcs(parser), bcs);
        QCOMPARE(tst_echofileparser::blocks(parser), blocks);
        // The plot folder is the run's "plot" folder for "./plot/run".
        QCOMPARE(parser.getPlotDirectory().isEmpty(), plotPrefix.isEmpty());
    }

    // An echo file past the log limit is refused, unread, and says why.
    void tooLarge()
    {
        const QString file = path(QStringLiteral("huge/log/case.echo"));
        QVERIFY(writeText(file, QByteArray("--plot\n-prefix ./plot/run\n")));
        QFile grown(file);
        // The file still starts with a valid --plot section, so the empty prefix below shows that
        // nothing was parsed. The limit is 268435456 bytes, and one more gives the 268435457 in
        // the message.
        QVERIFY(grown.resize(CLogFileParser::kMaxFileSize + 1));
        CEchoFileParser parser;
        QVERIFY(!parser.parse(file));
        QVERIFY(parser.m_plotPrefix.isEmpty());
        QCOMPARE(parser.m_error, CLogFileParser::sizeRefusal(file));
        QVERIFY(parser.m_error.contains(QStringLiteral("268435457 bytes")));
    }

    void paths()
    {
        const QString file = path(QStringLiteral("run/log/case.echo"));
        QVERIFY(writeText(file, "--plot\n-prefix ./plot/run\n--log\n-prefix ./log/residual\n--log\n-name x\n"));
        CEchoFileParser parser;
        // Before a parse a path stays as it is.
        QCOMPARE(parser.resolvePath(QStringLiteral("./plot/run")), QStringLiteral("./plot/run"));
        QVERIFY(parser.getPlotDirectory().isEmpty());
        QVERIFY(parser.parse(file));
        const QString run = path(QStringLiteral("run"));
        QCOMPARE(parser.getPlotDirectory(), run + "/plot");
        // Paths start at the parent of the folder that holds the echo file: for run/log/case.echo
        // that is run, so "./plot/run" and "plot/run" both become run/plot/run. An absolute path
        // is returned unchanged.
        QCOMPARE(parser.resolvePath(QStringLiteral("./plot/run")), run + "/plot/run");
        QCOMPARE(parser.resolvePath(QStringLiteral("plot/run")), run + "/plot/run");
        QCOMPARE(parser.resolvePath(QStringLiteral("/data/plot/run")), QStringLiteral("/data/plot/run"));
        // Just one leading "./" is removed; the second stays in the result, as the path is not
        // cleaned further.
        QCOMPARE(parser.resolvePath(QStringLiteral("././x")), run + "/./x");
        QCOMPARE(parser.m_logFiles.value(0).path, run + "/log/residual");
        // An entry without a prefix has no path.
        QCOMPARE(parser.m_logFiles.value(1).path, QString());

        // A second parse on the same object appends to every list.
        QVERIFY(parser.parse(file));
        // The file has two --log sections, so two parses give 2 + 2 = 4 entries. A caller that
        // wants one file's entries needs a new parser.
        QCOMPARE(parser.m_logFiles.size(), 4);
        // A missing file changes nothing.
        QVERIFY(!parser.parse(path(QStringLiteral("run/log/gone.echo"))));
        QCOMPARE(parser.m_filePath, file);
        QCOMPARE(parser.m_logFiles.size(), 4);
    }

    void walls_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("wall");
        QTest::newRow("Wall_Adiabatic") << "Wall_Adiabatic" << true;
        QTest::newRow("NoSlip") << "NoSlip" << true;
        QTest::newRow("Inviscid.Wall") << "Inviscid.Wall" << true;
        QTest::newRow("impermeable surface") << "impermeable surface" << true;
        // The row's value is in capitals, so it also checks that case is ignored.
        QTest::newRow("inviscid") << "INVISCID" << true;
        QTest::newRow("symmetry") << "symmetry" << false;
        QTest::newRow("farfield") << "farfield" << false;
        // Containing "noslip" is not enough: here it follows "farfield_" and the type is no wall.
        QTest::newRow("noslip later in the name") << "farfield_noslip" << false;
        QTest::newRow("empty") << "" << false;
    }

    void walls()
    {
        QFETCH(QString, type);
        QFETCH(bool, wall);
        QCOMPARE(CEchoFileParser::isWallBCType(type), wall);
    }

    void newestEchoFile()
    {
        const QString folder = path(QStringLiteral("search"));
        const QString older = folder + "/b.echo";
        const QString newer = folder + "/a-2.echo";
        for (const QString& file : {older, newer, folder + "/.hidden.echo", folder + "/notes.txt"})
            QVERIFY(writeText(file, "--plot\n"));
        // The newer file sorts first by name and the older one last, so times and names can be
        // told apart once the times are made equal below.
        QVERIFY(touch(older, QStringLiteral("2021-03-01 10:00:00")));
        QVERIFY(touch(newer, QStringLiteral("2021-03-02 10:00:00")));
        // The hidden file and the text file get the latest times of all. If the search took either
        // into account, it would win.
        QVERIFY(touch(folder + "/.hidden.echo", QStringLiteral("2022-01-01 00:00:00")));
        QVERIFY(touch(folder + "/notes.txt", QStringLiteral("2022-01-01 00:00:00")));
        QCOMPARE(CEchoFileParser::findMostRecentEchoFile(folder), newer);
        // Equal times: the first name.
        QVERIFY(touch(older, QStringLiteral("2021-03-02 10:00:00")));
        QCOMPARE(CEchoFileParser::findMostRecentEchoFile(folder), newer);
        // Shows that the tie is broken with case: 'A' comes before 'a'. With case ignored,
        // "a-2.echo" would come first, since '-' sorts before '.'.
        QVERIFY(writeText(folder + "/A.echo", "--plot\n"));
        QVERIFY(touch(folder + "/A.echo", QStringLiteral("2021-03-02 10:00:00")));
        QCOMPARE(CEchoFileParser::findMostRecentEchoFile(folder), folder + "/A.echo");
        QCOMPARE(CEchoFileParser::findEchoFile(folder), folder + "/A.echo");

        QVERIFY(CEchoFileParser::findMostRecentEchoFile(path(QStringLiteral("missing"))).isEmpty());
        QVERIFY(CEchoFileParser::findEchoFile(path(QStringLiteral("missing"))).isEmpty());
    }

    void echoFileInSubfolders()
    {
        // Only subfolders hold echo files: the newest of the first subfolder
        // by name, not the newest of all; hidden ones and deeper levels are
        // not searched.
        const QString run = path(QStringLiteral("subfolders"));
        const QString first = run + "/b-log/run.echo";
        const QString second = run + "/c-log/run.echo";
        // Both decoys sort before "b-log", so a search that entered hidden folders or went two
        // levels down would meet them first.
        for (const QString& file : {first, second, run + "/.a-hidden/run.echo", run + "/a-deep/x/run.echo"})
            QVERIFY(writeText(file, "--plot\n"));
        QVERIFY(touch(first, QStringLiteral("2020-05-01 08:00:00")));
        QVERIFY(touch(second, QStringLiteral("2021-05-01 08:00:00")));
        // findMostRecentEchoFile looks in the given folder alone; findEchoFile falls back to the
        // subfolders when that finds nothing.
        QCOMPARE(CEchoFileParser::findMostRecentEchoFile(run), QString());
        QCOMPARE(CEchoFileParser::findEchoFile(run), first);
        // One in the folder itself wins, however old.
        QVERIFY(writeText(run + "/own.echo", "--plot\n"));
        QVERIFY(touch(run + "/own.echo", QStringLiteral("2001-01-01 00:00:00")));
        QCOMPARE(CEchoFileParser::findEchoFile(run), run + "/own.echo");
    }
};

} // namespace tst_echofileparser

using tst_echofileparser::TestEchoFileParser;

QTEST_GUILESS_MAIN(TestEchoFileParser)
#include "tst_echofileparser.moc"
