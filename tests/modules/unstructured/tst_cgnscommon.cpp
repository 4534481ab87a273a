// The CGNS case-metadata cache: the reference state read from a file written
// by cgnslib (places searched in order, unit conversions, the gas model),
// and the harvest of files the grid reader has open, which later questions
// answer without opening the file again.
#include "io/dataservices.h"
#include "io/gridio.h"
#include "modules/unstructured/cgnscommon.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>

#include <cgnslib.h>
#include <dlfcn.h>

// Every cg_open of this program passes through here, so a test can tell
// whether a question opened the file.
namespace {
std::atomic<int> g_cgnsOpens{0};
}

extern "C" int cg_open(const char* filename, int mode, int* fn)
{
    using Open = int (*)(const char*, int, int*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "cg_open"));
    ++g_cgnsOpens;
    return real(filename, mode, fn);
}

namespace {

bool writeValue(const char* name, double value)
{
    cgsize_t one = 1;
    return cg_array_write(name, CGNS_ENUMV(RealDouble), 1, &one, &value) == CG_OK;
}

// One base with one unstructured zone of four vertices. The base's
// reference state holds Mach 0.8, Temperature 25 in Celsius, AngleofAttack 2
// without units, VelocityX 3 and VelocityZ 4; the zone's holds Mach 0.5 and
// Reynolds 1e6; the base's gas model holds SpecificHeatRatio 1.4.
bool writeCase(const QString& path)
{
    int fn = 0;
    int base = 0;
    int zone = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    cgsize_t size[3] = {4, 1, 0};
    const double x[4] = {0, 1, 0, 0};
    int c = 0;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK
           && cg_zone_write(fn, base, "Zone", size, CGNS_ENUMV(Unstructured), &zone) == CG_OK;
    for (const char* axis : {"CoordinateX", "CoordinateY", "CoordinateZ"})
        ok = ok && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), axis, x, &c) == CG_OK;
    ok = ok && cg_goto(fn, base, "end") == CG_OK && cg_state_write("free stream") == CG_OK
      && cg_goto(fn, base, "ReferenceState_t", 1, "end") == CG_OK && writeValue("Mach", 0.8)
      && writeValue("Temperature", 25.0) && writeValue("AngleofAttack", 2.0) && writeValue("VelocityX", 3.0)
      && writeValue("VelocityZ", 4.0)
      && cg_goto(fn, base, "ReferenceState_t", 1, "DataArray_t", 2, "end") == CG_OK
      && cg_units_write(CGNS_ENUMV(MassUnitsNull), CGNS_ENUMV(LengthUnitsNull), CGNS_ENUMV(TimeUnitsNull),
                        CGNS_ENUMV(Celsius), CGNS_ENUMV(AngleUnitsNull))
             == CG_OK;
    ok = ok && cg_goto(fn, base, "Zone_t", zone, "end") == CG_OK && cg_state_write("zone") == CG_OK
      && cg_goto(fn, base, "Zone_t", zone, "ReferenceState_t", 1, "end") == CG_OK && writeValue("Mach", 0.5)
      && writeValue("Reynolds", 1.0e6);
    ok = ok && cg_goto(fn, base, "end") == CG_OK && cg_equationset_write(3) == CG_OK
      && cg_goto(fn, base, "FlowEquationSet_t", 1, "end") == CG_OK
      && cg_model_write("GasModel_t", CGNS_ENUMV(Ideal)) == CG_OK
      && cg_goto(fn, base, "FlowEquationSet_t", 1, "GasModel_t", 1, "end") == CG_OK
      && writeValue("SpecificHeatRatio", 1.4);
    return cg_close(fn) == CG_OK && ok;
}

} // namespace

class TestCgnsCommon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installDataServices();
        CgnsCommon::installCaseMetadataHarvester();
        QVERIFY(m_dir.isValid());
    }

    void init() { CgnsCommon::clearCaseFileMetadataCache(); }

    void referenceStateFromFirstPlaceWithValues()
    {
        const QString file = m_dir.filePath(QStringLiteral("state.cgns"));
        QVERIFY(writeCase(file));
        const CgnsCommon::SReferenceState state = CgnsCommon::readReferenceState(file);
        // The base comes before its zones, and the first place with any
        // value ends the search: the zone's Reynolds number is not taken.
        QVERIFY(state.hasMach);
        QCOMPARE(state.mach, 0.8);
        QVERIFY(!state.hasReynolds);
        QVERIFY(state.hasTemperature);
        QCOMPARE(state.temperature, 298.15);
        QVERIFY(qFuzzyCompare(state.angleOfAttack, 2.0 * M_PI / 180.0));
        QVERIFY(state.hasVelocityMagnitude);
        QCOMPARE(state.velocityMagnitude, 5.0);
        QVERIFY(state.hasSpecificHeatRatio);
        QCOMPARE(state.specificHeatRatio, 1.4);
        QVERIFY(!state.hasIdealGasConstant);
        QVERIFY(!state.isEmpty());
        QVERIFY(CgnsCommon::readReferenceState(m_dir.filePath(QStringLiteral("absent.cgns"))).isEmpty());
    }

    void harvestedFileIsNotOpenedAgain()
    {
        const QString file = m_dir.filePath(QStringLiteral("harvest.cgns"));
        QVERIFY(writeCase(file));
        // The grid reader's first look at the file harvests it.
        QSet<QString> names;
        CGridIO().GetBCNamesForUnstructured(file, names);
        int before = g_cgnsOpens;
        QCOMPARE(CgnsCommon::readReferenceState(file).mach, 0.8);
        QCOMPARE(g_cgnsOpens - before, 0);

        // A changed file is read again, once.
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime));
        touched.close();
        before = g_cgnsOpens;
        QCOMPARE(CgnsCommon::readReferenceState(file).mach, 0.8);
        QCOMPARE(CgnsCommon::readReferenceState(file).mach, 0.8);
        QCOMPARE(g_cgnsOpens - before, 1);

        // Emptying the cache makes the next question read the file.
        CgnsCommon::clearCaseFileMetadataCache();
        before = g_cgnsOpens;
        CgnsCommon::readReferenceState(file);
        QCOMPARE(g_cgnsOpens - before, 1);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCgnsCommon)
#include "tst_cgnscommon.moc"
