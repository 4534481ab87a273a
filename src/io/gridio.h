// CGridIO reads grid files. This part recognises them: it gives every grid
// file a FileType_e (Plot3D variants by size-exact probing of their headers,
// CGNS through the CGNS library, StarCD ASCII vertex files), answers the
// flags of each type, lists the block dimensions of structured files and
// inspects transient file series. Results are cached per path in the grid
// registry.
#pragma once

#include "core/datapack.h"
#include "core/ivector3d.h"
#include "model/gridenums.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

class IGrid;

class CGridIO : public QObject
{
    Q_OBJECT

public:
    CGridIO();
    ~CGridIO() override;

    // Detection; 0 when nothing fits or the family was not asked for.
    static FileType_e getFileType(const QString& path, bool structured, bool unstructured);
    static bool IsType(const QString& path, FileType_e type);
    static bool isTypeRequested(FileType_e type, bool structured, bool unstructured);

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

    // Block dimensions of a structured grid file, in file order.
    static QVector<IVector3D> getGridDimensionList(const QString& path);
    static IVector3D getGridDimension(const QString& path, long long index);
    static QVector<IVector3D> getCgnsStructuredGridList(const QString& path);

    // "FileType", "IsValid", "IsTransient", "TransientFileList" and
    // "TransientTimeCodeList" of a file.
    static CDataPack getFileInfo(const QString& path);

    // Held around every call into the CGNS library.
    static QRecursiveMutex& cgnsIOMutex();

    // Coordinates of one structured block, or of an unstructured grid, read
    // into the grid: 0 loaded, 2 out of memory, 3 failed.
    int loadStructuredGrid(IGrid* grid) const;
    int loadUnstructuredGrid(IGrid* grid) const;
};

bool IsCGNSFile(const QString& path);
bool IsFvlayoutFile(const QString& path);
