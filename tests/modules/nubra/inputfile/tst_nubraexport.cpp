// The Nubra input file as the document writes it: zone headers and
// transforms, force-overlap commands on crop pieces, integrator blocks, the
// export driver (file names, header, unique names, counters, order of the
// sections, split and partial exports, failures that keep the previous
// file), and a whole fixture case against goldens read by an independent
// checker.
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/items/integrator.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "support/nubracase.h"
#include "../unstructured/support/boxanswers.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <unistd.h>

namespace tst_nubraexport {

using namespace nubracase;

namespace {

// The macro is a string literal that the compiler joins to the rest, so the goldens are found
// whatever the working directory is. Goldens rewritten on request land in this same source folder.
const QString kDataDir = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/");

// Splitting "a\n" gives "a" and an empty string, and that last empty entry is dropped. Just one is
// removed, so "a\n\n" still shows its blank line. Empty text gives an empty list, which lets a
// test compare "nothing written" with QStringList().
QStringList lines(const QString& text)
{
    QStringList result = text.split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. Tests for which
// the difference matters check QFileInfo::exists or compare with known content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so when the open fails this helper stops and the
// test is marked as failed, but the calling test function runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs any writer that takes a text stream and returns bool, and hands back what it wrote. The
// flag is overwritten on each call when a pointer is given, so one variable can serve several
// calls in a row.
template <class Writer>
QString capture(Writer write, bool* result = nullptr)
{
    QString text;
    QTextStream stream(&text);
    const bool ok = write(stream);
    // QTextStream buffers its output, so the string has to be filled by a flush before it is
    // returned.
    stream.flush();
    if (result)
        *result = ok;
    return text;
}

// Each row holds six node numbers, the start I J K followed by the end I J K, counted from 1 with
// both ends included. For example {17, 1, 1, 33, 17, 9} is 17 by 17 by 9 nodes. Boards run
// parallel to the rows and may be left out.
void setCrops(CZone* zone, const QVector<QVector<int>>& rows, const QVector<qint64>& boards = {})
{
    QVector<IVector3D> starts;
    QVector<IVector3D> ends;
    for (const QVector<int>& r : rows) {
        starts << IVector3D(r[0], r[1], r[2]);
        ends << IVector3D(r[3], r[4], r[5]);
    }
    zone->setCropData(starts, ends, boards);
}

// The independent reader of written input files.
bool runChecker(const QStringList& files, QString* output)
{
    QProcess checker;
    // Standard error is merged into standard output, so the complaints of the checker reach the
    // caller in one string whichever channel they use.
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/check_input_file.py")} + files);
    // Also false when the process could not start, for example without an interpreter at that
    // path. The output string is then left as it was, so a caller that expects a refusal has to
    // look at the text as well as at the result.
    if (!checker.waitForFinished(60000))
        return false;
    *output = QString::fromUtf8(checker.readAll());
    // A crash can leave a meaningless exit code, so the exit status is tested along with the code.
    return checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0;
}

} // namespace

// Each test builds its own simulation in memory and compares exported text line by line. The small
// helpers below write a single header or item without the driver, while the later tests go through
// exportInputFile and read real files from a temporary folder.
class TestNubraExport : public QObject
{
    Q_OBJECT

