// CStreamlineDataDock: the seeding pages. A segment, a tube of rings and a
// rectangle in a coordinate plane, outlined in yellow while their page is
// shown; the nodes of a computational plane of one zone and a lattice on a
// coordinate surface, each with its preview selectable.
#include "docks/streamlinedatadock.h"

#include "core/coreenums.h"
#include "docks/internal/streamlinedockform.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "render/curvedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/drawable.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <limits>

namespace streamlinedockseeding {

constexpr double kPi = 3.14159265358979323846;

// A typed number; a text that is not one reads as 0.
double numberOf(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok ? value : 0.0;
}

// A typed count: an integer, anything else (2.5 among them) reads as 0.
qint64 integerOf(const QLineEdit* edit)
{
    bool ok = false;
    // The base is fixed at 10, so a prefixed text such as "0x10" is refused and gives 0, as does a
    // value beyond 64 bits.
    const qint64 value = edit->text().trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Products and sums of counts saturate instead of wrapping, so that a huge
// request still reaches the seed guard as a huge count.
qint64 saturatingProduct(qint64 a, qint64 b)
{
    // The builtin returns true on overflow, which can't happen with a factor of 0, so the signs of
    // a and b alone tell which end to saturate to. 4000000000 times 4000000000 passes the limit of
    // about 9.22e18 and gives the maximum.
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

qint64 saturatingSum(qint64 a, qint64 b)
{
    // A sum overflows only when both operands have the same sign, so looking at a is enough to
    // choose the end.
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

// The point of the rectangle's plane from its M, N and constant values:
// "XY" (m, n, c), "XZ" (m, c, n), "YZ" (c, m, n).
bool planePoint(int plane, double m, double n, double c, DVector3D& point)
{
    // For an index outside 0 to 2, such as the -1 of a combo box without a selection, point stays
    // as it was and false is returned, so callers must test the result before they use it.
    switch (plane) {
    case 0: point = DVector3D(m, n, c); return true;
    case 1: point = DVector3D(m, c, n); return true;
    case 2: point = DVector3D(c, m, n); return true;
    default: return false;
    }
}

// The unit vectors of the rectangle's M, N and constant axes.
bool planeAxes(int plane, DVector3D axes[3])
{
    // The order matches planePoint: axes[0], axes[1] and axes[2] are the directions along which
    // that function places m, n and c. For "XZ" they are X, Z and Y. The two switches have to
    // change together.
    const DVector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    switch (plane) {
    case 0: axes[0] = x; axes[1] = y; axes[2] = z; return true;
    case 1: axes[0] = x; axes[1] = z; axes[2] = y; return true;
    case 2: axes[0] = y; axes[1] = z; axes[2] = x; return true;
    default: return false;
    }
}

// The tube's in-plane axes from its unit normal, in single precision.
void tubeFrame(const DVector3D& n, QVector3D& u, QVector3D& v)
{
    // The result is a vector perpendicular to n, built from n.z and the larger of n.x and n.y. For
    // a unit normal this keeps the length above 0: if both n.x and n.y are 0, n.z is 1 or -1. A
    // normal of (0, 0, 1) takes the second branch and gives u = (1, 0, 0) and v = (0, 1, 0).
    DVector3D first;
    if (std::fabs(n.y) > std::fabs(n.x)) {
        const double length = std::sqrt(n.y * n.y + n.z * n.z);
        first = DVector3D(0, n.z / length, -n.y / length);
    } else {
        const double length = std::sqrt(n.x * n.x + n.z * n.z);
        first = DVector3D(n.z / length, 0, -n.x / length);
    }
    const QVector3D normal(float(n.x), float(n.y), float(n.z));
    u = QVector3D(float(first.x), float(first.y), float(first.z));
    // Both factors are of unit length and perpendicular, so v has unit length without being
    // normalized again, and a circle drawn with u and v keeps its radius.
    v = QVector3D::crossProduct(normal, u);
}

DVector3D widened(const QVector3D& p)
{
    return DVector3D(double(p.x()), double(p.y()), double(p.z()));
}

// The limit directions of a constant direction: I (J, K), J (I, K), K (I, J).
void limitDirections(int constant, int& one, int& two)
{
    // The result is in ascending order, so limit one belongs to the lower of the two free
    // directions. zoneDirectionInitialize, getIJKMinMax, checkIncrements and the seeding all take
    // the pair from here, which keeps labels, limits and increments on the same direction.
    one = constant == 0 ? 1 : 0;
    two = constant == 2 ? 1 : 2;
}

// Turns a combo box text into the index used for IVector3D components. Any other text, the empty
// one included, gives -1, on which callers stop before they index with it.
int directionOfText(const QString& text)
{
    if (text == QLatin1String("I"))
        return 0;
    if (text == QLatin1String("J"))
        return 1;
    if (text == QLatin1String("K"))
        return 2;
    return -1;
}

// QString::number writes with a decimal point in any locale, so numberOf can read the text back,
// though only to two decimals: 0.126 comes back as 0.13.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace streamlinedockseeding

using namespace streamlinedockseeding;

// ---- Shared ------------------------------------------------------------------------

void CStreamlineDataDock::refreshStreamlineViews() const
{
    // The simulation is looked up through the streamline's own id, and without a streamline or its
    // simulation nothing is redrawn.
    if (!m_pStreamline)
        return;
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_pStreamline->getSimulationId()))
        simulation->refreshViews();
}

// Replaces the whole point list of the one preview curve that the segment, the tube and the
// rectangle share, so the page drawn last determines what is outlined. The views are refreshed
// even if there is no curve.
void CStreamlineDataDock::showPreviewOutline(const QVector<DVector3D>& points)
{
    if (m_pPreviewCurve)
        m_pPreviewCurve->setPointList(points);
    refreshStreamlineViews();
}

// The common end of the seeding buttons. The seeds go in as one batch between startAction and
// endAction, however many there are. An empty list opens no action but still refreshes the seed
// table.
void CStreamlineDataDock::addSeedsAsAction(const QVector<DVector3D>& points)
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    if (!points.isEmpty()) {
        ISimulation* simulation = SimulationManager()->getSimulation(m_SimulationId);
        if (simulation)
            simulation->startAction();
        // Without a simulation the seeds are still added, just without an action around them,
        // hence the separate tests before and after this call.
        streamline->addSeeds(points);
        if (simulation)
            simulation->endAction(false);
    }
    refreshSeedTable();
}

// ---- Segment -----------------------------------------------------------------------

void CStreamlineDataDock::on_m_pSegmentAddSeeds_clicked()
{
    if (m_bUpdating || !getStreamline())
        return;
    const DVector3D start(numberOf(ui->m_pXStartE), numberOf(ui->m_pYStartE), numberOf(ui->m_pZStartE));
    const DVector3D end(numberOf(ui->m_pXEndE), numberOf(ui->m_pYEndE), numberOf(ui->m_pZEndE));
    // This count is read as a real number and then passed through truncatedCount, unlike the tube
    // and rectangle counts, for which integerOf turns 2.5 into 0.
    const qint64 count = truncatedCount(numberOf(ui->m_pSegment_SeedingCountE));
    if (!confirmSeedCreation(count))
        return;
    // The start is the first seed and the end the last; a count above 2 only adds the points
    // between them.
    QVector<DVector3D> seeds{start};
    if (count > 2) {
        // A count of 5 has 4 intervals: from x = -100 to x = 100 the step is 50, and the loop adds
        // -50, 0 and 50 between the two ends.
        const DVector3D step = (end - start) * (1.0 / double(count - 1));
        seeds.reserve(int(count));
        for (qint64 i = 1; i <= count - 2; ++i)
            seeds.append(start + step * double(i));
    }
    // The end is appended as typed instead of being computed from the step, so rounding can't move
    // it.
    seeds.append(end);
    addSeedsAsAction(seeds);
}

void CStreamlineDataDock::fitSegmentToModel()
{
    // The page's first segment, -100 to 100 along X through the origin,
    // would leave almost every seed outside a model of a few units: while
    // it is untouched it spans the model along X through the middle of its
    // box instead.
    QLineEdit* const edits[6] = {ui->m_pXStartE, ui->m_pYStartE, ui->m_pZStartE,
                                 ui->m_pXEndE,   ui->m_pYEndE,   ui->m_pZEndE};
    // The comparison is by text, not by value: "0.0" in place of "0" already counts as edited and
    // keeps the segment. Once the method has filled in other values, later calls leave them alone
    // too.
    const char* const untouched[6] = {"-100", "0", "0", "100", "0", "0"};
    for (int i = 0; i < 6; ++i)
        if (edits[i]->text() != QLatin1String(untouched[i]))
            return;
    // Plane 0 is "XY", so the three extents come back in the order X, Y, Z, which the indices
    // below rely on.
    const QList<QPointF> extents = modelExtents(0);
    // Stated as a negation so that it also stops on NaN. The (0, 0) extents returned when there is
    // no streamline or intersector end here as well.
    if (!(extents[0].x() < extents[0].y()))
        return;
    const double y = (extents[1].x() + extents[1].y()) / 2, z = (extents[2].x() + extents[2].y()) / 2;
    // A box of 0 to 10, 0 to 4 and 0 to 2 gives a segment from (0, 2, 1) to (10, 2, 1).
    const double values[6] = {extents[0].x(), y, z, extents[0].y(), y, z};
    // QLineEdit::setText doesn't emit editingFinished, so filling the fields doesn't redraw the
    // outline; that takes a call of drawSegment.
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(QString::number(values[i], 'g', 10));
}

void CStreamlineDataDock::drawSegment()
{
    showPreviewOutline({DVector3D(numberOf(ui->m_pXStartE), numberOf(ui->m_pYStartE), numberOf(ui->m_pZStartE)),
                        DVector3D(numberOf(ui->m_pXEndE), numberOf(ui->m_pYEndE), numberOf(ui->m_pZEndE))});
}

// Slots named on_object_signal, like this one, follow the pattern by which Qt's connectSlotsByName
// links them to widgets. Renaming the widget or the slot breaks such a link without a compile
// error.
void CStreamlineDataDock::on_m_pXStartE_editingFinished() { drawSegment(); }
void CStreamlineDataDock::on_m_pYStartE_editingFinished() { drawSegment(); }
void CStreamlineDataDock::on_m_pZStartE_editingFinished() { drawSegment(); }
void CStreamlineDataDock::on_m_pXEndE_editingFinished() { drawSegment(); }
void CStreamlineDataDock::on_m_pYEndE_editingFinished() { drawSegment(); }
void CStreamlineDataDock::on_m_pZEndE_editingFinished() { drawSegment(); }

// ---- Tube --------------------------------------------------------------------------

bool CStreamlineDataDock::readTubeAxis(DVector3D& normal, DVector3D& centre) const
{
    // Reads a point with blanks between its numbers and, if that fails, with commas. The output is
    // written by either attempt, so it means something only when true is returned.
    const auto read = [this](const QLineEdit* edit, DVector3D& point) {
        bool ok = false;
        point = extractPoint(edit->text(), QStringLiteral(" "), ok);
        if (!ok)
            point = extractPoint(edit->text(), QStringLiteral(","), ok);
        return ok;
    };
    if (!read(ui->m_pTubePlaneNormalE, normal) || !read(ui->m_pTubeCenterPointE, centre))
        return false;
    // A normal of length 0 (or not finite) gives no axis frame.
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // The negated test also catches a NaN length, which a plain comparison with 0 would let
    // through to the division.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    // tubeFrame needs a unit normal. For (3, 4, 0) the length is 5 and the result (0.6, 0.8, 0).
    normal = normal * (1.0 / length);
    return true;
}

// Places the seeds on concentric rings in the plane through the centre. If either the normal or
// the centre can't be read, the click ends without seeds and without a question.
void CStreamlineDataDock::on_m_pTubeAddSeedsB_clicked()
{
    if (m_bUpdating || !getStreamline())
        return;
    DVector3D normal, centre;
    if (!readTubeAxis(normal, centre))
        return;
    const double radius = numberOf(ui->m_pTubeRadiusE);
    const qint64 tubes = integerOf(ui->m_pTubeSubTubesE);
    const qint64 perTube = integerOf(ui->m_pSeedsPerTubeE);
    // The 1 is the seed in the centre: 3 rings of 8 seeds make 25. Both steps saturate, so an
    // enormous request is judged by confirmSeedCreation as enormous and not as a small wrapped
    // number.
    const qint64 count = saturatingSum(saturatingProduct(tubes, perTube), 1);
    if (!confirmSeedCreation(count))
        return;
    QVector3D u, v;
    tubeFrame(normal, u, v);
    // The ring points are computed in single precision, so the centre is rounded the same way
    // before it is widened back into a seed.
    const QVector3D c(float(centre.x), float(centre.y), float(centre.z));
    QVector<DVector3D> seeds{widened(c)};
    // Both factors are tested because the product of two negative counts is positive. If either is
    // 0 or less, the centre is the only seed.
    if (tubes > 0 && perTube > 0) {
        seeds.reserve(int(count));
        for (qint64 i = 1; i <= tubes; ++i) {
            // Ring i lies at i / tubes of the radius, so the last one has the full radius: 6 with
            // 3 rings gives 2, 4 and 6. Counting starts at 1 because ring 0 would repeat the
            // centre perTube times.
            const float ring = float(double(i) * (radius / double(tubes)));
            for (qint64 k = 0; k < perTube; ++k) {
                // k stops before perTube, so the full turn, which would fall on the first seed
                // again, is left out. Four seeds stand at 0, 90, 180 and 270 degrees.
                const double angle = double(k) * 2.0 * kPi / double(perTube);
                const QVector3D p = c + ring * (float(std::cos(angle)) * u + float(std::sin(angle)) * v);
                seeds.append(widened(p));
            }
        }
    }
    addSeedsAsAction(seeds);
}

// Outlines the outermost ring only, with the same frame and formula as the seeds so that the two
// agree. An axis that can't be read leaves the former outline in place.
void CStreamlineDataDock::drawTube()
{
    DVector3D normal, centre;
    if (!readTubeAxis(normal, centre))
        return;
    const float radius = float(numberOf(ui->m_pTubeRadiusE));
    QVector3D u, v;
    tubeFrame(normal, u, v);
    const QVector3D c(float(centre.x), float(centre.y), float(centre.z));
    QVector<DVector3D> circle;
    circle.reserve(360);
    // One point per degree, from 0 to 359; the first point is not repeated at the end.
    for (int i = 0; i < 360; ++i) {
        const double angle = double(i) * kPi / 180.0;
        circle.append(widened(c + radius * (float(std::cos(angle)) * u + float(std::sin(angle)) * v)));
    }
    showPreviewOutline(circle);
}

void CStreamlineDataDock::on_m_pTubePlaneNormalE_editingFinished() { drawTube(); }
void CStreamlineDataDock::on_m_pTubeCenterPointE_editingFinished() { drawTube(); }
void CStreamlineDataDock::on_m_pTubeRadiusE_editingFinished() { drawTube(); }
// The number of rings and of seeds per ring don't change the circle; finishing these two edits
// still redraws it.
void CStreamlineDataDock::on_m_pTubeSubTubesE_editingFinished() { drawTube(); }
void CStreamlineDataDock::on_m_pSeedsPerTubeE_editingFinished() { drawTube(); }

// ---- Rectangle ---------------------------------------------------------------------

void CStreamlineDataDock::on_m_pRectangeAddSeedsB_clicked()
{
    if (!getStreamline())
        return;
    const qint64 rows = integerOf(ui->m_pRectangleNRowsE);
    const qint64 columns = integerOf(ui->m_pRectangleNColsE);
    // The question comes before anything is allocated. The plain product rows * columns is formed
    // further down, once the request has been confirmed.
    if (!confirmSeedCreation(saturatingProduct(rows, columns)))
        return;
    const double mStart = numberOf(ui->m_pMDirectionStartE_2), mEnd = numberOf(ui->m_pMDirectionEndE_2);
    const double nStart = numberOf(ui->m_pNDirectionStartE_2), nEnd = numberOf(ui->m_pNDirectionEndE_2);
    const float constant = float(numberOf(ui->m_pConstantDirE));
    const int plane = ui->m_pChoosePlaneCB->currentIndex();
    QVector<DVector3D> seeds;
    if (rows > 0 && columns > 0) {
        // The steps divide by the number of rows and columns, so the lattice begins at the start
        // value and stops one step before the end: 0 to 10 with 5 rows gives 0, 2, 4, 6 and 8.
        const double rowStep = (nEnd - nStart) / double(rows);
        const double columnStep = (mEnd - mStart) / double(columns);
        seeds.reserve(int(rows * columns));
        for (qint64 i = 0; i < rows; ++i) {
            const float n = float(nStart) + float(double(i) * rowStep);
            for (qint64 j = 0; j < columns; ++j) {
                const float m = float(mStart) + float(double(j) * columnStep);
                DVector3D point;
                // Without a chosen plane no point is added, and the empty list that results only
                // refreshes the seed table.
                if (planePoint(plane, double(m), double(n), double(constant), point))
                    seeds.append(point);
            }
        }
    }
    addSeedsAsAction(seeds);
}

// Takes its values from the slider handles and not from the edits, so whoever changes an edit must
// move the handle before calling this.
void CStreamlineDataDock::drawRectangle()
{
    const double m0 = ui->m_pMDirectionRSlider->getHandleValue(0), m1 = ui->m_pMDirectionRSlider->getHandleValue(1);
    const double n0 = ui->m_pNDirectionRSlider->getHandleValue(0), n1 = ui->m_pNDirectionRSlider->getHandleValue(1);
    const double c = ui->m_pRectConstRSlider->getHandleValue(0);
    const int plane = ui->m_pChoosePlaneCB->currentIndex();
    QVector<DVector3D> corners;
    // The pairs run round the perimeter: (m1, n0), (m1, n1), (m0, n1), (m0, n0). Neighbours differ
    // in one coordinate only; another order would draw the diagonals.
    const double m[4] = {m1, m1, m0, m0}, n[4] = {n0, n1, n1, n0};
    for (int k = 0; k < 4; ++k) {
        DVector3D point;
        if (planePoint(plane, m[k], n[k], c, point))
            corners.append(point);
    }
    showPreviewOutline(corners);
}

// Besides returning the extents of the chosen plane, it stores them in the three range members
// against which the edits are clamped later. It must therefore run after a change of plane, before
// the next edit is handled.
QList<QPointF> CStreamlineDataDock::choosePlaneNormal()
{
    const QList<QPointF> extents = modelExtents(ui->m_pChoosePlaneCB->currentIndex());
    m_RectMRange = extents[0];
    m_RectNRange = extents[1];
    m_RectConstRange = extents[2];
    return extents;
}

// Returns the model's extents along the M, N and constant axes of a plane. The list has three
// entries in every case, (0, 0) where nothing can be measured, so callers index it without
// checking its size.
QList<QPointF> CStreamlineDataDock::modelExtents(int plane)
{
    QList<QPointF> extents{QPointF(0, 0), QPointF(0, 0), QPointF(0, 0)};
    CStreamlineSelectable* streamline = getStreamline();
    DVector3D axes[3];
    if (streamline && streamline->m_pSeedingIntersector && planeAxes(plane, axes)) {
        const ISimulation* simulation = SimulationManager()->getSimulation(streamline->getSimulationId());
        const qint64 type = simulation ? simulation->getModuleType() : -1;
        // Module types 0 to 8 get their own zone mask; any other type, or a missing simulation,
        // passes -1 instead.
        const qint64 mask = type >= 0 && type <= 8 ? zoneMaskForModule(type) : -1;
        const QVector<ISelectable*> zones =
            SelectableManager()->getSelectableList(m_ViewId, streamline->getSimulationId(), mask, false);
        CPlaneIntersector* intersector = streamline->m_pSeedingIntersector;
        intersector->setSubjectIdList(SelectableManager()->convertSelectableToId(zones));
        // Each axis is a unit vector, and entry a of the result belongs to axes[a], which gives
        // the order M, N, constant.
        for (int a = 0; a < 3; ++a) {
            const QPair<double, double> range = intersector->calculatePlaneRange(axes[a]);
            extents[a] = QPointF(range.first, range.second);
        }
    }
    return extents;
}

// Proposes a smaller rectangle inside the extents, and a constant value, from the three pairs in
// the order of modelExtents.
QList<QPointF> CStreamlineDataDock::initialRectangleValues(const QList<QPointF>& extents)
{
    const auto inner = [](const QPointF& e) {
        // If the extent contains 0, the sum of the absolute values is its width and q a quarter of
        // it: -10 to 10 gives q = 5 and the range -5 to 5, and 0 to 8 gives 2 to 6.
        const double q = (std::fabs(e.x()) + std::fabs(e.y())) / 4.0;
        return QPointF(e.x() + q, e.y() - q);
    };
    const QPointF c = extents.value(2);
    // The constant uses half of that sum instead of a quarter, which for 0 to 8 gives 4, the
    // middle. Only x of the third pair carries a value; its y is a filler.
    return {inner(extents.value(0)), inner(extents.value(1)),
            QPointF(c.x() + (std::fabs(c.x()) + std::fabs(c.y())) / 2.0, 0.0)};
}

// Not a mere query: through choosePlaneNormal it also overwrites the stored ranges of the
// rectangle.
QList<QPointF> CStreamlineDataDock::partialRange()
{
    return initialRectangleValues(choosePlaneNormal());
}

// Resets the rectangle page to the chosen plane. The order matters: edits first, then slider
// ranges, then handles from the edits, and the treatment of flat directions last, because it
// overrides texts and enabled states set before.
void CStreamlineDataDock::refreshRange()
{
    const QList<QPointF> extents = choosePlaneNormal();
    const QList<QPointF> initial = initialRectangleValues(extents);
    ui->m_pMDirectionStartE_2->setText(QString::number(initial[0].x()));
    ui->m_pMDirectionEndE_2->setText(QString::number(initial[0].y()));
    ui->m_pNDirectionStartE_2->setText(QString::number(initial[1].x()));
    ui->m_pNDirectionEndE_2->setText(QString::number(initial[1].y()));
    // These two edits show the full extent of the constant axis, whereas the M and N edits above
    // hold the proposed inner range.
    ui->m_pConstDirectionStartE->setText(QString::number(extents[2].x()));
    ui->m_pConstDirectionEndE->setText(QString::number(extents[2].y()));
    ui->m_pConstantDirE->setText(QString::number(initial[2].x()));

    CMultipleHandleSlider* sliders[3] = {ui->m_pMDirectionRSlider, ui->m_pNDirectionRSlider, ui->m_pRectConstRSlider};
    for (int a = 0; a < 3; ++a) {
        // A former plane may have left a slider disabled through checkRangeZero, so each starts
        // enabled here.
        sliders[a]->setEnabled(true);
        sliders[a]->setRange(extents[a]);
    }
    // The handles from the edits; the end first when the start passes it, so
    // that no handle is pushed by its neighbour.
    const auto setPair = [](CMultipleHandleSlider* slider, double start, double end) {
        if (start > slider->getHandleValue(1)) {
            slider->setHandleValue(1, end);
            slider->setHandleValue(0, start);
        } else {
            slider->setHandleValue(0, start);
            slider->setHandleValue(1, end);
        }
    };
    // The values are read back from the edits, so the handles stand at the rounded numbers the
    // user sees.
    setPair(ui->m_pMDirectionRSlider, numberOf(ui->m_pMDirectionStartE_2), numberOf(ui->m_pMDirectionEndE_2));
    setPair(ui->m_pNDirectionRSlider, numberOf(ui->m_pNDirectionStartE_2), numberOf(ui->m_pNDirectionEndE_2));
    ui->m_pRectConstRSlider->setHandleValue(0, numberOf(ui->m_pConstantDirE));
    checkRangeZero(extents[0], extents[1], extents[2]);
}

// Handles directions in which the model has no thickness: their sliders are disabled and their
// edits show the single value.
void CStreamlineDataDock::checkRangeZero(QPointF m, QPointF n, QPointF constant)
{
    struct Direction
    {
        QPointF extent;
        CMultipleHandleSlider* slider;
        QLineEdit* first;
        QLineEdit* second;
    };
    // The order constant, N, M is significant: only the first flat direction in it has its edits
    // disabled. If all three extents are (0, 0), the constant's edits are locked, those of N and M
    // stay open, and all three sliders are off.
    const Direction directions[3] = {
        {constant, ui->m_pRectConstRSlider, ui->m_pConstDirectionStartE, ui->m_pConstDirectionEndE},
        {n, ui->m_pNDirectionRSlider, ui->m_pNDirectionStartE_2, ui->m_pNDirectionEndE_2},
        {m, ui->m_pMDirectionRSlider, ui->m_pMDirectionStartE_2, ui->m_pMDirectionEndE_2}};
    bool firstZero = true;
    for (const Direction& d : directions) {
        const bool zero = d.extent.x() == d.extent.y();
        // The edits of a direction with an extent (again) take input.
        d.first->setEnabled(!zero || !firstZero);
        d.second->setEnabled(!zero || !firstZero);
        if (!zero)
            continue;
        firstZero = false;
        // The single value the extent holds, in both edits.
        d.slider->setEnabled(false);
        d.first->setText(twoDecimals(d.extent.x()));
        d.second->setText(twoDecimals(d.extent.y()));
        // The constant direction has a third edit, the value used for seeding, which has to show
        // the same single value.
        if (d.slider == ui->m_pRectConstRSlider)
            ui->m_pConstantDirE->setText(twoDecimals(d.extent.x()));
    }
}

void CStreamlineDataDock::initializeRectangle()
{
    // The sliders are of different classes, so the casts give the braced list the one element type
    // the loop needs.
    for (CMultipleHandleSlider* slider :
         {static_cast<CMultipleHandleSlider*>(ui->m_pMDirectionRSlider),
          static_cast<CMultipleHandleSlider*>(ui->m_pNDirectionRSlider),
          static_cast<CMultipleHandleSlider*>(ui->m_pRectConstRSlider)})
        slider->setIsFlip(false);
    ui->m_pMDirectionRSlider->m_bFixedRange = true;
    ui->m_pNDirectionRSlider->m_bFixedRange = true;
    // Qt::UniqueConnection refuses a connection that already exists. Without it, a second call of
    // this method would make each slider move run its slot twice.
    connect(ui->m_pMDirectionRSlider, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotMMinChanged,
            Qt::UniqueConnection);
    connect(ui->m_pMDirectionRSlider, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotMMaxChanged,
            Qt::UniqueConnection);
    connect(ui->m_pNDirectionRSlider, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotNMinChanged,
            Qt::UniqueConnection);
    connect(ui->m_pNDirectionRSlider, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotNMaxChanged,
            Qt::UniqueConnection);
    connect(ui->m_pRectConstRSlider, &CSingleSlider::Changed, this, &CStreamlineDataDock::SlotValueChanged,
            Qt::UniqueConnection);
}

// Copies a slider value into its edit and redraws. When another method holds m_bUpdating, the
// signal is dropped entirely: neither the text nor the outline changes.
void CStreamlineDataDock::followSlider(QLineEdit* edit, double value)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    edit->setText(twoDecimals(value));
    // The flag is released before the outline is drawn, so it covers only the change of the text.
    m_bUpdating = false;
    drawRectangle();
}

