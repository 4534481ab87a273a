// Reading FieldView restart sets, placing their streamline seeds and
// converting them into a Plot3D display-state document.
#include "modules/plot3d/fieldviewrestartparser.h"

#include "core/filerefusal.h"
#include "io/gridio.h"
#include "model/griddoubleprecision.h"
#include "simulation/displaystate/displayoverrides.h"
#include "simulation/jsonconversion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMatrix4x4>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Display styles of a drawable as its display JSON stores them.
enum DisplayType_e
{
    // These numbers are written to the display JSON as they stand by drawableToJson, so
    // renumbering them would change the meaning of stored documents.
    DISPLAY_OUTLINE = 0,
    DISPLAY_WIREFRAME = 1,
    DISPLAY_SHADED = 2,
    DISPLAY_SHADED_WIREFRAME = 3,
    DISPLAY_CONTOURS = 4,
    DISPLAY_NODES = 5,
    DISPLAY_VECTORS = 6
};

// Appends the file's lines to the list with surrounding blanks removed, so that the key tests
// further down can match at the start of a line however it was indented. False means the file
// could not be opened; an empty file gives true and adds no lines.
bool readLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        lines.append(line.trimmed());
    return true;
}

// The text after the last colon, trimmed.
QString numberText(const QString& line)
{
    // Without a colon lastIndexOf gives -1, so the text starts at 0 and the whole line is taken.
    // "num_grids: 12" gives "12".
    return line.mid(line.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
}

// The conversion takes whole numbers only: "7" gives 7, while "7.0" and "*" give 0. Callers that
// must tell "*" from zero test for it first, as indexValue does.
int intValue(const QString& line)
{
    return numberText(line).toInt();   // 0 when it does not convert
}

// Text that does not convert, or names no finite number ("nan", "inf"),
// gives 0.
double toDouble(const QString& text)
{
    // The finite test matters because these values end up in a JSON document, which has no way to
    // write nan or inf, and in index arithmetic for the seeds.
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double doubleValue(const QString& line)
{
    return toDouble(numberText(line));
}

// Any nonzero number counts as set, a negative one too; a word such as "on" does not convert and
// reads as not set.
bool flagValue(const QString& line)
{
    return intValue(line) != 0;
}

// Everything after the first colon, trimmed.
QString nameValue(const QString& line)
{
    // The first colon is used here, not the last as in numberText, so a value may hold colons
    // itself: "filename: C:/runs/wing.x" gives "C:/runs/wing.x".
    return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
}

// A variable name: the name form without double quotes.
QString functionValue(const QString& line)
{
    QString name = nameValue(line);
    name.remove(QLatin1Char('"'));
    return name;
}

// Splits the value at runs of blanks or tabs and drops empty pieces, so the columns may be padded:
// "seed_ijk: 1   5  2.5 3" gives four entries.
QStringList listValue(const QString& line)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return nameValue(line).split(space, Qt::SkipEmptyParts);
}

// Two doubles of a list line into lo and hi when it holds at least two.
void pairValue(const QString& line, double& lo, double& hi)
{
    // A short list leaves lo and hi as they were, which for a fresh record means the defaults of
    // 0.
    const QStringList list = listValue(line);
    if (list.size() < 2)
        return;
    lo = toDouble(list[0]);
    hi = toDouble(list[1]);
}

// The match is case-sensitive. The keys passed in end with their colon, so "color:" does not match
// "color_map_type:", and the order of the tests in the key chains does not matter for such pairs.
bool startsWith(const QString& line, const char* key)
{
    return line.startsWith(QLatin1String(key));
}

// A count read from a file, never above what the rest of the file can hold.
int boundedCount(int count, int linesLeft)
{
    // A negative count becomes 0, and a count of 1000000 with 40 lines left becomes 40, so a
    // damaged number cannot make the reader append records without end.
    return std::max(0, std::min(count, linesLeft));
}

// This key closes a record in the coordinate-surface, computational-surface and streamline files.
// Just its presence counts; the number after it is not read.
const char* const kRecordEnd = "colormap_atts_restart_version:";

// Keys of the coordinate-surface file.
void applyCoordinateLine(const QString& line, FVCoordinateSurface& s)
{
    // A key that is not in the chain leaves the record unchanged, so extra keys do no harm.
    FVDrawableState& d = s.drawable;
    if (startsWith(line, "active_axis:"))
        s.activeAxis = intValue(line);
    else if (startsWith(line, "xcur:"))
        s.xCur = doubleValue(line);
    else if (startsWith(line, "ycur:"))
        s.yCur = doubleValue(line);
    else if (startsWith(line, "zcur:"))
        s.zCur = doubleValue(line);
    else if (startsWith(line, "scalar_fn:"))
        d.scalarFunction = functionValue(line);
    else if (startsWith(line, "scalar_minmax:"))
        pairValue(line, d.scalarMin, d.scalarMax);
    else if (startsWith(line, "thresh_fn:"))
        d.thresholdFunction = functionValue(line);
    else if (startsWith(line, "thresh_minmax:"))
        pairValue(line, d.thresholdMin, d.thresholdMax);
    else if (startsWith(line, "thresh_flag:"))
        d.thresholdOn = flagValue(line);
    else if (startsWith(line, "vector_fn:"))
        d.vectorFunction = functionValue(line);
    else if (startsWith(line, "visible_flag:"))
        d.visible = flagValue(line);
    else if (startsWith(line, "display_type:"))
        d.displayType = intValue(line);
    else if (startsWith(line, "color:"))
        d.color = intValue(line);
    else if (startsWith(line, "transparency:"))
        d.transparency = doubleValue(line);
    else if (startsWith(line, "show_mesh_flag:"))
        d.showMesh = flagValue(line);
    else if (startsWith(line, "line_type:"))
        d.lineThickness = doubleValue(line);
    else if (startsWith(line, "vector_skip:"))
        d.vectorSkip = intValue(line);
    else if (startsWith(line, "vec_length_scale:"))
        d.vectorLengthScale = doubleValue(line);
    else if (startsWith(line, "vec_head_scale:"))
        d.vectorHeadScale = doubleValue(line);
    else if (startsWith(line, "number_of_contours:"))
        d.contourCount = intValue(line);
}

// "min:"/"max:" values: "*" stands for the whole range.
int indexValue(const QString& line)
{
    return numberText(line) == QLatin1String("*") ? -1 : intValue(line);
}

// Keys of the computational-surface file; p is the current direction.
void applyComputationalLine(const QString& line, FVComputationalSurface& s, int& p)
{
    FVDrawableState& d = s.drawable;
    if (startsWith(line, "min:")) {
        if (p <= 2)
            s.minIndex[p] = indexValue(line);
    } else if (startsWith(line, "max:")) {
        if (p <= 2)
            s.maxIndex[p] = indexValue(line);
    } else if (startsWith(line, "curr:")) {
        if (p <= 2) {
            s.currentIndex[p] = intValue(line);
            // "curr:" is the last line of a direction's group, so it is the one that steps on.
            // With "min:", "max:" and "curr:" given three times, the groups fill entries 0, 1 and
            // 2; a "min:" after "curr:" already belongs to the next direction.
            ++p;
        }
    } else if (startsWith(line, "direction_plane:")) {
        s.directionPlane = intValue(line);
    } else if (startsWith(line, "display_type:")) {
        d.displayType = intValue(line);
    } else if (startsWith(line, "color:")) {
        d.color = intValue(line);
    } else if (startsWith(line, "visibility:")) {
        d.visible = flagValue(line);
    } else if (startsWith(line, "line_thickness:")) {
        d.lineThickness = doubleValue(line);
    } else if (startsWith(line, "transparency:")) {
        d.transparency = doubleValue(line);
    } else if (startsWith(line, "thresh_switch:")) {
        d.thresholdOn = flagValue(line);
    } else if (startsWith(line, "scalar_funct:")) {
        d.scalarFunction = functionValue(line);
    } else if (startsWith(line, "vector_funct:")) {
        d.vectorFunction = functionValue(line);
    } else if (startsWith(line, "thresh_funct:")) {
        d.thresholdFunction = functionValue(line);
    } else if (startsWith(line, "scalar_min_max:")) {
        pairValue(line, d.scalarMin, d.scalarMax);
    } else if (startsWith(line, "thresh_min_max:")) {
        pairValue(line, d.thresholdMin, d.thresholdMax);
    } else if (startsWith(line, "show_mesh:")) {
        d.showMesh = flagValue(line);
    } else if (startsWith(line, "vector_skip:")) {
        d.vectorSkip = intValue(line);
    } else if (startsWith(line, "vector_len_scale:")) {
        d.vectorLengthScale = doubleValue(line);
    } else if (startsWith(line, "vector_head_scale:")) {
        d.vectorHeadScale = doubleValue(line);
    } else if (startsWith(line, "number_of_contours:")) {
        d.contourCount = intValue(line);
    } else if (startsWith(line, "use_local_scalar_minmax:")) {
        d.useLocalScalarRange = flagValue(line);
    } else if (startsWith(line, "vector_display_type:")) {
        d.vectorDisplayType = intValue(line);
    }
    // Every other key ("dataset:", "inc:", "legend_...", ...) is skipped.
}

// Keys of the streamline file.
void applyStreamlineLine(const QString& line, FVStreamlineRake& rake)
{
    FVDrawableState& d = rake.drawable;
    if (startsWith(line, "num_seeds:")) {
        // the seed lines themselves say how many there are
    } else if (startsWith(line, "seed_ijk:")) {
        const QStringList list = listValue(line);
        // The line needs a block number and three coordinates. A "*" as block number marks a
        // position that is not given, and adds no seed.
        if (list.size() >= 4 && list[0] != QLatin1String("*")) {
            FVSeedPoint seed;
            // A block number that does not convert becomes 0, which convertSeedIJKtoXYZ passes
            // over because blocks count from 1 there.
            seed.grid = list[0].toInt();
            for (int a = 0; a < 3; ++a)
                seed.position[a] = toDouble(list[a + 1]);
            seed.isXYZ = false;
            rake.seeds.append(seed);
        }
    } else if (startsWith(line, "seed_xyz:")) {
        const QStringList list = listValue(line);
        if (list.size() >= 4 && list[0] != QLatin1String("*") && !rake.seeds.isEmpty()) {
            // This line replaces the position of the last seed added instead of adding another, so
            // it relies on a "seed_ijk:" line having come before it. With isXYZ set, the grid file
            // is not needed to place the seed.
            FVSeedPoint& seed = rake.seeds.last();
            seed.grid = list[0].toInt();
            for (int a = 0; a < 3; ++a)
                seed.position[a] = toDouble(list[a + 1]);
            seed.isXYZ = true;
        }
    } else if (startsWith(line, "integration_direction:")) {
        rake.integrationDirection = intValue(line);
    } else if (startsWith(line, "color:")) {
        d.color = intValue(line);
    } else if (startsWith(line, "visibility:")) {
        d.visible = flagValue(line);
    } else if (startsWith(line, "line_thickness:")) {
        d.lineThickness = doubleValue(line);
    } else if (startsWith(line, "transparency:")) {
        d.transparency = doubleValue(line);
    } else if (startsWith(line, "scalar_fn:")) {
        d.scalarFunction = functionValue(line);
    } else if (startsWith(line, "scalar_min_max:")) {
        pairValue(line, d.scalarMin, d.scalarMax);
    } else if (startsWith(line, "vector_fn:")) {
        d.vectorFunction = functionValue(line);
    } else if (startsWith(line, "number_of_contours:")) {
        d.contourCount = intValue(line);
    }
}

// The last component of a file name written on any system.
QString lastPathComponent(const QString& name)
{
    // Both separators are looked for, since a set written on Windows may be read elsewhere:
    // "D:\runs\wing.x" gives "wing.x". With neither present the larger index is -1 and the whole
    // name is returned.
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(slash + 1);
}

// Restart sets are often moved together with their data files. An entry that names no existing
// file is replaced by the file of the same name beside the restart set, if there is one; otherwise
// it keeps its written path, so that a message can still show it.
void relocate(QStringList& files, const QString& directory)
{
    for (QString& entry : files) {
        if (entry.isEmpty() || QFileInfo(entry).isFile())
            continue;
        const QString component = lastPathComponent(entry);
        if (component.isEmpty())
            continue;
        const QString local = directory + QLatin1Char('/') + component;
        if (QFileInfo(local).isFile())
            entry = local;
    }
}

// Reads a file of counted records: the count on the line with the key,
// then that many records, each closed by a record-end line, their other
// lines read by apply. False when the file cannot be read; a file without
// the key holds no records.
template <typename Record>
bool readCountedRecords(const QString& path, const char* countKey, QVector<Record>& out,
                        void (*apply)(const QString&, Record&))
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    // Lines before the count key are passed over. n then runs on through all the records and is
    // not reset between them.
    int n = 0;
    while (n < lines.size() && !startsWith(lines[n], countKey))
        ++n;
    if (n == lines.size())
        return true;
    const int count = boundedCount(intValue(lines[n]), lines.size() - n - 1);
    ++n;
    for (int r = 0; r < count; ++r) {
        Record record;
        for (; n < lines.size(); ++n) {
            const QString& line = lines[n];
            if (line.isEmpty())
                continue;
            if (startsWith(line, kRecordEnd)) {
                // The closing line must be stepped over before leaving the loop. Otherwise the
                // next record would meet it first and end at once, empty.
                ++n;
                break;
            }
            apply(line, record);
        }
        // A record cut off by the end of the file is kept with the keys read so far and defaults
        // for the rest.
        out.append(record);
    }
    return true;
}

