// CZone: the zone's section of the Nubra input file, one header and data
// section for the whole zone or one per crop range, the header that declares
// the zone (grid file and block, automatic body, crop range and board, point
// count, transform, index convention) and the transform lines.
#include "modules/nubra/items/zone.h"

#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/inputfiletext.h"

#include <cmath>

namespace {

// Entries of the transform lines: %.20g after snapping values within 1e-20
// of 0, 1 and -1.
QString transformEntryText(double value)
{
    // Rounding residue such as 3e-25 and a negative zero both print as plain 0. A NaN fails all
    // three tests and reaches the text unchanged.
    if (std::fabs(value) < 1e-20)
        value = 0.0;
    else if (std::fabs(value - 1.0) < 1e-20)
        value = 1.0;
    else if (std::fabs(value + 1.0) < 1e-20)
        value = -1.0;
    // 17 significant digits are enough to read a double back exactly, so 20 lose nothing; 0.1
    // appears as 0.10000000000000000555.
    return QString::asprintf("%.20g", value);
}

// The grid path as a command word: blanks and control characters become "?".
QString gridPathCommandWord(const QString& path)
{
    // The replacement is done on a copy, one character for one, so the stored path keeps its
    // blanks. "/data/my case/g.x" is written as "/data/my?case/g.x" and stays a single word of the
    // command.
    QString word = path;
    for (QChar& c : word) {
        const ushort code = c.unicode();
        if (c.isSpace() || code < 0x20 || code == 0x7f)
            c = QLatin1Char('?');
    }
    return word;
}

// The comparison has no tolerance: a matrix one rounding step away from the identity still gets
// its transform lines. The bottom row is tested too, although getTransformMatrixList writes only
// the upper three.
bool isExactIdentityMatrix(const DMatrix4x4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m(r, c) != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

} // namespace

// Writes header and data once with crop index -1 for an uncropped zone, else once per crop under a
// shared zone comment. The first failing step ends the export with false, and text already written
// stays in the stream.
bool CZone::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    if (!getIsCropped()) {
        if (!exportInputFileHeader(stream, -1))
            return false;
        return exportInputFileData(stream, excludedIds, -1);
    }
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return false;
    const QString fullName = nubraLineText(getFullName());
    stream << QStringLiteral("# Zone: %1\n").arg(fullName);
    ISimulation* owner = simulation;
    CItem* parent = owner->getItem(getParentId(), -1);
    // A zone that hangs under no body declares one of its own. For a cropped zone this happens
    // here, once and as multiblock, because the header writes its body lines only for index -1;
    // otherwise the same body would be declared again for every crop.
    if (!parent || parent->getItemType() != ITEM_TYPE_BODY) {
        stream << QStringLiteral("# AutoBody: %1 (%2)\n")
                      .arg(fullName, QString::number(simulation->takeInputFileNumber(ITEM_TYPE_BODY)));
        stream << QStringLiteral("-body new body_%1 external multiblock\n").arg(getNameInFile(-1));
    }
    for (qint64 crop = 0; crop < getCropCount(); ++crop) {
        if (!exportInputFileHeader(stream, crop) || !exportInputFileData(stream, excludedIds, crop))
            return false;
    }
    return true;
}

