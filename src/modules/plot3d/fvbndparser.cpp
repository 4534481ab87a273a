// Reading FieldView boundary files and finding them next to grid files.
#include "modules/plot3d/fvbndparser.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Parses a whole token as a base 10 integer. On failure value keeps what it held, so a caller's
// default such as orientation 1 is only replaced by a real number.
bool toInt64(const QString& token, long long& value)
{
    bool ok = false;
    const long long v = token.toLongLong(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

// Boundary files in and below the folder of path, in the order the walk
// meets them.
QStringList walkBoundaryFiles(const QString& path)
{
    // The walk covers the whole tree below the folder, so its cost grows with everything stored
    // there. Callers get absolute paths, or an empty list when the folder does not exist.
    QStringList found;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (CFvbndParser::isFvbndFileName(it.fileName()))
            found.append(QFileInfo(file).absoluteFilePath());
    }
    return found;
}

}   // namespace

// Decides the layout of a patch row. Versions 1.4 and 2.0 pass, 1.3 does not, and neither does
// 0.0, which parse() leaves when the header carries no version.
bool CFvbndParser::isVersion14OrLater() const
{
    return versionMajor >= 2 || (versionMajor == 1 && versionMinor >= 4);
}

// Splits on runs of white space after cutting everything from the first "##". "2 1 ## wall" gives
// "2" and "1"; a blank or comment-only line gives an empty list, which parse() skips.
QStringList CFvbndParser::tokenizeLine(const QString& line)
{
    QString text = line;
    const int comment = text.indexOf(QLatin1String("##"));
    if (comment >= 0)
        text.truncate(comment);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// Only the text after the last dot counts, in any letter case: "wing.FVBND" passes,
// "wing.fvbnd.bak" does not.
bool CFvbndParser::isFvbndFileName(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return name.mid(dot + 1).toLower() == QLatin1String("fvbnd");
}

// Reads one index, where "$" stands for the last index of the block. The size is not known yet, so
// "$" stores -1 as a placeholder and sets isLast. Unlike toInt64, a bad token overwrites value,
// with 0.
bool CFvbndParser::parseRangeToken(const QString& token, long long& value, bool& isLast)
{
    if (token == QLatin1String("$")) {
        isLast = true;
        value = -1;
        return true;
    }
    isLast = false;
    bool ok = false;
    value = token.toLongLong(&ok, 10);
    return ok;
}

// Fills patch from the fields type, grid, then the minimum and maximum of I, J and K, followed by
// optional fields. On false the patch may be partly filled, so the caller must drop it.
bool CFvbndParser::parsePatchLine(const QStringList& tokens, SFvbndPatch& patch) const
{
    if (tokens.size() < 8)
        return false;
    if (!toInt64(tokens[0], patch.typeIndex) || !toInt64(tokens[1], patch.grid))
        return false;
    if (tokens[2] == QLatin1String("$")) {
        patch.iMin = -1;
        return false;
    }
    if (!toInt64(tokens[2], patch.iMin))
        return false;
    if (tokens[3] == QLatin1String("$")) {
        patch.iMaxIsLast = true;
        patch.iMax = -1;
    } else {
        patch.iMaxIsLast = false;
        if (!toInt64(tokens[3], patch.iMax))
            return false;
    }
    bool minIsLast = false;
    // "$" is accepted for a maximum only; a minimum given that way rejects the row. The flag can
    // be reused for K because parseRangeToken sets it afresh on each call.
    if (!parseRangeToken(tokens[4], patch.jMin, minIsLast) || minIsLast)
        return false;
    if (!parseRangeToken(tokens[5], patch.jMax, patch.jMaxIsLast))
        return false;
    if (!parseRangeToken(tokens[6], patch.kMin, minIsLast) || minIsLast)
        return false;
    if (!parseRangeToken(tokens[7], patch.kMax, patch.kMaxIsLast))
        return false;

    // Stays 1 when the row has no orientation field.
    long long orientation = 1;
    // From version 1.4 a flip flag comes before the orientation, so the orientation moves from the
    // ninth field to the tenth. A newer row with fewer than ten fields is read in the older
    // layout.
    if (isVersion14OrLater() && tokens.size() >= 10) {
        const QString flag = tokens[8].trimmed().toUpper();
        patch.flip = flag == QLatin1String("T") || flag == QLatin1String("TRUE") || flag == QLatin1String("1");
        if (!toInt64(tokens[9], orientation))
            return false;
    } else {
        patch.flip = false;
        if (tokens.size() >= 9 && !toInt64(tokens[8], orientation))
            return false;
    }
    // Reduces the number to its sign: -3 becomes -1, while 0 and 5 become 1.
    patch.orientation = orientation < 0 ? -1 : 1;
    return true;
}

bool CFvbndParser::parse(const QString& filePath)
{
    // Results of an earlier call are cleared first, so one parser can read several files in turn
    // and a failed read leaves no old patches behind.
    path = filePath;
    versionMajor = 0;
    versionMinor = 0;
    boundaryNames.clear();
    patches.clear();
    errorMessage.clear();

    if (!QFileInfo::exists(filePath)) {
        errorMessage = QStringLiteral("File does not exist: %1").arg(filePath);
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errorMessage = QStringLiteral("Cannot open file: %1").arg(filePath);
        return false;
    }

    // The state only moves forward: header, then names, then patches. Blank and comment lines are
    // skipped before it is looked at, so they may stand anywhere, even above the header.
    enum { BeforeHeader, InNames, InPatches } state = BeforeHeader;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList tokens = tokenizeLine(line);
        if (tokens.isEmpty())
            continue;
        switch (state) {
        case BeforeHeader: {
            if (tokens[0].compare(QLatin1String("FVBND"), Qt::CaseInsensitive) != 0) {
                errorMessage = QStringLiteral("Missing FVBND header token");
                return false;
            }
            // A header with fewer than three tokens is accepted and leaves the version at 0.0,
            // which selects the older row layout.
            if (tokens.size() >= 3) {
                long long major = 0;
                long long minor = 0;
                if (!toInt64(tokens[1], major) || !toInt64(tokens[2], minor)) {
                    errorMessage = QStringLiteral("Invalid FVBND version");
                    return false;
                }
                versionMajor = major;
                versionMinor = minor;
            }
            state = InNames;
            break;
        }
        case InNames:
            // The keyword must stand alone on its line. Any other line here is a boundary name,
            // and its position in the list is the number patches refer to; inner white space is
            // reduced to single spaces.
            if (tokens.size() == 1 && tokens[0].compare(QLatin1String("BOUNDARIES"), Qt::CaseInsensitive) == 0)
                state = InPatches;
            else
                boundaryNames.append(tokens.join(QLatin1Char(' ')));
            break;
        case InPatches: {
            SFvbndPatch patch;
            // A row that cannot be read is skipped without an error message; the break leaves the
            // switch, and reading goes on with the next line.
            if (!parsePatchLine(tokens, patch))
                break;
            // Type numbers count from 1, so type 2 takes boundaryNames[1]. A patch with a number
            // outside the list is still kept, without a name from it.
            if (patch.typeIndex >= 1 && patch.typeIndex <= boundaryNames.size())
                patch.name = boundaryNames[int(patch.typeIndex - 1)];
            patches.append(patch);
            break;
        }
        }
    }
    if (state == BeforeHeader) {
        errorMessage = QStringLiteral("Empty FVBND file");
        return false;
    }
    return true;
}

