// CGridIO reads and writes grid files. It gives every grid file a FileType_e
// (Plot3D variants by size-exact probing of their headers, CGNS through the
// CGNS library, StarCD ASCII vertex files), answers the flags of each type,
// lists the block dimensions of structured files, inspects transient file
// series, reads structured blocks (Plot3D and CGNS) into grids, lists the
// zones of CGNS files and writes grids as Plot3D files. Detection results are
// cached per path in the grid registry.
#pragma once

#include "core/coreenums.h"
#include "core/datapack.h"
#include "core/filerefusal.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "io/cgnsstructuredinfo.h"
#include "io/cgnsstructuredzone.h"
#include "io/taskcreator.h"
#include "model/gridenums.h"
#include "model/taskstatus.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <mutex>
#include <QString>
#include <QVector>

#include <functional>

class IGrid;
class CUnstructuredGrid;

class CGridIO : public CTaskCreator
{
    Q_OBJECT

public:
    CGridIO();
    ~CGridIO() override;

    // Detection; 0 when nothing fits or the family was not asked for.
    static FileType_e getFileType(const QString& path, bool structured, bool unstructured);
    static bool IsType(const QString& path, FileType_e type);
    static bool isTypeRequested(FileType_e type, bool structured, bool unstructured);
    // Why no Plot3D grid layout fits the file, for a file whose detection
    // gave 0, in the file's terms (CFileRefusal): that it is empty; for a
    // file that announces a CGNS file, why it cannot be read as one (then
    // *kind is set to a CGNS file); the reason of the ASCII layout
    // that came furthest when the file reads as text; else the nearest
    // binary or unformatted layout's size against the file's.
    static QString refusalReason(const QString& path, CFileRefusal::Kind_e* kind = nullptr);
    // For a file that announces a CGNS file (its name or first bytes,
    // CCgnsFileCheck::announcesCgns): why it cannot be read as one, the one
    // reason every reader gives for it (a header damaged or cut short, its
    // check's verdict, the library's refusal); empty for any other file and
    // for a CGNS file that opens.
    static QString cgnsRefusal(const QString& path);

    // Flags of a type.
    static bool isStructured(FileType_e type);
    static bool is3D(FileType_e type);
    static bool isMultiZone(FileType_e type);
    static Precision_e Precision(FileType_e type);
    static bool isIBlank(FileType_e type);
    static bool isBinary(FileType_e type);
    static bool isUnformatted(FileType_e type);
    static bool isASCII(FileType_e type);

    // Probes; a successful Plot3D probe stores its layout in the grid
    // registry's format map (the ASCII probe records block offsets instead).
    static bool IsFileStructuredBinary(const QString& path, Precision_e precision, bool multi, bool is3D,
                                       bool iblank);
    static bool IsFileStructuredUnformatted(const QString& path, Precision_e precision, bool multi, bool is3D,
                                            bool iblank);
    static bool IsFileStructuredASCII(const QString& path, bool multi, bool is3D);
    static bool IsFileUnstructuredASCII(const QString& path);
    static bool IsFileUnstructuredBinary(const QString& path, Precision_e precision);
    static bool IsFileUnstructuredUnformatted(const QString& path, Precision_e precision);

    // Length of the fixed-width lines of a StarCD vertex file (64 or 65
    // bytes, line end included); 0 when the size fits neither.
    static int StarCDLineLength(const QString& path);
    // Why the file is not a StarCD vertex file, judged from its size and
    // first line, in its own terms; empty when it is one.
    static QString starCDVertexRefusal(const QString& path);

    // Block dimensions of a structured grid file, in file order.
    static QVector<IVector3D> getGridDimensionList(const QString& path);
    static IVector3D getGridDimension(const QString& path, long long index);
    static QVector<IVector3D> getCgnsStructuredGridList(const QString& path);

    // "FileType", "IsValid", "IsTransient", "TransientFileList" and
    // "TransientTimeCodeList" of a file.
    static CDataPack getFileInfo(const QString& path);

    // Held around every call into the CGNS library.
    static std::recursive_mutex& cgnsIOMutex();

    // Coordinates of one structured block, or of an unstructured grid, read
    // into the grid: 0 loaded, 2 out of memory, 3 failed.
    int loadStructuredGrid(IGrid* grid) const;
    int loadUnstructuredGrid(IGrid* grid) const;
    // One zone of a structured CGNS file (the grid's block index counts the
    // file's structured zones); zones of index dimension 2 are refused.
    int LoadStructuredCGNS(IGrid* grid) const;
    // One block of an ASCII Plot3D grid, read from the offset the ASCII probe
    // recorded.
    int LoadStructuredASCII(IGrid* grid) const;
    // Reads count values of one block of an ASCII Plot3D grid of the type,
    // after the first skip values of the block (its X values, then Y, then
    // Z), handing each to put with its position among the read ones. Empty
    // when all were read, else why not.
    static QString readAsciiGridValues(const QString& path, FileType_e type, long long block, long long skip,
                                       long long count, const std::function<void(long long, double)>& put);
    // Coordinates of single points (IJK from 1) of one block of a binary or
    // unformatted Plot3D grid, read without loading the block; ok is true
    // when every point was read.
    QVector<DVector3D> loadStructuredGrid(const QString& path, long long block, const QVector<IVector3D>& points,
                                          bool& ok) const;
    DVector3D loadStructuredGrid(const QString& path, long long block, const IVector3D& point, bool& ok) const;

