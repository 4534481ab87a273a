// A sweep of 100 planes over one boundary condition of 2 million faces as a
// coordinate surface sweeps it: for each plane the range of its offset over
// the boundary's nodes (calculatePlaneNormalRange) and the cut of the faces
// at an offset inside that range (calculatePlaneIntersection), through the
// boundary's face selectable of a Selka block whose grid is a real CGNS
// file; next to VTK 9's vtkCutter (and numpy for the ranges) on the same
// faces in the same run (vtk_bcsweep.py). First sweeps include reading the
// file; warm sweeps are the best of three. ORVEL_BENCH_BC_FACES sets another
// face count.

#include "cgnsfixtures.h"
#include "io/dataservices.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "simulation/simulationmanager.h"
#include "vtkpeer.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kPlanes = 100;

// The slab of n x n hexahedra of height 1 under a gently waved top: the
// top's n^2 quadrilaterals are the boundary "wall".
double topHeight(int i, int j) { return 1.0 + 0.05 * std::sin(0.01 * i) * std::cos(0.013 * j); }

// Writes the same top surface twice, as a boundary of a CGNS volume mesh and as a plain VTK
// surface, so that both programs cut equal faces. Returns false when a file cannot be written.
bool writeSlab(const QString& cgns, const QString& vtk, int n)
{
    cgnsfixtures::SMeshZone zone;
    const int m = n + 1;
    // The whole bottom layer comes before the top one, with i fastest, which is the order the node
    // numbers below rely on.
    for (int layer = 0; layer < 2; ++layer)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) {
                zone.x << double(i) / n;
                zone.y << double(j) / n;
                zone.z << (layer == 0 ? 0.0 : topHeight(i, j));
            }
    // CGNS numbers nodes from one. For n = 2, m is 3: the first bottom node is 1, the first top
    // node 10 and the last top node 1 + 2 + 6 + 9 = 18.
    auto node = [m](int i, int j, int layer) { return 1 + i + m * j + m * m * layer; };
    cgnsfixtures::SElementSection hexes{"Cells", 17, n * n, {}};
    cgnsfixtures::SElementSection quads{"wall", 7, n * n, {}};
    hexes.connectivity.reserve(8 * n * n);
    quads.connectivity.reserve(4 * n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The four bottom corners in a circle, then the four above them in the same order.
            hexes.connectivity << node(i, j, 0) << node(i + 1, j, 0) << node(i + 1, j + 1, 0) << node(i, j + 1, 0)
                               << node(i, j, 1) << node(i + 1, j, 1) << node(i + 1, j + 1, 1) << node(i, j + 1, 1);
            // Uses the top nodes of the hexahedron just added, so the boundary faces share their
            // nodes with the cells.
            quads.connectivity << node(i, j, 1) << node(i + 1, j, 1) << node(i + 1, j + 1, 1) << node(i, j + 1, 1);
        }
    zone.sections = {hexes, quads};
    zone.cells = n * n;
    // Elements are numbered on through the sections in their order, so the quadrilaterals follow
    // the n * n hexahedra. For n = 1415 the boundary is 2,002,226 to 4,004,450. Swapping the
    // sections would make this range name the cells.
    zone.boundaries = {{"wall", n * n + 1, 2 * n * n, false}};
    if (!cgnsfixtures::writeMesh(cgns, {zone}))
        return false;
    // The same faces for VTK: the top's points and quadrilaterals, binary.
    QFile file(vtk);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray("# vtk DataFile Version 3.0\nwall faces\nBINARY\nDATASET POLYDATA\nPOINTS ") +
               QByteArray::number(m * m) + " double\n");
    // The stream writes big-endian by default, as legacy binary VTK files require, and double
    // precision matches the type named in the header. Text goes directly to the file, in turn with
    // the stream's numbers.
    QDataStream out(&file);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i)
            out << double(i) / n << double(j) / n << topHeight(i, j);
    // The second number counts all integers that follow: a leading 4 and four indices for each
    // face, hence 5 * n * n. These indices start at zero, unlike the CGNS node numbers.
    file.write(QByteArray("\nPOLYGONS ") + QByteArray::number(n * n) + ' ' + QByteArray::number(5 * n * n) + '\n');
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            out << qint32(4) << qint32(i + m * j) << qint32(i + 1 + m * j) << qint32(i + 1 + m * (j + 1))
                << qint32(i + m * (j + 1));
    file.write("\n");
    return out.status() == QDataStream::Ok;
}

QVector<DVector3D> sweepNormals()
{
    QVector<DVector3D> normals;
    for (int k = 0; k < kPlanes; ++k) {
        const double a = 0.6 * k / kPlanes;
        normals << DVector3D(std::cos(a), std::sin(a), 0.15);
    }
    return normals;
}

struct SSweep
{
    double seconds = 0.0;
    // One cut length per checked plane, in the order of the sweep. The checked positions must
    // therefore be in rising order for main to pair them with these.
    QVector<double> lengths;
};

