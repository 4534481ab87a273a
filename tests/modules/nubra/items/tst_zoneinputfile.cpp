// The zone's section of the Nubra input file after its header: overrides of
// the solver-wide settings, boundary-condition commands, chimera relations to
// other items, envelopes; written for the whole zone and for crop ranges of
// a real case, a checker of every line of a cropped case, and damaged
// stored numbers.
#include "modules/nubra/items/body.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "io/dataservices.h"
#include "support/nubracase.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <random>

namespace tst_zoneinputfile {

using namespace nubracase;

namespace {

using Settings = QVector<QPair<QString, QVariant>>;

// Stores each (key, value) with the type of the value, never as a default.
void apply(CDataPack& pack, const Settings& settings)
{
    for (const auto& setting : settings) {
        const QVariant& value = setting.second;
        switch (static_cast<int>(value.type())) {
        case QMetaType::Bool:
            pack.setParameter(setting.first, value.toBool(), !value.toBool());
            break;
        case QMetaType::Double:
            pack.setParameter(setting.first, value.toDouble(), value.toDouble() + 1.0);
            break;
        case QMetaType::QString:
            pack.setParameter(setting.first, value.toString(), value.toString() + QStringLiteral("x"));
            break;
        default:
            pack.setParameter(setting.first, static_cast<long long>(value.toLongLong()),
                              static_cast<long long>(value.toLongLong() + 1));
            break;
        }
    }
}

QStringList lines(const QString& text)
{
    QStringList result = text.split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QString data(CZone* zone, qint64 crop = -1, const QVector<qint64>& excluded = {}, bool* result = nullptr)
{
    QString text;
    QTextStream stream(&text);
    const bool ok = zone->exportInputFileData(stream, excluded, crop);
    stream.flush();
    if (result)
        *result = ok;
    return text;
}

QString bcLines(const CZone* zone, qint64 bcId, qint64 crop)
{
    QString text;
    QTextStream stream(&text);
    zone->exportBCInputFile(bcId, stream, crop);
    stream.flush();
    return text;
}

QString envelopeLines(const CZone* zone, qint64 envelopeId, qint64 crop, const QVector<qint64>& excluded = {})
{
    QString text;
    QTextStream stream(&text);
    zone->exportEnvelopeInputFile(envelopeId, stream, excluded, crop);
    stream.flush();
    return text;
}

// Crop ranges from rows of six numbers: I, J, K starts then I, J, K ends.
void setCrops(CZone* zone, const QVector<QVector<int>>& rows)
{
    QVector<IVector3D> starts;
    QVector<IVector3D> ends;
    for (const QVector<int>& r : rows) {
        starts << IVector3D(r[0], r[1], r[2]);
        ends << IVector3D(r[3], r[4], r[5]);
    }
    zone->setCropData(starts, ends, {});
}

} // namespace

class TestZoneInputFile : public QObject
{
    Q_OBJECT

    qint64 m_view = 700;
    CNubraSimulation* newCase() { return registeredCase(++m_view); }
    // A zone of the case without a grid file: dimensions only.
    CZone* zone(CNubraSimulation* simulation, const QString& name, const IVector3D& n = IVector3D(57, 20, 30))
    {
        CZone* z = createItem<CZone>(simulation, ITEM_TYPE_ZONE, name);
        z->setDimension(n);
        return z;
    }

private slots:
    void initTestCase()
    {
        installDataServices();
        ExtractVyreComponents();
        ExtractP3DData();
        ExtractLogData();
    }
    void cleanup()
    {
        // A copy: removing a view changes the registry's list.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    void unregisteredZone()
    {
        CZone zone;
        bool result = true;
        QCOMPARE(data(&zone, -1, {}, &result), QString());
        QVERIFY(!result);
        QCOMPARE(bcLines(&zone, 1, -1), QString());
        QCOMPARE(envelopeLines(&zone, 1, -1), QString());
    }

    void defaultZoneWritesNothing()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        bool result = false;
        QCOMPARE(data(z, -1, {}, &result), QString());
        QVERIFY(result);
    }

