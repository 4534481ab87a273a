// CGridIO's unstructured CGNS grids: zone counts, one file or the pieces of
// a FieldView layout read into one grid (vertices, cells and boundary
// polygons), and scalar names and values of the first flow solution.
#include "io/gridio.h"

#include "core/debugger.h"
#include "io/cgnsfile.h"
#include "io/internal/gridioshared.h"
#include "io/readfilesutils.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/unstructuredgrid.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <mutex>

#include <cgnslib.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

using namespace gridio;

namespace {

bool isVolumeElement(CGNS_ENUMT(ElementType_t) type)
{
    return type == CGNS_ENUMV(TETRA_4) || type == CGNS_ENUMV(PYRA_5) || type == CGNS_ENUMV(PENTA_6)
        || type == CGNS_ENUMV(HEXA_8);
}

// Adds the elements of the zone's volume sections to cells; false when a
// section header cannot be read.
bool addVolumeCells(int file, int base, int zone, int sections, long long& cells)
{
    for (int s = 1; s <= sections; ++s) {
        char name[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(file, base, zone, s, name, &type, &first, &last, &boundary, &parent) != CG_OK)
            return false;
        if (isVolumeElement(type))
            cells += (long long)last - (long long)first + 1;
    }
    return true;
}
} // namespace

bool IsCGNSFile(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    int fileType = 0;
    return cg_is_cgns(path.toLocal8Bit().constData(), &fileType) == CG_OK;
}

bool IsFvlayoutFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    return stream.readLine() == QLatin1String("FIELDVIEW LAYOUT 1");
}

bool CGridIO::OpenFile(int* fileIndex, const QString& path) const
{
    int file = -1;
    if (cg_open(path.toUtf8().constData(), CG_MODE_READ, &file) != CG_OK) {
        logCgnsReason(path, cgnsError(), DebugLevelMedium);
        return false;
    }
    *fileIndex = file;
    return true;
}

int CGridIO::GetSectionsAmount(int file, int base, int zone) const
{
    int sections = 0;
    if (cg_nsections(file, base, zone, &sections) != CG_OK)
        return 0;
    return sections;
}

bool CGridIO::GetCoordinatesAmount(int file, int base, int zone, int* count) const
{
    int coordinates = 0;
    if (cg_ncoords(file, base, zone, &coordinates) != CG_OK)
        return false;
    *count = coordinates;
    return coordinates >= 3;
}

bool CGridIO::ReadSection(int file, int base, int zone, int section, char* name) const
{
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t first = 0;
    cgsize_t last = 0;
    int boundary = 0;
    int parent = 0;
    return cg_section_read(file, base, zone, section, name, &type, &first, &last, &boundary, &parent) == CG_OK;
}

bool CGridIO::isTypedFormatReader(int file, int base, int zone) const
{
    const int sections = GetSectionsAmount(file, base, zone);
    bool mixed = false;
    for (int s = 1; s <= sections; ++s) {
        char name[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(file, base, zone, s, name, &type, &first, &last, &boundary, &parent) != CG_OK) {
            qWarning("Could not read the last section to determine grid format. Defaulting to Typed-Element format.");
            return true;
        }
        if (type == CGNS_ENUMV(MIXED))
            mixed = true;
    }
    return !mixed;
}

bool CGridIO::ReadZoneCountsFromOpenFile(int file, int base, int zone, long long& vertices, long long& cells,
                                         int& coordinates) const
{
    vertices = 0;
    cells = 0;
    coordinates = 0;
    char name[64] = {0};
    cgsize_t size[9] = {0};
    if (cg_zone_read(file, base, zone, name, size) != CG_OK) {
        qDebug() << "failed to read zones:" << cg_get_error();
        return false;
    }
    vertices = size[0];
    int count = 0;
    coordinates = GetCoordinatesAmount(file, base, zone, &count) ? count : -1;
    if (isTypedFormatReader(file, base, zone))
        return addVolumeCells(file, base, zone, GetSectionsAmount(file, base, zone), cells);
    cells = size[1];
    return true;
}

void CGridIO::HarvestCgnsZoneCounts(int file, const QString& path) const
{
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            continue;
        for (int z = 1; z <= zones; ++z) {
            CGNS_ENUMT(ZoneType_t) type;
            if (cg_zone_type(file, b, z, &type) != CG_OK || type != CGNS_ENUMV(Unstructured))
                continue;
            long long vertices = 0;
            long long cells = 0;
            int coordinates = 0;
            if (ReadZoneCountsFromOpenFile(file, b, z, vertices, cells, coordinates))
                GridManager()->setCgnsZoneCounts(path, b, z, vertices, cells, coordinates);
        }
    }
}

