// CUnsBlock is the block item of a Selka case: one unstructured grid file
// with its boundary conditions (types of SelkaBCType_e), the uniform grid
// scale that the input file carries, and the "--uns" and "--bc" sections it
// writes into the Selka input file.
#pragma once

#include "modules/unstructured/common/unstructuredblock.h"

class QTextStream;

class CUnsBlock : public CUnstructuredBlock
{
public:
    CUnsBlock() = default;

    // "BC.<id>.IsDistance": whether a wall counts for the wall distance
    // (0 no, other values yes); 2 when not said.
    qint64 getBCIsDistance(qint64 bcId) const;
    // "BC.<id>.Parameter.<name>"; 999999 when not set.
    double getBCParameter(qint64 bcId, const QString& name) const;
    // Store them; the default (2, 999999) removes the key.
    void setBCIsDistance(qint64 bcId, qint64 value);
    void setBCParameter(qint64 bcId, const QString& name, double value);

    // The block's "--uns" section followed by the section of each BC;
    // nothing when the block's simulation is not a Selka case.
    void exportInputFile(QTextStream& stream) const;
    // One BC's "--bc" section; nothing for a BC without a type word.
    void exportBCInputFile(qint64 bcId, QTextStream& stream) const;
    bool hasInputFileType(qint64 bcId) const override;

    // "Grid.Scale"; 999999 when not set.
    virtual void setGridScale(double scale);
    virtual double getGridScale() const;

protected:
    ISelectable* newBCSelectable(qint64 viewId, qint64 bcId) const override;

private:
    // The BC's type word in the input file and its sub-type as resolved for
    // it (a wall's from the flow regime); an empty word for a BC the file
    // leaves out.
    QString inputTypeWord(qint64 bcId, qint64* resolvedSubType = nullptr) const;
};