    void settings_data()
    {
        QTest::addColumn<Settings>("zoneSettings");
        QTest::addColumn<Settings>("solverSettings");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("solver layers 0, zone 2") << Settings{} << Settings{{"Chimera.Layers", 0}} << QStringList{};
        QTest::newRow("solver layers 3, zone 2")
            << Settings{} << Settings{{"Chimera.Layers", 3}} << QStringList{"-zone chimera layers 2"};
        QTest::newRow("detection tolerance") << Settings{{"1D.Tolerance", 1e-6}} << Settings{}
                                             << QStringList{"-zone detect.tolerance 1e-06"};
        QTest::newRow("tolerance equal to the solver's")
            << Settings{{"1D.Tolerance", 1e-6}} << Settings{{"Exec.DetectTolerance", 1e-6}} << QStringList{};
        QTest::newRow("no-slip detection") << Settings{{"1D.BCDetect", 1}} << Settings{}
                                           << QStringList{"-zone detect yes", "-zone bc noslip"};
        QTest::newRow("impermeable detection") << Settings{{"1D.BCDetect", 2}} << Settings{}
                                               << QStringList{"-zone detect yes", "-zone bc impermeable"};
        QTest::newRow("detection off") << Settings{{"1D.BCDetect", 3}} << Settings{}
                                       << QStringList{"-zone detect no"};
        QTest::newRow("WENO5 under MP5") << Settings{{"1D.SpatialOrder", 6}, {"1D.SpatialOrderSubType", 2}}
                                         << Settings{{"Numerical.SpatialOrder", 5}}
                                         << QStringList{"-zone order weno5.char"};
        QTest::newRow("MP5 under uw3") << Settings{{"1D.SpatialOrder", 5}} << Settings{{"Numerical.SpatialOrder", 2}}
                                       << QStringList{};
        QTest::newRow("1st under uw3") << Settings{{"1D.SpatialOrder", 0}} << Settings{{"Numerical.SpatialOrder", 2}}
                                       << QStringList{"-zone order 1st"};
        QTest::newRow("mp5 with its own subtype")
            << Settings{{"1D.SpatialOrder", 5}, {"1D.SpatialOrderSubType", 2}}
            << Settings{{"Numerical.SpatialOrder", 5}, {"Numerical.SpatialOrderSubType", 0}}
            << QStringList{"-zone order mp5.char"};
        QTest::newRow("uw3 with another subtype")
            << Settings{{"1D.SpatialOrder", 2}, {"1D.SpatialOrderSubType", 2}}
            << Settings{{"Numerical.SpatialOrder", 2}} << QStringList{};
        QTest::newRow("stored order outside its list reads Default")
            << Settings{{"1D.SpatialOrder", 99}, {"1D.SpatialOrderSubType", -4}}
            << Settings{{"Numerical.SpatialOrder", 5}} << QStringList{};
        QTest::newRow("hybrid none alone") << Settings{{"1D.HybridBlendFunction", 0}}
                                           << Settings{{"Numerical.HybridBlendFunction", 1}}
                                           << QStringList{"-zone hybrid.central.upwind none"};
        QTest::newRow("hybrid with central order and sigma")
            << Settings{{"1D.HybridBlendFunction", 1}, {"1D.HybridCentralOrder", 1}, {"1D.HybridSigma0", 0.125}}
            << Settings{} << QStringList{"-zone hybrid.central.upwind des.4th 0.125"};
        QTest::newRow("hybrid as the solver's") << Settings{{"1D.HybridBlendFunction", 2}}
                                                << Settings{{"Numerical.HybridBlendFunction", 2}} << QStringList{};
        QTest::newRow("solver multigrid, zone untouched")
            << Settings{} << Settings{{"Numerical.MultigridLevel", 2}} << QStringList{"-zone multigrid 2"};
        QTest::newRow("multigrid with kept directions")
            << Settings{{"1D.MultigridCoarse0_1", false},
                        {"1D.MultigridCoarse2_2", false},
                        {"1D.MultigridCoarse1_2", false},
                        {"1D.MultigridCoarse1_3", false},
                        {"1D.MultigridDamp", 1}}
            << Settings{{"Numerical.MultigridLevel", 3}}
            << QStringList{"-zone multigrid 3 damp", "\tlevel 1 do.no.coarse.in.i", "\tlevel 2 do.no.coarse.in.j",
                           "\tlevel 2 do.no.coarse.in.k"};
        QTest::newRow("zone level below the solver's, solver damping")
            << Settings{{"1D.MultigridLevel", 2}, {"1D.MultigridCoarse2_2", false}}
            << Settings{{"Numerical.MultigridLevel", 4}, {"Numerical.MultigridDamp", true}}
            << QStringList{"-zone multigrid 2 damp"};
        QTest::newRow("zone level above the solver's, no damping")
            << Settings{{"1D.MultigridLevel", 9}, {"1D.MultigridDamp", 0}}
            << Settings{{"Numerical.MultigridLevel", 2}, {"Numerical.MultigridDamp", true}}
            << QStringList{"-zone multigrid 2"};
        QTest::newRow("interpolation switches")
            << Settings{{"1D.AllowInnerInterp", true},
                        {"1D.AllowFSInterp", true},
                        {"1D.AllowUnhandledInterpolation", true},
                        {"1D.DisableInterpolation", true}}
            << Settings{{"Chimera.AllowFSInterp", true}}
            << QStringList{"-zone chimera allow.inner.interpolation", "-zone chimera allow.unhandled.interpolation",
                           "-zone chimera disable.interpolation"};
        QTest::newRow("minimisation priority highest")
            << Settings{{"1D.MinimizationPriority", 0}} << Settings{{"Chimera.AutoOverlap", true}}
            << QStringList{"-zone chimera auto.suitability.distance 0", "-zone chimera auto.suitability.volume 0",
                           "-zone chimera auto.suitability.max.diag 0.1", "-zone chimera auto.suitability.min.diag 0",
                           "-zone chimera auto.suitability.live 0", "-zone chimera auto.suitability.constant 0"};
        QTest::newRow("minimisation priority as the solver's")
            << Settings{{"1D.MinimizationPriority", 2}} << Settings{{"Chimera.AutoOverlap", true}} << QStringList{};
        QTest::newRow("minimisation priority without auto overlap")
            << Settings{{"1D.MinimizationPriority", 0}} << Settings{} << QStringList{};
        QTest::newRow("cfl factor") << Settings{{"1D.CFLFactor", 2.5}} << Settings{}
                                    << QStringList{"-zone cfl.factor 2.5"};
        QTest::newRow("cfl factor, unsteady")
            << Settings{{"1D.CFLFactor", 2.5}} << Settings{{"Numerical.TimeMarching", 2}} << QStringList{};
        QTest::newRow("own surface cut") << Settings{{"1D.SurfaceCut", 3}} << Settings{}
                                         << QStringList{"-zone chimera surface.cut tight"};
        QTest::newRow("surface cut outside its list") << Settings{{"1D.SurfaceCut", 40}} << Settings{}
                                                      << QStringList{};
        QTest::newRow("chimera mode") << Settings{{"1D.ChimeraMode", 1}} << Settings{}
                                      << QStringList{"-zone chimera manual"};
        QTest::newRow("chimera mode outside its list") << Settings{{"1D.ChimeraMode", 7}} << Settings{}
                                                       << QStringList{};
        QTest::newRow("chimera tolerance kept on one line")
            << Settings{{"1D.ChimeraTolerance", "1e-3\n-sim stop"}} << Settings{}
            << QStringList{"-zone chimera.tolerance 1e-3 -sim stop"};
        QTest::newRow("zonal turbulence") << Settings{{"1D.ZonalTurbulence", 2}} << Settings{}
                                          << QStringList{"-zone tu baldwin.lomax"};
        QTest::newRow("zonal turbulence outside its list") << Settings{{"1D.ZonalTurbulence", -1}} << Settings{}
                                                           << QStringList{};
        const Settings pans{{"Turb.TurbModel", 2}, {"Turb.HybridModel", 4}};
        QTest::newRow("pans subgrid length") << Settings{{"1D.SGSLength", 0}} << pans
                                             << QStringList{"-zone sst.pans sg.delta.max"};
        QTest::newRow("pans fk method of the zone")
            << Settings{{"1D.FkMethod", 0}, {"1D.FkValue", "0.4"}, {"1D.GridLengthScale", 0}} << pans
            << QStringList{"-zone sst.pans gl.delta.volume fk.const 0.4"};
        QTest::newRow("pans fk value under the solver's method")
            << Settings{{"1D.FkValue", "0.3"}} << pans << QStringList{"-zone sst.pans fk.gah 0.3"};
        QTest::newRow("hybrid options without a hybrid model")
            << Settings{{"1D.SGSLength", 0}} << Settings{{"Turb.TurbModel", 2}} << QStringList{};
        QTest::newRow("hybrid options, laminar")
            << Settings{{"1D.SGSLength", 0}} << Settings{{"Turb.TurbModel", 2}, {"Turb.HybridModel", 4},
                                                        {"Numerical.EquationSet", 1}}
            << QStringList{};
        QTest::newRow("zone shield against none")
            << Settings{{"1D.GISShield", 1}} << pans << QStringList{"-zone hybrid.shield 0 central.upwind"};
        QTest::newRow("zone shield distance")
            << Settings{{"1D.GISShield", 1}, {"1D.GISWallDistanceValue", 0.02}}
            << Settings{{"Turb.TurbModel", 2}, {"Turb.HybridModel", 4}, {"Turb.GISShield", 1},
                        {"Turb.GISWallDistanceShield", true}, {"Turb.GISWallDistanceValue", 0.01}}
            << QStringList{"-zone hybrid.shield 0.02 central.upwind"};
        QTest::newRow("zone shield as the solver's")
            << Settings{{"1D.GISWallDistanceValue", 0.01}}
            << Settings{{"Turb.TurbModel", 2}, {"Turb.HybridModel", 4}, {"Turb.GISShield", 1},
                        {"Turb.GISWallDistanceShield", true}, {"Turb.GISWallDistanceValue", 0.01}}
            << QStringList{};
    }
    void settings()
    {
        QFETCH(Settings, zoneSettings);
        QFETCH(Settings, solverSettings);
        QFETCH(QStringList, expected);
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        apply(*z, zoneSettings);
        apply(simulation->getSolver(), solverSettings);
        QCOMPARE(lines(data(z)), expected);
    }

