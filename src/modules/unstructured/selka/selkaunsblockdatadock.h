// CSelkaUnsBlockDataDock is the block dock of Selka cases and of unstructured
// CGNS cases: the unstructured block dock on the Selka block class. The Selka
// and CGNS Unstructured modules each make one.
#pragma once

#include "modules/unstructured/common/unstructuredblockdatadock.h"

class CSelkaUnsBlockDataDock : public CUnstructuredBlockDataDock
{
    Q_OBJECT

public:
    explicit CSelkaUnsBlockDataDock(QWidget* parent);
    ~CSelkaUnsBlockDataDock() override;

protected:
    bool servesModuleType(qint64 moduleType) const override;
    bool readGridScale(const CItem* item, double& scale) const override;
    void writeGridScale(CItem* item, double scale) const override;
};
