// CNubraLogImport: the envelopes of the zones with the items they cut, the
// force overlaps and the vertices of a global log.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/items/forcing.h"
#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/items/zone.h"

namespace nubrasimulationenvelopes {

// The text comes in by value, so the caller's string keeps its blanks. Names are stripped this way
// before they are compared. Only the space character goes; a tab stays in.
QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// d counts 0, 1, 2 for x, y, z; any other d falls through to z, so callers must stay in that
// range.
long long component(const IVector3D& v, int d)
{
    return d == 0 ? v.x : (d == 1 ? v.y : v.z);
}

// The conditional yields a reference to the chosen member, which is why it can stand left of the
// assignment. It keeps the axis order of component().
void setComponent(IVector3D& v, int d, long long value)
{
    (d == 0 ? v.x : (d == 1 ? v.y : v.z)) = value;
}

// "I,J,K" of an envelope range: exactly three integers.
bool readCorner(const QString& text, IVector3D& corner)
{
    // Empty parts are kept here on purpose of the count: "1,2,3," gives four parts and is refused
    // instead of passing as three.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    long long values[3];
    for (int d = 0; d < 3; ++d)
        if (!readLogInteger(parts.at(d), values[d]))
            return false;
    // The corner is written only after all three numbers have read, so a refused text leaves the
    // caller's value alone.
    corner = IVector3D(values[0], values[1], values[2]);
    return true;
}

// One face range of an overlap side: "label=start,end"; a number that does
// not read counts as 0.
bool readFaceRange(const QString& field, long long& start, long long& end)
{
    // "j=1,33" splits at "=" into "j" and "1,33", then into the two numbers. A field without "="
    // has no second piece; value(1) is then empty, the count is 0 and the function returns false.
    const QStringList numbers =
        field.split(QLatin1Char('='), Qt::SkipEmptyParts).value(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (numbers.size() != 2)
        return false;
    if (!readLogInteger(numbers.at(0), start))
        start = 0;
    if (!readLogInteger(numbers.at(1), end))
        end = 0;
    return true;
}

// One side of an overlap, filled as a whole by readForcingData once its line has passed every
// check.
struct SSide
{
    // -1 means the side has not been read yet, and commit() makes no item while either side still
    // has it.
    qint64 zoneId = -1;
    Face_e face = FACE_KMIN;
    IVector3D ijkMin = IVector3D(1, 1, 1);
    IVector3D ijkMax = IVector3D(1, 1, 1);
};

// Collects one overlap block until the next heading or the end of the section, because its values
// are spread over several lines. A negative method marks a block to ignore.
struct SPendingOverlap
{
    qint64 method = -1;
    // 999999 stands for "not given" in both limits. commit() compares with the same literal, so
    // the exact comparison of doubles holds as long as the two places agree.
    double lmax = 999999.0;
    long long logi = 999999;
    SSide sides[2];
};

// The order is part of the logic: the index is cast to Face_e, index / 2 is the direction normal
// to the face and index % 2 tells min from max. "jmax" is 3, so direction 1 and the max end.
const QStringList& faceWords()
{
    static const QStringList words = {QStringLiteral("imin"), QStringLiteral("imax"), QStringLiteral("jmin"),
                                      QStringLiteral("jmax"), QStringLiteral("kmin"), QStringLiteral("kmax")};
    return words;
}

// The index of a word is stored directly as OverlapMethod, "force.project" as 2 for example, so
// new words must not shift the existing ones.
const QStringList& methodWords()
{
    static const QStringList words = {QStringLiteral("force.none"), QStringLiteral("force.overlap"),
                                      QStringLiteral("force.project"), QStringLiteral("force.seek")};
    return words;
}

} // namespace nubrasimulationenvelopes

// Works as a small state machine: an accepted envelope line sets zone and envelopeId, and the
// lines after it are taken as the items that envelope cuts until another heading closes it.
// Malformed lines are skipped and the result is still true.
bool CNubraLogImport::readEnvelopeData()
{
    using namespace nubrasimulationenvelopes;
    static const QStringList headings = {QStringLiteral("# Zone"), QStringLiteral("# Body"),
                                         QStringLiteral("# Formation"), QStringLiteral("# Phantom"),
                                         QStringLiteral("# Envelope")};
    const QString envelopeHeading = QStringLiteral("# Envelope");
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("### Legends"), QStringLiteral("#############"), QString());
    const QVector<CItem*> items = getImportedItems(m_case, -1);
    CZone* zone = nullptr;
    qint64 envelopeId = -1;
    for (const QString& line : section) {
        // Any of these headings closes the open envelope. "# Envelope" is among them so that an
        // envelope line refused further down cannot leave the previous envelope open and
        // collecting subjects that are not its own.
        for (const QString& heading : headings)
            if (line.startsWith(heading)) {
                zone = nullptr;
                break;
            }
        if (line.startsWith(envelopeHeading)) {
            const QStringList parts = line.split(QLatin1Char(':'));
            if (parts.size() != 2)
                continue;
            // The zone name is what stands between the heading and the colon. With "# Envelope
            // wing: [1,1,1]-[33,17,9]" the lookup gets "wing".
            auto* target = dynamic_cast<CZone*>(
                findItemByLogName(items, withoutBlanks(parts.first().mid(envelopeHeading.size()))));
            if (!target || target->getItemType() != ITEM_TYPE_ZONE)
                continue;
            // Text before the first bracket is dropped. "[1,1,1] - [33,17,9]" becomes
            // "1,1,1-33,17,9" and splits at "-" into two corners; a minus sign in a number would
            // add a piece and make the line fail the count.
            const int bracket = parts.last().indexOf(QLatin1Char('['));
            QString range = bracket < 0 ? QString() : parts.last().mid(bracket);
            range.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char(' '));
            const QStringList corners = range.split(QLatin1Char('-'));
            IVector3D minimum, maximum;
            if (corners.size() != 2 || !readCorner(corners.first(), minimum) || !readCorner(corners.last(), maximum))
                continue;
            const IVector3D size = target->getDimension();
            // Each direction needs minimum <= maximum <= zone size. The test comes before
            // createEnvelope, so a refused range leaves no envelope behind.
            bool valid = true;
            for (int d = 0; d < 3; ++d)
                valid = valid && component(minimum, d) <= component(maximum, d)
                        && component(maximum, d) <= component(size, d);
            if (!valid)
                continue;
            // Both variables change together; the subject lines below rely on envelopeId belonging
            // to zone.
            envelopeId = target->createEnvelope(minimum, maximum, false);
            zone = target;
            continue;
        }
        if (!zone)
            continue;
        // Subject lines carry a "#" and padding around the name. What remains is looked up among
        // items of every type, and a line that names none of them is passed over.
        QString subject = line;
        subject.remove(QLatin1Char('#')).remove(QLatin1Char(' '));
        if (CItem* item = findItemByLogName(items, subject))
            zone->addEnvelopeSubject(envelopeId, item->getItemId());
    }
    return true;
}

