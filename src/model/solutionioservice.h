// ISolutionIOService is what solution objects need of the solution file
// readers: the file type of a path, the precision of a type and the loading
// of values. The readers implement it and install it at start-up with
// setSolutionIOService, so that the solution classes never depend on them.
#pragma once

#include "model/gridenums.h"

#include <QString>
#include <QStringList>

class IGrid;
class IStructredSolution;
class CSolutionCGNS;

class ISolutionIOService
{
public:
    virtual ~ISolutionIOService() = default;

    virtual FileType_e getFileType(const QString& path) = 0;
    virtual Precision_e Precision(FileType_e type) = 0;
    // 0 loaded, 2 out of memory, 3 failed, 5 not supported.
    virtual int loadStructured(IStructredSolution* solution) = 0;
    virtual int loadUnstructured(CSolutionCGNS* solution, IGrid* grid) = 0;
    // Values of one field over an unstructured CGNS file list (the vertices
    // of zone 1 of base 1, summed); -1 when the files cannot be counted.
    virtual long long countUnstructuredValues(const QStringList& files) = 0;
};

// The installed reader service, or null before installation.
void setSolutionIOService(ISolutionIOService* service);
ISolutionIOService* solutionIOService();
