// CLoadFile holds a zone load file in memory: for one structured block with
// two ghost layers on every side, one array of point values per field. It
// reads such a file, writes a cropped piece of it or a copy mirrored across
// a block face, and fills its interior from another load file through
// interpolation records.
//
// File layout (native byte order, 8-byte words): the marker 1, ni, nj, nk,
// four reserved words, then the fields one after the other, each ni nj nk
// doubles with I fastest, then J, then K. The field count is not stored:
// the rest of the file holds a whole number of fields.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"

#include <QString>
#include <QVector>

struct SInterpolationData;

class CLoadFile
{
public:
    CLoadFile() = default;
    ~CLoadFile();
    CLoadFile(const CLoadFile&) = delete;
    CLoadFile& operator=(const CLoadFile&) = delete;

    // Frees every field and leaves the object empty, dims (0, 0, 0).
    void freeMemory();
    // Reads a file and clears its ghost layers; false, leaving the object
    // empty, when the file is missing, damaged or of a size that is no whole
    // number of fields (1 to 999).
    bool loadData(QString path);
    // The offset of 1-based point (i, j, k) in a field.
    qint64 getOffset(qint64 i, qint64 j, qint64 k) const;
    // Writes the zone range [start, end] with the four ghost layers beyond
    // it: points start to end + (4, 4, 4) of this file. False, creating no
    // file, when the range does not fit the block.
    bool writeCropSection(IVector3D start, IVector3D end, QString path) const;
    // Writes the block mirrored across the face: 2 m - 4 layers in the
    // face's direction of m points (at least 3), the mirrored half of the
    // listed fields (positions from 0) negated.
    bool writeMirror(Face_e face, QString path, QVector<qint64> negatedFields);
    // Sets every interior point whose record names donorId to the donor's
    // values at the record's donor point, adding zero fields up to the
    // donor's count. Nothing happens unless there is one record per interior
    // point; records whose donor point lies outside the donor are skipped.
    void interpolateData(CLoadFile& donor, SInterpolationData* records, qint64 recordCount, qint64 donorId);

    IVector3D getDimension() const { return m_dims; }
    qint64 getFieldCount() const { return m_fields.size(); }
    // The values of a field, ni nj nk of them; null for a bad position.
    const double* getField(qint64 field) const;

private:
    qint64 pointCount() const { return m_dims.x * m_dims.y * m_dims.z; }

    IVector3D m_dims{0, 0, 0};
    QVector<double*> m_fields;
};