// Gathers each block in pending and turns it into a forcing item only when the block has ended,
// since the method, the two sides and the limits come on separate lines.
bool CNubraLogImport::readForcingData()
{
    using namespace nubrasimulationenvelopes;
    const QString algorithmHeading = QStringLiteral("# Overlap Algorithm:");
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Overlaps"), QStringLiteral("#############"), QString());
    const QVector<CItem*> zones = getImportedItems(m_case, ITEM_TYPE_ZONE);
    SPendingOverlap pending;

    // Creates the item only for a known method with both sides read; otherwise the block is
    // dropped. It does not clear pending, which is left to the heading branch.
    auto commit = [this, &pending]() {
        if (pending.method < 0 || pending.sides[0].zoneId == -1 || pending.sides[1].zoneId == -1)
            return;
        const qint64 id = m_case.createItem(ITEM_TYPE_FORCING, -1, false, -1, -1, 0);
        auto* forcing = dynamic_cast<CForcing*>(m_case.getItem(id, -1));
        if (!forcing)
            return;
        for (int side = 0; side < 2; ++side) {
            const SSide& s = pending.sides[side];
            forcing->setZoneId(side, s.zoneId, s.face, s.ijkMin, s.ijkMax);
        }
        forcing->setParameter(QStringLiteral("OverlapMethod"), (long long)pending.method, 2LL);
        if (pending.lmax != 999999.0)
            forcing->setParameter(QStringLiteral("Lmax"), pending.lmax, 999999.0);
        if (pending.logi != 999999)
            forcing->setLogi(pending.logi);
    };

    for (const QString& raw : section) {
        QString line = raw;
        // The heading test and the word splits below look for spaces only, so tabs have to be
        // turned into spaces first.
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (line.startsWith(algorithmHeading)) {
            // The finished block must be committed before the assignments below overwrite it. On
            // the first heading pending.method is still -1, so nothing is created.
            commit();
            // The + 1 steps over the blank after the colon. This split keeps empty parts, so
            // first() has an element even when nothing follows the heading; the empty word then
            // gives method -1 and the block is ignored.
            const QString word = line.mid(algorithmHeading.size() + 1).split(QLatin1Char(' ')).first();
            pending.method = methodWords().indexOf(word);
            pending.lmax = 999999.0;
            pending.logi = 999999;
            pending.sides[0].zoneId = -1;
            pending.sides[1].zoneId = -1;
            continue;
        }
        if (pending.method < 0)
            continue;
        // The "#" counts as word 0, so the keyword is word 1. value() returns an empty string for
        // short lines, which matches no keyword.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString word1 = words.value(1);
        if (word1 == QLatin1String("Keeping:") || word1 == QLatin1String("Removing")) {
            const int side = word1 == QLatin1String("Keeping:") ? 0 : 1;
            // After the colon come face, two ranges and zone name: "# Keeping: kmin; i=1,33;
            // j=1,17; wing" gives "kmin", "i=1,33", "j=1,17" and "wing".
            const QStringList fields = withoutBlanks(line)
                                           .split(QLatin1Char(':'), Qt::SkipEmptyParts)
                                           .value(1)
                                           .split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (fields.size() != 4)
                continue;
            const int face = faceWords().indexOf(fields.at(0));
            auto* zone = dynamic_cast<CZone*>(findItemByLogName(zones, fields.at(3)));
            if (face < 0 || !zone)
                continue;
            const IVector3D size = zone->getDimension();
            // For "jmax" (3) the normal is 1, so both corners get the zone's y size there; for
            // "jmin" (2) they get 1. The side is thus one layer thick in that direction.
            const int normal = face / 2;
            IVector3D minimum(1, 1, 1), maximum(1, 1, 1);
            const long long onFace = face % 2 == 0 ? 1 : component(size, normal);
            setComponent(minimum, normal, onFace);
            setComponent(maximum, normal, onFace);
            // The two directions in the face, in ascending order: 1,2 for an i face, 0,2 for a j
            // face, 0,1 for a k face. The ranges are matched to them by position, not by their
            // labels.
            const int directions[2] = {normal == 0 ? 1 : 0, normal == 2 ? 1 : 2};
            bool valid = true;
            for (int r = 0; r < 2 && valid; ++r) {
                long long start = 0, end = 0;
                valid = readFaceRange(fields.at(1 + r), start, end) && start >= 0 && start <= end
                        && end <= component(size, directions[r]);
                setComponent(minimum, directions[r], start);
                setComponent(maximum, directions[r], end);
            }
            if (!valid)
                continue;
            // Assigned in one step after all checks, so a refused line never leaves a half-filled
            // side.
            pending.sides[side] = {zone->getItemId(), Face_e(face), minimum, maximum};
            continue;
        }
        const QString word2 = words.value(2);
        if (word2 == QLatin1String("lmax")) {
            double value = 0.0;
            if (readLogReal(words.last(), value))
                pending.lmax = value;
        } else if (word2 == QLatin1String("n")) {
            // A number of 100000 or more is not taken over; logi then stays at its "not given"
            // mark and commit() does not set it.
            long long value = 0;
            if (readLogInteger(words.last(), value) && value < 100000)
                pending.logi = value;
        }
    }
    // The last block has no heading after it to trigger its commit.
    commit();
    return true;
}

