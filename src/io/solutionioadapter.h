// CSolutionIOAdapter makes CSolutionIO available to the solution classes as
// their reader service: file types, precisions and value loading.
#pragma once

#include "model/solutionioservice.h"

class CSolutionIOAdapter : public ISolutionIOService
{
public:
    FileType_e getFileType(const QString& path) override;
    Precision_e Precision(FileType_e type) override;
    int loadStructured(IStructredSolution* solution) override;
    int loadUnstructured(CSolutionCGNS* solution, IGrid* grid) override;
    long long countUnstructuredValues(const QStringList& files) override;
};

// The adapter of the process.
CSolutionIOAdapter* SolutionIOAdapter();