    qint64 m_view = 1400;
    // The counter grows before use, so each test function and each data row gets a view id of its
    // own, beginning with 1401. No case can then meet items left by an earlier one under the same
    // id.
    CNubraSimulation* newCase() { return registeredCase(++m_view); }
    CZone* zone(CNubraSimulation* simulation, const QString& name, const IVector3D& n)
    {
        CZone* z = createItem<CZone>(simulation, ITEM_TYPE_ZONE, name);
        z->setDimension(n);
        return z;
    }
    // Headers draw their numbers from counters in the simulation and advance them. The driver
    // restarts them for a whole or geometry export, but a test that writes an item directly has to
    // do it itself, or a second call would show 3002 where 3001 is expected.
    static void resetCounters(CNubraSimulation* simulation)
    {
        simulation->setInputFileNumber(ITEM_TYPE_ZONE, 3001);
        simulation->setInputFileNumber(ITEM_TYPE_BODY, 1001);
        simulation->setInputFileNumber(ITEM_TYPE_PHANTOM, 2001);
    }
    // The crop argument counts from 0, and -1 asks for the header of the uncropped zone. The bool
    // returned by the writer is dropped here, so a refused header shows up just as an empty list.
    static QStringList header(CZone* z, qint64 crop)
    {
        return lines(capture([&](QTextStream& s) { return z->exportInputFileHeader(s, crop); }));
    }
    // Goes through the CNubraItem interface, so zones, overlaps and integrators are tested with
    // the same call. Pass a result pointer where "wrote nothing" must be told apart from "failed".
    static QStringList section(CNubraItem* item, const QVector<qint64>& excluded = {}, bool* result = nullptr)
    {
        return lines(capture([&](QTextStream& s) { return item->exportInputFile(s, excluded); }, result));
    }

private slots:
    void initTestCase()
    {
        installDataServices();
        ExtractVyreComponents();
        ExtractP3DData();
        ExtractLogData();
        // Version and clock are replaced by fixed values because both appear in the head of each
        // exported file. With the real clock neither the header comparisons nor the goldens could
        // match from one run to the next.
        CNubraSimulation::setInputFileHeader(QStringLiteral("9.8.7"),
                                             []() { return QDateTime(QDate(2026, 3, 4), QTime(5, 6)); });
        // One input file unless a test asks for two (the preference splits
        // by default).
        CNubraModule::setIsSplitInputFile(false);
    }
    void cleanupTestCase()
    {
        CNubraSimulation::setInputFileHeader(QString(), nullptr);
    }
    // Qt Test calls this after each test function and each data row, also after a failed check.
    // Settings shared by the whole process are put back here, so a test that stops early does not
    // leave its write seam or split preference to the next.
    void cleanup()
    {
        CNubraSimulation::setInputFileWriteSeam(nullptr);
        CNubraModule::setIsSplitInputFile(false);
        // The ids are copied into a list first, because removeView changes the set of views while
        // the loop is running.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    // ---- Zone headers -----------------------------------------------------

    void zoneHeaders()
    {
        CNubraSimulation* simulation = newCase();
        CBody* body = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Plane");
        CZone* wing = zone(simulation, "wing", IVector3D(33, 17, 9));
        wing->setGridAbsoluteFileName(QStringLiteral("/data/grid 1.x"));
        wing->setGridFileIndex(2);
        body->addChild(wing->getItemId(), false);

        resetCounters(simulation);
        QCOMPARE(section(wing),
                 (QStringList{"# Zone: wing (3001)", "-zone newp3d /data/grid?1.x 3 wing", "# ZonePointCount: 5049"}));

        // Outside any body: the automatic body from the body counter.
        body->removeChild(wing->getItemId());
        wing->setParentId(-1, false);
        resetCounters(simulation);
        QCOMPARE(header(wing, -1), (QStringList{"# Zone: wing (3001)", "# AutoBody: wing (1001)",
                                                "-body new body_wing external", "-zone newp3d /data/grid?1.x 3 wing",
                                                "# ZonePointCount: 5049"}));

        // Cropped in two ranges: one automatic multiblock body, two headers.
        setCrops(wing, {{1, 1, 1, 17, 17, 9}, {17, 1, 1, 33, 17, 9}}, {4, -1});
        resetCounters(simulation);
        QCOMPARE(section(wing),
                 (QStringList{"# Zone: wing", "# AutoBody: wing (1001)", "-body new body_wing external multiblock",
                              "# Zone: wing Crop: #1 (3001)", "-zone newp3d /data/grid?1.x 3 wing_Crop1",
                              "-zone board 4", "-zone crop 1 17 1 17 1 9", "# ZonePointCount: 2601",
                              "# Zone: wing Crop: #2 (3002)", "-zone newp3d /data/grid?1.x 3 wing_Crop2",
                              "-zone crop 17 33 1 17 1 9", "# ZonePointCount: 2601"}));
        // Inside a body: no automatic body.
        body->addChild(wing->getItemId(), false);
        // The section call above used up two zone numbers, so without this reset the first piece
        // would be numbered 3003.
        resetCounters(simulation);
        const QStringList inBody = section(wing);
        QCOMPARE(inBody.mid(0, 2), (QStringList{"# Zone: wing", "# Zone: wing Crop: #1 (3001)"}));
        QVERIFY(!inBody.join('\n').contains("AutoBody"));
        // Two ranges have the indices 0 and 1, so 2 is the first one past the end.
        QVERIFY(!header(wing, 2).size()); // no such crop range: nothing written
    }

    // The expected lists begin after the "# Zone:" line, which the test cuts off. An empty crop
    // vector stands for an uncropped zone.
    void headerLines_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("block");
        QTest::addColumn<IVector3D>("size");
        QTest::addColumn<QVector<int>>("crop");
        QTest::addColumn<bool>("rightHanded");
        QTest::addColumn<QStringList>("expected");
        // A zone with a single K plane is written with the K range 1 to 2 and counted as two
        // planes: 20 * 10 * 2 = 400 points, although the crop itself holds 200 nodes.
        QTest::newRow("flat crop") << "/g.x" << 0LL << IVector3D(40, 10, 1) << QVector<int>{1, 1, 1, 20, 10, 1}
                                   << true
                                   << QStringList{"-zone newp3d /g.x 1 z_Crop1", "-zone crop 1 20 1 10 1 2",
                                                  "# ZonePointCount: 400"};
        QTest::newRow("path without blanks") << "/data/g.x" << 4LL << IVector3D(2, 2, 2) << QVector<int>{} << true
                                             << QStringList{"-zone newp3d /data/g.x 5 z", "# ZonePointCount: 8"};
        // The unset block -1 gets the same plus one as a real index and is written as 0. Each
        // blank is replaced on its own, so the path stays one word in a line whose fields are
        // separated by blanks.
        QTest::newRow("two blanks, unset block")
            << "/my data/a b.x" << -1LL << IVector3D(2, 3, 4) << QVector<int>{} << true
            << QStringList{"-zone newp3d /my?data/a?b.x 0 z", "# ZonePointCount: 24"};
        // A raw newline in a path would break the command in two, and a tab would split the field.
        // Both are turned into question marks just like blanks.
        QTest::newRow("control characters") << "/a\tb\nc.x" << 0LL << IVector3D(2, 2, 2) << QVector<int>{} << true
                                             << QStringList{"-zone newp3d /a?b?c.x 1 z", "# ZonePointCount: 8"};
        QTest::newRow("left-handed") << "/g.x" << 0LL << IVector3D(2, 2, 2) << QVector<int>{} << false
                                     << QStringList{"-zone newp3d /g.x 1 z", "# ZonePointCount: 8", "-zone cnv.i"};
    }
    void headerLines()
    {
        QFETCH(QString, path);
        QFETCH(qint64, block);
        QFETCH(IVector3D, size);
        QFETCH(QVector<int>, crop);
        QFETCH(bool, rightHanded);
        QFETCH(QStringList, expected);
        CNubraSimulation* simulation = newCase();
        CBody* body = createItem<CBody>(simulation, ITEM_TYPE_BODY, "B");
        CZone* z = zone(simulation, "z", size);
        body->addChild(z->getItemId(), false);
        z->setGridAbsoluteFileName(path);
        z->setGridFileIndex(block);
        z->setIsRightHand(rightHanded);
        // The single range still yields the name z_Crop1, since the header is asked for crop 0
        // directly. A whole overlap section treats one range as no crop at all.
        if (!crop.isEmpty())
            setCrops(z, {crop});
        resetCounters(simulation);
        QCOMPARE(header(z, crop.isEmpty() ? -1 : 0).mid(1), expected);
    }

