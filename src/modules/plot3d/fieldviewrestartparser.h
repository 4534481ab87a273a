// CFieldViewRestartParser reads a FieldView restart set (a ".dat" file and
// its companions ".map", ".gvc"/".vct", ".crd", ".cmp" and ".stl"): the data
// files it refers to, the palette, the view and the coordinate surfaces,
// computational surfaces and streamline rakes with their display settings.
// It places streamline seeds given by grid coordinates in space and turns
// what it read into a display-state document of a Plot3D simulation.
#pragma once

#include "modules/plot3d/fieldviewrecords.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class CFieldViewRestartParser
{
public:
    CFieldViewRestartParser() = default;

    // Makes the path the first grid file.
    void setGridFile(const QString& path);
    // True when the file opens and its first 100 lines hold both a
    // "data_file_restart_version:" and a "data_type:" line.
    static bool isValidDatFile(const QString& path);
    // Why isValidDatFile refuses the file, in its terms ("the file is
    // empty", "none of its first 100 lines begins with "data_type:""); empty
    // for a valid one.
    static QString datFileRefusal(const QString& path);
    // Reads the restart set of a ".dat" file into this parser; missing
    // companions, unknown keys and bad values are passed over. Always true.
    bool parse(const QString& datPath);
    // Each reads one file of the set; false when it could not be opened.
    bool parseDatFile(const QString& path);
    bool parseMapFile(const QString& path);
    bool parseGvcFile(const QString& path);
    bool parseVctFile(const QString& path);
    bool parseCrdFile(const QString& path);
    bool parseCmpFile(const QString& path);
    bool parseStlFile(const QString& path);

    // Palette colour of an index, grey (204, 204, 204) when it has none.
    QColor getColor(int index) const;
    // [red, green, blue, 1.0] as fractions; an invalid colour gives black.
    QJsonArray colorToJsonArray(const QColor& color) const;
    QJsonArray planeNormalFromAxis(int axis) const;
    double planeValueFromAxis(const FVCoordinateSurface& surface) const;
    // Places the seeds given by grid coordinates in space by trilinear
    // interpolation in the first grid file; a seed whose block cannot be
    // read keeps its grid coordinates.
    void convertSeedIJKtoXYZ();

    // The display keys of one drawable.
    QJsonObject drawableToJson(const FVDrawableState& state) const;
    // The display-state document; blockNames[n] names block n.
    QJsonObject buildDispJson(double version, const QStringList& blockNames) const;
    // Program variable name of a FieldView function name (unchanged when
    // unknown).
    static QString fieldViewVariableName(const QString& name);

    QString directory;
    QMap<int, QColor> palette;
    int geomColorIndex = -1;   // read but unused
    int backColorIndex = -1;   // read but unused
    int colorMapType = 1;
    int defaultContourCount = 0;
    double zoom = 1.0;
    double angleAxis[4] = {0.0, 0.0, 0.0, 1.0};   // angle in radians, axis X, Y, Z
    double translation[3] = {0.0, 0.0, 0.0};
    double scale = 1.0;
    bool perspective = true;
    double perspectiveAngle = 40.0;
    int datasetDupMode = 0;   // 2 mirrors the display
    int mirrorAxis = 0;       // 0 X, 1 Y, 2 Z
    QVector<FVCoordinateSurface> coordinateSurfaces;
    QVector<FVComputationalSurface> computationalSurfaces;
    QVector<FVStreamlineRake> streamlineRakes;
    int gridCount = 0;
    QStringList gridFiles;
    QStringList solutionFiles;
};