// Interpolation corners of one direction: lower and upper index (0-based)
// and the weight of the upper one.
struct SCorner
{
    // The defaults describe a single point: both indices 0 and no weight on the upper one.
    long long lo = 0;
    long long hi = 0;
    double w = 0.0;
};

SCorner cornerOf(double v, long long size)
{
    SCorner c;
    if (size <= 1)
        return c;   // a single point, weight 1 on it
    // Coordinates outside the block are pulled to its nearest end, so a seed slightly off the grid
    // still gets a place: v = 0.5 gives t = 0, and v = 9 with size 5 gives t = 4.
    const double t = std::min(std::max(v - 1.0, 0.0), double(size - 1));
    // Capping lo at size - 2 keeps hi inside the block at the upper end: v = 5 with size 5 gives t
    // = 4, lo = 3, hi = 4 and w = 1, which is the last point itself.
    c.lo = std::min(size - 2, (long long)t);
    c.hi = c.lo + 1;
    c.w = t - double(c.lo);
    return c;
}

}   // namespace

// Puts the path first in the grid file list and leaves the other entries alone.
// convertSeedIJKtoXYZ reads the first entry, so a grid file chosen by hand has to be set before
// that call.
void CFieldViewRestartParser::setGridFile(const QString& path)
{
    if (gridFiles.isEmpty())
        gridFiles.append(path);
    else
        gridFiles[0] = path;
}

