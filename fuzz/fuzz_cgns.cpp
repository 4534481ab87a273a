// Puts arbitrary bytes in a file and reads it as the program does, through
// the checked path: the CGNS check program (the build's orvel_cgnscheck,
// named by ORVEL_CGNS_CHECK_PROGRAM) opens it in a process of its own and its
// verdict is read, and only a file it passes reaches the library here:
// detection, the structured zone list, field names and summary, each
// structured zone's coordinates and first field, the unstructured zone names,
// boundary names, scalar names and values, and the unstructured grid load.
// A library fault in the check refuses the input and is no finding; one in
// this process is. Besides crashes, hangs and sanitizer reports it stops on a
// load result outside loaded, out of memory, failed and not supported, and
// when an input leaves a descriptor open.
#include "fuzzscratch.h"

#include "io/cgnsfile.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/gridcgns.h"
#include "model/griddoubleprecision.h"
#include "model/gridmanager.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmanager.h"

#include <QFile>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>

namespace
{

// Stops the run with the broken promise's line.
#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

bool isLoadResult(int result)
{
    return result == 0 || result == 2 || result == 3 || result == 5;
}

constexpr int kMaxZones = 4;

int openDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        std::abort();
    int count = 0;
    while (const dirent* entry = ::readdir(folder))
        count += entry->d_name[0] == '.' ? 0 : 1;
    ::closedir(folder);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    installDataServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A file of the folder rather than one in memory: the check program,
    // another process, opens it by its path.
    static const QString path = FuzzScratch::folder() + QStringLiteral("/input.cgns");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    CCgnsFile::forgetVerdicts();
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
    const int descriptors = openDescriptors();

    CGridIO reader;
    CGridIO::getFileType(path, true, true);
    CSolutionIO::getFileType(path);

    // Structured zones.
    CGridIO::getCgnsStructuredZoneList(path);
    CGridIO::getCgnsStructuredFieldNames(path);
    CGridIO::getCgnsStructuredInfo(path);
    const QVector<IVector3D> dims = CGridIO::getCgnsStructuredGridList(path);
    for (int z = 0; z < dims.size() && z < kMaxZones; ++z) {
        const IVector3D d = dims[z];
        if (d.x < 1 || d.y < 1 || d.z < 1)
            continue;
        CGridDoublePrecision grid;
        grid.setData(path, z, d, IVector3D(1, 1, 1), true);
        check(isLoadResult(reader.LoadStructuredCGNS(&grid)));
        const QStringList fields = CGridIO::getCgnsStructuredFieldNames(path, z);
        if (!fields.isEmpty()) {
            CSolutionDoublePrecision solution;
            solution.setData(path, z, 0, d, IVector3D(1, 1, 1));
            check(isLoadResult(CSolutionIO().loadStructuredCgnsSolution(&solution, path, z, 0, d, PRECISION_DOUBLE)));
        }
    }

    // Unstructured zones.
    QSet<QString> names;
    reader.GetBCNamesForUnstructured(path, names);
    const QMap<int, QString> zoneNames = reader.GetZoneNamesForUnstructured(path);
    for (auto it = zoneNames.begin(); it != zoneNames.end() && it.key() <= kMaxZones; ++it)
        reader.GetBCNamesForUnstructuredZone(path, it.key(), names);
    const QStringList scalars = reader.GetScalarNamesForUnstructured(path);
    for (const QString& name : scalars.mid(0, 2) + QStringList{QStringLiteral("X")}) {
        double* values = nullptr;
        long long count = 0;
        reader.ReadScalarValues({path}, name, &values, count);
        check(count >= 0);
        delete[] values;
    }
    CGridCGNS grid;
    grid.setData(path, 1, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    check(isLoadResult(reader.loadUnstructuredGrid(&grid)));
    check(openDescriptors() == descriptors);
    return 0;
}
