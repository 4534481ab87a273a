// What a Nubra case reads from a run directory and hands to the analysis:
// its column log items, and the variables and reference values it gives the
// flux and force data filters.
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/solver/forcepolygonreader.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/support/debugcapture.h"
#include "selectables/cellpackselectable.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/dataproperty.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/filters/solutiondatafilter.h"
#include "simulation/filters/tabulardatafilter.h"
#include "support/nubracase.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QBuffer>
#include <QDataStream>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_runfiles {

using namespace nubracase;

// A data line with its two fields in the character ranges 2-6 and 8-12.
QString row(const QString& a, const QString& b) { return QStringLiteral("  %1 %2").arg(a, -5).arg(b, -5); }
// The runs of dashes mark the character ranges of the columns, here 2-6 and 8-12. They must stay
// in step with row(), which pads its fields to the same ranges.
const QString kDashes = QStringLiteral("# ----- -----");
// A complete header block: the '#!' line, then four lines of which the last holds the dashes. It
// copies kDashes during static initialization, so it has to stay below it in this file.
const QStringList kHeader = {"#! solver log", "# Iter  Res", "#", "#", kDashes};

// Names, numeric flags, then each row's texts and values.
QString describe(CLogItem& item)
{
    // The loop runs one index past both ends of the column list, so out-of-range columns are
    // checked too. Two numeric columns give "0110": 0 for column -1, 1 for columns 0 and 1, 0 for
    // column 2.
    QStringList flags;
    for (int c = -1; c <= item.getLogColumnNameList().size(); ++c)
        flags << (item.isLogColumnNumber(c) ? "1" : "0");
    QStringList rows;
    const QVector<QStringList> texts = item.getLogTextData();
    const QVector<QVector<double>> values = item.getLogNumberData();
    // Texts and numbers are walked with the same indices, so both tables must have the same shape.
    // A cell prints as text=value, and a text that is no number shows the value 999999, as in
    // "n/a=999999".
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
    // Faces 0 to 5 start a record; the labels in the tests show 0 as Imin, 1 as Imax, 2 as Jmin
    // and 5 as Kmax. A negative face or 6 ends the reading.
    qint32 face;
    // n is the number of polygons the record claims to have. It is written as given and not taken
    // from polygons, so a test can claim three and supply one.
    qint32 i, j, k, n;
    double s, sq;
    // The point count of each polygon is written from its real size. A false count has to come in
    // through the tail of forceBytes().
    QVector<QVector<DVector3D>> polygons;
};

// Builds the file image in memory. A record header takes 36 bytes (five 4-byte integers and two
// 8-byte doubles), and a polygon takes 4 bytes plus 24 per point, so kTriangle is 76 bytes and
// kSquare 100. The tail is appended raw, for bytes that form no regular record.
QByteArray forceBytes(const QVector<SRecord>& records, const QByteArray& tail = QByteArray())
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, so without this line the integers and doubles
    // would come out with their bytes reversed.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (const SRecord& r : records) {
        out << r.face << r.i << r.j << r.k << r.n << r.s << r.sq;
        for (const QVector<DVector3D>& polygon : r.polygons) {
            // The cast fixes the count at 4 bytes. The type that size() returns depends on the Qt
            // version, and a wider one would shift everything after it.
            out << qint32(polygon.size());
            for (const DVector3D& p : polygon)
                out << p.x << p.y << p.z;
        }
    }
    return bytes + tail;
}

