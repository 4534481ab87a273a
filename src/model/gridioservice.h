// IGridIOService is what grid objects need of the grid file readers: the file
// type of a path, the precision of a type and the loading of coordinates. The
// readers implement it and install it at start-up with setGridIOService, so
// that the grid classes never depend on the reader code.
#pragma once

#include "model/gridenums.h"

#include <QString>

class IGrid;

class IGridIOService
{
public:
    virtual ~IGridIOService() = default;

    virtual FileType_e getFileType(const QString& fileName, bool structured, bool unstructured) = 0;
    virtual Precision_e Precision(FileType_e type) = 0;
    // 0 loaded, 2 out of memory, 3 failed.
    virtual int loadStructuredGrid(IGrid* grid) = 0;
    virtual int loadUnstructuredGrid(IGrid* grid) = 0;
};

// The installed reader service, or null before installation.
void setGridIOService(IGridIOService* service);
IGridIOService* gridIOService();
