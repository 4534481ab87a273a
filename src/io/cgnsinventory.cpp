// CCgnsInventory: the check's inventory lines parsed into bases and zones.
#include "io/cgnsinventory.h"

#include "io/cgnscheckprotocol.h"

#include <QList>

#include <cgnslib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

using Protocol = SCgnsCheckProtocol;

// The words of one line after its first, split at blanks.
class CWords
{
public:
    // Splitting keeps empty pieces, so two blanks in a row give an empty word and shift the
    // positions after it. An empty line still gives one empty word, which is why word() can take
    // the first without a check.
    explicit CWords(const QByteArray& line) : m_words(line.split(' ')) {}

    int size() const { return m_words.size(); }
    const QByteArray& word() const { return m_words.first(); }
    // The number at position n; false when there is none.
    bool number(int n, long long& value) const
    {
        if (n >= m_words.size())
            return false;
        bool ok = false;
        // A word that is no integer sets value to 0 as well as returning false; a missing position
        // leaves value as it was.
        value = m_words[n].toLongLong(&ok);
        return ok;
    }
    bool integer(int n, int& value) const
    {
        long long wide = 0;
        // Reads through the wide form first, so a number beyond int is refused rather than
        // wrapped. On failure value keeps what it held.
        if (!number(n, wide) || wide < INT_MIN || wide > INT_MAX)
            return false;
        value = int(wide);
        return true;
    }
    bool real(int n, double& value) const
    {
        if (n >= m_words.size())
            return false;
        bool ok = false;
        value = m_words[n].toDouble(&ok);
        return ok;
    }
    bool name(int n, QByteArray& value) const
    {
        std::string text;
        // A name takes up one word of the line, so blanks in it can only arrive escaped and come
        // back here. A sequence that does not unescape refuses the name.
        if (n >= m_words.size() || !Protocol::unescape(m_words[n].toStdString(), text))
            return false;
        value = QByteArray::fromStdString(text);
        return true;
    }

private:
    QList<QByteArray> m_words;
};

bool is(const QByteArray& word, const char* expected)
{
    return word == expected;
}

} // namespace

bool CCgnsInventory::isInventoryLine(const QByteArray& line)
{
    const int space = line.indexOf(' ');
    // Only the first word is compared, and a line without a blank is compared whole. A known word
    // alone passes here but fails in addLine, which needs a base number after it.
    const QByteArray word = space < 0 ? line : line.left(space);
    for (const char* known : {Protocol::kBase, Protocol::kFamily, Protocol::kZone, Protocol::kGrid,
                              Protocol::kCoordinate, Protocol::kSolution, Protocol::kField, Protocol::kBoundary,
                              Protocol::kState, Protocol::kGas, Protocol::kHistory, Protocol::kHistoryArray,
                              Protocol::kZonePlace})
        if (word == known)
            return true;
    return false;
}

CCgnsInventory::SBase* CCgnsInventory::lastBase(int number)
{
    // Only the base added last is open for further lines, so each line must follow its own base
    // directly in the listing. The pointer is good only until the next base is appended, since
    // that may move the vector's storage.
    return !m_bases.isEmpty() && m_bases.last().number == number ? &m_bases.last() : nullptr;
}

CCgnsInventory::SZone* CCgnsInventory::lastZone(int base, int zone)
{
    SBase* owner = lastBase(base);
    // With zone 3 of base 1 added last, a line for zone 2 of base 1 finds nothing and is refused
    // by addLine.
    return owner && !owner->zones.isEmpty() && owner->zones.last().number == zone ? &owner->zones.last() : nullptr;
}

CCgnsInventory::SStates* CCgnsInventory::states(int base, int zone)
{
    // Zone number 0 in a line means that the states belong to the base itself.
    if (zone == 0) {
        SBase* owner = lastBase(base);
        return owner ? &owner->states : nullptr;
    }
    SZone* owner = lastZone(base, zone);
    return owner ? &owner->states : nullptr;
}