// Shares its test with datFileRefusal, so the yes or no answer and the reason shown cannot
// disagree.
bool CFieldViewRestartParser::isValidDatFile(const QString& path)
{
    return datFileRefusal(path).isEmpty();
}

// Returns the reason why the file is not a restart data file, or an empty string when it is one.
// Both keys must turn up in the file's head, in either order; if both are missing, the version key
// is the one named.
QString CFieldViewRestartParser::datFileRefusal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return CFileRefusal::systemReason(file);
    if (file.size() == 0)
        return CFileRefusal::empty();
    // The lines that count lie in the file's head: a large file of another
    // kind (a binary grid, a file of zeros) is never read whole as one line.
    constexpr qint64 kHeadBytes = 64 * 1024;
    bool version = false;
    bool dataType = false;
    // Three limits end the loop: 100 lines, the end of the file, or the head's size. Each read is
    // also held to what is left of the head, because a binary file may have no line break at all.
    for (int n = 0; n < 100 && !file.atEnd() && file.pos() < kHeadBytes; ++n) {
        const QString trimmed = QString::fromUtf8(file.readLine(kHeadBytes - file.pos() + 1)).trimmed();
        version = version || startsWith(trimmed, "data_file_restart_version:");
        dataType = dataType || startsWith(trimmed, "data_type:");
    }
    const char* missing = !version ? "data_file_restart_version:" : !dataType ? "data_type:" : nullptr;
    return missing ? QStringLiteral("none of its first 100 lines begins with \"%1\"").arg(QLatin1String(missing))
                   : QString();
}

