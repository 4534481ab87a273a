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
#include <mutex>

#include <cgns_io.h>
#include <cgnslib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

using namespace gridio;

namespace {

const char* kPolygonFailure = "Failure on reading polygons";

void printPolyhedralMessage()
{
    std::printf("Polyhedral elements (NGON/NFACE) are unsupported CGNS elements types\n");
    // Flushed at once so that the message shows up even when stdout is buffered.
    std::fflush(stdout);
}

bool isPolyhedral(int type)
{
    return type == CGNS_ENUMV(NGON_n) || type == CGNS_ENUMV(NFACE_n);
}

// The element types the grid has a cell shape for (one per dimension and
// shape, linear only).
bool isLinearShape(int type)
{
    switch (type) {
    case CGNS_ENUMV(NODE):
    case CGNS_ENUMV(BAR_2):
    case CGNS_ENUMV(TRI_3):
    case CGNS_ENUMV(QUAD_4):
    case CGNS_ENUMV(TETRA_4):
    case CGNS_ENUMV(PYRA_5):
    case CGNS_ENUMV(PENTA_6):
    case CGNS_ENUMV(HEXA_8):
        return true;
    default:
        return false;
    }
}

// Elements of this type become cells of a zone of this cell dimension.
bool isCellType(int type, int cellDimension)
{
    // Both tests are needed. For cell dimension 3, TETRA_4 passes, TRI_3 fails on its dimension,
    // and TETRA_10 fails because only linear shapes have a cell form in the grid.
    return isLinearShape(type) && gridio::cgnsElementDimension(type) == cellDimension;
}

// Nodes per element of a fixed-size element type code; 0 for a code that is
// out of range or has no fixed size (MIXED, polyhedra).
int nodesPerElement(cgsize_t code)
{
    // The code may come straight from a file, so its range is tested before it is cast to the
    // library's enum. TRI_3 gives 3 and HEXA_8 gives 8. Callers that walk a MIXED list must stop
    // at 0, since they could not find the next element.
    if (code <= CGNS_ENUMV(ElementTypeUserDefined) || code >= NofValidElementTypes || code == CGNS_ENUMV(MIXED)
        || isPolyhedral(int(code)))
        return 0;
    int npe = 0;
    if (cg_npe(CGNS_ENUMT(ElementType_t)(code), &npe) != CG_OK || npe <= 0)
        return 0;
    return npe;
}

QString typeName(int type)
{
    // A code outside the library's list is printed as a number, so a message about a damaged file
    // can still name what was found.
    if (type < 0 || type >= NofValidElementTypes)
        return QStringLiteral("type %1").arg(type);
    return QString::fromLatin1(cg_ElementTypeName(CGNS_ENUMT(ElementType_t)(type)));
}

// One element section's header.
struct SSectionHeader
{
    int index = 0;
    QString name;
    int type = 0;
    long long first = 0;
    long long last = 0;

    // Both ends belong to the section: elements 1-5 are 5 - 1 + 1 = 5.
    long long elements() const { return last - first + 1; }
    // "section 3 "Cells" (MIXED, elements 1-5)"
    QString text() const
    {
        return QStringLiteral("section %1 \"%2\" (%3, elements %4-%5)")
            .arg(index)
            .arg(name, typeName(type))
            .arg(first)
            .arg(last);
    }
};

bool readSectionHeader(int file, int base, int zone, int section, SSectionHeader& header)
{
    char name[64] = {0};
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t first = 0;
    cgsize_t last = 0;
    int boundary = 0;
    int parent = 0;
    if (cg_section_read(file, base, zone, section, name, &type, &first, &last, &boundary, &parent) != CG_OK)
        return false;
    // The header is filled only after a successful read, so on false it keeps the values it had.
    header.index = section;
    header.name = QString::fromUtf8(name);
    header.type = int(type);
    header.first = first;
    header.last = last;
    return true;
}

// Adds the elements of the zone's cell sections (linear elements of the
// base's cell dimension) to cells; false when a section header cannot be
// read.
bool addSectionCells(int file, int base, int zone, int sections, long long& cells)
{
    const int cellDimension = gridio::cgnsCellDimension(file, base);
    for (int s = 1; s <= sections; ++s) {
        SSectionHeader header;
        if (!readSectionHeader(file, base, zone, s, header))
            return false;
        // Only cells are counted: with cell dimension 3, a TETRA_4 section of elements 1-100 adds
        // 100, and a TRI_3 section of elements 101-140 adds nothing. The sum is added to what the
        // caller passed in.
        if (isCellType(header.type, cellDimension))
            cells += header.elements();
    }
    return true;
}

// Connectivity of one section as stored: fixed-size sections through
// cg_elements_read, MIXED ones (type code before each element's nodes)
// through cg_poly_elements_read. False when the read fails.
bool readConnectivity(int file, int base, int zone, int section, int type, long long first, long long last,
                      QVector<cgsize_t>& data)
{
    cgsize_t size = 0;
    // Each node id takes at least four bytes of the file, and so does each
    // element.
    if (cg_ElementDataSize(file, base, zone, section, &size) != CG_OK || size < 0
        || !CCgnsFile::canHold(file, size, 4))
        return false;
    // For a MIXED section the size includes the type codes, so it is larger than the number of
    // node ids.
    data.resize(int(size));
    // An empty section counts as read and leaves the list empty; callers' loops over it then do
    // nothing.
    if (size == 0)
        return true;
    if (type == CGNS_ENUMV(MIXED) || isPolyhedral(type)) {
        // The library fills one offset per element plus one for the end, so elements 1-5 need 5 -
        // 1 + 2 = 6. The count has to be positive, fit an int and be plausible for the file before
        // the vector is made.
        if (last < first || last - first + 2 > std::numeric_limits<int>::max()
            || !CCgnsFile::canHold(file, last - first + 2, 4))
            return false;
        QVector<cgsize_t> offsets(int(last - first + 2));
        // The offsets are required by the call but dropped afterwards: the callers find the
        // elements by walking the type codes.
        return cg_poly_elements_read(file, base, zone, section, data.data(), offsets.data(), nullptr) == CG_OK;
    }
    return cg_elements_read(file, base, zone, section, data.data(), nullptr) == CG_OK;
}

// The type code of a MIXED section's first element, read straight from the
// stored list (the library's partial reads walk the whole list); -1 when it
// cannot be read.
int firstMixedCode(int file, int base, int zone, const SSectionHeader& header)
{
    int cgio = 0;
    double root = 0;
    char baseName[64] = {0};
    int cellDimension = 0;
    int physicalDimension = 0;
    char zoneName[64] = {0};
    cgsize_t size[9] = {0};
    // The node is addressed by path through the lower-level cgio interface, so the names of the
    // base and the zone are fetched here; the section's name comes with its header.
    if (cg_get_cgio(file, &cgio) != CG_OK || cg_root_id(file, &root) != CG_OK
        || cg_base_read(file, base, baseName, &cellDimension, &physicalDimension) != CG_OK
        || cg_zone_read(file, base, zone, zoneName, size) != CG_OK)
        return -1;
    const QByteArray path = QByteArray("/") + QByteArray(baseName) + "/" + QByteArray(zoneName) + "/"
                            + header.name.toUtf8() + "/ElementConnectivity";
    double node = 0;
    if (cgio_get_node_id(cgio, root, path.constData(), &node) != CGIO_ERR_NONE)
        return -1;
    int dimensions = 0;
    cgsize_t shape[12] = {0};
    cgsize_t code = -1;
    const cgsize_t one = 1;
    // Only a one-dimensional list with at least one entry is accepted, and only its first entry is
    // read, so the cost does not grow with the section.
    if (cgio_get_dimensions(cgio, node, &dimensions, shape) != CGIO_ERR_NONE || dimensions != 1 || shape[0] < 1
        || cgio_read_data_type(cgio, node, &one, &one, &one, "I4", 1, &one, &one, &one, &one, &code)
               != CGIO_ERR_NONE)
        code = -1;
    // Released whether or not the read worked, since the id was obtained above.
    cgio_release_id(cgio, node);
    return int(code);
}

} // namespace