    // The matrix holds the rotation in its first three columns and the offset in the fourth. The
    // matrix line is written even for a pure shift, while the offset line is left out when all
    // three parts are zero, as the turn shows.
    void transforms()
    {
        DMatrix4x4 shift;
        shift.Translate(DVector3D(1.0, 0.0, 0.0));
        QCOMPARE(CZone::getTransformMatrixList(shift), QStringLiteral("-zone matrix 1 0 0 0 1 0 0 0 1\n"
                                                                      "-zone offset 1 0 0\n"));
        DMatrix4x4 turn;
        turn.Rotate(M_PI / 2.0, DVector3D(0.0, 0.0, 1.0));
        // The cosine of the nearest double to a quarter turn is about 6.1e-17, not zero. The text
        // keeps it with 20 significant digits, so values of this size are not rounded away.
        QCOMPARE(CZone::getTransformMatrixList(turn),
                 QStringLiteral("-zone matrix 6.1232339957367660359e-17 -1 0 1 6.1232339957367660359e-17 0 0 0 1\n"));
        // 1e-21 is written as a plain 0. Subtracting it from 1.0 changes nothing, because the
        // spacing of doubles near 1 is about 1e-16. A value that is not a number counts as a
        // nonzero offset and is written as nan instead of being dropped.
        DMatrix4x4 tiny;
        tiny(0, 1) = 1e-21;
        tiny(1, 1) = 1.0 - 1e-21;
        tiny(2, 3) = std::nan("");
        QCOMPARE(CZone::getTransformMatrixList(tiny),
                 QStringLiteral("-zone matrix 1 0 0 0 1 0 0 0 1\n-zone offset 0 0 nan\n"));

        // The header writes the lines only for a matrix other than the identity.
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "z", IVector3D(2, 2, 2));
        createItem<CBody>(simulation, ITEM_TYPE_BODY, "B")->addChild(z->getItemId(), false);
        // The three lines are the zone comment, the newp3d command and the point count. The body
        // around the zone matters, since a zone on its own would add the two lines of its
        // automatic body.
        QCOMPARE(header(z, -1).size(), 3);
        z->setGridTransform(shift);
        // Handedness is fixed so that no cnv.i line can stand among the lines compared next.
        z->setIsRightHand(true);
        QCOMPARE(header(z, -1).mid(3), (QStringList{"-zone matrix 1 0 0 0 1 0 0 0 1", "-zone offset 1 0 0"}));
    }

    // These items stand alone on the stack and belong to no simulation, so there are no counters
    // or neighbours to write with. The expected answer is empty text together with false, unlike
    // an item that merely has nothing to say and returns true.
    void unregisteredItemsWriteNothing()
    {
        CZone zone;
        CForcing forcing;
        CIntegrator integrator;
        bool result = true;
        QCOMPARE(section(&zone, {}, &result), QStringList());
        QVERIFY(!result);
        QCOMPARE(section(&forcing, {}, &result), QStringList());
        QVERIFY(!result);
        QCOMPARE(section(&integrator, {}, &result), QStringList());
        QVERIFY(!result);
    }

    // ---- Force overlaps ----------------------------------------------------

    void forceOverlaps_data()
    {
        QTest::addColumn<QVariantMap>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("result");
        // The wing range 1 to 50 by 1 to 30 covers its whole K face, so no range follows kmin. On
        // the box J runs from 11 to 50 of 60 and is written, while K covers all 60 nodes and is
        // omitted.
        const QString base = QStringLiteral("-chimera force.project wing kmin  box imax j = 11,50  logi = 3 ");
        QTest::newRow("wing and box") << QVariantMap{} << QStringList{base} << true;
        // For force.overlap a depth of 0 just drops the logi part, and the command itself stays.
        // The forcing method differs: with depth 0 it writes no command at all, as a later row
        // shows.
        QTest::newRow("depth 0, overlap")
            << QVariantMap{{"logi", 0}, {"method", 1}}
            << QStringList{"-chimera force.overlap wing kmin  box imax j = 11,50  "} << true;
        // The depth is measured away from each face, so it cannot exceed the nodes in that
        // direction. The wing has 40 along K and the box 20 along I, so 100 is cut to the smaller,
        // 20.
        QTest::newRow("depth 100 held to box's I") << QVariantMap{{"logi", 100}}
                                                   << QStringList{QString(base).replace("logi = 3", "logi = 20")}
                                                   << true;
        QTest::newRow("lmax 0.25") << QVariantMap{{"lmax", 0.25}} << QStringList{base + " lmax = 0.25"} << true;
        // Lmax is printed with six significant digits, which turns 1234567 into 1.23457e+06. When
        // Lmax is not set, as in the base row, the word does not appear.
        QTest::newRow("lmax 1234567") << QVariantMap{{"lmax", 1234567.0}} << QStringList{base + " lmax = 1.23457e+06"}
                                      << true;
        QTest::newRow("box left-handed") << QVariantMap{{"boxLeft", true}}
                                         << QStringList{QString(base).replace("imax", "imin")} << true;
        QTest::newRow("left-handed I range mirrored")
            << QVariantMap{{"boxLeft", true}, {"swap", true}}
            << QStringList{"-chimera force.project box kmin i = 11,16 wing kmin   logi = 3 "} << true;
        QTest::newRow("wing in two crops, covered whole")
            << QVariantMap{{"crops", true}}
            << QStringList{QString(base).replace("wing", "wing_Crop1"), QString(base).replace("wing", "wing_Crop2")}
            << true;
        // The range 26 to 50 meets the first piece in node 26 alone, which is a line and not a
        // face, so no command is written for it. The second piece starts at 25, hence 26 - 25 + 1
        // = 2 and 50 - 25 + 1 = 26.
        QTest::newRow("only the second crop") << QVariantMap{{"crops", true}, {"i0", 26}}
                                              << QStringList{"-chimera force.project wing_Crop2 kmin i = 2,26 box "
                                                             "imax j = 11,50  logi = 3 "}
                                              << true;
        QTest::newRow("imax touches the last piece")
            << QVariantMap{{"crops", true}, {"wingImax", true}}
            << QStringList{"-chimera force.project wing_Crop2 imax  box imax j = 11,50  logi = 3 "} << true;
        QTest::newRow("forcing with depth") << QVariantMap{{"method", 0}, {"logi", 2}}
                                            << QStringList{QString(base)
                                                               .replace("force.project", "forcing")
                                                               .replace("logi = 3", "logi = 2")}
                                            << true;
        QTest::newRow("forcing without depth") << QVariantMap{{"method", 0}, {"logi", 0}} << QStringList{} << true;
        // With a single range the pieces keep the plain zone name, so the command says wing and
        // not wing_Crop1.
        QTest::newRow("one crop range counts as uncropped") << QVariantMap{{"oneCrop", true}} << QStringList{base}
                                                            << true;
        QTest::newRow("excluded zone") << QVariantMap{{"exclude", true}} << QStringList{} << false;
        // The wing range starts and ends at node (1, 1, 1), so it has no area to overlap. It is
        // skipped without being reported as a failure.
        QTest::newRow("single node line") << QVariantMap{{"line", true}} << QStringList{} << true;
        QTest::newRow("face outside its table") << QVariantMap{{"face", 9}} << QStringList{} << true;
        QTest::newRow("method outside its table") << QVariantMap{{"method", 7}} << QStringList{} << true;
        QTest::newRow("missing zone") << QVariantMap{{"noBox", true}} << QStringList{} << true;
    }
    void forceOverlaps()
    {
        QFETCH(QVariantMap, setup);
        QFETCH(QStringList, expected);
        QFETCH(bool, result);
        CNubraSimulation* simulation = newCase();
        CZone* wing = zone(simulation, "wing", IVector3D(50, 30, 40));
        CZone* box = zone(simulation, "box", IVector3D(20, 60, 60));
        // An absent key reads as false, so the box is right-handed unless the row says otherwise.
        box->setIsRightHand(!setup.value("boxLeft").toBool());
        if (setup.value("crops").toBool())
            setCrops(wing, {{1, 1, 1, 26, 30, 40}, {25, 1, 1, 50, 30, 40}});
        if (setup.value("oneCrop").toBool())
            setCrops(wing, {{1, 1, 1, 50, 30, 40}});
        auto* forcing = createItem<CForcing>(simulation, ITEM_TYPE_FORCING, "F");
        if (setup.value("swap").toBool()) {
            forcing->setZoneId(0, box->getItemId(), FACE_KMIN, IVector3D(5, 1, 1), IVector3D(10, 60, 1));
            forcing->setZoneId(1, wing->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), IVector3D(50, 30, 1));
        } else {
            const bool imax = setup.value("wingImax").toBool();
            const bool line = setup.value("line").toBool();
            forcing->setZoneId(0, wing->getItemId(), imax ? FACE_IMAX : FACE_KMIN,
                               IVector3D(imax ? 50 : setup.value("i0", 1).toInt(), 1, 1),
                               line ? IVector3D(1, 1, 1) : IVector3D(50, 30, imax ? 40 : 1));
            forcing->setZoneId(1, box->getItemId(), FACE_IMAX, IVector3D(20, 11, 1), IVector3D(20, 50, 60));
        }
        forcing->setLogi(setup.value("logi", 3).toLongLong());
        if (setup.contains("method"))
            forcing->setParameter("OverlapMethod", static_cast<long long>(setup.value("method").toLongLong()), 2LL);
        if (setup.contains("lmax"))
            forcing->setParameter("Lmax", setup.value("lmax").toDouble(), 999999.0);
        if (setup.contains("face"))
            forcing->setParameter("Zone.1.Face", static_cast<long long>(setup.value("face").toLongLong()), 4LL);
        // The box is removed after the overlap was set up, so the export meets a command that has
        // lost one of its zones.
        if (setup.value("noBox").toBool())
            simulation->removeItem(box->getItemId(), -1);
        QVector<qint64> excluded;
        if (setup.value("exclude").toBool())
            excluded << wing->getItemId();
        // Starts as the opposite of the expected answer, so the last comparison can pass only if
        // the exporter's own result arrived here.
        bool written = !result;
        QCOMPARE(section(forcing, excluded, &written), expected);
        QCOMPARE(written, result);
    }

