// CGlobalLog: the log definitions of the "###### Out ######" section and the
// per-item transformation blocks.
#include "modules/nubra/solver/globallog.h"

#include <QDir>

#include <cmath>

namespace {

// Reads two more kinds of log text on top of getGlobalLogSection(): the log definitions of the
// output section and the transformation block of a single item. extractLogDefinitions() remembers
// the log opened by the last "log" line and adds the columns of following "items" lines to it.
// getItemTransform() and getItemConvert() both start from transformationBlock(), the first
// composing a matrix step by step and the second collecting direction flags. Text that does not
// parse is skipped and no error is reported.
const QStringList& logFrequencyWords()
{
    // Indexed by LogEvery_e.
    static const QStringList words = {QStringLiteral("per.iter"), QStringLiteral("per.step"),
                                      QStringLiteral("per.cycle")};
    return words;
}

// The scope words of a log column and the ids they stand for.
qint64 scopeWordId(const QString& word, bool* found)
{
    static const QStringList words = {QStringLiteral("global"), QStringLiteral("all.zones"),
                                      QStringLiteral("all.bodies"), QStringLiteral("all.formations"),
                                      QStringLiteral("all.forces")};
    // The position gives the id: "global" is -1, "all.zones" -2 and so on to "all.forces" with -5.
    // An unknown word has index -1 and returns 0, so callers must look at found before they use
    // the id.
    const int index = words.indexOf(word);
    *found = index >= 0;
    return -1 - index;
}

// The three numbers between "(" and ")" of a line, separated as given. A
// number that is not finite counts as not read.
bool readBracketTriple(const QString& line, QChar separator, double values[3])
{
    const QStringList open = line.split(QLatin1Char('('));
    // Two pieces mean exactly one "(" in the line. The same test on ")" follows, and whatever
    // stands after that bracket is ignored.
    if (open.size() != 2)
        return false;
    const QStringList close = open.at(1).split(QLatin1Char(')'));
    if (close.size() != 2)
        return false;
    const QStringList numbers = close.at(0).split(separator);
    // Empty pieces are kept by the split, so with a blank as separator two blanks in a row make a
    // fourth piece and the triple is refused.
    if (numbers.size() != 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        // A failure at the second or third number leaves the earlier ones already written, so
        // values is to be used only after a true result.
        values[k] = numbers.at(k).toDouble(&ok);
        if (!ok || !std::isfinite(values[k]))
            return false;
    }
    return true;
}

QStringList transformationBlock(const CGlobalLog& log, const QString& kind, const QString& name)
{
    // The trailing blank keeps a name from finding the block of a longer name.
    const QString header = QStringLiteral("# Transformations for %1: %2 ").arg(kind, name);
    // The block ends at the next ruler line or the next block's header. The exceptions keep
    // "convert" lines in it even if they hold one of these markers; getItemConvert() depends on
    // them.
    return log.getGlobalLogSection(header, {QStringLiteral("#############"), QStringLiteral("# Transformations for")},
                                   {QStringLiteral("convert I"), QStringLiteral("convert J"),
                                    QStringLiteral("convert K")});
}

} // namespace

bool CGlobalLog::staysInside(const QString& path, const QString& directory)
{
    QString base = QDir::cleanPath(directory);
    // The cleaned folder loses its final slash. With it put back, the base "/run/logs/" accepts
    // "/run/logs/a.log" but not "/run/logs2/a.log"; a root that already ends in a slash gets no
    // second one.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The path is cleaned before the comparison, so "/run/logs/../../x" is compared as "/x" and
    // refused although its raw text begins with the folder.
    return QDir::cleanPath(path).startsWith(base);
}

