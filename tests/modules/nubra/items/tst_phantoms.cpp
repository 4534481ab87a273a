// The phantoms of a Nubra case: the input-file block of each shape with its
// defaults, the subject lists, initial values and counters of the block,
// the shapes' setters and refusals, their frames on random end points (the
// ellipse's against numpy), the triangulated fan, the saved bytes and
// display state, and the five phantom selectables.
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/selectables/cylinderselectable.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/selectables/ellipseselectable.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/selectables/ellipsoidselectable.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/selectables/fanselectable.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/selectables/regionselectable.h"
#include "modules/nubra/items/vertex.h"
#include "io/dataservices.h"
#include "render/cylinderdrawable.h"
#include "render/ellipsedrawable.h"
#include "render/ellipsoiddrawable.h"
#include "render/fandrawable.h"
#include "render/regiondrawable.h"
#include "selectables/selectablemanager.h"
#include "support/nubracase.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>
#include <typeinfo>

namespace tst_phantoms {

using namespace nubracase;

namespace {

// The item type handed to createItem, setInputFileNumber and getItemList throughout. It is a
// different number from the item mask 32, by which the selectables are looked up.
const qint64 kPhantomType = 3;

// Creates the item in the simulation and looks it up again by the id it was given. The result is
// null when the creation was refused or when the item is not a Phantom, so a wrong kind for the
// template argument shows as null. CPhantom as the argument accepts all five shapes. Tests that
// check ids pass one; the others leave it at -1.
template <class Phantom>
Phantom* makePhantom(CNubraSimulation* simulation, PhantomType_e kind, const QString& name, qint64 id = -1)
{
    const qint64 created = simulation->createItem(kPhantomType, kind, false, -1, id, 0);
    auto* phantom = dynamic_cast<Phantom*>(simulation->getItem(created, 0));
    // Most expected texts contain the name, so it is set here rather than left at whatever the
    // item starts with.
    if (phantom)
        phantom->setName(name, 0);
    return phantom;
}

// What the item writes into the input file, with the phantom counter set
// as the export driver sets it.
QString written(CNubraItem* item, const QVector<qint64>& excluded = {}, bool* result = nullptr)
{
    // The counter goes back to 2001 on each call, so the comment line of a single block reads
    // (2001) however many blocks were written before. An item outside any simulation gives a null
    // cast here and goes straight on to the export, which outsideAnySimulation relies on.
    if (auto* simulation = dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(item->getSimulationId())))
        simulation->setInputFileNumber(kPhantomType, 2001);
    QString text;
    QTextStream stream(&text);
    const bool ok = item->exportInputFile(stream, excluded);
    stream.flush();
    if (result)
        *result = ok;
    return text;
}

// The point of the "-vertex" line of that name.
DVector3D vertexPoint(const QString& text, const QString& name, bool* found = nullptr)
{
    // simplified() takes off the indent of the fan's vertex lines and folds the two blanks after
    // the ellipsoid's "b", so "    -vertex Fan1.p1 0 0 0" and "-vertex Egg.b  0.5 ..." both split
    // into five words. The name must match whole: "L.p1" does not find "L.p10".
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.size() == 5 && words.at(0) == QLatin1String("-vertex") && words.at(1) == name) {
            if (found)
                *found = true;
            return DVector3D(words.at(2).toDouble(), words.at(3).toDouble(), words.at(4).toDouble());
        }
    }
    // The point returned with this is only a default. Callers for whom it could pass as a real
    // result have to ask for found.
    if (found)
        *found = false;
    return DVector3D();
}

// The lines are compared as they stand, indent included: "-vertex" finds the lines of the
// cylinder, ellipsoid and ellipse, but the fan's need "    -vertex", and the subject lines start
// with a tab.
QStringList linesStartingWith(const QString& text, const QString& start)
{
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(start))
            found.append(line);
    return found;
}

// Compares component by component with an absolute tolerance, limit included, so tolerance 0 asks
// for equality. A NaN in either point makes its comparison false and the points count as apart.
bool near(const DVector3D& a, const DVector3D& b, double tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

// Seventeen significant digits tell any two doubles apart, so a failure message still shows a
// difference in the last bit.
QString text(const DVector3D& p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17);
}

// The tables and the products in these tests are plain matrices, while the phantom's setters take
// a CTransform.
CTransform matrixTransform(const DMatrix4x4& matrix)
{
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

// A mirror at the plane x = 0: (2, 3, 4) goes to (-2, 3, 4). Its determinant is -1, which is what
// turns a right-handed phantom into a left-handed one.
CTransform mirrorX()
{
    CTransform mirror;
    mirror.appendScale(DVector3D(-1.0, 1.0, 1.0), DVector3D(0.0, 0.0, 0.0));
    return mirror;
}

// The drawable of the phantom's one selectable in the view.
template <class Selectable> Selectable* onlySelectable(CPhantom* phantom, qint64 view)
{
    // The 32 is the item mask that defaultBlocks checks on the phantoms. The view has to be one
    // for which createSelectable has already run, or the list is empty.
    const QVector<ISelectable*> list =
        SelectableManager()->getItemSelectableList(view, phantom->getSimulationId(), phantom->getItemId(), 32);
    // Null stands for none, for more than one and for a selectable of another class. Most callers
    // dereference the result at once, so a second selectable made by mistake stops them.
    return list.size() == 1 ? dynamic_cast<Selectable*>(list.first()) : nullptr;
}

} // namespace

// Each test function builds its own case under a fresh view id, changes phantoms through their
// setters and then compares either the text they write or the state of their drawables. Functions
// ending in _data fill the table for the function of the same name, which runs once per row, with
// init and cleanup around each run.
class TestPhantoms : public QObject
{
    Q_OBJECT

    qint64 m_view = 600;
    // Takes the place of the user interface, so that refusals end up in m_messages, where a test
    // compares their text and number.
    CRecordingDocumentGui m_gui;

    // The id is raised before use, so the first case gets view 601. Afterwards m_view is the view
    // of the newest case, which is why a test that creates two cases can no longer reach the first
    // through m_view.
    CNubraSimulation* newCase() { return registeredCase(++m_view); }

private slots:
    void initTestCase() { installDataServices(); }
    void init()
    {
        // The messages are cleared for each run because tests compare the whole list; one left by
        // an earlier row would make the next fail.
        IDocumentGui::install(&m_gui);
        m_gui.m_messages.clear();
    }
    void cleanup()
    {
        // The recorder is taken out first, so nothing reported while the views are removed is
        // written to it and no pointer to this member stays installed between runs.
        IDocumentGui::install(nullptr);
        // A copy: removing a view changes the registry's list.
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
    }

    // ---- The block of each shape with its defaults ------------------------