int CGridIO::GetTotalNodesAmount(long long& vertices, long long& cells, int& coordinates, QStringList files,
                                 int base, int zone) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    coordinates = 0;
    for (int n = 0; n < files.size(); ++n) {
        const QString& path = files[n];
        qint64 fileVertices = 0;
        qint64 fileCells = 0;
        int fileCoordinates = 0;
        if (!GridManager()->getCgnsZoneCounts(path, base, zone, fileVertices, fileCells, fileCoordinates)) {
            CCgnsFile file;
            if (!file.open(path)) {
                logOpenFailure(path, file.error());
                return 3;
            }
            long long v = 0;
            long long c = 0;
            const bool read = ReadZoneCountsFromOpenFile(file.id(), base, zone, v, c, fileCoordinates);
            if (!file.close()) {
                logCloseFailure();
                return 3;
            }
            if (!read)
                return 3;
            fileVertices = v;
            fileCells = c;
            GridManager()->setCgnsZoneCounts(path, base, zone, fileVertices, fileCells, fileCoordinates);
        }
        vertices += fileVertices;
        cells += fileCells;
        if (n == 0) {
            if (fileCoordinates < 0)
                return 5;
            coordinates = fileCoordinates;
        }
    }
    return 0;
}

int CGridIO::GetTotalNodesAmount(long long& vertices, long long& cells, QStringList files, int base, int zone) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    for (const QString& path : files) {
        CCgnsFile file;
        if (!file.open(path)) {
            logOpenFailure(path, file.error());
            return 3;
        }
        char name[64] = {0};
        cgsize_t size[9] = {0};
        if (cg_zone_read(file.id(), base, zone, name, size) != CG_OK) {
            qDebug() << "failed to read zones:" << cg_get_error();
            return 3;
        }
        vertices += size[0];
        if (isTypedFormatReader(file.id(), base, zone)) {
            if (!addVolumeCells(file.id(), base, zone, GetSectionsAmount(file.id(), base, zone), cells))
                return 3;
        } else {
            cells += size[1];
        }
        if (!file.close()) {
            logCloseFailure();
            return 3;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Vertices, cells and boundary polygons

namespace {

const char* kPolygonFailure = "Failure on reading polygons";

void printPolyhedralMessage()
{
    std::printf("Polyhedral elements (NGON/NFACE) are unsupported CGNS elements types\n");
    std::fflush(stdout);
}

bool isPolyhedral(int type)
{
    return type == CGNS_ENUMV(NGON_n) || type == CGNS_ENUMV(NFACE_n);
}

// Nodes per element of a fixed-size element type code; 0 for a code that is
// out of range or has no fixed size (MIXED, polyhedra).
int nodesPerElement(cgsize_t code)
{
    if (code <= CGNS_ENUMV(ElementTypeUserDefined) || code > CGNS_ENUMV(PENTA_66) || code == CGNS_ENUMV(MIXED)
        || isPolyhedral(int(code)))
        return 0;
    int npe = 0;
    if (cg_npe(CGNS_ENUMT(ElementType_t)(code), &npe) != CG_OK || npe <= 0)
        return 0;
    return npe;
}

long long zoneVertexCount(int file, int base, int zone)
{
    char name[64] = {0};
    cgsize_t size[9] = {0};
    if (cg_zone_read(file, base, zone, name, size) != CG_OK)
        return -1;
    return size[0];
}

// Connectivity of one section as stored: fixed-size sections through
// cg_elements_read, MIXED ones (type code before each element's nodes)
// through cg_poly_elements_read. Empty when the read fails.
bool readConnectivity(int file, int base, int zone, int section, CGNS_ENUMT(ElementType_t) type, cgsize_t first,
                      cgsize_t last, QVector<cgsize_t>& data)
{
    cgsize_t size = 0;
    if (cg_ElementDataSize(file, base, zone, section, &size) != CG_OK || size < 0)
        return false;
    data.resize(int(size));
    if (size == 0)
        return true;
    if (type == CGNS_ENUMV(MIXED) || isPolyhedral(type)) {
        QVector<cgsize_t> offsets(int(last - first + 2));
        return cg_poly_elements_read(file, base, zone, section, data.data(), offsets.data(), nullptr) == CG_OK;
    }
    return cg_elements_read(file, base, zone, section, data.data(), nullptr) == CG_OK;
}

bool indicesInRange(const cgsize_t* nodes, int count, long long vertices)
{
    for (int i = 0; i < count; ++i)
        if (nodes[i] < 1 || nodes[i] > vertices)
            return false;
    return true;
}

void appendPolygon(CGridIO::PolygonTable& polygons, CGridIO::PolygonCountTable& counts, const QString& name,
                   const cgsize_t* nodes, int count, long long offset)
{
    QVector<long long> polygon(count);
    for (int i = 0; i < count; ++i)
        polygon[i] = nodes[i] - 1 + offset;
    polygons[name].append(polygon);
    counts[name] += 1;
}

// Fills the next cell record from the nodes at 'nodes' inside the current
// block; false when the records are full.
bool addCell(CUnstructuredGrid* grid, int& cellIndex, qint64* nodes, int npe, int type, long long offset)
{
    if (cellIndex >= grid->getCellCount())
        return false;
    SCellConnectivity& cell = grid->getCellRecords()[cellIndex];
    cell.points = nodes;
    cell.pointCount = npe;
    cell.elementType = type;
    cell.pointOffset = offset;
    for (int i = 0; i < npe; ++i)
        nodes[i] -= 1;
    ++cellIndex;
    return true;
}

void logVertexOverflow(const QString& path, long long declared, long long offset, long long allocated)
{
    Debugger()->Debug(QStringLiteral("CGNS vertex overflow in %1: zone declares %2 vertices at offset %3, but only %4 "
                                     "were allocated")
                          .arg(path)
                          .arg(declared)
                          .arg(offset)
                          .arg(allocated),
                      DebugLevelHigh, false, false);
}

// Reads one piece's vertex coordinates from an open file into the arrays at
// 'offset', never past 'capacity'; 0, or the load result of the failure.
int readPieceCoordinates(const CGridIO& io, int file, const QString& path, int base, int zone, int coordinates,
                         long long offset, long long capacity, double* x, double* y, double* z,
                         const QVector<Axis_e>& axes, long long& n)
{
    n = zoneVertexCount(file, base, zone);
    if (n < 0)
        return 3;
    if (offset + n > capacity) {
        logVertexOverflow(path, n, offset, capacity);
        return 3;
    }
    const int read = io.ReadVerticesCoordinates(file, coordinates, base, zone, 1, n, offset, x, y, z, axes);
    if (read != 0) {
        Debugger()->Debug(QStringLiteral("failed to read vertices coordinates from CGNS file: %1").arg(cgnsError()),
                          DebugLevelHigh, false, false);
        return read;
    }
    return 0;
}

} // namespace

int CGridIO::LoadUnstructuredCGNS(CUnstructuredGrid* grid) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    const QString path = grid->getFileName();
    const QStringList files = path.endsWith(QLatin1String(".cgns")) ? QStringList{path}
                                                                     : ReadFilesUtils::readFvlayout(path);
    if (files.isEmpty()) {
        Debugger()->Debug(QStringLiteral("No CGNS files listed by %1").arg(path), DebugLevelLow, false, false);
        return 3;
    }
    const int zone = std::max<qint64>(grid->getBlockIndex(), 1);
    const int base = 1;
    long long vertices = 0;
    long long cells = 0;
    int coordinates = 0;
    const int counted = GetTotalNodesAmount(vertices, cells, coordinates, files, base, zone);
    if (counted != 0)
        return counted;
    if (cells > std::numeric_limits<qint32>::max() || cells < 0) {
        Debugger()->Debug(QStringLiteral("Too many cells in %1: %2").arg(path).arg(cells), DebugLevelHigh, false,
                          false);
        return 3;
    }
    if (!grid->allocateMemory(vertices)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(vertices), DebugLevelHigh, false,
                          false);
        return 2;
    }
    grid->setDimension(IVector3D(coordinates, 1, 1));
    double* x = grid->getDoubleVec(AXIS_X);
    double* y = grid->getDoubleVec(AXIS_Y);
    double* z = grid->getDoubleVec(AXIS_Z);
    const QVector<Axis_e> axes{AXIS_X, AXIS_Y, AXIS_Z};
    grid->getBCNameList(false).clear();
    grid->getBCPolygonList(false).clear();
    grid->freeCellsConnectivity();
    if (cells > 0 && !grid->allocateCellRecords(cells)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(cells), DebugLevelHigh, false, false);
        return 2;
    }
    grid->setCellCount(cells);
    PolygonTable polygons;
    PolygonCountTable polygonCounts;
    const int read = ReadVerticesAndCells(grid, files, base, zone, coordinates, vertices, cells, x, y, z, axes,
                                          polygons, polygonCounts);
    if (read != 0)
        return read;
    QStringList names = polygons.keys();
    std::sort(names.begin(), names.end());
    QStringList& nameList = grid->getBCNameList(false);
    BCPolygonList& polygonList = grid->getBCPolygonList(false);
    for (const QString& name : names) {
        nameList.append(name);
        polygonList.append(polygons.value(name));
    }
    return 0;
}