void CStreamlineDataDock::SlotMMinChanged(double value) { followSlider(ui->m_pMDirectionStartE_2, value); }
void CStreamlineDataDock::SlotMMaxChanged(double value) { followSlider(ui->m_pMDirectionEndE_2, value); }
void CStreamlineDataDock::SlotNMinChanged(double value) { followSlider(ui->m_pNDirectionStartE_2, value); }
void CStreamlineDataDock::SlotNMaxChanged(double value) { followSlider(ui->m_pNDirectionEndE_2, value); }
void CStreamlineDataDock::SlotValueChanged(double value) { followSlider(ui->m_pConstantDirE, value); }

// Keeps one end of a range within the model's extent and on its own side of the other handle. The
// accepted value goes back into the edit and to the handle, in that order, before the outline is
// read from the handles.
void CStreamlineDataDock::clampRangeEdit(QLineEdit* edit, CMultipleHandleSlider* slider, const QPointF& extent,
                                         bool start)
{
    const double typed = numberOf(edit);
    double value;
    // With an extent of 0 to 10 and handles at 2 and 6, a start of -3 becomes 0 and a start of 8
    // becomes 6; an end of 12 becomes 10 and an end of 1 becomes 2.
    if (start)
        value = typed < extent.x() ? extent.x() : std::min(typed, slider->getHandleValue(1));
    else
        value = typed > extent.y() ? extent.y() : std::max(typed, slider->getHandleValue(0));
    edit->setText(twoDecimals(value));
    slider->setHandleValue(start ? 0 : 1, value);
    drawRectangle();
}