namespace gridio {

int cgnsElementDimension(int code)
{
    // Built once, on the first call, from the library's own type names. Matching the prefix covers
    // every order of a shape: TRI_3 and TRI_6 both give 2.
    static const std::array<signed char, NofValidElementTypes> table = [] {
        std::array<signed char, NofValidElementTypes> dimensions;
        // Types without a matching name, MIXED among them, stay at -1. That equals no cell
        // dimension, so they pass neither as cells nor as boundary elements of a known dimension.
        dimensions.fill(-1);
        for (int c = 0; c < NofValidElementTypes; ++c) {
            const QByteArray name(cg_ElementTypeName(CGNS_ENUMT(ElementType_t)(c)));
            if (c == CGNS_ENUMV(NGON_n))
                dimensions[size_t(c)] = 2;
            else if (c == CGNS_ENUMV(NFACE_n))
                dimensions[size_t(c)] = 3;
            else if (name.startsWith("NODE"))
                dimensions[size_t(c)] = 0;
            else if (name.startsWith("BAR_"))
                dimensions[size_t(c)] = 1;
            else if (name.startsWith("TRI_") || name.startsWith("QUAD_"))
                dimensions[size_t(c)] = 2;
            else if (name.startsWith("TETRA_") || name.startsWith("PYRA_") || name.startsWith("PENTA_")
                     || name.startsWith("HEXA_"))
                dimensions[size_t(c)] = 3;
        }
        return dimensions;
    }();
    return code >= 0 && code < NofValidElementTypes ? table[size_t(code)] : -1;
}

int cgnsCellDimension(int file, int base)
{
    char name[64] = {0};
    int cellDimension = 0;
    int physicalDimension = 0;
    // A base that cannot be read, or one whose cell dimension lies outside 1 to 3, is treated as
    // three-dimensional. Callers therefore get a usable value and no error.
    if (cg_base_read(file, base, name, &cellDimension, &physicalDimension) != CG_OK || cellDimension < 1
        || cellDimension > 3)
        return 3;
    return cellDimension;
}

bool cgnsSectionHoldsCells(int file, int base, int zone, int section, int cellDimension)
{
    SSectionHeader header;
    if (!readSectionHeader(file, base, zone, section, header))
        return false;
    // A fixed-type section is decided by its header alone. Higher orders count as well: a TETRA_10
    // section holds cells here although the grid takes no cells from it, so its name is not
    // offered as a boundary.
    if (header.type != CGNS_ENUMV(MIXED))
        return cgnsElementDimension(header.type) == cellDimension;
    // A cell section mostly starts with a cell: then its list need not be
    // read. Otherwise the whole list is looked at.
    if (cgnsElementDimension(firstMixedCode(file, base, zone, header)) == cellDimension)
        return true;
    QVector<cgsize_t> data;
    if (!readConnectivity(file, base, zone, section, header.type, header.first, header.last, data))
        return false;
    // Each step passes the type code and its nodes. In TRI_3, 1, 2, 3, TETRA_4, 1, 2, 3, 4 the
    // walk goes from 0 to 0 + 3 + 1 = 4, where the TETRA_4 answers true for cell dimension 3.
    int walk = 0;
    while (walk < data.size()) {
        const int npe = nodesPerElement(data[walk]);
        // Without a node count the start of the next element is unknown, so the search ends here
        // with no cell found.
        if (npe <= 0)
            return false;
        if (cgnsElementDimension(int(data[walk])) == cellDimension)
            return true;
        walk += npe + 1;
    }
    return false;
}

} // namespace gridio

bool IsCGNSFile(const QString& path)
{
    return CCgnsFile::isCgns(path);
}

bool IsFvlayoutFile(const QString& path)
{
    static const QByteArray kFirstLine = QByteArrayLiteral("FIELDVIEW LAYOUT 1");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The expected line and its line end at most: a large file without a
    // line end near its start (a binary solution file, a file of zeros)
    // would otherwise be read whole as its first line. Any longer first line
    // comes back without its end and so differs.
    QByteArray line = file.readLine(kFirstLine.size() + 2);
    // Text mode turns a CR LF end into a single newline, so one character is cut. A line that ends
    // with the file has nothing to cut and is compared as it is.
    if (line.endsWith('\n'))
        line.chop(1);
    return line == kFirstLine;
}

// On success the file id passes to the caller, who must close it: release() takes it from the
// local handle. On failure the caller's variable is left as it was.
bool CGridIO::OpenFile(int* fileIndex, const QString& path) const
{
    CCgnsFile file;
    if (!file.open(path)) {
        logCgnsReason(path, file.error(), DebugLevelMedium);
        return false;
    }
    *fileIndex = file.release();
    return true;
}

int CGridIO::GetSectionsAmount(int file, int base, int zone) const
{
    int sections = 0;
    // A failed count looks the same as a zone without sections; isTypedFormatReader then answers
    // typed.
    if (cg_nsections(file, base, zone, &sections) != CG_OK)
        return 0;
    return sections;
}

// True needs at least three coordinate arrays. The count is written even when there are fewer, so
// a caller can see it after false; only a failed library call leaves it untouched.
bool CGridIO::GetCoordinatesAmount(int file, int base, int zone, int* count) const
{
    int coordinates = 0;
    if (cg_ncoords(file, base, zone, &coordinates) != CG_OK)
        return false;
    *count = coordinates;
    return coordinates >= 3;
}

// Used for the name alone; the buffer must hold a full CGNS node name with its terminator, and the
// callers pass 64 bytes.
bool CGridIO::ReadSection(int file, int base, int zone, int section, char* name) const
{
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t first = 0;
    cgsize_t last = 0;
    int boundary = 0;
    int parent = 0;
    return cg_section_read(file, base, zone, section, name, &type, &first, &last, &boundary, &parent) == CG_OK;
}