int CGridIO::ReadVerticesAndCells(CUnstructuredGrid* grid, const QStringList& files, int base, int zone,
                                  int coordinates, long long vertices, long long cells, double* x, double* y,
                                  double* z, const QVector<Axis_e>& axes, PolygonTable& polygons,
                                  PolygonCountTable& polygonCounts) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    int cellIndex = 0;
    long long offset = 0;
    for (const QString& path : files) {
        CCgnsFile file;
        if (!file.open(path)) {
            logOpenFailure(path, file.error());
            return 3;
        }
        float version = 0;
        if (cg_version(file.id(), &version) != CG_OK) {
            Debugger()->Debug(QStringLiteral("failed to get CGNS version: %1").arg(cgnsError()), DebugLevelHigh,
                              false, false);
            return 3;
        }
        long long n = 0;
        const int coordinatesRead = readPieceCoordinates(*this, file.id(), path, base, zone, coordinates, offset,
                                                         vertices, x, y, z, axes, n);
        if (coordinatesRead != 0)
            return coordinatesRead;
        if (!ReadBCAndCells(polygons, grid, file.id(), base, zone, offset, polygonCounts, cellIndex)) {
            Debugger()->Debug(QStringLiteral("Failed reading bc from file: %1").arg(path), DebugLevelHigh, false,
                              false);
            logCgnsReason(path, cgnsError(), DebugLevelHigh);
            return 3;
        }
        if (!file.close())
            Debugger()->Debug(QStringLiteral("Warning: cg_close failed for file: %1 \u2014 %2").arg(path, cgnsError()),
                              DebugLevelHigh, false, false);
        offset += n;
    }
    if (offset != vertices || cellIndex != cells) {
        Debugger()->Debug(QStringLiteral("CGNS count mismatch: allocated %1 vertices / %2 cells, read %3 / %4. The "
                                         "zone-count cache is stale for this case.")
                              .arg(vertices)
                              .arg(cells)
                              .arg(offset)
                              .arg(cellIndex),
                          DebugLevelHigh, false, false);
        if (cellIndex < cells)
            grid->setCellCount(cellIndex);
    }
    return 0;
}