void CStreamlineDataDock::on_m_pMDirectionStartE_2_editingFinished()
{
    clampRangeEdit(ui->m_pMDirectionStartE_2, ui->m_pMDirectionRSlider, m_RectMRange, true);
}

void CStreamlineDataDock::on_m_pMDirectionEndE_2_editingFinished()
{
    clampRangeEdit(ui->m_pMDirectionEndE_2, ui->m_pMDirectionRSlider, m_RectMRange, false);
}

void CStreamlineDataDock::on_m_pNDirectionStartE_2_editingFinished()
{
    clampRangeEdit(ui->m_pNDirectionStartE_2, ui->m_pNDirectionRSlider, m_RectNRange, true);
}

void CStreamlineDataDock::on_m_pNDirectionEndE_2_editingFinished()
{
    clampRangeEdit(ui->m_pNDirectionEndE_2, ui->m_pNDirectionRSlider, m_RectNRange, false);
}

void CStreamlineDataDock::on_m_pConstantDirE_editingFinished()
{
    const double typed = numberOf(ui->m_pConstantDirE);
    double value = typed;
    // The constant has a single handle, so only the extent last stored by choosePlaneNormal limits
    // it.
    if (value > m_RectConstRange.y())
        value = m_RectConstRange.y();
    if (value < m_RectConstRange.x())
        value = m_RectConstRange.x();
    ui->m_pConstantDirE->setText(QString::number(value, 'f', 4));
    ui->m_pRectConstRSlider->setHandleValue(0, value);
    drawRectangle();
}