// A zone is typed unless one of its sections is MIXED, so a zone without sections is typed too.
// The answer decides where cells are counted and where boundary names come from, so counting,
// naming and loading all have to ask this same method.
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
        // The loop goes on after a MIXED section because a later header that cannot be read still
        // changes the answer to typed.
        if (type == CGNS_ENUMV(MIXED))
            mixed = true;
    }
    return !mixed;
}

// Counts what a load will need room for. Typed zones sum their cell sections, mixed zones take the
// count from the zone header. The counts start at 0 here, unlike in GetTotalNodesAmount, which
// adds to the caller's values.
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
    // The size of an unstructured zone holds the vertex count first and the cell count second.
    vertices = size[0];
    int count = 0;
    // Fewer than three arrays become -1, which is no failure here. GetTotalNodesAmount turns it
    // into the result 5, whether the counts were just read or come from the cache.
    coordinates = GetCoordinatesAmount(file, base, zone, &count) ? count : -1;
    if (isTypedFormatReader(file, base, zone)) {
        if (!addSectionCells(file, base, zone, GetSectionsAmount(file, base, zone), cells))
            return false;
    } else {
        // This is the number the file declares, not one found by walking the sections.
        // ReadVerticesAndCells compares it with the cells it really made.
        cells = size[1];
    }
    // Counts of a damaged file that no memory is taken for: each vertex's
    // coordinate and each cell's node ids take at least four bytes of it.
    return CCgnsFile::canHold(file, vertices, 4) && CCgnsFile::canHold(file, cells, 4);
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
            // Only counts that pass the checks are cached. A zone that fails is counted again when
            // it is loaded, and the failure is reported there.
            if (ReadZoneCountsFromOpenFile(file, b, z, vertices, cells, coordinates))
                GridManager()->setCgnsZoneCounts(path, b, z, vertices, cells, coordinates);
        }
    }
}

// Adds the counts of one zone over all pieces to vertices and cells, which the caller must set to
// 0 first: pieces of 100 and 50 vertices give 150. Returns 0, 3 when a piece cannot be read, or 5
// when the first piece has fewer than three coordinate arrays.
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
        // With cached counts the piece is not opened at all.
        if (!GridManager()->getCgnsZoneCounts(path, base, zone, fileVertices, fileCells, fileCoordinates)) {
            CCgnsFile file;
            if (!file.open(path)) {
                logOpenFailure(path, file.error());
                return 3;
            }
            long long v = 0;
            long long c = 0;
            const bool read = ReadZoneCountsFromOpenFile(file.id(), base, zone, v, c, fileCoordinates);
            // Closed before the result of the read is looked at, so both outcomes leave the file
            // closed.
            if (!file.close()) {
                logCloseFailure();
                return 3;
            }
            if (!read)
                return 3;
            fileVertices = v;
            fileCells = c;
            // Stored only after a successful read and close, for the next question about this
            // piece and zone.
            GridManager()->setCgnsZoneCounts(path, base, zone, fileVertices, fileCells, fileCoordinates);
        }
        vertices += fileVertices;
        cells += fileCells;
        // The grid has one coordinate count for all its pieces, and the first piece sets it; the
        // counts of later pieces are not compared.
        if (n == 0) {
            if (fileCoordinates < 0)
                return 5;
            coordinates = fileCoordinates;
        }
    }
    return 0;
}

// Counts from the files themselves without the zone-count cache, so the result matches what is on
// disk now. On failure the totals hold the files before the failing one, which ReadScalarValues
// relies on to read that much.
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
        long long fileCells = 0;
        if (isTypedFormatReader(file.id(), base, zone)) {
            if (!addSectionCells(file.id(), base, zone, GetSectionsAmount(file.id(), base, zone), fileCells))
                return 3;
        } else {
            fileCells = size[1];
        }
        // Tested per piece before it is added, so the totals contain only counts that the piece's
        // file could hold.
        if (!CCgnsFile::canHold(file.id(), size[0], 4) || !CCgnsFile::canHold(file.id(), fileCells, 4))
            return 3;
        vertices += size[0];
        cells += fileCells;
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

long long zoneVertexCount(int file, int base, int zone)
{
    char name[64] = {0};
    cgsize_t size[9] = {0};
    // The result -1 marks a failed read, since 0 is a valid count for an empty zone.
    if (cg_zone_read(file, base, zone, name, size) != CG_OK)
        return -1;
    return size[0];
}

// Index of the first node id outside 1..vertices; -1 when all fit.
int nodeOutOfRange(const cgsize_t* nodes, int count, long long vertices)
{
    for (int i = 0; i < count; ++i)
        if (nodes[i] < 1 || nodes[i] > vertices)
            return i;
    return -1;
}

void appendPolygon(CGridIO::PolygonTable& polygons, CGridIO::PolygonCountTable& counts, const QString& name,
                   const cgsize_t* nodes, int count, long long offset)
{
    QVector<long long> polygon(count);
    // CGNS ids start at 1 within the piece, polygon indices at 0 within the whole grid. With 100
    // vertices in earlier pieces, node id 5 becomes 5 - 1 + 100 = 104.
    for (int i = 0; i < count; ++i)
        polygon[i] = nodes[i] - 1 + offset;
    polygons[name].append(polygon);
    counts[name] += 1;
}

// Fills the next cell record from the nodes at 'nodes' inside the current
// block; false when the records are full.
bool addCell(CUnstructuredGrid* grid, int& cellIndex, qint64* nodes, int npe, int type, long long offset)
{
    // The records were allocated for exactly the cell count of the grid, so a further cell has no
    // place. Nothing is changed in that case.
    if (cellIndex >= grid->getCellCount())
        return false;
    SCellConnectivity& cell = grid->getCellRecords()[cellIndex];
    // The record points into the connectivity block and copies nothing, so the block must live as
    // long as the record and must not move.
    cell.points = nodes;
    cell.pointCount = npe;
    cell.elementType = type;
    // Unlike a polygon, a cell keeps the ids of its piece and stores the offset beside them: with
    // 100 earlier vertices, node id 5 becomes 4 with an offset of 100.
    cell.pointOffset = offset;
    for (int i = 0; i < npe; ++i)
        nodes[i] -= 1;
    ++cellIndex;
    return true;
}

QString vertexOverflowText(const QString& path, long long declared, long long offset, long long allocated)
{
    return QStringLiteral("CGNS vertex overflow in %1: zone declares %2 vertices at offset %3, but only %4 "
                          "were allocated")
        .arg(path)
        .arg(declared)
        .arg(offset)
        .arg(allocated);
}

void logVertexOverflow(const QString& path, long long declared, long long offset, long long allocated)
{
    Debugger()->Debug(vertexOverflowText(path, declared, offset, allocated), DebugLevelHigh, false, false);
}

void setReason(QString* reason, const QString& text)
{
    // The first reason stays, because the innermost failure is reported before its callers add
    // their more general text. A null pointer means that nobody asked.
    if (reason && reason->isEmpty())
        *reason = text;
}