int CGridIO::ReadVerticesCoordinates(int file, int coordinates, int base, int zone, long long first, long long last,
                                     long long offset, double* x, double* y, double* z, QVector<Axis_e> axes) const
{
    for (int c = 1; c <= coordinates; ++c) {
        CGNS_ENUMT(DataType_t) type;
        char name[64] = {0};
        if (cg_coord_info(file, base, zone, c, &type, name) != CG_OK || type != CGNS_ENUMV(RealDouble))
            return 3;
    }
    if (last < first)
        return 0;
    cgsize_t from = cgsize_t(first);
    cgsize_t to = cgsize_t(last);
    const struct
    {
        Axis_e axis;
        const char* name;
        double* target;
    } arrays[] = {{AXIS_X, "CoordinateX", x}, {AXIS_Y, "CoordinateY", y}, {AXIS_Z, "CoordinateZ", z}};
    for (const auto& array : arrays) {
        if (!axes.contains(array.axis))
            continue;
        if (!array.target
            || cg_coord_read(file, base, zone, array.name, CGNS_ENUMV(RealDouble), &from, &to, array.target + offset)
                   != CG_OK) {
            Debugger()->Debug(QStringLiteral("failed to read coordinates of vertices from CGNS file: %1").arg(cgnsError()),
                              DebugLevelHigh, false, false);
            return 3;
        }
    }
    return 0;
}