// ---- Computational plane -------------------------------------------------------------

void CStreamlineDataDock::computationalPlanePageInit()
{
    // Runs again on each change of zone, which is why the connections are unique. During an update
    // of the dock it does nothing.
    if (m_bUpdating)
        return;
    for (CRangeSlider* slider : {ui->m_pCPLimitOneRS, ui->m_pCPLimitTwoRS}) {
        slider->setIsFlip(false);
        slider->setEnabled(true);
    }
    // Spin box and slider drive each other. The exchange comes to rest because Qt's setValue emits
    // valueChanged only when the value really changes.
    connect(ui->m_pCPConstantValueSB, QOverload<int>::of(&QSpinBox::valueChanged), ui->m_pCPConstantValueS,
            &QSlider::setValue, Qt::UniqueConnection);
    connect(ui->m_pCPConstantValueS, &QSlider::valueChanged, ui->m_pCPConstantValueSB, &QSpinBox::setValue,
            Qt::UniqueConnection);
    connect(ui->m_pCPLimitOneRS, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotOneMinLimitChanged,
            Qt::UniqueConnection);
    connect(ui->m_pCPLimitOneRS, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotOneMaxLimitChanged,
            Qt::UniqueConnection);
    connect(ui->m_pCPLimitTwoRS, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotTwoMinLimitChanged,
            Qt::UniqueConnection);
    connect(ui->m_pCPLimitTwoRS, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotTwoMaxLimitChanged,
            Qt::UniqueConnection);
}

