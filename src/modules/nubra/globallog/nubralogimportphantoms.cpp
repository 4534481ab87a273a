// CNubraLogImport: the phantoms of a global log, with their geometry,
// parents, kill or revive lists and, for shapes, initial values.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/items/vertex.h"

#include <QPointF>

#include <algorithm>

namespace nubrasimulationphantoms {

// Stands for a value that could not be read, and for a side of a region without a limit. A
// coordinate or number equal to it counts as missing.
const double kMissing = 999999.0;

// The order matters: a header matching index 1 makes the phantom a shape.
const QStringList& phantomHeaderWords()
{
    static const QStringList words = {QStringLiteral("phantom:"), QStringLiteral("shape:")};
    return words;
}

// The index of a word is the kind code given to createItem and tested in readPhantomData: 0
// region, 1 ellipse, 2 ellipsoid, 3 cylinder, 4 fan. Reordering the words would create the wrong
// items.
const QStringList& phantomKindWords()
{
    static const QStringList words = {QStringLiteral("region"), QStringLiteral("ellipse"), QStringLiteral("ellipsoid"),
                                      QStringLiteral("cylinder"), QStringLiteral("fan.cylinder")};
    return words;
}

// Works on a copy and removes each '#', also those within or at the end of the line.
QString stripped(QString line)
{
    return line.remove(QLatin1Char('#'));
}

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The text before the first colon without blanks: "# cut.holes.in : a; b #" gives "cut.holes.in".
// A line without a colon gives its whole text, and an empty line gives an empty key.
QString keyOf(const QString& line)
{
    return withoutBlanks(stripped(line).split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0));
}

// The text between the first and the second colon, with its blanks kept; empty when there is no
// colon.
QString afterColon(const QString& line)
{
    return stripped(line).split(QLatin1Char(':'), Qt::SkipEmptyParts).value(1);
}

// Testing x is enough: a failed read sets all three components, and a plain number is held in x
// alone.
bool isMissing(const DVector3D& value)
{
    return value.x == kMissing;
}

// The kept lines holding "## Disturbances " and the lines after each up to
// and with the one that ends its section: a shape's section reads the same
// from these as from the whole header, which is then scanned once, not once
// per shape.
CGlobalLog disturbanceLines(const QStringList& lines)
{
    QStringList kept;
    bool inSection = false;
    for (const QString& line : lines) {
        const bool header = line.contains(QLatin1String("## Disturbances "));
        if (!header && !inSection)
            continue;
        kept.append(line);
        // A header may itself hold the run of '#', so it opens a section whatever else is in the
        // line. Any other line with the run is kept as the last one of its section.
        inSection = header || !line.contains(QLatin1String("#############"));
    }
    CGlobalLog log;
    log.setLineList(kept);
    return log;
}

} // namespace nubrasimulationphantoms

// Reads one "name=value" line and returns the missing vector when the name differs or the value
// cannot be read. A number comes back in x: "b=0.5" gives (0.5, 0, 0). A point is either the log
// name of a vertex, looked up in names and ids, or three numbers parted by commas: "c1=1,2,3"
// gives (1, 2, 3).
DVector3D CNubraLogImport::extractPhantomData(QString name, QString line, bool isPoint, const QStringList& names,
                                               const QVector<qint64>& ids) const
{
    using namespace nubrasimulationphantoms;
    const DVector3D missing(kMissing, kMissing, kMissing);
    const QStringList pieces = stripped(line).split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (pieces.size() != 2 || withoutBlanks(pieces.first()) != name)
        return missing;
    const QString value = pieces.last();
    double numbers[3];
    if (!isPoint)
        return readLogReal(value, numbers[0]) ? DVector3D(numbers[0], 0.0, 0.0) : missing;
    const int position = names.indexOf(value);
    if (position >= 0) {
        auto* vertex = dynamic_cast<CVertex*>(m_case.getItem(ids.value(position, -1), -1));
        // A known name that is not a vertex ends as missing; it is not tried as coordinates.
        return vertex && vertex->getItemType() == ITEM_TYPE_VERTEX ? vertex->getXYZ() : missing;
    }
    const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // SkipEmptyParts drops empty pieces, so "1,,2" has two parts and is missing.
    if (parts.size() != 3)
        return missing;
    for (int d = 0; d < 3; ++d)
        if (!readLogReal(parts.at(d), numbers[d]))
            return missing;
    return DVector3D(numbers[0], numbers[1], numbers[2]);
}