bool CGridIO::ReadBCAndCells(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                             long long offset, PolygonCountTable& polygonCounts, int& cellIndex) const
{
    if (isTypedFormatReader(file, base, zone))
        return ReadBCAndCellsTypedFormat(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex);
    return ReadBCAndCellsMixedFormat(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex);
}

bool CGridIO::ReadBCAndCellsTypedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int, int zone,
                                        long long offset, PolygonCountTable& polygonCounts, int& cellIndex) const
{
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return false;
    for (int b = 1; b <= bases; ++b) {
        int zones = 0;
        if (cg_nzones(file, b, &zones) != CG_OK)
            return false;
        for (int z = 1; z <= zones; ++z) {
            if (zone >= 1 && z != zone)
                continue;
            const long long vertices = zoneVertexCount(file, b, z);
            if (vertices < 0)
                return false;
            int sections = 0;
            if (cg_nsections(file, b, z, &sections) != CG_OK)
                return false;
            // Boundary faces: every face section overlapping a BC's element
            // range belongs to that BC.
            int bcs = 0;
            if (cg_nbocos(file, b, z, &bcs) != CG_OK)
                return false;
            for (int bc = 1; bc <= bcs; ++bc) {
                char bcName[64] = {0};
                CGNS_ENUMT(BCType_t) bcType;
                CGNS_ENUMT(PointSetType_t) pointSet;
                cgsize_t points = 0;
                int normalIndex[3] = {0};
                cgsize_t normalSize = 0;
                CGNS_ENUMT(DataType_t) normalType;
                int datasets = 0;
                if (cg_boco_info(file, b, z, bc, bcName, &bcType, &pointSet, &points, normalIndex, &normalSize,
                                 &normalType, &datasets)
                    != CG_OK)
                    return false;
                CGNS_ENUMT(GridLocation_t) location;
                if (cg_boco_gridlocation_read(file, b, z, bc, &location) != CG_OK)
                    return false;
                if (location != CGNS_ENUMV(FaceCenter)) {
                    qDebug() << "Check failed: FaceCenter != location. location=" << int(location) << "for BC"
                             << bcName << "in zone" << z;
                    return false;
                }
                if (pointSet != CGNS_ENUMV(PointRange) || points != 2) {
                    qDebug() << "Check failed: PointRange check. ptset_type=" << int(pointSet)
                             << "npnts=" << qlonglong(points) << "for BC" << bcName << "in zone" << z;
                    return false;
                }
                cgsize_t range[2] = {0, 0};
                if (cg_boco_read(file, b, z, bc, range, nullptr) != CG_OK)
                    return false;
                const QString name = QString::fromUtf8(bcName);
                for (int s = 1; s <= sections; ++s) {
                    char sectionName[64] = {0};
                    CGNS_ENUMT(ElementType_t) type;
                    cgsize_t first = 0;
                    cgsize_t last = 0;
                    int boundary = 0;
                    int parent = 0;
                    if (cg_section_read(file, b, z, s, sectionName, &type, &first, &last, &boundary, &parent)
                        != CG_OK)
                        return false;
                    if (last < range[0] || first > range[1])
                        continue;
                    if (isPolyhedral(type)) {
                        printPolyhedralMessage();
                        continue;
                    }
                    if (type != CGNS_ENUMV(NODE) && type != CGNS_ENUMV(BAR_2) && type != CGNS_ENUMV(TRI_3)
                        && type != CGNS_ENUMV(QUAD_4))
                        continue;
                    QVector<cgsize_t> data;
                    if (!readConnectivity(file, b, z, s, type, first, last, data)) {
                        qDebug() << kPolygonFailure;
                        return false;
                    }
                    const int npe = nodesPerElement(type);
                    const long long elements = (long long)last - first + 1;
                    if (npe <= 0 || elements < 0 || elements * npe > data.size()
                        || !indicesInRange(data.constData(), int(elements * npe), vertices))
                        return false;
                    for (long long e = 0; e < elements; ++e)
                        appendPolygon(polygons, polygonCounts, name, data.constData() + e * npe, npe, offset);
                }
            }
            // Cells: the volume sections, read straight into one block.
            long long total = 0;
            for (int s = 1; s <= sections; ++s) {
                cgsize_t size = 0;
                if (cg_ElementDataSize(file, b, z, s, &size) != CG_OK || size < 0) {
                    qDebug() << kPolygonFailure;
                    return false;
                }
                total += size;
            }
            qint64* block = total > 0 ? grid->allocateCellsConnectivityBlock(total) : nullptr;
            if (total > 0 && !block)
                return false;
            long long pos = 0;
            for (int s = 1; s <= sections; ++s) {
                char sectionName[64] = {0};
                CGNS_ENUMT(ElementType_t) type;
                cgsize_t first = 0;
                cgsize_t last = 0;
                int boundary = 0;
                int parent = 0;
                if (cg_section_read(file, b, z, s, sectionName, &type, &first, &last, &boundary, &parent) != CG_OK)
                    return false;
                if (isPolyhedral(type)) {
                    printPolyhedralMessage();
                    continue;
                }
                const bool volume = type == CGNS_ENUMV(TETRA_4) || type == CGNS_ENUMV(PYRA_5)
                                    || type == CGNS_ENUMV(PENTA_6) || type == CGNS_ENUMV(HEXA_8);
                if (!volume)
                    continue;
                QVector<cgsize_t> data;
                if (!readConnectivity(file, b, z, s, type, first, last, data)) {
                    qDebug() << kPolygonFailure;
                    return false;
                }
                const int npe = nodesPerElement(type);
                const long long elements = (long long)last - first + 1;
                if (npe <= 0 || elements < 0 || elements * npe > data.size() || pos + elements * npe > total
                    || !indicesInRange(data.constData(), int(elements * npe), vertices))
                    return false;
                std::copy(data.constBegin(), data.constBegin() + elements * npe, block + pos);
                for (long long e = 0; e < elements; ++e)
                    if (!addCell(grid, cellIndex, block + pos + e * npe, npe, type, offset))
                        return false;
                pos += elements * npe;
            }
        }
    }
    return true;
}

bool CGridIO::ReadBCAndCellsMixedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                                        long long offset, PolygonCountTable& polygonCounts, int& cellIndex) const
{
    const long long vertices = zoneVertexCount(file, base, zone);
    if (vertices < 0)
        return false;
    int sections = 0;
    if (cg_nsections(file, base, zone, &sections) != CG_OK)
        sections = 0;
    // Boundary patches: every section before the last one.
    for (int s = 1; s < sections; ++s) {
        char sectionName[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(file, base, zone, s, sectionName, &type, &first, &last, &boundary, &parent) != CG_OK)
            return false;
        const QString name = QString::fromUtf8(sectionName);
        polygons[name];
        polygonCounts[name];
        QVector<cgsize_t> data;
        if (!readConnectivity(file, base, zone, s, type, first, last, data)) {
            qDebug() << kPolygonFailure;
            return false;
        }
        if (data.isEmpty())
            continue;
        if (type == CGNS_ENUMV(MIXED)) {
            long long walk = 0;
            while (walk < data.size()) {
                const cgsize_t code = data[int(walk)];
                if (isPolyhedral(int(code)))
                    printPolyhedralMessage();
                const int npe = nodesPerElement(code);
                if (npe <= 0 || walk + 1 + npe > data.size()
                    || !indicesInRange(data.constData() + walk + 1, npe, vertices)) {
                    qDebug() << "Bad element in boundary section" << name << "at" << walk;
                    return false;
                }
                appendPolygon(polygons, polygonCounts, name, data.constData() + walk + 1, npe, offset);
                walk += npe + 1;
            }
        } else {
            const int npe = nodesPerElement(type);
            if (npe <= 0 || data.size() % npe != 0 || !indicesInRange(data.constData(), data.size(), vertices))
                return false;
            for (int e = 0; e < data.size(); e += npe)
                appendPolygon(polygons, polygonCounts, name, data.constData() + e, npe, offset);
        }
    }
    // Cells: the last section, a MIXED list (type code before each element).
    const int cellSection = sections < 2 ? 1 : sections;
    char sectionName[64] = {0};
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t first = 0;
    cgsize_t last = 0;
    int boundary = 0;
    int parent = 0;
    if (cg_section_read(file, base, zone, cellSection, sectionName, &type, &first, &last, &boundary, &parent)
        != CG_OK)
        return false;
    QVector<cgsize_t> data;
    if (!readConnectivity(file, base, zone, cellSection, type, first, last, data)) {
        qDebug() << kPolygonFailure;
        return false;
    }
    if (data.isEmpty())
        return true;
    qint64* block = grid->allocateCellsConnectivityBlock(data.size());
    if (!block)
        return false;
    std::copy(data.constBegin(), data.constEnd(), block);
    const bool mixed = type == CGNS_ENUMV(MIXED);
    const int fixedNpe = mixed ? 0 : nodesPerElement(type);
    long long walk = 0;
    while (walk < data.size()) {
        if (cellIndex >= grid->getCellCount()) {
            Debugger()->Debug(QStringLiteral("CGNS cell overflow: cell %1 exceeds the %2 cells allocated")
                                  .arg(cellIndex)
                                  .arg(grid->getCellCount()),
                              DebugLevelHigh, false, false);
            return false;
        }
        const int code = mixed ? int(data[int(walk)]) : int(type);
        if (isPolyhedral(code))
            printPolyhedralMessage();
        const int npe = mixed ? nodesPerElement(code) : fixedNpe;
        const long long start = walk + (mixed ? 1 : 0);
        if (npe <= 0 || start + npe > data.size() || !indicesInRange(data.constData() + start, npe, vertices)) {
            Debugger()->Debug(QStringLiteral("CGNS bad element at position %1 of section %2").arg(walk).arg(cellSection),
                              DebugLevelHigh, false, false);
            return false;
        }
        addCell(grid, cellIndex, block + start, npe, code, offset);
        walk = start + npe;
    }
    return true;
}