// Reads one piece's vertex coordinates from an open file into the arrays at
// 'offset', never past 'capacity'; 0, or the load result of the failure
// with its reason.
int readPieceCoordinates(const CGridIO& io, int file, const QString& path, int base, int zone, int coordinates,
                         long long offset, long long capacity, double* x, double* y, double* z,
                         const QVector<Axis_e>& axes, long long& n, QString* reason = nullptr)
{
    // The count is read afresh from the open file and returned through n: the caller moves its
    // offset on by this number.
    n = zoneVertexCount(file, base, zone);
    if (n < 0) {
        setReason(reason, QStringLiteral("base %1 zone %2 of %3 cannot be read: %4")
                              .arg(base)
                              .arg(zone)
                              .arg(path, cgnsError()));
        return 3;
    }
    // The arrays were sized from an earlier count, perhaps a cached one, so the present count is
    // checked before anything is written. With 150 places and an offset of 100, a piece may bring
    // at most 50 vertices.
    if (offset + n > capacity) {
        logVertexOverflow(path, n, offset, capacity);
        setReason(reason, vertexOverflowText(path, n, offset, capacity));
        return 3;
    }
    const int read = io.ReadVerticesCoordinates(file, coordinates, base, zone, 1, n, offset, x, y, z, axes);
    if (read != 0) {
        // The library's error text is taken first and then used for both the log and the reason.
        const QString error = cgnsError();
        Debugger()->Debug(QStringLiteral("failed to read vertices coordinates from CGNS file: %1").arg(error),
                          DebugLevelHigh, false, false);
        setReason(reason, QStringLiteral("the coordinates of base %1 zone %2 of %3 are not all double-precision "
                                         "CoordinateX/Y/Z arrays that can be read: %4")
                              .arg(base)
                              .arg(zone)
                              .arg(path, error));
        return read;
    }
    return 0;
}

// What the readers of one zone share: where they are, for the reasons they
// give, and the zone's vertex count and cell dimension.
struct SZoneReading
{
    const char* layout = "";
    int base = 0;
    int zone = 0;
    // The highest node id that an element of the zone may name; nodesFit compares against it.
    long long vertices = 0;
    int cellDimension = 3;
    // May be null when the caller wants no text.
    QString* reason = nullptr;

    // Sets the reason (the first one given stays) and answers false.
    bool fail(const QString& text) const
    {
        setReason(reason, QStringLiteral("%1, base %2 zone %3: %4").arg(QLatin1String(layout)).arg(base).arg(zone).arg(text));
        return false;
    }
    bool failSection(const SSectionHeader& header, const QString& text) const
    {
        return fail(header.text() + QStringLiteral(": ") + text);
    }
    bool failRead(const SSectionHeader& header) const
    {
        qDebug() << kPolygonFailure;
        return failSection(header, QStringLiteral("its connectivity cannot be read (%1)").arg(cgnsError()));
    }
    // Checks the nodes of element 'element' (from 0) of a section.
    bool nodesFit(const SSectionHeader& header, long long element, const cgsize_t* nodes, int count) const
    {
        const int bad = nodeOutOfRange(nodes, count, vertices);
        if (bad < 0)
            return true;
        // Elements are numbered as in the file: index 2 in a section that starts at element 11 is
        // reported as element 13.
        return failSection(header, QStringLiteral("element %1 has node id %2 outside 1..%3")
                                       .arg(header.first + element)
                                       .arg(nodes[bad])
                                       .arg(vertices));
    }
    bool cellsOverflow(CUnstructuredGrid* grid, const SSectionHeader& header) const
    {
        return failSection(header, QStringLiteral("more cells than the %1 the zone counts").arg(grid->getCellCount()));
    }
    QString sectionList(const QVector<SSectionHeader>& headers) const
    {
        QStringList parts;
        for (const SSectionHeader& header : headers)
            parts << QStringLiteral("%1 %2").arg(header.name, typeName(header.type));
        return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
    }
    bool noCells(const QVector<SSectionHeader>& headers) const
    {
        // Lists each section with its type, so the message shows what the zone holds in place of
        // cells.
        return fail(QStringLiteral("no section holds elements of the zone's cell dimension %1 that can be read "
                                   "as cells (sections: %2)")
                        .arg(cellDimension)
                        .arg(sectionList(headers)));
    }
};

bool readZoneHeaders(const SZoneReading& at, int file, QVector<SSectionHeader>& headers)
{
    int sections = 0;
    // A failed count leaves the list of headers empty, and both readers then end in noCells.
    if (cg_nsections(file, at.base, at.zone, &sections) != CG_OK)
        sections = 0;
    for (int s = 1; s <= sections; ++s) {
        SSectionHeader header;
        if (!readSectionHeader(file, at.base, at.zone, s, header))
            return at.fail(QStringLiteral("the header of section %1 of %2 cannot be read (%3)")
                               .arg(s)
                               .arg(sections)
                               .arg(cgnsError()));
        headers.append(header);
    }
    return true;
}

} // namespace