// Creates one vertex per well-formed "vertex" line and hangs it under the first imported item
// whose name in the file equals the owner field.
bool CNubraLogImport::readVertexData()
{
    using namespace nubrasimulationenvelopes;
    // The names are collected once before any vertex is created, so the new vertices cannot be
    // found as owners.
    QVector<QPair<QString, CItem*>> owners;
    for (CItem* item : getImportedItems(m_case, -1))
        if (auto* nubraItem = dynamic_cast<CNubraItem*>(item))
            owners.append(qMakePair(nubraItem->getNameInFile(-1), item));
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("### Chimera #####"), QStringLiteral("#############"), QString());
    for (const QString& raw : section) {
        QString line = raw;
        line = line.remove(QLatin1Char('#')).trimmed();
        const QStringList parts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (withoutBlanks(parts.value(0)) != QLatin1String("vertex"))
            continue;
        // "# vertex: v1; wing; [0.5,1.0,0.0]" gives the name, the owner and the position, in that
        // order; another number of fields skips the line.
        const QStringList fields = parts.value(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (fields.size() != 3)
            continue;
        QString position = fields.at(2);
        position.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        const QStringList numbers = position.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (numbers.size() != 3)
            continue;
        // Not initialised, and the loop stops at the first number that fails, so xyz may be used
        // only after the read test. That test also comes before createItem, so a bad line creates
        // no vertex.
        double xyz[3];
        bool read = true;
        for (int d = 0; d < 3 && read; ++d)
            read = readLogReal(numbers.at(d), xyz[d]);
        if (!read)
            continue;
        const qint64 id = m_case.createItem(ITEM_TYPE_VERTEX, -1, false, -1, -1, 0);
        auto* vertex = dynamic_cast<CVertex*>(m_case.getItem(id, -1));
        if (!vertex)
            continue;
        const QString name = withoutBlanks(fields.at(0));
        vertex->setName(name, 0);
        vertex->setAnalyzeName(name);
        vertex->setXYZ(DVector3D(xyz[0], xyz[1], xyz[2]));
        // Without a matching owner the vertex still exists but is not added as a child here. The
        // break keeps it from being added twice when two items share a name.
        const QString owner = withoutBlanks(fields.at(1));
        for (const auto& entry : owners)
            if (entry.first == owner) {
                entry.second->addChild(id, false);
                break;
            }
    }
    return true;
}
