// CMultiLineDrawable shows the streamlines of one streamline item: smoothed
// lines or lit tubes coloured by the scalar variable, the streamlines the
// seed table highlights, and the animation (streaks, dots or spheres moving
// along every line one step per tick).
#pragma once

#include "model/streamlinepoint.h"
#include "render/drawable.h"

#include <QSet>

class CSurfaceShaderProgram;
class QOpenGLFunctions_2_1;

class CMultiLineDrawable : public CDrawable
{
    Q_OBJECT

public:
    // What one animation frame shows, before it is drawn.
    struct SAnimationFrame
    {
        // Streak pieces (type 1), each with a value per point.
        QVector<QVector<DVector3D>> streaks;
        QVector<QVector<float>> streakValues;
        // Dots (type 3), one list per streamline.
        QVector<QVector<DVector3D>> dots;
        QVector<QVector<float>> dotValues;
        // Spheres (types 2 and 4).
        QVector<DVector3D> spheres;
        QVector<float> sphereValues;
    };

    CMultiLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CMultiLineDrawable() override;

    bool isPrepareArrays() const override;
    bool getHasNothingToDraw() const override;
    void prepareArrays() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;
    bool canUseAlternativeDisplayType() override;
    void setLineThickness(const double& thickness) override;

    virtual void setUniformData();
    virtual void setStreamlines(const QVector<QVector<SStreamlinePoint>>& lines);
    virtual const QVector<QVector<SStreamlinePoint>>& getStreamlines() const;
    // An index outside the list is ignored.
    virtual void removeStreamline(int index);

    void setAnimating(bool on);
    void rebuildAnimCache();
    qint64 getPointAmount() const;
    void prepareRawModelGeometry();
    // The picking tree, the lines' points added when it is first asked for
    // after a preparation.
    CGLNode* getGLNode() override;
    void prepareStreamlineSolution();
    void updatePointDisplayList();
    void updateWireframeDisplayList();
    // Whether the points' list is still to be compiled from the lines.
    bool m_bPointListPending = false;
    // Whether the picking tree still lacks the points of the prepared lines.
    bool m_bPickingPending = false;
    void drawAnimatedStreamlines();
    static void drawStreakLines(QOpenGLFunctions_2_1* gl, const SAnimationFrame& frame, bool useValues);

    // The animation period in ticks for a speed.
    static qint64 animationPeriod(qint64 speed);
    // The tube radius of the lines (animated streaks: scaled by the factor).
    double tubeRadius(double factor = 1.0) const;
    // Computes what the current tick shows.
    void computeAnimationFrame(SAnimationFrame& frame, bool useValues) const;
    // Parallel-transported rings around a polyline: for point i and side j,
    // directions[i·sides + j] is the unit direction from the point and
    // positions[...] the ring vertex at radius r. Nothing for n < 2 or r <= 0.
    static void buildTubeRings(const DVector3D* points, qint64 n, int sides, double radius,
                               QVector<DVector3D>& positions, QVector<DVector3D>& directions);
    static void drawStreamTube(CSurfaceShaderProgram* program, const DVector3D* points, const float* values,
                               qint64 n, int sides, double radius);
    // One line strip per line, with the value of each point in order.
    static void drawLineStrips(QOpenGLFunctions_2_1* gl, const QVector<QVector<SStreamlinePoint>>& lines,
                               const QVector<float>& values);
    // Whether the tubes are drawn less than a pixel and a half across.
    bool tubeThinnerThanPixel(QOpenGLFunctions_2_1* gl, const CSurfaceShaderProgram* program) const;
    // The lines of the seed rows selected in the dock, wide and in the
    // selection colour over the lines as drawn (a wider tube in tube mode).
    void drawHighlightedStreamlines();

    static QVector<CMultiLineDrawable*> s_animatingDrawables;

    QVector<QVector<SStreamlinePoint>> m_streamlines;
    QSet<qint64> m_highlightedStreamlines;
    QVector<float> m_pointValues;
    qint32 m_nAnimationType = 0;
    qint64 m_nStreakCuts = 50;
    qint64 m_nAnimationSpeed = 8;
    qint64 m_nStreakSpacing = 40;
    bool m_bAnimating = false;
    QVector<QVector<double>> m_arcLengths;
    // Each line's box, its lowest corner then its highest, kept with the arc
    // lengths; an empty line has none that counts (lowest above highest).
    QVector<DVector3D> m_lineBoxes;
    double m_dLongestLength = 0;
    double m_dDiagonal = 0;
    double m_dTubeDivisor = 40000.0;
    bool m_bDownstream = true;
    qint64 m_nTick = 0;
    double m_dAnimationSphereScale = 1.0;
    bool m_bTubeMode = false;

private:
    // The position and value at arc length s on streamline `line`.
    void interpolate(int line, qint64 first, double s, bool useValues, DVector3D& position, float& value) const;
    double sphereRadius() const;
};