int CGridIO::GetCoordinatesFromFile(QString path, int& coordinates, int base, int zone) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    CCgnsFile file;
    if (!file.open(path)) {
        logOpenFailure(path, file.error());
        return 3;
    }
    if (!GetCoordinatesAmount(file.id(), base, zone, &coordinates))
        return 5;
    if (!file.close()) {
        logCloseFailure();
        return 3;
    }
    return 0;
}

int CGridIO::ReadVerticesCoordinatesFrom(QStringList files, int base, int zone, int coordinates,
                                         QMap<QString, long long>& offsets, double* x, double* y, double* z,
                                         QVector<Axis_e> axes, long long capacity) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    long long offset = 0;
    for (const QString& path : files) {
        CCgnsFile file;
        if (!file.open(path)) {
            logOpenFailure(path, file.error());
            return 3;
        }
        long long n = 0;
        const long long bound = capacity >= 0 ? capacity : std::numeric_limits<long long>::max();
        const int read =
            readPieceCoordinates(*this, file.id(), path, base, zone, coordinates, offset, bound, x, y, z, axes, n);
        if (read != 0)
            return read;
        offsets[path] = offset;
        if (!file.close()) {
            logCloseFailure();
            return 3;
        }
        offset += n;
    }
    return 0;
}

int CGridIO::ReadVertices(IGrid* grid, long long vertices, QStringList files, int base, int zone,
                          QMap<QString, long long>& offsets) const
{
    if (!grid->allocateMemory(vertices)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(vertices), DebugLevelHigh, false,
                          false);
        return 2;
    }
    if (files.isEmpty())
        return 3;
    int coordinates = 0;
    if (GetCoordinatesFromFile(files.first(), coordinates, base, zone) != 0)
        return 5;
    grid->setDimension(IVector3D(coordinates, 1, 1));
    return ReadVerticesCoordinatesFrom(files, base, zone, coordinates, offsets, grid->getDoubleVec(AXIS_X),
                                       grid->getDoubleVec(AXIS_Y), grid->getDoubleVec(AXIS_Z),
                                       {AXIS_X, AXIS_Y, AXIS_Z}, vertices);
}

QStringList CGridIO::GetScalarNamesForUnstructured(const QString& path) const
{
    getFileType(path, false, true);
    Debugger()->Debug(QStringLiteral("Trying to load scalar names from %1").arg(path), DebugLevelHigh, false, false);
    return ReadScalarNames(path);
}

QStringList CGridIO::ReadScalarNames(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    QStringList names;
    CCgnsFile file;
    if (!file.open(path))
        return names;
    int fields = 0;
    if (cg_nfields(file.id(), 1, 1, 1, &fields) != CG_OK)
        fields = 0;
    for (int f = 1; f <= fields; ++f) {
        CGNS_ENUMT(DataType_t) type;
        char name[64] = {0};
        if (cg_field_info(file.id(), 1, 1, 1, f, &type, name) == CG_OK)
            names.append(QString::fromUtf8(name));
    }
    if (!file.close()) {
        logCloseFailure();
        return QStringList();
    }
    return names;
}

bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values,
                               long long& count) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    *values = nullptr;
    count = 0;
    if (files.isEmpty())
        return false;
    int coordinates = 0;
    if (GetCoordinatesFromFile(files.first(), coordinates, 1, 1) != 0)
        coordinates = 0;
    long long cells = 0;
    const bool counted = GetTotalNodesAmount(count, cells, files, 1, 1) == 0;
    if (count > 0) {
        // Zero-filled, so that values a failed read leaves unread are 0.
        *values = new (std::nothrow) double[size_t(count)]();
        if (!*values) {
            Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(count), DebugLevelHigh, false,
                              false);
            return false;
        }
    }
    if (counted && count == 0)
        return true;
    // When counting failed, the files before the failing one are still read
    // (the reading stops at that file) and the result is false.
    if (name == QLatin1String("X") || name == QLatin1String("Y") || name == QLatin1String("Z")) {
        const Axis_e axis = name == QLatin1String("X") ? AXIS_X : name == QLatin1String("Y") ? AXIS_Y : AXIS_Z;
        QMap<QString, long long> offsets;
        return ReadVerticesCoordinatesFrom(files, 1, 1, coordinates, offsets, *values, *values, *values, {axis},
                                           count)
                   == 0
               && counted;
    }

    const QByteArray field = name.toUtf8();
    long long offset = 0;
    for (const QString& path : files) {
        CCgnsFile file;
        if (!file.open(path)) {
            logOpenFailure(path, file.error());
            return false;
        }
        char zoneName[64] = {0};
        cgsize_t size[9] = {0};
        if (cg_zone_read(file.id(), 1, 1, zoneName, size) != CG_OK) {
            Debugger()->Debug(QStringLiteral("Failed reading vertices amount: ") + cgnsError(), DebugLevelHigh, false,
                              false);
            return false;
        }
        const long long n = size[0];
        // The file may have changed since it was counted: never write past
        // the array.
        if (n < 0 || offset + n > count) {
            logVertexOverflow(path, n, offset, count);
            return false;
        }
        cgsize_t first = 1;
        cgsize_t last = cgsize_t(n);
        if (n > 0
            && cg_field_read(file.id(), 1, 1, 1, field.constData(), CGNS_ENUMV(RealDouble), &first, &last,
                             *values + offset)
                   != CG_OK) {
            Debugger()->Debug(QStringLiteral("Failed reading scalars vertices values: ") + cgnsError(),
                              DebugLevelHigh, false, false);
            return false;
        }
        if (!file.close()) {
            logCloseFailure();
            return false;
        }
        offset += n;
    }
    return counted;
}

bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values, long long& count,
                               IGrid* grid) const
{
    // The grid's vertices are read first into arrays of their own and then
    // handed over under the grid's own mutex. The CGNS mutex is not held
    // meanwhile: a grid load takes the grid's mutex before the CGNS mutex,
    // and the same order holds here.
    IGrid* target = grid ? grid->getConcreteGrid() : nullptr;
    if (target && !files.isEmpty()) {
        long long vertices = 0;
        long long cells = 0;
        int coordinates = 0;
        if (GetTotalNodesAmount(vertices, cells, files, 1, 1) == 0
            && GetCoordinatesFromFile(files.first(), coordinates, 1, 1) == 0 && vertices > 0) {
            std::unique_ptr<double[]> xyz(new (std::nothrow) double[size_t(vertices) * 3]);
            QMap<QString, long long> offsets;
            if (xyz
                && ReadVerticesCoordinatesFrom(files, 1, 1, coordinates, offsets, xyz.get(), xyz.get() + vertices,
                                               xyz.get() + 2 * vertices, {AXIS_X, AXIS_Y, AXIS_Z}, vertices)
                       == 0
                && !target->replacePoints(xyz.get(), xyz.get() + vertices, xyz.get() + 2 * vertices, vertices))
                Debugger()->Debug(QStringLiteral("The vertices of %1 were not refilled from %2: the grid does not hold "
                                                 "their %3 vertices")
                                      .arg(target->getFileName(), files.first())
                                      .arg(vertices),
                                  DebugLevelHigh, false, false);
        }
    }
    return ReadScalarValues(files, name, values, count);
}