bool CCgnsInventory::addLine(const QByteArray& line)
{
    const CWords words(line);
    const QByteArray& word = words.word();
    int b = 0;
    int z = 0;
    if (!words.integer(1, b))
        return false;
    // Counted before the line is parsed, so a refused line adds to the footprint too. A line of 40
    // bytes adds 72.
    m_footprint += line.size() + 32;
    if (is(word, Protocol::kBase)) {
        SBase base;
        base.number = b;
        // Base numbers must rise strictly, which rules out duplicates. Gaps are accepted: 1 then 3
        // passes, 3 then 3 or 2 does not.
        if (!words.integer(2, base.cellDimension) || !words.integer(3, base.physicalDimension)
            || !words.name(4, base.name) || (!m_bases.isEmpty() && m_bases.last().number >= b))
            return false;
        m_bases.append(base);
        return true;
    }
    // Handled ahead of the zone number below, because a family line carries its own number at
    // position 2.
    if (is(word, Protocol::kFamily)) {
        SBase* owner = lastBase(b);
        SFamily family;
        if (!owner || !words.integer(2, family.number) || !words.integer(3, family.bcType)
            || !words.name(4, family.name))
            return false;
        owner->families.append(family);
        return true;
    }
    if (!words.integer(2, z))
        return false;
    if (is(word, Protocol::kZone)) {
        SBase* owner = lastBase(b);
        SZone zone;
        zone.number = z;
        // The name stands at 14, behind the nine sizes at 5 to 13. Numbers must rise strictly
        // within the base, as lookups by number rely on each being there once.
        if (!owner || !words.integer(3, zone.type) || !words.integer(4, zone.indexDimension)
            || !words.name(14, zone.name) || (!owner->zones.isEmpty() && owner->zones.last().number >= z))
            return false;
        for (int n = 0; n < 9; ++n)
            if (!words.number(5 + n, zone.size[n]))
                return false;
        // Appended only when every word has been read, so a refused zone line leaves no partial
        // zone behind.
        owner->zones.append(zone);
        ++m_zoneCount;
        return true;
    }
    if (is(word, Protocol::kState) || is(word, Protocol::kGas) || is(word, Protocol::kHistory)
        || is(word, Protocol::kHistoryArray)) {
        // The owner must be the last base, or the last zone of that base; states for an earlier
        // one are refused.
        SStates* owner = states(b, z);
        if (!owner)
            return false;
        SArray array;
        if (is(word, Protocol::kState)) {
            if (!words.integer(3, array.temperatureUnit) || !words.integer(4, array.angleUnit)
                || !words.real(5, array.value) || !words.name(6, array.name))
                return false;
            array.length = 1;
            owner->reference.append(array);
        } else if (is(word, Protocol::kGas)) {
            if (!words.real(3, array.value) || !words.name(4, array.name))
                return false;
            array.length = 1;
            owner->gas.append(array);
        } else if (is(word, Protocol::kHistory)) {
            // One history per owner. Its line must come before those of its arrays, which are
            // refused until hasHistory is set.
            if (owner->hasHistory || !words.name(3, owner->historyNode))
                return false;
            owner->hasHistory = true;
        } else {
            // Only type and length of a history array are kept; its value stays 0, unlike the
            // single values above.
            if (!owner->hasHistory || !words.integer(3, array.dataType) || !words.number(4, array.length)
                || array.length < 1 || !words.name(5, array.name))
                return false;
            owner->history.append(array);
        }
        return true;
    }
    // The remaining kinds all describe the zone added last.
    SZone* zone = lastZone(b, z);
    if (!zone)
        return false;
    // A place is taken once and counts from 1; a second line for the same zone is refused because
    // place is no longer 0.
    if (is(word, Protocol::kZonePlace))
        return zone->place == 0 && words.integer(3, zone->place) && zone->place > 0;
    if (is(word, Protocol::kGrid)) {
        if (zone->hasGrid)
            return false;
        for (int n = 0; n < 6; ++n)
            if (!words.integer(3 + n, zone->gridRind[n]))
                return false;
        // Set after all six rind values are read, so gridRind can be relied on whenever hasGrid is
        // true.
        zone->hasGrid = true;
        return true;
    }
    if (is(word, Protocol::kCoordinate)) {
        SField coordinate;
        if (!words.integer(3, coordinate.number) || !words.integer(4, coordinate.dataType)
            || !words.name(5, coordinate.name))
            return false;
        zone->coordinates.append(coordinate);
        return true;
    }
    if (is(word, Protocol::kSolution)) {
        SSolution solution;
        // The name at 11 follows the six rind values at 5 to 10. Rising numbers put solution 1, if
        // listed at all, at the front or behind a lower number.
        if (!words.integer(3, solution.number) || !words.integer(4, solution.location)
            || !words.name(11, solution.name)
            || (!zone->solutions.isEmpty() && zone->solutions.last().number >= solution.number))
            return false;
        for (int n = 0; n < 6; ++n)
            if (!words.integer(5 + n, solution.rind[n]))
                return false;
        zone->solutions.append(solution);
        return true;
    }
    if (is(word, Protocol::kField)) {
        int s = 0;
        SField field;
        // A field names its solution at position 3, which must be the one added last; its own
        // number and type follow.
        if (!words.integer(3, s) || zone->solutions.isEmpty() || zone->solutions.last().number != s
            || !words.integer(4, field.number) || !words.integer(5, field.dataType) || !words.name(6, field.name))
            return false;
        zone->solutions.last().fields.append(field);
        return true;
    }
    if (is(word, Protocol::kBoundary)) {
        SBoundary boundary;
        // Positions 9 to 14 hold the six range values, read below; family and name come after
        // them.
        if (!words.integer(3, boundary.number) || !words.integer(4, boundary.type)
            || !words.integer(5, boundary.pointSet) || !words.number(6, boundary.points)
            || !words.number(7, boundary.normalSize) || !words.integer(8, boundary.location)
            || !words.name(15, boundary.family) || !words.name(16, boundary.name))
            return false;
        for (int n = 0; n < 6; ++n)
            if (!words.number(9 + n, boundary.range[n]))
                return false;
        zone->boundaries.append(boundary);
        return true;
    }
    return false;
}

