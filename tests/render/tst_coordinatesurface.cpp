// Tests of the coordinate-surface drawable without GL: the stages over a real
// plane cut of a curved Plot3D block (values, holes, refresh rules, vectors,
// contours against VTK, picks), the numbering of several subjects, the
// contour rules at a triangle's corners, and a cut of the public bluntfin
// block coloured by density against VTK's cutter.

#include "core/dmatrix4x4.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "io/solutionio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/coordinatesurfacedrawable.h"
#include "render/glline.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/cutblock.h"
#include "support/peers.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

using namespace cutblock;

namespace
{
const qint64 kView = 1;
const char* kPython = "/usr/bin/python3";
// The normal is deliberately usable without unit length: its squares add up to 0.9961. The offset
// is measured along the normalised direction, so checks against the plane must use
// kNormal.normalized().
const DVector3D kNormal(0.3, 0.5, 0.81);
const double kOffset = 2.172;

double distance(const DVector3D& a, const DVector3D& b) { return (a - b).length(); }

// Every item in the picking tree.
QVector<CGLItem*> pickingItems(CDrawable& drawable)
{
    QVector<CGLItem*> items;
    qint64 used = 0, filled = 0;
    // The call appends into the vector and counts in used. The vector is then cut to that count,
    // so that callers can loop over it without meeting unused places.
    drawable.getGLNode()->appendAllItems(items, used, filled, -1, true);
    items.resize(int(used));
    return items;
}

// Marks every part prepared, as a draw does.
void markDrawn(CDrawable& drawable)
{
    // Preparing arrays does not turn these flags on by itself on the display-list path, so a test
    // without GL sets them to reach the state that follows a draw.
    drawable.m_bGeometryPrepared = drawable.m_bSolutionPrepared = drawable.m_bThresholdPrepared = true;
    drawable.m_bVectorsPrepared = drawable.m_bContoursPrepared = true;
}

// The preference is global to the process. Restoring it in the destructor also covers a failed
// check, which returns from the test function early.
struct SPreferenceGuard
{
    bool displayLists = Preferences()->m_bUseDisplayLists;
    ~SPreferenceGuard() { Preferences()->m_bUseDisplayLists = displayLists; }
};
} // namespace