// Refills a combo box with the zones, each shown by its first two column texts and carrying its id
// as item data, then prepares the page.
void CStreamlineDataDock::compPSurafaceCB(QComboBox* box)
{
    if (!box)
        return;
    box->clear();
    for (ISelectable* zone : zoneList())
        if (zone)
            box->addItem(zone->getColumnText(0) + QStringLiteral(" ") + zone->getColumnText(1),
                         QVariant::fromValue<qint64>(zone->getId()));
    computationalPlanePageInit();
}

CItem* CStreamlineDataDock::computationalPlaneZone() const
{
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return nullptr;
    // An index of -1, no selection, is treated as the first entry. Callers still have to expect
    // null, for want of a simulation or a zone.
    const qint64 zone = zoneItemIdAtComboIndex(std::max(0, ui->m_pCPZoneCB->currentIndex()));
    return zone == -1 ? nullptr : simulation->getItem(zone, -1);
}

void CStreamlineDataDock::on_m_pCPZoneCB_currentIndexChanged(int)
{
    computationalPlanePageInit();
    CItem* item = computationalPlaneZone();
    if (!item)
        return;
    ui->m_pCPLimitOneRS->setEnabled(true);
    ui->m_pCPLimitTwoRS->setEnabled(true);
    // Node numbers run from 1 to the zone's dimension, so a change of zone resets the limits to
    // the whole zone.
    zoneDirectionInitialize(ui->m_pCPConstantDirectionCB->currentText(), item->getDimension(), IVector3D(1, 1, 1));
    update();
}

void CStreamlineDataDock::on_m_pCPConstantDirectionCB_currentIndexChanged(int)
{
    const QVector<ISelectable*> zones = zoneList();
    const int index = ui->m_pCPZoneCB->currentIndex();
    // Unlike a change of zone, this needs a valid selection: without one the method stops instead
    // of falling back to the first zone.
    if (index < 0 || index >= zones.size())
        return;
    // The node counts of the zone item, as a change of zone takes them.
    CItem* item = computationalPlaneZone();
    if (!item)
        return;
    ui->m_pCPLimitOneRS->setEnabled(true);
    ui->m_pCPLimitTwoRS->setEnabled(true);
    zoneDirectionInitialize(ui->m_pCPConstantDirectionCB->currentText(), item->getDimension(), IVector3D(1, 1, 1));
    ui->m_pCPLimitOneRS->update();
    drawSurface();
    update();
}

// Sets up the page for one constant direction: it keeps the node bounds, puts the constant on its
// first node, opens both limits fully and labels them with the two free directions. The bounds are
// stored even if the direction text is unknown.
void CStreamlineDataDock::zoneDirectionInitialize(QString direction, IVector3D maxNodes, IVector3D minNodes)
{
    m_CPIJKMin = minNodes;
    m_CPIJKMax = maxNodes;
    ui->m_pCPLimitOneRS->setEnabled(true);
    ui->m_pCPLimitTwoRS->setEnabled(true);
    const int c = directionOfText(direction);
    if (c < 0) {
        ui->m_pCoordinatePlanePage->update();
        return;
    }
    int d1 = 0, d2 = 0;
    limitDirections(c, d1, d2);
    static const char* const kNames = "IJK";
    // Spin boxes and sliders work with int, so bounds outside its range are cut to the nearest
    // int.
    const auto clampInt = [](qint64 v) { return int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, v))); };

    // Ranges are set before values because QSpinBox and QSlider cut a value to the range in force;
    // with the former zone's range the new value could be changed on the way in.
    ui->m_pCPConstantValueSB->setRange(clampInt(minNodes[c]), clampInt(maxNodes[c]));
    ui->m_pCPConstantValueS->setRange(clampInt(minNodes[c]), clampInt(maxNodes[c]));
    ui->m_pCPConstantValueSB->setValue(clampInt(minNodes[c]));
    ui->m_pCPConstantValueS->setValue(clampInt(minNodes[c]));

    ui->m_pCPIncrementOneT->setText(QStringLiteral("Increment %1").arg(QLatin1Char(kNames[d1])));
    ui->m_pCPIncrementTwoT->setText(QStringLiteral("Increment %1").arg(QLatin1Char(kNames[d2])));
    ui->m_pCPLimitOneT->setText(QStringLiteral("Limit %1").arg(QLatin1Char(kNames[d1])));
    ui->m_pCPLimitTwoT->setText(QStringLiteral("Limit %1").arg(QLatin1Char(kNames[d2])));

    // Does for one free direction what has to agree between its two spin boxes and its slider:
    // same range, lower end at the first node, upper end at the last.
    const auto limits = [&](QSpinBox* lower, QSpinBox* upper, CRangeSlider* slider, int d) {
        const int lo = clampInt(minNodes[d]), hi = clampInt(maxNodes[d]);
        lower->setRange(lo, hi);
        lower->setValue(lo);
        upper->setRange(lo, hi);
        upper->setValue(hi);
        slider->setRange(QPointF(lo, hi));
        slider->setHandleValue(0, lo);
        slider->setHandleValue(1, hi);
    };
    limits(ui->m_pCPLimitOneLowerSB, ui->m_pCPLimitOneUpperSB, ui->m_pCPLimitOneRS, d1);
    limits(ui->m_pCPLimitTwoLowerSB, ui->m_pCPLimitTwoUpperSB, ui->m_pCPLimitTwoRS, d2);

    // The number of nodes in each free direction, used both as the largest and as the first
    // increment. For nodes 1 to 21 it is 21, with which seeding takes nodes 1 and 21 only, so the
    // untouched page seeds the corners of the plane.
    const int n1 = clampInt(maxNodes[d1] - minNodes[d1] + 1), n2 = clampInt(maxNodes[d2] - minNodes[d2] + 1);
    // The upper bound is kept at 1 or more, so that the range is never empty.
    ui->m_pCPIncrementOneSB->setRange(1, std::max(1, n1));
    ui->m_pCPIncrementOneSB->setValue(n1);
    ui->m_pCPIncrementTwoSB->setRange(1, std::max(1, n2));
    ui->m_pCPIncrementTwoSB->setValue(n2);
    m_CPIncrement[c] = 0;
    // Read back from the box, so that the member holds the value the box accepted.
    m_CPIncrement[d1] = ui->m_pCPIncrementOneSB->value();
    m_CPIncrement[d2] = ui->m_pCPIncrementTwoSB->value();
    ui->m_pCoordinatePlanePage->update();
}