// Counts all pieces first, allocates points and cell records for the sum, lets
// ReadVerticesAndCells fill them, and then hands the boundary polygons to the grid. Returns 0, 2
// when memory is refused, 3 for files that cannot be read, or 5 for too few coordinate arrays. The
// CGNS mutex is held throughout; it is recursive, so the methods called here can lock it again.
int CGridIO::LoadUnstructuredCGNS(CUnstructuredGrid* grid) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    const QString path = grid->getFileName();
    // A .cgns path is its own single piece; any other path is read as a layout that lists the
    // pieces.
    const QStringList files = path.endsWith(QLatin1String(".cgns")) ? QStringList{path}
                                                                     : ReadFilesUtils::readFvlayout(path);
    if (files.isEmpty())
        return failLoad(path, QStringLiteral("No CGNS files listed by %1").arg(path), 3);
    // Here the block index is the CGNS zone number itself, counted from 1; 0 and negative values
    // mean the first zone.
    const int zone = std::max<qint64>(grid->getBlockIndex(), 1);
    const int base = 1;
    long long vertices = 0;
    long long cells = 0;
    int coordinates = 0;
    const int counted = GetTotalNodesAmount(vertices, cells, coordinates, files, base, zone);
    if (counted == 5)
        return failLoad(path, QStringLiteral("zone %1 of %2 has fewer than three coordinate arrays")
                                  .arg(zone)
                                  .arg(files.first()),
                        5);
    if (counted != 0)
        return failLoad(path, QStringLiteral("the vertices and cells of zone %1 cannot be counted in %2 (%3)")
                                  .arg(zone)
                                  .arg(files.join(QStringLiteral(", ")), cgnsError()),
                        counted);
    // Cells are indexed with an int while the records are filled, so the count has to stay within
    // 32 bits. This is tested before memory is taken.
    if (cells > std::numeric_limits<qint32>::max() || cells < 0)
        return failLoad(path, QStringLiteral("Too many cells in %1: %2").arg(path).arg(cells), 3);
    if (!grid->allocateMemory(vertices))
        return failLoad(path, QStringLiteral("failed to assign memory of %1").arg(vertices), 2, DebugLevelHigh);
    grid->setDimension(IVector3D(coordinates, 1, 1));
    double* x = grid->getDoubleVec(AXIS_X);
    double* y = grid->getDoubleVec(AXIS_Y);
    double* z = grid->getDoubleVec(AXIS_Z);
    const QVector<Axis_e> axes{AXIS_X, AXIS_Y, AXIS_Z};
    // The lists are appended to further down, so names and polygons of an earlier load have to go
    // first.
    grid->getBCNameList(false).clear();
    grid->getBCPolygonList(false).clear();
    // Old cell records point into the old connectivity blocks, so they are dropped before new ones
    // are taken.
    grid->freeCellsConnectivity();
    if (cells > 0 && !grid->allocateCellRecords(cells))
        return failLoad(path, QStringLiteral("failed to assign memory of %1").arg(cells), 2, DebugLevelHigh);
    // Must be set before the cells are read: addCell uses the count of the grid as the limit of
    // the records.
    grid->setCellCount(cells);
    PolygonTable polygons;
    PolygonCountTable polygonCounts;
    QString reason;
    const int read = ReadVerticesAndCells(grid, files, base, zone, coordinates, vertices, cells, x, y, z, axes,
                                          polygons, polygonCounts, &reason);
    if (read != 0)
        return failLoad(path, reason.isEmpty() ? QStringLiteral("reading %1 failed").arg(path) : reason, read);
    QStringList names = polygons.keys();
    // Sorted by name, so the order of the boundaries depends neither on the table nor on the order
    // of the sections in the files.
    std::sort(names.begin(), names.end());
    QStringList& nameList = grid->getBCNameList(false);
    BCPolygonList& polygonList = grid->getBCPolygonList(false);
    bool anyPolygon = false;
    for (const QString& name : names) {
        // The two lists are parallel: a name and its polygons share one index, so both have to
        // grow together. The same holds for the cell surface added below.
        nameList.append(name);
        polygonList.append(polygons.value(name));
        // A name with an empty polygon list does not count: a grid with only such names still gets
        // the surface of its cells.
        anyPolygon = anyPolygon || !polygonList.last().isEmpty();
    }
    // A grid none of whose boundaries could be read (all left out, or none
    // in the file) is drawn by the surface of its cells.
    if (!anyPolygon) {
        QVector<QVector<qint64>> surface = grid->cellSurface();
        if (!surface.isEmpty()) {
            nameList.append(CUnstructuredGrid::cellSurfaceName());
            polygonList.append(std::move(surface));
        }
    }
    // A successful read can still carry a reason: a mismatch between counted and read cells or
    // vertices is noted, not treated as a failure.
    if (reason.isEmpty())
        loadSucceeded(path);
    else
        loadNoted(path, reason);
    return 0;
}

// Decides from the header alone whether the grid can take a boundary condition. LeftOut is an
// ordinary answer that skips the condition; Unreadable makes the typed reader give up. The name is
// set as soon as the header has been read, so it is known for LeftOut too, and why may be null.
CgnsBoco_e gridio::cgnsBocoReadable(int file, int base, int zone, int bc, int cellDimension, QString& name,
                                    QString* why)
{
    char bcName[64] = {0};
    CGNS_ENUMT(BCType_t) bcType;
    CGNS_ENUMT(PointSetType_t) pointSet;
    cgsize_t points = 0;
    int normalIndex[3] = {0};
    cgsize_t normalSize = 0;
    CGNS_ENUMT(DataType_t) normalType;
    int datasets = 0;
    if (cg_boco_info(file, base, zone, bc, bcName, &bcType, &pointSet, &points, normalIndex, &normalSize,
                     &normalType, &datasets)
        != CG_OK) {
        setReason(why, QStringLiteral("boundary condition %1 cannot be read (%2)").arg(bc).arg(cgnsError()));
        return CgnsBoco_e::Unreadable;
    }
    name = QString::fromUtf8(bcName);
    CGNS_ENUMT(GridLocation_t) location;
    if (cg_boco_gridlocation_read(file, base, zone, bc, &location) != CG_OK) {
        setReason(why, QStringLiteral("the location of boundary condition \"%1\" cannot be read (%2)")
                           .arg(name, cgnsError()));
        return CgnsBoco_e::Unreadable;
    }
    // A 2D zone's boundary elements are its edges.
    const bool elementLocation =
        location == CGNS_ENUMV(FaceCenter) || (cellDimension == 2 && location == CGNS_ENUMV(EdgeCenter));
    if (!elementLocation) {
        setReason(why, QStringLiteral("located at %1").arg(QString::fromLatin1(cg_GridLocationName(location))));
        return CgnsBoco_e::LeftOut;
    }
    // A PointRange has exactly two entries, the first and last element. A list of single elements
    // is refused, with a reason such as "a PointList of 12 points".
    if (pointSet != CGNS_ENUMV(PointRange) || points != 2) {
        setReason(why, QStringLiteral("a %1 of %2 points")
                           .arg(QString::fromLatin1(cg_PointSetTypeName(pointSet)))
                           .arg(qlonglong(points)));
        return CgnsBoco_e::LeftOut;
    }
    return CgnsBoco_e::Readable;
}

QString gridio::cgnsReadableBocoRule()
{
    return QStringLiteral("only boundary conditions over face elements (FaceCenter) given as an element range "
                          "(PointRange) can be read");
}