// One little-endian integer on its own, for point counts that forceBytes() would not write, such
// as 0 or one far larger than the data behind it.
QByteArray intBytes(qint32 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

// Prints "<label>{x y z;x y z}" per polygon, joined by '|'. labels.value(p) gives an empty string
// past the end of the list, so a polygon without a label prints "<>" instead of failing on the
// index.
QString describePolygons(const QVector<QVector<DVector3D>>& polygons, const QStringList& labels)
{
    QStringList out;
    for (int p = 0; p < polygons.size(); ++p) {
        QStringList points;
        for (const DVector3D& v : polygons.at(p))
            points << QStringLiteral("%1 %2 %3").arg(v.x).arg(v.y).arg(v.z);
        // The two-argument arg() replaces both markers in one pass, so a percent sign inside a
        // label is not taken for a marker.
        out << QStringLiteral("<%1>{%2}").arg(labels.value(p), points.join(';'));
    }
    return out.join('|');
}

// The two shapes differ in point count and in z, so the expected text shows which of them was read
// and whether they were mixed up.
const QVector<DVector3D> kTriangle = {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)};
const QVector<DVector3D> kSquare = {DVector3D(0, 0, 1), DVector3D(1, 0, 1), DVector3D(1, 1, 1), DVector3D(0, 1, 1)};

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, and cleanup() runs after each of these runs.
class TestRunFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. A failed check here makes Qt Test skip the test functions, which
    // need both the directory and the data services.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }
    // Cases close with their views while the grid and solution registries
    // they release into still exist.
    void cleanup()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList(); // shrinks as views go
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    // The expected text has the form made by describe(): column names, numeric flags, row count,
    // then the rows in brackets. For refused files it stays empty, because logFile() then compares
    // with the table read before.
    void logFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two columns named by their title pieces")
            << kHeader + QStringList{row("1", "0.002")} << true << "Iter|Res 0110 1 [1=1,0.002=0.002]";
        QTest::newRow("title over two lines; an untitled column by its number")
            << QStringList{"#!", "# Lift", "# Coeff", "#", kDashes, row("3", "4")} << true
            << "Lift Coeff|Column 2 0110 1 [3=3,4=4]";
        // "0.5*" reads as 0.5, so the first column stays numeric. In the second, "n/a" and the
        // empty field both give 999999 and clear the flag, hence "0100". Both rows are still kept
        // with their texts.
        QTest::newRow("asterisk removed; n/a and empty fields make a column non-numeric")
            << kHeader + QStringList{row("0.5*", "n/a"), row("2", "")} << true
            << "Iter|Res 0100 2 [0.5=0.5,n/a=999999;2=2,=999999]";
        // Four lines give three rows: the second "1 1" repeats its predecessor and is dropped,
        // while the last one follows "2 2" and counts again. Equal rows are therefore possible as
        // long as another stands between them.
        QTest::newRow("identical consecutive lines are one row")
            << kHeader + QStringList{row("1", "1"), row("1", "1"), row("2", "2"), row("1", "1")} << true
            << "Iter|Res 0110 3 [1=1,1=1;2=2,2=2;1=1,1=1]";
        QTest::newRow("blank lines are no rows")
            << kHeader + QStringList{"", row("1", "1"), "", "   ", row("2", "2"), ""} << true
            << "Iter|Res 0110 2 [1=1,1=1;2=2,2=2]";
        // The second header has the same columns as the first, so the rows before it are kept. The
        // next case adds a column in its second header and loses the earlier row.
        QTest::newRow("a continued file: both parts")
            << kHeader + QStringList{row("1", "1")} + kHeader + QStringList{row("2", "2")} << true
            << "Iter|Res 0110 2 [1=1,1=1;2=2,2=2]";
        // The row from before the second header has no CL value, and the expected table holds just
        // the row "2 2 0.7". The third column occupies the characters 14-18, directly after the
        // text of row() and one blank.
        QTest::newRow("an added column: only the rows after the last header")
            << kHeader + QStringList{row("1", "1"), "#! again", "# Iter  Res   CL", "#", "#",
                                     "# ----- ----- -----", row("2", "2") + " 0.7"}
            << true << "Iter|Res|CL 01110 1 [2=2,2=2,0.7=0.7]";
        QTest::newRow("runs of blanks shift later columns left of their dashes")
            << QStringList{"#!", "#  Iter  Res", "#", "#", "#  -----  -----", "   1      2"} << true
            << "Iter|Res 0110 1 [1=1,2=2]";
        QTest::newRow("no '#!' line: the first four lines are the header")
            << QStringList{"# Iter  Res", "#", "#", kDashes, row("5", "6")} << true << "Iter|Res 0110 1 [5=5,6=6]";
        QTest::newRow("last header block without a data line: refused") << kHeader << false << QString();
        // The dashes stand on the third line after '#!' and not on the fourth as in kHeader, which
        // leaves the data row in the place of the dash line.
        QTest::newRow("three title lines only: refused")
            << QStringList{"#!", "#", "#", kDashes, row("1", "1")} << false << QString();
        QTest::newRow("dash line without dashes: refused")
            << QStringList{"#!", "#", "#", "#", "# Iter", row("1", "1")} << false << QString();
    }
    // Reads the lines of a row into an item that already holds a table, so both outcomes can be
    // told apart: an accepted file replaces the table, a refused one leaves it as it was.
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
        // The item now holds the result of the first pass. Reading the same rows again must give
        // the same table, so rows are replaced and not appended, and a carriage return must not
        // end up in the last field.
        QCOMPARE(item.readLogFile(), read);
        QCOMPARE(describe(item), read ? expected : before);
    }

    // A file that cannot be opened makes the read fail and leaves an empty item. Asking for column
    // 0 is still allowed then and answers false, and the log name can be set without any file
    // read.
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

    // The tabular filter over a log item: its ids, a mixed column as text,
    // values; a re-read file with reordered columns re-maps a stored range
    // filter by name, and fewer rows read as no data until the rebuild.
    void tabularFilterOverALog()
    {
        auto* simulation = registeredCase(++m_nextView);
        auto* log = createItem<CLogItem>(simulation, ITEM_TYPE_LOG, QStringLiteral("residuals"));
        QVERIFY(log);
        const QString path = m_dir.filePath(QStringLiteral("tabular.log"));
        log->setFileName(path);
        // This log has three columns, while row() fills two. The third value is appended after one
        // blank and so starts at character 14, below the third run of dashes.
        const QString dashes = QStringLiteral("# ----- ----- -----");
        writeLines(path, QStringList{"#! solver log", "# Iter  Res   CL", "#", "#", dashes, row("1", "0.5") + " 0.1",
                                     row("2", "n/a") + " 0.2", row("3", "0.125") + " 0.3"});
        QVERIFY(log->readLogFile());
        auto* f = new CTabularDataFilter(m_nextView, simulation->getId(), log->getItemId(), false);
        // The log columns appear under their indices 0 to 2, between two further ids, -17 and
        // 999999. Column 1 contains "n/a", so it is listed with the text ids, and only 0 and 2 are
        // numeric.
        QCOMPARE(f->getDataIdList(), (QVector<qint64>{-17, 0, 1, 2, 999999}));
        QCOMPARE(f->getNumberDataIdList(), (QVector<qint64>{0, 2}));
        QCOMPARE(f->getStringDataIdList(), (QVector<qint64>{-17, 1, 999999}));
        QCOMPARE(f->getPropertyValueString(QStringLiteral("FileName"), QString()), path);
        QCOMPARE(f->getSampleData(2, false), (QVector<double>{0.1, 0.2, 0.3}));
        QCOMPARE(f->getSampleStringData(1, false), (QStringList{"0.5", "n/a", "0.125"}));
        // The CL values are 0.1, 0.2 and 0.3. The range 0.15 to 0.35 drops the first, so the
        // samples 1 and 2 stay visible.
        f->setRangeFilter(2, QPointF(0.15, 0.35));
        QCOMPARE(f->getVisibleSampleList(), (QVector<qint64>{1, 2}));
        // Saved while CL is still column 2. The bytes are loaded further down, after the file has
        // changed its column order.
        const QByteArray bytes = f->saveToByteArray();

        // The same titles in reverse order and one row less: CL moves from index 2 to 0, Iter from
        // 0 to 2, and the samples are now 0 and 1.
        writeLines(path, QStringList{"#! solver log", "# CL    Res   Iter", "#", "#", dashes,
                                     row("0.1", "0.5") + " 1", row("0.2", "n/a") + " 2"});
        QVERIFY(log->readLogFile());
        // Sample 2 no longer exists. The filter f was built on three rows and must answer 999999
        // or "-" instead of reading past the end. The casts select the overload for a single
        // value; with a bool as second argument the whole column is returned.
        QCOMPARE(f->getSampleData(qint64(2), qint64(0)), 999999.0);
        QCOMPARE(f->getSampleStringData(qint64(2), qint64(0)), QStringLiteral("-"));
        auto* g = new CTabularDataFilter(m_nextView, simulation->getId(), log->getItemId(), false);
        QVERIFY(g->loadFromByteArray(bytes, 1.0));
        // The stored range belonged to id 2 and now sits on id 0, where CL has moved. Kept by
        // index it would have filtered Iter. Of the values 0.1 and 0.2 only the second lies in
        // 0.15 to 0.35, so sample 1 remains.
        QCOMPARE(g->getRangeFilterIdList(), QVector<qint64>{0});
        QCOMPARE(g->getVisibleSampleList(), QVector<qint64>{1});
        DataFilterManager()->clearDataFilters();
    }

    void logItemsFromTheDocument()
    {
        auto* simulation = registeredCase(++m_nextView);
        auto* log = createItem<CLogItem>(simulation, ITEM_TYPE_LOG, QStringLiteral("residuals"));
        QVERIFY(log);
        // Type and mask are compared with plain numbers and not with the constants, so a
        // renumbering of the constants shows up here. 262144 is bit 18.
        QCOMPARE(log->getItemType(), qint64(6));
        QCOMPARE(log->getItemMask(), qint64(262144));
    }

    // Position 1 stands for the nodes and 2 for the cell centres. Filter type 3 makes the flux
    // filter with four slots, 4 and 5 the force distribution and integration filters with six, and
    // another number the solution filter. An empty expected entry means the slot stays at -1.
    void dataFilterSetUp_data()
    {
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QStringList>("variables"); // "name@position"
        QTest::addColumn<QStringList>("settings");  // "key=value"
        QTest::addColumn<QStringList>("expected");  // per slot "name@position" or ""
        QTest::addColumn<QStringList>("properties"); // "name=value" after the set-up
        QTest::newRow("force: pressure only as P[Q] at cell centres")
            << 4 << QStringList{"P[Q]@2", "T@1"} << QStringList()
            << QStringList{"P[Q]@2", "", "", "", "T@1", ""} << QStringList{"ProjectDirection=0,0,1"};
        QTest::newRow("flux takes U at the nodes")
            << 3 << QStringList{"U@1", "U@2", "R@2", "W@1"} << QStringList() << QStringList{"R@2", "U@1", "", "W@1"}
            << QStringList();
        QTest::newRow("force takes U at the cell centres; nf at the nodes does not count")
            << 5 << QStringList{"U@1", "U@2", "P@1", "nf@1"} << QStringList()
            << QStringList{"P@1", "U@2", "", "", "", ""}
            << QStringList{"ProjectDirection0=1,0,0", "ProjectDirection1=0,1,0", "ProjectDirection2=0,0,1"};
        // StaticPressure and RefArea have settings and take their values. DynamicPressure has none
        // and keeps the 5 that the test gave it, so an unset reference value must not overwrite a
        // property.
        QTest::newRow("integration: set reference values given, unset ones kept")
            << 5 << QStringList{"nf@2"}
            << QStringList{"Reference.ForceSummationPressure=101325", "Reference.RefArea=2.5"}
            << QStringList{"", "", "", "", "", "nf@2"}
            << QStringList{"StaticPressure=101325", "RefArea=2.5", "DynamicPressure=5"};
        // A setting for the dynamic pressure is present too, yet the property stays at 5: the
        // distribution filter takes over the static pressure alone.
        QTest::newRow("distribution: only the static pressure")
            << 4 << QStringList() << QStringList{"Reference.ForceSummationPressure=7", "Flow.DynamicPressure=3"}
            << QStringList{"", "", "", "", "", ""} << QStringList{"StaticPressure=7", "DynamicPressure=5"};
        QTest::newRow("other kinds untouched") << 8 << QStringList{"P@1"} << QStringList{"Reference.RefArea=2"}
                                               << QStringList() << QStringList{"RefArea=5"};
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
        // Maps "name@position" to the id of the created variable. The position is part of the key
        // because a case may hold the same name twice, such as U@1 and U@2.
        QMap<QString, qint64> made;
        for (const QString& v : variables) {
            auto* variable = new IVariable(simulation->getId(), true);
            variable->setName(v.section('@', 0, 0));
            variable->setPosition(v.section('@', 1).toInt());
            made.insert(v, variable->getId());
        }
        // The dynamic type matters further down, where the casts choose the getter for the slot
        // list. The base pointer is enough for the properties.
        std::unique_ptr<CDataFilter> filter;
        if (filterType == 3)
            filter = std::make_unique<CFluxDataFilter>(simulation->getId(), -1, false);
        else if (filterType == 4)
            filter = std::make_unique<CForceDistributionDataFilter>(simulation->getId());
        else if (filterType == 5)
            filter = std::make_unique<CForceIntegrationDataFilter>(simulation->getId());
        else
            filter = std::make_unique<CSolutionDataFilter>(simulation->getId(), -1, -1, false);
        // The reference-value properties the full force filters carry.
        for (const QString& p : properties)
            if (filter->getPropertyValueString(p.section('=', 0, 0), QStringLiteral("absent")) == "absent")
                filter->setDataProperty(CDataProperty::TextProperty(QStringLiteral("Force"), p.section('=', 0, 0),
                                                                    p.section('=', 0, 0), false, QString(),
                                                                    p.contains(',') ? QString() : QStringLiteral("5"),
                                                                    p.contains(',') ? 3 : 1));
        simulation->initializeDataFilter(filter.get());
        // A null filter has to be accepted without effect.
        simulation->initializeDataFilter(nullptr);
        // An expected name that was not among the created variables would give 0 here, the default
        // of QMap::value(), and not -1. The names in both columns of the table must therefore
        // match exactly.
        QVector<qint64> expectedIds;
        for (const QString& e : expected)
            expectedIds << (e.isEmpty() ? -1 : made.value(e));
        if (auto* flux = dynamic_cast<CFluxDataFilter*>(filter.get()))
            QCOMPARE(flux->getCoordinateIdList(), expectedIds);
        else if (auto* d = dynamic_cast<CForceDistributionDataFilter*>(filter.get()))
            QCOMPARE(d->getForceDataIdList(), expectedIds);
        else if (auto* i = dynamic_cast<CForceIntegrationDataFilter*>(filter.get()))
            QCOMPARE(i->getForceDataIdList(), expectedIds);
        // An expected value with three parts is compared as a point, another one as a number. The
        // default -1 makes a missing property fail, since no row expects that value.
        for (const QString& p : properties) {
            const QString name = p.section('=', 0, 0);
            const QStringList value = p.section('=', 1).split(',');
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
        // Both records are complete, so the result depends on the face alone: the square of the
        // second record is dropped although its data could be read.
        QTest::newRow("face 6 ends the file; earlier records stay")
            << forceBytes({{5, 1, 1, 1, 1, 2, 3, {kTriangle}}, {6, 1, 1, 1, 1, 2, 3, {kSquare}}})
            << "<Kmax IJK: [1, 1, 1], N: 1, S: 2, Sq: 3>" + tri;
        QTest::newRow("negative face ends the file") << forceBytes({{-1, 1, 1, 1, 1, 2, 3, {kTriangle}}}) << "";
        // P = 0 ends the record's polygons; the bytes after it are a new record.
        QTest::newRow("point count 0 in N = 3")
            << forceBytes({{2, 7, 8, 9, 3, 0, 0, {kTriangle}}}, intBytes(0) + forceBytes({{1, 0, 0, 0, 1, 0, 0, {kSquare}}}))
            << "<Jmin IJK: [7, 8, 9], N: 3, S: 0, Sq: 0>" + tri + "|<Imax IJK: [0, 0, 0], N: 1, S: 0, Sq: 0>" + sq;
        // Without its last 10 bytes the square has 90 of its 100. Three of its points are still
        // whole, but the polygon is dropped altogether and the triangle before it stays.
        QTest::newRow("truncated polygon dropped")
            << forceBytes({{0, 1, 2, 3, 2, 0, 0, {kTriangle, kSquare}}}).chopped(10)
            << "<Imin IJK: [1, 2, 3], N: 2, S: 0, Sq: 0>" + tri;
        // The count claims 2147483647 points of 24 bytes each, while 48 bytes follow, enough for
        // two. The reader must check the count against the remaining data before it reserves
        // memory or reads points.
        QTest::newRow("huge point count with few bytes left")
            << forceBytes({{0, 1, 2, 3, 2, 0, 0, {kTriangle}}}, intBytes(0x7fffffff) + QByteArray(48, 0))
            << "<Imin IJK: [1, 2, 3], N: 2, S: 0, Sq: 0>" + tri;
        // 20 of the 36 header bytes are left: the five integers are there, the two doubles are
        // missing.
        QTest::newRow("short record header") << forceBytes({{0, 1, 2, 3, 2, 0, 0, {}}}).left(20) << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    // The buffer works directly on bytes, which must outlive it. The reader fills two parallel
    // lists, a label for each polygon at the same index.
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

    void textPolygons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The label keeps the blank after '#', hence "< wing>". It names the polygon just finished
        // and is not carried over to the next one, which stays without a label.
        QTest::newRow("label right after the points names that polygon")
            << "[0, 0, 0]\n[1,0,0]\n[0, 1, 0]\n# wing\n[2,2,2]\n" << "< wing>{0 0 0;1 0 0;0 1 0}|<>{2 2 2}";
        QTest::newRow("last polygon without a following line")
            << "#top\n[1,2,3]\n[4,5,6]" << "<top>{1 2 3;4 5 6}";
        // "end" closes the first polygon, which keeps the label a from before its points. The
        // second has b before and c directly after its points, and the later one wins.
        QTest::newRow("label before the points, ended by another line")
            << "#a\n[1,1,1]\nend\n#b\n[2,2,2]\n#c\n" << "<a>{1 1 1}|<c>{2 2 2}";
        // A point needs exactly three numbers, so two or four parts, a word and an empty part are
        // refused. Blanks around the numbers are allowed. The refused lines leave no empty polygon
        // behind.
        QTest::newRow("bad point lines ignored")
            << "[1,2]\n[1,2,3,4]\n[x,1,1]\n[1,,1]\n[ 7 , 8 , 9 ]\n" << "<>{7 8 9}";
        // One line can serve twice: the text after '#' becomes the label, and the same text is
        // read as a point.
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
        // The same simulation is shown in two more views. They have to be there before
        // readPolygonData(), because the packs are made per view.
        SimulationManager()->addSimulation(simulation->getId(), view + 100, -1);
        SimulationManager()->addSimulation(simulation->getId(), view + 200, -1);
        m_nextView += 1;
        auto* wing = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("wing"));
        auto* tail = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("tail"));
        auto* body = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("body"));
        wing->setAnalyzeName(QStringLiteral("wing"));
        tail->setAnalyzeName(QStringLiteral("tail"));
        body->setAnalyzeName(QStringLiteral("body"));
        // QVERIFY returns from the function it stands in, here the lambda. A file that cannot be
        // written marks the test as failed, but the code after the call still runs.
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(run.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // The binary file holds two polygons and the text file next to it one. The count of 2
        // checked below can therefore come only from the binary form.
        write("wing.force", forceBytes({{0, 3, 4, 5, 2, 1, 2, {kTriangle, kSquare}}}));
        write("wing.force.fmt", "[9,9,9]\n");
        write("tail.force.fmt", "#t\n[1,2,3]\n[1,3,3]\n[1,3,4]\n");
        // The path names the global log, which this test does not create. It serves to find the
        // folder in which the force files are looked up by the analyze name of the zone.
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

    // A zone name from the log that climbs out of the run folder reads no
    // force file there: the files beside the run stay unread.
    void polygonNamesLeavingTheRunFolder()
    {
        QTemporaryDir top;
        const QString run = top.filePath(QStringLiteral("case/run"));
        // Creates the run folder together with sub. The name "sub/inside" needs it, and a path
        // through "sub/.." can be opened on Unix only if sub exists.
        QVERIFY(QDir().mkpath(run + QStringLiteral("/sub")));
        auto write = [&](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const QByteArray square = forceBytes({{0, 3, 4, 5, 2, 1, 2, {kSquare}}});
        write(top.filePath(QStringLiteral("secret.force")), square);
        write(top.filePath(QStringLiteral("case/secret.force.fmt")), "[1,2,3]\n[1,3,3]\n[1,3,4]\n");
        write(run + QStringLiteral("/sub/inside.force"), square);
        const qint64 view = ++m_nextView;
        auto* simulation = registeredCase(view);
        // Seen from case/run, the first and third names lead to top/secret and the second to
        // case/secret, where matching files really exist. "sub/inside" stays below the run folder
        // and must be read, so a slash in a name is no reason to refuse it.
        QStringList names{"../../secret", "../secret", "sub/../../../secret", "sub/inside"};
        QVector<CZone*> zones;
        for (const QString& name : names) {
            zones << createItem<CZone>(simulation, ITEM_TYPE_ZONE, name);
            zones.last()->setAnalyzeName(name);
        }
        QVERIFY(simulation->readPolygonData(run + QStringLiteral("/global.log")));
        QStringList packs;
        for (CZone* zone : zones)
            packs << QStringLiteral("%1:%2").arg(zone->getAnalyzeName()).arg(
                SelectableManager()->getItemSelectableList(view, simulation->getId(), zone->getItemId(), 0x20000).size());
        QCOMPARE(packs, (QStringList{"../../secret:0", "../secret:0", "sub/../../../secret:0", "sub/inside:1"}));
    }

    // The generated run directory: time levels, variables by file kind and
    // prefix, the zone dimension fix, values through the registered
    // solutions, the cell packs of the flag words, and a later call with a
    // minimum step.
    void runSolutionFiles()
    {
        QTemporaryDir run;
        // The script writes the run directory that the rest of the test reads. Its exit code must
        // be 0, so the test needs a Python interpreter at this path.
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"),
                                    run.path()}),
                 0);
        const qint64 view = ++m_nextView;
        CNubraSimulation* simulation = runCase(view, run.path());
        SimulationManager()->addSimulation(simulation->getId(), view + 300, -1);
        // Declared outside the block so that the lines are still there after the capture has
        // ended.
        QStringList logLines;
        {
            const CDebugCapture capture(run.filePath(QStringLiteral("read.log")));
            QVERIFY(simulation->readSolutionData(run.filePath(QStringLiteral("global.log")), 0));
            logLines = capture.lines();
        }
        // Nothing is logged, and each zone's grid of a time level is found.
        QCOMPARE(logLines, QStringList());
        // Time -1 stands for the file without a step number, 100 for the file of that step. Each
        // grid obtained here is handed back with disposeGrid() once its file name has been
        // compared.
        for (CZone* zone : {m_wing, m_tail})
            for (const QPair<double, QString>& level :
                 {qMakePair(-1.0, QStringLiteral("out.xyz")), qMakePair(100.0, QStringLiteral("out-000100.xyz"))}) {
                IGrid* grid = GridManager()->getGrid(simulation->getId(), zone->getItemId(), 0, level.first);
                QVERIFY(grid);
                QCOMPARE(QFileInfo(grid->getFileName()).fileName(), level.second);
                GridManager()->disposeGrid(grid);
            }
        QCOMPARE(timeCodes(simulation), QStringList({"12", "100", "200", "300", "400", "500"}));
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, simulation->getId(), true), 12.0);

        const qint64 id = simulation->getId();
        // Looks up an exact name at one position and gives -1 if there is none. The id is captured
        // by value, so the lambda stays bound to this first case after others are created.
        auto variable = [id](const char* name, VariablePosition_e position) {
            return VariableManager()->searchVariable(id, QLatin1String(name), position);
        };
        for (const char* name : {"X", "Y", "Z", "Hole", "R", "RU", "RV", "RW", "RE", "DOVIDEZ-R", "DOVIDEZ-RE", "Mach",
                                 "Cp"})
            QVERIFY2(variable(name, POSITION_NODES) != -1, name);
        QVERIFY(VariableManager()->getVariable(variable("Hole", POSITION_NODES))->getIsHoleVariable());
        QVERIFY(!VariableManager()->getVariable(variable("X", POSITION_NODES))->getIsHoleVariable());
        QCOMPARE(variable("Bad", POSITION_NODES), -1LL);           // separated: only the contained names
        QCOMPARE(variable("DOVIDEZ-X", POSITION_NODES), -1LL);     // no DOVIDEZ- grid file
        QVERIFY(variable("Pressure", POSITION_CELL_CENTERS) != -1); // the carriage return is no part of it
        QCOMPARE(variable("Pressure\r", POSITION_CELL_CENTERS), -1LL);
        // The name is found in capitals only, so the search distinguishes case. The variable
        // exists for the packs made below but is kept out of the listed ones.
        QCOMPARE(variable("Orvel.Err", POSITION_CELL_CENTERS), -1LL);
        const qint64 errorId = variable("ORVEL.ERR", POSITION_CELL_CENTERS);
        QVERIFY(errorId != -1);
        QVERIFY(!VariableManager()->getVariable(errorId)->getIsListed());
        QVERIFY(VariableManager()->getVariable(variable("Pressure", POSITION_CELL_CENTERS))->getIsListed());

        // The zones take the first matching grid's dimensions and block.
        QCOMPARE(m_wing->getDimension(), IVector3D(3, 2, 2));
        QCOMPARE(m_tail->getDimension(), IVector3D(2, 2, 2));
        QCOMPARE(m_wing->getGridFileIndex(), 0LL);
        QCOMPARE(m_tail->getGridFileIndex(), 1LL);
        // The files are taken in base-name order: out.xyz before out-000100.xyz.
        QVERIFY(m_tail->getGridAbsoluteFileName().endsWith(QLatin1String("/out.xyz")));

        // Q values of both blocks as the script wrote them.
        const struct
        {
            CZone* zone;
            int block;
            const char* name;
            int v;
        } reads[] = {{m_wing, 0, "R", 0}, {m_tail, 1, "RE", 4}, {m_tail, 1, "DOVIDEZ-RW", 3}};
        for (const auto& r : reads) {
            // The deleter hands the solution back to its manager even when a failed check leaves
            // the function early. The requested range ends at 32000, far beyond both zones, and so
            // covers the whole block.
            std::unique_ptr<ISolution, void (*)(ISolution*)> solution(
                SolutionManager()->getSolution(variable(r.name, POSITION_NODES), id, r.zone->getItemId(), 100.0,
                                               IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000)),
                [](ISolution* s) { SolutionManager()->disposeSolution(s); });
            auto* values = dynamic_cast<IStructredSolution*>(solution.get());
            QVERIFY2(values, r.name);
            const IVector3D n = r.zone->getDimension();
            for (long long k = 0; k < n.z; ++k)
                for (long long j = 0; j < n.y; ++j)
                    for (long long i = 0; i < n.x; ++i) {
                        // For RE in the tail zone (block 1, position 4) the point i = j = k = 1
                        // gives 100 + 40 + 1 + 0.5 + 0.25 + 0.1 = 141.85. With 0.1 added no value
                        // is 0, which the relative comparison of QCOMPARE handles badly.
                        const double expected =
                            100.0 * r.block + 10.0 * r.v + double(i) + 0.5 * double(j) + 0.25 * double(k) + 0.1;
                        // i runs fastest, then j, then k. In the wing zone with 3 x 2 x 2 nodes
                        // the last point (2, 1, 1) has the index 2 + 3 * (1 + 2 * 1) = 11.
                        QCOMPARE(values->getScalar(i + n.x * (j + n.y * k)), expected);
                    }
        }

        // The same values as VTK's vtkMultiBlockPLOT3DReader reads them from
        // the step's grid and Q file.
        {
            QProcess vtk;
            vtk.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/vtk_read_run.py"),
                       run.filePath(QStringLiteral("out-000100.xyz")), run.filePath(QStringLiteral("out-000100.q"))});
            QVERIFY2(vtk.waitForFinished(120000) && vtk.exitCode() == 0, vtk.readAllStandardError().constData());
            CZone* zone = nullptr;
            int compared = 0;
            // The script prints a line "block", number and three dimensions, followed by lines
            // with a variable name and its values. The zone chosen by a block line applies until
            // the next one.
            for (const QByteArray& line : vtk.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> fields = line.trimmed().split(' ');
                if (fields.first() == "block") {
                    zone = fields.value(1) == "0" ? m_wing : m_tail;
                    QCOMPARE(zone->getDimension(), IVector3D(fields.value(2).toInt(), fields.value(3).toInt(),
                                                             fields.value(4).toInt()));
                    continue;
                }
                // Skips lines before the first block and lines without values, such as the empty
                // piece after the last line break.
                if (!zone || fields.size() < 2)
                    continue;
                std::unique_ptr<ISolution, void (*)(ISolution*)> solution(
                    SolutionManager()->getSolution(variable(fields.first().constData(), POSITION_NODES), id,
                                                   zone->getItemId(), 100.0, IVector3D(1, 1, 1),
                                                   IVector3D(32000, 32000, 32000)),
                    [](ISolution* s) { SolutionManager()->disposeSolution(s); });
                auto* values = dynamic_cast<IStructredSolution*>(solution.get());
                QVERIFY2(values, fields.first().constData());
                for (int p = 1; p < fields.size(); ++p, ++compared)
                    QCOMPARE(values->getScalar(p - 1), fields.at(p).toDouble());
            }
            // Five variables on 12 wing nodes and 8 tail nodes make 100 values. Without this count
            // an empty output would pass, because the loop would then compare nothing.
            QCOMPARE(compared, 5 * (12 + 8));
        }

        // Flag words: a red shown pack of the error cell, two yellow hidden
        // warning packs (bits 28 and 30), nothing for the low bits; per view.
        simulation->createErrorWarningPack();
        // The second view was added before the files were read, so a single call has to give both
        // views their packs.
        for (qint64 v : {view, view + 300}) {
            auto packs = [&](qint64 mask) {
                return SelectableManager()->getItemSelectableList(v, id, m_wing->getItemId(), mask);
            };
            const QVector<ISelectable*> errors = packs(0x8000);
            QCOMPARE(errors.size(), 1);
            QCOMPARE(dynamic_cast<CCellPackSelectable*>(errors.first())->getCellCount(), 1LL);
            QCOMPARE(errors.first()->getWireframeColor(), QColor(Qt::red));
            QVERIFY(errors.first()->getVisible(false));
            const QVector<ISelectable*> warnings = packs(0x4000);
            QCOMPARE(warnings.size(), 2);
            for (ISelectable* w : warnings) {
                QCOMPARE(dynamic_cast<CCellPackSelectable*>(w)->getCellCount(), 1LL);
                QCOMPARE(w->getWireframeColor(), QColor(Qt::yellow));
                QVERIFY(!w->getVisible(false));
            }
            QVERIFY(packs(0x10000).isEmpty());
            // 0x1C000 joins the three masks 0x4000, 0x8000 and 0x10000, so one query shows that
            // the tail zone has no pack of these kinds.
            QVERIFY(SelectableManager()->getItemSelectableList(v, id, m_tail->getItemId(), 0x1C000).isEmpty());
        }

        // Again from the "Directory" setting with a minimum step: only the
        // steps from 200 on and the files without a step.
        CNubraSimulation* later = runCase(++m_nextView, run.path());
        later->setParameter(QStringLiteral("Directory"), run.path(), QString());
        // With an empty path the files are looked up in the directory set above. The minimum of
        // 200 removes the time codes 12 and 100, and the variables R and Mach are then not
        // created, while X still is.
        QVERIFY(later->readSolutionData(QString(), 200));
        QCOMPARE(timeCodes(later), QStringList({"200", "300", "400", "500"}));
        QCOMPARE(VariableManager()->searchVariable(later->getId(), QStringLiteral("R"), POSITION_NODES), -1LL);
        QCOMPARE(VariableManager()->searchVariable(later->getId(), QStringLiteral("Mach"), POSITION_NODES), -1LL);
        QVERIFY(VariableManager()->searchVariable(later->getId(), QStringLiteral("X"), POSITION_NODES) != -1);

        // A case without the error column makes no packs.
        CNubraSimulation* plain = registeredCase(++m_nextView);
        plain->createErrorWarningPack();
        QVERIFY(SelectableManager()->getSelectableList(m_nextView, plain->getId(), 0x1C000, false).isEmpty());
    }