// Copies the page into the index box m_CPIJKMin to m_CPIJKMax. In the constant direction both ends
// are the same node, which makes the box a single plane. The values are not checked against the
// zone here; drawSurface does that.
void CStreamlineDataDock::getIJKMinMax()
{
    const int c = directionOfText(ui->m_pCPConstantDirectionCB->currentText());
    if (c < 0)
        return;
    int d1 = 0, d2 = 0;
    limitDirections(c, d1, d2);
    const int v = ui->m_pCPConstantValueSB->value();
    m_CPIJKMin[c] = v;
    m_CPIJKMax[c] = v;
    m_CPIJKMin[d1] = ui->m_pCPLimitOneLowerSB->value();
    m_CPIJKMax[d1] = ui->m_pCPLimitOneUpperSB->value();
    m_CPIJKMin[d2] = ui->m_pCPLimitTwoLowerSB->value();
    m_CPIJKMax[d2] = ui->m_pCPLimitTwoUpperSB->value();
}

// Brings the stored increments up to date with the boxes; seeding calls it first because the
// increments are read from the member. The constant direction gets 0, as nothing steps along it.
void CStreamlineDataDock::checkIncrements()
{
    const int c = directionOfText(ui->m_pCPConstantDirectionCB->currentText());
    if (c < 0)
        return;
    int d1 = 0, d2 = 0;
    limitDirections(c, d1, d2);
    m_CPIncrement[c] = 0;
    m_CPIncrement[d1] = ui->m_pCPIncrementOneSB->value();
    m_CPIncrement[d2] = ui->m_pCPIncrementTwoSB->value();
}

// Brings the preview in line with the page: read the limits, fit them into the zone, update or
// rebuild the selectable, then decide whether it shows. It runs on nearly every change on the
// page, so an existing preview is reused where possible.
void CStreamlineDataDock::drawSurface()
{
    ISimulation* simulation = boundSimulation();
    CItem* item = computationalPlaneZone();
    if (!simulation || !item)
        return;
    const qint64 zone = item->getItemId();
    const IVector3D dims = item->getDimension();
    const int c = std::max(0, std::min(2, ui->m_pCPConstantDirectionCB->currentIndex()));
    const qint64 v = ui->m_pCPConstantValueSB->value();
    getIJKMinMax();
    const qint64 plane = std::max<qint64>(1, std::min<qint64>(v, dims[c]));
    const qint64 type = simulation->getModuleType();
    // Only module types 0, 1 and 7 get a preview of a computational plane. The limits read above
    // are stored even when the method ends here.
    if (!(type == 0 || type == 1 || type == 7))
        return;
    // The preview stands on the plane it shows, inside the zone (while the
    // page is set up for another direction its limits may not fit yet).
    for (int a = 0; a < 3; ++a) {
        // The lower end is fitted first because the upper one is held at or above it. In a
        // direction of 10 nodes, limits of 15 to 20 become 10 to 10.
        m_CPIJKMin[a] = std::max<qint64>(1, std::min<qint64>(m_CPIJKMin[a], dims[a]));
        m_CPIJKMax[a] = std::max<qint64>(m_CPIJKMin[a], std::min<qint64>(m_CPIJKMax[a], dims[a]));
    }
    // Set after the loop, so that both ends lie exactly on the plane being shown.
    m_CPIJKMin[c] = plane;
    m_CPIJKMax[c] = plane;
    // The zone is given to the selectable when it is constructed, so a preview can only be updated
    // for its own zone; for another zone it is replaced.
    if (m_pCompPlanePreview && m_CompPlanePreviewZoneId == zone) {
        m_pCompPlanePreview->setConstantDirection(Direction_e(c));
        m_pCompPlanePreview->setConstantValue(Direction_e(c), plane);
        m_pCompPlanePreview->setIJKMin(m_CPIJKMin);
        m_pCompPlanePreview->setIJKMax(m_CPIJKMax);
    } else {
        // The dock deletes the preview itself, and deleting a null pointer does nothing, so the
        // first call needs no test.
        delete m_pCompPlanePreview;
        m_pCompPlanePreview = new CSurfaceSelectable(1, m_SimulationId, m_ViewId, zone, Direction_e(c), plane,
                                                     m_CPIJKMin, m_CPIJKMax, false);
        m_pCompPlanePreview->setWireframeColor(QColor(Qt::yellow), false);
        m_pCompPlanePreview->setDisplayType(DISPLAY_WIREFRAME, false);
        m_CompPlanePreviewZoneId = zone;
    }
    applyShowSurfaceVisibility();
    simulation->refreshViews();
}

// Seeds the nodes of the chosen plane. The node numbers are collected per direction first, so that
// the exact count can be confirmed before the grid is fetched.
void CStreamlineDataDock::on_m_pCPAddSeedB_clicked()
{
    ISimulation* simulation = boundSimulation();
    CItem* item = computationalPlaneZone();
    if (!simulation || !item || !getStreamline())
        return;
    const IVector3D dims = item->getDimension();
    const QVector<ISelectable*> zones = zoneList();
    const int index = ui->m_pCPZoneCB->currentIndex();
    if (index < 0 || index >= zones.size() || !zones[index])
        return;
    checkIncrements();
    const int c = directionOfText(ui->m_pCPConstantDirectionCB->currentText());
    if (c < 0)
        return;
    int d1 = 0, d2 = 0;
    limitDirections(c, d1, d2);
    // Per in-plane direction the nodes lo, lo + s, ... up to hi (hi itself
    // always), within the limit spin boxes; the constant index clamped into
    // the zone. A node reached twice is seeded once.
    const qint64 v = std::max<qint64>(1, std::min<qint64>(ui->m_pCPConstantValueSB->value(), dims[c]));
    QVector<qint64> nodes[3];
    nodes[c] = {v};
    const QSpinBox* lower[2] = {ui->m_pCPLimitOneLowerSB, ui->m_pCPLimitTwoLowerSB};
    const QSpinBox* upper[2] = {ui->m_pCPLimitOneUpperSB, ui->m_pCPLimitTwoUpperSB};
    const int inPlane[2] = {d1, d2};
    qint64 count = 1;
    for (int k = 0; k < 2; ++k) {
        const int d = inPlane[k];
        // The limits are fitted into the zone again, on local copies, so seeding doesn't depend on
        // drawSurface having run.
        const qint64 lo = std::max<qint64>(1, std::min<qint64>(lower[k]->value(), dims[d]));
        const qint64 hi = std::max<qint64>(lo, std::min<qint64>(upper[k]->value(), dims[d]));
        // A step of at least 1 keeps the division below defined and the loop moving forward.
        const qint64 step = std::max<qint64>(1, m_CPIncrement[d]);
        // With limits 1 to 10, a step of 5 gives 1, 6 and then 11, which is cut to 10. A step of 1
        // also reaches 11 in its last pass; cut to 10, it repeats the node before it and is
        // dropped.
        for (qint64 t = 0; t <= (hi - lo + 1) / step; ++t) {
            const qint64 node = std::min(lo + t * step, hi);
            // The nodes never decrease, so a repeat can only equal the last one and no search is
            // needed.
            if (nodes[d].isEmpty() || nodes[d].last() != node)
                nodes[d].append(node);
        }
        count = saturatingProduct(count, nodes[d].size());
    }
    if (!confirmSeedCreation(count))
        return;
    // Each grid obtained here has to go back through disposeGrid. A return added between the two
    // calls would have to dispose of it as well.
    IGrid* grid = GridManager()->getGrid(m_SimulationId, zones[index]->getItemId(), -1, -1.0);
    if (!grid)
        return;
    // Node indices count from 1, the grid's from its first index.
    const IVector3D first = grid->getMinIndex();
    QVector<DVector3D> seeds;
    seeds.reserve(int(count));
    // The constant direction has one entry, so the three loops cover just the plane, with K
    // running fastest.
    for (qint64 i : nodes[0])
        for (qint64 j : nodes[1])
            for (qint64 k : nodes[2])
                seeds.append(grid->getP(IVector3D(first.x + i - 1, first.y + j - 1, first.z + k - 1)));
    GridManager()->disposeGrid(grid);
    addSeedsAsAction(seeds);
}