// Reads the set of files that share the base name of the given one, so the path may name any
// member of the set. Absent files are skipped and leave their part at its present values, and the
// result is true whichever were found. The lists are appended to and not cleared here, so use a
// fresh object for each set.
bool CFieldViewRestartParser::parse(const QString& datPath)
{
    const QFileInfo info(datPath);
    directory = info.absolutePath();
    // completeBaseName drops just the last suffix: "wing.v2.dat" gives "wing.v2", and the
    // companions are looked for as "wing.v2.map" and so on.
    const QString base = directory + QLatin1Char('/') + info.completeBaseName();
    const auto exists = [&](const char* suffix) { return QFileInfo::exists(base + QLatin1String(suffix)); };

    if (exists(".dat"))
        parseDatFile(base + QStringLiteral(".dat"));
    // This has to follow parseDatFile, which fills the two lists.
    relocate(gridFiles, directory);
    relocate(solutionFiles, directory);
    if (exists(".map"))
        parseMapFile(base + QStringLiteral(".map"));
    // Both files carry the view and are read by the same code. Only one is taken, the .gvc first,
    // so that the .vct cannot overwrite its values.
    if (exists(".gvc"))
        parseGvcFile(base + QStringLiteral(".gvc"));
    else if (exists(".vct"))
        parseVctFile(base + QStringLiteral(".vct"));
    if (exists(".crd"))
        parseCrdFile(base + QStringLiteral(".crd"));
    if (exists(".cmp"))
        parseCmpFile(base + QStringLiteral(".cmp"));
    if (exists(".stl"))
        parseStlFile(base + QStringLiteral(".stl"));
    return true;
}

bool CFieldViewRestartParser::parseDatFile(const QString& path)
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    int dataType = 0;
    for (const QString& line : lines) {
        if (startsWith(line, "data_type:")) {
            // The type holds for the "filename:" lines that follow until the next "data_type:"
            // line: 1 files them as grids, 2 as solutions. Names under another type, or before the
            // first one, are left out.
            dataType = intValue(line);
        } else if (startsWith(line, "filename:")) {
            if (dataType == 1)
                gridFiles.append(nameValue(line));
            else if (dataType == 2)
                solutionFiles.append(nameValue(line));
        } else if (startsWith(line, "num_grids:")) {
            gridCount = intValue(line);
        } else if (startsWith(line, "dataset_dup_mode:")) {
            datasetDupMode = intValue(line);
        } else if (startsWith(line, "dataset_dup_mirror_axis:")) {
            // The file counts axes from 1 and buildDispJson from 0, so 2 becomes 1, the Y axis.
            mirrorAxis = intValue(line) - 1;
        }
    }
    return true;
}

bool CFieldViewRestartParser::parseMapFile(const QString& path)
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    // A palette entry is an index, a colon and three whole numbers, such as "12: 255 128 0". Named
    // keys start with a letter, so they fall through to the tests below.
    static const QRegularExpression entry(QStringLiteral("^(\\d+):\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) {
            int rgb[3];
            bool valid = true;
            for (int c = 0; c < 3; ++c) {
                bool ok = false;
                // Capture 1 is the palette index, so the colour components are captures 2 to 4.
                // The pattern admits digits only, hence no test for negative values; a number too
                // long to convert clears ok.
                const long long v = m.captured(c + 2).toLongLong(&ok);
                valid = valid && ok && v <= 255;
                rgb[c] = ok && v <= 255 ? int(v) : 0;
            }
            // An entry with a component above 255 is stored as an invalid colour, not dropped.
            // colorToJsonArray then writes it as black, whereas an index with no entry at all gets
            // the light grey of getColor.
            palette[m.captured(1).toInt()] = valid ? QColor(rgb[0], rgb[1], rgb[2]) : QColor();
        } else if (startsWith(line, "geom_color:")) {
            geomColorIndex = intValue(line);
        } else if (startsWith(line, "back_color:")) {
            backColorIndex = intValue(line);
        } else if (startsWith(line, "color_map_type:")) {
            colorMapType = intValue(line);
        } else if (startsWith(line, "number_of_contours:")) {
            defaultContourCount = intValue(line);
        }
    }
    return true;
}

