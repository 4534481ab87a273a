// What a Nubra case reads from a run directory and hands to the analysis:
// its column log items, and the variables and reference values it gives the
// flux and force data filters.
#include "modules/nubra/logitem.h"
#include "modules/nubra/solver/forcepolygonreader.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/fluxdatafilter.h"
#include "simulation/forcedistributiondatafilter.h"
#include "simulation/forceintegrationdatafilter.h"
#include "simulation/timehistorydatafilter.h"
#include "support/nubracase.h"
#include "variables/variable.h"

#include <QBuffer>
#include <QDataStream>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_runfiles {

using namespace nubracase;

// A data line with its two fields in the character ranges 2-6 and 8-12.
QString row(const QString& a, const QString& b) { return QStringLiteral("  %1 %2").arg(a, -5).arg(b, -5); }
// The dash groups set the character range of each column: counted from 0, the first covers 2-6 and
// the second 8-12, which is where row() puts its fields.
const QString kDashes = QStringLiteral("# ----- -----");
// A header block is the "#!" line and four lines after it, the last being the dashes. The titles
// stand above their dashes: "Iter" begins at character 2 and "Res" at 8.
const QStringList kHeader = {"#! solver log", "# Iter  Res", "#", "#", kDashes};

// Names, numeric flags, then each row's texts and values.
QString describe(CLogItem& item)
{
    QStringList flags;
    // The loop goes one past the columns at both ends, so two numeric columns give "0110": the
    // outer zeros show that indexes out of range are answered with false.
    for (int c = -1; c <= item.getLogColumnNameList().size(); ++c)
        flags << (item.isLogColumnNumber(c) ? "1" : "0");
    QStringList rows;
    const QVector<QStringList> texts = item.getLogTextData();
    const QVector<QVector<double>> values = item.getLogNumberData();
    for (int r = 0; r < texts.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < texts.at(r).size(); ++c)
            cells << texts.at(r).at(c) + "=" + QString::number(values.at(r).at(c));
        rows << cells.join(',');
    }
    return QStringLiteral("%1 %2 %3 [%4]")
        .arg(item.getLogColumnNameList().join('|'), flags.join(QString()))
        .arg(item.getLogSampleCount())
        .arg(rows.join(';'));
}

// A little-endian force record: face, I, J, K, N, S, Sq, then the given
// polygons (a point count and its points each; raw counts may lie).
struct SRecord
{
    // On disk the fixed part takes 36 bytes: five 4-byte integers and two 8-byte reals. The count
    // n is written as given and not taken from the polygons, so a test can announce more polygons
    // than follow.
    qint32 face;
    qint32 i, j, k, n;
    double s, sq;
    QVector<QVector<DVector3D>> polygons;
};

// The tail is added as raw bytes, for content that no record can express, such as a point count of
// 0. A triangle takes 4 + 3 * 24 = 76 bytes after the fixed part.
QByteArray forceBytes(const QVector<SRecord>& records, const QByteArray& tail = QByteArray())
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (const SRecord& r : records) {
        out << r.face << r.i << r.j << r.k << r.n << r.s << r.sq;
        for (const QVector<DVector3D>& polygon : r.polygons) {
            // The cast fixes the count at 4 bytes; the type of size() depends on the Qt version
            // and could be written with 8.
            out << qint32(polygon.size());
            for (const DVector3D& p : polygon)
                out << p.x << p.y << p.z;
        }
    }
    return bytes + tail;
}

// A single integer in the byte order of forceBytes(), used as a point count without points.
QByteArray intBytes(qint32 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

// Each polygon becomes "<label>{x y z;x y z}", with '|' between polygons. Asking for a label
// beyond the end of the list gives an empty one, so a list that is too short shows as "<>" and
// does not stop the test.
QString describePolygons(const QVector<QVector<DVector3D>>& polygons, const QStringList& labels)
{
    QStringList out;
    for (int p = 0; p < polygons.size(); ++p) {
        QStringList points;
        for (const DVector3D& v : polygons.at(p))
            points << QStringLiteral("%1 %2 %3").arg(v.x).arg(v.y).arg(v.z);
        out << QStringLiteral("<%1>{%2}").arg(labels.value(p), points.join(';'));
    }
    return out.join('|');
}

// Triangle and square differ in point count and in z, 0 against 1, so a mix-up shows in the
// described text.
const QVector<DVector3D> kTriangle = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)};
const QVector<DVector3D> kSquare = {DVector3D(0, 0, 1), DVector3D(1, 0, 1), DVector3D(1, 1, 1), DVector3D(0, 1, 1)};