void CStreamlineDataDock::on_m_pCPConstantValueSB_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    // Moving the partner widget makes it emit valueChanged in turn. The flag stops its slot at the
    // first line, so the surface is drawn once per change and not twice.
    m_bUpdating = true;
    ui->m_pCPConstantValueS->setValue(value);
    m_bUpdating = false;
    drawSurface();
}

void CStreamlineDataDock::on_m_pCPConstantValueS_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    ui->m_pCPConstantValueSB->setValue(value);
    m_bUpdating = false;
    drawSurface();
}

// Keeps a lower limit between 1 and the upper limit, then moves the slider handle to match. With
// an upper limit of 8, a value of 12 becomes 8 and a value of 0 becomes 1.
void CStreamlineDataDock::lowerLimitChanged(QSpinBox* lower, const QSpinBox* upper, CRangeSlider* slider, int value)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    const int wanted = upper->value() < value ? upper->value() : std::max(1, value);
    // Writing the corrected value emits valueChanged again; the flag set above ends that nested
    // call at once.
    if (wanted != lower->value())
        lower->setValue(wanted);
    slider->setHandleValue(0, wanted);
    m_bUpdating = false;
    drawSurface();
}

// The mirror of lowerLimitChanged: the value is kept between the lower limit and the box's
// maximum, which zoneDirectionInitialize set to the last node.
void CStreamlineDataDock::upperLimitChanged(const QSpinBox* lower, QSpinBox* upper, CRangeSlider* slider, int value)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    const int wanted = value < lower->value() ? lower->value() : std::min(value, upper->maximum());
    if (wanted != upper->value())
        upper->setValue(wanted);
    slider->setHandleValue(1, wanted);
    m_bUpdating = false;
    drawSurface();
}

void CStreamlineDataDock::on_m_pCPLimitOneLowerSB_valueChanged(int value)
{
    lowerLimitChanged(ui->m_pCPLimitOneLowerSB, ui->m_pCPLimitOneUpperSB, ui->m_pCPLimitOneRS, value);
}

void CStreamlineDataDock::on_m_pCPLimitOneUpperSB_valueChanged(int value)
{
    upperLimitChanged(ui->m_pCPLimitOneLowerSB, ui->m_pCPLimitOneUpperSB, ui->m_pCPLimitOneRS, value);
}

void CStreamlineDataDock::on_m_pCPLimitTwoLowerSB_valueChanged(int value)
{
    lowerLimitChanged(ui->m_pCPLimitTwoLowerSB, ui->m_pCPLimitTwoUpperSB, ui->m_pCPLimitTwoRS, value);
}

void CStreamlineDataDock::on_m_pCPLimitTwoUpperSB_valueChanged(int value)
{
    upperLimitChanged(ui->m_pCPLimitTwoLowerSB, ui->m_pCPLimitTwoUpperSB, ui->m_pCPLimitTwoRS, value);
}

void CStreamlineDataDock::SlotOneMinLimitChanged(double value)
{
    // The slider reports a real number while a limit is a node number, so the value is made an
    // integer before it enters the spin box.
    ui->m_pCPLimitOneLowerSB->setValue(int(truncatedCount(value)));
    drawSurface();
}

void CStreamlineDataDock::SlotOneMaxLimitChanged(double value)
{
    ui->m_pCPLimitOneUpperSB->setValue(int(truncatedCount(value)));
    drawSurface();
}

void CStreamlineDataDock::SlotTwoMinLimitChanged(double value)
{
    ui->m_pCPLimitTwoLowerSB->setValue(int(truncatedCount(value)));
    drawSurface();
}

void CStreamlineDataDock::SlotTwoMaxLimitChanged(double value)
{
    ui->m_pCPLimitTwoUpperSB->setValue(int(truncatedCount(value)));
    drawSurface();
}

// ---- Coordinate surface --------------------------------------------------------------

DVector3D CStreamlineDataDock::coordSurfaceNormal() const
{
    // Index 0 and no selection both give the X axis, so the result is a unit vector in every case.
    switch (ui->m_pSSPlaneCB->currentIndex()) {
    case 1: return DVector3D(0, 1, 0);
    case 2: return DVector3D(0, 0, 1);
    default: return DVector3D(1, 0, 0);
    }
}

// The zones to be cut by the coordinate surface. Without a simulation, or for a module type not
// listed, the list is empty, which configureSurfaceIntersector treats as needing preparation every
// time.
QVector<qint64> CStreamlineDataDock::computeSurfaceSubjectIdList() const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return {};
    const qint64 type = simulation->getModuleType();
    if (!(type == 0 || type == 1 || type == 2 || type == 3 || type == 7 || type == 8))
        return {};
    return SelectableManager()->convertSelectableToId(zoneList());
}

void CStreamlineDataDock::configureSurfaceIntersector(CPlaneIntersector* intersector) const
{
    if (!intersector)
        return;
    // The subjects' preparation walks every node of every zone: it is done
    // again only for another list of subjects, so that a move of the plane
    // only cuts again.
    const QVector<qint64> subjects = computeSurfaceSubjectIdList();
    // Worked out before setSubjectIdList is called, while the intersector's list is still the
    // former one. Two empty lists don't count as equal.
    const bool same = !subjects.isEmpty() && subjects == intersector->m_subjectIdList;
    intersector->setSubjectIdList(subjects);
    if (!same)
        intersector->initializeBySubjects();
}

// Creates the preview on first use and keeps it; false means that there is none. The category is 2
// for module types 0, 1 and 7 and 4 for types 2, 3 and 8.
bool CStreamlineDataDock::ensureCoordSurfacePreview()
{
    if (m_pCoordSurfacePreview)
        return true;
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return false;
    const qint64 type = simulation->getModuleType();
    qint64 category = -1;
    if (type == 0 || type == 1 || type == 7)
        category = 2;
    else if (type == 2 || type == 3 || type == 8)
        category = 4;
    else
        return false;
    m_pCoordSurfacePreview = new CCoordinateSurfaceSelectable(category, m_SimulationId, m_ViewId, -1, false);
    // The preview starts hidden because its plane isn't set yet. buildCoordSurfacePreview sets the
    // plane and then lets applyShowSurfaceVisibility decide.
    m_pCoordSurfacePreview->setVisible(false, false);
    return true;
}