bool CFieldViewRestartParser::parseGvcFile(const QString& path)
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    for (const QString& line : lines) {
        if (startsWith(line, "zoom:")) {
            zoom = doubleValue(line);
        } else if (startsWith(line, "angle_axis:")) {
            const QStringList list = listValue(line);
            // A line with fewer than four numbers is ignored as a whole, so the angle and its axis
            // are not mixed from two sources. The angle comes first, in radians, as its use in
            // buildDispJson shows.
            if (list.size() >= 4)
                for (int n = 0; n < 4; ++n)
                    angleAxis[n] = toDouble(list[n]);
        } else if (startsWith(line, "translation:")) {
            const QStringList list = listValue(line);
            if (list.size() >= 3)
                for (int n = 0; n < 3; ++n)
                    translation[n] = toDouble(list[n]);
        } else if (startsWith(line, "scale:")) {
            scale = doubleValue(line);
        } else if (startsWith(line, "perspective:")) {
            perspective = flagValue(line);
        } else if (startsWith(line, "perspective_angle:")) {
            perspectiveAngle = doubleValue(line);
        }
    }
    return true;
}

// The keys are the same as in the .gvc file, so a change to parseGvcFile applies to both.
bool CFieldViewRestartParser::parseVctFile(const QString& path)
{
    return parseGvcFile(path);
}

bool CFieldViewRestartParser::parseCrdFile(const QString& path)
{
    return readCountedRecords(path, "number_of_surfaces:", coordinateSurfaces, applyCoordinateLine);
}

// This file gives no record count, so it is read in passes: find where the records start and
// gather the wall counts, work out the block of each surface, then read the records. A surface's
// block comes from its position in the file, so records must not be skipped or reordered here.
bool CFieldViewRestartParser::parseCmpFile(const QString& path)
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;

    QVector<int> wallCounts;
    int start = -1;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // The position of this line among its kind is the block index, so a count of 0 must be
        // stored too: dropping it would shift the blocks after it.
        if (startsWith(line, "num_of_walls_per_grid:"))
            wallCounts.append(intValue(line));
        else if (start < 0
                 && (startsWith(line, kRecordEnd) || startsWith(line, "dataset:") || startsWith(line, "min:")))
            start = n;
    }
    if (start < 0)
        return true;

    // One record per closing line plus the one in progress at the end: the
    // block list never needs to be longer.
    int records = 1;
    for (int n = start; n < lines.size(); ++n)
        records += startsWith(lines[n], kRecordEnd) ? 1 : 0;
    QVector<int> gridOfSurface;
    // Spreads the counts into one block index per surface: counts 2, 0, 1 give 0, 0, 2, so the
    // third surface lies on the third block. The limit on the size keeps a huge count in the file
    // from growing the list.
    for (int block = 0; block < wallCounts.size() && gridOfSurface.size() < records; ++block)
        for (int c = 0; c < wallCounts[block] && gridOfSurface.size() < records; ++c)
            gridOfSurface.append(block);

    FVComputationalSurface current;
    int p = 0;
    int i = 0;
    const auto close = [&]() {
        // A surface beyond the counted ones goes to the first block.
        current.grid = i < gridOfSurface.size() ? gridOfSurface[i] : 0;
        computationalSurfaces.append(current);
        // The record and the direction are both reset. If p stayed at 3, the index lines of the
        // next surface would be ignored.
        current = FVComputationalSurface();
        p = 0;
        ++i;
    };
    for (int n = start; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty())
            continue;
        if (startsWith(line, kRecordEnd))
            close();
        else
            applyComputationalLine(line, current, p);
    }
    // Stores the record still open at the end of the file. When the last line was a closing line
    // this record is untouched, and its direction plane of 0 makes buildDispJson leave it out.
    close();
    return true;
}

bool CFieldViewRestartParser::parseStlFile(const QString& path)
{
    return readCountedRecords(path, "num_rakes:", streamlineRakes, applyStreamlineLine);
}

// An index with no palette entry, as when there is no .map file, gives a light grey.
QColor CFieldViewRestartParser::getColor(int index) const
{
    const auto it = palette.constFind(index);
    return it == palette.constEnd() ? QColor(204, 204, 204) : it.value();
}

QJsonArray CFieldViewRestartParser::colorToJsonArray(const QColor& color) const
{
    // An invalid colour is one that parseMapFile refused; it is written as opaque black. Opacity
    // is not carried here: the fourth number stays 1, and drawableToJson writes transparency under
    // its own key.
    if (!color.isValid())
        return QJsonArray{0.0, 0.0, 0.0, 1.0};
    return QJsonArray{color.redF(), color.greenF(), color.blueF(), 1.0};
}

QJsonArray CFieldViewRestartParser::planeNormalFromAxis(int axis) const
{
    switch (axis) {
    case 4:
        return QJsonArray{1, 0, 0};
    case 5:
        return QJsonArray{0, 1, 0};
    case 6:
        return QJsonArray{0, 0, 1};
    default:
        // An unknown axis gets the Y normal, and planeValueFromAxis gives 0 for it, so together
        // they describe the plane y = 0. Change the two defaults together.
        return QJsonArray{0, 1, 0};
    }
}

double CFieldViewRestartParser::planeValueFromAxis(const FVCoordinateSurface& surface) const
{
    switch (surface.activeAxis) {
    case 4:
        return surface.xCur;
    case 5:
        return surface.yCur;
    case 6:
        return surface.zCur;
    default:
        return 0.0;
    }
}