// Most tests here are pairs: the function ending in _data fills a table, and its partner runs once
// for each row. Views are not removed between tests, so every case takes a new id from m_nextView.
class TestRunFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The expected text has the form made by describe(). Rows that must be refused leave it empty,
    // because logFile() then compares with the table read before.
    void logFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two columns named by their title pieces")
            << kHeader + QStringList{row("1", "0.002")} << true << "Iter|Res 0110 1 [1=1,0.002=0.002]";
        // Title pieces from several lines are joined with a blank, giving "Lift Coeff". Nothing
        // stands above the second dash group, so that column is called "Column 2", counted from 1.
        QTest::newRow("title over two lines; an untitled column by its number")
            << QStringList{"#!", "# Lift", "# Coeff", "#", kDashes, row("3", "4")} << true
            << "Lift Coeff|Column 2 0110 1 [3=3,4=4]";
        // The asterisk goes and 0.5 remains a number. "n/a" and the empty field keep their texts
        // but get the value 999999, and one such field is enough to turn the column's flag to 0.
        QTest::newRow("asterisk removed; n/a and empty fields make a column non-numeric")
            << kHeader + QStringList{row("0.5*", "n/a"), row("2", "")} << true
            << "Iter|Res 0100 2 [0.5=0.5,n/a=999999;2=2,=999999]";
        // Only a line equal to the one directly before it is dropped: of 1, 1, 2, 1 the second
        // goes, while the last stays because 2 lies between.
        QTest::newRow("identical consecutive lines are one row")
            << kHeader + QStringList{row("1", "1"), row("1", "1"), row("2", "2"), row("1", "1")} << true
            << "Iter|Res 0110 3 [1=1,1=1;2=2,2=2;1=1,1=1]";
        QTest::newRow("blank lines are no rows")
            << kHeader + QStringList{"", row("1", "1"), "", "   ", row("2", "2"), ""} << true
            << "Iter|Res 0110 2 [1=1,1=1;2=2,2=2]";
        // The second header has the same columns, so the rows before it are kept. The next case
        // adds a column, and there the earlier rows go.
        QTest::newRow("a continued file: both parts")
            << kHeader + QStringList{row("1", "1")} + kHeader + QStringList{row("2", "2")} << true
            << "Iter|Res 0110 2 [1=1,1=1;2=2,2=2]";
        QTest::newRow("an added column: only the rows after the last header")
            << kHeader + QStringList{row("1", "1"), "#! again", "# Iter  Res   CL", "#", "#",
                                     "# ----- ----- -----", row("2", "2") + " 0.7"}
            << true << "Iter|Res|CL 01110 1 [2=2,2=2,0.7=0.7]";
        // With two blanks between the dash groups neither title is picked up and both columns go
        // by number, yet the values 1 and 2 are still found.
        QTest::newRow("runs of blanks shift later columns left of their dashes")
            << QStringList{"#!", "#  Iter  Res", "#", "#", "#  -----  -----", "   1      2"} << true
            << "Column 1|Column 2 0110 1 [1=1,2=2]";
        QTest::newRow("no '#!' line: the first four lines are the header")
            << QStringList{"# Iter  Res", "#", "#", kDashes, row("5", "6")} << true << "Iter|Res 0110 1 [5=5,6=6]";
        QTest::newRow("last header block without a data line: refused") << kHeader << false << QString();
        // One title line is missing, so the data row stands where the fourth line after "#!", the
        // dashes, is expected.
        QTest::newRow("three title lines only: refused")
            << QStringList{"#!", "#", "#", kDashes, row("1", "1")} << false << QString();
        QTest::newRow("dash line without dashes: refused")
            << QStringList{"#!", "#", "#", "#", "# Iter", row("1", "1")} << false << QString();
    }
    // One item reads three files in turn, so each row also checks that a successful read replaces
    // the old table and does not add to it.
    void logFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, read);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("case.log"));
        CLogItem item;
        item.setFileName(path);
        QCOMPARE(item.getLogFileName(), path);
        QVERIFY(item.isLogItem());
        // A table read first must survive a refused file.
        writeLines(path, kHeader + QStringList{row("9", "9")});
        QVERIFY(item.readLogFile());
        const QString before = describe(item);
        writeLines(path, lines);
        QCOMPARE(item.readLogFile(), read);
        QCOMPARE(describe(item), read ? expected : before);
        // The same with Windows line ends.
        writeLines(path, lines, "\r\n");
        // A carriage return left on the line would end up in the last field or keep a blank line
        // from being recognised. For a refused file the first table must still be there after this
        // second attempt.
        QCOMPARE(item.readLogFile(), read);
        QCOMPARE(describe(item), read ? expected : before);
    }

    // An item that has never read a file must answer too: no samples, and no numeric column even
    // for index 0.
    void logFileMissing()
    {
        CLogItem item;
        item.setFileName(m_dir.filePath(QStringLiteral("none.log")));
        QVERIFY(!item.readLogFile());
        QCOMPARE(item.getLogSampleCount(), 0);
        QVERIFY(!item.isLogColumnNumber(0));
        item.setLogName(QStringLiteral("forces"));
        QCOMPARE(item.getLogName(), QStringLiteral("forces"));
    }

    void logItemsFromTheDocument()
    {
        auto* simulation = registeredCase(++m_nextView);
        auto* log = createItem<CLogItem>(simulation, ITEM_TYPE_LOG, QStringLiteral("residuals"));
        QVERIFY(log);
        QCOMPARE(log->getItemType(), qint64(6));
        QCOMPARE(log->getItemMask(), qint64(262144));
    }

    // Filter type 3 is the flux filter, 4 the force distribution, 5 the force integration; any
    // other number makes a time history filter. Position 1 means the nodes and 2 the cell centres.
    // The place in the expected list is the slot: for the forces P is in slot 0, U in 1, T in 4
    // and nf in 5.
    void dataFilterSetUp_data()
    {
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QStringList>("variables"); // "name@position"
        QTest::addColumn<QStringList>("settings");  // "key=value"
        QTest::addColumn<QStringList>("expected");  // per slot "name@position" or ""
        QTest::addColumn<QStringList>("properties"); // "name=value" after the set-up
        // No variable named P exists, so "P[Q]" fills the pressure slot; slots without a fitting
        // variable stay empty.
        QTest::newRow("force: pressure only as P[Q] at cell centres")
            << 4 << QStringList{"P[Q]@2", "T@1"} << QStringList()
            << QStringList{"P[Q]@2", "", "", "", "T@1", ""} << QStringList{"ProjectDirection=0,0,1"};
        // U exists at both positions and the flux filter must choose the one at the nodes, while R
        // is accepted at the cell centres.
        QTest::newRow("flux takes U at the nodes")
            << 3 << QStringList{"U@1", "U@2", "R@2", "W@1"} << QStringList() << QStringList{"R@2", "U@1", "", "W@1"}
            << QStringList();
        QTest::newRow("force takes U at the cell centres; nf at the nodes does not count")
            << 5 << QStringList{"U@1", "U@2", "P@1", "nf@1"} << QStringList()
            << QStringList{"P@1", "U@2", "", "", "", ""}
            << QStringList{"ProjectDirection0=1,0,0", "ProjectDirection1=0,1,0", "ProjectDirection2=0,0,1"};
        // A -1 equals the fallback that the test hands to getPropertyValueDouble(), so
        // DynamicPressure=-1 means that the set-up gave the filter no such value.
        QTest::newRow("integration: set reference values given, unset ones kept")
            << 5 << QStringList{"nf@2"}
            << QStringList{"Reference.ForceSummationPressure=101325", "Reference.RefArea=2.5"}
            << QStringList{"", "", "", "", "", "nf@2"}
            << QStringList{"StaticPressure=101325", "RefArea=2.5", "DynamicPressure=-1"};
        // The dynamic pressure is set in the solver here, but must not reach this filter.
        QTest::newRow("distribution: only the static pressure")
            << 4 << QStringList() << QStringList{"Reference.ForceSummationPressure=7", "Flow.DynamicPressure=3"}
            << QStringList{"", "", "", "", "", ""} << QStringList{"StaticPressure=7", "DynamicPressure=-1"};
        // The expected slots are not compared for this kind, since none of the casts matches; the
        // reference area alone shows that nothing was handed over.
        QTest::newRow("other kinds untouched") << 8 << QStringList{"P@1"} << QStringList{"Reference.RefArea=2"}
                                               << QStringList() << QStringList{"RefArea=-1"};
    }
    void dataFilterSetUp()
    {
        QFETCH(int, filterType);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, properties);
        auto* simulation = registeredCase(++m_nextView);
        for (const QString& s : settings)
            simulation->getSolver().setParameter(s.section('=', 0, 0), s.section('=', 1).toDouble(), 999999.0);
        QMap<QString, qint64> made;
        for (const QString& v : variables) {
            auto* variable = new IVariable(simulation->getId(), true);
            variable->setName(v.section('@', 0, 0));
            variable->setPosition(v.section('@', 1).toInt());
            // The key keeps the position, so "U@1" and "U@2" lead to different ids.
            made.insert(v, variable->getId());
        }
        std::unique_ptr<CDataFilter> filter;
        if (filterType == 3)
            filter = std::make_unique<CFluxDataFilter>(simulation->getId(), -1, false);
        else if (filterType == 4)
            filter = std::make_unique<CForceDistributionDataFilter>(simulation->getId());
        else if (filterType == 5)
            filter = std::make_unique<CForceIntegrationDataFilter>(simulation->getId());
        else
            filter = std::make_unique<CTimeHistoryDataFilter>(simulation->getId(), qint64(-1));
        simulation->initializeDataFilter(filter.get());
        // A null filter has to be accepted, and the checks below also show that this call leaves
        // the first filter as it was.
        simulation->initializeDataFilter(nullptr);
        QVector<qint64> expectedIds;
        // An empty slot is -1 in the filter's id list. A name missing from the variables column
        // would give 0 here and fail the comparison.
        for (const QString& e : expected)
            expectedIds << (e.isEmpty() ? -1 : made.value(e));
        if (auto* flux = dynamic_cast<CFluxDataFilter*>(filter.get()))
            QCOMPARE(flux->getFluxDataIdList(), expectedIds);
        else if (auto* d = dynamic_cast<CForceDistributionDataFilter*>(filter.get()))
            QCOMPARE(d->getForceDataIdList(), expectedIds);
        else if (auto* i = dynamic_cast<CForceIntegrationDataFilter*>(filter.get()))
            QCOMPARE(i->getForceDataIdList(), expectedIds);
        for (const QString& p : properties) {
            const QString name = p.section('=', 0, 0);
            const QStringList value = p.section('=', 1).split(',');
            // Three parts separated by commas are read as a point, such as a projection direction;
            // anything else is one number.
            if (value.size() == 3) {
                const DVector3D point = filter->getPropertyPointValue(name);
                QCOMPARE(QStringList({QString::number(point.x), QString::number(point.y), QString::number(point.z)}),
                         value);
            } else {
                QCOMPARE(filter->getPropertyValueDouble(name, -1.0), value.at(0).toDouble());
            }
        }
        filter.reset();
    }

    // Labels carry the face by name: 0 is Imin, 1 Imax, 2 Jmin and 5 Kmax. Reals have six
    // significant digits, so 1.234567891 reads 1.23457.
    void binaryPolygons_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString tri = QStringLiteral("{0 0 0;1 0 0;0 1 0}");
        const QString sq = QStringLiteral("{0 0 1;1 0 1;1 1 1;0 1 1}");
        const QString label = QStringLiteral("<Imin IJK: [3, 4, 5], N: 2, S: 1.23457, Sq: 1e-07>");
        QTest::newRow("two polygons with the record's label")
            << forceBytes({{0, 3, 4, 5, 2, 1.234567891, 1e-7, {kTriangle, kSquare}}})
            << label + tri + "|" + label + sq;
        // Faces run from 0 to 5, so 6 ends the reading even though a complete record follows.
        QTest::newRow("face 6 ends the file; earlier records stay")
            << forceBytes({{5, 1, 1, 1, 1, 2, 3, {kTriangle}}, {6, 1, 1, 1, 1, 2, 3, {kSquare}}})
            << "<Kmax IJK: [1, 1, 1], N: 1, S: 2, Sq: 3>" + tri;
        QTest::newRow("negative face ends the file") << forceBytes({{-1, 1, 1, 1, 1, 2, 3, {kTriangle}}}) << "";
        // P = 0 ends the record's polygons; the bytes after it are a new record.
        QTest::newRow("point count 0 in N = 3")
            << forceBytes({{2, 7, 8, 9, 3, 0, 0, {kTriangle}}}, intBytes(0) + forceBytes({{1, 0, 0, 0, 1, 0, 0, {kSquare}}}))
            << "<Jmin IJK: [7, 8, 9], N: 3, S: 0, Sq: 0>" + tri + "|<Imax IJK: [0, 0, 0], N: 1, S: 0, Sq: 0>" + sq;
        // Ten bytes less leave 14 of the 24 bytes of the square's last point. The whole square is
        // dropped, not just that point, and the triangle before it stays.
        QTest::newRow("truncated polygon dropped")
            << forceBytes({{0, 1, 2, 3, 2, 0, 0, {kTriangle, kSquare}}}).chopped(10)
            << "<Imin IJK: [1, 2, 3], N: 2, S: 0, Sq: 0>" + tri;
        // The count claims 2147483647 points, more than 51 GB, while 48 bytes are left, enough for
        // two. The reader must not reserve memory on the strength of that count.
        QTest::newRow("huge point count with few bytes left")
            << forceBytes({{0, 1, 2, 3, 2, 0, 0, {kTriangle}}}, intBytes(0x7fffffff) + QByteArray(48, 0))
            << "<Imin IJK: [1, 2, 3], N: 2, S: 0, Sq: 0>" + tri;
        // Twenty bytes hold face, I, J, K and N but neither S nor Sq, so there is no record to
        // report.
        QTest::newRow("short record header") << forceBytes({{0, 1, 2, 3, 2, 0, 0, {}}}).left(20) << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void binaryPolygons()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVector<QVector<DVector3D>> polygons;
        QStringList labels;
        CForcePolygonReader::readBinary(buffer, polygons, labels);
        QCOMPARE(describePolygons(polygons, labels), expected);
    }

    // A polygon is a run of point lines, closed by another kind of line or by the end of the text.
    // Its label follows '#', before or directly after the points; without one it is empty.
    void textPolygons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Only the '#' is removed, so the blank stays in "< wing>". The label is used up by the
        // first polygon and the second has none.
        QTest::newRow("label right after the points names that polygon")
            << "[0, 0, 0]\n[1,0,0]\n[0, 1, 0]\n# wing\n[2,2,2]\n" << "< wing>{0 0 0;1 0 0;0 1 0}|<>{2 2 2}";
        QTest::newRow("last polygon without a following line")
            << "#top\n[1,2,3]\n[4,5,6]" << "<top>{1 2 3;4 5 6}";
        // The line "end" closes the first polygon under its label "a". The second has "#b" before
        // it, but "#c" directly after its point wins.
        QTest::newRow("label before the points, ended by another line")
            << "#a\n[1,1,1]\nend\n#b\n[2,2,2]\n#c\n" << "<a>{1 1 1}|<c>{2 2 2}";
        QTest::newRow("bad point lines ignored")
            << "[1,2]\n[1,2,3,4]\n[x,1,1]\n[1,,1]\n[ 7 , 8 , 9 ]\n" << "<>{7 8 9}";
        // The line counts twice: the text after '#' becomes the label and the brackets give the
        // point.
        QTest::newRow("label and point on one line") << "#[1,2,3]\n" << "<[1,2,3]>{1 2 3}";
        QTest::newRow("a word on a label's point line spoils the point") << "#p [1,2,3]\n" << "";
        QTest::newRow("nothing but labels") << "#a\n#b\n\n" << "";
    }
    void textPolygons()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QByteArray bytes = text.toUtf8();
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
        QVector<QVector<DVector3D>> polygons;
        QStringList labels;
        CForcePolygonReader::readText(buffer, polygons, labels);
        QCOMPARE(describePolygons(polygons, labels), expected);
    }

    // Three views give three hidden packs per zone with polygons; the binary
    // file wins over the text form, a zone without files gets none.
    void polygonPacksPerView()
    {
        QTemporaryDir run;
        const qint64 view = ++m_nextView;
        auto* simulation = registeredCase(view);
        // The same case is shown in two more views. Selectables belong to a view, so each of the
        // three needs packs of its own.
        SimulationManager()->addSimulation(simulation->getId(), view + 100, -1);
        SimulationManager()->addSimulation(simulation->getId(), view + 200, -1);
        m_nextView += 1;
        auto* wing = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("wing"));
        auto* tail = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("tail"));
        auto* body = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("body"));
        wing->setAnalyzeName(QStringLiteral("wing"));
        tail->setAnalyzeName(QStringLiteral("tail"));
        body->setAnalyzeName(QStringLiteral("body"));
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(run.filePath(name));
            // In the lambda a failing QVERIFY leaves only the lambda; the failure is recorded, but
            // the test itself goes on.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // The binary file holds two polygons and the text file of the same zone one, so the count
        // of 2 checked below tells which was read.
        write("wing.force", forceBytes({{0, 3, 4, 5, 2, 1, 2, {kTriangle, kSquare}}}));
        write("wing.force.fmt", "[9,9,9]\n");
        write("tail.force.fmt", "#t\n[1,2,3]\n[1,3,3]\n[1,3,4]\n");
        // No "global.log" is written; the polygon files are found beside the path given.
        QVERIFY(simulation->readPolygonData(run.filePath(QStringLiteral("global.log"))));
        for (qint64 v : {view, view + 100, view + 200}) {
            const QVector<ISelectable*> wingPacks =
                SelectableManager()->getItemSelectableList(v, simulation->getId(), wing->getItemId(), 0x20000);
            QCOMPARE(wingPacks.size(), 1);
            auto* pack = dynamic_cast<CPolygonPackSelectable*>(wingPacks.first());
            QVERIFY(pack);
            QCOMPARE(pack->getPolygonCount(), qint64(2));
            QVERIFY(!pack->getVisible(false));
            QCOMPARE(SelectableManager()->getItemSelectableList(v, simulation->getId(), tail->getItemId(), 0x20000).size(), 1);
            QVERIFY(SelectableManager()->getItemSelectableList(v, simulation->getId(), body->getItemId(), 0x20000).isEmpty());
        }
    }

private:
    // The file is opened without text translation, so the line ends reach the disk as passed.
    // Truncating removes what a longer earlier file left, and the file is closed on return, before
    // the item reads it.
    static void writeLines(const QString& path, const QStringList& lines, const char* end = "\n")
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines)
            file.write(line.toUtf8() + end);
    }

    QTemporaryDir m_dir;
    qint64 m_nextView = 7100;
};

} // namespace tst_runfiles

using tst_runfiles::TestRunFiles;

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here, after the class.
QTEST_MAIN(TestRunFiles)
#include "tst_runfiles.moc"
