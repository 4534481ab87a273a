// The column log parser on tables laid out as the unstructured solvers
// write them: columns from the hyphen runs of the first separator, titles
// joined over header lines, rows with stars, words, gaps and repeats, and
// the files that have no such layout.
#include "remote/logfileparser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_logfileparser {

namespace {

// What rows holds for a cell without a number. A literal 999999 in the log gives the same value,
// so only textRows tells the two apart.
const double kNone = 999999.0;

// A line with the cells at the columns of kSeparator: widths 5, 10 and 10
// after the first character.
QString line(QChar first, const QStringList& cells)
{
    // These widths must match the hyphen runs of kSeparator. With one character in front and one
    // blank between cells, the columns start at 1, 7 and 18.
    const int widths[3] = {5, 10, 10};
    QString text(first);
    for (int c = 0; c < cells.size() && c < 3; ++c) {
        if (c > 0)
            text += QLatin1Char(' ');
        // The last cell is not padded, so a line may end inside its column. leftJustified does not
        // cut a longer cell, so a cell wider than its column would shift the ones after it.
        text += c + 1 < cells.size() ? cells.at(c).leftJustified(widths[c]) : cells.at(c);
    }
    return text;
}

QString title(const QStringList& cells) { return line(QLatin1Char('#'), cells); }
QString data(const QStringList& cells) { return line(QLatin1Char(' '), cells); }

// Serves both as the line that defines the columns and as the one that closes the titles.
const QString kSeparator = QStringLiteral("#----- ---------- ----------");

using Rows = QVector<QVector<double>>;
using Texts = QVector<QStringList>;

} // namespace