    // Why the last load of a grid from this path failed, or why it loaded
    // other cells than the file declares; empty after a clean load (or when
    // none ran).
    static QString getLoadFailure(const QString& path);

    // Writes the grids as a multi-block 3D Plot3D grid (record markers and
    // precision from the type), each restricted to firstIJK[i]..lastIJK[i]
    // where the lists have an entry i. True when everything was written; the
    // file is replaced only then.
    bool Write(const QString& path, FileType_e type, QVector<IGrid*> grids, QVector<IVector3D> firstIJK,
               QVector<IVector3D> lastIJK);
    // Writes planar grids revolved about an axis in steps (a positive
    // multiple of 4) as a multi-block 3D Plot3D grid.
    bool Write(const QString& path, FileType_e type, QVector<IGrid*> grids, Axis_e axis, long long steps);
    // Status of the last write: 0 done, 1 aborted, 2 out of memory, 3
    // failed, 6 still pending.
    TaskStatus_e getStatus() const { return m_status; }
    // Why the last Write of a whole-block grid file failed at the file (the
    // system's reason); empty when it did not get that far.
    QString getWriteFailure() const { return m_writeFailure; }

    // CGNS access. The operations marked "locks" take cgnsIOMutex()
    // themselves; the others expect the caller to hold it.
    // Opens the file for reading (through CCgnsFile) and hands its index to
    // the caller, who closes it with cg_close.
    bool OpenFile(int* fileIndex, const QString& path) const;
    // True when no element section of the zone is MIXED.
    bool isTypedFormatReader(int file, int base, int zone) const;
    int GetSectionsAmount(int file, int base, int zone) const;
    // True when the count was read and is at least 3.
    bool GetCoordinatesAmount(int file, int base, int zone, int* count) const;
    // name must hold at least 33 characters.
    bool ReadSection(int file, int base, int zone, int section, char* name) const;
    bool ReadZoneCountsFromOpenFile(int file, int base, int zone, long long& vertices, long long& cells,
                                    int& coordinates) const;
    // Stores the counts of every unstructured zone in the zone-count cache.
    void HarvestCgnsZoneCounts(int file, const QString& path) const;
    // Sums one zone over files through the zone-count cache (locks): 0, 3,
    // or 5 when the first file's zone has fewer than three coordinates.
    int GetTotalNodesAmount(long long& vertices, long long& cells, int& coordinates, QStringList files, int base,
                            int zone) const;
    // The same sums read from each file without the cache (locks): 0 or 3.
    int GetTotalNodesAmount(long long& vertices, long long& cells, QStringList files, int base, int zone) const;
    static QVector<SCgnsStructuredZone> getCgnsStructuredZoneListForOpenFile(int file);
    // Locks; empty when the file cannot be opened.
    static QVector<SCgnsStructuredZone> getCgnsStructuredZoneList(const QString& path);
    // Union of the field names of the first flow solutions of all structured
    // zones, in order of first appearance.
    static QStringList getCgnsStructuredFieldNamesForOpenFile(int file);
    static QStringList getCgnsStructuredFieldNames(const QString& path);
    // Field names of one structured zone (index into the zone list).
    static QStringList getCgnsStructuredFieldNamesForOpenFile(int file, long long zoneIndex);
    static QStringList getCgnsStructuredFieldNames(const QString& path, long long zoneIndex);
    // Locks; also stores the zone sizes in the grid registry's dimension cache.
    static SCgnsStructuredInfo getCgnsStructuredInfo(const QString& path);
    // Locks; true when some zone has a flow solution.
    bool HasFlowSolution(const QString& path) const;

