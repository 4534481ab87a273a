// CSolutionIOAdapter: forwards the solution classes' reader calls to CSolutionIO.
#include "io/solutionioadapter.h"

#include "io/gridio.h"
#include "io/solutionio.h"

FileType_e CSolutionIOAdapter::getFileType(const QString& path)
{
    return CSolutionIO::getFileType(path);
}

Precision_e CSolutionIOAdapter::Precision(FileType_e type)
{
    return CSolutionIO::Precision(type);
}

int CSolutionIOAdapter::loadStructured(IStructredSolution* solution)
{
    CSolutionIO reader;
    return reader.LoadStructred(solution);
}

int CSolutionIOAdapter::loadUnstructured(CSolutionCGNS* solution, IGrid* grid)
{
    CSolutionIO reader;
    return grid ? reader.LoadUnstructred(solution, grid) : reader.LoadUnstructred(solution);
}

long long CSolutionIOAdapter::countUnstructuredValues(const QStringList& files)
{
    if (files.isEmpty())
        return -1;
    // Through the zone-count cache first, so that a case whose files were
    // already counted is not opened again.
    CGridIO reader;
    long long vertices = 0;
    long long cells = 0;
    int coordinates = 0;
    if (reader.GetTotalNodesAmount(vertices, cells, coordinates, files, 1, 1) == 0)
        return vertices;
    vertices = 0;
    cells = 0;
    return reader.GetTotalNodesAmount(vertices, cells, files, 1, 1) == 0 ? vertices : -1;
}

CSolutionIOAdapter* SolutionIOAdapter()
{
    static CSolutionIOAdapter adapter;
    return &adapter;
}