// Appends the pieces to the grid in list order, with offset and cellIndex running on over all of
// them. For pieces of 100 and 50 vertices, the second is written from index 100 and its cells
// carry the offset 100. Polygons and counts are gathered in tables shared by all pieces, so
// patches of the same name merge.
int CGridIO::ReadVerticesAndCells(CUnstructuredGrid* grid, const QStringList& files, int base, int zone,
                                  int coordinates, long long vertices, long long cells, double* x, double* y,
                                  double* z, const QVector<Axis_e>& axes, PolygonTable& polygons,
                                  PolygonCountTable& polygonCounts, QString* reason) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    int cellIndex = 0;
    long long offset = 0;
    for (const QString& path : files) {
        CCgnsFile file;
        if (!file.open(path)) {
            logOpenFailure(path, file.error());
            setReason(reason, QStringLiteral("Failed to open for reading file: %1 (%2)").arg(path, file.error()));
            return 3;
        }
        float version = 0;
        // The version itself is not used; a file that cannot even give it is refused before
        // anything is read from it.
        if (cg_version(file.id(), &version) != CG_OK) {
            const QString error = cgnsError();
            Debugger()->Debug(QStringLiteral("failed to get CGNS version: %1").arg(error), DebugLevelHigh, false,
                              false);
            setReason(reason, QStringLiteral("failed to get CGNS version of %1: %2").arg(path, error));
            return 3;
        }
        long long n = 0;
        // Vertices come first because this call also checks that the piece fits behind the ones
        // before it and returns the n by which the offset moves on.
        const int coordinatesRead = readPieceCoordinates(*this, file.id(), path, base, zone, coordinates, offset,
                                                         vertices, x, y, z, axes, n, reason);
        if (coordinatesRead != 0)
            return coordinatesRead;
        // Fresh for each piece, so that the path of the right file can be put in front of its
        // reason.
        QString why;
        if (!ReadBCAndCells(polygons, grid, file.id(), base, zone, offset, polygonCounts, cellIndex, &why)) {
            Debugger()->Debug(QStringLiteral("Failed reading bc from file: %1").arg(path), DebugLevelHigh, false,
                              false);
            logCgnsReason(path, cgnsError(), DebugLevelHigh);
            setReason(reason, QStringLiteral("%1: %2")
                                  .arg(path, why.isEmpty() ? QStringLiteral("Failed reading bc from file") : why));
            return 3;
        }
        // A failed close is only logged here: all data of the piece has already been copied into
        // the grid.
        if (!file.close())
            Debugger()->Debug(QStringLiteral("Warning: cg_close failed for file: %1 \u2014 %2").arg(path, cgnsError()),
                              DebugLevelHigh, false, false);
        // Moved on only after the cells were read, since those still need the offset of their own
        // piece.
        offset += n;
    }
    // Too many vertices or cells have already failed above, so what arrives here are totals that
    // came out too small. The result stays 0, and the reason is passed on as a note.
    if (offset != vertices || cellIndex != cells) {
        Debugger()->Debug(QStringLiteral("CGNS count mismatch: allocated %1 vertices / %2 cells, read %3 / %4. The "
                                         "zone-count cache is stale for this case.")
                              .arg(vertices)
                              .arg(cells)
                              .arg(offset)
                              .arg(cellIndex),
                          DebugLevelHigh, false, false);
        setReason(reason, QStringLiteral("zone %1 of %2 counts %3 vertices and %4 cells, its files hold %5 "
                                         "vertices and %6 cells of the zone's cell dimension")
                              .arg(zone)
                              .arg(files.join(QStringLiteral(", ")))
                              .arg(vertices)
                              .arg(cells)
                              .arg(offset)
                              .arg(cellIndex));
        // Records that were not filled must not be used as cells: if a mixed zone declares 10
        // cells and its sections hold 8, the count drops to 8.
        if (cellIndex < cells)
            grid->setCellCount(cellIndex);
    }
    return 0;
}

// Reads vertices first to last, counted from 1, into the arrays from offset on. All coordinate
// headers are checked before the first array is read, and each must be double precision; one that
// is not gives 3 with nothing written.
int CGridIO::ReadVerticesCoordinates(int file, int coordinates, int base, int zone, long long first, long long last,
                                     long long offset, double* x, double* y, double* z, QVector<Axis_e> axes) const
{
    for (int c = 1; c <= coordinates; ++c) {
        CGNS_ENUMT(DataType_t) type;
        char name[64] = {0};
        if (cg_coord_info(file, base, zone, c, &type, name) != CG_OK || type != CGNS_ENUMV(RealDouble))
            return 3;
    }
    // An empty piece is a success and needs no read.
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
    // The arrays are found by name, so their order in the file does not matter. Axes not asked for
    // are skipped before their target is looked at, so a caller who wants one axis may pass the
    // same pointer for all three.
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
                             long long offset, PolygonCountTable& polygonCounts, int& cellIndex,
                             QString* reason) const
{
    // The same question was asked when the cells were counted, so the number of records and the
    // way they are filled belong together.
    if (isTypedFormatReader(file, base, zone))
        return ReadBCAndCellsTypedFormat(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex,
                                         reason);
    return ReadBCAndCellsMixedFormat(polygons, grid, file, base, zone, offset, polygonCounts, cellIndex, reason);
}

// Handles each chosen zone in two parts: boundary conditions pick the face sections that become
// polygons, then the cell sections go into one block and get records. Returns false with a reason
// on the first thing it cannot read; polygons and cells already added stay with the caller.
bool CGridIO::ReadBCAndCellsTypedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base,
                                        int zone, long long offset, PolygonCountTable& polygonCounts,
                                        int& cellIndex, QString* reason) const
{
    // Only the base the vertices come from: cells and faces of another base
    // would index vertices the grid does not hold.
    SZoneReading at;
    at.layout = "typed layout";
    at.base = base;
    at.reason = reason;
    int zones = 0;
    if (cg_nzones(file, base, &zones) != CG_OK) {
        at.zone = zone;
        return at.fail(QStringLiteral("the zones cannot be counted (%1)").arg(cgnsError()));
    }
    at.cellDimension = cgnsCellDimension(file, base);
    for (int z = 1; z <= zones; ++z) {
        // A zone number of 1 or more selects that zone alone; a smaller one lets all zones of the
        // base through.
        if (zone >= 1 && z != zone)
            continue;
        at.zone = z;
        at.vertices = zoneVertexCount(file, base, z);
        if (at.vertices < 0)
            return at.fail(QStringLiteral("the zone cannot be read (%1)").arg(cgnsError()));
        QVector<SSectionHeader> headers;
        if (!readZoneHeaders(at, file, headers))
            return false;
        // Boundary faces: every face section (elements below the cell
        // dimension) overlapping a BC's element range belongs to that BC.
        int bcs = 0;
        // A zone without boundary conditions is no error: the loop does not run and only the cells
        // are read.
        if (cg_nbocos(file, base, z, &bcs) != CG_OK)
            return at.fail(QStringLiteral("the boundary conditions cannot be counted (%1)").arg(cgnsError()));
        for (int bc = 1; bc <= bcs; ++bc) {
            // A boundary condition the reader cannot take is left out of the
            // grid's; its cells are read all the same. The import says which
            // were left out (GetLeftOutForUnstructured).
            QString name;
            QString why;
            const CgnsBoco_e readable = cgnsBocoReadable(file, base, z, bc, at.cellDimension, name, &why);
            if (readable == CgnsBoco_e::Unreadable)
                return at.fail(why);
            if (readable == CgnsBoco_e::LeftOut)
                continue;
            // The library writes a point range of the zone's index dimension.
            cgsize_t range[6] = {0, 0, 0, 0, 0, 0};
            int indexDimension = 0;
            if (cg_index_dim(file, base, z, &indexDimension) != CG_OK || indexDimension != 1)
                return at.fail(QStringLiteral("boundary condition \"%1\" belongs to a zone of index dimension %2; only "
                                              "unstructured zones (1) have element ranges")
                                   .arg(name)
                                   .arg(indexDimension));
            if (cg_boco_read(file, base, z, bc, range, nullptr) != CG_OK)
                return at.fail(QStringLiteral("the range of boundary condition \"%1\" cannot be read (%2)")
                                   .arg(name, cgnsError()));
            for (const SSectionHeader& header : headers) {
                // Skips sections that lie wholly before or after the range. For a range of
                // 101-140, the section 1-100 is skipped, while 101-120 and 121-140 are both taken.
                if (header.last < range[0] || header.first > range[1])
                    continue;
                if (isPolyhedral(header.type)) {
                    printPolyhedralMessage();
                    continue;
                }
                // A range may also touch cell sections or higher-order faces; neither gives
                // polygons, and neither is an error.
                if (!isLinearShape(header.type) || cgnsElementDimension(header.type) >= at.cellDimension)
                    continue;
                QVector<cgsize_t> data;
                if (!readConnectivity(file, base, z, header.index, header.type, header.first, header.last, data))
                    return at.failRead(header);
                const int npe = nodesPerElement(header.type);
                const long long elements = header.elements();
                // The header and the stored list are separate statements of the file: 20 elements
                // of QUAD_4 need 80 ids. The test keeps the loops below inside the list.
                if (npe <= 0 || elements < 0 || elements * npe > data.size())
                    return at.failSection(header, QStringLiteral("%1 elements need %2 node ids, the file holds %3")
                                                      .arg(elements)
                                                      .arg(elements * npe)
                                                      .arg(data.size()));
                // All elements are checked before the first polygon is added, so a section with a
                // bad node id leaves none of its polygons in the table.
                for (long long e = 0; e < elements; ++e)
                    if (!at.nodesFit(header, e, data.constData() + e * npe, npe))
                        return false;
                for (long long e = 0; e < elements; ++e)
                    appendPolygon(polygons, polygonCounts, name, data.constData() + e * npe, npe, offset);
            }
        }
        // Cells: the linear sections of the cell dimension, read straight
        // into one block.
        long long total = 0;
        for (const SSectionHeader& header : headers) {
            if (!isCellType(header.type, at.cellDimension))
                continue;
            cgsize_t size = 0;
            if (cg_ElementDataSize(file, base, z, header.index, &size) != CG_OK || size < 0)
                return at.failRead(header);
            // The sum is tested after each section, so the block allocated below is never larger
            // than what the file could hold.
            total += size;
            if (!CCgnsFile::canHold(file, total, 4))
                return at.failSection(header, QStringLiteral("%1 node ids are more than the file can hold").arg(total));
        }
        // A zone without readable cells fails the load, even if its boundary faces were read.
        if (total == 0)
            return at.noCells(headers);
        // One block for the whole zone, sized in advance: the cell records point into it, so it
        // cannot grow while they are being made.
        qint64* block = grid->allocateCellsConnectivityBlock(total);
        if (!block)
            return at.fail(QStringLiteral("no memory for %1 node ids").arg(total));
        long long pos = 0;
        for (const SSectionHeader& header : headers) {
            if (isPolyhedral(header.type)) {
                printPolyhedralMessage();
                continue;
            }
            if (!isCellType(header.type, at.cellDimension))
                continue;
            QVector<cgsize_t> data;
            if (!readConnectivity(file, base, z, header.index, header.type, header.first, header.last, data))
                return at.failRead(header);
            const int npe = nodesPerElement(header.type);
            const long long elements = header.elements();
            // The last test guards the block: its size was summed from the sizes asked for
            // earlier, and the copy must stay within that sum.
            if (npe <= 0 || elements < 0 || elements * npe > data.size() || pos + elements * npe > total)
                return at.failSection(header, QStringLiteral("%1 elements need %2 node ids, the file holds %3")
                                                  .arg(elements)
                                                  .arg(elements * npe)
                                                  .arg(data.size()));
            // The ids are checked while they are still numbered from 1, because addCell lowers
            // them in place.
            for (long long e = 0; e < elements; ++e)
                if (!at.nodesFit(header, e, data.constData() + e * npe, npe))
                    return false;
            // Copied value by value, as the library's id type may be narrower than the 64-bit ids
            // of the grid.
            std::copy(data.constBegin(), data.constBegin() + elements * npe, block + pos);
            for (long long e = 0; e < elements; ++e)
                if (!addCell(grid, cellIndex, block + pos + e * npe, npe, header.type, offset))
                    return at.cellsOverflow(grid, header);
            // The next section starts right behind this one. Polyhedral and boundary sections were
            // skipped above and take up no room.
            pos += elements * npe;
        }
    }
    return true;
}

