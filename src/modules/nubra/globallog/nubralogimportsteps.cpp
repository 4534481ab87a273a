// CNubraLogImport: the steps, iterations and CFL ramps of a global log's
// "## Step / Iteration" section, and the restart, backup, chimera and
// wall-distance files of its "## Files & Folders" section.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/zone.h"

namespace nubrasimulationsteps {

// Runs of spaces collapse because empty pieces are dropped, so the positions callers ask for do
// not depend on how the log pads its columns.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The text between the first "[" and the "]" after it, as the log writes a
// CFL number ("1 [0.5] -> ...").
QString bracketed(const QString& text)
{
    // Empty pieces are skipped, so something, even a blank, has to stand before the "[": "1 [0.5]
    // -> 100" gives "1 [0.5" and then "0.5", while text starting with "[" gives an empty string.
    // Text without brackets also gives an empty string.
    return text.split(QLatin1Char(']'), Qt::SkipEmptyParts).value(0).split(QLatin1Char('['), Qt::SkipEmptyParts).value(1);
}

// Piece 1 of the text once every marker is replaced by "#".
QString afterMarker(QString text, const QString& marker)
{
    // The text is taken by value, so the replacement leaves the caller's string alone. Callers
    // strip "#" from the line first, so a "#" found here stands for a marker. Some text, even a
    // blank, must precede the marker; otherwise the skipped empty piece shifts the numbering and
    // piece 1 is no longer the text after it.
    return text.replace(marker, QStringLiteral("#")).split(QLatin1Char('#'), Qt::SkipEmptyParts).value(1);
}

struct SCFLBlock
{
    QVector<SCFL> segments;
    // A ramp leaves this value as it is; just the "= CFL(MF)" and "Infinite" lines change it. It
    // therefore also holds for a block the log does not mention. The mean-flow block's mode is not
    // passed on.
    long long mode = 2; // 2 own ramp, 1 the mean-flow CFL, 0 infinite
};

} // namespace nubrasimulationsteps

// Makes two passes over one section: the first collects the CFL ramps and step counts, the second
// looks for lines that start with a zone's name. Values that do not read are skipped, and the
// result is true even when nothing was found.
bool CNubraLogImport::readSolverStepsIterations()
{
    using namespace nubrasimulationsteps;
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Step / Iteration"), QStringLiteral("#############"), QString());
    CSolver& solver = m_case.getSolver();
    // The position in this list is the block number: it indexes blocks and initialKeys and matches
    // the number given to setCFLList, so the lists have to stay in the same order.
    static const QStringList headings{QStringLiteral("CFL(MF)"), QStringLiteral("CFL(TRB)"), QStringLiteral("CFL(NEQ)")};
    static const QStringList initialKeys{QStringLiteral("CFL.InitialMFCFL"), QStringLiteral("CFL.InitialTurbCFL"),
                                         QStringLiteral("CFL.InitialNeqCFL")};
    // The position found here is cast straight to Growth_e, so the order must follow that enum.
    static const QStringList growthWords{QStringLiteral("linear"), QStringLiteral("exponential"),
                                         QStringLiteral("tangential")};
    SCFLBlock blocks[3];
    int current = -1;
    long long start = 1;

    for (const QString& line : section) {
        // The "#" signs go first, since the key comparison would fail on them and afterMarker
        // splits at "#".
        const QString s = QString(line).remove(QLatin1Char('#'));
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString key = colon.value(0).remove(QLatin1Char(' '));
        if (s.contains(QLatin1String("Convergence criteria for virtual time:")) &&
            s.contains(QLatin1String("LOG(NS)@global"))) {
            double drop = 0.0;
            if (readLogReal(wordsOf(s).value(wordsOf(s).size() - 1), drop)) {
                // The log may write the drop as a negative exponent; -6 is stored as 6. The switch
                // and the value are set together, and just when the number reads.
                solver.setParameter(QStringLiteral("Steps.UseNSResDrop"), true, false);
                solver.setParameter(QStringLiteral("Steps.NSResDrop"), qAbs(drop), 6.0);
            }
            continue;
        }
        if (key == QLatin1String("Iterations") || key == QLatin1String("Steps")) {
            long long count = 0;
            // Blanks inside the number are dropped, so "10 000" reads as 10000. The key doubles as
            // the end of the parameter name, giving "Steps.Iterations" or "Steps.Steps". Zero and
            // negative counts leave the setting alone.
            if (readLogInteger(colon.value(1).remove(QLatin1Char(' ')), count) && count > 0)
                solver.setParameter(QStringLiteral("Steps.") + key, count, 500LL);
            continue;
        }
        const int heading = headings.indexOf(key);
        if (heading >= 0) {
            // Later lines belong to this block until another heading comes. The heading line
            // itself is consumed whole, so a mode or ramp is looked for on the lines after it.
            current = heading;
            start = 1;
            continue;
        }
        // Without a heading so far there is no block to fill, and current would be an invalid
        // index.
        if (current < 0)
            continue;
        SCFLBlock& block = blocks[current];
        // Block 0 is the mean flow itself, so it cannot refer to its own CFL.
        if (current > 0 && s.contains(QLatin1String("= CFL(MF)"))) {
            block.mode = 1;
            continue;
        }
        if (current > 0 && s.contains(QLatin1String("Infinite"))) {
            block.mode = 0;
            continue;
        }
        if (!s.contains(QLatin1String("->")))
            continue;
        // The CFL left of the arrow on the opening ramp line is where the ramp begins. Once a
        // segment is stored, the left-hand value of later lines is ignored.
        if (block.segments.isEmpty()) {
            double initial = 0.0;
            if (readLogReal(bracketed(s).remove(QLatin1Char(' ')), initial))
                solver.setParameter(initialKeys.at(current), initial, 1.0);
        }
        const QStringList words = wordsOf(s);
        const int growth = growthWords.indexOf(words.value(words.size() - 1));
        if (growth < 0)
            continue;
        // For "1 [0.5] -> 100 [10] linear" this is " 100 [10] linear": the end iteration is 100
        // and the target CFL 10. With start at 1 the segment covers 100 - 1 + 1 = 100 iterations,
        // both ends counted.
        const QString after = afterMarker(s, QStringLiteral("->"));
        long long end = 0;
        const bool endRead = readLogInteger(wordsOf(after).value(0), end);
        if (!endRead)
            end = 0;
        const long long iterations = end - start + 1;
        start = end;
        double cfl = 0.0;
        if (endRead && readLogReal(bracketed(after), cfl)) {
            SCFL segment;
            segment.growth = static_cast<Growth_e>(growth);
            segment.iteration = iterations;
            segment.cfl = cfl;
            block.segments.append(segment);
        }
    }

    // Stored after the scan so that a ramp is handed over as one complete list. A block without
    // segments passes an empty list.
    solver.setCFLList(0, blocks[0].segments);
    solver.setParameter(QStringLiteral("CFL.TurbCFL"), blocks[1].mode, 1LL);
    solver.setCFLList(1, blocks[1].segments);
    solver.setParameter(QStringLiteral("CFL.NeqCFL"), blocks[2].mode, 1LL);
    solver.setCFLList(2, blocks[2].segments);

    const QHash<QString, CItem*> zones = indexByLogName(getImportedItems(m_case, ITEM_TYPE_ZONE));
    for (const QString& line : section) {
        const QString s = QString(line).remove(QLatin1Char('#'));
        // Zones are matched by the trimmed text before the first colon. A name not in the index
        // gives a null pointer, which the cast passes through, so ordinary lines of the section
        // drop out here.
        auto* zone =
            dynamic_cast<CZone*>(zones.value(s.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0).trimmed()));
        if (!zone)
            continue;
        double factor = 0.0;
        // From "wing : cfl factor : 0.5" the marker leaves " : 0.5", and removing the colon leaves
        // 0.5 as the first word. Zero is accepted, a negative factor is not.
        if (readLogReal(wordsOf(afterMarker(s, QStringLiteral("cfl factor")).remove(QLatin1Char(':'))).value(0),
                        factor) &&
            factor >= 0.0)
            zone->setCFLFactor(factor);
    }
    return true;
}

