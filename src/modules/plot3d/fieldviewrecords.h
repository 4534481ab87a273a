// The display objects of a FieldView restart set as the restart reader keeps
// them: the display settings shared by every object, coordinate surfaces,
// computational surfaces and streamline rakes with their seed points.
#pragma once

#include <QString>
#include <QVector>

struct FVDrawableState
{
    bool visible = false;
    bool showMesh = false;
    int displayType = 0;   // FieldView's display type code
    int color = 0;         // palette index
    double transparency = 0.0;
    double lineThickness = 0.0;
    QString scalarFunction;
    double scalarMin = 0.0;
    double scalarMax = 0.0;
    QString thresholdFunction;
    double thresholdMin = 0.0;
    double thresholdMax = 0.0;
    bool thresholdOn = false;
    QString vectorFunction;
    int vectorSkip = 0;
    double vectorLengthScale = 0.0;
    double vectorHeadScale = 0.0;
    int contourCount = 0;   // 0: not given
    int vectorDisplayType = 0;
    bool useLocalScalarRange = false;
};

struct FVCoordinateSurface
{
    int activeAxis = 0;   // 4 X, 5 Y, 6 Z
    double xCur = 0.0;
    double yCur = 0.0;
    double zCur = 0.0;
    FVDrawableState drawable;
};

struct FVComputationalSurface
{
    int grid = -1;   // 0-based block index
    int currentIndex[3] = {1, 1, 1};
    // -1 stands for the whole range.
    int minIndex[3] = {-1, -1, -1};
    int maxIndex[3] = {-1, -1, -1};
    int directionPlane = 0;   // 1 constant I, 2 constant J, 3 constant K
    FVDrawableState drawable;
};

struct FVSeedPoint
{
    int grid = 0;   // 1-based block number
    double position[3] = {0.0, 0.0, 0.0};
    // false: position holds 1-based grid coordinates I, J, K.
    bool isXYZ = false;
};

struct FVStreamlineRake
{
    QVector<FVSeedPoint> seeds;
    int integrationDirection = 2;
    FVDrawableState drawable;
};
