// CDravoUnsBlock is the block item of a Dravo case: one unstructured grid
// file with its thermal boundary conditions (types of DravoBCType_e) and
// their boundary values, the uniform scale that the input file carries, and
// the "--uns" and "--bc" sections it writes into the Dravo input file.
#pragma once

#include "modules/unstructured/common/unstructuredblock.h"

class QTextStream;

class CDravoUnsBlock : public CUnstructuredBlock
{
public:
    CDravoUnsBlock() = default;

    // "Grid.Scale"; 999999 when not set.
    virtual void setScale(double scale);
    virtual double getScale() const;

    // "BC.<id>.Parameter.<name>", a boundary value ("Temperature", "Qs",
    // "Robin_A", ...); 999999 when not set.
    double getBCParameter(qint64 bcId, const QString& name) const;
    // "BC.<id>.IsDistance"; 2 when absent.
    qint64 getBCIsDistance(qint64 bcId) const;
    void setBCParameter(qint64 bcId, const QString& name, double value);

    // The block's "--uns" section followed by the section of each BC;
    // nothing when the block's simulation is not a registered Dravo case.
    void exportInputFile(QTextStream& stream) const;
    // One BC's "--bc" section; nothing for a BC without a type word.
    void exportBCInputFile(qint64 bcId, QTextStream& stream) const;
    bool hasInputFileType(qint64 bcId) const override;

protected:
    ISelectable* newBCSelectable(qint64 viewId, qint64 bcId) const override;
};