// An index of -1 stands for the whole zone, any other is a zero-based crop that the comment line
// shows counted from 1. An index outside the crop lists gives false before anything is written.
bool CZone::exportInputFileHeader(QTextStream& stream, qint64 cropIndex)
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return false;
    IVector3D size = m_dimension;
    IVector3D cropStart;
    IVector3D cropEnd;
    if (cropIndex != -1) {
        if (!getCropRange(cropIndex, cropStart, cropEnd))
            return false;
        // A flat piece still spans one cell for the solver.
        for (int d = 0; d < 3; ++d)
            if (cropStart[d] == 1 && cropEnd[d] == 1)
                cropEnd[d] = 2;
        // The size is taken after the widening above, so a crop of 1..41, 1..21, 1..1 is reported
        // with 41 * 21 * 2 = 1722 points.
        size = IVector3D(cropEnd.x - cropStart.x + 1, cropEnd.y - cropStart.y + 1, cropEnd.z - cropStart.z + 1);
    }

    const QString fullName = nubraLineText(getFullName());
    const QString cropText = cropIndex == -1 ? QString() : QStringLiteral(" Crop: #%1").arg(cropIndex + 1);
    stream << QStringLiteral("# Zone: %1%2 (%3)\n")
                  .arg(fullName, cropText, QString::number(simulation->takeInputFileNumber(ITEM_TYPE_ZONE)));
    if (cropIndex == -1) {
        ISimulation* owner = simulation;
        CItem* parent = owner->getItem(getParentId(), -1);
        if (!parent || parent->getItemType() != ITEM_TYPE_BODY) {
            stream << QStringLiteral("# AutoBody: %1 (%2)\n")
                          .arg(fullName, QString::number(simulation->takeInputFileNumber(ITEM_TYPE_BODY)));
            stream << QStringLiteral("-body new body_%1 external\n").arg(getNameInFile(-1));
        }
    }
    // The stored block index counts from 0 and the command from 1: index 2 is written as 3, and a
    // negative index as 0.
    const qint64 block = getGridFileIndex();
    stream << QStringLiteral("-zone newp3d %1 %2 %3\n")
                  .arg(gridPathCommandWord(CNubraModule::getRemotePath(getGridAbsoluteFileName())),
                       QString::number(block < 0 ? 0 : block + 1), getNameInFile(cropIndex));
    // The whole zone uses the first board entry. A list that is too short and an entry of -1 both
    // leave the line out.
    const qint64 boardIndex = cropIndex == -1 ? 0 : cropIndex;
    if (boardIndex < m_cropBoardList.size() && m_cropBoardList.at(static_cast<int>(boardIndex)) != -1)
        stream << QStringLiteral("-zone board %1\n").arg(m_cropBoardList.at(static_cast<int>(boardIndex)));
    if (cropIndex != -1)
        stream << QStringLiteral("-zone crop %1 %2 %3 %4 %5 %6\n")
                      .arg(cropStart.x)
                      .arg(cropEnd.x)
                      .arg(cropStart.y)
                      .arg(cropEnd.y)
                      .arg(cropStart.z)
                      .arg(cropEnd.z);
    stream << QStringLiteral("# ZonePointCount: %1\n").arg(size.x * size.y * size.z);
    const DMatrix4x4 matrix = getGridTransform();
    if (!isExactIdentityMatrix(matrix))
        stream << getTransformMatrixList(matrix);
    if (!getIsRightHand())
        stream << "-zone cnv.i\n";
    return true;
}

// The matrix line comes first and the offset line follows only when the fourth column moves the
// zone. A pure shift by 2 in x gives "-zone matrix 1 0 0 0 1 0 0 0 1" and then "-zone offset 2 0
// 0".
QString CZone::getTransformMatrixList(DMatrix4x4 matrix)
{
    double t[3] = {matrix(0, 3), matrix(1, 3), matrix(2, 3)};
    bool translates = false;
    for (double& value : t) {
        if (std::fabs(value) < 1e-20)
            value = 0.0;
        // A NaN compares unequal to 0 and so counts as a translation.
        if (value != 0.0)
            translates = true;
    }
    const QString offset = translates ? QStringLiteral("-zone offset %1 %2 %3\n")
                                            .arg(QString::asprintf("%.20g", t[0]), QString::asprintf("%.20g", t[1]),
                                                 QString::asprintf("%.20g", t[2]))
                                      : QString();
    QString line = QStringLiteral("-zone matrix");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            line += QLatin1Char(' ') + transformEntryText(matrix(r, c));
    return QStringLiteral("%1\n%2").arg(line, offset);
}
