// Writes the output folders of Selka and Dravo runs for the import tests:
// partitioned CGNS results written by cgnslib (cgnsfixtures), in the typed
// layout (BC_t nodes) or in the mixed layout the solvers write (MIXED
// sections, the volume section last, no BC_t), FieldView layout files,
// echo files, column log files and StarCD grids. Modification times are set
// with touch -d. Header-only.
#pragma once

#include "cgnsfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace runfolders {

// The cgnslib code of MIXED element sections.
constexpr int kMixed = 20;

enum Layout_e
{
    TYPED,
    MIXED
};

// The fields of every result: Density = 1 + x + level, Pressure = 100 y + z.
inline double density(double x, double, double, double level) { return 1.0 + x + level; }
inline double pressure(double, double y, double z, double) { return 100.0 * y + z; }

// Piece `piece` of a result: a cube of n^3 hexahedra shifted by `piece`
// along x (and by `lift` along y, for grids that move), whose sides x = 0,
// x = 1 and y = 0 are the boundaries bcs[0], bcs[1], bcs[2] (fewer when
// fewer are named), with the fields Density and Pressure at its vertices.
inline cgnsfixtures::SMeshZone piece(int n, int piece, const QStringList& bcs, double level, Layout_e layout,
                                     double lift = 0.0, const QByteArray& zoneName = "Zone")
{
    cgnsfixtures::SMeshZone zone = cgnsfixtures::cubeZone(n, double(piece), bcs);
    zone.name = zoneName;
    QVector<double> rho, p;
    for (int v = 0; v < zone.x.size(); ++v) {
        zone.y[v] += lift;
        rho << density(zone.x[v], zone.y[v], zone.z[v], level);
        p << pressure(zone.x[v], zone.y[v], zone.z[v], level);
    }
    zone.fields = {{"Density", rho}, {"Pressure", p}};
    if (layout == TYPED)
        return zone;
    // The solvers' layout: every section MIXED, the boundaries first and the
    // volume last, and no BC_t nodes.
    cgnsfixtures::SMeshZone mixed = zone;
    mixed.sections.clear();
    mixed.boundaries.clear();
    auto toMixed = [](const cgnsfixtures::SElementSection& typed, int nodes) {
        cgnsfixtures::SElementSection section{typed.name, kMixed, typed.elements, {}};
        for (int e = 0; e < typed.elements; ++e)
            section.connectivity += cgnsfixtures::mixedElement(typed.type, typed.connectivity.mid(e * nodes, nodes));
        return section;
    };
    for (int s = 1; s < zone.sections.size(); ++s)
        mixed.sections.append(toMixed(zone.sections.at(s), 4));
    mixed.sections.append(toMixed(zone.sections.first(), 8));
    return mixed;
}

inline bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The modification time, as a user sets it.
inline bool touch(const QString& path, const QString& when)
{
    QProcess touch;
    touch.start(QStringLiteral("touch"), {QStringLiteral("-d"), when, path});
    return touch.waitForFinished(30000) && touch.exitStatus() == QProcess::NormalExit && touch.exitCode() == 0;
}

// One CGNS result of `pieces` files (one zone each) named
// <base>_p<k>.<suffix>.cgns (or <base>.<suffix>.cgns for one piece) in the
// folder; the file names, in piece order.
inline QStringList writeResult(const QString& folder, const QString& base, const QString& suffix, int pieces,
                               double level, Layout_e layout, const QStringList& bcs, int n = 2,
                               double lift = 0.0)
{
    QDir().mkpath(folder);
    QStringList names;
    for (int k = 0; k < pieces; ++k) {
        const QString name = pieces == 1 ? QStringLiteral("%1%2.cgns").arg(base, suffix)
                                         : QStringLiteral("%1_p%2%3.cgns").arg(base).arg(k + 1).arg(suffix);
        if (!cgnsfixtures::writeMesh(QDir(folder).filePath(name), {piece(n, k, bcs, level, layout, lift)}))
            return {};
        names << name;
    }
    return names;
}

// A FieldView layout naming the files, one a line (CRLF ends when asked).
inline bool writeLayout(const QString& path, const QStringList& files, bool crlf = false)
{
    const QString end = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QStringLiteral("FIELDVIEW LAYOUT 1") + end;
    for (const QString& file : files)
        text += file + end;
    return writeText(path, text.toUtf8());
}

// A column log file of a few rows: step, residual, lift.
inline bool writeLog(const QString& path, int rows)
{
    QByteArray text = "# residual history\n#----- ---------- ----------\n# step residual   lift\n"
                      "#----- ---------- ----------\n";
    for (int r = 1; r <= rows; ++r)
        text += QByteArray(" ") + QByteArray::number(r).leftJustified(5) + ' '
              + QByteArray::number(1.0 / r, 'e', 3).leftJustified(10) + ' ' + QByteArray::number(0.1 * r) + '\n';
    return writeText(path, text);
}

// A StarCD ASCII set: <base>.inp with the lines, and the vertex (.vrt) and
// boundary (.bnd) files of a single quadrilateral face.
inline bool writeStarCD(const QString& folder, const QString& base, const QByteArray& inp, bool withGrid = true)
{
    const QDir dir(folder);
    if (!writeText(dir.filePath(base + QStringLiteral(".inp")), inp))
        return false;
    if (!withGrid)
        return true;
    QByteArray vertices;
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k) {
        QByteArray record = QByteArray::number(k + 1).rightJustified(15, ' ');
        for (double v : corners[k])
            record += QByteArray::number(v, 'f', 6).rightJustified(16, ' ');
        vertices += record + '\n';
    }
    return writeText(dir.filePath(base + QStringLiteral(".vrt")), vertices)
        && writeText(dir.filePath(base + QStringLiteral(".bnd")), "1 1 2 3 4 1 0 WALL\n");
}

} // namespace runfolders
