// The first open of a valid CGNS file as the program made it before the
// check program (the header test, HDF5's root-group test, cg_is_cgns and
// cg_open, then the first questions asked of the file, its structured zones
// and their field names, answered from the open file, all in this process)
// next to the first open now (the check program run on the file, the same
// questions answered from what it read): files written here with cgnslib (a
// small structured zone in ADF and in HDF5, 200 zones with flow fields and
// boundary conditions in ADF and in HDF5, a zone of a million points) and
// the public multi-block file of the shared test data. Each open forgets
// the verdicts first, so that every open is a first open; the two alternate,
// first call against first call, and the difference of their medians is
// what the check adds. The goal: at most 10 ms more for the file of 200
// zones (ADF, as the figures of the benchmark notes). The former open is
// timed without its listings of the process's descriptors, so the
// difference is, if anything, overstated. The machine's load average is
// printed before and after.
//   ORVEL_CGNS_CHECK_PROGRAM names the check program (scripts/bench sets it).
//   bench_cgnscheck [ROUNDS]   (15 by default)
#include "io/cgnsfile.h"
#include "io/cgnsfilecheck.h"
#include "io/dataservices.h"
#include "io/gridio.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cgnslib.h>
#include <hdf5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
    if (cg_open(name.constData(), CG_MODE_READ, &fn) != CG_OK)
        std::abort();
    benchmark::DoNotOptimize(CGridIO::getCgnsStructuredZoneListForOpenFile(fn).size());
    benchmark::DoNotOptimize(CGridIO::getCgnsStructuredFieldNamesForOpenFile(fn).size());
    cg_close(fn);
}

// What a first open does now.
void openNow(const QString& path)
{
    CCgnsFile::forgetVerdicts();
    if (!CCgnsFile::isCgns(path))
        std::abort();
    benchmark::DoNotOptimize(CGridIO::getCgnsStructuredZoneList(path).size());
    benchmark::DoNotOptimize(CGridIO::getCgnsStructuredFieldNames(path).size());
}

double milliseconds(const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return clock.nsecsElapsed() * 1e-6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double loadAverage()
{
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installDataServices();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    struct SCase
    {
        const char* name;
        QString path;
        bool goal;
    };
    std::vector<SCase> cases = {{"small ADF", folder().filePath(QStringLiteral("small_adf.cgns")), false},
                                {"small HDF5", folder().filePath(QStringLiteral("small_hdf5.cgns")), false},
                                {"200 zones ADF", folder().filePath(QStringLiteral("zones200.cgns")), true},
                                {"200 zones HDF5", folder().filePath(QStringLiteral("zones200_hdf5.cgns")), false},
                                {"1e6 points ADF", folder().filePath(QStringLiteral("million.cgns")), false}};
    if (!writeCase(cases[0].path, 1, 4, 3, 2, false) || !writeCase(cases[1].path, 1, 4, 3, 2, true)
        || !writeCase(cases[2].path, 200, 6, 5, 4, false) || !writeCase(cases[3].path, 200, 6, 5, 4, true)
        || !writeCase(cases[4].path, 1, 100, 100, 100, false))
        return 1;
    const QString shared = QStringLiteral(ORVEL_TESTDATA_DIR "/cgns/multi.cgns");
    if (QFileInfo::exists(shared))
        cases.push_back({"multi.cgns (shared test data)", shared, false});

    const double loadBefore = loadAverage();
    bool met = true;
    std::printf("%-32s %12s %12s %10s\n", "first open of", "before (ms)", "now (ms)", "added");
    for (const SCase& file : cases) {
        std::vector<double> before;
        std::vector<double> now;
        // One of each first, unmeasured: the files are in the page cache.
        openAsBefore(file.path);
        openNow(file.path);
        for (int round = 0; round < rounds; ++round) {
            before.push_back(milliseconds([&file] { openAsBefore(file.path); }));
            now.push_back(milliseconds([&file] { openNow(file.path); }));
        }
        const double added = median(now) - median(before);
        std::printf("%-32s %12.2f %12.2f %+10.2f%s\n", file.name, median(before), median(now), added,
                    file.goal ? (added <= 10.0 ? "  (goal +10 ms: met)" : "  (goal +10 ms: NOT met)") : "");
        met = met && (!file.goal || added <= 10.0);
    }
    std::printf("medians of %d alternating rounds; load average %.1f before, %.1f after\n", rounds, loadBefore,
                loadAverage());
    return met ? 0 : 3;
}
