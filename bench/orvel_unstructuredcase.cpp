// Makes a large unstructured CGNS case for by-hand runs of the window: a unit
// box meshed into tetrahedra by gmsh (its boundaries "inlet", "outlet" and
// "wall"), written with vertex fields Density, Pressure and VelocityX/Y/Z
// that vary smoothly over the box, so a user can colour by them, cut ISO
// surfaces and planes through them.
//
//   orvel_unstructuredcase FOLDER [MESH_SIZE]
//
// writes FOLDER/box.cgns (gmsh's box.geo and box.msh beside it; a box.msh
// already there is read as it is). MESH_SIZE is gmsh's largest cell size:
// 0.0115 gives about three million tetrahedra, 0.0097 about five million.
#include "cgnsfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvel_unstructuredcase FOLDER [MESH_SIZE]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const double size = argc > 2 ? std::atof(argv[2]) : 0.0115;
    if (!folder.exists() || !(size > 0)) {
        std::fprintf(stderr, "orvel_unstructuredcase: no folder %s, or a size that is not positive\n", argv[1]);
        return 2;
    }
    cgnsfixtures::SMeshZone zone;
    const QString msh = folder.filePath(QStringLiteral("box.msh"));
    if (QFileInfo::exists(msh)) {
        if (!cgnsfixtures::readGmshMesh(msh, zone)) {
            std::fprintf(stderr, "orvel_unstructuredcase: cannot read %s\n", qPrintable(msh));
            return 1;
        }
    } else {
        const QByteArray geo = QByteArray("SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 1, 1};\n") +
                               "Mesh.MeshSizeMax = " + QByteArray::number(size) + ";\n" +
                               "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
                               "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"wall\") = {3, 4, 5, 6};\n";
        const QString failed = cgnsfixtures::meshWithGmsh(folder.path(), geo, zone);
        if (!failed.isEmpty()) {
            std::fprintf(stderr, "orvel_unstructuredcase: %s\n", qPrintable(failed));
            return 1;
        }
    }
    const int n = zone.x.size();
    QVector<double> density(n), pressure(n), u(n), v(n), w(n);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < n; ++i) {
        const double x = zone.x[i], y = zone.y[i], z = zone.z[i];
        density[i] = 1.0 + 0.2 * std::sin(2 * pi * x) * std::cos(2 * pi * y) + 0.1 * z;
        pressure[i] = (1.0 + 0.5 * x * y - 0.3 * (z - 0.5) * (z - 0.5)) / 1.4;
        u[i] = 1.0 - 4.0 * (y - 0.5) * (y - 0.5);
        v[i] = 0.1 * std::sin(pi * x);
        w[i] = 0.05 * std::cos(pi * y);
    }
    zone.fields = {{"Density", density}, {"Pressure", pressure}, {"VelocityX", u}, {"VelocityY", v},
                   {"VelocityZ", w}};
    const QString cgns = folder.filePath(QStringLiteral("box.cgns"));
    if (!cgnsfixtures::writeMesh(cgns, {zone})) {
        std::fprintf(stderr, "orvel_unstructuredcase: cannot write %s\n", qPrintable(cgns));
        return 1;
    }
    std::printf("%s: %d vertices, %d cells\n", qPrintable(cgns), n, zone.cells);
    return 0;
}