// Reads one shape's values from the whole log. The loop over all phantoms passes the reduced log
// to the other overload instead.
void CNubraLogImport::readShapeInitData(qint64 itemId) { readShapeInitData(itemId, m_case.getGlobalLog()); }

// Finds the section that carries the phantom's analyze name and sets an initial value for each
// readable entry of its "init" lines. The analyze name must therefore be set before the call. An
// id that is not a phantom is ignored.
void CNubraLogImport::readShapeInitData(qint64 itemId, const CGlobalLog& disturbances)
{
    using namespace nubrasimulationphantoms;
    auto* phantom = dynamic_cast<CPhantom*>(m_case.getItem(itemId, -1));
    if (!phantom)
        return;
    const QStringList section =
        disturbances.getGlobalLogSection(QStringLiteral("## Disturbances %1 ##").arg(phantom->getAnalyzeName()),
                                         QStringLiteral("#############"), QString());
    for (const QString& line : section) {
        if (keyOf(line) != QLatin1String("init"))
            continue;
        for (const QString& entry : afterColon(line).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "a=1, b=2" gives two entries. One that is malformed, unknown or unreadable is left
            // out and the others still apply.
            const QStringList pieces = entry.split(QLatin1Char('='), Qt::SkipEmptyParts);
            if (pieces.size() != 2)
                continue;
            const QString parameter = getBCParameterName(withoutBlanks(pieces.first()));
            const QString text = withoutBlanks(pieces.last());
            double value = 0.0;
            if (!parameter.isEmpty() && !text.isEmpty() && readLogReal(text, value))
                phantom->setInitialValue(parameter, value);
        }
    }
}

