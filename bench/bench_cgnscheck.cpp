// The first open of a valid CGNS file as the program made it before the
// check program (the header test, HDF5's root-group test, cg_is_cgns and
// cg_open, all in this process) next to the first open now (the check
// program run on the file, then cg_open here): files written here with
// cgnslib (a small structured zone in ADF and in HDF5, 200 zones with flow
// fields and boundary conditions, a zone of a million points) and the public
// multi-block file of the shared test data. Each iteration forgets the
// verdicts, so that every open is a first open; the two run interleaved, and
// the difference of their medians is what the check adds. The former open is
// timed without its listings of the process's descriptors, so the difference
// is, if anything, overstated.
//   ORVEL_CGNS_CHECK_PROGRAM names the check program (scripts/bench sets it).
#include "io/cgnsfile.h"
#include "io/cgnsfilecheck.h"
#include "io/dataservices.h"
#include "io/gridio.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cgnslib.h>
#include <hdf5.h>

#include <mutex>
#include <vector>

namespace
{

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Zones of ni x nj x nk points with coordinates, five vertex fields and a
// wall; ADF or HDF5.
bool writeCase(const QString& path, int zones, int ni, int nj, int nk, bool hdf5)
{
    cg_set_file_type(hdf5 ? CG_FILE_HDF5 : CG_FILE_ADF);
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    int base = 0;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    const long long count = (long long)ni * nj * nk;
    const char* fields[5] = {"Density", "MomentumX", "MomentumY", "MomentumZ", "EnergyStagnationDensity"};
    const char* axes[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    std::vector<double> values(static_cast<size_t>(count));
    for (int z = 1; z <= zones && ok; ++z) {
        cgsize_t size[9] = {ni, nj, nk, ni - 1, nj - 1, nk - 1, 0, 0, 0};
        int zone = 0;
        const QByteArray name = "Zone" + QByteArray::number(z);
        ok = cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) == CG_OK;
        for (int a = 0; a < 3 && ok; ++a) {
            for (long long n = 0; n < count; ++n)
                values[size_t(n)] = a == 0   ? double(n % ni + z * ni)
                                    : a == 1 ? double((n / ni) % nj)
                                             : double(n / (ni * nj));
            int c = 0;
            ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), axes[a], values.data(), &c) == CG_OK;
        }
        int solution = 0;
        ok = ok && cg_sol_write(fn, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &solution) == CG_OK;
        for (int f = 0; f < 5 && ok; ++f) {
            int field = 0;
            ok = cg_field_write(fn, base, zone, solution, CGNS_ENUMV(RealDouble), fields[f], values.data(), &field)
                 == CG_OK;
        }
        cgsize_t range[6] = {1, 1, 1, 1, nj, nk};
        int bc = 0;
        ok = ok && cg_boco_write(fn, base, zone, "wall", CGNS_ENUMV(BCWall), CGNS_ENUMV(PointRange), 2, range, &bc)
                       == CG_OK;
    }
    cg_close(fn);
    cg_set_file_type(CG_FILE_NONE);
    return ok;
}

// What a first open did before the check program.
void openAsBefore(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    const QByteArray name = path.toUtf8();
    if (CCgnsFileCheck::inspect(path) == CCgnsFileCheck::STORAGE_HDF5) {
        H5E_auto2_t function = nullptr;
        void* data = nullptr;
        H5Eget_auto2(H5E_DEFAULT, &function, &data);
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        const hid_t file = H5Fopen(name.constData(), H5F_ACC_RDONLY, H5P_DEFAULT);
        const hid_t root = H5Gopen2(file, "/", H5P_DEFAULT);
        H5G_info_t info;
        benchmark::DoNotOptimize(H5Gget_info(root, &info));
        H5Gclose(root);
        H5Fclose(file);
        H5Eset_auto2(H5E_DEFAULT, function, data);
    }
    int type = 0;
    benchmark::DoNotOptimize(cg_is_cgns(name.constData(), &type));
    int fn = -1;
    if (cg_open(name.constData(), CG_MODE_READ, &fn) == CG_OK)
        cg_close(fn);
}

// What a first open does now.
void openNow(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    CCgnsFile::forgetVerdicts();
    benchmark::DoNotOptimize(CCgnsFile::isCgns(path));
    CCgnsFile file(path);
    if (!file.isOpen())
        std::abort();
}

void registerFile(const char* name, const QString& path)
{
    benchmark::RegisterBenchmark((std::string("BM_FirstOpenBefore/") + name).c_str(), [path](benchmark::State& state) {
        for (auto _ : state)
            openAsBefore(path);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_FirstOpenChecked/") + name).c_str(), [path](benchmark::State& state) {
        for (auto _ : state)
            openNow(path);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installDataServices();
    const QString small = folder().filePath(QStringLiteral("small_adf.cgns"));
    const QString smallHdf5 = folder().filePath(QStringLiteral("small_hdf5.cgns"));
    const QString zones = folder().filePath(QStringLiteral("zones200.cgns"));
    const QString million = folder().filePath(QStringLiteral("million.cgns"));
    if (!writeCase(small, 1, 4, 3, 2, false) || !writeCase(smallHdf5, 1, 4, 3, 2, true)
        || !writeCase(zones, 200, 6, 5, 4, false) || !writeCase(million, 1, 100, 100, 100, false))
        return 1;
    registerFile("small ADF", small);
    registerFile("small HDF5", smallHdf5);
    registerFile("200 zones ADF", zones);
    registerFile("1e6 points ADF", million);
    const QString shared = QStringLiteral(ORVEL_TESTDATA_DIR "/cgns/multi.cgns");
    if (QFileInfo::exists(shared))
        registerFile("multi.cgns", shared);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