// Works in two passes over one zone. The first reads and checks every section and turns those
// without cells into polygons; the second copies the kept cell sections into one block and makes
// the records. No cell is added before all sections have passed. Boundary conditions of the file
// are not looked at in this layout.
bool CGridIO::ReadBCAndCellsMixedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                                        long long offset, PolygonCountTable& polygonCounts, int& cellIndex,
                                        QString* reason) const
{
    SZoneReading at;
    at.layout = "mixed layout";
    at.base = base;
    at.zone = zone;
    at.reason = reason;
    at.vertices = zoneVertexCount(file, base, zone);
    if (at.vertices < 0)
        return at.fail(QStringLiteral("the zone cannot be read (%1)").arg(cgnsError()));
    at.cellDimension = cgnsCellDimension(file, base);
    QVector<SSectionHeader> headers;
    if (!readZoneHeaders(at, file, headers))
        return false;

    // Every section is read and checked once. Sections holding elements of
    // the cell dimension keep their connectivity for the cells; the others
    // are boundary patches named after their section.
    struct SCellSection
    {
        SSectionHeader header;
        QVector<cgsize_t> data;
    };
    QVector<SCellSection> cellSections;
    // Counts list entries, not nodes: type codes and lower-dimensional elements inside the cell
    // sections are included, since the second pass copies the lists whole.
    long long cellData = 0;
    for (const SSectionHeader& header : headers) {
        QVector<cgsize_t> data;
        if (!readConnectivity(file, base, zone, header.index, header.type, header.first, header.last, data))
            return at.failRead(header);
        const bool mixed = header.type == CGNS_ENUMV(MIXED);
        if (!mixed && isPolyhedral(header.type))
            printPolyhedralMessage();
        const int fixedNpe = mixed ? 0 : nodesPerElement(header.type);
        // A polyhedral section that is not empty ends the load here, after the message above. In
        // the typed layout such a section is only skipped.
        if (!mixed && !data.isEmpty() && fixedNpe <= 0)
            return at.failSection(header, QStringLiteral("elements of this type cannot be read"));
        // 10 ids of TRI_3 leave a remainder of 1 and are refused. The lower bound of 1 avoids a
        // division by zero for an empty section whose type has no node count.
        if (!mixed && data.size() % std::max(fixedNpe, 1) != 0)
            return at.failSection(header, QStringLiteral("%1 node ids are no whole number of %2-node elements")
                                              .arg(data.size())
                                              .arg(fixedNpe));
        // Walk the elements: each must have a known size, lie inside the
        // list and name existing vertices.
        bool holdsCells = false;
        long long element = 0;
        // For TETRA_4, 1, 2, 3, 4, TRI_3, 1, 2, 3 with its nine entries, the nodes start at 1 and
        // the walk moves to 1 + 4 = 5; there they start at 6 and the walk ends at 6 + 3 = 9. Every
        // accepted element has at least one node, so the walk advances.
        for (int walk = 0; walk < data.size(); ++element) {
            const int code = mixed ? int(data[walk]) : header.type;
            if (isPolyhedral(code))
                printPolyhedralMessage();
            const int npe = mixed ? nodesPerElement(code) : fixedNpe;
            const int start = walk + (mixed ? 1 : 0);
            if (npe <= 0)
                return at.failSection(header, QStringLiteral("element %1 has the type code %2, which has no fixed "
                                                             "node count")
                                                  .arg(header.first + element)
                                                  .arg(code));
            // Has to come before nodesFit, which reads npe ids from start on.
            if (start + npe > data.size())
                return at.failSection(header, QStringLiteral("element %1 (%2) needs %3 node ids, the file holds %4 "
                                                             "after it: the section is cut short")
                                                  .arg(header.first + element)
                                                  .arg(typeName(code))
                                                  .arg(npe)
                                                  .arg(data.size() - start));
            if (!at.nodesFit(header, element, data.constData() + start, npe))
                return false;
            // One element of the cell dimension makes the whole section a cell section. Faces
            // stored in it become neither polygons nor cells.
            holdsCells = holdsCells || cgnsElementDimension(code) == at.cellDimension;
            walk = start + npe;
        }
        if (holdsCells) {
            cellData += data.size();
            cellSections.append({header, data});
            continue;
        }
        // Indexing creates the entries, so an empty section still appears among the boundary
        // names, with no polygons and the count 0.
        polygons[header.name];
        polygonCounts[header.name];
        // The same walk as above without its tests: the section has passed them, so each element
        // has a known size and ends inside the list.
        for (int walk = 0; walk < data.size();) {
            const int start = walk + (mixed ? 1 : 0);
            const int npe = mixed ? nodesPerElement(data[walk]) : fixedNpe;
            appendPolygon(polygons, polygonCounts, header.name, data.constData() + start, npe, offset);
            walk = start + npe;
        }
    }
    if (cellSections.isEmpty())
        return at.noCells(headers);

    // Cells: the elements of the cell dimension of those sections, in file
    // order, in one block.
    qint64* block = grid->allocateCellsConnectivityBlock(cellData);
    // A null block ends the load before any record is made.
    if (!block)
        return at.fail(QStringLiteral("no memory for %1 node ids").arg(cellData));
    long long pos = 0;
    for (const SCellSection& section : cellSections) {
        const SSectionHeader& header = section.header;
        const QVector<cgsize_t>& data = section.data;
        qint64* nodes = block + pos;
        // The lists are copied with their type codes. The records point at the nodes behind each
        // code, so the codes stay in the block unused.
        std::copy(data.constBegin(), data.constEnd(), nodes);
        pos += data.size();
        const bool mixed = header.type == CGNS_ENUMV(MIXED);
        for (int walk = 0; walk < data.size();) {
            const int code = mixed ? int(data[walk]) : header.type;
            const int npe = nodesPerElement(code);
            const int start = walk + (mixed ? 1 : 0);
            // Moved on before the type is tested, so that the continue below cannot stall the
            // loop.
            walk = start + npe;
            if (!isCellType(code, at.cellDimension))
                continue;
            // The zone header declares the cell count in this layout, and its sections may hold
            // more. Testing here gives the overflow its own log entry and means that addCell below
            // cannot refuse.
            if (cellIndex >= grid->getCellCount()) {
                Debugger()->Debug(QStringLiteral("CGNS cell overflow: cell %1 exceeds the %2 cells allocated")
                                      .arg(cellIndex)
                                      .arg(grid->getCellCount()),
                                  DebugLevelHigh, false, false);
                return at.cellsOverflow(grid, header);
            }
            addCell(grid, cellIndex, nodes + start, npe, code, offset);
        }
    }
    return true;
}