// Measures the zones along the three axes and fits the page's slider and edits to the chosen one.
// Run it before buildCoordSurfacePreview, which reads the plane's position from the edit written
// here.
void CStreamlineDataDock::refreshCoordSurfaceRange()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline || !streamline->m_pSeedingIntersector)
        return;
    CPlaneIntersector* intersector = streamline->m_pSeedingIntersector;
    configureSurfaceIntersector(intersector);
    const QPair<double, double> x = intersector->calculatePlaneRange(DVector3D(1, 0, 0));
    const QPair<double, double> y = intersector->calculatePlaneRange(DVector3D(0, 1, 0));
    const QPair<double, double> z = intersector->calculatePlaneRange(DVector3D(0, 0, 1));
    // These two corners are kept because the seeding button spreads its lattice between them.
    m_SSXYZMin = DVector3D(x.first, y.first, z.first);
    m_SSXYZMax = DVector3D(x.second, y.second, z.second);
    // Tells whether the page was last set up for this same streamline. If so, the chosen axis and
    // position are kept; for another streamline the page goes back to the first axis.
    const bool same = m_StreamlineId == m_SSRangeStreamlineId;
    ensureCoordSurfacePreview();
    if (!same) {
        // Changing the index emits currentIndexChanged, whose slot would call this method again;
        // the flag prevents that. The former value is restored, not just false, because a caller
        // may already be in the middle of an update.
        const bool former = m_bUpdating;
        m_bUpdating = true;
        ui->m_pSSPlaneCB->setCurrentIndex(0);
        m_bUpdating = former;
        m_SSRangeStreamlineId = m_StreamlineId;
    }
    // Read only now, because the combo box may have been reset just above.
    const DVector3D normal = coordSurfaceNormal();
    const QPair<double, double> range = intersector->calculatePlaneRange(normal);
    double wanted = 0.0;
    if (same)
        wanted = numberOf(ui->m_pSSPlaneCurE);
    else
        intersector->setPlane(normal, 0.0);
    // The position is held inside the range of the axis: with 2 to 8, the starting value 0 becomes
    // 2, and a kept position of 12 becomes 8.
    const double current = std::max(range.first, std::min(wanted, range.second));
    const bool former = m_bUpdating;
    m_bUpdating = true;
    ui->m_pSSPlaneSlider->setIsFlip(false);
    ui->m_pSSPlaneSlider->setRange(QPointF(range.first, range.second));
    ui->m_pSSPlaneSlider->setHandleValue(0, current);
    ui->m_pSSPlaneMinE->setText(QString::number(range.first));
    ui->m_pSSPlaneMaxE->setText(QString::number(range.second));
    ui->m_pSSPlaneCurE->setText(QString::number(current));
    m_bUpdating = former;
    connect(ui->m_pSSPlaneSlider, &CSingleSlider::Changed, this, &CStreamlineDataDock::SlotSSPlaneSliderChanged,
            Qt::UniqueConnection);
}

void CStreamlineDataDock::buildCoordSurfacePreview()
{
    if (!getStreamline() || !ensureCoordSurfacePreview())
        return;
    // The preview has an intersector of its own, separate from the streamline's that measures the
    // ranges, so it is configured here too.
    CPlaneIntersector* intersector = m_pCoordSurfacePreview->getIntersector();
    configureSurfaceIntersector(intersector);
    if (intersector)
        intersector->setPlane(coordSurfaceNormal(), numberOf(ui->m_pSSPlaneCurE));
    // The drawables are refreshed after the plane is set, so that they show the new cut.
    for (IDrawable* drawable : m_pCoordSurfacePreview->getDrawableList(false))
        if (drawable)
            drawable->refresh();
    applyShowSurfaceVisibility();
}

void CStreamlineDataDock::SlotSSPlaneSliderChanged(double value)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    // The edit is the one source of the position for the preview and for seeding, so it is written
    // before the preview is built.
    ui->m_pSSPlaneCurE->setText(QString::number(value));
    m_bUpdating = false;
    buildCoordSurfacePreview();
}

void CStreamlineDataDock::on_m_pSSPlaneCurE_editingFinished()
{
    if (m_bUpdating)
        return;
    // The bounds come from the two edits filled by refreshCoordSurfaceRange, hence they are the
    // rounded values on display.
    const double lo = numberOf(ui->m_pSSPlaneMinE), hi = numberOf(ui->m_pSSPlaneMaxE);
    const double value = std::min(std::max(numberOf(ui->m_pSSPlaneCurE), lo), hi);
    m_bUpdating = true;
    ui->m_pSSPlaneCurE->setText(QString::number(value));
    ui->m_pSSPlaneSlider->setHandleValue(0, value);
    m_bUpdating = false;
    buildCoordSurfacePreview();
}

void CStreamlineDataDock::on_m_pSSPlaneCB_currentIndexChanged(int)
{
    if (m_bUpdating)
        return;
    // The new axis has a range of its own, so the position is fitted to it first; the preview then
    // reads the fitted value.
    refreshCoordSurfaceRange();
    buildCoordSurfacePreview();
}

void CStreamlineDataDock::on_m_pSSAddSeedsB_clicked()
{
    if (!getStreamline())
        return;
    // A count that is 0, negative or unreadable is raised to 1, so at least one seed is asked for.
    const qint64 rows = std::max<qint64>(1, integerOf(ui->m_pSSRowsE));
    const qint64 columns = std::max<qint64>(1, integerOf(ui->m_pSSColsE));
    if (!confirmSeedCreation(saturatingProduct(rows, columns)))
        return;
    const double value = numberOf(ui->m_pSSPlaneCurE);
    const int plane = ui->m_pSSPlaneCB->currentIndex();
    // Columns along A, rows along B: X (Y, Z), Y (X, Z), Z (X, Y).
    const int a = plane == 0 ? 1 : 0;
    const int b = plane == 2 || plane < 0 || plane > 2 ? 1 : 2;
    const int along = plane == 1 ? 1 : plane == 2 || plane < 0 || plane > 2 ? 2 : 0;
    // Dividing by columns - 1 puts seeds on both edges: 0 to 10 with 5 columns gives 0, 2.5, 5,
    // 7.5 and 10. A single column has no interval and stays at the minimum.
    const double columnStep = columns > 1 ? (m_SSXYZMax[a] - m_SSXYZMin[a]) / double(columns - 1) : 0.0;
    const double rowStep = rows > 1 ? (m_SSXYZMax[b] - m_SSXYZMin[b]) / double(rows - 1) : 0.0;
    QVector<DVector3D> seeds;
    seeds.reserve(int(rows * columns));
    for (qint64 r = 0; r < rows; ++r)
        for (qint64 j = 0; j < columns; ++j) {
            DVector3D point;
            point[along] = value;
            // The lattice spans the box measured by refreshCoordSurfaceRange, not the outline of
            // the cut itself.
            point[a] = m_SSXYZMin[a] + double(j) * columnStep;
            point[b] = m_SSXYZMin[b] + double(r) * rowStep;
            seeds.append(point);
        }
    addSeedsAsAction(seeds);
}

// ---- Both surface pages --------------------------------------------------------------

void CStreamlineDataDock::applyShowSurfaceVisibility()
{
    // Each preview belongs to one entry of the method list, 4 for the computational plane and 5
    // for the coordinate surface, so at most one of them shows. Clearing the check box hides both.
    const int method = ui->m_pSeedMethodCB->currentIndex();
    const bool show = ui->m_pShowSeedingSurfaceCB->isChecked();
    if (m_pCoordSurfacePreview)
        m_pCoordSurfacePreview->setVisible(method == 5 && show, false);
    if (m_pCompPlanePreview)
        m_pCompPlanePreview->setVisible(method == 4 && show, false);
    // One refresh serves both previews, after both have their new state.
    if (ISimulation* simulation = boundSimulation())
        simulation->refreshViews();
}

void CStreamlineDataDock::on_m_pShowSeedingSurfaceCB_toggled(bool)
{
    if (m_bUpdating)
        return;
    applyShowSurfaceVisibility();
}