class TestCoordinateSurface : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SBlock m_block;
    CStandInRegistry* m_registry = nullptr;
    CCutSelectable* m_subject = nullptr;

    // A drawable cutting the block by the test plane, coloured by f.
    struct SSurface
    {
        // The drawable keeps a raw pointer to the intersector. Members are destroyed in reverse
        // order, so declaring the intersector first lets it outlive the drawable.
        std::unique_ptr<CPlaneIntersector> intersector;
        std::unique_ptr<CCoordinateSurfaceDrawable> drawable;
    };
    SSurface makeSurface(DisplayType_e type, bool showHoles)
    {
        SSurface s;
        s.intersector = std::make_unique<CPlaneIntersector>(m_block.simulationId, kView, -1);
        s.intersector->addExaminedId(m_subject->getId());
        s.intersector->setPlane(kNormal, kOffset);
        s.drawable = std::make_unique<CCoordinateSurfaceDrawable>(m_block.simulationId, kView, -1);
        // The pointer refers to the heap object and not to the struct, so it stays valid when the
        // surface is returned or moved.
        s.drawable->m_pIntersector = s.intersector.get();
        s.drawable->setScalarVariable(m_block.f);
        s.drawable->setShowHoles(showHoles);
        s.drawable->setDisplayType(type);
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_registry = new CStandInRegistry;
        ISelectableRegistry::install(m_registry);
        m_block = registerBlock(m_dir.path(), kView);
        QVERIFY(m_block.simulationId != -1);
        m_subject = addStandIn<CCutSelectable>(m_registry, m_block.simulationId, kView, m_block.itemId);
    }

    void cleanupTestCase()
    {
        // The registry is uninstalled before it is deleted, so that no lookup can reach a dead
        // object. The solution and the views go last.
        ISelectableRegistry::install(nullptr);
        delete m_registry;
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // The values on the cut are f at the cut points, through the arrays
    // (single precision) and through picks (double); every vertex is a cut point.
    void valuesEqualTheFieldAtThePoints()
    {
        SSurface s = makeSurface(DISPLAY_SHADED, false);
        // A surface that has not been prepared yet must ask for its data.
        QVERIFY(s.drawable->isDataRefresh());
        s.drawable->prepareArrays();
        const CPlaneIntersector& cut = *s.intersector;
        const QVector<DVector3D>& points = cut.m_pointsList.at(0);
        // The lower bound keeps the loops below from passing on an empty or tiny cut.
        QVERIFY(points.size() > 50);
        QCOMPARE(s.drawable->m_vertexList, points);
        QCOMPARE(s.drawable->m_valueList.size(), points.size());
        QCOMPARE(s.drawable->m_triangleIndexList.size(), 3 * cut.m_trianglesList.at(0).size());
        // The largest magnitude of f on the cut sets the scale of the tolerances. A margin
        // relative to the single value would become too strict where f is close to zero.
        double maxF = 0;
        for (const DVector3D& p : points)
            maxF = qMax(maxF, std::fabs(fAt(p)));
        const DVector3D unit = kNormal.normalized();
        for (int j = 0; j < points.size(); ++j) {
            const DVector3D& p = points.at(j);
            // The points must lie on the plane itself: their distance along the unit normal equals
            // the offset.
            QVERIFY(std::fabs(p.x * unit.x + p.y * unit.y + p.z * unit.z - kOffset) < 1e-12);
            QVERIFY(std::fabs(double(s.drawable->m_valueList.at(j)) - fAt(p)) <= 1e-6 * maxF);
            const double position[3] = {p.x, p.y, p.z};
            // A pick id reads subject position, point index within that subject, subject id. With
            // one subject the first number is 0.
            const qint64 pickId[3] = {0, j, m_subject->getId()};
            CGLPoint picked(s.drawable->getId(), position, pickId, 0.0, false);
            DVector3D where;
            // The odd start value shows that a pick on a cut leaves ijk alone, since a cut point
            // lies on an edge and need not be a grid node.
            IVector3D ijk(-7, -7, -7);
            QString name, text;
            double value = 0;
            s.drawable->getGLIdPoint(&picked, where, ijk, name, value, text);
            QCOMPARE(name, QStringLiteral("f"));
            // The value array holds floats, hence the margin of 1e-6 above. A pick answers in
            // double precision, so it is held to 1e-12.
            QVERIFY2(std::fabs(value - fAt(p)) <= 1e-12 * maxF, qPrintable(QString::number(j)));
            QCOMPARE(where, p);
            QCOMPARE(ijk, IVector3D(-7, -7, -7));
        }
        // Every vertex has the unit plane normal; the range is the data's.
        for (const DVector3D& n : s.drawable->m_normalList)
            QVERIFY(distance(n, unit) < 1e-15);
        QVERIFY(s.drawable->m_dMinValue < s.drawable->m_dMaxValue);
    }

    // With holes shown, vertices on an edge that touches a blanked node
    // stay in the arrays but leave the box and the value range, and their
    // hole channel is not 1; the others keep a hole channel of exactly 1.
    void holesHideTheirVertices()
    {
        SSurface s = makeSurface(DISPLAY_SHADED, true);
        s.drawable->prepareArrays();
        const CPlaneIntersector& cut = *s.intersector;
        const QVector<DVector3D>& points = cut.m_pointsList.at(0);
        QCOMPARE(s.drawable->m_vertexList.size(), points.size());
        QCOMPARE(s.drawable->m_thresholdList.size(), points.size());
        // The box starts inverted, so the first visible point sets both ends on each axis.
        DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX), high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        double minimum = DBL_MAX, maximum = -DBL_MAX;
        int hidden = 0;
        for (int j = 0; j < points.size(); ++j) {
            // One blanked end of the edge is enough to hide the vertex, whatever its weight.
            const bool blank = isBlanked(cut.m_nodeAList.at(0).at(j)) || isBlanked(cut.m_nodeBList.at(0).at(j));
            // At a weight of 0 or 1 the vertex sits on one of the two nodes, and the blanked one
            // may be the other. The channel can then still be 1, so it is checked only strictly
            // between the ends.
            const double w = cut.m_factorsList.at(0).at(j);
            const double holeChannel = s.drawable->m_thresholdList.at(j).z;
            if (blank) {
                ++hidden;
                if (w > 0 && w < 1)
                    QVERIFY(holeChannel != 1.0);
                continue;
            }
            QCOMPARE(holeChannel, 1.0);
            const DVector3D& p = points.at(j);
            for (int a = 0; a < 3; ++a) {
                low[a] = qMin(low[a], p[a]);
                high[a] = qMax(high[a], p[a]);
            }
            minimum = qMin(minimum, fAt(p));
            maximum = qMax(maximum, fAt(p));
        }
        // Without some hidden vertices the comparisons below would say nothing about holes.
        QVERIFY(hidden >= 4);
        // The limits come from the same stored points, so the box must match exactly. The value
        // range is interpolated, and the expected one is computed from the field, so it gets a
        // small margin.
        QCOMPARE(s.drawable->getXYZMinimum(), low);
        QCOMPARE(s.drawable->getXYZMaximum(), high);
        QVERIFY(std::fabs(s.drawable->m_dMinValue - minimum) < 1e-9);
        QVERIFY(std::fabs(s.drawable->m_dMaxValue - maximum) < 1e-9);
        // Hidden vertices make hidden point items.
        int hiddenItems = 0;
        // The conditional takes the whole conjunction as its test, so an item counts when it is a
        // point and also flagged. Lines and triangles are passed over.
        for (CGLItem* item : pickingItems(*s.drawable))
            hiddenItems += dynamic_cast<CGLPoint*>(item) && item->m_bFlag ? 1 : 0;
        QCOMPARE(hiddenItems, hidden);
        // Without holes shown nothing is hidden.
        SSurface open = makeSurface(DISPLAY_SHADED, false);
        open.drawable->prepareArrays();
        // The visible points are part of the unrestricted cut, so its box can only be as large or
        // larger.
        QVERIFY(open.drawable->getXYZMinimum().x <= low.x && open.drawable->getXYZMaximum().x >= high.x);
        for (CGLItem* item : pickingItems(*open.drawable))
            QVERIFY(!item->m_bFlag);
    }

    // Preparation runs the stages the invalidation rules name: a contour
    // count change redoes the contours without a new cut, a new plane cuts
    // again, a drawn and unchanged surface needs nothing.
    void stagesRunAsTheInvalidationRulesSay()
    {
        // A shaded surface is prepared first to learn the range of f on this cut. The contour
        // surface then gets that range as a fixed colormap range, which makes the expected levels
        // known.
        SSurface shaded = makeSurface(DISPLAY_SHADED, false);
        shaded.drawable->prepareArrays();
        const double low = shaded.drawable->m_dMinValue, high = shaded.drawable->m_dMaxValue;
        SSurface s = makeSurface(DISPLAY_CONTOURS, false);
        // Unbinding from the local range keeps the colormap range given in the next call in force,
        // so that the first and last level can be compared exactly.
        s.drawable->setBindColormapToLocalRange(false);
        s.drawable->setColormapRange(QPointF(low, high));
        // The subject counts the cuts made of it. Comparing the counter before and after a step
        // tells a real new cut from arrays rebuilt out of the old one.
        const int cuts = m_subject->m_cuts;
        QVERIFY(s.drawable->isPrepareArrays());
        s.drawable->prepareArrays();
        QCOMPARE(m_subject->m_cuts, cuts + 1);
        QCOMPARE(s.drawable->m_eArrayContent, CCoordinateSurfaceDrawable::ARRAYS_CONTOURS);
        // This is a copy of the vertices at the default contour count, kept because the next
        // preparation replaces the list.
        const QVector<DVector3D> sixteen = s.drawable->m_vertexList;
        QVERIFY(!sixteen.isEmpty());
        markDrawn(*s.drawable);
        QVERIFY(!s.drawable->isDataRefresh());
        QVERIFY(!s.drawable->isPrepareArrays());

        s.drawable->setContourCount(4);
        // Only the contour stage is invalidated. Geometry and solution stay prepared, which is why
        // the cut counter must not move in the next preparation.
        QVERIFY(!s.drawable->m_bContoursPrepared);
        QVERIFY(s.drawable->m_bGeometryPrepared && s.drawable->m_bSolutionPrepared);
        QVERIFY(s.drawable->isPrepareArrays());
        s.drawable->prepareArrays();
        QCOMPARE(m_subject->m_cuts, cuts + 1);
        const QVector<double> levels = s.drawable->getContourLevels();
        // A count of 4 divides the range into four steps, which makes five levels: for a range
        // from 0 to 8 they would be 0, 2, 4, 6 and 8.
        QCOMPARE(levels.size(), 5);
        QCOMPARE(levels.first(), low);
        QCOMPARE(levels.last(), high);
        QVERIFY(s.drawable->m_vertexList.size() < sixteen.size());
        // The stored values are floats while the levels are doubles, so each value is matched to a
        // level within a relative margin instead of by equality.
        for (float level : s.drawable->m_valueList) {
            bool found = false;
            for (double l : levels)
                found = found || std::fabs(double(level) - l) <= 1e-6 * std::fabs(l);
            QVERIFY(found);
        }
        // The flags are turned on again so that the plane change below is the one cause of the
        // refresh.
        markDrawn(*s.drawable);

        s.intersector->setPlane(kNormal, kOffset + 0.1);
        QVERIFY(s.drawable->isDataRefresh());
        s.drawable->prepareArrays();
        QCOMPARE(m_subject->m_cuts, cuts + 2);
        // Preparing the arrays has not turned the flags back on: the new cut left contours and
        // geometry open, and a draw has yet to follow.
        QVERIFY(!s.drawable->m_bContoursPrepared && !s.drawable->m_bGeometryPrepared);
    }

    // On the display-list path a stage's flag turns on only when a draw
    // compiles the lists from the arrays. Arrays prepared and not drawn yet
    // are not made again (a paint after the view measured the surface), while
    // a change made since asks for them again and gets what a fresh surface
    // with the same change prepares.
    void preparedArraysWaitForTheirDraw()
    {
        SPreferenceGuard guard;
        Preferences()->m_bUseDisplayLists = true;
        // Each change is a function so that it can be applied twice: to a surface already
        // prepared, and to a fresh one before its first preparation. The two must then end with
        // the same arrays.
        const struct
        {
            const char* name;
            std::function<void(SSurface&)> change;
        } changes[] = {
            {"colour variable", [this](SSurface& s) { s.drawable->setScalarVariable(m_block.hole); }},
            {"threshold variable", [this](SSurface& s) { s.drawable->setThresholdVariable(m_block.hole); }},
            {"vectors shown", [this](SSurface& s) { s.drawable->setVectorVariable(m_block.g); }},
            {"contours shown", [](SSurface& s) { s.drawable->setDisplayType(DISPLAY_CONTOURS); }},
            {"contour count", [](SSurface& s) { s.drawable->setContourCount(4); }},
            {"plane moved", [](SSurface& s) { s.intersector->setPlane(kNormal, kOffset + 0.1); }},
        };
        for (const auto& c : changes) {
            // The contour count matters only where contours are shown, so that row starts from
            // another display type. QLatin1String makes this a comparison of text; two plain char
            // pointers would be compared by address.
            const DisplayType_e type =
                c.name == QLatin1String("contour count") ? DISPLAY_CONTOURS : DISPLAY_SHADED_WIREFRAME;
            SSurface s = makeSurface(type, false);
            s.drawable->prepareArrays();
            // The counter is read after the first preparation, so that the cut made there is not
            // charged to the change.
            const int cuts = m_subject->m_cuts;
            // The flags are still off at this point, but the arrays are current and only wait for
            // a draw.
            QVERIFY2(!s.drawable->isPrepareArrays(), c.name);
            c.change(s);
            QVERIFY2(s.drawable->isPrepareArrays(), c.name);
            s.drawable->prepareArrays();
            QVERIFY2(!s.drawable->isPrepareArrays(), c.name);
            // Moving the plane costs one more cut. The other changes must be served from the cut
            // already made.
            QCOMPARE(m_subject->m_cuts, cuts + (c.name == QLatin1String("plane moved") ? 1 : 0));

            SSurface fresh = makeSurface(type, false);
            // The fresh surface is the reference: it meets the changed state from the start and so
            // cannot carry anything over from an earlier preparation.
            c.change(fresh);
            fresh.drawable->prepareArrays();
            QVERIFY2(s.drawable->m_eArrayContent == fresh.drawable->m_eArrayContent, c.name);
            QVERIFY2(s.drawable->m_vertexList == fresh.drawable->m_vertexList, c.name);
            QVERIFY2(s.drawable->m_valueList == fresh.drawable->m_valueList, c.name);
            // Contour lines are drawn from their vertices alone.
            if (fresh.drawable->m_eArrayContent != CCoordinateSurfaceDrawable::ARRAYS_CONTOURS) {
                QVERIFY2(s.drawable->m_thresholdList == fresh.drawable->m_thresholdList, c.name);
                QVERIFY2(s.drawable->m_lineIndexList == fresh.drawable->m_lineIndexList, c.name);
            }
        }
    }

    // Two subjects of 10 and 6 points: the second's vertices are 10..15,
    // its loops and triangles are offset by 10 and its pick ids read
    // (1, j, its id). A loop of k points gives k segments, one point one.
    void subjectsAreNumberedInOrder()
    {
        auto* first = addStandIn<CFixedCutSelectable>(m_registry, m_block.simulationId, kView, -1);
        auto* second = addStandIn<CFixedCutSelectable>(m_registry, m_block.simulationId, kView, -1);
        // The z coordinate differs between the two subjects, which lets the pick loop below tell
        // from a position alone which subject a point came from.
        auto fill = [](CFixedCutSelectable* s, int n, double z) {
            for (int j = 0; j < n; ++j) {
                s->m_points << DVector3D(j, j % 3, z);
                s->m_nodeA << IVector3D(1, 1, 1);
                s->m_nodeB << IVector3D(1, 1, 1);
                s->m_factors << 1.0;
            }
        };
        fill(first, 10, 0.0);
        fill(second, 6, 1.0);
        first->m_polygons = {{0, 1, 2}, {3, 4, 5, 6}};
        first->m_triangles = {IVector3D(0, 1, 2), IVector3D(3, 4, 5), IVector3D(3, 5, 6)};
        // The loop with the single point 5 exercises the degenerate case: it gives one segment
        // from vertex 15 to itself. Point 4 is in no loop and no triangle but still becomes a
        // vertex.
        second->m_polygons = {{0, 1, 2, 3}, {5}};
        second->m_triangles = {IVector3D(0, 1, 2), IVector3D(0, 2, 3)};

        CPlaneIntersector intersector(m_block.simulationId, kView, -1);
        intersector.addExaminedId(first->getId());
        intersector.addExaminedId(second->getId());
        CCoordinateSurfaceDrawable drawable(m_block.simulationId, kView, -1);
        drawable.m_pIntersector = &intersector;
        drawable.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        drawable.prepareArrays();

        QCOMPARE(drawable.m_vertexList.size(), 16);
        QCOMPARE(drawable.m_vertexList.mid(10), second->m_points);
        // The first loop closes as 0-1, 1-2, 2-0. In the second subject index 0 becomes vertex 10,
        // because the first contributed ten.
        QCOMPARE(drawable.m_lineIndexList,
                 (QVector<unsigned int>{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 6, 6, 3, 10, 11, 11, 12, 12, 13, 13, 10, 15,
                                        15}));
        QCOMPARE(drawable.m_triangleIndexList,
                 (QVector<unsigned int>{0, 1, 2, 3, 4, 5, 3, 5, 6, 10, 11, 12, 10, 12, 13}));
        int points = 0, lines = 0, triangles = 0;
        for (CGLItem* item : pickingItems(drawable)) {
            if (auto* point = dynamic_cast<CGLPoint*>(item)) {
                ++points;
                const DVector3D where(point->m_dPosition);
                const int subject = where.z == 0.0 ? 0 : 1;
                // The position in the intersector's list and the subject id must both agree with
                // the subject that the coordinates point to.
                QCOMPARE(point->m_iPickId[0], qint64(subject));
                QCOMPARE(point->m_iPickId[2], subject == 0 ? first->getId() : second->getId());
                const QVector<DVector3D>& cloud = subject == 0 ? first->m_points : second->m_points;
                // The index in a pick id counts within the subject, without the offset of 10 used
                // in the vertex list.
                QCOMPARE(cloud.at(int(point->m_iPickId[1])), where);
            } else if (item->m_iKind == CGLItem::KIND_SEGMENT) {
                ++lines;
            } else {
                ++triangles;
            }
        }
        QCOMPARE(points, 16);
        // The loops give 3 + 4 segments in the first subject and 4 + 1 in the second.
        QCOMPARE(lines, 12);
        QCOMPARE(triangles, 5);

        // A subject without a cloud contributes nothing; no subjects, nothing at all.
        intersector.removeExaminedId(first->getId());
        // The new plane asks for a new cut. The second subject is now the first in the list, so
        // its vertices start at 0.
        intersector.setPlane(DVector3D(0, 0, 1), 5.0);
        drawable.prepareArrays();
        QCOMPARE(drawable.m_vertexList, second->m_points);
        intersector.removeExaminedId(second->getId());
        drawable.refresh();
        drawable.prepareArrays();
        QVERIFY(drawable.m_vertexList.isEmpty());
        // An empty surface reports an inverted box. Merged with another box by minimum and
        // maximum, it leaves that one unchanged.
        QCOMPARE(drawable.getXYZMinimum(), DVector3D(DBL_MAX, DBL_MAX, DBL_MAX));
        QCOMPARE(drawable.getXYZMaximum(), DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX));
        m_registry->removeSelectable(first, true);
        m_registry->removeSelectable(second, true);
    }

    // Many cut points are made into vertices on threads: the vertices, point
    // keys, box, hidden points, segments and triangles are those of one
    // thread.
    void manyPointsPrepareOnThreadsAsOnOne()
    {
        auto* first = addStandIn<CFixedCutSelectable>(m_registry, m_block.simulationId, kView, m_block.itemId);
        auto* second = addStandIn<CFixedCutSelectable>(m_registry, m_block.simulationId, kView, m_block.itemId);
        // Cut points on edges along I of the block's nodes, four cells' worth
        // on each edge, in loops of four.
        auto fill = [](CFixedCutSelectable* s, int n, double z) {
            for (int j = 0; j < n; ++j) {
                // Four consecutive points share an edge: j = 0 to 3 use the first node and j = 4
                // to 7 the next. Taking i modulo kDim.x - 1 keeps the far node, i + 1, inside the
                // block.
                const IVector3D a((j / 4) % (kDim.x - 1), (j / 4 / (kDim.x - 1)) % kDim.y, (j / 300) % kDim.z);
                // The small shares of j make the points differ, so that a vertex written to the
                // wrong place would show in the comparison.
                s->m_points << DVector3D(a.x + 0.5, a.y + 0.01 * (j % 4), z + a.z + 0.001 * j);
                s->m_nodeA << a;
                s->m_nodeB << a + IVector3D(1, 0, 0);
                s->m_factors << 0.5;
            }
            // Both point counts are multiples of four, so no point is left over: 12000 loops in
            // the first subject and 10000 in the second, two triangles in each.
            for (int j = 0; j + 3 < n; j += 4) {
                s->m_polygons << QVector<qint64>{j, j + 1, j + 2, j + 3};
                s->m_triangles << IVector3D(j, j + 1, j + 2) << IVector3D(j, j + 2, j + 3);
            }
        };
        fill(first, 48000, 0.0);
        fill(second, 40000, 10.0);
        auto prepare = [&](CPlaneIntersector& intersector, CCoordinateSurfaceDrawable& drawable) {
            intersector.addExaminedId(first->getId());
            intersector.addExaminedId(second->getId());
            drawable.m_pIntersector = &intersector;
            drawable.setShowHoles(true);
            // The same function prepares both drawables, so the limit on fanning out is the one
            // thing that differs between the two runs.
            drawable.setDisplayType(DISPLAY_WIREFRAME);
            drawable.prepareArrays();
        };
        CPlaneIntersector fannedCut(m_block.simulationId, kView, -1), singleCut(m_block.simulationId, kView, -1);
        CCoordinateSurfaceDrawable fanned(m_block.simulationId, kView, -1), single(m_block.simulationId, kView, -1);
        prepare(fannedCut, fanned);
        // The largest possible limit keeps the second preparation on one thread. The setting is
        // static and applies to other drawables too.
        CCloudSurfaceDrawable::setFanOutPoints(std::numeric_limits<qint64>::max());
        prepare(singleCut, single);
        // The limit is put back before the first comparison, since a failing one would leave the
        // function and hand the changed setting to the tests after it.
        CCloudSurfaceDrawable::setFanOutPoints(65536);
        QCOMPARE(fanned.m_vertexList.size(), 88000);
        QCOMPARE(fanned.m_vertexList, single.m_vertexList);
        QCOMPARE(fanned.m_pointKeyList, single.m_pointKeyList);
        QCOMPARE(fanned.m_lineIndexList, single.m_lineIndexList);
        // A closed loop of four points has four segments, so there are as many segments as
        // vertices and two indices for each.
        QCOMPARE(fanned.m_lineIndexList.size(), 2 * 88000);
        // The second subject starts at index 2 * 48000. Its first loop reads 48000-48001,
        // 48001-48002, 48002-48003, 48003-48000, so the eighth entry is the closing corner.
        QCOMPARE(fanned.m_lineIndexList.at(2 * 48000 + 7), 48000u);
        QCOMPARE(fanned.m_triangleIndexList, single.m_triangleIndexList);
        QCOMPARE(fanned.m_triangleIndexList.size(), 6 * 22000);
        // The first subject fills 6 * 12000 entries. Next come 48000, 48001, 48002 and 48000,
        // 48002, 48003, and the fifth of these is 48002.
        QCOMPARE(fanned.m_triangleIndexList.at(6 * 12000 + 4), 48002u);
        QCOMPARE(fanned.getXYZMinimum(), single.getXYZMinimum());
        QCOMPARE(fanned.getXYZMaximum(), single.getXYZMaximum());
        // Vertices on the blanked column leave the box.
        QVERIFY(fanned.getXYZMaximum().x < kDim.x - 1);
        // The items may come in a different order after threaded preparation, so the hidden points
        // are sorted before they are compared. The factor 100000 exceeds the largest point index,
        // 47999, so the two subjects cannot share a key.
        auto hiddenOf = [](CCoordinateSurfaceDrawable& drawable) {
            QVector<qint64> hidden;
            for (CGLItem* item : pickingItems(drawable))
                if (auto* point = dynamic_cast<CGLPoint*>(item); point && item->m_bFlag)
                    hidden << point->m_iPickId[0] * 100000 + point->m_iPickId[1];
            std::sort(hidden.begin(), hidden.end());
            return hidden;
        };
        const QVector<qint64> hidden = hiddenOf(fanned);
        // The lists could agree by both being empty, which this bound excludes.
        QVERIFY(hidden.size() > 1000);
        QCOMPARE(hidden, hiddenOf(single));
        m_registry->removeSelectable(first, true);
        m_registry->removeSelectable(second, true);
    }

    // Contours at the corners of one triangle whose corners are grid nodes
    // with f1 < f2 < f3: a level at the lowest corner gives a zero-length
    // segment there, a level at the highest corner none, count 0 one level.
    void contourLevelsAtTriangleCorners_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("segments");
        // Two levels, at the lowest and the highest corner: the first gives a segment of length
        // zero and the second gives none.
        QTest::newRow("levels at the lowest and the highest corner") << qint64(1) << 1;
        QTest::newRow("count 0: one level at the minimum") << qint64(0) << 1;
        // The three levels are the minimum, the middle and the maximum. They add one point-like
        // segment, one real crossing and nothing.
        QTest::newRow("count 2: the middle level crosses") << qint64(2) << 2;
        QTest::newRow("negative count: no level") << qint64(-1) << 0;
    }
    void contourLevelsAtTriangleCorners()
    {
        QFETCH(qint64, count);
        QFETCH(int, segments);
        auto* corner = addStandIn<CFixedCutSelectable>(m_registry, m_block.simulationId, kView, m_block.itemId);
        const IVector3D nodes[3] = {IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(1, 2, 1)};
        for (const IVector3D& n : nodes) {
            corner->m_points << nodeAt(n.x, n.y, n.z);
            corner->m_nodeA << n;
            // With the same node at both ends and weight 1 the corner's value is that node's f,
            // without interpolation between different nodes.
            corner->m_nodeB << n;
            corner->m_factors << 1.0;
        }
        corner->m_triangles = {IVector3D(0, 1, 2)};
        corner->m_polygons = {{0, 1, 2}};
        CPlaneIntersector intersector(m_block.simulationId, kView, -1);
        intersector.addExaminedId(corner->getId());
        CCoordinateSurfaceDrawable drawable(m_block.simulationId, kView, -1);
        drawable.m_pIntersector = &intersector;
        drawable.setScalarVariable(m_block.f);
        drawable.setShowHoles(false);
        drawable.setDisplayType(DISPLAY_CONTOURS);
        drawable.setBindColormapToLocalRange(false);
        const double low = fNode(nodes[0]), high = fNode(nodes[2]);
        // The row counts depend on this strict order of the corner values, so it is checked before
        // they are used.
        QVERIFY(low < fNode(nodes[1]) && fNode(nodes[1]) < high);
        drawable.setColormapRange(QPointF(low, high));
        drawable.setContourCount(count);
        drawable.prepareArrays();
        QCOMPARE(drawable.m_vertexList.size(), 2 * segments);
        // A level that coincides with a corner value is where interpolation could divide by zero.
        // A result that is not finite would fail here.
        for (const DVector3D& p : drawable.m_vertexList)
            QVERIFY(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (segments >= 1) {
            // The first segment is the level at the lowest corner: both ends there.
            QCOMPARE(double(drawable.m_valueList.at(0)), double(float(low)));
            // Both ends of the segment fall on the corner, which is how a level that merely
            // touches the triangle appears in the arrays.
            QVERIFY(distance(drawable.m_vertexList.at(0), corner->m_points.at(0)) < 1e-12);
            QVERIFY(distance(drawable.m_vertexList.at(1), corner->m_points.at(0)) < 1e-12);
        }
        m_registry->removeSelectable(corner, true);
    }

    // Count 16 gives 17 levels over the colormap range, both ends included;
    // per level the total contour length equals VTK's (the plane cut, then
    // vtkContourFilter at the same levels).
    void contourLengthsAgreeWithVtk()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        SSurface shaded = makeSurface(DISPLAY_SHADED, false);
        // This surface serves to find the range of f on the cut, from which the contour levels are
        // derived.
        shaded.drawable->prepareArrays();
        const double low = shaded.drawable->m_dMinValue, high = shaded.drawable->m_dMaxValue;

        SSurface s = makeSurface(DISPLAY_CONTOURS, false);
        s.drawable->setBindColormapToLocalRange(false);
        // Inside the data range, so that no level only grazes a corner.
        const double lo = low + 0.01 * (high - low), hi = high - 0.01 * (high - low);
        s.drawable->setColormapRange(QPointF(lo, hi));
        // The count is the default; nothing above has set it, and the 17 levels depend on it.
        QCOMPARE(s.drawable->getContourCount(), qint64(16));
        s.drawable->prepareArrays();
        const QVector<double> levels = s.drawable->getContourLevels();
        QCOMPARE(levels.size(), 17);
        QCOMPARE(levels.first(), lo);
        QCOMPARE(levels.last(), hi);

        // Triangulations may break a contour into segments differently, so the lengths are summed
        // per level. The vertices come in pairs, one pair to a segment.
        QVector<double> lengths(levels.size(), 0.0);
        const QVector<DVector3D>& v = s.drawable->m_vertexList;
        for (int e = 0; e + 1 < v.size(); e += 2) {
            int level = 0;
            // The array holds the level as a float, so the segment is given to the nearest level
            // rather than to an equal one. Both ends share a level, and the first is looked up.
            for (int i = 1; i < levels.size(); ++i)
                if (std::fabs(levels.at(i) - double(s.drawable->m_valueList.at(e)))
                    < std::fabs(levels.at(level) - double(s.drawable->m_valueList.at(e))))
                    level = i;
            lengths[level] += distance(v.at(e), v.at(e + 1));
        }
        // The script receives the same files, plane and levels. Seventeen significant digits let a
        // double survive the way through text unchanged.
        QStringList arguments{QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/vtk_plane_cut.py"),
                              QStringLiteral("contours"), m_block.gridPath, m_block.fPath,
                              QString::number(kNormal.x, 'g', 17), QString::number(kNormal.y, 'g', 17),
                              QString::number(kNormal.z, 'g', 17), QString::number(kOffset, 'g', 17)};
        for (double level : levels)
            arguments << QString::number(level, 'g', 17);
        QProcess vtk;
        vtk.start(kPython, arguments);
        // The wait ends after two minutes, so a script that hangs fails the test instead of
        // blocking the run.
        QVERIFY(vtk.waitForFinished(120000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray expected = QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
        QCOMPARE(expected.size(), levels.size());
        for (int i = 0; i < levels.size(); ++i) {
            const double reference = expected.at(i).toDouble();
            // A missing contour would make the relative margin zero, so each reference length must
            // be positive first.
            QVERIFY(reference > 0);
            QVERIFY2(std::fabs(lengths.at(i) - reference) <= 1e-6 * reference,
                     qPrintable(QStringLiteral("level %1: %2 against VTK's %3")
                                    .arg(i)
                                    .arg(lengths.at(i), 0, 'g', 17)
                                    .arg(reference, 0, 'g', 17)));
        }
        // A contour pick answers its level; the line items carry (subject
        // position, corner, subject id).
        int picked = 0;
        for (CGLItem* item : pickingItems(*s.drawable)) {
            auto* point = dynamic_cast<CGLPoint*>(item);
            if (!point)
                continue;
            QCOMPARE(point->m_iPickId[0], qint64(0));
            QCOMPARE(point->m_iPickId[2], m_subject->getId());
            DVector3D where;
            IVector3D ijk;
            QString name, text;
            double value = 0;
            s.drawable->getGLIdPoint(point, where, ijk, name, value, text);
            // The pick returns the level in double precision, so it can be looked up exactly,
            // unlike the float in the value array.
            QVERIFY(levels.contains(value));
            QCOMPARE(name, QStringLiteral("f"));
            ++picked;
        }
        QCOMPARE(picked, v.size());
        // The draw limits take every contour vertex.
        double lower[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, upper[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        // The limits are passed in inverted and widened by the call; the identity matrix leaves
        // the coordinates as they are. The vertices are rounded to float for the comparison, since
        // the limits may be kept at that precision.
        s.drawable->getDrawLimits(lower, upper, QMatrix4x4());
        for (const DVector3D& p : v)
            for (int a = 0; a < 3; ++a)
                QVERIFY(float(p[a]) >= lower[a] && float(p[a]) <= upper[a]);
    }

    // Vectors: one entry per vector point on display lists and five on raw
    // models, line indices 5·j + W[e], the vector interpolated along the
    // edge, and the value range kept from the value stage.
    void vectorArraysOnBothPaths_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::addColumn<int>("copies");
        QTest::newRow("display lists") << true << 1;
        QTest::newRow("raw models") << false << 5;
    }
    void vectorArraysOnBothPaths()
    {
        QFETCH(bool, displayLists);
        QFETCH(int, copies);
        SPreferenceGuard guard;
        // The preference is set before the surface is made, because it decides how many copies of
        // each vector point the arrays hold.
        Preferences()->m_bUseDisplayLists = displayLists;
        SSurface s = makeSurface(DISPLAY_SHADED, false);
        s.drawable->setVectorVariable(m_block.g);
        // Choosing a vector variable switches a shaded surface to vectors without a further call.
        QCOMPARE(s.drawable->getDisplayType(), DISPLAY_VECTORS);
        QVERIFY(s.drawable->isVectorsShown());
        s.drawable->prepareArrays();
        const CPlaneIntersector& cut = *s.intersector;
        // Vectors stand on the cut's list of unique points, which index into the full point list,
        // so they need not match the vertices of a shaded surface one to one.
        const QVector<qint64>& unique = cut.m_uniquePointsList.at(0);
        QVERIFY(unique.size() > 20);
        const int g = unique.size();
        QCOMPARE(s.drawable->m_nVectorVertexCount, qint64(copies));
        QCOMPARE(s.drawable->m_vertexList.size(), g * copies);
        QCOMPARE(s.drawable->m_valueList.size(), g * copies);
        QCOMPARE(s.drawable->m_vectorList.size(), g * copies);
        const QVector<qint64>& w = CDrawable::getVectorGlyphWireframeList();
        // The number of line indices is the same on both paths: it depends on the glyph's
        // wireframe and not on how often a point is stored.
        QCOMPARE(s.drawable->m_lineIndexList.size(), g * w.size());
        double minimum = DBL_MAX;
        for (int j = 0; j < g; ++j) {
            const DVector3D& p = cut.m_pointsList.at(0).at(int(unique.at(j)));
            for (int c = 0; c < copies; ++c) {
                QCOMPARE(s.drawable->m_vertexList.at(j * copies + c), p);
                // The entry names the glyph j and the copy c, which tells apart the five raw-model
                // entries that share one position.
                QCOMPARE(s.drawable->m_glyphCornerList.at(j * copies + c), DVector3D(-1, j, c));
                // The three components of the test vector are the same field g, so one comes from
                // the formula and the others must equal it exactly.
                const DVector3D vector = s.drawable->m_vectorList.at(j * copies + c);
                QVERIFY(std::fabs(vector.x - gAt(p)) < 1e-12 && vector.x == vector.y && vector.y == vector.z);
            }
            // The stride is five on the display-list path as well, where a point is stored once.
            // For glyph 2 a wireframe entry of 3 becomes 5 * 2 + 3 = 13.
            for (int e = 0; e < w.size(); ++e)
                QCOMPARE(s.drawable->m_lineIndexList.at(j * w.size() + e), unsigned(5 * j + w.at(e)));
            minimum = qMin(minimum, fAt(p));
        }
        // DBL_MAX is where a range starts before a value has been seen, so another number here
        // shows that the vector stage did not reset it.
        QVERIFY(s.drawable->m_dMinValue != DBL_MAX);
        QVERIFY(std::fabs(s.drawable->m_dMinValue - minimum) < 1e-9);
        QVERIFY(s.drawable->getVariableRange().x() < s.drawable->getVariableRange().y());
    }

    // The picking tree asked for after the plane moved holds the items of
    // the last cut only, as they were always made: a point per vertex with
    // pick ids (0, j, subject), a segment per outline pair and a triangle per
    // triangle, at the vertices and flagged where a vertex is hidden; a circle
    // pick at a vertex answers a point there. After a vector stage the
    // surface's items do not come back, only the glyphs' points.
    void pickingTreeHoldsTheLastCut()
    {
        SSurface s = makeSurface(DISPLAY_SHADED_WIREFRAME, true);
        s.drawable->prepareArrays();
        // Asking for the tree here fills it from the first cut, so that items left over from that
        // cut would be found below.
        QVERIFY(!pickingItems(*s.drawable).isEmpty());
        // Two moves follow without a look at the tree in between. The surface checked at the end
        // is the cut at kOffset - 0.1.
        for (double offset : {kOffset + 0.05, kOffset - 0.1}) {
            markDrawn(*s.drawable);
            s.intersector->setPlane(kNormal, offset);
            s.drawable->prepareArrays();
        }
        const CPlaneIntersector& cut = *s.intersector;
        const QVector<DVector3D>& vertices = s.drawable->m_vertexList;
        QCOMPARE(vertices, cut.m_pointsList.at(0));
        const int n = vertices.size();
        // The expected flags come straight from the blanked nodes of the last cut, not from the
        // drawable.
        QVector<bool> hidden(n);
        for (int j = 0; j < n; ++j)
            hidden[j] = isBlanked(cut.m_nodeAList.at(0).at(j)) || isBlanked(cut.m_nodeBList.at(0).at(j));
        // At least one vertex must be hidden, or the flags would go untested.
        QVERIFY(hidden.contains(true));
        const QVector<unsigned int>& lines = s.drawable->m_lineIndexList;
        const QVector<unsigned int>& triangles = s.drawable->m_triangleIndexList;
        QVERIFY(!lines.isEmpty() && !triangles.isEmpty());

        using Corners = std::vector<qint64>;
        // Order does not matter, but a doubled item does, so multisets are used. A key holds the
        // vertex indices and then the flag; points, lines and triangles have keys of length 2, 3
        // and 4 and cannot be confused.
        std::multiset<Corners> expected, found;
        for (int j = 0; j < n; ++j)
            expected.insert({j, hidden.at(j)});
        for (int e = 0; e + 1 < lines.size(); e += 2)
            expected.insert({lines.at(e), lines.at(e + 1), hidden.at(int(lines.at(e))) || hidden.at(int(lines.at(e + 1)))});
        for (int e = 0; e + 2 < triangles.size(); e += 3) {
            // A triangle is flagged as soon as one of its corners is hidden, and the same goes for
            // a segment and its two ends.
            const int a = int(triangles.at(e)), b = int(triangles.at(e + 1)), c = int(triangles.at(e + 2));
            expected.insert({a, b, c, hidden.at(a) || hidden.at(b) || hidden.at(c)});
        }
        // Each corner: its pick ids name the vertex, its position is the vertex's.
        auto corners = [&](const double* positions, const qint64* pickIds, int count, bool flag) {
            // A corner with a wrong id, an index out of range or a position off its vertex turns
            // the key into a lone -1. No expected key looks like that, so the comparison fails.
            Corners key;
            for (int k = 0; k < count; ++k) {
                // There are three ids to a corner, and the middle one is the vertex index. The
                // range check runs before the index is used to read the vertex.
                const qint64 j = pickIds[3 * k + 1];
                if (pickIds[3 * k] != 0 || pickIds[3 * k + 2] != m_subject->getId() || j < 0 || j >= n
                    || DVector3D(positions + 3 * k) != vertices.at(int(j)))
                    return Corners{-1};
                key.push_back(j);
            }
            key.push_back(flag);
            return key;
        };
        for (CGLItem* item : pickingItems(*s.drawable)) {
            if (auto* point = dynamic_cast<CGLPoint*>(item))
                found.insert(corners(point->m_dPosition, point->m_iPickId, 1, item->m_bFlag));
            else if (auto* line = dynamic_cast<CGLLine*>(item))
                found.insert(corners(line->m_dPosition, line->m_iPickId, 2, item->m_bFlag));
            else if (auto* triangle = dynamic_cast<CGLTriangle*>(item))
                found.insert(corners(triangle->m_dPosition, triangle->m_iPickId, 3, item->m_bFlag));
        }
        // The sizes are compared first because a failure then prints both numbers, while the set
        // comparison only says that they differ.
        QCOMPARE(found.size(), expected.size());
        QVERIFY(found == expected);

        // The pick is made at a vertex that is not hidden. The radius of 1e-9 is small enough that
        // the answer has to be a point at that very place.
        const int v = int(hidden.indexOf(false));
        const double centre[3] = {vertices.at(v).x, vertices.at(v).y, vertices.at(v).z};
        CGLItem* picked = s.drawable->getGLNode()->Intersect(DMatrix4x4(), centre, 1e-9, CGLItem::KIND_POINT, false);
        auto* point = dynamic_cast<CGLPoint*>(picked);
        QVERIFY(point);
        QVERIFY(distance(DVector3D(point->m_dPosition), vertices.at(v)) <= 1e-9);

        SPreferenceGuard guard;
        // The raw-model path is chosen for the vector stage, after the surface's items have
        // already been put into the tree.
        Preferences()->m_bUseDisplayLists = false;
        s.drawable->setVectorVariable(m_block.g);
        QCOMPARE(s.drawable->getDisplayType(), DISPLAY_VECTORS);
        s.drawable->prepareArrays();
        const QVector<CGLItem*> glyphs = pickingItems(*s.drawable);
        QVERIFY(!glyphs.isEmpty());
        // Lines and triangles in the tree would be left over from the surface.
        for (CGLItem* item : glyphs)
            QVERIFY(dynamic_cast<CGLPoint*>(item));
    }

    // A pick whose subject has left the intersector's list answers the
    // position only.
    void pickOfASubjectThatLeft()
    {
        SSurface s = makeSurface(DISPLAY_SHADED, false);
        s.drawable->prepareArrays();
        const DVector3D p = s.intersector->m_pointsList.at(0).at(3);
        const double position[3] = {p.x, p.y, p.z};
        // The ids are those of a real point of the cut, so the lookup can fail only because the
        // subject leaves the list afterwards.
        const qint64 pickId[3] = {0, 3, m_subject->getId()};
        CGLPoint picked(s.drawable->getId(), position, pickId, 0.0, false);
        s.intersector->removeExaminedId(m_subject->getId());
        DVector3D where;
        IVector3D ijk;
        // The texts start filled, which shows that the pick clears them and does not just leave
        // them alone.
        QString name = QStringLiteral("old"), text = QStringLiteral("old");
        double value = 0;
        s.drawable->getGLIdPoint(&picked, where, ijk, name, value, text);
        QCOMPARE(where, p);
        QVERIFY(name.isEmpty() && text.isEmpty());
        // DBL_MAX stands for no value.
        QCOMPARE(value, DBL_MAX);
    }

    // bluntfin cut by an oblique plane and coloured by density: the range on
    // the cut is VTK's (vtkCutter on the same plane), in single precision.
    void bluntfinDensityRangeAgreesWithVtk()
    {
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/bluntfinq.bin"));
        REQUIRE_PYTHON_MODULES("vtk");
        const QString xyz = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinxyz.bin");
        const QString q = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinq.bin");
        ISimulation* simulation = SimulationManager()->getSimulation(m_block.simulationId);
        const qint64 itemId = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        // The block's size is read from the solution file and then used for the item, the grid and
        // the solution alike, so that a node index means the same node in all three.
        const IVector3D dim = CSolutionIO::getGridDimension(q, 0);
        QVERIFY(dim.x > 1);
        simulation->getItem(itemId, -1)->setDimension(dim);
        simulation->getItem(itemId, -1)->setGridType(1);
        auto* density = new IVariable(m_block.simulationId, true);
        density->setName(QStringLiteral("Density"));
        density->setIsUserDefined(false);
        density->setPosition(1);
        // Grid and solution are registered under the same item id. Through that id the cut finds
        // its coordinates and the drawable its density.
        GridManager()->addGrid(m_block.simulationId, itemId, 0, xyz, 0, -1.0, dim, IVector3D(1, 1, 1));
        SolutionManager()->addSolution(m_block.simulationId, itemId, density->getId(), q, 0, 0, -1.0, dim,
                                       IVector3D(1, 1, 1), false);
        auto* blunt = addStandIn<CCutSelectable>(m_registry, m_block.simulationId, kView, itemId);

        // This normal has unit length, so the offset and the numbers passed to the script refer to
        // one and the same plane without further scaling.
        const DVector3D normal = DVector3D(0.2, 1.0, 0.4).normalized();
        const QPair<double, double> range = blunt->calculatePlaneNormalRange(normal, -1.0);
        QVERIFY(range.first < range.second);
        // The offset lies 60 percent of the way through the range of the block along the normal:
        // for a range from 0 to 10 it would be 6. That keeps the plane well inside the block.
        const double offset = 0.4 * range.first + 0.6 * range.second;
        CPlaneIntersector intersector(m_block.simulationId, kView, -1);
        intersector.addExaminedId(blunt->getId());
        intersector.setPlane(normal, offset);
        CCoordinateSurfaceDrawable drawable(m_block.simulationId, kView, -1);
        drawable.m_pIntersector = &intersector;
        drawable.setScalarVariable(density->getId());
        drawable.setShowHoles(false);
        drawable.setDisplayType(DISPLAY_SHADED);
        drawable.prepareArrays();
        // A cut of this size makes the two extremes meaningful; a sliver could agree by chance.
        QVERIFY(drawable.m_vertexList.size() > 1000);

        QProcess vtk;
        vtk.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/vtk_plane_cut.py"), QStringLiteral("range"),
                            xyz, q, QString::number(normal.x, 'g', 17), QString::number(normal.y, 'g', 17),
                            QString::number(normal.z, 'g', 17), QString::number(offset, 'g', 17)});
        QVERIFY(vtk.waitForFinished(120000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray expected = QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
        // The script answers three numbers, of which the first two are taken as the lowest and
        // highest density.
        QCOMPARE(expected.size(), 3);
        const double low = expected.at(0).toDouble(), high = expected.at(1).toDouble();
        // The margin is relative to the reference and wide enough for values that pass through
        // single precision on the way.
        QVERIFY2(std::fabs(drawable.m_dMinValue - low) <= 1e-5 * std::fabs(low),
                 qPrintable(QStringLiteral("%1 against %2").arg(drawable.m_dMinValue, 0, 'g', 10).arg(low, 0, 'g', 10)));
        QVERIFY2(std::fabs(drawable.m_dMaxValue - high) <= 1e-5 * std::fabs(high),
                 qPrintable(QStringLiteral("%1 against %2").arg(drawable.m_dMaxValue, 0, 'g', 10).arg(high, 0, 'g', 10)));
        m_registry->removeSelectable(blunt, true);
    }
};

QTEST_MAIN(TestCoordinateSurface)
#include "tst_coordinatesurface.moc"
