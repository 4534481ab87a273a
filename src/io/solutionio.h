// CSolutionIO reads solution files. It gives a solution file its FileType_e
// (structured CGNS, or one of the Plot3D Q, function, B and G variants found
// by size-exact probing of the headers), answers the block sizes, number of
// solutions and Q parameters of a file, and loads one variable of one block
// into a solution's storage. Classification results are cached per path in
// the solution registry.
#pragma once

#include "io/taskcreator.h"
#include "core/filerefusal.h"
#include "core/ivector3d.h"
#include "model/gridenums.h"

#include <QString>
#include <QVector>

class CSolutionCGNS;
class IGrid;
class IStructredSolution;

class CSolutionIO : public CTaskCreator
{
    Q_OBJECT

public:
    CSolutionIO();
    ~CSolutionIO() override;

    // 42 or 49-112; 0 when nothing fits.
    static FileType_e getFileType(const QString& path);
    static bool IsType(const QString& path, FileType_e type);
    // Why no Plot3D solution layout of the wanted kind (a Q file, a function
    // file, or any solution file) fits the file, for a file whose detection
    // gave 0, in the file's terms (CFileRefusal): that it is empty; why a
    // file that announces a CGNS file cannot be read as one (then *kind is
    // set to a CGNS file); that ASCII solution files and
    // OVERFLOW-style Q files are not read; else the nearest layout's size
    // against the file's, or the refusal of the layout that came furthest.
    // With the blocks of the grid the file goes with, a layout whose header
    // gives those blocks is the nearest one, ahead of any other reading.
    static QString refusalReason(const QString& path,
                                 CFileRefusal::Kind_e wanted = CFileRefusal::KIND_PLOT3D_SOLUTION,
                                 CFileRefusal::Kind_e* kind = nullptr,
                                 const QVector<IVector3D>& gridBlocks = QVector<IVector3D>());

    static bool is3DFile(FileType_e type);
    static bool isMultiZone(FileType_e type);
    static Precision_e Precision(FileType_e type);
    static bool isUnformatted(FileType_e type);
    static bool isQFile(FileType_e type);
    static bool isFFile(FileType_e type);
    static bool isBFile(FileType_e type);
    static bool isGFile(FileType_e type);

    // Probes; on success the detected layout goes to the grid registry's
    // format map.
    static bool IsFileBinary(const QString& path, Precision_e precision, bool multi, bool q, bool f, bool b, bool g,
                             bool is3D);
    static bool IsFileUnformatted(const QString& path, Precision_e precision, bool multi, bool q, bool f, bool b,
                                  bool g, bool is3D);

    // I, J, K of every block; empty when the file cannot be read.
    static QVector<IVector3D> getGridDimensionList(const QString& path);
    // One block's entry, (0, 0, 0) outside the list.
    static IVector3D getGridDimension(const QString& path, long long block);
    // Number of solutions (variables) per point; 0 for no solution file.
    static long long getSolutionCount(const QString& path);
    // A Q file block's Mach number, angle of attack, Reynolds number and
    // time into out[0..3] (cleared first); false for other files.
    static bool getQParameters(const QString& path, long long block, double* out);

    // Loads the solution's variable of its block: 0, 2 (out of memory) or 3.
    int LoadStructred(IStructredSolution* solution);
    // A slot of an ASCII Plot3D grid file of the type: X, Y, Z (zero in a
    // planar file) and 3, the all-visible iblank.
    int loadAsciiGridSlot(IStructredSolution* solution, const QString& path, FileType_e gridType);
    int loadStructuredCgnsSolution(IStructredSolution* solution, const QString& path, long long block,
                                   long long slot, const IVector3D& sizes, Precision_e precision);
    // One field of an unstructured CGNS zone over the solution's files,
    // optionally refilling the grid's vertices from them (CGridIO's
    // ReadScalarValues): 0, 2 (out of memory), 3 (a file could not be read;
    // the solution stays empty) or 5 when the solution names no file.
    int LoadUnstructred(CSolutionCGNS* solution);
    int LoadUnstructred(CSolutionCGNS* solution, IGrid* grid);

    // Status of the last task this reader started.
    TaskStatus_e getStatus() const { return m_status; }

public slots:
    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override;

private:
    TaskStatus_e m_status = TASK_PENDING;
};