    void bcOrderByPriority()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        apply(*z, {{"BC.1.FaceIndex", 0}, {"BC.1.Priority", 2}, {"BC.2.FaceIndex", 1}, {"BC.2.Priority", 0},
                   {"BC.3.FaceIndex", 2}, {"BC.3.Priority", 2}});
        QCOMPARE(lines(data(z)), (QStringList{"-bc imax noslip", "-bc imin noslip", "-bc jmin noslip"}));
    }

    void exclusiveBodies()
    {
        CNubraSimulation* simulation = newCase();
        CBody* parent = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Plane");
        CBody* other = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Store");
        CZone* z = zone(simulation, "Wing");
        CZone* zoneItem = zone(simulation, "Tail");
        z->setParentId(parent->getItemId(), true);
        z->addExclusiveBody(parent->getItemId());
        QCOMPARE(data(z), QStringLiteral("\n"));
        z->addExclusiveBody(other->getItemId());
        z->addExclusiveBody(zoneItem->getItemId());
        z->addExclusiveBody(4242);
        QCOMPARE(data(z), QStringLiteral("-zone chimera do.not.cut.me.with Store\n\n"));
        QCOMPARE(data(z, -1, {other->getItemId()}), QStringLiteral("\n"));
        z->setCutByBodies(false);
        QCOMPARE(data(z), QStringLiteral("-zone chimera do.not.cut.me.with all.bodies\n"));
    }

    void interpolationPriorities()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        CZone* a = zone(simulation, "A");
        CZone* b = zone(simulation, "B");
        CZone* c = zone(simulation, "C");
        CZone* d = zone(simulation, "D");
        CBody* body = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Plane");
        z->setInterpolationPriority(a->getItemId(), 0);
        z->setInterpolationPriority(b->getItemId(), 5);
        z->setInterpolationPriority(c->getItemId(), 2);
        z->setInterpolationPriority(body->getItemId(), 1);
        QCOMPARE(lines(data(z)), (QStringList{"-zone chimera do.not.interpolate.from A",
                                              "-zone chimera interpolation.priority C",
                                              "-zone chimera interpolation.priority B", ""}));
        // Of equal priorities the one met later stands first; excluded ids go.
        z->setInterpolationPriority(d->getItemId(), 2);
        QCOMPARE(lines(data(z, -1, {a->getItemId()})),
                 (QStringList{"-zone chimera interpolation.priority D", "-zone chimera interpolation.priority C",
                              "-zone chimera interpolation.priority B", ""}));
    }