const CCgnsInventory::SBase* CCgnsInventory::base(int number) const
{
    for (const SBase& base : m_bases)
        if (base.number == number)
            return &base;
    return nullptr;
}

const CCgnsInventory::SZone* CCgnsInventory::zone(int base, int zone) const
{
    const SBase* owner = this->base(base);
    if (!owner)
        return nullptr;
    // Zones are listed in order; most are all there, so the number is the
    // position.
    const int at = zone - 1;
    // With zones 1, 2 and 4 listed, zone 4 looks at position 3, past the end, and is found by the
    // search below. Zone 3 looks at position 2, sees number 4 there, and ends as null.
    if (at >= 0 && at < owner->zones.size() && owner->zones[at].number == zone)
        return &owner->zones[at];
    for (const SZone& candidate : owner->zones)
        if (candidate.number == zone)
            return &candidate;
    return nullptr;
}

QByteArray CCgnsInventory::nodePath(const SBase& base, const SZone* zone, const QVector<QByteArray>& below)
{
    // Base "B" and zone "Z" with "GridCoordinates" below give "/B/Z/GridCoordinates".
    QByteArray path = '/' + base.name;
    if (zone)
        path += '/' + zone->name;
    for (const QByteArray& name : below)
        path += '/' + name;
    return path;
}

QVector<int> CCgnsInventory::nodePlaces(const SZone* zone)
{
    // The 0 stands for the base, whose place is not known. Names below the zone get no entry, so
    // the list can be shorter than the path; it is empty when the zone's place is unknown too.
    return zone && zone->place > 0 ? QVector<int>{0, zone->place} : QVector<int>();
}

// Both lists are rebuilt from the bases, so lines added afterwards show in them only after another
// call.
void CCgnsInventory::finish()
{
    QVector<SCgnsStructuredZone>& list = m_structuredZones;
    list.clear();
    for (const SBase& base : m_bases) {
        for (const SZone& zone : base.zones) {
            if (zone.type != CGNS_ENUMV(Structured) || zone.indexDimension < 1 || zone.indexDimension > 3)
                continue;
            SCgnsStructuredZone structured;
            structured.base = base.number;
            structured.zone = zone.number;
            structured.indexDimension = zone.indexDimension;
            // Only the vertex counts of the zone's index dimension are sizes;
            // the values after them are cell counts.
            structured.size = IVector3D(zone.size[0], zone.indexDimension >= 2 ? zone.size[1] : 1,
                                        zone.indexDimension >= 3 ? std::max<long long>(zone.size[2], 1) : 1);
            list.append(structured);
        }
    }
    QStringList& names = m_structuredFieldNames;
    names.clear();
    for (const SCgnsStructuredZone& structured : m_structuredZones) {
        // The lookup cannot give null here, since the list was just built from these same bases
        // and zones.
        const SSolution* solution = firstSolution(*zone(structured.base, structured.zone));
        if (!solution)
            continue;
        for (const SField& field : solution->fields) {
            const QString trimmed = QString::fromUtf8(field.name).trimmed();
            if (!trimmed.isEmpty() && !names.contains(trimmed))
                names.append(trimmed);
        }
    }
}

const CCgnsInventory::SSolution* CCgnsInventory::firstSolution(const SZone& zone)
{
    // Null also when solutions are listed but the first is not number 1.
    return !zone.solutions.isEmpty() && zone.solutions.first().number == 1 ? &zone.solutions.first() : nullptr;
}

QStringList CCgnsInventory::structuredFieldNames(long long zoneIndex) const
{
    const QVector<SCgnsStructuredZone>& zones = m_structuredZones;
    if (zoneIndex < 0 || zoneIndex >= zones.size())
        return QStringList();
    // The range check comes before the narrowing to int. Until finish() has run the list is empty
    // and every index gives an empty result.
    return fieldNames(*zone(zones[int(zoneIndex)].base, zones[int(zoneIndex)].zone));
}

QStringList CCgnsInventory::fieldNames(const SZone& zone)
{
    const SSolution* solution = firstSolution(zone);
    QStringList names;
    // Empty and repeated names stay, so a name's position here equals the field's position in the
    // solution.
    if (solution)
        for (const SField& field : solution->fields)
            names.append(QString::fromUtf8(field.name).trimmed());
    return names;
}
