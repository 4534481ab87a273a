// CGridIOAdapter: forwards the grid classes' reader calls to CGridIO.
#include "io/gridioadapter.h"

#include "io/gridio.h"

FileType_e CGridIOAdapter::getFileType(const QString& fileName, bool structured, bool unstructured)
{
    return CGridIO::getFileType(fileName, structured, unstructured);
}

Precision_e CGridIOAdapter::Precision(FileType_e type)
{
    return CGridIO::Precision(type);
}

int CGridIOAdapter::loadStructuredGrid(IGrid* grid)
{
    // A reader is made for this one call, and its result code goes back to the caller unchanged.
    CGridIO reader;
    return reader.loadStructuredGrid(grid);
}

int CGridIOAdapter::loadUnstructuredGrid(IGrid* grid)
{
    CGridIO reader;
    return reader.loadUnstructuredGrid(grid);
}

CGridIOAdapter* GridIOAdapter()
{
    // Built on the first call and kept until the process ends, so callers share one adapter and
    // must not delete it.
    static CGridIOAdapter adapter;
    return &adapter;
}