// Replaces seed positions given as grid coordinates by points in space, interpolated in the first
// grid file. It needs the grid list and the rakes, so it runs after parse, and before
// buildDispJson, which writes placed seeds only. A seed that cannot be placed stays as it is with
// isXYZ false.
void CFieldViewRestartParser::convertSeedIJKtoXYZ()
{
    if (gridFiles.isEmpty() || !QFileInfo(gridFiles.first()).isFile())
        return;
    const QString file = gridFiles.first();
    const QVector<IVector3D> dims = CGridIO::getGridDimensionList(file);
    if (dims.isEmpty())
        return;
    const FileType_e type = CGridIO::getFileType(file, true, true);
    const bool ascii = CGridIO::isASCII(type);

    CGridIO reader;
    // ASCII blocks have no fixed offsets: each is read whole, once.
    std::map<long long, std::unique_ptr<IGrid>> asciiBlocks;
    const auto asciiBlock = [&](long long block) -> IGrid* {
        auto it = asciiBlocks.find(block);
        if (it == asciiBlocks.end()) {
            std::unique_ptr<IGrid> grid(new CGridDoublePrecision);
            grid->setData(file, block, dims[int(block)], IVector3D(1, 1, 1), true);
            // A failed read is remembered as a null pointer, so a block that cannot be loaded is
            // tried once and not again for each of its seeds.
            if (reader.loadStructuredGrid(grid.get()) != 0)
                grid.reset();
            it = asciiBlocks.emplace(block, std::move(grid)).first;
        }
        return it->second.get();
    };

    for (FVStreamlineRake& rake : streamlineRakes) {
        for (FVSeedPoint& seed : rake.seeds) {
            if (seed.isXYZ || seed.grid < 1 || seed.grid > dims.size())
                continue;
            // cornerOf casts the coordinate to an integer, which is undefined for nan, and
            // clamping does not remove a nan.
            if (!std::isfinite(seed.position[0]) || !std::isfinite(seed.position[1])
                || !std::isfinite(seed.position[2]))
                continue;
            const long long block = seed.grid - 1;
            const IVector3D size = dims[int(block)];
            if (size.x < 1 || size.y < 1 || size.z < 1)
                continue;
            // Indices and weights are taken from the position before the loop below writes to it,
            // one axis at a time. Computing them inside that loop would mix grid coordinates with
            // points in space.
            const SCorner ci = cornerOf(seed.position[0], size.x);
            const SCorner cj = cornerOf(seed.position[1], size.y);
            const SCorner ck = cornerOf(seed.position[2], size.z);

            // Corner n holds bit 0 for I, bit 1 for J, bit 2 for K.
            QVector<IVector3D> corners;
            // The reader counts nodes from 1, hence the + 1 on the 0-based corners. In a direction
            // with one node both bits give the same node, so the list still holds eight entries
            // and the interpolation needs no special case.
            for (int n = 0; n < 8; ++n)
                corners.append(IVector3D((n & 1 ? ci.hi : ci.lo) + 1, (n & 2 ? cj.hi : cj.lo) + 1,
                                         (n & 4 ? ck.hi : ck.lo) + 1));
            QVector<DVector3D> values;
            if (ascii) {
                IGrid* grid = asciiBlock(block);
                if (!grid)
                    continue;
                for (const IVector3D& c : corners)
                    values.append(grid->getP(c.x, c.y, c.z));
            } else {
                bool ok = false;
                // Only the eight nodes are read here, not the block, which keeps seeds in large
                // binary grids cheap to place.
                values = reader.loadStructuredGrid(file, block, corners, ok);
                if (!ok || values.size() != 8)
                    continue;
            }
            for (int a = 0; a < 3; ++a) {
                double v[8];
                for (int n = 0; n < 8; ++n)
                    v[n] = values[n][a];
                double alongI[4];
                // Values 2n and 2n + 1 differ in bit 0 alone, so each pair is one edge along I.
                // The four results are ordered J low and high at K low, then the same at K high.
                // With weight 0.25 and values 2 and 6 an edge gives 0.75 * 2 + 0.25 * 6 = 3.
                for (int n = 0; n < 4; ++n)
                    alongI[n] = (1.0 - ci.w) * v[2 * n] + ci.w * v[2 * n + 1];
                const double alongJ0 = (1.0 - cj.w) * alongI[0] + cj.w * alongI[1];
                const double alongJ1 = (1.0 - cj.w) * alongI[2] + cj.w * alongI[3];
                seed.position[a] = (1.0 - ck.w) * alongJ0 + ck.w * alongJ1;
            }
            seed.isXYZ = true;
        }
    }
}

// Maps FieldView's function names to the names used for Plot3D variables: "Density [PLOT3D]" gives
// "R". The lookup lowers the case first, so keys added to the table must be in lower case. A name
// that is not listed is returned unchanged, with its own case.
QString CFieldViewRestartParser::fieldViewVariableName(const QString& name)
{
    static const QHash<QString, QString> names{
        {"density [plot3d]", "R"},
        {"x momentum [plot3d]", "RU"},
        {"x-momentum [plot3d]", "RU"},
        {"y momentum [plot3d]", "RV"},
        {"y-momentum [plot3d]", "RV"},
        {"z momentum [plot3d]", "RW"},
        {"z-momentum [plot3d]", "RW"},
        {"stagnation energy [plot3d]", "RE"},
        {"stagnation-energy [plot3d]", "RE"},
        {"u velocity [plot3d]", "U"},
        {"u-velocity [plot3d]", "U"},
        {"v velocity [plot3d]", "V"},
        {"v-velocity [plot3d]", "V"},
        {"w velocity [plot3d]", "W"},
        {"w-velocity [plot3d]", "W"},
        {"velocity magnitude [plot3d]", "Vmag[Q]"},
        {"velocity-magnitude [plot3d]", "Vmag[Q]"},
        {"pressure [plot3d]", "P[Q]"},
        {"temperature [plot3d]", "T[Q]"},
        {"mach number [plot3d]", "M[Q]"},
        {"mach-number [plot3d]", "M[Q]"},
        {"speed of sound [plot3d]", "C[Q]"},
        {"speed-of-sound [plot3d]", "C[Q]"},
        {"velocity [plot3d]", "Velocity"},
        {"momentum [plot3d]", "Momentum"},
        {"momentum vectors [plot3d]", "Momentum"},
        {"momentum-vectors [plot3d]", "Momentum"},
    };
    if (name.isEmpty())
        return name;
    return names.value(name.toLower(), name);
}