    void defaultBlocks_data()
    {
        // Each block is compared as one string, so blanks, digits, line order and the last line
        // break all count.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("block");
        QTest::newRow("cylinder") << int(PHANTOM_TYPE_CYLINDER) << "Cyl1"
                                  << "# Phantom: Cyl1 (2001)\n"
                                     "-vertex Cyl1.c1 0 0 0\n"
                                     "-vertex Cyl1.c2 1 0 0\n"
                                     "-phantom kill_Cyl1 cylinder c1 Cyl1.c1 c2 Cyl1.c2 rmax1 0.5 rmax2 0.5 rmin1 0 "
                                     "rmin2 0\n"
                                     "-chimera do.not.cut.holes.in all\n";
        // b = (0.5, 0.25 x unit(-23.12, 19.7)), two blanks after its name.
        QTest::newRow("ellipsoid") << int(PHANTOM_TYPE_ELLIPSOID) << "Egg"
                                   << "# Phantom: Egg (2001)\n"
                                      "-vertex Egg.a1 0 0 0\n"
                                      "-vertex Egg.a2 1 0 0\n"
                                      "-vertex Egg.b  0.5 -0.190289739011107 0.16214134336154\n"
                                      "-phantom kill_Egg ellipsoid a1 Egg.a1 a2 Egg.a2 b Egg.b inside\n"
                                      "-chimera do.not.cut.holes.in all\n";
        // The ellipse's b lies beside a1, at x = 0, while the ellipsoid's above lies beside the
        // middle of its axis, at x = 0.5. Only the ellipse and the fan write a span.
        QTest::newRow("ellipse") << int(PHANTOM_TYPE_ELLIPSE) << "Oval"
                                 << "# Phantom: Oval (2001)\n"
                                    "-vertex Oval.a1 0 0 0\n"
                                    "-vertex Oval.a2 1 0 0\n"
                                    "-vertex Oval.b  0 0.25 0\n"
                                    "-phantom kill_Oval ellipse a1 Oval.a1 a2 Oval.a2 b Oval.b span 1 inside\n"
                                    "-chimera do.not.cut.holes.in all\n";
        // With all bounds unset neither a vertex nor a comparison is written, only the side.
        QTest::newRow("region without bounds") << int(PHANTOM_TYPE_REGION) << "Box"
                                               << "# Phantom: Box (2001)\n"
                                                  "-phantom kill_Box region inside\n"
                                                  "-chimera do.not.cut.holes.in all\n";
        // The name keeps its blank in the comment line and loses it in the vertex and phantom
        // names, where a blank would split the word in two.
        QTest::newRow("fan square") << int(PHANTOM_TYPE_FAN) << "Fan 1"
                                    << "# Phantom: Fan 1 (2001)\n"
                                       "    -vertex Fan1.p1 0 0 0\n"
                                       "    -vertex Fan1.p2 1 0 0\n"
                                       "    -vertex Fan1.p3 1 1 0\n"
                                       "    -vertex Fan1.p4 0 1 0\n"
                                       "-phantom kill_Fan1 fan.cylinder np Fan1.p1 np Fan1.p2 np Fan1.p3 np Fan1.p4 "
                                       "span 1 inside\n"
                                       "-chimera do.not.cut.holes.in all\n";
    }
    void defaultBlocks()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, block);
        auto* simulation = newCase();
        auto* phantom = makePhantom<CPhantom>(simulation, PhantomType_e(kind), name);
        QVERIFY(phantom);
        QCOMPARE(phantom->getPhantomType(), PhantomType_e(kind));
        QCOMPARE(phantom->getItemType(), kPhantomType);
        QCOMPARE(phantom->getItemMask(), qint64(32));
        // The kind serves as an index into this list, which fixes the order of the enum: region 0,
        // ellipse 1, ellipsoid 2, cylinder 3, fan 4. The tests that loop over the kinds 0 to 4
        // depend on the same order.
        QCOMPARE(phantom->getDescription(),
                 QStringList({"Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan"}).at(kind));
        bool ok = false;
        QCOMPARE(written(phantom, {}, &ok), block);
        QVERIFY(ok);
    }

    void createOnlyKnownKinds()
    {
        auto* simulation = newCase();
        // The values lie on both sides of the valid range 0 to 4, two of them right at its edges.
        // The empty item list afterwards shows that a refused creation leaves no item behind.
        for (qint64 kind : {-1, 5, 99})
            QCOMPARE(simulation->createItem(kPhantomType, kind, false, -1, -1, 0), qint64(-1));
        QVERIFY(simulation->getItemList(-1).isEmpty());
    }

    void headersAndSides()
    {
        auto* simulation = newCase();
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        // The cylinder writes its side only when it is external: the default block ends after the
        // radii, whereas the other four shapes write "inside".
        cylinder->setIsExternal(true);
        QString header;
        QTextStream stream(&header);
        // The headers go out without vertices or subject lines, so the differences between the
        // three kinds stand out: the word before the name, and the extra "-revive" line that only
        // the revive header has.
        for (PhantomHeader_e kind : {PHANTOM_HEADER_KILL, PHANTOM_HEADER_REVIVE, PHANTOM_HEADER_SHAPE})
            QVERIFY(cylinder->exportHeader(stream, kind));
        stream.flush();
        QCOMPARE(header, QStringLiteral(
                             "-phantom kill_C cylinder c1 C.c1 c2 C.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0 outside\n"
                             "-phantom revive_C cylinder c1 C.c1 c2 C.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0 outside\n"
                             "-revive\n"
                             "-shape shape_C cylinder c1 C.c1 c2 C.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0 outside\n"));
    }

    void regionBounds_data()
    {
        QTest::addColumn<DVector3D>("start");
        QTest::addColumn<DVector3D>("end");
        QTest::addColumn<QString>("header");
        // An unset component leaves that side open. The components are judged one by one, so a
        // region can be bounded along one axis and endless along the others.
        const double open = CPhantom::UnsetValue;
        QTest::newRow("box") << DVector3D(0, 0, 0) << DVector3D(1, 2, 3)
                             << "-phantom kill_Box region x > 0 x < 1 y > 0 y < 2 z > 0 z < 3 inside\n";
        // The smaller value is written as the lower bound whichever point holds it: start 2 and
        // end 1 become x > 1 x < 2.
        QTest::newRow("start above end") << DVector3D(2, open, open) << DVector3D(1, open, open)
                                         << "-phantom kill_Box region x > 1 x < 2 inside\n";
        QTest::newRow("one lower bound") << DVector3D(open, -0.5, open) << DVector3D(open, open, open)
                                         << "-phantom kill_Box region y > -0.5 inside\n";
        // Bounds are written with six significant digits, so 1234567 turns into 1.23457e+06.
        // Vertices carry more, as the ellipsoid's default b shows.
        QTest::newRow("upper bounds, 6 digits") << DVector3D(open, open, open) << DVector3D(1234567, open, 1e-7)
                                                << "-phantom kill_Box region x < 1.23457e+06 z < 1e-07 inside\n";
    }
    void regionBounds()
    {
        QFETCH(DVector3D, start);
        QFETCH(DVector3D, end);
        QFETCH(QString, header);
        auto* simulation = newCase();
        auto* region = makePhantom<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "Box");
        region->setStartPoint(start);
        region->setEndPoint(end);
        // Stored as given; neither transform moves the bounds.
        region->setPhantomTransform(mirrorX());
        // Putting the bounds in order happens only while writing. For the row with start 2 and end
        // 1 the getter still returns the 2.
        QCOMPARE(region->getStartPoint(), start);
        QString text;
        QTextStream stream(&text);
        QVERIFY(region->exportHeader(stream, PHANTOM_HEADER_KILL));
        // A region has no vertices, so this must succeed and add nothing; the text compared below
        // is the header alone.
        QVERIFY(region->writeVertices(stream));
        stream.flush();
        QCOMPARE(text, header);
    }

    // ---- The block: subjects, initial values, counters ---------------------

    void subjectsAndInitialValues()
    {
        // One kill subject for each way of being written: a zone in several pieces, a zone in one
        // piece, an id without an item, and an item that is no zone. The revive list gets a plain
        // zone.
        auto* simulation = newCase();
        auto* wing = createItem<CZone>(simulation, 0, "Wing", 10);
        auto* fin = createItem<CZone>(simulation, 0, "Fin", 11);
        auto* tail = createItem<CZone>(simulation, 0, "Tail", 12);
        createItem<CVertex>(simulation, 8, "Tip", 13);
        // Three pieces side by side along the first index, 1 to 3, 3 to 5 and 5 to 7, which is why
        // three names Wing_Crop1 to Wing_Crop3 are expected.
        wing->setCropData({IVector3D(1, 1, 1), IVector3D(3, 1, 1), IVector3D(5, 1, 1)},
                          {IVector3D(3, 4, 4), IVector3D(5, 4, 4), IVector3D(7, 4, 4)}, {});
        fin->setCropData({IVector3D(1, 1, 1)}, {IVector3D(7, 4, 4)}, {});
        auto* phantom = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "Cyl");
        // The order of these calls is the order of the ids in the list and of the lines in the
        // block.
        for (qint64 id : {10, 11, 99, 13})
            phantom->setSubjectAction(id, PHANTOM_ACTION_KILL);
        phantom->setSubjectAction(12, PHANTOM_ACTION_REVIVE);
        phantom->setInitialValue("Vx", 10);
        phantom->setInitialValue("Pressure", 101325);
        phantom->setInitialValue("GasFraction", 0.2);
        // Storing UnsetValue is the same as having no value: the getter returns it again and the
        // "-init" line leaves the temperature out.
        phantom->setInitialValue("Temperature", CPhantom::UnsetValue);
        // Id 99 is accepted and kept although no such item exists; items are looked up only when
        // the block is written.
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_KILL), QVector<qint64>({10, 11, 99, 13}));
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>({12}));
        QCOMPARE(phantom->getInitialValue("Temperature"), CPhantom::UnsetValue);
        bool ok = false;
        // The cropped wing piece by piece, the fin of one piece whole under its
        // own name, the missing item 99 left out; the gas fraction not while
        // the gas is not solved.
        const QString vertices = "-vertex Cyl.c1 0 0 0\n-vertex Cyl.c2 1 0 0\n";
        const QString radii = "rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0\n";
        // The vertices come once, followed by the kill, revive and shape parts, which all refer to
        // them by name. The initial values hang on the shape header and take other names in the
        // file: Vx becomes u and Pressure becomes p.
        QCOMPARE(written(phantom, {}, &ok),
                 "# Phantom: Cyl (2001)\n" + vertices + "-phantom kill_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 " + radii +
                     "-chimera do.not.cut.holes.in all\n"
                     "\t-chimera cut.holes.in Wing_Crop1\n"
                     "\t-chimera cut.holes.in Wing_Crop2\n"
                     "\t-chimera cut.holes.in Wing_Crop3\n"
                     "\t-chimera cut.holes.in Fin\n"
                     "\t-chimera cut.holes.in Tip\n"
                     "-phantom revive_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 " + radii +
                     "-revive\n"
                     "-chimera do.not.cut.holes.in all\n"
                     "\t-chimera cut.holes.in Tail\n"
                     "-shape shape_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 " + radii +
                     "-init u = 10, p = 101325\n");
        QVERIFY(ok);

        // Excluded subjects: no kill block, no revive block; the initial
        // values with both fractions once both are solved.
        simulation->getSolver().setParameter("Flow.SolveGas", true, false);
        // The gas fraction 0.2 was stored earlier and held back; with the solver settings on, it
        // appears as pg without being set again.
        simulation->getSolver().setParameter("Flow.SolveVapor", true, false);
        phantom->setInitialValue("VaporFraction", 0.05);
        // The excluded ids apply to both lists at once, and their order does not matter. With no
        // subject left, the headers of the kill and revive parts go too, so no bare "-chimera
        // do.not.cut.holes.in all" remains.
        QCOMPARE(written(phantom, {10, 11, 13, 99, 12}, &ok),
                 "# Phantom: Cyl (2001)\n" + vertices + "-shape shape_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 " + radii +
                     "-init u = 10, p = 101325, pg = 0.2, vp = 0.05\n");
        QVERIFY(ok);

        // Nothing left at all: the shape alone as a kill block.
        for (const char* name : {"Vx", "Pressure", "GasFraction", "VaporFraction"})
            phantom->setInitialValue(name, CPhantom::UnsetValue);
        // The subject lists still hold their ids, but all are excluded and no initial value is
        // set. The phantom then falls back to the block of a fresh one, so its shape still reaches
        // the input file.
        QCOMPARE(written(phantom, {10, 11, 13, 99, 12}, &ok),
                 "# Phantom: Cyl (2001)\n" + vertices + "-phantom kill_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 " + radii +
                     "-chimera do.not.cut.holes.in all\n");
        QVERIFY(ok);
    }

    void lineTextAndCounters()
    {
        auto* simulation = newCase();
        // Written as it is, the line break would end the comment early and leave "one" on a line
        // of its own as input. In the comment it becomes a blank, in the phantom's name it is
        // dropped.
        auto* first = makePhantom<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "Box\none");
        auto* second = makePhantom<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "Box2");
        // The counter is set once for both exports, which is why written() is not used: it would
        // set it back in between. Each block takes the current number and moves it on, 2001 and
        // then 2002.
        simulation->setInputFileNumber(kPhantomType, 2001);
        QString text;
        QTextStream stream(&text);
        QVERIFY(first->exportInputFile(stream, {}));
        QVERIFY(second->exportInputFile(stream, {}));
        stream.flush();
        // The comment keeps the name on its line; the name in the file has
        // no blanks at all.
        QCOMPARE(linesStartingWith(text, "# Phantom"),
                 QStringList({"# Phantom: Box one (2001)", "# Phantom: Box2 (2002)"}));
        QVERIFY(text.contains("kill_Boxone region"));
    }

    void outsideAnySimulation()
    {
        CCylinderPhantom phantom;
        phantom.setSimulationId(987654);
        // Starts as true, so the false checked below must come from the export.
        bool ok = true;
        // The empty text shows that the export gives up before its first line and leaves no half
        // block.
        QCOMPARE(written(&phantom, {}, &ok), QString());
        QVERIFY(!ok);
        QString text;
        QTextStream stream(&text);
        // The phantom has no subjects at all, yet the call fails: it is the simulation that is
        // missed, not an item.
        QVERIFY(!phantom.exportSubjectList(stream, PHANTOM_ACTION_KILL, {}));
    }

    void subjectBookkeeping()
    {
        auto* simulation = newCase();
        // The parent gets id 1 and the phantom id 2, so after the offset each number below can be
        // told from the others.
        auto* body = createItem<CNubraItem>(simulation, 1, "Body", 1);
        auto* phantom = makePhantom<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "E", 2);
        QVERIFY(body);
        phantom->setParentId(1, true);
        phantom->setSubjectAction(5, PHANTOM_ACTION_KILL);
        phantom->setSubjectAction(6, PHANTOM_ACTION_KILL);
        // Into the revive list, out of the kill list.
        phantom->setSubjectAction(5, PHANTOM_ACTION_REVIVE);
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_KILL), QVector<qint64>({6}));
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>({5}));
        // Clearing names the list as well as the id. The id is put back afterwards so that the
        // offset has an entry to move in both lists.
        phantom->clearSubjectAction(5, PHANTOM_ACTION_REVIVE);
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).isEmpty());
        phantom->setSubjectAction(5, PHANTOM_ACTION_REVIVE);

        // Adds the offset to the phantom's own id, its parent's and those in both subject lists:
        // 2, 1, 6 and 5 become 102, 101, 106 and 105. One left out would point to a foreign item
        // or to none.
        phantom->applyIdOffset(100);
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_KILL), QVector<qint64>({106}));
        QCOMPARE(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>({105}));
        QCOMPARE(phantom->getItemId(), qint64(102));
        QCOMPARE(phantom->getParentId(), qint64(101));

        // The phantom is told of a deleted id without being told its role. It drops the id from
        // whichever list holds it, and sets the parent back to -1 when that was the one deleted.
        // The ids are those after the offset.
        phantom->itemIdDeleted(105);
        phantom->itemIdDeleted(106);
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_KILL).isEmpty());
        QVERIFY(phantom->getSubjectIdList(PHANTOM_ACTION_REVIVE).isEmpty());
        phantom->itemIdDeleted(101);
        QCOMPARE(phantom->getParentId(), qint64(-1));
    }

    void rightHand_data()
    {
        // The side follows from the sign of the determinant: 1 for the rotation, 2.5 cubed for the
        // scale, 0 for the flattened case and -1 for the mirror.
        QTest::addColumn<DMatrix4x4>("transform");
        QTest::addColumn<bool>("rightHand");
        CTransform rotation;
        rotation.appendRotation(AXIS_Z, 0.7);
        rotation.appendRotation(AXIS_X, -2.1);
        CTransform scale;
        scale.appendScale(2.5, DVector3D(1, 2, 3));
        CTransform flat;
        flat.appendScale(DVector3D(0.0, 1.0, 1.0), DVector3D(0, 0, 0));
        CTransform mirrorTurned = mirrorX();
        // A rotation has determinant 1, so the product stays at -1: turning a mirrored shape does
        // not bring its side back.
        mirrorTurned.appendRotation(AXIS_Y, 1.0);
        QTest::newRow("identity") << DMatrix4x4() << true;
        QTest::newRow("rotation") << rotation.m_matrix << true;
        QTest::newRow("positive scale") << scale.m_matrix << true;
        QTest::newRow("flattened: zero volume counts as positive") << flat.m_matrix << true;
        QTest::newRow("mirror") << mirrorX().m_matrix << false;
        QTest::newRow("mirror, then rotation") << mirrorTurned.m_matrix << false;
    }
    void rightHand()
    {
        QFETCH(DMatrix4x4, transform);
        QFETCH(bool, rightHand);
        auto* simulation = newCase();
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "Oval");
        ellipse->setPhantomTransform(matrixTransform(transform));
        QCOMPARE(ellipse->getIsRightHand(), rightHand);
        // The ellipse's span takes the side.
        QCOMPARE(ellipse->getSignedSpan(), rightHand ? 1.0 : -1.0);
        QString header;
        QTextStream stream(&header);
        ellipse->exportHeader(stream, PHANTOM_HEADER_KILL);
        stream.flush();
        // The blanks around the number keep a longer one, such as 10, from matching.
        QVERIFY2(header.contains(rightHand ? " span 1 " : " span -1 "), qPrintable(header));
    }

    void transforms()
    {
        auto* simulation = newCase();
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        cylinder->setP0(DVector3D(1, 1, 1));
        cylinder->setP1(DVector3D(1, 1, 3));
        DMatrix4x4 shift;
        shift.Translate(DVector3D(10, 0, 0));
        DMatrix4x4 turn;
        turn.Rotate(M_PI / 2, DVector3D(0, 0, 1));
        // Without compose the shift becomes the phantom transform; the turn is then multiplied
        // from the left, so it acts after the shift. The point (1, 1, 1) goes to (11, 1, 1) and
        // from there to (-1, 11, 1). The other order would end at (9, 1, 1).
        cylinder->transformItem(matrixTransform(shift), false);
        cylinder->transformItem(matrixTransform(turn), true);
        const DMatrix4x4 phantom = turn * shift;
        QCOMPARE(cylinder->getPhantomTransform().m_matrix, phantom);
        // The shape transform acts first and places the cylinder on its stored centres, then the
        // phantom transform moves the whole. Swapping the factors would turn the shape about the
        // wrong point.
        QCOMPARE(cylinder->getGridTransform(), phantom * cylinder->getShapeTransform().m_matrix);
        // Shown points are the stored ones moved; written ones the same.
        QVERIFY2(near(cylinder->getP0(), DVector3D(-1, 11, 1), 1e-12), qPrintable(text(cylinder->getP0())));
        const QString block = written(cylinder);
        // The input file must hold the moved points, since no transform is written with them: the
        // second centre (1, 1, 3) appears as (-1, 11, 3). The tolerance allows for the cosine of a
        // quarter turn, which is not exactly zero.
        QVERIFY2(near(vertexPoint(block, "C.c2"), DVector3D(-1, 11, 3), 1e-12), qPrintable(block));
        // Without compose the transform replaces the phantom transform.
        cylinder->transformItem(matrixTransform(shift), false);
        QCOMPARE(cylinder->getPhantomTransform().m_matrix, shift);
        // The grid transform accessors are the display transform's.
        cylinder->setGridTransform(turn);
        QCOMPARE(cylinder->getGridTransform(), turn);
    }

    // ---- Shapes ------------------------------------------------------------

    void cylinderRadii_data()
    {
        // A pair of radii travels in one QPointF, the inner in x and the outer in y.
        QTest::addColumn<QPointF>("radii");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("message");
        QTest::newRow("inner above outer") << QPointF(0.2, 0.1) << false
                                           << "Input Error: Inner radius must be smaller or equal to outer radius";
        const QString negative = "Input Error: Cylinder radius must be positive";
        QTest::newRow("negative inner") << QPointF(-0.1, 0.5) << false << negative;
        // This pair breaks both rules, being negative and having the inner radius above the outer.
        // The expected message shows which test is made first.
        QTest::newRow("sign test first") << QPointF(0.3, -0.5) << false << negative;
        // Equal radii are allowed, even both at zero, so a face may shrink to a point.
        QTest::newRow("degenerate face") << QPointF(0, 0) << true << QString();
        QTest::newRow("hollow") << QPointF(0.25, 0.75) << true << QString();
    }
    void cylinderRadii()
    {
        QFETCH(QPointF, radii);
        QFETCH(bool, taken);
        QFETCH(QString, message);
        auto* simulation = newCase();
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        // The selectable has to exist before the setters run, as they pass their values on to its
        // drawable.
        cylinder->createSelectable(-1);
        auto* selectable = onlySelectable<CCylinderSelectable>(cylinder, m_view);
        QVERIFY(selectable);
        // The last argument decides only whether a refusal is reported, not whether it happens.
        // The silent call comes first, so the message list must still be empty after it and hold
        // one entry after the second.
        QCOMPARE(cylinder->setR1(radii, false), taken);
        QVERIFY(m_gui.m_messages.isEmpty());
        QCOMPARE(cylinder->setR0(radii, true), taken);
        QCOMPARE(m_gui.m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        // A refused pair leaves both radii at the default (0, 0.5), in the phantom as well as in
        // the drawable.
        const QPointF expected = taken ? radii : QPointF(0, 0.5);
        QCOMPARE(cylinder->getR0(), expected);
        QCOMPARE(cylinder->getR1(), expected);
        QCOMPARE(selectable->getDrawable()->m_R0, expected);
        QCOMPARE(selectable->getDrawable()->m_R1, expected);
    }

    // Setters given what is there already store nothing and refresh nothing:
    // a value put into the drawable by hand stays.
    void unchangedValuesRefreshNothing()
    {
        auto* simulation = newCase();
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        auto* ellipsoid = makePhantom<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "E");
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O");
        auto* fan = makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "F");
        for (CPhantom* p : QVector<CPhantom*>{cylinder, ellipsoid, ellipse, fan})
            p->createSelectable(-1);
        CCylinderDrawable* tube = onlySelectable<CCylinderSelectable>(cylinder, m_view)->getDrawable();
        tube->setR0(QPointF(0.1, 0.2));
        // The outer radius differs from the stored 0.5 by 1e-14, which counts as unchanged. The
        // call still returns true, because the value is acceptable.
        QVERIFY(cylinder->setR0(QPointF(0, 0.5 + 1e-14), true));
        QCOMPARE(tube->m_R0, QPointF(0.1, 0.2));

        CEllipsoidDrawable* egg = onlySelectable<CEllipsoidSelectable>(ellipsoid, m_view)->getDrawable();
        // The odd value 3.0 works as a marker: a refresh from the phantom would put 0.25 back. The
        // three setters after it receive what the ellipsoid holds by default, once as a single
        // component.
        egg->setB(3.0);
        ellipsoid->setB(0.25);
        ellipsoid->setA1(DVector3D(0, 0, 0));
        ellipsoid->setA1(AXIS_Y, 0.0);
        QCOMPARE(egg->m_dB, 3.0);

        CFanDrawable* blade = onlySelectable<CFanSelectable>(fan, m_view)->getDrawable();
        blade->setSpan(7.0);
        // Corner 2 of the default square is already (1, 1, 0). The calls after it use indices
        // outside 0 to 3, such as 4, one past the last; setPoint does not append there, and the
        // count stays at four.
        fan->setPoint(2, DVector3D(1, 1, 0));
        fan->removePoint(fan->getPointCount());
        fan->swapPoint(-1, 0);
        fan->swapPoint(0, 4);
        fan->setPoint(4, DVector3D(5, 5, 5));
        QCOMPARE(blade->m_dSpan, 7.0);
        QCOMPARE(fan->getPointCount(), qint64(4));

        // The ellipse's end setters always store and refresh.
        CEllipseDrawable* oval = onlySelectable<CEllipseSelectable>(ellipse, m_view)->getDrawable();
        oval->setB(3.0);
        ellipse->setA1(ellipse->getA1());
        // Here the refresh has to happen although A1 was given its own value: the marker 3.0 is
        // replaced by the stored 0.25.
        QCOMPARE(oval->m_dB, 0.25);
    }

    void cylinderAxis()
    {
        auto* simulation = newCase();
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        cylinder->createSelectable(-1);
        cylinder->setP1(DVector3D(0, 0, 2));
        // The first centre still lies at the origin, so the distance to (0, 0, 2) is the span.
        QCOMPARE(cylinder->getSpan(), 2.0);
        QCOMPARE(onlySelectable<CCylinderSelectable>(cylinder, m_view)->getDrawable()->m_dSpan, 2.0);
        const DMatrix4x4 shape = cylinder->getShapeTransform().m_matrix;
        // The frame lays its own +X on the axis without stretching it: one unit stays one unit,
        // though the cylinder is two long. The length reaches the drawable separately, as its
        // span.
        QVERIFY(near(shape.Map(DVector3D(1, 0, 0)), DVector3D(0, 0, 1), 1e-15));
        QVERIFY(near(shape.Map(DVector3D(0, 0, 0)), DVector3D(0, 0, 0), 0));
        // Equal centres: span 0, the frame only moved.
        cylinder->setP1(AXIS_Z, 0.0);
        QCOMPARE(cylinder->getSpan(), 0.0);
        // With both centres in one place there is no direction to divide by. The frame then keeps
        // its axes and only moves to the centre, here the origin, which leaves the identity.
        QVERIFY(cylinder->getShapeTransform().m_matrix.isIdentity());
        // Turned to +Y with the same span: the radii and span stay, yet the
        // drawable is prepared again in its new place.
        CCylinderDrawable* tube = onlySelectable<CCylinderSelectable>(cylinder, m_view)->getDrawable();
        cylinder->setP1(DVector3D(2, 0, 0));
        // Set by hand to stand for a drawable that is ready. If the refresh looked only at radii
        // and span, which stay the same in the next call, the flag would survive and the old place
        // would still be shown.
        tube->m_bGeometryPrepared = true;
        cylinder->setP1(DVector3D(0, 2, 0));
        QVERIFY(!tube->m_bGeometryPrepared);
    }

    void semiAxes()
    {
        auto* simulation = newCase();
        auto* ellipsoid = makePhantom<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "E");
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O");
        // A new semi-axis keeps the centre and the direction of the ends: around x = 0.5 a value
        // of 2 gives -1.5 and 2.5.
        ellipsoid->setA(2);
        QCOMPARE(ellipsoid->getA1(), DVector3D(-1.5, 0, 0));
        QCOMPARE(ellipsoid->getA2(), DVector3D(2.5, 0, 0));
        QCOMPARE(ellipsoid->getA(), 2.0);
        ellipse->setA(2);
        QCOMPARE(ellipse->getA1(), DVector3D(-1.5, 0, 0));
        QCOMPARE(ellipse->getA2(), DVector3D(2.5, 0, 0));
        // Equal ends spread along +X.
        ellipsoid->setA1(DVector3D(1, 1, 1));
        ellipsoid->setA2(DVector3D(1, 1, 1));
        // Two equal ends have no direction of their own, so they part along +X around their common
        // point: 1 - 0.5 and 1 + 0.5.
        ellipsoid->setA(0.5);
        QCOMPARE(ellipsoid->getA1(), DVector3D(0.5, 1, 1));
        QCOMPARE(ellipsoid->getA2(), DVector3D(1.5, 1, 1));

        QVERIFY(m_gui.m_messages.isEmpty());
        // These setters report a negative value by themselves, without the flag the cylinder's
        // radii take, and keep the old one. Zero is not tried here.
        ellipsoid->setA(-1);
        ellipsoid->setB(-0.1);
        ellipse->setA(-1);
        ellipse->setB(-0.1);
        QCOMPARE(m_gui.m_messages, QStringList({"Input Error: Ellipsoid semi-axis must be positive",
                                                "Input Error: Ellipsoid semi-axis must be positive",
                                                "Input Error: Ellipse semi-axis must be positive",
                                                "Input Error: Ellipse semi-axis must be positive"}));
        QCOMPARE(ellipsoid->getA(), 0.5);
        QCOMPARE(ellipse->getB(), 0.25);
    }

    void ellipseAngleAndSpan()
    {
        auto* simulation = newCase();
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O");
        ellipse->createSelectable(-1);
        // Both limits are part of the range. The 90 comes last, so it is the value that must
        // survive the refusal below.
        for (double angle : {360.0, -360.0, 90.0})
            ellipse->setAngleDeg(angle);
        QVERIFY(m_gui.m_messages.isEmpty());
        ellipse->setAngleDeg(360.5);
        QCOMPARE(m_gui.m_messages, QStringList({"Input Error: Ellipse angle outside range [-360, 360]"}));
        QCOMPARE(ellipse->getAngleDeg(), 90.0);
        // At 90 degrees the other semi-axis turns from +Y onto -Z.
        bool found = false;
        // The turn is about the axis from a1 to a2, here +X, and runs against the right-hand rule,
        // which would take +Y to +Z. The sign has to agree with the input file's reader, so b is
        // checked in the written text.
        const DVector3D b = vertexPoint(written(ellipse), "O.b", &found);
        QVERIFY(found);
        QVERIFY2(near(b, DVector3D(0, 0, -0.25), 1e-15), qPrintable(text(b)));
        // Any span; a mirror hands the drawable the opposite sign.
        ellipse->setSpan(-0.5);
        CEllipseDrawable* oval = onlySelectable<CEllipseSelectable>(ellipse, m_view)->getDrawable();
        QCOMPARE(oval->m_dSpan, -0.5);
        // The phantom's own span stays at -0.5; only the value handed to the drawable is negated,
        // to 0.5. That is why replacing the mirror with an empty transform brings -0.5 back.
        ellipse->transformItem(mirrorX(), false);
        QCOMPARE(oval->m_dSpan, 0.5);
        ellipse->setPhantomTransform(CTransform());
        QCOMPARE(oval->m_dSpan, -0.5);
    }

    void fanPoints()
    {
        auto* simulation = newCase();
        auto* fan = makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "F");
        // The first three points define the plane, here z = 0, and later ones are dropped onto it
        // at a right angle: (1, 1, 5) becomes (1, 1, 0).
        fan->setPointList({DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(1, 1, 5)});
        QCOMPARE(fan->getBasePointList(), QVector<DVector3D>({DVector3D(0, 0, 0), DVector3D(1, 0, 0),
                                                               DVector3D(0, 1, 0), DVector3D(1, 1, 0)}));
        // A point off the plane comes back in it.
        QCOMPARE(fan->addPoint(DVector3D(2, 3, -4)), DVector3D(2, 3, 0));
        QCOMPARE(fan->getPointCount(), qint64(5));
        // Removing the first corner moves the rest down, so index 0 is now (1, 0, 0) and index 1
        // is (0, 1, 0); the swap exchanges those two.
        fan->removePoint(0);
        fan->swapPoint(0, 1);
        QCOMPARE(fan->getPoint(0), DVector3D(0, 1, 0));
        QCOMPARE(fan->getPoint(1), DVector3D(1, 0, 0));
        // An index beyond the points is answered with a far-off marker point instead of an error,
        // so callers have to check the count themselves.
        QCOMPARE(fan->getPoint(9), DVector3D(999999, 999999, 999999));
        fan->setPoint(1, AXIS_X, 4.0);
        QCOMPARE(fan->getPoint(1), DVector3D(4, 0, 0));
        // First three on one line: nothing moves.
        const QVector<DVector3D> line = {DVector3D(0, 0, 0), DVector3D(1, 1, 1), DVector3D(2, 2, 2),
                                         DVector3D(0, 0, 9)};
        // Three points on one line span no plane, so there is nothing to project onto and even (0,
        // 0, 9) comes back unchanged.
        QCOMPARE(CFanPhantom::calcPlanarPoints(line), line);
        fan->setPointList({});
        QCOMPARE(fan->getPointCount(), qint64(0));
        QString header;
        QTextStream stream(&header);
        fan->exportHeader(stream, PHANTOM_HEADER_KILL);
        stream.flush();
        // Without corners the list of references is empty, which leaves two blanks in a row before
        // the span.
        QCOMPARE(header, QStringLiteral("-phantom kill_F fan.cylinder  span 1 inside\n"));
    }

    void fanTriangles()
    {
        auto* simulation = newCase();
        // Hull and Keel are the subjects that let the fan write all three parts for its triangles.
        // Keel is created only after its id 5 has entered the revive list, which works because the
        // list holds ids and not items.
        createItem<CZone>(simulation, 0, "Hull", 4);
        auto* fan = makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "L");
        // An L of six corners in the plane z = 1.
        fan->setPointList({DVector3D(0, 0, 1), DVector3D(2, 0, 1), DVector3D(2, 1, 1), DVector3D(1, 1, 1),
                           DVector3D(1, 2, 1), DVector3D(0, 2, 1)});
        fan->setSpan(0.5);
        fan->setSubjectAction(4, PHANTOM_ACTION_KILL);
        fan->setSubjectAction(5, PHANTOM_ACTION_REVIVE);
        createItem<CZone>(simulation, 0, "Keel", 5);
        fan->setInitialValue("Vy", -3);
        // The expected text is built from the same triangulation that the fan uses, so the test
        // does not depend on which diagonals are chosen. Six corners give four triangles, hence
        // twelve indices.
        const QVector<qint64> triangles = triangulatePolygon(fan->getPointList());
        QCOMPARE(triangles.size(), 12);
        bool ok = false;
        const QString block = written(fan, {}, &ok);
        QVERIFY(ok);
        // One set of vertices, before the first header.
        const QStringList vertices = linesStartingWith(block, "    -vertex L.p");
        QCOMPARE(vertices.size(), 6);
        QVERIFY(block.indexOf("    -vertex L.p6") < block.indexOf("-phantom"));
        // The names count from 1 while the indices count from 0, so p4 is the point at index 3.
        QCOMPARE(vertexPoint(block, "L.p4"), DVector3D(1, 1, 1));
        QStringList expected;
        // Each triangle brings its own kill, revive and shape parts, nine lines with the subjects
        // and the initial value. The span is 0.5 throughout, which also shows that the triangles
        // turn the same way as the first three corners.
        for (int t = 0; t < 4; ++t) {
            QStringList references;
            for (int k = 0; k < 3; ++k)
                references << QStringLiteral("np L.p%1").arg(triangles.at(3 * t + k) + 1);
            const QString tail = QStringLiteral("_L_Triangle%1 fan.cylinder %2 span 0.5 inside")
                                     .arg(t + 1).arg(references.join(' '));
            expected << "-phantom kill" + tail << "-chimera do.not.cut.holes.in all"
                     << "\t-chimera cut.holes.in Hull" << "-phantom revive" + tail << "-revive"
                     << "-chimera do.not.cut.holes.in all" << "\t-chimera cut.holes.in Keel" << "-shape shape" + tail
                     << "-init v = -3";
        }
        QStringList lines = block.split('\n');
        // The block ends with a line break, so the split leaves an empty string at the end. It is
        // taken off here and so checked as well.
        QCOMPARE(lines.takeLast(), QString());
        // The first seven lines are the comment and the six vertices.
        QCOMPARE(lines.mid(7), expected);

        // A triangle that turns against the first three points has its span
        // on the other side; the whole polygon's is always positive.
        QString header;
        QTextStream stream(&header);
        // The number in the name is the index plus one. The corners (0, 2, 1) are the first
        // triangle walked backwards, which makes the span -0.5. Index -1 asks for the whole
        // polygon: no number in the name, and the three corners passed along are ignored.
        fan->exportHeaderTriangle(stream, PHANTOM_HEADER_KILL, 0, IVector3D(0, 1, 2));
        fan->exportHeaderTriangle(stream, PHANTOM_HEADER_KILL, 1, IVector3D(0, 2, 1));
        fan->exportHeaderTriangle(stream, PHANTOM_HEADER_REVIVE, -1, IVector3D(0, 0, 0));
        stream.flush();
        QCOMPARE(header,
                 QStringLiteral("-phantom kill_L_Triangle1 fan.cylinder np L.p1 np L.p2 np L.p3 span 0.5 inside\n"
                                "-phantom kill_L_Triangle2 fan.cylinder np L.p1 np L.p3 np L.p2 span -0.5 inside\n"
                                "-phantom revive_L fan.cylinder np L.p1 np L.p2 np L.p3 np L.p4 np L.p5 "
                                "np L.p6 span 0.5 inside\n-revive\n"));
    }

    // A bare non-convex fan writes its whole polygon as one kill block.
    void bareNonConvexFan()
    {
        auto* simulation = newCase();
        auto* fan = makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "V");
        // The third point is a dent: going from (2, 0) over (1, 0.3) to (1, 2) turns the other way
        // from the remaining corners.
        fan->setPointList({DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(1, 0.3, 0), DVector3D(1, 2, 0)});
        const QString block = written(fan);
        // With no subjects and no initial values nothing is split into triangles, unlike in
        // fanTriangles.
        QCOMPARE(linesStartingWith(block, "-phantom"),
                 QStringList({"-phantom kill_V fan.cylinder np V.p1 np V.p2 np V.p3 np V.p4 span 1 inside"}));
        QCOMPARE(linesStartingWith(block, "    -vertex").size(), 4);
    }

    void triangulation()
    {
        // Fewer than three points enclose no area and give an empty list.
        QVERIFY(triangulatePolygon({}).isEmpty());
        QVERIFY(triangulatePolygon({DVector3D(0, 0, 0), DVector3D(1, 0, 0)}).isEmpty());
        // The triangle lies in the plane x = 0. Had the points merely lost their z, two of them
        // would coincide.
        QCOMPARE(triangulatePolygon({DVector3D(0, 0, 5), DVector3D(0, 1, 5), DVector3D(0, 0, 6)}),
                 QVector<qint64>({0, 1, 2}));
        // A tilted square: two triangles over all four corners.
        const QVector<qint64> square = triangulatePolygon(
            {DVector3D(0, 0, 0), DVector3D(1, 0, 1), DVector3D(1, 1, 1), DVector3D(0, 1, 0)});
        // Two triangles make six indices. Which diagonal splits the square is left open; only the
        // presence of all four corners is asked for.
        QCOMPARE(square.size(), 6);
        for (qint64 corner : {0, 1, 2, 3})
            QVERIFY(square.contains(corner));
    }

    // ---- Frames on random end points ----------------------------------------

    void framesOnRandomEnds()
    {
        auto* simulation = newCase();
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        auto* ellipsoid = makePhantom<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "E");
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O");
        // A fixed seed repeats the same sequence of random numbers from run to run, so a failure
        // can be looked into again.
        std::mt19937_64 random(20240611);
        std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
        std::uniform_int_distribution<int> scale(-6, 2);
        int failures = 0;
        QString first;
        for (int n = 0; n < 10000; ++n) {
            // Ends of every size, along axes, equal, or along the ellipsoid's
            // fixed vector now and then.
            const double size = std::pow(10.0, scale(random));
            DVector3D a(coordinate(random), coordinate(random), coordinate(random));
            DVector3D b = a + DVector3D(coordinate(random), coordinate(random), coordinate(random)) * size;
            // The special cases may overlap, and the later one then wins: n = 0 meets all four
            // conditions and ends as an axis along -Z. Equal ends test the missing direction, the
            // others axes for which a cross product can vanish.
            if (n % 97 == 0)
                b = a;
            if (n % 89 == 0)
                b = DVector3D(a.x + size, a.y, a.z);
            if (n % 83 == 0)
                b = a + DVector3D(3.4, 19.7, 23.12) * size;
            if (n % 79 == 0)
                b = DVector3D(a.x, a.y, a.z - size);
            cylinder->setP0(a);
            cylinder->setP1(b);
            ellipsoid->setA1(a);
            ellipsoid->setA2(b);
            ellipse->setA1(a);
            ellipse->setA2(b);
            // Measured from the ends just drawn and not asked of the phantom, so an error in the
            // phantom's own length cannot hide itself.
            const double length = (b - a).length();
            // Rounding grows with the size of the coordinates, so the tolerance does as well: with
            // a coordinate of 100 it is 1e-10.
            const double extent = std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z), std::abs(b.x),
                                            std::abs(b.y), std::abs(b.z), length});
            for (CPhantom* phantom : QVector<CPhantom*>{cylinder, ellipsoid, ellipse}) {
                const DMatrix4x4 frame = phantom->getShapeTransform().m_matrix;
                const DVector3D origin = frame.Map(DVector3D(0, 0, 0));
                // Start and end of the axis fix the position, the direction and the scale along
                // the frame's X. For equal ends the length is 0 and both points must land on a.
                const DVector3D end = frame.Map(DVector3D(length, 0, 0));
                if (!near(origin, a, 1e-12 * extent) || !near(end, b, 1e-12 * extent)) {
                    // The loop goes on after a failure, so the report gives the total and the
                    // first misplaced frame in full.
                    if (failures++ == 0)
                        first = QStringLiteral("%1 from %2 to %3: %4, %5")
                                    .arg(phantom->getName(0), text(a), text(b), text(origin), text(end));
                }
            }
            if (n % 50 == 0) {
                const QString block = written(cylinder) + written(ellipsoid) + written(ellipse);
                for (const QString& line : linesStartingWith(block, "-vertex"))
                    for (const QString& word : line.simplified().split(' ').mid(2))
                        QVERIFY2(std::isfinite(word.toDouble()) && !word.contains("nan"), qPrintable(line));
            }
        }
        QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 misplaced frames; first: %2").arg(failures).arg(first)));
        // An axis along the fixed vector leaves b at the axis centre.
        ellipsoid->setA1(DVector3D(0, 0, 0));
        ellipsoid->setA2(DVector3D(3.4, 19.7, 23.12));
        // The ellipsoid takes the direction of b from the cross product of its axis and the fixed
        // vector (3.4, 19.7, 23.12); for +X that is (0, -23.12, 19.7), as in the default block.
        // Along the vector itself the product is zero, so b drops onto the middle of the axis,
        // half of a2.
        QCOMPARE(vertexPoint(written(ellipsoid), "E.b"), DVector3D(1.7, 9.85, 11.56));
    }

    void ellipseAgainstNumpy()
    {
        REQUIRE_PYTHON_MODULES("numpy");
        auto* simulation = newCase();
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O");
        std::mt19937_64 random(77);
        std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
        std::uniform_real_distribution<double> angle(-360.0, 360.0);
        std::uniform_real_distribution<double> semiAxis(0.0, 20.0);
        const int count = 3000;
        QVector<double> cases;
        // The points are read back from the written text, so the comparison covers the digits in
        // the input file along with the calculation.
        QVector<DVector3D> writtenB;
        for (int n = 0; n < count; ++n) {
            const DVector3D a1(coordinate(random), coordinate(random), coordinate(random));
            DVector3D a2(coordinate(random), coordinate(random), coordinate(random));
            // Now and then the axis runs along +Y, the direction in which b itself points for an
            // axis along +X.
            if (n % 100 == 0)
                a2 = DVector3D(a1.x, a1.y + 2.0, a1.z);
            const double b = semiAxis(random);
            // Every tenth case takes a multiple of 90 degrees. n % 9 runs from 0 to 8, which gives
            // -360 to 360 with both limits included.
            const double degrees = n % 10 == 0 ? 90.0 * (n % 9 - 4) : angle(random);
            ellipse->setA1(a1);
            ellipse->setA2(a2);
            ellipse->setB(b);
            ellipse->setAngleDeg(degrees);
            bool found = false;
            writtenB.append(vertexPoint(written(ellipse), "O.b", &found));
            QVERIFY(found);
            // Eight numbers a case, in the order in which the script gets them and in which the
            // tolerance below picks them out again.
            cases << a1.x << a1.y << a1.z << a2.x << a2.y << a2.z << b << degrees;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString input = dir.filePath("cases.f64"), output = dir.filePath("b.f64");
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds the bare doubles in this machine's byte order, without a header.
        file.write(reinterpret_cast<const char*>(cases.constData()), qint64(cases.size()) * 8);
        // Closed before the script starts, so that all buffered data is on disk when it reads.
        file.close();
        QProcess run;
        run.start("/usr/bin/python3", {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/ellipse_b.py"), input,
                                       output});
        // Also false when the program could not be started or is still running after two minutes.
        QVERIFY(run.waitForFinished(120000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        QFile result(output);
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QByteArray data = result.readAll();
        // Three doubles of eight bytes a case, 72000 bytes in all. Checked before the data is read
        // through a pointer, so a short file cannot lead the loop past its end.
        QCOMPARE(data.size(), count * 3 * 8);
        const double* reference = reinterpret_cast<const double*>(data.constData());
        for (int n = 0; n < count; ++n) {
            const DVector3D expected(reference + 3 * n);
            const double* c = cases.constData() + 8 * n;
            // The coordinates and the semi-axis set the size of the rounding error; the angle, the
            // eighth number, does not belong here. The floor of 1.0 keeps the tolerance from
            // shrinking towards zero.
            const double extent = std::max({std::abs(c[0]), std::abs(c[1]), std::abs(c[2]), std::abs(c[3]),
                                            std::abs(c[4]), std::abs(c[5]), c[6], 1.0});
            QVERIFY2(near(writtenB.at(n), expected, 1e-12 * extent),
                     qPrintable(QStringLiteral("case %1: %2, numpy %3")
                                    .arg(n)
                                    .arg(text(writtenB.at(n)), text(expected))));
        }
    }

    // ---- Bytes and display state --------------------------------------------

    void bytesRoundTrip()
    {
        auto* simulation = newCase();
        // Id, end point, angle, subject and transform all differ from a new phantom's values, so
        // anything missing from the bytes shows after loading.
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O", 7);
        ellipse->setA2(DVector3D(2, 3, 4));
        ellipse->setAngleDeg(30);
        ellipse->setSubjectAction(3, PHANTOM_ACTION_REVIVE);
        CTransform turn;
        turn.appendRotation(AXIS_X, 0.4);
        ellipse->setPhantomTransform(turn);
        const QByteArray bytes = ellipse->saveToByteArray();

        // The item bytes, then the display, shape and phantom matrices.
        QDataStream stream(bytes);
        QByteArray itemBytes;
        DMatrix4x4 display, shape, phantom;
        stream >> itemBytes >> display >> shape >> phantom;
        QCOMPARE(stream.status(), QDataStream::Ok);
        // Nothing may follow the third matrix, so the layout is checked in full.
        QVERIFY(stream.atEnd());
        // The qualified name calls the base version directly; the plain call would end up in the
        // phantom's own and include the matrices.
        QCOMPARE(itemBytes, static_cast<CItem*>(ellipse)->CItem::saveToByteArray());
        QCOMPARE(display, ellipse->getGridTransform());
        QCOMPARE(shape, ellipse->getShapeTransform().m_matrix);
        QCOMPARE(phantom, turn.m_matrix);

        CEllipsePhantom copy;
        QVERIFY(copy.loadFromByteArray(bytes, 1.0));
        QCOMPARE(copy.getItemId(), qint64(7));
        QCOMPARE(copy.getAngleDeg(), 30.0);
        QCOMPARE(copy.getSubjectIdList(PHANTOM_ACTION_REVIVE), QVector<qint64>({3}));
        QCOMPARE(copy.getGridTransform(), display);
        QCOMPARE(copy.getShapeTransform().m_matrix, shape);
        QCOMPARE(copy.getPhantomTransform().m_matrix, phantom);
        // The bytes hold only matrices, so the flag has to be worked out on loading. Left at its
        // initial true, it would mark the rotation as no transform at all.
        QVERIFY(!copy.getPhantomTransform().m_bIdentity);
        QCOMPARE(copy.saveToByteArray(), bytes);

        // Cut short in the matrices: refused, nothing changed.
        CEllipsePhantom untouched;
        // The item part and the first two matrices are still complete. A load that took over its
        // parts as it read them would already have changed the id to 7, so all must be read before
        // any is applied.
        QVERIFY(!untouched.loadFromByteArray(bytes.left(bytes.size() - 8), 1.0));
        QCOMPARE(untouched.getItemId(), qint64(-1));
        QVERIFY(untouched.getPhantomTransform().m_bIdentity);
    }

    // The case's bytes carry its phantoms of every shape back.
    void caseBytesKeepPhantoms()
    {
        auto* simulation = newCase();
        for (int kind = 0; kind <= 4; ++kind) {
            auto* phantom = makePhantom<CPhantom>(simulation, PhantomType_e(kind), QStringLiteral("P%1").arg(kind));
            phantom->setIsExternal(true);
        }
        // A second fan, which brings the number of phantoms to six. It comes last, so the index of
        // each of the first five is still its kind.
        makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "P4")->setSpan(-2);
        const QByteArray bytes = simulation->saveToByteArray();
        // The second case gets a view of its own while the first is still registered.
        auto* loaded = newCase();
        QVERIFY(loaded->loadFromByteArray(bytes, 1.0));
        const QVector<CItem*> items = loaded->getItemList(kPhantomType);
        QCOMPARE(items.size(), 6);
        for (int kind = 0; kind <= 4; ++kind) {
            // The items come back in the order in which they were created, so the index is the
            // kind.
            auto* phantom = dynamic_cast<CPhantom*>(items.at(kind));
            QVERIFY(phantom);
            QCOMPARE(int(phantom->getPhantomType()), kind);
            QVERIFY(phantom->getIsExternal());
        }
        QCOMPARE(dynamic_cast<CFanPhantom*>(items.last())->getSpan(), -2.0);
    }

    // A damaged point count reads no further than the stored points.
    void fanCountBeyondPoints()
    {
        auto* simulation = newCase();
        auto* fan = makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "F");
        // Written straight into the parameters, past the fan's setters, to imitate damaged data: 2
        // to the power of 40 points where four are stored.
        fan->setParameter(QStringLiteral("PointCount"), 1LL << 40, 0LL);
        CFanPhantom loaded;
        QVERIFY(loaded.loadFromByteArray(fan->saveToByteArray(), 1.0));
        // The number itself is loaded unchanged; the guard sits where the points are read. A list
        // sized by it would ask for a huge amount of memory.
        QCOMPARE(loaded.getPointCount(), qint64(1) << 40);
        QCOMPARE(loaded.getBasePointList().size(), 4);
        const QString block = written(fan);
        QCOMPARE(linesStartingWith(block, "    -vertex").size(), 4);
        QCOMPARE(linesStartingWith(block, "-phantom kill_F fan.cylinder np F.p1 np F.p2 np F.p3 np F.p4 span 1 inside")
                     .size(),
                 1);
        // Index 10 lies below the false count but beyond the stored points, so a check against the
        // count alone would let both calls through.
        fan->removePoint(10);
        fan->setPoint(10, DVector3D(1, 2, 3));
        QCOMPARE(fan->getBasePointList().size(), 4);
        // A count below the stored points still bounds the list.
        fan->setParameter(QStringLiteral("PointCount"), 2LL, 0LL);
        // The list is as long as the smaller of the two numbers: four for the huge count, two
        // here.
        QCOMPARE(fan->getBasePointList().size(), 2);
    }

    void displayState()
    {
        auto* simulation = newCase();
        const qint64 view = m_view;
        auto* region = makePhantom<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "R");
        region->setEndPoint(DVector3D(1, 1, 1));
        region->createSelectable(-1);
        auto* selectable = onlySelectable<CRegionSelectable>(region, view);
        QVERIFY(selectable);
        QVERIFY(selectable->getIsMainSelectable());
        // Set to something other than the value used before each load, so that a load that does
        // nothing is noticed.
        selectable->getDrawable()->setDisplayType(DISPLAY_WIREFRAME);
        const QByteArray bytes = region->saveDispToByteArray(view);
        const QJsonObject json = region->saveDispToJson(view);
        // Saving needs a definite view; -1 gives an empty result in both forms.
        QVERIFY(region->saveDispToByteArray(-1).isEmpty());
        QVERIFY(region->saveDispToJson(-1).isEmpty());
        QCOMPARE(json.value("selectables").toArray().size(), 1);
        {
            QDataStream stream(bytes);
            // The number of selectables comes first, then the bytes of each. The loader compares
            // that number with the view before it applies anything.
            qint64 count = 0;
            QByteArray own;
            stream >> count >> own;
            QCOMPARE(count, qint64(1));
            QCOMPARE(own, selectable->saveDispToByteArray());
        }

        selectable->getDrawable()->setDisplayType(DISPLAY_SHADED);
        QVERIFY(region->loadDispFromByteArray(bytes, view, 1.0));
        QCOMPARE(selectable->getDrawable()->getDisplayType(), DISPLAY_WIREFRAME);
        selectable->getDrawable()->setDisplayType(DISPLAY_SHADED);
        QVERIFY(region->loadDispFromJson(json, view, 1.0));
        QCOMPARE(selectable->getDrawable()->getDisplayType(), DISPLAY_WIREFRAME);

        // Counts that differ from the view's selectables: refused untouched.
        selectable->getDrawable()->setDisplayType(DISPLAY_SHADED);
        QByteArray two;
        {
            QDataStream stream(&two, QIODevice::WriteOnly);
            // Both entries are good by themselves, so only their number can be the reason for the
            // refusal.
            stream << qint64(2) << selectable->saveDispToByteArray() << selectable->saveDispToByteArray();
        }
        QVERIFY(!region->loadDispFromByteArray(two, view, 1.0));
        QJsonObject twoJson;
        twoJson.insert("selectables", QJsonArray({QJsonArray(), QJsonArray()}));
        QVERIFY(!region->loadDispFromJson(twoJson, view, 1.0));
        // The entry count matches the region's single selectable, yet view -1 is refused here too.
        QVERIFY(!region->loadDispFromJson(json, -1, 1.0));
        QCOMPARE(selectable->getDrawable()->getDisplayType(), DISPLAY_SHADED);

        // A second view: view -1 means the selectables of both.
        SimulationManager()->addSimulation(simulation->getId(), view + 1000, view);
        region->createSelectable(view + 1000);
        // The bytes hold one entry, but with -1 the region now has two selectables, so the counts
        // differ. Naming the view makes them agree again.
        QVERIFY(!region->loadDispFromByteArray(bytes, -1, 1.0));
        QVERIFY(region->loadDispFromByteArray(bytes, view, 1.0));
        // No selectables in a view: an empty list loads.
        QByteArray none;
        {
            QDataStream stream(&none, QIODevice::WriteOnly);
            stream << qint64(0);
        }
        // View 4321 was not added, so it has no selectables and a count of zero fits.
        QVERIFY(region->loadDispFromByteArray(none, 4321, 1.0));
    }

    // ---- Selectables -----------------------------------------------------------

    void selectablesFollowTheShape()
    {
        auto* simulation = newCase();
        const qint64 view = m_view;
        auto* cylinder = makePhantom<CCylinderPhantom>(simulation, PHANTOM_TYPE_CYLINDER, "C");
        auto* ellipsoid = makePhantom<CEllipsoidPhantom>(simulation, PHANTOM_TYPE_ELLIPSOID, "E");
        auto* ellipse = makePhantom<CEllipsePhantom>(simulation, PHANTOM_TYPE_ELLIPSE, "O");
        auto* region = makePhantom<CRegionPhantom>(simulation, PHANTOM_TYPE_REGION, "R");
        auto* fan = makePhantom<CFanPhantom>(simulation, PHANTOM_TYPE_FAN, "F");
        // With -1 for both, one call creates the selectables of all five phantoms in the view.
        simulation->createSelectable(-1, -1);
        for (CPhantom* p : QVector<CPhantom*>{cylinder, ellipsoid, ellipse, region, fan}) {
            const QVector<ISelectable*> list =
                SelectableManager()->getItemSelectableList(view, simulation->getId(), p->getItemId(), 32);
            QCOMPARE(list.size(), 1);
            QCOMPARE(list.first()->getMask(), qint64(32));
            QVERIFY(list.first()->getIsMainSelectable());
            QCOMPARE(list.first()->getStatusbarString(),
                     CItemSelectable::getItemStatusbarString(simulation->getId(), p->getItemId()));
            QCOMPARE(list.first()->getColumnText(1), p->getDescription());
            // Created again: the same selectable, no second one.
            p->createSelectable(view);
            // The lists hold pointers, so equality means the very same objects and not just as
            // many.
            QCOMPARE(SelectableManager()->getItemSelectableList(view, simulation->getId(), p->getItemId(), 32), list);
        }
        // From here one setter of each shape is followed into its drawable. The selectables exist
        // already, so a value can only arrive through the setter's refresh.
        cylinder->setR1(QPointF(0.1, 0.3), false);
        QCOMPARE(onlySelectable<CCylinderSelectable>(cylinder, view)->getDrawable()->m_R1, QPointF(0.1, 0.3));
        ellipsoid->setA(3);
        QCOMPARE(onlySelectable<CEllipsoidSelectable>(ellipsoid, view)->getDrawable()->m_dA, 3.0);
        ellipse->setB(0.75);
        QCOMPARE(onlySelectable<CEllipseSelectable>(ellipse, view)->getDrawable()->m_dB, 0.75);
        region->setStartPoint(DVector3D(-1, -2, -3));
        QCOMPARE(onlySelectable<CRegionSelectable>(region, view)->getDrawable()->m_start, DVector3D(-1, -2, -3));
        fan->addPoint(DVector3D(-1, 0.5, 0));
        // The default square has four corners and the added one makes five.
        QCOMPARE(onlySelectable<CFanSelectable>(fan, view)->getDrawable()->m_points.size(), 5);
        // The drawables are placed by the display transform.
        CTransform shift;
        shift.appendScale(2.0, DVector3D(0, 0, 0));
        fan->transformItem(shift, false);
        // The equality also shows that a fan has no shape transform of its own: its points are
        // stored where they are, so the display transform is the phantom transform alone.
        QCOMPARE(fan->getGridTransform(), shift.m_matrix);
    }

    void duplicatesCarryTheDrawablesValues_data()
    {
        // The names must stand in the order of the enum, since the same number picks both the
        // row's name and the phantom's kind.
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind <= 4; ++kind)
            QTest::newRow(qPrintable(QStringList({"region", "ellipse", "ellipsoid", "cylinder", "fan"}).at(kind)))
                << kind;
    }
    void duplicatesCarryTheDrawablesValues()
    {
        QFETCH(int, kind);
        auto* simulation = newCase();
        const qint64 view = m_view;
        auto* phantom = makePhantom<CPhantom>(simulation, PhantomType_e(kind), "P");
        phantom->createSelectable(-1);
        ISelectable* original =
            SelectableManager()->getItemSelectableList(view, simulation->getId(), phantom->getItemId(), 32).value(0);
        QVERIFY(original);
        // value(0) above gives null for an empty list, so the check before this line catches a
        // missing selectable.
        original->getDrawableList(false).first()->setDisplayType(DISPLAY_SHADED_WIREFRAME);
        // Values given to the drawable after construction.
        if (auto* s = dynamic_cast<CCylinderSelectable*>(original)) {
            // The values go into the drawable only and the phantom keeps its defaults. A duplicate
            // built from the phantom would show the default radii (0, 0.5) and be found out below.
            s->getDrawable()->setR0(QPointF(0.1, 0.9));
            s->getDrawable()->setR1(QPointF(0.2, 0.4));
            s->getDrawable()->setSpan(3.0);
        } else if (auto* s = dynamic_cast<CEllipsoidSelectable*>(original)) {
            s->getDrawable()->setA(2.0);
            s->getDrawable()->setB(0.5);
        } else if (auto* s = dynamic_cast<CEllipseSelectable*>(original)) {
            s->getDrawable()->setA(2.0);
            s->getDrawable()->setB(0.5);
            s->getDrawable()->setSpan(-1.5);
        } else if (auto* s = dynamic_cast<CFanSelectable*>(original)) {
            s->getDrawable()->setPointList({DVector3D(0, 0, 0), DVector3D(3, 0, 0), DVector3D(0, 3, 0)});
            s->getDrawable()->setSpan(2.0);
        } else if (auto* s = dynamic_cast<CRegionSelectable*>(original)) {
            s->getDrawable()->setStartEndPoint(DVector3D(1, 2, 3), DVector3D(4, 5, 6));
        }
        const qint64 other = view + 1000;
        // The duplicate belongs to another view but to the same item, and it enters itself in the
        // manager, where the next check finds it under its own id.
        ISelectable* copy = original->createDuplicate(other, phantom->getItemId());
        QVERIFY(copy);
        QCOMPARE(SelectableManager()->getSelectable(other, simulation->getId(), copy->getId()), copy);
        QCOMPARE(copy->getMask(), qint64(32));
        QCOMPARE(copy->getDrawableList(false).size(), 1);
        QCOMPARE(copy->getDrawableList(false).first()->getDisplayType(), DISPLAY_SHADED_WIREFRAME);
        if (auto* s = dynamic_cast<CCylinderSelectable*>(copy)) {
            QCOMPARE(s->getDrawable()->m_R0, QPointF(0.1, 0.9));
            QCOMPARE(s->getDrawable()->m_R1, QPointF(0.2, 0.4));
            QCOMPARE(s->getDrawable()->m_dSpan, 3.0);
        } else if (auto* s = dynamic_cast<CEllipsoidSelectable*>(copy)) {
            QCOMPARE(s->getDrawable()->m_dA, 2.0);
            QCOMPARE(s->getDrawable()->m_dB, 0.5);
        } else if (auto* s = dynamic_cast<CEllipseSelectable*>(copy)) {
            // The display type was set on the original before the duplication and is compared for
            // all kinds above; the branches look at the values peculiar to a shape.
            QCOMPARE(s->getDrawable()->m_dA, 2.0);
            QCOMPARE(s->getDrawable()->m_dSpan, -1.5);
        } else if (auto* s = dynamic_cast<CFanSelectable*>(copy)) {
            QCOMPARE(s->getDrawable()->m_points.size(), 3);
            QCOMPARE(s->getDrawable()->m_dSpan, 2.0);
        } else if (auto* s = dynamic_cast<CRegionSelectable*>(copy)) {
            QCOMPARE(s->getDrawable()->m_end, DVector3D(4, 5, 6));
        } else {
            // Reached when the duplicate is none of the five classes. Without it, such a result
            // would skip the comparisons and pass.
            QFAIL("the duplicate is of another class");
        }
        // The casts would also accept a class derived from the expected one; typeid compares the
        // actual classes of both objects.
        QVERIFY(typeid(*copy) == typeid(*original));
        // The id has to be read before the object is gone. Deleting the duplicate must take it off
        // the manager's list, or a dangling pointer would stay there.
        const qint64 copyId = copy->getId();
        delete copy;
        QVERIFY(!SelectableManager()->getSelectable(other, simulation->getId(), copyId));
    }
};

} // namespace tst_phantoms

using tst_phantoms::TestPhantoms;

// The macro defines main, so it stands outside the namespace, with the class brought in by the
// using line. The include after it is needed because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestPhantoms)
#include "tst_phantoms.moc"