    // ---- Integrators -------------------------------------------------------

    void integrators()
    {
        CNubraSimulation* simulation = newCase();
        CZone* wing = zone(simulation, "Wing", IVector3D(50, 30, 40));
        auto* lift = createItem<CIntegrator>(simulation, ITEM_TYPE_INTEGRATOR, "Lift");
        QCOMPARE(lift->getItemMask(), 2048LL);
        lift->setIntegratorSubType(1);
        QCOMPARE(section(lift), QStringList{"-force Lift noslip "});
        lift->setIntegratorSubType(0);
        QCOMPARE(section(lift), QStringList{"-force Lift impermeable "});
        // Subtype 2 names no wall kind itself but follows the equation set of the solver. Set 0
        // gives impermeable, sets 1 and 2 give noslip, and a change in the solver shows at the
        // next export without touching the integrator.
        lift->setIntegratorSubType(2);
        CSolver& solver = simulation->getSolver();
        const QVector<QPair<long long, QString>> walls{{0, "impermeable"}, {1, "noslip"}, {2, "noslip"}};
        for (const auto& row : walls) {
            solver.setParameter("Numerical.EquationSet", static_cast<long long>(row.first), 2LL);
            QCOMPARE(section(lift), QStringList{QStringLiteral("-force Lift %1 ").arg(row.second)});
        }
        lift->setIntegratorType(1);
        lift->setIntegratorSubType(0);
        QCOMPARE(section(lift), QStringList{"-mass.flow Lift"});
        lift->setIntegratorType(2);
        QCOMPARE(section(lift), QStringList{"-heat.flux Lift"});
        // A type outside the known ones writes nothing, yet returns true, so it does not count as
        // a failed export.
        lift->setIntegratorType(5);
        bool result = false;
        QCOMPARE(section(lift, {}, &result), QStringList());
        QVERIFY(result);

        lift->setIntegratorType(1);
        const qint64 s = lift->createSubject();
        QCOMPARE(s, 1LL);
        // Giving just a zone fills the upper limit from the zone's dimension, which the next check
        // reads back.
        lift->setSubjectZoneId(s, wing->getItemId());
        QCOMPARE(lift->getSubjectIJKMax(s), IVector3D(50, 30, 40));
        lift->setSubjectLimit(s, IVector3D(1, 1, 1), IVector3D(50, 30, 1));
        QCOMPARE(section(lift).value(1), QStringLiteral("\tWing kmin "));
        lift->setSubjectLimit(s, IVector3D(5, 1, 1), IVector3D(20, 30, 1));
        QCOMPARE(section(lift).value(1), QStringLiteral("\tWing kmin i = 5, 20 "));
        lift->setSubjectLimit(s, IVector3D(5, 3, 1), IVector3D(20, 7, 1));
        QCOMPARE(section(lift).value(1), QStringLiteral("\tWing kmin i = 5, 20 j = 3, 7 "));
        // The face alone changes and the limits stay. On jmax the J range 3 to 7 is no longer
        // written, while K is now a direction in the face and appears as 1, 1, because one plane
        // of 40 is not the whole.
        lift->setSubjectFace(s, FACE_JMAX);
        QCOMPARE(section(lift).value(1), QStringLiteral("\tWing jmax i = 5, 20 k = 1, 1 "));
        // The same zone again changes neither face nor range.
        lift->setSubjectZoneId(s, wing->getItemId(), FACE_IMIN, IVector3D(1, 1, 1), IVector3D(1, 1, 1));
        lift->setSubjectZoneId(s, wing->getItemId());
        QCOMPARE(lift->getSubjectFace(s), qint64(FACE_JMAX));
        QCOMPARE(lift->getSubjectIJKMin(s), IVector3D(5, 3, 1));

        // Ids: the last plus one.
        for (int i = 0; i < 3; ++i)
            lift->createSubject();
        // Four subjects exist at this point, 1 to 4. Deleting 2 and 3 leaves a gap that is not
        // filled again: the next id is the last one, 4, plus one.
        lift->deleteSubject(2);
        lift->deleteSubject(3);
        QCOMPARE(lift->getSubjectIdList(), (QVector<qint64>{1, 4}));
        QCOMPARE(lift->createSubject(), 5LL);

        // A subject without zone or with a face outside the table is left out.
        lift->setSubjectZoneId(4, wing->getItemId(), 42, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
        QCOMPARE(section(lift), (QStringList{"-mass.flow Lift", "\tWing jmax i = 5, 20 k = 1, 1 "}));

        // Subjects follow ids: shifted with an import, none after a deletion.
        lift->applyIdOffset(100);
        QCOMPARE(lift->getSubjectZoneId(1), wing->getItemId() + 100);
        // The unset id -1 is not shifted; otherwise it would become 99 and could point at a real
        // item.
        QCOMPARE(lift->getSubjectZoneId(5), -1LL);
        lift->applyIdOffset(-100);
        simulation->removeItem(wing->getItemId(), -1);
        QCOMPARE(lift->getSubjectZoneId(1), -1LL);
        // The command line remains even when none of its subjects can be written.
        QCOMPARE(section(lift), QStringList{"-mass.flow Lift"});
    }

    // ---- The driver ----------------------------------------------------------

    void uniqueNames()
    {
        CNubraSimulation* simulation = newCase();
        QVector<CNubraItem*> items;
        for (int i = 0; i < 3; ++i)
            items << zone(simulation, "Wing", IVector3D(2, 2, 2));
        items.prepend(createItem<CBody>(simulation, ITEM_TYPE_BODY, "Wing"));
        // The dash becomes an underscore, and W_ing collides with no other name, so it gets no
        // number.
        auto* vertex = createItem<CVertex>(simulation, ITEM_TYPE_VERTEX, "W-ing");
        auto* excluded = createItem<CVertex>(simulation, ITEM_TYPE_VERTEX, "Wing");
        // An excluded item takes no part in the numbering and keeps the number it had. With 9 set
        // beforehand, any renumbering would be visible.
        excluded->setAppendedId(9);
        simulation->insureUniqueNames({excluded->getItemId()});
        QCOMPARE(items[1]->getNameInFile(-1), QStringLiteral("Wing"));
        QCOMPARE(items[2]->getNameInFile(-1), QStringLiteral("Wing_Id2"));
        QCOMPARE(items[3]->getNameInFile(-1), QStringLiteral("Wing_Id3"));
        QCOMPARE(items[0]->getNameInFile(-1), QStringLiteral("Wing_Id4"));
        QCOMPARE(vertex->getNameInFile(-1), QStringLiteral("W_ing"));
        QCOMPARE(excluded->getNameInFile(-1), QStringLiteral("Wing_Id9"));
        // Sorted by type: zones, phantoms, bodies, formations, overlaps, integrators, vertices.
        createItem<CIntegrator>(simulation, ITEM_TYPE_INTEGRATOR, "I");
        createItem<CFormation>(simulation, ITEM_TYPE_FORMATION, "F");
        createItem<CForcing>(simulation, ITEM_TYPE_FORCING, "O");
        createItem<CLogItem>(simulation, ITEM_TYPE_LOG, "L");
        QVector<qint64> types;
        for (CItem* item : simulation->getItemListSorted())
            types << item->getItemType();
        // Nine entries for ten items: the log item created above does not appear in the sorted
        // list.
        QCOMPARE(types, (QVector<qint64>{0, 0, 0, 1, 4, 5, 7, 8, 8}));
    }

    // Follows one case through whole, geometry and solver exports and checks the order of
    // sections, the numbering and the file names. Zone A stands outside any body and zone B inside
    // one, so both ways of writing a zone occur.
    void driverLayout()
    {
        QTemporaryDir dir;
        CNubraSimulation* simulation = newCase();
        // The dashes are meant to disappear: the header line shows ABC. Item names are treated
        // differently and get underscores.
        simulation->setName(QStringLiteral("A-B-C"));
        simulation->setParameter(QStringLiteral("Directory"), dir.path(), QString());
        CZone* a = zone(simulation, "A", IVector3D(3, 3, 20));
        CZone* b = zone(simulation, "B", IVector3D(3, 3, 3));
        CBody* body = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Body");
        body->addChild(b->getItemId(), false);
        auto* formation = createItem<CFormation>(simulation, ITEM_TYPE_FORMATION, "Form");
        body->addChild(formation->getItemId(), false);
        // The depth is the priority plus 5, so the depths in the file reveal the order. The
        // commands are created with depths 5, 7, 6, 4 and 7 and must come out as 7, 7, 6, 5. All
        // stay below the 20 planes between the two faces, so none is cut.
        for (qint64 priority : {0, 2, 1, -1, 2}) {
            auto* f = createItem<CForcing>(simulation, ITEM_TYPE_FORCING, QStringLiteral("P%1").arg(priority));
            f->setZoneId(0, a->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), IVector3D(3, 3, 1));
            f->setZoneId(1, a->getItemId(), FACE_KMAX, IVector3D(1, 1, 20), IVector3D(3, 3, 20));
            f->setLogi(priority + 5);
            f->setParameter("Priority", static_cast<long long>(priority), 0LL);
        }
        createItem<CIntegrator>(simulation, ITEM_TYPE_INTEGRATOR, "Lift");

        const QString path = dir.filePath("case.inp");
        QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, false, false));
        const QStringList text = lines(QString::fromUtf8(readAll(path)));
        QCOMPARE(text.mid(0, 4), (QStringList{"#\t ORVEL Version 9.8.7", "#\t Created on 04.03.26 05:06",
                                               "#\t Simulation Name: ABC", "#\t -orvel 1.30"}));
        const int integrators = text.indexOf("#     Integrators     #");
        const int geometry = text.indexOf("#           Geometry Section               #");
        QVERIFY(integrators > 4 && geometry > integrators);
        // Two lines are skipped to get past the title and the line that closes its banner.
        QCOMPARE(text.mid(integrators + 2, 3), (QStringList{"", "-force Lift noslip ", ""}));
        // A zone inside a body is written by the body only.
        QCOMPARE(text.filter("# Zone:"), (QStringList{"# Zone: A (3001)", "# Zone: B (3002)"}));
        QVERIFY(text.indexOf("# Body: Body (1002)") < text.indexOf("# Zone: B (3002)"));
        // A formation inside a body is written by the body and by the driver.
        QCOMPARE(text.filter("-formation new").size(), 2);
        // Overlaps by descending priority, list order among equals, negative never.
        QStringList logis;
        for (const QString& line : text.filter("-chimera force.project"))
            logis << line.section("logi = ", 1).trimmed();
        // Depth 4 is missing because it belongs to the priority -1.
        QCOMPARE(logis, (QStringList{"7", "7", "6", "5"}));
        QCOMPARE(text.filter("-chimera").last(), QStringLiteral("-chimera force.project A kmin  A kmax   logi = 5 "));
        QVERIFY(readAll(path).endsWith("logi = 5 \n\n"));

        // The counters start again each time; a solver part leaves them.
        QVERIFY(simulation->exportInputFile(path, INPUT_FILE_GEOMETRY, {}, false, false));
        // Two zones were numbered 3001 and 3002, so the counter stands at the next free number.
        QCOMPARE(simulation->getInputFileNumberList().at(ITEM_TYPE_ZONE), 3003LL);
        // An arbitrary value that a restart would overwrite, so finding 7 afterwards shows that
        // the solver part did not touch the counter.
        simulation->setInputFileNumber(ITEM_TYPE_ZONE, 7);
        QVERIFY(simulation->exportInputFile(path, INPUT_FILE_SOLVER, {}, false, false));
        QCOMPARE(simulation->getInputFileNumberList().at(ITEM_TYPE_ZONE), 7LL);
        const QStringList geometryPart = lines(QString::fromUtf8(readAll(path + "_geometry")));
        QCOMPARE(geometryPart.filter("# Zone:"), (QStringList{"# Zone: A (3001)", "# Zone: B (3002)"}));
        QVERIFY(!geometryPart.contains("-solve iters 500"));
        const QStringList solverPart = lines(QString::fromUtf8(readAll(path + "_solver")));
        QVERIFY(solverPart.contains("-solve iters 500"));
        QVERIFY(!solverPart.contains("#     Integrators     #"));
        QVERIFY(!solverPart.contains("#     Output Files     #"));

        // Without a path: in the simulation's folder, partial when items are left out.
        QVERIFY(simulation->exportInputFile(QString(), INPUT_FILE_WHOLE, {}, false, false));
        QVERIFY(QFileInfo::exists(dir.filePath("inputinput_file")));
        QVERIFY(simulation->exportInputFile(QString(), INPUT_FILE_GEOMETRY, {a->getItemId()}, false, false));
        const QStringList partial = lines(QString::fromUtf8(readAll(dir.filePath("inputgeometry_input_partial"))));
        // With A left out, B is the first zone and takes 3001. The overlaps all have A on both
        // sides, so none of them is left.
        QCOMPARE(partial.filter("# Zone:"), QStringList{"# Zone: B (3001)"});
        QCOMPARE(partial.filter("-chimera").size(), 0);
    }

    // The last two arguments of exportInputFile are exercised here: the first of them forces a
    // single file regardless of the split preference, the second asks for a message after success.
    // CBoxAnswers collects the boxes shown while it is in scope as "title|text", so each block has
    // its own.
    void splitAndMessages()
    {
        QTemporaryDir dir;
        CNubraSimulation* simulation = newCase();
        simulation->setParameter(QStringLiteral("Directory"), dir.path(), QString());
        zone(simulation, "A", IVector3D(3, 3, 3));
        const QString path = dir.filePath("case");
        CNubraModule::setIsSplitInputFile(true);
        {
            CBoxAnswers boxes;
            QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, false, true));
            QCOMPARE(boxes.texts, QStringList{"Export Input File|The input file was exported successfully in "
                                              "directory " + dir.path()});
        }
        // A split export writes the two files with suffixes and does not create the plain name as
        // well.
        QVERIFY(!QFileInfo::exists(path));
        // A case not saved yet has no folder of its own: the box names the
        // folder the two parts went to.
        {
            QTemporaryDir elsewhere;
            simulation->setParameter(QStringLiteral("Directory"), QString(), QString());
            CBoxAnswers boxes;
            QVERIFY(simulation->exportInputFile(elsewhere.filePath("case"), INPUT_FILE_WHOLE, {}, false, true));
            QCOMPARE(boxes.texts, QStringList{"Export Input File|The input file was exported successfully in "
                                              "directory " + elsewhere.path()});
            QVERIFY(QFileInfo::exists(elsewhere.filePath("case_geometry")));
            simulation->setParameter(QStringLiteral("Directory"), dir.path(), QString());
        }
        for (const char* suffix : {"_solver", "_geometry"})
            QVERIFY(readAll(path + suffix).startsWith("#\t ORVEL Version 9.8.7\n#\t Created on 04.03.26 05:06\n"));
        // A run's file is one file whatever the preference.
        {
            CBoxAnswers boxes;
            QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, true));
            QCOMPARE(boxes.texts, QStringList{"Export Input File|The input file was exported successfully " + path});
        }
        QVERIFY(readAll(path).contains("Solver Section"));
        QVERIFY(readAll(path).contains("Geometry Section"));

        // A path that cannot be opened: the box even without report, none in batch mode.
        writeFile(dir.filePath("plain"), "x");
        const QString blocked = dir.filePath("plain/input");
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(blocked, INPUT_FILE_WHOLE, {}, true, false));
            QCOMPARE(boxes.texts, QStringList{"Write File|Failed to open input file " + blocked + " for writing\n"
                                              + blocked + ": Not a directory"});
        }
        // From here on neither the failure nor the requested success message may open a box, since
        // nobody is there to close it. The return values still tell the two apart.
        simulation->setIsBatchMode(true);
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(blocked, INPUT_FILE_WHOLE, {}, true, true));
            QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, true));
            QCOMPARE(boxes.texts, QStringList());
        }
    }

    // A failing write or solver section keeps the previous file byte for byte.
    void failuresKeepThePreviousFile()
    {
        QTemporaryDir dir;
        CNubraSimulation* simulation = newCase();
        zone(simulation, "A", IVector3D(3, 3, 3));
        const QString path = dir.filePath("input_file");
        writeFile(path, "previous\n");
        // The seam makes the write step report a failure without a full disk or a broken file
        // system. The path can be opened, so the message is the one for writing and not the one
        // for opening.
        CNubraSimulation::setInputFileWriteSeam([](const QString&) { return true; });
        for (InputFileMode_e mode : {INPUT_FILE_WHOLE, INPUT_FILE_SOLVER}) {
            CBoxAnswers boxes;
            // The solver mode adds its suffix to the path, and both the message and the untouched
            // file must carry that longer name.
            const QString file = path + (mode == INPUT_FILE_SOLVER ? "_solver" : "");
            writeFile(file, "previous\n");
            QVERIFY(!simulation->exportInputFile(path, mode, {}, true, true));
            QCOMPARE(boxes.texts, QStringList{"Write File|Failed to write input file " + file + "\n" + file
                                              + ": the file was not replaced"});
            QCOMPARE(readAll(file), QByteArray("previous\n"));
        }
        CNubraSimulation::setInputFileWriteSeam(nullptr);
        // The solver settings without their simulation.
        simulation->getSolver().setParameter(QStringLiteral("#SimulationId"), 987654LL, -1LL);
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false));
            QCOMPARE(boxes.texts.size(), 1);
        }
        QCOMPARE(readAll(path), QByteArray("previous\n"));
        simulation->getSolver().setParameter(QStringLiteral("#SimulationId"),
                                             static_cast<long long>(simulation->getId()), -1LL);
        if (::geteuid() != 0) { // root writes anywhere
            // The folder may be read and entered but not written, so no new file can be put in it.
            // The old file itself keeps its permissions and must come through unchanged.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            simulation->setIsBatchMode(true);
            QVERIFY(!simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false));
            // Write access is returned before the content is compared, because a failed comparison
            // leaves the function and the temporary folder could then not be removed.
            QFile::setPermissions(dir.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(readAll(path), QByteArray("previous\n"));
        }
        // With the obstacles gone the same call succeeds, which shows that the earlier refusals
        // came from the injected failures and left nothing behind that blocks a later export.
        QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false));
        QVERIFY(readAll(path).startsWith("#\t ORVEL"));
    }

    // The output and log blocks carry the names the geometry section declares.
    void renameBetweenExports()
    {
        QTemporaryDir dir;
        CNubraSimulation* simulation = newCase();
        CZone* first = zone(simulation, "Wing", IVector3D(3, 3, 3));
        CZone* second = zone(simulation, "Tail", IVector3D(3, 3, 3));
        CSolver& solver = simulation->getSolver();
        const qint64 file = solver.addOutputFile(false);
        solver.setOutputFileName(file, QStringLiteral("flow"));
        solver.setOutputFileParameterList(file, {QStringLiteral("p")});
        for (CZone* z : {first, second}) {
            const qint64 row = solver.addOutputFileData(file);
            solver.setOutputFileDataScopeId(file, row, z->getItemId());
            solver.setOutputFileDataType(file, row, 0);
        }
        const qint64 log = solver.addLogFile();
        solver.setLogFileName(log, QStringLiteral("forces"));
        // The parameter is listed twice on purpose: the final comparison expects CL@Wing and
        // CL@Wing_Id2 once each, so duplicates are written a single time.
        solver.setLogFileParameterList(log, {QStringLiteral("CL"), QStringLiteral("CL")});
        solver.setLogFileScopeIdList(log, {first->getItemId(), second->getItemId()});
        const QString path = dir.filePath("input_file");
        QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false));
        QVERIFY(lines(QString::fromUtf8(readAll(path))).contains("\tTail"));
        QVERIFY(lines(QString::fromUtf8(readAll(path))).contains("\tCL@Tail"));
        second->setName(QStringLiteral("Wing"), 0);
        QVERIFY(simulation->exportInputFile(path, INPUT_FILE_WHOLE, {}, true, false));
        const QStringList text = lines(QString::fromUtf8(readAll(path)));
        // The zones have no grid file, so the path is empty and leaves two blanks in a row, and
        // the unset block is written as 0.
        QVERIFY(text.contains("-zone newp3d  0 Wing"));
        QVERIFY(text.contains("-zone newp3d  0 Wing_Id2"));
        // Every output row and log scope names a declared zone.
        QCOMPARE(text.filter(QRegularExpression("^\\t(CL@)?(Wing|Tail)")),
                 (QStringList{"\tWing", "\tWing_Id2", "\tCL@Wing", "\tCL@Wing_Id2"}));
        QString output;
        QVERIFY2(runChecker({path}, &output), qPrintable(output));
    }

    // ---- The fixture case against its goldens --------------------------------

    void fixtureGoldens()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        CNubraSimulation* simulation = newCase();
        simulation->setName(QStringLiteral("Fixture-Case"));
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        const QString gridPath = folder + "/grid.x";
        const QString mirroredPath = folder + "/mirrored grid.x";
        const QVector<IVector3D> blocks{IVector3D(9, 7, 5), IVector3D(6, 5, 4)};
        QVERIFY(writeGrid(gridPath, blocks, boxNodes));
        // Negating x mirrors the block, so its node directions form a left-handed system. The
        // blank in the file name brings the replaced character into the goldens as well.
        QVERIFY(writeGrid(mirroredPath, {IVector3D(5, 4, 3)}, [](qint64, qint64 i, qint64 j, qint64 k) {
            return DVector3D(-double(i), double(j), double(k));
        }));
        CBody* body = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Plane");
        CZone* wing = zoneOnBlock(simulation, "Wing", gridPath, 0, blocks[0]);
        CZone* flap = zoneOnBlock(simulation, "Flap", gridPath, 1, blocks[1]);
        CZone* mirror = zoneOnBlock(simulation, "Mirror", mirroredPath, 0, IVector3D(5, 4, 3));
        mirror->calcIsRightHand();
        QVERIFY(!mirror->getIsRightHand());
        body->addChild(wing->getItemId(), false);
        body->addChild(flap->getItemId(), false);
        DMatrix4x4 turn;
        turn.Rotate(M_PI / 2.0, DVector3D(0.0, 0.0, 1.0));
        turn.Translate(DVector3D(0.5, 0.0, -2.0));
        mirror->setGridTransform(turn);
        const qint64 bc = wing->createBC(FACE_KMIN, NUBRA_BC_WALL, false);
        QVERIFY(bc > 0);

        auto* formation = createItem<CFormation>(simulation, ITEM_TYPE_FORMATION, "Stores");
        const qint64 phantomId = simulation->createItem(ITEM_TYPE_PHANTOM, PHANTOM_TYPE_CYLINDER, false, -1, -1, 0);
        auto* phantom = dynamic_cast<CPhantom*>(simulation->getItem(phantomId, 0));
        QVERIFY(phantom);
        phantom->setName(QStringLiteral("Pylon"), 0);
        formation->addChild(phantom->getItemId(), false);
        phantom->setSubjectAction(wing->getItemId(), PHANTOM_ACTION_KILL);
        auto* vertex = createItem<CVertex>(simulation, ITEM_TYPE_VERTEX, "Probe");
        vertex->setXYZ(DVector3D(1.5, -2.0, 0.25));
        // Overlaps 0 and 2 join the wing with the flap, 1 and 3 with the mirrored zone. Their
        // depths are 1 to 4, so the order by priority is 1, 2, 0, and number 3 with -1 is left
        // out.
        const QVector<qint64> priorities{0, 2, 1, -1};
        for (int i = 0; i < priorities.size(); ++i) {
            auto* f = createItem<CForcing>(simulation, ITEM_TYPE_FORCING, QStringLiteral("Overlap %1").arg(i));
            CZone* other = i % 2 == 0 ? flap : mirror;
            f->setZoneId(0, wing->getItemId(), FACE_IMAX, IVector3D(9, 1, 1), IVector3D(9, 7, 5));
            f->setZoneId(1, other->getItemId(), FACE_IMIN, IVector3D(1, 2, 1), other->getDimension());
            f->setLogi(i + 1);
            f->setParameter("Priority", static_cast<long long>(priorities[i]), 0LL);
        }
        auto* lift = createItem<CIntegrator>(simulation, ITEM_TYPE_INTEGRATOR, "Lift");
        const qint64 subject = lift->createSubject();
        lift->setSubjectZoneId(subject, flap->getItemId(), FACE_JMIN, IVector3D(2, 1, 1), IVector3D(6, 1, 3));
        // These two settings let the export divide the zones into pieces. The test sets no crop
        // ranges itself and checks after the exports that the wing has been cropped.
        simulation->setBoardCount(3);
        simulation->setCropMethod(2);

        const QString base = folder + "/out/input";
        QDir().mkpath(folder + "/out");
        QVERIFY(simulation->exportInputFile(base, INPUT_FILE_WHOLE, {}, true, false));
        // Leaving out the flap drops its zone and what refers to it, so this golden shows how the
        // other items are written without it.
        QVERIFY(simulation->exportInputFile(base + "_partial", INPUT_FILE_WHOLE, {flap->getItemId()}, true, false));
        CNubraModule::setIsSplitInputFile(true);
        QVERIFY(simulation->exportInputFile(base + "_split", INPUT_FILE_WHOLE, {}, false, false));
        QVERIFY(wing->getIsCropped());

        const QStringList outputs{"input", "input_partial", "input_split_solver", "input_split_geometry"};
        QStringList written;
        for (const QString& name : outputs) {
            const QString path = folder + "/out/" + name;
            written << path;
            QString text = QString::fromUtf8(readAll(path));
            // The temporary folder has another name on each run, so it is replaced by a fixed word
            // before the comparison. The files on disk keep the real path and are what the checker
            // reads.
            text.replace(folder, QStringLiteral("$CASE"));
            const QString golden = kDataDir + QStringLiteral("export_%1.txt").arg(name);
            // With this variable set the goldens are overwritten with the current text and the
            // comparison below then passes by construction. Look through the changed files before
            // keeping them.
            if (qEnvironmentVariableIsSet("ORVEL_WRITE_GOLDENS"))
                writeFile(golden, text.toUtf8());
            const QString expected = QString::fromUtf8(readAll(golden));
            if (text != expected)
                writeFile(QStringLiteral("rendered_export_%1.txt").arg(name), text.toUtf8());
            QVERIFY2(text == expected, qPrintable(name));
        }
        QString output;
        // All four files go to the checker in one call, after their text has matched.
        QVERIFY2(runChecker(written, &output), qPrintable(output));
    }

    // The checker itself refuses what it must refuse.
    void checkerRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown command") << "-zonex newp3d a 1 z\n";
        QTest::newRow("undeclared overlap side") << "-zone newp3d /a 1 z\n-chimera force.project z kmin  y kmax  \n";
        // The zone w is declared, but after the command that uses it. This row shows that the
        // checker reads in order and does not collect all names first.
        QTest::newRow("name used before its declaration")
            << "-zone newp3d /a 1 z\n-chimera force.project z kmin  w kmax  \n-zone newp3d /a 1 w\n";
        QTest::newRow("relation to no item") << "-zone newp3d /a 1 z\n-zone chimera interpolation.priority w\n";
        QTest::newRow("stray text") << "-zone newp3d /a 1 z\nhello world\n";
    }
    void checkerRefuses()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad");
        writeFile(path, text.toUtf8());
        QString output;
        QVERIFY(!runChecker({path}, &output));
        // The file is called "bad", so a message naming it proves that the checker ran and judged
        // this file. The false result alone would also appear if the interpreter could not be
        // started.
        QVERIFY2(output.contains("bad:"), qPrintable(output));
    }
};

} // namespace tst_nubraexport

using tst_nubraexport::TestNubraExport;

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// meta-object code has to be included after it, at the end.
QTEST_MAIN(TestNubraExport)
#include "tst_nubraexport.moc"