QJsonObject CFieldViewRestartParser::drawableToJson(const FVDrawableState& state) const
{
    static const QHash<int, QString> colormapNames{
        {1, "RGB LINEAR"}, {2, "GRAY"},    {6, "ZEBRA"},   {8, "NASA1"},   {9, "NASA2"},
        {35, "HOT"},       {51, "Inferno"}, {52, "Magma"}, {53, "Plasma"}, {54, "Viridis"},
    };

    // The display type code picks one main style, and a code not listed below is drawn shaded. The
    // mesh flag adds the wireframe on top of whatever style is chosen.
    int displayType = DISPLAY_SHADED;
    bool shaded = true;
    bool wireframe = state.showMesh;
    bool contours = false;
    bool nodes = false;
    switch (state.displayType) {
    case 4:
        displayType = DISPLAY_WIREFRAME;
        shaded = false;
        wireframe = true;
        break;
    case 5:
        displayType = DISPLAY_CONTOURS;
        shaded = false;
        contours = true;
        break;
    case 6:
        displayType = DISPLAY_OUTLINE;
        shaded = false;
        break;
    case 7:
        displayType = DISPLAY_NODES;
        shaded = false;
        nodes = true;
        break;
    case 8:
        displayType = DISPLAY_SHADED;
        // Here the nodes come in addition to the shaded surface; code 7 shows them without it.
        nodes = true;
        break;
    default:
        break;
    }
    // The surface's own count wins, then the one from the .map file, then 16. A surface with 0 and
    // a .map count of 20 gets 20 contours.
    const int contourCount =
        state.contourCount >= 1 ? state.contourCount : (defaultContourCount >= 1 ? defaultContourCount : 16);
    const QJsonArray colour = colorToJsonArray(getColor(state.color));

    QJsonObject json;
    json["visible"] = state.visible;
    json["forceInvisible"] = false;
    json["nodeVisible"] = false;
    json["displayOnNodes"] = true;
    json["drawWireframe"] = wireframe;
    json["displayType"] = displayType;
    json["drawShaded"] = shaded;
    json["drawContours"] = contours;
    json["drawNodes"] = nodes;
    json["drawOutlines"] = false;
    json["showHoles"] = false;
    json["contourCount"] = contourCount;
    // Without a scalar function there is nothing to colour by, so the palette colour is used.
    json["geometricColor"] = state.scalarFunction.isEmpty();
    json["thresholdEnable"] = state.thresholdOn;
    json["thresholdRange"] = QJsonArray{state.thresholdMin, state.thresholdMax};
    json["shadeColor"] = colour;
    json["lineThickness"] = state.lineThickness;
    json["wireframeColor"] = colour;
    // The file stores transparency and the document opacity: 0.25 becomes 0.75.
    json["alphaValue"] = 1.0 - state.transparency;
    json["vectorPlane"] = state.vectorDisplayType;
    json["vectorSkip"] = state.vectorSkip;
    json["vectorHeadScale"] = state.vectorHeadScale;
    json["vectorBodyScale"] = state.vectorLengthScale;
    json["colormapName"] = colormapNames.value(colorMapType, QStringLiteral("RGB LINEAR"));
    json["colormapRange"] = QJsonArray{state.scalarMin, state.scalarMax};
    json["colormapBindToLocal"] = state.useLocalScalarRange;
    json["scalarVariable"] = fieldViewVariableName(state.scalarFunction);
    json["vectorVariable"] = fieldViewVariableName(state.vectorFunction);
    json["thresholdVariable"] = fieldViewVariableName(state.thresholdFunction);
    json["timeCode"] = -1.0;
    return json;
}