// Sorts the lines by the key before the first colon and takes the setting from the piece after it.
// Lines with other keys, or with values that do not read, change nothing.
bool CNubraLogImport::readSolverIO()
{
    using namespace nubrasimulationsteps;
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Files & Folders"), QStringLiteral("#############"), QString());
    CSolver& solver = m_case.getSolver();
    for (const QString& line : section) {
        const QString s = QString(line).remove(QLatin1Char('#'));
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString key = colon.value(0).trimmed();
        const QString value = colon.value(1);
        const QStringList words = wordsOf(value);
        if (key.startsWith(QLatin1String("save."))) {
            long long every = 0;
            if (readLogInteger(words.value(0), every)) {
                solver.setParameter(QStringLiteral("Steps.SaveEvery"), every, 100LL);
                // Whether files are overwritten is told by the key's own text, not by the value,
                // and is stored just when the interval reads.
                solver.setParameter(QStringLiteral("Steps.SaveOverwrite"),
                                    colon.value(0).contains(QLatin1String("overwrite")), true);
            }
            continue;
        }
        if (key == QLatin1String("backup")) {
            long long amount = 0;
            // The amount is the last word of the value, whatever words come before it.
            if (readLogInteger(words.value(words.size() - 1).trimmed(), amount))
                solver.setParameter(QStringLiteral("Steps.BackupAmount"), amount, 1LL);
            continue;
        }
        const bool chimera = key == QLatin1String("chimera");
        if (!chimera && !key.contains(QLatin1String("wall.distance")))
            continue;
        // In "save -> out/wall.dat" the path is "out/wall.dat". A line without an arrow gives an
        // empty path and is skipped, so an existing path is not cleared.
        const QString path = afterMarker(value, QStringLiteral("->")).trimmed();
        if (path.isEmpty())
            continue;
        // "save" has to be a word of its own; a path that merely contains it does not count.
        // Without that word the file is taken as one to load.
        const bool save = words.contains(QStringLiteral("save"));
        if (chimera)
            save ? solver.setChimeraSave(path) : solver.setChimeraLoad(path);
        else
            save ? solver.setWallDistanceSave(path) : solver.setWallDistanceLoad(path);
    }
    return true;
}
