// CSolutionIOAdapter: forwards the solution classes' reader calls to CSolutionIO.
#include "io/solutionioadapter.h"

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

CSolutionIOAdapter* SolutionIOAdapter()
{
    static CSolutionIOAdapter adapter;
    return &adapter;
}
