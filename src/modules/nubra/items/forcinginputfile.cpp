// CForcing: the force overlap's "-chimera" commands in the Nubra input file.
// The solver knows crop pieces, not zones, so one overlap gives a command for
// every pair of pieces that its two sides touch, each side's range in its
// piece's own node numbering and mirrored in I on a left-handed zone.
#include "modules/nubra/items/forcing.h"

#include "core/debugger.h"
#include "core/namelists.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulation.h"

namespace {

const char* const kOverlapLetters[3] = {"i", "j", "k"};

// One crop piece of a zone: its first and last node and its name in file.
struct SOverlapPiece
{
    IVector3D start;
    IVector3D end;
    QString name;
};

// What the command needs of one side of the overlap.
struct SOverlapSide
{
    QVector<SOverlapPiece> pieces;
    IVector3D min;
    IVector3D max;
    int normal = 0;
    qint64 faceNode = 1;
    bool rightHanded = true;
    QString faceWord;
};

QVector<SOverlapPiece> overlapPiecesOf(CZone* zone)
{
    QVector<SOverlapPiece> pieces;
    if (zone->getIsCropped()) {
        for (qint64 p = 0; p < zone->getCropCount(); ++p) {
            SOverlapPiece piece;
            zone->getCropRange(p, piece.start, piece.end);
            piece.name = zone->getNameInFile(p);
            pieces.append(piece);
        }
    } else {
        pieces.append({IVector3D(1, 1, 1), zone->getDimension(), zone->getNameInFile(-1)});
    }
    return pieces;
}

// Whether the side's range overlapTouches the piece: along the face it overlaps the
// piece's inside (or the piece is flat there), and the face's node plane
// lies within the piece.
bool overlapTouches(const SOverlapSide& side, const SOverlapPiece& piece)
{
    for (int step = 1; step <= 2; ++step) {
        const int t = (side.normal + step) % 3;
        if (piece.start[t] != piece.end[t] && !(side.min[t] < piece.end[t] && side.max[t] > piece.start[t]))
            return false;
    }
    return piece.start[side.normal] <= side.faceNode && side.faceNode <= piece.end[side.normal];
}

// The side's range text in the piece's numbering: a part for each direction
// along the face that the range does not cover whole.
QString overlapRangeText(const SOverlapSide& side, const SOverlapPiece& piece)
{
    IVector3D lo = side.min;
    IVector3D hi = side.max;
    for (int step = 1; step <= 2; ++step) {
        const int t = (side.normal + step) % 3;
        lo[t] = std::max(lo[t], piece.start[t]);
        hi[t] = std::min(hi[t], piece.end[t]);
    }
    for (int d = 0; d < 3; ++d) {
        lo[d] = lo[d] - piece.start[d] + 1;
        hi[d] = hi[d] - piece.start[d] + 1;
    }
    if (!side.rightHanded) {
        const long long n = piece.end.x - piece.start.x + 1;
        const long long low = n - hi.x + 1;
        hi.x = n - lo.x + 1;
        lo.x = low;
    }
    QStringList parts;
    for (int step = 1; step <= 2; ++step) {
        const int t = (side.normal + step) % 3;
        const long long count = piece.end[t] - piece.start[t] + 1;
        if (lo[t] != 1 || hi[t] != count)
            parts << QStringLiteral("%1 = %2,%3").arg(QLatin1String(kOverlapLetters[t])).arg(lo[t]).arg(hi[t]);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

bool CForcing::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    ISimulation* simulation = findSimulation();
    if (!simulation)
        return false;
    const qint64 logi = getLogi();
    const double lmax = getLmax();
    const qint64 method = getOverlapMethod();
    if (method == 0 && logi == 0)
        return true;
    auto* zone0 = dynamic_cast<CZone*>(simulation->getItem(getZoneId(0), -1));
    auto* zone1 = dynamic_cast<CZone*>(simulation->getItem(getZoneId(1), -1));
    if (!zone0 || !zone1)
        return true;
    if (excludedIds.contains(zone0->getItemId()) || excludedIds.contains(zone1->getItemId()))
        return false;
    const QStringList& methods = getOverlapMethodNameInFileList();
    const QStringList& faces = getFaceNameList();
    const qint64 face0 = getParameterInt(QStringLiteral("Zone.0.Face"), FACE_KMIN);
    const qint64 face1 = getParameterInt(QStringLiteral("Zone.1.Face"), FACE_KMIN);
    if (method < 0 || method >= methods.size() || face0 < 0 || face0 > 5 || face1 < 0 || face1 > 5) {
        Debugger()->Debug(QStringLiteral("Force overlap %1: method %2 or faces %3, %4 outside their tables; "
                                         "nothing written")
                              .arg(getNameInFile(-1))
                              .arg(method)
                              .arg(face0)
                              .arg(face1),
                          DebugLevelLow);
        return true;
    }

    SOverlapSide sides[2];
    CZone* zones[2] = {zone0, zone1};
    const qint64 faceIndex[2] = {face0, face1};
    for (int s = 0; s < 2; ++s) {
        SOverlapSide& side = sides[s];
        const qint64 f = faceIndex[s];
        side.pieces = overlapPiecesOf(zones[s]);
        side.min = getZoneIJKMin(s);
        side.max = getZoneIJKMax(s);
        side.normal = static_cast<int>(f / 2);
        side.faceNode = f % 2 == 0 ? 1 : zones[s]->getDimension()[side.normal];
        side.rightHanded = zones[s]->getIsRightHand();
        qint64 written = f;
        if (!side.rightHanded && f < 2)
            written = 1 - f;
        side.faceWord = faces.at(static_cast<int>(written)).toLower();
    }

    const QString lmaxText = lmax != 999999.0 ? QStringLiteral(" lmax = %1").arg(nubraNumber(lmax, 6)) : QString();
    const QString methodWord = methods.at(static_cast<int>(method));
    for (const SOverlapPiece& piece0 : qAsConst(sides[0].pieces)) {
        if (!overlapTouches(sides[0], piece0))
            continue;
        const QString range0 = overlapRangeText(sides[0], piece0);
        const long long depth0 = piece0.end[sides[0].normal] - piece0.start[sides[0].normal] + 1;
        for (const SOverlapPiece& piece1 : qAsConst(sides[1].pieces)) {
            if (!overlapTouches(sides[1], piece1))
                continue;
            const long long depth1 = piece1.end[sides[1].normal] - piece1.start[sides[1].normal] + 1;
            const long long depth = std::min<long long>(logi, std::min(depth0, depth1));
            const QString logiText = depth != 0 ? QStringLiteral(" logi = %1").arg(depth) : QString();
            // One pass over the nine arguments: none is substituted again.
            stream << QStringLiteral("-chimera %1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                          .arg(methodWord, piece0.name, sides[0].faceWord, range0, piece1.name, sides[1].faceWord,
                               overlapRangeText(sides[1], piece1), logiText, lmaxText);
        }
    }
    return CNubraItem::exportInputFile(stream, excludedIds);
}