// Builds the whole document from what the parser holds and changes nothing in it. blockNames is
// indexed by 0-based block and may be shorter than the grid.
QJsonObject CFieldViewRestartParser::buildDispJson(double version, const QStringList& blockNames) const
{
    const bool mirrored = datasetDupMode == 2;
    QJsonObject mirror;
    mirror["mirrorX"] = mirrored && mirrorAxis == 0;
    mirror["mirrorY"] = mirrored && mirrorAxis == 1;
    mirror["mirrorZ"] = mirrored && mirrorAxis == 2;
    mirror["offsetX"] = 0.0;
    mirror["offsetY"] = 0.0;
    mirror["offsetZ"] = 0.0;

    QJsonArray coordinates;
    for (const FVCoordinateSurface& surface : coordinateSurfaces) {
        // QJsonObject and QJsonArray are values, and inserting one stores its content at that
        // moment. Each object here must therefore be complete before it is put into its parent.
        QJsonObject selectable;
        selectable["planeNormal"] = planeNormalFromAxis(surface.activeAxis);
        selectable["planeValue"] = planeValueFromAxis(surface);
        selectable["drawables"] = QJsonArray{drawableToJson(surface.drawable)};
        selectable["subjects"] = QJsonArray();
        coordinates.append(QJsonObject{{"selectable", selectable}});
    }

    // Surfaces are gathered by block, as the document holds one entry per block with its surfaces
    // inside. The ordered map lists the blocks by rising index.
    std::map<int, QJsonArray> surfacesOfBlock;
    for (const FVComputationalSurface& surface : computationalSurfaces) {
        // Besides odd values, this drops the empty record that parseCmpFile appends after a final
        // closing line.
        if (surface.directionPlane < 1 || surface.directionPlane > 3)
            continue;
        QJsonArray minimum;
        QJsonArray maximum;
        for (int d = 0; d < 3; ++d) {
            // The whole range, held as -1, is written as 1 at the low end and 9999 at the high
            // end, since the block's size is not known here.
            minimum.append(surface.minIndex[d] == -1 ? 1 : surface.minIndex[d]);
            maximum.append(surface.maxIndex[d] == -1 ? 9999 : surface.maxIndex[d]);
        }
        QJsonObject object;
        // The file counts directions from 1 and the document from 0: constant K is 3 there and 2
        // here.
        object["constantDirection"] = surface.directionPlane - 1;
        object["constantValue"] =
            QJsonArray{surface.currentIndex[0], surface.currentIndex[1], surface.currentIndex[2]};
        object["ijkMin"] = minimum;
        object["ijkMax"] = maximum;
        object["drawables"] = QJsonArray{drawableToJson(surface.drawable)};
        surfacesOfBlock[std::max(0, surface.grid)].append(object);
    }
    QJsonArray meshBlocks;
    for (const auto& entry : surfacesOfBlock) {
        // A block without a given name is called by its 1-based number: index 2 becomes "Grid3".
        const QString name = entry.first < blockNames.size() ? blockNames[entry.first]
                                                             : QStringLiteral("Grid%1").arg(entry.first + 1);
        meshBlocks.append(QJsonObject{{"blockName", name}, {"disp", QJsonObject{{"surfaces", entry.second}}}});
    }

    QJsonArray streamlines;
    for (const FVStreamlineRake& rake : streamlineRakes) {
        QJsonArray points;
        // Seeds still in grid coordinates are left out, because their numbers would be taken for a
        // point in space.
        for (const FVSeedPoint& seed : rake.seeds)
            if (seed.isXYZ)
                points.append(QJsonArray{seed.position[0], seed.position[1], seed.position[2]});
        if (points.isEmpty())
            continue;
        QJsonObject line = drawableToJson(rake.drawable);
        // Streamlines are lines, so the style flags from the display type are overridden:
        // wireframe on, shading off.
        line["drawWireframe"] = true;
        line["drawShaded"] = false;
        // The seeds start from the rake's settings too, but are drawn as nodes in the plain
        // colour, not by the scalar.
        QJsonObject seeds = drawableToJson(rake.drawable);
        seeds["drawWireframe"] = true;
        seeds["drawShaded"] = false;
        seeds["drawNodes"] = true;
        seeds["nodeVisible"] = true;
        seeds["geometricColor"] = true;
        seeds["xyzList"] = points;
        streamlines.append(QJsonObject{{"streamlineDrawable", line}, {"seedDrawable", seeds}, {"showSeeds", false}});
    }

    QJsonObject viewport;
    viewport["coordinateSurfaces"] = coordinates;
    viewport["meshBlocks"] = meshBlocks;
    viewport["streamlines"] = streamlines;
    viewport["isoSurfaces"] = QJsonArray();
    viewport["extremePoints"] = QJsonArray();

    QMatrix4x4 rotation;
    // QMatrix4x4::rotate takes degrees, so 1.5708 radians becomes about 90. With a zero angle the
    // matrix stays the identity, and the axis, which may then be all zeros, is not used.
    if (angleAxis[0] != 0.0)
        rotation.rotate(float(angleAxis[0] * 180.0 / M_PI), float(angleAxis[1]), float(angleAxis[2]),
                        float(angleAxis[3]));
    // The height of the view shrinks as the zoom grows: a scale of 10 with zoom 2 gives h = 10
    // and, at the fixed ratio of 1.6, a width of 16.
    const double h = 2.0 * scale / zoom;
    QJsonObject camera;
    camera["viewMatrix"] = matrixToJsonArray(rotation);
    camera["viewSize"] = QJsonArray{1.6 * h, h};
    // The translation is given in units of the scale: 0.1 with a scale of 10 moves the centre by
    // 1. The third component is not used.
    camera["viewCenter"] = QJsonArray{translation[0] * scale, translation[1] * scale};
    QJsonObject viewer;
    viewer["camera"] = camera;
    viewer["rotationPoint"] = QJsonArray{0, 0, 0};

    QJsonObject document;
    document["version"] = version;
    document["viewer"] = viewer;
    document["viewportDisp"] = viewport;
    // The settings are derived from the viewport, so this call must come after the viewport's last
    // change.
    document["userCustomSettings"] = buildUserCustomSettings(viewport, mirror, QJsonObject());
    document["userCustomSettings_comment"] =
        QStringLiteral("Edit userCustomSettings above to customize display. Do not modify data below manually.");
    return document;
}
