// CDravoUnsBlockDataDock is the dock that shows one block of a Dravo case and
// edits its grid scale; the Dravo module makes it and the main window adds it
// hidden: the unstructured block dock on Dravo cases and their block class.
#pragma once

#include "modules/unstructured/common/unstructuredblockdatadock.h"

class CDravoUnsBlockDataDock : public CUnstructuredBlockDataDock
{
    Q_OBJECT

public:
    explicit CDravoUnsBlockDataDock(QWidget* parent);
    ~CDravoUnsBlockDataDock() override;

protected:
    bool servesModuleType(qint64 moduleType) const override;
    bool readGridScale(const CItem* item, double& scale) const override;
    void writeGridScale(CItem* item, double scale) const override;
};