    void surfaceCutsGroupedByMode()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        QVector<CZone*> others;
        for (const char* name : {"Z1", "Z2", "Z3", "Z4", "Z5"})
            others << zone(simulation, name);
        z->setItemSurfaceCut(others[0]->getItemId(), 2);
        z->setItemSurfaceCut(others[1]->getItemId(), 0);
        z->setItemSurfaceCut(others[2]->getItemId(), 2);
        z->setItemSurfaceCut(others[3]->getItemId(), 1); // the zone's own (the solver's far)
        z->setItemSurfaceCut(others[4]->getItemId(), 3);
        z->setItemSurfaceCut(4242, 3);
        QCOMPARE(lines(data(z, -1, {others[4]->getItemId()})),
                 (QStringList{"-zone chimera surface.cut.no Z2", "-zone chimera surface.cut.near Z1",
                              "-zone chimera surface.cut.near Z3", ""}));
    }

    void croppedTargetsNamedPerCrop()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        CZone* target = zone(simulation, "Body");
        CZone* single = zone(simulation, "Fin");
        setCrops(target, {{1, 1, 1, 20, 20, 30}, {20, 1, 1, 40, 20, 30}, {40, 1, 1, 57, 20, 30}});
        setCrops(single, {{1, 1, 1, 57, 20, 30}});
        z->setInterpolationPriority(target->getItemId(), 0);
        z->setItemSurfaceCut(single->getItemId(), 3);
        z->setEnvelopeUsage(1, ENVELOPE_USAGE_NONE);
        z->addEnvelopeSubject(1, target->getItemId());
        z->addEnvelopeSubject(1, single->getItemId());
        QCOMPARE(lines(data(z)),
                 (QStringList{"-zone chimera do.not.interpolate.from Body_Crop1",
                              "-zone chimera do.not.interpolate.from Body_Crop2",
                              "-zone chimera do.not.interpolate.from Body_Crop3", "",
                              "-zone chimera surface.cut.tight Fin", "",
                              "-zone chimera envelope i > 1 , i < 57 , j > 1 , j < 20 , k > 1 , k < 30",
                              "Body_Crop1", "Body_Crop2", "Body_Crop3", "Fin"}));
    }

    void boundaryConditions_data()
    {
        QTest::addColumn<Settings>("bc");
        QTest::addColumn<Settings>("solverSettings");
        QTest::addColumn<bool>("rightHanded");
        QTest::addColumn<QVector<int>>("crop");
        QTest::addColumn<QStringList>("expected");
        const QVector<int> whole;
        const Settings none;
        const Settings wall{{"BC.1.BCType", 0}};
        QTest::newRow("wall, whole face") << wall << none << true << whole << QStringList{"-bc imin noslip"};
        QTest::newRow("wall impermeable") << Settings{{"BC.1.BCSubType", 0}} << none << true << whole
                                          << QStringList{"-bc imin impermeable"};
        QTest::newRow("wall subtype 2 under detection 2")
            << Settings{{"BC.1.BCSubType", 2}} << Settings{{"Exec.BCDetect", 2}} << true << whole
            << QStringList{"-bc imin impermeable"};
        QTest::newRow("wall subtype 2, inviscid")
            << Settings{{"BC.1.BCSubType", 2}} << Settings{{"Numerical.EquationSet", 0}} << true << whole
            << QStringList{"-bc imin impermeable"};
        QTest::newRow("wall subtype 2, viscous") << Settings{{"BC.1.BCSubType", 2}} << none << true << whole
                                                 << QStringList{"-bc imin noslip"};
        QTest::newRow("wall function 0") << Settings{{"BC.1.WallFunc", 0}} << Settings{{"Exec.WallFunction", 3}}
                                         << true << whole << QStringList{"-bc imin noslip"};
        QTest::newRow("wall function 1") << Settings{{"BC.1.WallFunc", 1}} << none << true << whole
                                         << QStringList{"-bc imin noslip automatic.wall.func.incompressible"};
        QTest::newRow("wall function 2 takes the solver's")
            << Settings{{"BC.1.WallFunc", 2}} << Settings{{"Exec.WallFunction", 3}} << true << whole
            << QStringList{"-bc imin noslip nichols.wall.func"};
        QTest::newRow("wall function 3") << Settings{{"BC.1.WallFunc", 3}} << none << true << whole
                                         << QStringList{"-bc imin noslip nichols.wall.func"};
        QTest::newRow("wall function outside its list takes the solver's")
            << Settings{{"BC.1.WallFunc", 77}} << Settings{{"Exec.WallFunction", 1}} << true << whole
            << QStringList{"-bc imin noslip automatic.wall.func.incompressible"};
        QTest::newRow("force, entity and distance words")
            << Settings{{"BC.1.IsForce", false}, {"BC.1.IsEntity", false}, {"BC.1.IsDistance", 1}} << none << true
            << whole << QStringList{"-bc imin noslip not.force not.entity distance"};
        QTest::newRow("not distance") << Settings{{"BC.1.IsDistance", 0}} << none << true << whole
                                      << QStringList{"-bc imin noslip not.distance"};
        QTest::newRow("left-handed I minimum") << wall << none << false << whole << QStringList{"-bc imax noslip"};
        QTest::newRow("left-handed J face, I mirrored")
            << Settings{{"BC.1.FaceIndex", 2}, {"BC.1.IStart", 1}, {"BC.1.IEnd", 10}} << none << false << whole
            << QStringList{"-bc jmin noslip i = 48,57"};
        QTest::newRow("J and K parts on an I face")
            << Settings{{"BC.1.JStart", 1}, {"BC.1.JEnd", 10}, {"BC.1.KStart", 5}, {"BC.1.KEnd", 20}} << none
            << true << whole << QStringList{"-bc imin noslip j = 1,10, k = 5,20"};
        QTest::newRow("J face: K part before I part")
            << Settings{{"BC.1.FaceIndex", 3}, {"BC.1.IStart", 3}, {"BC.1.IEnd", 9}, {"BC.1.KStart", 2},
                        {"BC.1.KEnd", 4}}
            << none << true << whole << QStringList{"-bc jmax noslip k = 2,4, i = 3,9"};
        const QVector<int> cropJ{1, 10, 1, 57, 20, 30};
        QTest::newRow("J 1..12 in a crop of J 10..20")
            << Settings{{"BC.1.JStart", 1}, {"BC.1.JEnd", 12}} << none << true << cropJ
            << QStringList{"-bc imin noslip j = 1,3"};
        QTest::newRow("J 1..10 in a crop of J 10..20")
            << Settings{{"BC.1.JStart", 1}, {"BC.1.JEnd", 10}} << none << true << cropJ << QStringList{};
        QTest::newRow("I minimum in a crop starting at I 5") << wall << none << true
                                                             << QVector<int>{5, 1, 1, 57, 20, 30} << QStringList{};
        QTest::newRow("crop one node thick in J")
            << Settings{{"BC.1.JStart", 4}, {"BC.1.JEnd", 9}} << none << true << QVector<int>{1, 7, 1, 57, 7, 30}
            << QStringList{"-bc imin noslip"};
        QTest::newRow("periodic") << Settings{{"BC.1.BCType", 4}} << none << true << whole
                                  << QStringList{"-bc idim periodic"};
        QTest::newRow("periodic without its opposite face")
            << Settings{{"BC.1.BCType", 4}} << none << true << QVector<int>{1, 1, 1, 30, 20, 30} << QStringList{};
        QTest::newRow("omesh") << Settings{{"BC.1.BCType", 5}, {"BC.1.FaceIndex", 5}} << none << true << whole
                               << QStringList{"-bc kdim omesh"};
        QTest::newRow("farfield -1") << Settings{{"BC.1.BCType", 1}, {"BC.1.Parameter.Pressure", 9.0}} << none
                                     << true << whole << QStringList{};
        QTest::newRow("farfield riemann inlet")
            << Settings{{"BC.1.BCType", 1}, {"BC.1.BCSubType", 4}, {"BC.1.FaceIndex", 1},
                        {"BC.1.Parameter.Pressure", 90000.0}, {"BC.1.Parameter.MuT", 5.0}}
            << none << true << whole << QStringList{"-bc imax riemann.inlet", "\tp = 90000", "\tmt = 5"};
        QTest::newRow("farfield MuT, laminar")
            << Settings{{"BC.1.BCType", 1}, {"BC.1.BCSubType", 10}, {"BC.1.Parameter.MuT", 5.0}}
            << Settings{{"Numerical.EquationSet", 1}} << true << whole << QStringList{"-bc imin outlet"};
        QTest::newRow("wall MuT") << Settings{{"BC.1.Parameter.MuT", 5.0}} << none << true << whole
                                  << QStringList{"-bc imin noslip"};
        QTest::newRow("emesh on a J face") << Settings{{"BC.1.BCType", 6}, {"BC.1.BCSubType", 1}, {"BC.1.FaceIndex", 2}}
                                           << none << true << whole << QStringList{"-bc jmin emesh.i"};
        QTest::newRow("emesh subtype outside its list")
            << Settings{{"BC.1.BCType", 6}, {"BC.1.BCSubType", 2}} << none << true << whole << QStringList{};
        QTest::newRow("symmetry without parameters")
            << Settings{{"BC.1.BCType", 2}, {"BC.1.FaceIndex", 4}, {"BC.1.Parameter.Pressure", 1.0}} << none
            << true << whole << QStringList{"-bc kmin symmetry"};
        QTest::newRow("axis with range") << Settings{{"BC.1.BCType", 3}, {"BC.1.JStart", 2}} << none << true << whole
                                         << QStringList{"-bc imin axis j = 2,20"};
        QTest::newRow("none, damaged type and face")
            << Settings{{"BC.1.BCType", 8}, {"BC.2.BCType", 42}, {"BC.3.FaceIndex", 9}, {"BC.4.FaceIndex", -1}}
            << none << true << whole << QStringList{};
        const Settings temperatures{{"BC.1.BCSubType", 1},
                                    {"BC.1.Parameter.Temperature", 300.0},
                                    {"BC.1.Parameter.Flux", 10.0},
                                    {"BC.1.Parameter.Emissivity", 0.5}};
        QTest::newRow("UseFlux unset") << temperatures << none << true << whole << QStringList{"-bc imin noslip"};
        QTest::newRow("UseFlux 0") << temperatures + Settings{{"BC.1.Parameter.UseFlux", 0.0}} << none << true
                                   << whole << QStringList{"-bc imin noslip", "\tT = 300"};
        QTest::newRow("UseFlux 1") << temperatures + Settings{{"BC.1.Parameter.UseFlux", 1.0}} << none << true
                                   << whole << QStringList{"-bc imin noslip", "\tq = 10"};
        QTest::newRow("UseFlux 2") << temperatures + Settings{{"BC.1.Parameter.UseFlux", 2.0}} << none << true
                                   << whole << QStringList{"-bc imin noslip", "\trad.eq = 0.5"};
        QTest::newRow("emissivity outside 0 to 1")
            << Settings{{"BC.1.BCSubType", 1}, {"BC.1.Parameter.Emissivity", 1.5}, {"BC.1.Parameter.UseFlux", 2.0}}
            << none << true << whole << QStringList{"-bc imin noslip"};
        QTest::newRow("surface priority and tolerances")
            << Settings{{"BC.1.Parameter.SurfacePriority", 1.0}, {"BC.1.Parameter.SurfaceAngleTolerance", 15.0},
                        {"BC.1.Parameter.SurfaceDistanceTolerance", 0.001}}
            << Settings{{"Chimera.AutoForce", true}} << true << whole
            << QStringList{"-bc imin noslip", "\tauto.force.surface", "\tauto.angle.tolerance.deg 15",
                           "\tauto.length.tolerance 0.001"};
        QTest::newRow("surface priority default or outside its list")
            << Settings{{"BC.1.Parameter.SurfacePriority", 4.0}, {"BC.2.Parameter.SurfacePriority", 17.0},
                        {"BC.3.Parameter.SurfacePriority", -5.0}}
            << Settings{{"Chimera.AutoLogi", true}} << true << whole
            << QStringList{"-bc imin noslip", "-bc imin noslip", "-bc imin noslip"};
        QTest::newRow("fractions only when solved")
            << Settings{{"BC.1.Parameter.GasFraction", 0.1}, {"BC.1.Parameter.VaporFraction", 0.2}}
            << Settings{{"Flow.SolveVapor", true}} << true << whole << QStringList{"-bc imin noslip", "\tvp = 0.2"};
    }
    void boundaryConditions()
    {
        QFETCH(Settings, bc);
        QFETCH(Settings, solverSettings);
        QFETCH(bool, rightHanded);
        QFETCH(QVector<int>, crop);
        QFETCH(QStringList, expected);
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        z->setIsRightHand(rightHanded);
        apply(*z, Settings{{"BC.1.FaceIndex", 0}} + bc);
        apply(simulation->getSolver(), solverSettings);
        qint64 cropIndex = -1;
        if (!crop.isEmpty()) {
            setCrops(z, {{1, 1, 1, 57, 20, 30}, crop});
            cropIndex = 1;
        }
        QString text;
        for (qint64 id : z->getBCIdList())
            text += bcLines(z, id, cropIndex);
        QCOMPARE(lines(text), expected);
    }

    void logicalInterpolationZone()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing");
        CZone* cropped = zone(simulation, "Flap");
        setCrops(cropped, {{1, 1, 1, 30, 20, 30}, {30, 1, 1, 57, 20, 30}});
        apply(*z, {{"BC.1.FaceIndex", 0}, {"BC.1.Parameter.LogiInterpZone", double(cropped->getItemId())},
                   {"BC.2.FaceIndex", 1}, {"BC.2.Parameter.LogiInterpZone", 4242.0},
                   {"BC.3.FaceIndex", 2}, {"BC.3.Parameter.LogiInterpZone", std::nan("")}});
        QCOMPARE(lines(data(z)), (QStringList{"-bc imin noslip", "\tauto.logical.interpolation.from.zone Flap_Crop1",
                                              "\tauto.logical.interpolation.from.zone Flap_Crop2", "-bc imax noslip",
                                              "-bc jmin noslip"}));
    }

    void composition()
    {
        const QStringList& species = getComponentNameList();
        const qint64 n2 = species.indexOf("N2");
        const qint64 o2 = species.indexOf("O2");
        const qint64 no = species.indexOf("NO");
        QVERIFY(n2 >= 0 && o2 >= 0 && no >= 0);
        CNubraSimulation* simulation = newCase();
        CSolver& solver = simulation->getSolver();
        solver.setPhysicalModel(4);
        solver.resetComponents();
        for (qint64 c : {n2, o2, no})
            solver.setComponentActive(c, true);
        QCOMPARE(solver.getDominantComponent(), n2);
        CZone* z = zone(simulation, "Wing");
        apply(*z, {{"BC.1.FaceIndex", 0}, {"BC.1.UseComponents", true}});
        z->setParameter(QStringLiteral("BCComp.1.%1.Data").arg(o2), 0.3, 999999.0);
        z->setParameter(QStringLiteral("BCComp.1.%1.Data").arg(no), solver.getComponentFraction(no), 999999.0);
        QCOMPARE(bcLines(z, 1, -1),
                 QStringLiteral("-bc imin noslip\n\tcomposition = {O2 = 0.3, NO, N2 = 0} composition.end\n"));

        // The dominant species alone; a species outside the list left out.
        solver.resetComponents();
        solver.setComponentActive(n2, true);
        solver.setComponentActive(species.size() + 5, true);
        QCOMPARE(bcLines(z, 1, -1), QStringLiteral("-bc imin noslip\n\tcomposition = {N2 = 0} composition.end\n"));

        // Without a valid dominant species no composition line.
        solver.setParameter(QStringLiteral("Vyre.DominantComponent"), 4000LL, 0LL);
        QCOMPARE(bcLines(z, 1, -1), QStringLiteral("-bc imin noslip\n"));
        // Not a gas mixture: none either.
        solver.setParameter(QStringLiteral("Vyre.DominantComponent"), static_cast<long long>(n2), 0LL);
        solver.setPhysicalModel(0);
        QCOMPARE(bcLines(z, 1, -1), QStringLiteral("-bc imin noslip\n"));
    }

    void envelopes_data()
    {
        QTest::addColumn<Settings>("envelope");
        QTest::addColumn<bool>("rightHanded");
        QTest::addColumn<QVector<int>>("crop");
        QTest::addColumn<QString>("expected");
        const QVector<int> whole;
        QTest::newRow("kill only, 2D zone") << Settings{{"Envelope.1.Usage", 1}} << true << whole
                                            << "-zone chimera kill i = 1,50 , j = 1,20 , k = 1,2\n";
        QTest::newRow("revive, left-handed")
            << Settings{{"Envelope.1.Usage", 2}, {"Envelope.1.IStart", 1}, {"Envelope.1.IEnd", 10}} << false
            << whole << "-zone chimera revive i = 41,50 , j = 1,20 , k = 1,2\n";
        QTest::newRow("no usage, no subjects") << Settings{{"Envelope.1.Usage", 0}} << true << whole << "";
        QTest::newRow("only touching the crop")
            << Settings{{"Envelope.1.Usage", 1}, {"Envelope.1.IStart", 30}, {"Envelope.1.IEnd", 40}} << true
            << QVector<int>{1, 1, 1, 30, 20, 1} << "";
        QTest::newRow("clipped to the crop")
            << Settings{{"Envelope.1.Usage", 1}, {"Envelope.1.IStart", 25}, {"Envelope.1.IEnd", 40}} << true
            << QVector<int>{1, 1, 1, 30, 20, 1} << "-zone chimera kill i = 25,30 , j = 1,20 , k = 1,2\n";
        QTest::newRow("clipped to a later crop")
            << Settings{{"Envelope.1.Usage", 1}, {"Envelope.1.IStart", 25}, {"Envelope.1.IEnd", 40},
                        {"Envelope.1.JStart", 5}}
            << true << QVector<int>{30, 1, 1, 50, 20, 1} << "-zone chimera kill i = 1,11 , j = 5,20 , k = 1,2\n";
    }
    void envelopes()
    {
        QFETCH(Settings, envelope);
        QFETCH(bool, rightHanded);
        QFETCH(QVector<int>, crop);
        QFETCH(QString, expected);
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing", IVector3D(50, 20, 1));
        z->setIsRightHand(rightHanded);
        apply(*z, envelope);
        qint64 cropIndex = -1;
        if (!crop.isEmpty()) {
            setCrops(z, {{1, 1, 1, 50, 20, 1}, crop});
            cropIndex = 1;
        }
        QCOMPARE(envelopeLines(z, 1, cropIndex), expected);
    }

    void envelopeSubjects()
    {
        CNubraSimulation* simulation = newCase();
        CZone* z = zone(simulation, "Wing", IVector3D(50, 20, 1));
        CBody* body = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Store");
        CZone* flap = zone(simulation, "Flap");
        CZone* tail = zone(simulation, "Tail");
        z->setEnvelopeUsage(1, ENVELOPE_USAGE_NONE);
        for (qint64 id : {body->getItemId(), z->getItemId(), flap->getItemId(), qint64(4242), tail->getItemId()})
            z->addEnvelopeSubject(1, id);
        const QString region = "-zone chimera envelope i > 1 , i < 50 , j > 1 , j < 20 , k > 1 , k < 2\n";
        QCOMPARE(envelopeLines(z, 1, -1, {tail->getItemId()}), region + "Store\nFlap\n");
        setCrops(flap, {{1, 1, 1, 20, 20, 30}, {20, 1, 1, 40, 20, 30}, {40, 1, 1, 57, 20, 30}});
        QCOMPARE(envelopeLines(z, 1, -1, {body->getItemId()}), region + "Flap_Crop1\nFlap_Crop2\nFlap_Crop3\nTail\n");
        QCOMPARE(envelopeLines(z, 1, -1, {body->getItemId(), flap->getItemId(), tail->getItemId()}), QString());
    }

    // Every line of the sections of a cropped case is empty, a comment, a
    // tab line, a "-zone" or "-bc" command or a name line, and every name it
    // gives is that of an item or crop of the case.
    void checkerOverACase()
    {
        CNubraSimulation* simulation = newCase();
        CBody* plane = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Plane");
        CBody* store = createItem<CBody>(simulation, ITEM_TYPE_BODY, "Store");
        QVector<CZone*> zones;
        for (int k = 0; k < 4; ++k) {
            CZone* z = zone(simulation, QStringLiteral("Block %1").arg(k));
            z->setParentId(plane->getItemId(), true);
            z->setIsRightHand(k % 2 == 0);
            zones << z;
        }
        setCrops(zones[1], {{1, 1, 1, 30, 20, 30}, {30, 1, 1, 57, 20, 30}});
        setCrops(zones[2], {{1, 1, 1, 57, 10, 30}, {1, 10, 1, 57, 20, 15}, {1, 10, 15, 57, 20, 30}});
        for (CZone* z : zones) {
            qint64 next = 1;
            for (int face = 0; face < 6; ++face)
                for (int type : {0, 1, 4, 6, 3}) {
                    const QString bc = QStringLiteral("BC.%1.").arg(next++);
                    apply(*z, {{bc + "FaceIndex", face}, {bc + "BCType", type}, {bc + "BCSubType", face % 2},
                               {bc + "JStart", 3 + face}, {bc + "Priority", type % 3},
                               {bc + "Parameter.Pressure", 1000.0 * face},
                               {bc + "Parameter.LogiInterpZone", double(zones[(face + 1) % 4]->getItemId())}});
                }
            for (CZone* other : zones) {
                if (other == z)
                    continue;
                z->setInterpolationPriority(other->getItemId(), other->getItemId() % 3);
                z->setItemSurfaceCut(other->getItemId(), other->getItemId() % 4);
                z->addEnvelopeSubject(1, other->getItemId());
            }
            z->addEnvelopeSubject(1, store->getItemId());
            z->setEnvelopeUsage(1, ENVELOPE_USAGE_KILL);
            apply(*z, {{"Envelope.1.IStart", 10}, {"Envelope.1.IEnd", 40}});
            z->addExclusiveBody(store->getItemId());
            z->setSurfaceCut(3);
        }
        QSet<QString> names;
        for (CItem* item : simulation->getItemList(ITEM_TYPE_ZONE) + simulation->getItemList(ITEM_TYPE_BODY)) {
            names.insert(item->getNameInFile(-1));
            for (qint64 crop = 0; crop < item->getCropCount(); ++crop)
                names.insert(item->getNameInFile(crop));
        }
        const QRegularExpression nameCommand(QStringLiteral(
            "^(?:-zone chimera (?:do\\.not\\.cut\\.me\\.with|do\\.not\\.interpolate\\.from|interpolation\\.priority|"
            "surface\\.cut\\.\\w+)|\\tauto\\.logical\\.interpolation\\.from\\.zone) (\\S+)$"));
        int named = 0;
        int commands = 0;
        for (CZone* z : zones) {
            for (qint64 crop = z->getIsCropped() ? 0 : -1; crop < (z->getIsCropped() ? z->getCropCount() : 0);
                 ++crop) {
                for (const QString& line : lines(data(z, crop))) {
                    const QRegularExpressionMatch match = nameCommand.match(line);
                    if (match.hasMatch()) {
                        QVERIFY2(names.contains(match.captured(1)), qPrintable(line));
                        ++named;
                        continue;
                    }
                    const bool known = line.isEmpty() || line.startsWith('#') || line.startsWith('\t')
                                       || line.startsWith("-zone ") || line.startsWith("-bc ");
                    if (!known) {
                        QVERIFY2(names.contains(line), qPrintable(line));
                        ++named;
                    } else {
                        ++commands;
                    }
                }
            }
        }
        QVERIFY(named > 20);
        QVERIFY(commands > 50);
    }

    // Any stored number, with or without species, never crashes a writer.
    void damagedStoredNumbers()
    {
        std::mt19937_64 random(103);
        const QStringList zoneInts{"1D.BCDetect", "1D.Layers", "1D.SpatialOrder", "1D.SpatialOrderSubType",
                                   "1D.HybridBlendFunction", "1D.HybridCentralOrder", "1D.GISShield",
                                   "1D.SGSLength", "1D.GridLengthScale", "1D.FkMethod", "1D.MultigridLevel",
                                   "1D.MultigridDamp", "1D.MinimizationPriority", "1D.SurfaceCut",
                                   "1D.ChimeraMode", "1D.ZonalTurbulence", "BC.1.FaceIndex", "BC.1.BCType",
                                   "BC.1.BCSubType", "BC.1.IStart", "BC.1.IEnd", "BC.1.JStart", "BC.1.KEnd",
                                   "BC.1.IsDistance", "BC.1.WallFunc", "BC.1.Priority", "Envelope.1.Usage",
                                   "Envelope.1.IStart", "Envelope.1.JEnd", "2D.InterpolationPriority.5.Data",
                                   "2D.SurfaceCut.5.Data"};
        const QStringList solverInts{"Numerical.SpatialOrder", "Numerical.SpatialOrderSubType",
                                     "Numerical.HybridBlendFunction", "Numerical.HybridCentralOrder",
                                     "Turb.HybridModel", "Turb.TurbModel", "Turb.GISShield", "Turb.FkMethod",
                                     "Numerical.MultigridLevel", "Numerical.EquationSet", "Numerical.PhysicalModel",
                                     "Numerical.TimeMarching", "Chimera.SurfaceCut", "Chimera.MinimizationPriority",
                                     "Exec.WallFunction", "Exec.BCDetect", "Vyre.DominantComponent",
                                     "Chimera.Layers"};
        const QStringList reals{"BC.1.Parameter.LogiInterpZone", "BC.1.Parameter.SurfacePriority",
                                "BC.1.Parameter.UseFlux", "BC.1.Parameter.Emissivity", "BCComp.1.0.Data",
                                "BC.1.Parameter.Temperature", "1D.HybridSigma0", "1D.GISWallDistanceValue"};
        const auto anyInt = [&]() -> long long {
            switch (random() % 4) {
            case 0:
                return static_cast<long long>(random());
            case 1:
                return -static_cast<long long>(random() % 20);
            default:
                return static_cast<long long>(random() % 20);
            }
        };
        const auto anyReal = [&]() -> double {
            const double specials[] = {std::nan(""), 1e300, -1e300, -1.0, 0.0, 1.0, 2.0, 999999.0, 5.0};
            return specials[random() % 9];
        };
        for (int round = 0; round < 200; ++round) {
            CNubraSimulation* simulation = newCase();
            CZone* z = zone(simulation, "Wing", IVector3D(1 + random() % 5, 1 + random() % 5, 1 + random() % 3));
            CZone* other = zone(simulation, "Other");
            if (round % 3 == 0)
                setCrops(other, {{1, 1, 1, 2, 2, 2}, {2, 1, 1, 3, 3, 3}});
            if (round % 2 == 0)
                setCrops(z, {{1, 1, 1, 2, 2, 1}, {0, -4, 1, 1000, 2, 1}});
            for (const QString& key : zoneInts)
                if (random() % 2)
                    z->setParameter(key, anyInt(), -123456789LL);
            for (const QString& key : reals)
                if (random() % 2)
                    z->setParameter(key, anyReal(), -123456.0);
            z->setParameter("BC.1.UseComponents", true, false);
            z->setParameter("1D.MultigridCoarse0_1", false, true);
            z->setInterpolationPriority(other->getItemId(), anyInt());
            z->addEnvelopeSubject(1, other->getItemId());
            CSolver& solver = simulation->getSolver();
            for (const QString& key : solverInts)
                if (random() % 2)
                    solver.setParameter(key, anyInt(), -123456789LL);
            if (round % 4 == 0)
                solver.resetComponents();
            if (round % 5 == 0)
                solver.setComponentActive(static_cast<qint64>(random() % 100000), true);
            const qint64 file = solver.addOutputFile(true);
            solver.setOutputFileParameterList(file, {"p"});
            solver.setOutputFileDataScopeId(file, 0, round % 2 ? z->getItemId() : other->getItemId());
            solver.setOutputFileDataIJKMin(file, 0, IVector3D(anyInt(), anyInt(), anyInt()));
            solver.setOutputFileDataIJKMax(file, 0, IVector3D(anyInt(), anyInt(), anyInt()));
            const QString row = QStringLiteral("Data.%1.").arg(solver.getOutputFileDataId(file, 0));
            for (const QString& key : {QStringLiteral("Type"), row + "Type", row + "BCType", QStringLiteral("Overwrite"),
                                       QStringLiteral("WriteEvery")})
                solver.setParameter(QStringLiteral("Output.%1.%2").arg(solver.getOutputFileId(file)).arg(key), anyInt(),
                                    -123456789LL);
            const qint64 log = solver.addLogFile();
            solver.setLogFileParameterList(log, {"CL", "default"});
            solver.setLogFileScopeIdList(log, {z->getItemId(), anyInt()});
            solver.setLogFileWriteEvery(log, anyInt());
            for (qint64 crop = -1; crop < 3; ++crop)
                data(z, crop);
            QString text;
            QTextStream stream(&text);
            simulation->getSolver().exportInputFile(stream, QString(), {}, INPUT_FILE_GEOMETRY);
        }
    }
};

} // namespace tst_zoneinputfile

using tst_zoneinputfile::TestZoneInputFile;

QTEST_MAIN(TestZoneInputFile)
#include "tst_zoneinputfile.moc"