class TestLogFileParser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void tables_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QVector<bool>>("numeric");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<Rows>("rows");

        // Of the two equal rows in sequence one is dropped, but the same row after step 3 is kept,
        // so only neighbours are compared. The blank line adds no row. "diverged" has no number:
        // its cell becomes kNone and the whole column counts as not numeric.
        QTest::newRow("titles over two lines; stars, words and repeats")
            << QStringList{QStringLiteral("# Selka convergence"),
                           kSeparator,
                           title({"step", "residual", "lift"}),
                           title({"", "density", "coeff"}),
                           kSeparator,
                           data({"1", "1.0e-1", "0.5"}),
                           data({"2", "5.0e-2", "0.6*"}),
                           data({"2", "5.0e-2", "0.6*"}),
                           QStringLiteral("   "),
                           data({"3", "diverged", "0.7"}),
                           data({"2", "5.0e-2", "0.6*"})}
            << true << QStringList{"step", "residual density", "lift coeff"} << QVector<bool>{true, false, true}
            << Texts{{"1", "1.0e-1", "0.5"}, {"2", "5.0e-2", "0.6"}, {"3", "diverged", "0.7"}, {"2", "5.0e-2", "0.6"}}
            << Rows{{1, 0.1, 0.5}, {2, 0.05, 0.6}, {3, kNone, 0.7}, {2, 0.05, 0.6}};
        // The data row is well formed, yet with no second separator neither rows nor column names
        // are returned.
        QTest::newRow("one separator is invalid, data or not")
            << QStringList{kSeparator, data({"1", "2", "3"})} << false << QStringList{} << QVector<bool>{} << Texts{}
            << Rows{};
        QTest::newRow("no separator") << QStringList{QStringLiteral("# ----"), data({"1"})} << false
                                      << QStringList{} << QVector<bool>{} << Texts{} << Rows{};
        // A column without a title is named by its position, counted from 1.
        QTest::newRow("rows above the first separator count; no titles")
            << QStringList{data({"7", "8", "9"}), kSeparator, kSeparator} << true
            << QStringList{"Column 1", "Column 2", "Column 3"} << QVector<bool>{true, true, true}
            << Texts{{"7", "8", "9"}} << Rows{{7, 8, 9}};
        // With no rows nothing speaks against a column, so all three count as numeric.
        QTest::newRow("separators and titles, no rows")
            << QStringList{kSeparator, title({"a", "b", "c"}), kSeparator} << true << QStringList{"a", "b", "c"}
            << QVector<bool>{true, true, true} << Texts{} << Rows{};
        // The star is removed and leaves an empty text without a number. The line " 2" ends before
        // the second column starts, so its missing cells are filled in and each row keeps three
        // entries.
        QTest::newRow("a lone star, a short row and a literal 999999")
            << QStringList{kSeparator, kSeparator, data({"1", "*", "999999"}), QStringLiteral(" 2")} << true
            << QStringList{"Column 1", "Column 2", "Column 3"} << QVector<bool>{true, false, false}
            << Texts{{"1", "", "999999"}, {"2", "", ""}} << Rows{{1, kNone, kNone}, {2, kNone, kNone}};
        // A data row discards the titles collected so far. Only "kept" comes after it, so the
        // outer columns fall back to their numbered names.
        QTest::newRow("a row between the separators hides the titles above it")
            << QStringList{kSeparator, title({"hidden", "hidden", "hidden"}), data({"5", "6", "7"}),
                           title({"", "kept", ""}), kSeparator}
            << true << QStringList{"Column 1", "kept", "Column 3"} << QVector<bool>{true, true, true}
            << Texts{{"5", "6", "7"}} << Rows{{5, 6, 7}};
        // The second separator is one run of hyphens and does not redefine the columns. Those come
        // from the first: three characters from 1 and five from 5.
        QTest::newRow("the last column runs to the end of its line")
            << QStringList{QStringLiteral("#--- -----"), QStringLiteral("# n  value"), QStringLiteral("#-----"),
                           QStringLiteral("  4  12.5 extra")}
            << true << QStringList{"n", "value"} << QVector<bool>{true, true}
            << Texts{{"4", "12.5"}} << Rows{{4, 12.5}};
        // The cell is trimmed before the star goes, so "2.5 *" becomes "2.5 " and is not trimmed
        // again. It still reads as the number 2.5.
        QTest::newRow("a star after a blank keeps the blank")
            << QStringList{kSeparator, kSeparator, data({"1", "2.5 *", "x"})} << true
            << QStringList{"Column 1", "Column 2", "Column 3"} << QVector<bool>{true, true, false}
            << Texts{{"1", "2.5 ", "x"}} << Rows{{1, 2.5, kNone}};
    }

    void tables()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, valid);
        QFETCH(QStringList, titles);
        QFETCH(QVector<bool>, numeric);
        QFETCH(Texts, texts);
        QFETCH(Rows, rows);
        const SLogFileData result = CLogFileParser::parseFromLines(lines);
        QCOMPARE(result.isValid, valid);
        QCOMPARE(result.columnNames, titles);
        QCOMPARE(result.numericColumns, numeric);
        QCOMPARE(result.textRows, texts);
        // Nested vectors are compared with ==, without a tolerance, so the parser must give
        // exactly the double that the literal in the row stands for.
        QCOMPARE(result.rows, rows);
    }

    void columnRanges_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVector<QPoint>>("ranges");
        // Each QPoint holds the start of a hyphen run as x and its length as y, counted from
        // character 0: {7, 10} covers characters 7 to 16.
        QTest::newRow("separator") << kSeparator << QVector<QPoint>{{1, 5}, {7, 10}, {18, 10}};
        QTest::newRow("from the first character") << "--- -" << QVector<QPoint>{{0, 3}, {4, 1}};
        // Any character other than a hyphen ends a run: the x at 3 splits the first five
        // characters after the # into {1, 2} and {4, 2}.
        QTest::newRow("other characters between") << "#--x--  ---" << QVector<QPoint>{{1, 2}, {4, 2}, {8, 3}};
        QTest::newRow("no hyphen") << "# step" << QVector<QPoint>{};
    }

    void columnRanges()
    {
        QFETCH(QString, line);
        QFETCH(QVector<QPoint>, ranges);
        QCOMPARE(CLogFileParser::parseColumnRanges(line), ranges);
    }

    void files()
    {
        const QStringList lines{kSeparator, title({"step", "rho", ""}), kSeparator, data({"1", "0.5", "2"}),
                                data({"2", "0.25", "3"})};
        // The same lines parsed from memory are the reference, so a difference below can only come
        // from reading the file.
        const SLogFileData expected = CLogFileParser::parseFromLines(lines);
        QVERIFY(expected.isValid);
        // With "\r\n" a carriage return left on the line would reach the last cell, which has no
        // padding after it.
        for (const char* end : {"\n", "\r\n"}) {
            const QString path = m_dir.filePath(QStringLiteral("residual.dat"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((lines.join(QLatin1String(end)) + QLatin1String(end)).toUtf8());
            file.close();
            const SLogFileData read = CLogFileParser::parseFromFile(path);
            QVERIFY(read.isValid);
            QCOMPARE(read.columnNames, expected.columnNames);
            QCOMPARE(read.textRows, expected.textRows);
            QCOMPARE(read.rows, expected.rows);
        }
        const SLogFileData missing = CLogFileParser::parseFromFile(m_dir.filePath(QStringLiteral("gone.dat")));
        QVERIFY(!missing.isValid);
        QVERIFY(missing.columnNames.isEmpty() && missing.rows.isEmpty());
        // A missing file leaves the error empty, unlike a file that is refused for its size.
        QVERIFY(missing.error.isEmpty());
    }

    // A log past the limit (a valid table, then a hole up to one byte past
    // it) is refused before anything is read, with its size and the limit.
    void tooLarge()
    {
        const QString path = m_dir.filePath(QStringLiteral("huge.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((QStringList{kSeparator, title({"step", "rho", ""}), kSeparator, data({"1", "0.5", "2"})}.join('\n')
                    + '\n').toUtf8());
        // Growing the file keeps the valid table at its start, so the empty rows below come from
        // the refusal and not from a lack of data.
        QVERIFY(file.resize(CLogFileParser::kMaxFileSize + 1));
        file.close();
        const SLogFileData read = CLogFileParser::parseFromFile(path);
        QVERIFY(!read.isValid);
        QVERIFY(read.rows.isEmpty());
        QCOMPARE(read.error, QStringLiteral("The file %1 is too large to read (268435457 bytes; the limit is 256 MiB)")
                                 .arg(path));
        // Exactly 256 MiB is still allowed. Only the size check is called here, so the test does
        // not read the whole file.
        QVERIFY(file.resize(CLogFileParser::kMaxFileSize));
        QVERIFY(CLogFileParser::sizeRefusal(path).isEmpty());
    }
};

} // namespace tst_logfileparser

using tst_logfileparser::TestLogFileParser;

QTEST_GUILESS_MAIN(TestLogFileParser)
#include "tst_logfileparser.moc"
