// CGridIOAdapter makes CGridIO available to the grid classes as their reader
// service: file types, precisions and coordinate loading.
#pragma once

#include "model/gridioservice.h"

class CGridIOAdapter : public IGridIOService
{
public:
    FileType_e getFileType(const QString& fileName, bool structured, bool unstructured) override;
    Precision_e Precision(FileType_e type) override;
    int loadStructuredGrid(IGrid* grid) override;
    int loadUnstructuredGrid(IGrid* grid) override;
};

// The adapter of the process.
CGridIOAdapter* GridIOAdapter();
