// CDravoUnsBlockDataDock is the dock that shows one block of a Dravo case and
// edits its grid scale; the Dravo module makes it and the main window adds it
// hidden. It is the Selka block dock's twin, serving Dravo cases and their
// block class: it keeps, per simulation, the block opened last there.
#pragma once

#include "modules/unstructured/selka/selkaunsblockdatadock.h"

class CDravoUnsBlockDataDock : public CSelkaUnsBlockDataDock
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