    // Unstructured grids. Load results: 0 loaded, 2 out of memory, 3 failed,
    // 5 not supported. Polygon tables map a boundary name to its polygons
    // (absolute 0-based vertex indices) and to how many it holds.
    // The cells of a zone are the elements whose dimension is the cell
    // dimension of its base (volumes in a 3D zone, faces in a 2D one), in
    // file order; in the mixed layout the other sections are the boundary
    // patches, in the typed layout the BC_t nodes name the faces. Cells,
    // boundaries and vertices come from the same base. The readers' reason
    // argument, when given, receives why a read failed (layout, section,
    // expected and found counts, the library's text); a load keeps it for
    // getLoadFailure, also when it read fewer cells than the zone declares.
    using PolygonTable = QHash<QString, QVector<QVector<long long>>>;
    using PolygonCountTable = QHash<QString, long long>;
    // A ".cgns" path or a FieldView layout listing the pieces of one case
    // (locks).
    int LoadUnstructuredCGNS(CUnstructuredGrid* grid) const;
    // Boundary faces and their vertices of a StarCD ASCII vertex file and
    // the boundary file beside it.
    int LoadUnstructuredStarCDASCII(IGrid* grid) const;
    int ReadVerticesAndCells(CUnstructuredGrid* grid, const QStringList& files, int base, int zone, int coordinates,
                             long long vertices, long long cells, double* x, double* y, double* z,
                             const QVector<Axis_e>& axes, PolygonTable& polygons,
                             PolygonCountTable& polygonCounts, QString* reason = nullptr) const;
    int ReadVerticesCoordinates(int file, int coordinates, int base, int zone, long long first, long long last,
                                long long offset, double* x, double* y, double* z, QVector<Axis_e> axes) const;
    bool ReadBCAndCellsTypedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                                   long long offset, PolygonCountTable& polygonCounts, int& cellIndex,
                                   QString* reason = nullptr) const;
    bool ReadBCAndCellsMixedFormat(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                                   long long offset, PolygonCountTable& polygonCounts, int& cellIndex,
                                   QString* reason = nullptr) const;
    bool ReadBCAndCells(PolygonTable& polygons, CUnstructuredGrid* grid, int file, int base, int zone,
                        long long offset, PolygonCountTable& polygonCounts, int& cellIndex,
                        QString* reason = nullptr) const;
    int GetCoordinatesFromFile(QString path, int& coordinates, int base, int zone) const;
    // capacity: the values each array holds (a file that would run past it
    // fails the read); -1 leaves it unchecked.
    int ReadVerticesCoordinatesFrom(QStringList files, int base, int zone, int coordinates,
                                    QMap<QString, long long>& offsets, double* x, double* y, double* z,
                                    QVector<Axis_e> axes, long long capacity = -1) const;
    int ReadVertices(IGrid* grid, long long vertices, QStringList files, int base, int zone,
                     QMap<QString, long long>& offsets) const;

    // Names and values in unstructured CGNS files. The BC names of a typed
    // zone are the names of the BC_t nodes its reader takes (over face
    // elements given as an element range; others are left out of the grid),
    // those of a mixed zone the names of its sections that hold no cells (no
    // element of the base's cell dimension).
    // Adds the BC names of every zone; a first look at the file also caches
    // its type, the counts of its zones and its case metadata (locks).
    void GetBCNamesForUnstructured(const QString& path, QSet<QString>& names) const;
    // 0, or 3 when a library call fails (the names found so far stay).
    int ReadBCNamesFromOpenFile(int file, QSet<QString>& names) const;
    int ReadBCNames(const QString& path, QSet<QString>& names) const;
    // Zone number to zone name over all bases (a later base overwrites the
    // numbers of an earlier one); empty when the file cannot be opened.
    QMap<int, QString> GetZoneNamesForUnstructured(const QString& path) const;
    void GetBCNamesForUnstructuredZone(const QString& path, int zone, QSet<QString>& names) const;
    // What the grid's reader leaves out of an unstructured CGNS file, as the
    // words after "<file>: " ("boundary conditions "East" and "West" are
    // located at Vertex; only boundary conditions over ... can be read"):
    // the boundary conditions of typed zones it cannot take and the sections
    // of polyhedral elements. Empty when nothing is left out or the file does
    // not open.
    QString GetLeftOutForUnstructured(const QString& path) const;
    // Field names of flow solution 1 of zone 1 of base 1, in file order.
    QStringList GetScalarNamesForUnstructured(const QString& path) const;
    QStringList ReadScalarNames(const QString& path) const;
    // One scalar (a field of flow solution 1, or "X", "Y", "Z" for the
    // coordinates) of zone 1 of base 1 over the files, concatenated in file
    // order. *values is a zero-filled array of count doubles that the caller
    // frees with delete[] (null when count is 0 or the allocation failed);
    // false when a file could not be read, with what was read in place.
    bool ReadScalarValues(const QStringList& files, const QString& name, double** values, long long& count) const;
    // The same after rewriting the grid's vertices from the files, which
    // happens only when the grid holds exactly their vertex count.
    bool ReadScalarValues(const QStringList& files, const QString& name, double** values, long long& count,
                          IGrid* grid) const;

    int GetIndexBase() const { return 1; }
    int GetIndexZone() const { return 1; }

public slots:
    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override;

private:
    TaskStatus_e m_status = TASK_PENDING;
    QString m_writeFailure;
};

bool IsCGNSFile(const QString& path);
bool IsFvlayoutFile(const QString& path);