// One sweep; the cut's length kept at the checked positions (untimed).
SSweep sweep(const CUnstructuredBCSelectable* face, const QVector<DVector3D>& normals, const QVector<int>& check)
{
    SSweep result;
    QVector<DVector3D> points;
    QVector<IVector3D> first, second, cuts;
    QVector<double> weights;
    QVector<QVector<qint64>> polylines;
    QVector<qint64> list;
    QElapsedTimer timer;
    for (int k = 0; k < normals.size(); ++k) {
        // Restarted for every plane and read right after the cut, so that measuring the length
        // below adds nothing to the sum.
        timer.start();
        const DVector3D& n = normals[k];
        const QPair<double, double> range = face->calculatePlaneNormalRange(n, -1.0);
        // Takes the middle of the k-th of equal parts of the range. With 100 planes the offsets go
        // from 0.5% to 99.5% of it, so no plane merely touches an end of the boundary.
        const double d = range.first + (range.second - range.first) * (k + 0.5) / normals.size();
        // Emptied for each plane, so that the length below cannot include lines left from the
        // plane before.
        cuts.clear();
        polylines.clear();
        // The plane n . x = d is passed as n . x - d = 0, hence the minus sign on the last
        // component.
        face->calculatePlaneIntersection(-1.0, DVector4D(n.x, n.y, n.z, -d), points, first, second, weights, cuts,
                                         polylines, list);
        result.seconds += double(timer.nsecsElapsed()) * 1e-9;
        if (check.contains(k)) {
            double length = 0.0;
            // Adds up the two-point segments only. The sum does not depend on their order, so it
            // can be compared with VTK's.
            for (const QVector<qint64>& polyline : polylines)
                if (polyline.size() == 2)
                    length += (points[int(polyline[0])] - points[int(polyline[1])]).length();
            result.lengths << length;
        }
    }
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installDataServices();
    const qint64 faces = qEnvironmentVariableIsSet("ORVEL_BENCH_BC_FACES")
                             ? qEnvironmentVariable("ORVEL_BENCH_BC_FACES").toLongLong()
                             : 2000000;
    // Rounded up to a full square: 2,000,000 faces give n = 1415 and 2,002,225 faces, the count
    // that is printed at the end.
    const int n = int(std::ceil(std::sqrt(double(faces))));
    const QString folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR);
    QDir().mkpath(folder);
    // The files are kept between runs and told apart only by n. After a change to the slab's shape
    // the old ones have to be deleted, or they will be used again.
    const QString cgns = QDir(folder).filePath(QStringLiteral("bcsweep_%1.cgns").arg(n));
    const QString vtk = QDir(folder).filePath(QStringLiteral("bcsweep_%1.vtk").arg(n));
    if ((!QFile::exists(cgns) || !QFile::exists(vtk)) && !writeSlab(cgns, vtk, n)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cgns));
        return 1;
    }

    const QVector<DVector3D> normals = sweepNormals();
    const QVector<int> check{0, kPlanes / 2, kPlanes - 1};
    QJsonArray normalArray;
    for (const DVector3D& normal : normals)
        normalArray.append(QJsonArray{normal.x, normal.y, normal.z});
    // Written anew on every run, so that the script cuts with exactly the normals and checked
    // positions used here.
    const QString specPath = QDir(folder).filePath(QStringLiteral("bcsweep.json"));
    QFile spec(specPath);
    if (!spec.open(QIODevice::WriteOnly))
        return 1;
    spec.write(QJsonDocument(QJsonObject{{QStringLiteral("normals"), normalArray},
                                         {QStringLiteral("check"), QJsonArray{check[0], check[1], check[2]}}})
                   .toJson());
    // Closing flushes the text to disk before the script opens it.
    spec.close();

    auto* simulation = new CSelkaSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    const qint64 item = simulation->createItem(0, -1, false, -1, -1, 0);
    auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(item, -1));
    block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), cgns, QString());
    QElapsedTimer load;
    // The set-up time covers registering the grid and making the boundary and its selectable. The
    // name "wall" has to match the boundary written by writeSlab.
    load.start();
    block->registerGrid();
    const qint64 bc = block->createBC(QStringLiteral("wall"), 0, false);
    block->createBCSelectable(1, bc);
    // An empty list gives a null pointer here, and the cast passes it on, so one test covers both
    // a missing face and one of another type.
    const auto* face = dynamic_cast<CUnstructuredBCSelectable*>(block->getBCSelectable(1, bc).value(0));
    if (!face)
        return 1;
    const double setUp = double(load.nsecsElapsed()) * 1e-9;
    // The first sweep reads the grid on its first request.
    const SSweep first = sweep(face, normals, check);
    double warm = 0.0;
    for (int r = 0; r < 3; ++r) {
        const double seconds = sweep(face, normals, {}).seconds;
        // The first round sets the value, since the minimum with the initial 0 would stay 0.
        warm = r == 0 ? seconds : std::min(warm, seconds);
    }
    // An empty object means that the script gave no result, and then only Orvel's times are
    // printed.
    const QJsonObject peer = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_bcsweep.py"), {vtk, specPath});
    std::printf("%d planes over a BC of %lld faces: Orvel first sweep %.0f ms (reading the grid included; "
                "set-up %.0f ms), warm %.0f ms",
                kPlanes, qint64(n) * n, (first.seconds + setUp) * 1e3, setUp * 1e3, warm * 1e3);
    if (!peer.isEmpty()) {
        // VTK's first time includes reading its file, so it is compared with the first sweep plus
        // the set-up. A ratio above 1 means that Orvel was faster.
        const double vtkFirst = peer.value(QStringLiteral("first")).toDouble();
        const double vtkWarm = peer.value(QStringLiteral("warm")).toDouble();
        std::printf("; VTK vtkCutter + numpy ranges first %.0f ms (reading included), warm %.0f ms; VTK / Orvel: "
                    "first %.2f, warm %.2f\n",
                    vtkFirst * 1e3, vtkWarm * 1e3, vtkFirst / (first.seconds + setUp), vtkWarm / warm);
        const QJsonArray lengths = peer.value(QStringLiteral("lengths")).toArray();
        for (int c = 0; c < check.size(); ++c)
            std::printf("  plane %d: cut length Orvel %.9f, VTK %.9f\n", check[c], first.lengths.value(c),
                        lengths.at(c).toDouble());
    } else {
        std::printf("; VTK (python3-vtk9, numpy) did not run\n");
    }
    SimulationManager()->removeView(1);
    return 0;
}