private:
    // Builds a case with the two zones of the generated run and gives it the lines of global.log,
    // if that file can be opened. It does not read the solution files; the caller does that next.
    // The zone members are overwritten, so the zones of an earlier case must be checked before the
    // next call.
    CNubraSimulation* runCase(qint64 view, const QString& directory)
    {
        CNubraSimulation* simulation = registeredCase(view);
        m_wing = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("Wing zone"));
        m_tail = createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("Tail zone"));
        m_wing->setAnalyzeName(QStringLiteral("wing"));
        m_tail->setAnalyzeName(QStringLiteral("tail"));
        QFile log(directory + QStringLiteral("/global.log"));
        if (log.open(QIODevice::ReadOnly | QIODevice::Text))
            simulation->setGlobalLogLineList(QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')));
        return simulation;
    }

    // Time indices start at 1, hence i + 1. The codes become text so that a failed comparison
    // shows them in readable form.
    static QStringList timeCodes(CNubraSimulation* simulation)
    {
        QStringList codes;
        for (qint64 i = 0; i < simulation->getTimeCodeCount(); ++i)
            codes << QString::number(simulation->TimeIndexToTimeCode(double(i + 1)));
        return codes;
    }

    // Both zones are null until runCase() is called and belong to the case it created last.
    CZone* m_wing = nullptr;
    CZone* m_tail = nullptr;

    // Truncating matters because the tests reuse a path: the rest of a longer file would otherwise
    // be read as further rows. The file is not opened in text mode, so the line ends are written
    // exactly as given.
    static void writeLines(const QString& path, const QStringList& lines, const char* end = "\n")
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines)
            file.write(line.toUtf8() + end);
    }

    // Lives as long as the test object and removes its files at the end. logFile() writes the same
    // file name again for each of its rows.
    QTemporaryDir m_dir;
    // Tests increment this before use to get a view id of their own. Extra views are placed at
    // offsets of 100 to 300 from that id, so the running number has to stay well below those
    // distances.
    qint64 m_nextView = 7100;
};

} // namespace tst_runfiles

using tst_runfiles::TestRunFiles;

// The macro stands outside the namespace, which is why the class name is brought in above. As the
// class with Q_OBJECT is declared in a .cpp file, its moc output has to be included below.
QTEST_MAIN(TestRunFiles)
#include "tst_runfiles.moc"