// Second step after parse(): replaces the "$" placeholders with real block sizes and finds the
// face each patch lies on. The IsLast flags stay set, so a later call with other sizes computes
// those maxima again.
void CFvbndParser::resolveDimensions(const QHash<long long, IVector3D>& dims)
{
    for (SFvbndPatch& patch : patches) {
        // Patches number grids from 1 while dims is keyed from 0: grid 3 looks up key 2. An
        // unknown grid leaves the patch unresolved with its ranges untouched.
        const auto it = patch.grid >= 1 ? dims.constFind(patch.grid - 1) : dims.constEnd();
        if (it == dims.constEnd()) {
            patch.resolved = false;
            continue;
        }
        const IVector3D size = it.value();
        if (patch.iMaxIsLast)
            patch.iMax = size.x;
        if (patch.jMaxIsLast)
            patch.jMax = size.y;
        if (patch.kMaxIsLast)
            patch.kMax = size.z;

        // A patch reaching past its block would give a surface outside the
        // grid: it stays unresolved.
        const long long lo[3] = {patch.iMin, patch.jMin, patch.kMin};
        const long long hi[3] = {patch.iMax, patch.jMax, patch.kMax};
        bool inside = true;
        for (int d = 0; d < 3; ++d) {
            // Indices run from 1 to the block size inclusive. In a block 33 points long in I, a
            // maximum of 33 passes and 34 fails.
            if (lo[d] < 1 || lo[d] > size[d] || hi[d] < 1 || hi[d] > size[d])
                inside = false;
        }
        if (!inside) {
            patch.resolved = false;
            continue;
        }

        if (patch.iMin == patch.iMax) {
            patch.face = patch.iMin > 1 ? FACE_IMAX : FACE_IMIN;
            patch.resolved = true;
        } else if (patch.jMin == patch.jMax) {
            patch.face = patch.jMin > 1 ? FACE_JMAX : FACE_JMIN;
            patch.resolved = true;
        } else if (patch.kMin == patch.kMax) {
            patch.face = patch.kMin > 1 ? FACE_KMAX : FACE_KMIN;
            patch.resolved = true;
        } else {
            // A range with extent in all three directions is a volume, not a face.
            patch.resolved = false;
        }
    }
}

// Lists files sharing the base name of path first, ignoring case, then the rest; each group keeps
// the walk order. For "wing.v2.xyz" the base name is "wing.v2", as only the last suffix is
// removed.
QStringList CFvbndParser::findCompanionFiles(const QString& path)
{
    const QString base = QFileInfo(path).completeBaseName();
    QStringList same;
    QStringList others;
    for (const QString& file : walkBoundaryFiles(path)) {
        if (QFileInfo(file).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            same.append(file);
        else
            others.append(file);
    }
    return same + others;
}

QString CFvbndParser::findLatestCompanionFile(const QString& path)
{
    QString latest;
    QDateTime latestTime;
    for (const QString& file : walkBoundaryFiles(path)) {
        const QDateTime modified = QFileInfo(file).lastModified();
        // The strict comparison keeps the first file met when two have the same time. The result
        // is empty when the walk finds nothing.
        if (latest.isEmpty() || modified > latestTime) {
            latest = file;
            latestTime = modified;
        }
    }
    return latest;
}