QVector<SLogDefinition> CGlobalLog::extractLogDefinitions(const QString& logDirectory,
                                                          const QVector<QPair<qint64, QString>>& importedItems,
                                                          const QStringList& knownParameters) const
{
    QVector<SLogDefinition> logs;
    int current = -1;
    const QStringList section =
        getGlobalLogSection(QStringLiteral("###### Out ######"), QStringLiteral("#############"), QString());
    for (const QString& raw : section) {
        QString line = raw;
        line.remove(QLatin1Char('#')).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        const QStringList pieces = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString keyword = pieces.value(0);
        if (keyword == QLatin1String("log")) {
            const QStringList parts = pieces.value(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            const int every = logFrequencyWords().indexOf(parts.value(1));
            if (every < 0)
                continue;
            SLogDefinition log;
            log.name = parts.value(0).trimmed();
            // Both texts are filled in by one arg() call, so a "%2" inside the folder name is not
            // taken for a placeholder.
            log.filePath = QStringLiteral("%1%2.log").arg(logDirectory, log.name).trimmed();
            // A name such as "../../x" would have another file read as the log.
            if (!staysInside(log.filePath, logDirectory))
                log.filePath.clear();
            log.logEvery = every;
            logs.append(log);
            // An index is kept instead of a pointer, because a later append may move the elements.
            current = logs.size() - 1;
        } else if (keyword == QLatin1String("items")) {
            if (current < 0)
                continue;
            SLogDefinition& log = logs[current];
            for (const QString& entry : pieces.value(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList parts = entry.split(QLatin1Char('@'), Qt::SkipEmptyParts);
                const QString parameter = parts.value(0);
                if (!knownParameters.contains(parameter))
                    continue;
                const QString scope = parts.value(1);
                bool found = false;
                // The fixed scope words come first: an imported item that bears one of these names
                // is not looked up. Among items with equal names the first in the list wins.
                qint64 scopeId = scopeWordId(scope, &found);
                for (int k = 0; !found && k < importedItems.size(); ++k) {
                    if (importedItems.at(k).second == scope) {
                        scopeId = importedItems.at(k).first;
                        found = true;
                    }
                }
                if (!found)
                    continue;
                // The two lists grow together, so one index gives a column's scope and its
                // parameter.
                log.scopeIdList.append(scopeId);
                log.parameterNameList.append(parameter);
            }
        } else {
            // Another kind of line, an empty one included, closes the current log, and "items"
            // lines after it are ignored until the next "log" line is accepted.
            current = -1;
        }
    }
    return logs;
}

namespace
{
// Whether every entry of the matrix is a finite number.
bool isFinite(const DMatrix4x4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m(r, c)))
                return false;
    return true;
}
} // namespace

// A step whose product with the steps before it overflows (finite numbers
// such as 1e308 can) adds nothing, as a number that does not read.
CTransform CGlobalLog::getItemTransform(const QString& kind, const QString& name) const
{
    CTransform transform;
    const QStringList block = transformationBlock(*this, kind, name);
    const int n = block.size();
    int i = 0;
    while (i < n) {
        const QString& line = block.at(i);
        int next = i + 1;
        double v[3];
        if (line.contains(QLatin1String("offset")) && readBracketTriple(line, QLatin1Char(','), v)) {
            // The step is tried on a copy and taken over only if the result is finite, so a
            // refused step leaves the transform as it was.
            DMatrix4x4 m = transform.m_matrix;
            m.Translate(DVector3D(v[0], v[1], v[2]));
            if (isFinite(m))
                transform.setMatrix(m);
        }
        if (line.contains(QLatin1String("scale")) && readBracketTriple(line, QLatin1Char(','), v)) {
            CTransform scaled = transform;
            scaled.appendScale(DVector3D(v[0], v[1], v[2]), DVector3D(0.0, 0.0, 0.0));
            if (isFinite(scaled.m_matrix))
                transform = scaled;
        }
        if (line.contains(QLatin1String("rotate")) && i <= n - 7) {
            // Rows 0, 1 and 2 on this line and on the lines three and six below.
            DMatrix4x4 rotation;
            int row = 0;
            for (; row < 3; ++row) {
                if (!readBracketTriple(block.at(i + 3 * row), QLatin1Char(' '), v))
                    break;
                for (int c = 0; c < 3; ++c)
                    rotation(row, c) = v[c];
            }
            // Reading goes on one line past the last line tried: if the second row fails at i + 3,
            // next is i + 4. A complete rotation and one that fails at its third row both give i +
            // 7, so lines in between are not read as steps.
            next = row == 0 ? i + 1 : (row == 1 ? i + 4 : i + 7);
            // The new rotation stands to the left of the product so far, so the order of the steps
            // in the block must be kept.
            if (row == 3 && isFinite(rotation * transform.m_matrix))
                transform.setMatrix(rotation * transform.m_matrix);
        }
        i = next;
    }
    return transform;
}

IVector3D CGlobalLog::getItemConvert(const QString& kind, const QString& name) const
{
    IVector3D convert(0, 0, 0);
    for (const QString& line : transformationBlock(*this, kind, name)) {
        // A line sets one direction only, the first of I, J and K that it names. Without a block
        // the loop does not run and the result stays 0, 0, 0.
        if (line.contains(QLatin1String("convert I")))
            convert.x = 1;
        else if (line.contains(QLatin1String("convert J")))
            convert.y = 1;
        else if (line.contains(QLatin1String("convert K")))
            convert.z = 1;
    }
    return convert;
}