// Opens the file just for its number of coordinate arrays. Returns 0, 3 when it cannot be opened
// or closed, or 5 when it has fewer than three arrays or they cannot be counted.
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

// Reads the wanted axes of one zone from all files, one behind the other, and notes in offsets
// where each file's vertices start. Stops at the first file that fails and returns its result;
// what was read before stays in the arrays and in the map.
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
        // A negative capacity means that the caller gives no limit; the arrays must then be large
        // enough for all files.
        const long long bound = capacity >= 0 ? capacity : std::numeric_limits<long long>::max();
        const int read =
            readPieceCoordinates(*this, file.id(), path, base, zone, coordinates, offset, bound, x, y, z, axes, n);
        if (read != 0)
            return read;
        // Noted before the offset moves on, so it is the index of the file's first vertex: files
        // of 100 and 50 vertices get 0 and 100.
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
    // Memory comes first, so a refusal gives 2 before any file is opened. An empty file list is
    // noticed only afterwards, when the grid already has its new size.
    if (!grid->allocateMemory(vertices)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(vertices), DebugLevelHigh, false,
                          false);
        return 2;
    }
    if (files.isEmpty())
        return 3;
    int coordinates = 0;
    // The coordinate count of the first file is used for all files. Any failure to get it is
    // returned as 5.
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

// Lists the fields of the first solution in the first zone of the first base, the same place from
// which ReadScalarValues takes the values. The list is empty when the file cannot be opened or has
// no such solution.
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
        // A failed close discards the names that were already read.
        return QStringList();
    }
    return names;
}

// Allocates the array itself and leaves it to the caller, who must free it with delete[]. It can
// be set even when the result is false: then it holds what was read, with zeros elsewhere, so the
// caller has to look at the pointer and not only at the result.
bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values,
                               long long& count) const
{
    std::lock_guard<std::recursive_mutex> lock(cgnsIOMutex());
    *values = nullptr;
    count = 0;
    if (files.isEmpty())
        return false;
    int coordinates = 0;
    // Not a failure yet: only the X, Y and Z branch uses the number.
    if (GetCoordinatesFromFile(files.first(), coordinates, 1, 1) != 0)
        coordinates = 0;
    long long cells = 0;
    // Count is filled even when this fails, with the vertices of the files before the failing one.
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
    // Files without vertices are a success with a null array, so a true result does not promise
    // memory.
    if (counted && count == 0)
        return true;
    // When counting failed, the files before the failing one are still read
    // (the reading stops at that file) and the result is false.
    if (name == QLatin1String("X") || name == QLatin1String("Y") || name == QLatin1String("Z")) {
        // These three names mean the coordinates of the vertices and are not looked up among the
        // fields of the solution.
        const Axis_e axis = name == QLatin1String("X") ? AXIS_X : name == QLatin1String("Y") ? AXIS_Y : AXIS_Z;
        QMap<QString, long long> offsets;
        // Only one axis is asked for, so just one of the three equal pointers is written through.
        // The count is passed as the limit of the array.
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
        // A piece without vertices is skipped, as the range 1 to 0 cannot be read. The values are
        // requested as double, whatever precision the field is stored in.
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
    // All files read, but still false if counting had failed, for instance when a later file
    // changed between the two steps.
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
        // If counting fails or there are no vertices, the grid keeps its points and the scalar
        // values are read all the same.
        if (GetTotalNodesAmount(vertices, cells, files, 1, 1) == 0
            && GetCoordinatesFromFile(files.first(), coordinates, 1, 1) == 0 && vertices > 0) {
            // One allocation holds the three axes one behind the other: with 100 vertices, x
            // starts at 0, y at 100 and z at 200. If the memory is refused the pointer is null and
            // the points are not replaced.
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
    // Runs whatever became of the vertices, and its result alone is returned; a failed refill
    // shows up at most in the log.
    return ReadScalarValues(files, name, values, count);
}
