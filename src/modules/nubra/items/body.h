// CBody groups zones into one body of a Nubra case: the zones are its
// children in the item tree, and in the input file the body's declaration
// ("-body new") is followed by the sections of its zones. A body is external
// or internal, may be declared multi-block, and may forbid its zones to cut
// holes in other zones.
#pragma once

#include "modules/nubra/items/nubraitem.h"

class CBody : public CNubraItem
{
public:
    CBody();

    // From another body only: "1D.Multiblock", "1D.External" and name part 0.
    bool copyItemData(CItem* source) override;
    QByteArray getItemData() const override;
    // The comment line with the body counter, the "-body new" line, the
    // chimera line of a body whose zones cut no holes, then the children's
    // sections. False, writing nothing, when the simulation is not registered.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    bool getIsMultiblock() const;
    void setIsMultiblock(bool multiblock);
    bool getIsExternal() const;
    void setIsExternal(bool external);
    bool getCutZones() const;
    void setCutZones(bool cut);
};