// Walks the section from header to header. A phantom is a header line, optional hole-cutting
// lines, a kind line and then the lines of its geometry. The geometry is read by offset from the
// kind line and the item is created once its values are known; name, flags, parent and subjects
// follow. A phantom that cannot be read is left out and the result stays true.
bool CNubraLogImport::readPhantomData()
{
    using namespace nubrasimulationphantoms;
    // Parents by name in file, references by log name, over the items the
    // import made before this call.
    QVector<QPair<QString, CItem*>> parents;
    QStringList names;
    QVector<qint64> ids;
    // The lists are filled before any phantom is created, so a phantom of this section cannot be
    // found as the parent or subject of another. Names and ids must grow together, because an
    // index found in one is used in the other.
    for (CItem* item : getImportedItems(m_case, -1))
        if (auto* nubraItem = dynamic_cast<CNubraItem*>(item)) {
            parents.append(qMakePair(nubraItem->getNameInFile(-1), item));
            names.append(nubraItem->getAnalyzeName());
            ids.append(item->getItemId());
        }
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Chimera"), QStringLiteral("#############"), QString());
    // Past the end this gives an empty line, which matches no key and so ends the look-ahead loops
    // below.
    auto lineAt = [&section](int position) { return section.value(position); };
    const CGlobalLog disturbances = disturbanceLines(m_case.getGlobalLogLineList());

    int skip = 0;
    for (int h = 0; h < section.size(); ++h) {
        if (skip > 0) {
            --skip;
            continue;
        }
        const QStringList headerWords = wordsOf(stripped(section.at(h)));
        const int headerKind = phantomHeaderWords().indexOf(headerWords.value(0));
        if (headerKind < 0)
            continue;
        const QString name = withoutBlanks(afterColon(section.at(h)).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0));
        // The last word of the header names the parent, by its name in file. The match above
        // ensures that there is at least one word.
        const QString parentName = headerWords.last();
        int c = 0;
        QStringList subjects;
        // The list may run over several lines, whose names are joined.
        while (keyOf(lineAt(h + 1 + c)) == QLatin1String("cut.holes.in")) {
            subjects += afterColon(lineAt(h + 1 + c)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            ++c;
        }
        // These lines are only counted, so that the kind line is found behind them; their names
        // are not used.
        while (keyOf(lineAt(h + 1 + c)) == QLatin1String("do.not.cut.holes.in"))
            ++c;
        // Set here already, so that leaving early below still steps over the hole lines. The
        // geometry lines are then visited by the loop, where they match no header word.
        skip = c;
        // The kind line; the offsets given to point and number count from it, so 1 is the line
        // right after it.
        const int k = h + 1 + c;
        const QStringList kindWords = wordsOf(stripped(lineAt(k)));
        const int kind = phantomKindWords().indexOf(kindWords.value(0));
        if (kind < 0)
            continue;
        // Any second word other than "kill" means revive, and any third word other than "inside"
        // makes the phantom external.
        const bool kill = kindWords.value(1) == QLatin1String("kill");
        const bool inside = kindWords.value(2) == QLatin1String("inside");
        auto point = [&](int i, const char* valueName) {
            return extractPhantomData(QLatin1String(valueName), lineAt(k + i), true, names, ids);
        };
        auto number = [&](int i, const char* valueName) {
            return extractPhantomData(QLatin1String(valueName), lineAt(k + i), false, names, ids);
        };
        // Null when the case returns no phantom for the new id; the cast to the exact kind below
        // then fails too and nothing is set.
        auto create = [this](int phantomKind) {
            return dynamic_cast<CPhantom*>(m_case.getItem(m_case.createItem(ITEM_TYPE_PHANTOM, phantomKind, false, -1, -1, 0), -1));
        };

        CPhantom* phantom = nullptr;
        if (kind == 3) {
            const DVector3D values[6] = {point(1, "c1"),    point(2, "c2"),    number(3, "rmax1"),
                                         number(4, "rmax2"), number(5, "rmin1"), number(6, "rmin2")};
            // Tested before the item is created, so an incomplete cylinder leaves no half-filled
            // item in the case.
            if (std::any_of(std::begin(values), std::end(values), isMissing))
                continue;
            // The assignment inside the cast also sets phantom, which the common steps after the
            // kinds rely on.
            if (auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantom = create(kind))) {
                cylinder->setP0(values[0]);
                cylinder->setP1(values[1]);
                // The log gives rmax before rmin, but the pair takes rmin first: rmax1=2 and
                // rmin1=1 give (1, 2).
                cylinder->setR0(QPointF(values[4].x, values[2].x), true);
                cylinder->setR1(QPointF(values[5].x, values[3].x), true);
            }
            // The kind line and its six value lines. This count must follow the offsets read
            // above, or the next header would be missed or lines read twice.
            c += 7;
        } else if (kind == 2) {
            const DVector3D values[3] = {point(1, "a1"), point(2, "a2"), number(3, "b")};
            if (std::any_of(std::begin(values), std::end(values), isMissing))
                continue;
            if (auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(phantom = create(kind))) {
                ellipsoid->setA1(values[0]);
                ellipsoid->setA2(values[1]);
                ellipsoid->setB(values[2].x);
            }
            c += 4;
        } else if (kind == 1) {
            const DVector3D values[4] = {point(1, "a1"), point(2, "a2"), number(3, "b"), number(4, "span")};
            if (std::any_of(std::begin(values), std::end(values), isMissing))
                continue;
            if (auto* ellipse = dynamic_cast<CEllipsePhantom*>(phantom = create(kind))) {
                ellipse->setA1(values[0]);
                ellipse->setA2(values[1]);
                ellipse->setB(values[2].x);
                ellipse->setSpan(values[3].x);
            }
            c += 5;
        } else if (kind == 4) {
            // A fan whose list ends with a missing point is not made, like
            // the other kinds with a missing value.
            QVector<DVector3D> points;
            bool missingPoint = false;
            // The number of points is open, so lines are taken while they hold "np=". The current
            // size gives the offset of the next one.
            while (lineAt(k + 1 + points.size()).contains(QLatin1String("np="))) {
                points.append(point(1 + points.size(), "np"));
                if (isMissing(points.last())) {
                    missingPoint = true;
                    break;
                }
            }
            // The kind line and the points read so far. With four points, at offsets 1 to 4, this
            // adds 5 and the span is read at offset 5. Setting skip before the checks steps over
            // these lines even if the fan is not made.
            c += 1 + points.size();
            skip = c;
            // A fan needs at least three points.
            if (missingPoint || points.size() < 3)
                continue;
            const DVector3D span = number(1 + points.size(), "span");
            if (isMissing(span))
                continue;
            if (auto* fan = dynamic_cast<CFanPhantom*>(phantom = create(kind))) {
                fan->setPointList(points);
                fan->setSpan(span.x);
            }
            c += 1;
        } else {
            // Pairs of lower and upper limit for x, y and z. A side without a line keeps kMissing
            // and is passed on to the region like that.
            double bounds[6] = {kMissing, kMissing, kMissing, kMissing, kMissing, kMissing};
            c += 1;
            bool failed = false;
            // The limits may come in any order and number; the first line with neither '<' nor '>'
            // ends them. A region with no limit line is still made.
            for (int i = 1;; ++i) {
                const QString line = lineAt(k + i);
                const bool below = line.contains(QLatin1Char('<'));
                if (!below && !line.contains(QLatin1Char('>')))
                    break;
                const QStringList pieces =
                    stripped(line).split(below ? QLatin1Char('<') : QLatin1Char('>'), Qt::SkipEmptyParts);
                const int axis = pieces.size() == 2 ? QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}.indexOf(withoutBlanks(pieces.first())) : -1;
                double value = 0.0;
                if (axis < 0 || !readLogReal(withoutBlanks(pieces.last()), value)) {
                    failed = true;
                    break;
                }
                // "y<2.5" has axis 1 and is an upper limit, so it goes to index 2 * 1 + 1 = 3;
                // "y>0" goes to index 2. A second limit for the same side replaces the first.
                bounds[2 * axis + (below ? 1 : 0)] = value;
                c += 1;
            }
            // Set before the failure check: a region with an unreadable limit is not made, but the
            // lines counted up to there are passed.
            skip = c;
            if (failed)
                continue;
            if (auto* region = dynamic_cast<CRegionPhantom*>(phantom = create(kind))) {
                // Even indexes hold the lower corner, odd ones the upper corner.
                region->setStartPoint(DVector3D(bounds[0], bounds[2], bounds[4]));
                region->setEndPoint(DVector3D(bounds[1], bounds[3], bounds[5]));
            }
        }
        skip = c;
        if (!phantom)
            continue;

        phantom->setName(name, 0);
        // Must come before readShapeInitData, which looks up the section by this name.
        phantom->setAnalyzeName(name);
        phantom->setIsExternal(!inside);
        phantom->setIsShape(headerKind == 1);
        if (phantom->getIsShape())
            readShapeInitData(phantom->getItemId(), disturbances);
        // The first item with this name in file becomes the parent. Without a match no parent is
        // set here.
        for (const auto& parent : parents)
            if (parent.first == parentName) {
                parent.second->addChild(phantom->getItemId(), false);
                break;
            }
        for (QString subject : subjects) {
            subject = withoutBlanks(subject).trimmed();
            if (subject.isEmpty())
                continue;
            // Subjects are matched by log name, not by name in file as the parent is; unknown ones
            // are dropped. One action, kill or revive, applies to the whole list.
            const int position = names.indexOf(subject);
            if (position >= 0)
                phantom->setSubjectAction(ids.at(position), kill ? PHANTOM_ACTION_KILL : PHANTOM_ACTION_REVIVE);
        }
    }
    return true;
}
