// Layout, painting and editing of the colour-bar legends.
#include "views/legendpainter.h"

#include "colormap/annotationcolormap.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "selectables/cellpackselectable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/faceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

QString variableName(IDrawable* drawable)
{
    const qint64 id = drawable->getScalarVariable();
    if (id == -1)
        return QString();
    IVariable* variable = VariableManager()->getVariable(id);
    return variable ? variable->getName() : QString();
}

bool hasKnownVariable(IDrawable* drawable)
{
    const qint64 id = drawable->getScalarVariable();
    return id != -1 && VariableManager()->getVariable(id) != nullptr;
}

QRect scaled(const QRect& rect, double k)
{
    return QRect(QPoint(qRound(rect.left() * k), qRound(rect.top() * k)),
                 QPoint(qRound(rect.right() * k), qRound(rect.bottom() * k)));
}

QFont scaled(QFont font, double k)
{
    font.setPointSizeF(font.pointSizeF() * k);
    return font;
}

void drawFrameSides(QPainter* painter, const QRect& frame)
{
    painter->drawLine(frame.topLeft(), frame.topRight());
    painter->drawLine(frame.topRight(), frame.bottomRight());
    painter->drawLine(frame.bottomRight(), frame.bottomLeft());
    painter->drawLine(frame.bottomLeft(), frame.topLeft());
}

// A text laid out as the painter lays it out, its glyphs placed from its
// start on the baseline.
struct SShapedText
{
    QGlyphRun run; // empty: not one run of one font, drawn as text
    QRect ink;     // the pixels its glyphs may change, from its start; null: not known
};

struct SShapeKey
{
    QString text;
    QFont font;
    int dpi;       // the paint device's
    int direction; // the painter's layout direction
    bool operator==(const SShapeKey& other) const
    {
        return dpi == other.dpi && direction == other.direction && text == other.text && font == other.font;
    }
};

uint qHash(const SShapeKey& key, uint seed = 0)
{
    return ::qHash(key.text, seed) ^ ::qHash(key.font, seed) ^ uint(key.dpi * 4 + key.direction);
}

// What the legends' texts are laid out to, kept for the next frames: the
// titles and labels of many legends are alike, and a view draws the same
// legends frame after frame. GUI thread only.
QHash<SShapeKey, SShapedText>& shapedTexts()
{
    static auto* texts = new QHash<SShapeKey, SShapedText>();
    return *texts;
}

QHash<SShapeKey, int>& textAdvances()
{
    static auto* advances = new QHash<SShapeKey, int>();
    return *advances;
}

// The width QFontMetrics gives the text in the font, kept.
int advanceOf(const QFontMetrics& metrics, const QFont& font, const QString& text)
{
    QHash<SShapeKey, int>& advances = textAdvances();
    const SShapeKey key{text, font, 0, 0};
    const auto known = advances.constFind(key);
    if (known != advances.constEnd())
        return *known;
    if (advances.size() >= 50000)
        advances.clear();
    return *advances.insert(key, metrics.horizontalAdvance(text));
}

// Whether the text is one line of printing characters, which a layout
// places as the painter's text drawing does.
bool printsAsOneLine(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

SShapedText shapeText(const QString& text, QPainter* painter)
{
    SShapedText shaped;
    if (!printsAsOneLine(text))
        return shaped;
    QTextLayout layout(text, painter->font(), painter->device());
    QTextOption option;
    option.setTextDirection(painter->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || layout.lineCount() != 1)
        return shaped;
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1 || runs.first().flags() != QGlyphRun::GlyphRunFlags())
        return shaped;
    QGlyphRun run = runs.first();
    QVector<QPointF> positions = run.positions();
    const QVector<quint32> glyphs = run.glyphIndexes();
    if (glyphs.size() != positions.size())
        return shaped;
    const QPointF origin(line.x(), line.y() + line.ascent());
    const QRawFont font = run.rawFont();
    // The line's box and each glyph's, with a margin for antialiased edges.
    QRectF ink(QPointF(0, -line.ascent()), QPointF(line.naturalTextWidth(), line.descent()));
    for (int i = 0; i < positions.size(); ++i) {
        positions[i] -= origin;
        ink |= font.boundingRect(glyphs.at(i)).translated(positions.at(i));
    }
    run.setPositions(positions);
    shaped.run = run;
    shaped.ink = ink.toAlignedRect().adjusted(-3, -3, 3, 3);
    return shaped;
}

// The text laid out in the painter's font, kept while the frame is drawn.
const SShapedText* shapedText(const QString& text, QPainter* painter)
{
    QHash<SShapeKey, SShapedText>& texts = shapedTexts();
    const SShapeKey key{text, painter->font(), painter->device() ? painter->device()->logicalDpiY() : 0,
                        int(painter->layoutDirection())};
    const auto known = texts.constFind(key);
    if (known != texts.constEnd())
        return &*known;
    return &*texts.insert(key, shapeText(text, painter));
}

// One drawing call of a legend, in the painter's coordinates.
struct SLegendStep
{
    enum Kind_e { BACKGROUND, OUTLINE, BAR, TEXT };
    Kind_e kind = TEXT;
    bool whole = false;  // it paints every pixel it changes opaque
    bool hidden = false; // later calls paint over all it changes
    int look = 0;        // its pen, pixmap or font in the frame's lists
    int brush = 0;       // a background's brush there
    QRect rect;          // the frame or the bar
    QPoint baseline;     // a text's start on its baseline
    QColor color;        // a text's
    QString text;
    SShapedText shaped; // its layout (no run: drawn as text)
    QRect reach;  // every pixel it may change; null: not known
    QRect opaque; // pixels it surely paints opaque; null: none
};

// What a legend's drawing calls are made from: the fields of the legend its
// painting reads, and what it reads of its drawable and variable, read once
// for its layout. Read again, a legend gives equal inputs while nothing its
// calls depend on has changed, whoever changed it and however.
struct SLegendInputs
{
    SLegendInputs() = default;
    // The legend's inputs as they are now, at the drawing scale k.
    SLegendInputs(const CAnnotationColormap& legend, double k);

    const CAnnotationColormap* legend = nullptr; // compared, never read
    qint64 drawableId = -1;
    IDrawable* drawable = nullptr; // null: the legend draws nothing
    qint64 variableId = -1;        // the drawable's scalar variable
    bool shown = false;            // its variable known, its drawable not in its geometric colour
    bool selected = false;
    bool background = false;
    bool outline = false;
    QBrush backgroundBrush;
    QRect frame;
    QRect bar;
    QPixmap barPixmap;
    QPointF range;
    ColormapName_e colormapName = COLORMAP_NASA1; // the bar's table: its pixmap the bar's size and it alone give
    bool titleVisible = false;
    bool subTitleVisible = false;
    bool labelVisible = false;
    QString title;
    QString subTitle;
    QFont titleFont;
    QFont subTitleFont;
    QFont labelFont;
    QColor titleColor;
    QColor subTitleColor;
    QColor labelColor;
    QRect titleRect;
    QRect subTitleRect;
    QVector<QRect> labelRects;
    int numericalFormat = 0;
    qint64 floatingPoint = 0;
};

// Fonts alike but for what they leave to the painter's own resolve
// differently: both compared.
bool sameFont(const QFont& a, const QFont& b)
{
    return a == b && a.resolve() == b.resolve();
}

QString labelValue(int numericalFormat, qint64 floatingPoint, qint64 i, qint64 n, double minimum, double maximum)
{
    const double value =
        n == 1 ? (minimum + maximum) * 0.5 : minimum + double(i) / double(n - 1) * (maximum - minimum);
    return QString::number(value, numericalFormat != 0 ? 'E' : 'f', int(floatingPoint));
}

} // namespace

// The calls of every legend of a frame and what they draw with, and the
// painter's state they start from.
struct SLegendCalls
{
    QVector<SLegendStep> steps;
    QPen pen;
    QBrush brush;
    QFont font;
    QPainter::RenderHints hints;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool each = false;  // every call made, each text drawn as text
    bool merge = false; // black texts of one font drawn as one glyph run
    QVector<QPen> pens;
    QVector<QBrush> brushes;
    QVector<QPixmap> pixmaps;
    QVector<QFont> fonts;

    // What else the calls were laid out from: the legends' inputs in their
    // order, the resolution of the painter's device, the drawing scale and selection colour,
    // the painter's state the last calls were worked out with, and each
    // legend font (at the scale) with the painter's font it resolved to.
    QVector<SLegendInputs> inputs;
    int dpiX = 0, dpiY = 0;
    double scale = 1;
    QColor selectColor;
    QTransform transform;
    qreal opacity = 1;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    QVector<std::pair<QFont, QFont>> resolved;
    bool manyFonts = false; // more than 'resolved' keeps
    // The drawable registry's counts when the layout began: while they
    // stay, the drawables read for the legends are those a lookup gives.
    quint64 registrations = 0, removals = 0;

    template <typename T> static int indexOf(QVector<T>& list, const T& value)
    {
        if (list.isEmpty() || !same(list.last(), value))
            list.append(value);
        return list.size() - 1;
    }
    template <typename T> static bool same(const T& a, const T& b) { return a == b; }
    static bool same(const QPixmap& a, const QPixmap& b) { return a.cacheKey() == b.cacheKey(); }
};

namespace {

// Whether both calls change the same pixels.
bool sameShape(const SLegendCalls& calls, const SLegendStep& a, const SLegendStep& b)
{
    if (a.kind != b.kind || a.rect != b.rect)
        return false;
    if (a.kind == SLegendStep::BAR)
        return true;
    const QPen& p = calls.pens.at(a.look);
    const QPen& q = calls.pens.at(b.look);
    return p.widthF() == q.widthF() && p.isCosmetic() == q.isCosmetic() && p.style() == q.style()
           && p.capStyle() == q.capStyle() && p.joinStyle() == q.joinStyle();
}

// The margin around a frame that its pen may reach.
int penMargin(const QPen& pen)
{
    return int(std::ceil(std::max(pen.widthF(), 1.0) / 2.0)) + 1;
}

// Whether a later opaque call replaces every pixel an earlier call inside
// its rectangle changed: no antialiased edges, no transform that would move
// an edge off the pixel grid, plain source-over at full opacity.
bool paintsOverExactly(const QPainter* painter)
{
    const QTransform t = painter->deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
           && !painter->testRenderHint(QPainter::Antialiasing) && painter->opacity() == 1.0
           && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Marks the calls whose pixels later opaque calls paint over in full: a
// later background or bar of the same shape, or one whose inside holds all
// the call changes.
void hideCovered(SLegendCalls& calls)
{
    QVector<const SLegendStep*> shapes; // later calls that replace all they change
    QVector<QRect> insides;             // what later calls surely paint
    // Enough for legends piled up at a few places, bounded for legends
    // spread out, which cover each other little.
    constexpr int KEPT = 64;
    QVector<SLegendStep>& steps = calls.steps;
    for (int i = steps.size() - 1; i >= 0; --i) {
        SLegendStep& step = steps[i];
        const auto same = [&](const SLegendStep* later) { return sameShape(calls, *later, step); };
        const auto holds = [&step](const QRect& r) { return r.contains(step.reach); };
        if (std::any_of(shapes.cbegin(), shapes.cend(), same)
            || (!step.reach.isNull() && std::any_of(insides.cbegin(), insides.cend(), holds))) {
            step.hidden = true;
            continue;
        }
        if (step.whole && shapes.size() < KEPT)
            shapes.append(&step);
        const auto holdsOpaque = [&step](const QRect& r) { return r.contains(step.opaque); };
        if (!step.opaque.isNull() && insides.size() < KEPT
            && std::none_of(insides.cbegin(), insides.cend(), holdsOpaque))
            insides.append(step.opaque);
    }
}

// The place of the selectable among those of its view, simulation and mask
// (-1 when it is not among them) and how many they are.
int siblingPlace(ISelectable* s, int* count)
{
    const QVector<ISelectable*> same =
        SelectableManager()->getSelectableList(s->getViewId(), s->getSimulationId(), s->getMask(), false);
    *count = same.size();
    return same.indexOf(s);
}

class CSiblingPlaces;

// The places kept while renderLegends lays legends out; null otherwise.
CSiblingPlaces* g_pSiblings = nullptr;

// The places of like selectables, each list gathered once while a frame
// lays its legends out, for the subtitles that number them: thousands of
// legends of one kind would otherwise gather and search the list of them
// each. Nothing adds or removes selectables meanwhile. In use while it lives.
class CSiblingPlaces
{
public:
    CSiblingPlaces() { g_pSiblings = this; }
    ~CSiblingPlaces() { g_pSiblings = nullptr; }
    CSiblingPlaces(const CSiblingPlaces&) = delete;
    CSiblingPlaces& operator=(const CSiblingPlaces&) = delete;

    int place(ISelectable* s, int* count)
    {
        const auto key = std::make_tuple(s->getViewId(), s->getSimulationId(), s->getMask());
        auto known = m_places.find(key);
        if (known == m_places.end()) {
            const QVector<ISelectable*> same =
                SelectableManager()->getSelectableList(s->getViewId(), s->getSimulationId(), s->getMask(), false);
            SPlaces places;
            places.count = same.size();
            for (int i = 0; i < same.size(); ++i)
                if (!places.index.contains(same.at(i)))
                    places.index.insert(same.at(i), i);
            known = m_places.emplace(key, std::move(places)).first;
        }
        *count = known->second.count;
        return known->second.index.value(s, -1);
    }

private:
    struct SPlaces
    {
        int count = 0;
        QHash<ISelectable*, int> index;
    };
    std::map<std::tuple<qint64, qint64, qint64>, SPlaces> m_places;
};

} // namespace

void CLegendPainter::install()
{
    static CLegendPainter painter;
    if (!CAnnotationColormap::legendPainter())
        CAnnotationColormap::setLegendPainter(&painter);
}

QString CLegendPainter::titleText(const CAnnotationColormap& legend, IDrawable* drawable)
{
    if (!legend.m_sTitle.isEmpty() || !drawable || !hasKnownVariable(drawable))
        return legend.m_sTitle;
    return variableName(drawable);
}

QString CLegendPainter::labelText(const CAnnotationColormap& legend, qint64 i, qint64 n, double minimum,
                                  double maximum)
{
    return labelValue(legend.m_nNumericalFormat, legend.m_nFloatingPoint, i, n, minimum, maximum);
}

QString CLegendPainter::automaticSubtitle(IDrawable* drawable)
{
    ISelectable* s = drawable ? drawable->getSelectable() : nullptr;
    if (!s)
        return QString();

    CItem* item = nullptr;
    if (s->getItemId() != -1)
        if (ISimulation* simulation = SimulationManager()->getSimulation(s->getSimulationId()))
            item = simulation->getItem(s->getItemId(), -1);

    auto* object = static_cast<QObject*>(s);
    if (qobject_cast<CSurfaceSelectable*>(object) && !qobject_cast<CFaceSelectable*>(object)) {
        const QString t0 = s->getColumnText(0), t1 = s->getColumnText(1), t2 = s->getColumnText(2);
        QString description = t0;
        if (!t1.isEmpty() && !t2.isEmpty())
            description = t0.isEmpty() ? QStringLiteral("%1=%2").arg(t1, t2)
                                       : QStringLiteral("%1 %2=%3").arg(t0, t1, t2);
        return description.isEmpty() ? QStringLiteral("Computational Surface")
                                     : QStringLiteral("Computational Surface — %1").arg(description);
    }
    if (auto* surface = qobject_cast<CCoordinateSurfaceSelectable*>(object)) {
        DVector3D normal(0, 0, 0);
        double value = 0;
        if (surface->m_pIntersector) {
            normal = surface->m_pIntersector->m_planeNormal;
            value = surface->m_pIntersector->m_dPlaneOffset;
        }
        const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        const double sum = ax + ay + az;
        const double largest = std::max({ax, ay, az});
        if (sum > 0 && largest >= 0.99 * sum) {
            const QString letter = largest == ax ? QStringLiteral("X") : largest == ay ? QStringLiteral("Y")
                                                                                        : QStringLiteral("Z");
            return QStringLiteral("Coordinate Surface — %1=%2").arg(letter, QString::number(value, 'g', 6));
        }
        return QStringLiteral("Coordinate Surface");
    }
    if (item)
        return item->getFullName();

    QString name;
    if (qobject_cast<CISOSurfaceSelectable*>(object))
        name = QStringLiteral("Iso Surface");
    else if (qobject_cast<CStreamlineSelectable*>(object))
        name = QStringLiteral("Streamline");
    else if (qobject_cast<CExtremePointSelectable*>(object))
        name = QStringLiteral("Extreme Point");
    else if (qobject_cast<CCellPackSelectable*>(object))
        name = QStringLiteral("Cell Pack");
    else if (qobject_cast<CPolygonPackSelectable*>(object))
        name = QStringLiteral("Polygon Pack");
    else
        name = s->getColumnText(0);
    int count = 0;
    const int k = g_pSiblings ? g_pSiblings->place(s, &count) : siblingPlace(s, &count);
    return count >= 2 && k >= 0 ? QStringLiteral("%1 %2").arg(name).arg(k + 1) : name;
}

void CLegendPainter::UpdateSize(CAnnotationColormap& legend)
{
    IDrawable* d = legend.m_nDrawableId == -1 ? nullptr : DrawableManager()->getDrawable(legend.m_nDrawableId);
    if (!d)
        return;
    const QPointF range = d->getColormapRange();
    const int x = legend.getPosition().x(), y = legend.getPosition().y();
    const int bw = legend.m_sizeColorbar.width(), bh = legend.m_sizeColorbar.height();

    const QString title = titleText(legend, d);
    int th = 0, tw = 0;
    if (legend.m_bTitleVisible) {
        const QFontMetrics metrics(legend.m_fontTitle);
        th = metrics.height();
        tw = advanceOf(metrics, legend.m_fontTitle, title);
    }
    legend.m_sSubTitleShown = legend.m_sSubTitle.isEmpty() ? automaticSubtitle(d) : legend.m_sSubTitle;
    int sh = 0, sw = 0;
    if (legend.m_bSubTitleVisible) {
        const QFontMetrics metrics(legend.m_fontSubTitle);
        sh = metrics.height();
        sw = advanceOf(metrics, legend.m_fontSubTitle, legend.m_sSubTitleShown);
    }
    const QFontMetrics labelMetrics(legend.m_fontLabel);
    const int lh = legend.m_bLabelVisible ? labelMetrics.height() : 0;
    const int gap = legend.m_bLabelVisible ? 5 : 0;
    const qint64 n = legend.m_nLabelCount;
    int lw = 0;
    if (legend.m_bLabelVisible)
        for (qint64 i = 0; i < n; ++i)
            lw = std::max(lw, advanceOf(labelMetrics, legend.m_fontLabel, labelText(legend, i, n, range.x(), range.y())) + 3);

    const int gt = legend.m_bTitleVisible ? 8 : 0;
    const int gs = legend.m_bSubTitleVisible ? 8 : 0;
    const int ys = th + gt;
    const int yb = ys + sh + gs;
    const int hl = lh / 2;
    const int W = std::max({bw + gap + lw, tw, sw});
    const int H = yb + hl + bh;
    legend.m_size = QSize(W, H);
    legend.m_rectTitle = QRect(x, y, W, th);
    legend.m_rectSubTitle = QRect(x, y + ys, W, sh);
    legend.m_rectBar = QRect(x, y + yb, bw, bh);
    legend.m_rectFrame = QRect(QPoint(x - 5, y - 5), QPoint(x + W + 4, y + H + 4));

    legend.m_listLabelRect.clear();
    const int lx = x + bw + gap;
    const int b = y + yb - hl;
    for (qint64 i = 0; i < n; ++i) {
        const int top = n == 1 ? (2 * b + bh) / 2 : b + bh + int(double(i) / double(n - 1) * double(-bh));
        legend.m_listLabelRect.append(QRect(QPoint(lx, top), QPoint(lx + lw + 2, top + lh - 1)));
    }
    legend.m_bUpdateSize = false;
}

void CLegendPainter::renderSelf(CAnnotationColormap& legend, QPainter* painter)
{
    renderLegends({&legend}, painter);
}

namespace {

bool g_bEachCallDrawn = false;
int g_nDrawnCalls = 0;

// A merged glyph run draws at most this many glyphs: the OpenGL paint
// engine indexes a run's vertices with 16 bits.
constexpr int MERGED_GLYPHS = 16000;

// The painter's font for the legend's font at the drawing scale, the last
// one kept: the legends of a view mostly share their fonts.
struct SFontChoice
{
    QFont given;
    double scale = 0;
    int index = -1;
    int ascent = 0;
};

// The legend's drawable when the legend draws (its variable known, the
// drawable not in its geometric colour); null otherwise, and '*drawable'
// the drawable or null.
IDrawable* drawnDrawable(const CAnnotationColormap& legend, IDrawable** drawable)
{
    IDrawable* d = legend.m_nDrawableId == -1 ? nullptr : DrawableManager()->getDrawable(legend.m_nDrawableId);
    if (drawable)
        *drawable = d;
    return d && hasKnownVariable(d) && !d->getGeometricColor() ? d : nullptr;
}

QPixmap barPixmap(IDrawable* d, const QRect& rect, double k)
{
    const QRect bar = scaled(rect, k);
    return d->getColormap().getPixmap(qint64(k * (bar.bottom() - bar.top() + 1)));
}

// Exactly: QPointF's own comparison is fuzzy, the labels' digits are not.
bool sameRange(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

SLegendInputs::SLegendInputs(const CAnnotationColormap& legend, double k)
    : legend(&legend), drawableId(legend.m_nDrawableId), backgroundBrush(legend.m_brushBackground),
      titleFont(legend.m_fontTitle), subTitleFont(legend.m_fontSubTitle), labelFont(legend.m_fontLabel)
{
    IDrawable* d = drawnDrawable(legend, &drawable);
    if (drawable)
        variableId = drawable->getScalarVariable();
    if (!d)
        return;
    shown = true;
    range = d->getColormapRange();
    colormapName = d->getColormapName();
    selected = legend.m_bHighlighted && legend.isVisible();
    background = legend.m_bBackground;
    outline = legend.m_bOutline;
    frame = legend.m_rectFrame;
    bar = legend.m_rectBar;
    barPixmap = ::barPixmap(d, legend.m_rectBar, k);
    titleVisible = legend.m_bTitleVisible;
    subTitleVisible = legend.m_bSubTitleVisible;
    labelVisible = legend.m_bLabelVisible;
    if (titleVisible) {
        title = CLegendPainter::titleText(legend, d);
        titleColor = legend.m_colorTitle;
        titleRect = legend.m_rectTitle;
    }
    if (subTitleVisible) {
        subTitle = legend.m_sSubTitleShown;
        subTitleColor = legend.m_colorSubTitle;
        subTitleRect = legend.m_rectSubTitle;
    }
    if (labelVisible) {
        labelColor = legend.m_colorLabel;
        labelRects = legend.m_listLabelRect;
        numericalFormat = legend.m_nNumericalFormat;
        floatingPoint = legend.m_nFloatingPoint;
    }
}

// What a check of the legends against their inputs reads once for all of
// them: whether the drawables read at the layout are still those the
// registry gives, and the last variable looked up (the legends of a view
// mostly show one). Nothing changes either while the check runs.
class CInputsCheck
{
public:
    explicit CInputsCheck(const SLegendCalls& calls)
        : m_bDrawablesKept(calls.removals == DrawableManager()->removalCount()),
          m_bNoneAdded(calls.registrations == DrawableManager()->registrationCount())
    {
    }

    // Whether the drawable read for the inputs' legend is the one a lookup
    // of the id read with it gives now: the registry has lost none since
    // (and, when none was found, gained none).
    bool keeps(const SLegendInputs& in) const { return m_bDrawablesKept && (in.drawable || m_bNoneAdded); }
    // The legend's drawable as a lookup gives it now; `in`, when given,
    // the inputs read for it.
    IDrawable* drawable(const CAnnotationColormap& legend, const SLegendInputs* in) const
    {
        if (legend.m_nDrawableId == -1)
            return nullptr;
        if (in && in->legend == &legend && in->drawableId == legend.m_nDrawableId && keeps(*in))
            return in->drawable;
        return DrawableManager()->getDrawable(legend.m_nDrawableId);
    }
    // The variable of the id, null for none or one not known.
    IVariable* variable(qint64 id)
    {
        if (id != m_nVariableId) {
            m_nVariableId = id;
            m_pVariable = id == -1 ? nullptr : VariableManager()->getVariable(id);
            m_bNamed = false;
        }
        return m_pVariable;
    }
    // The name of the variable of the id, empty for one not known.
    const QString& variableName(qint64 id)
    {
        if (!variable(id))
            m_sName.clear();
        else if (!m_bNamed)
            m_sName = m_pVariable->getName();
        m_bNamed = true;
        return m_sName;
    }
    // Whether the legend draws: its drawable's variable known, the drawable
    // not in its geometric colour.
    bool draws(const CAnnotationColormap& legend, const SLegendInputs* in)
    {
        IDrawable* d = drawable(legend, in);
        return d && variable(d->getScalarVariable()) && !d->getGeometricColor();
    }

private:
    bool m_bDrawablesKept;
    bool m_bNoneAdded;
    qint64 m_nVariableId = -2;
    IVariable* m_pVariable = nullptr;
    bool m_bNamed = false;
    QString m_sName;
};

// Whether what the drawable found now for a legend gives its calls is what
// was read for them: the drawable itself, its variable, whether the legend
// draws, its colormap's range and table (with the bar's size, all that
// makes the bar's pixmap).
bool drawableHasInputs(IDrawable* d, const SLegendInputs& in, CInputsCheck& check)
{
    if (d != in.drawable)
        return false;
    if (!d)
        return true;
    const qint64 variable = d->getScalarVariable();
    if (variable != in.variableId)
        return false;
    const bool shown = check.variable(variable) && !d->getGeometricColor();
    if (shown != in.shown)
        return false;
    return !shown || (sameRange(d->getColormapRange(), in.range) && d->getColormapName() == in.colormapName);
}

// Whether the legend's own fields its calls are made of are those read for
// them, its drawable's part found the same (drawableHasInputs), at the
// calls' scale, compared with the calls' other state: what
// SLegendInputs(legend, k) reads, compared in place, the title's variable
// by its name now. False for a legend of a drawable whose layout is out of
// date (a layout would lay it out first).
bool legendHasInputs(const CAnnotationColormap& legend, const SLegendInputs& in, CInputsCheck& check)
{
    if (&legend != in.legend || legend.m_nDrawableId != in.drawableId)
        return false;
    if (!in.drawable)
        return true;
    if (legend.m_bUpdateSize)
        return false;
    if (!in.shown)
        return true;
    if ((legend.m_bHighlighted && legend.isVisible()) != in.selected || legend.m_bBackground != in.background
        || legend.m_bOutline != in.outline || !(legend.m_brushBackground == in.backgroundBrush)
        || legend.m_rectFrame != in.frame || legend.m_rectBar != in.bar
        || legend.m_bTitleVisible != in.titleVisible || legend.m_bSubTitleVisible != in.subTitleVisible
        || legend.m_bLabelVisible != in.labelVisible)
        return false;
    // A string shared with the one read is that one (no read of its text).
    const auto same = [](const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; };
    if (in.titleVisible
        && (!sameFont(legend.m_fontTitle, in.titleFont) || legend.m_colorTitle != in.titleColor
            || legend.m_rectTitle != in.titleRect
            || !same(legend.m_sTitle.isEmpty() ? check.variableName(in.variableId) : legend.m_sTitle, in.title)))
        return false;
    if (in.subTitleVisible
        && (!sameFont(legend.m_fontSubTitle, in.subTitleFont) || legend.m_colorSubTitle != in.subTitleColor
            || legend.m_rectSubTitle != in.subTitleRect || !same(legend.m_sSubTitleShown, in.subTitle)))
        return false;
    return !in.labelVisible
           || (sameFont(legend.m_fontLabel, in.labelFont) && legend.m_colorLabel == in.labelColor
               && legend.m_listLabelRect == in.labelRects && legend.m_nNumericalFormat == in.numericalFormat
               && legend.m_nFloatingPoint == in.floatingPoint);
}

// Ask for a legend's fields, and for those of a drawable the check reads
// (within its first half kilobyte), ahead of their reading: the objects lie
// apart in memory, and a check reads tens of thousands of them. A hint
// alone: nothing is read, whatever the address.
constexpr size_t CACHE_LINE = 64;
constexpr size_t DRAWABLE_READ = 512;

void prefetchBytes(const void* object, size_t size)
{
    const auto at = reinterpret_cast<std::uintptr_t>(object);
    for (size_t offset = 0; at && offset < size; offset += CACHE_LINE)
        __builtin_prefetch(reinterpret_cast<const void*>(at + offset));
}

void prefetchLegend(const CAnnotationColormap* legend)
{
    prefetchBytes(legend, sizeof(CAnnotationColormap));
}

void prefetchDrawable(const IDrawable* drawable)
{
    prefetchBytes(drawable, DRAWABLE_READ);
}

// The most legend fonts a layout keeps with the painter's fonts they
// resolve to; a frame of more lays the legends out again.
constexpr int RESOLVED_FONTS = 16;

// Appends the drawing calls of the legend, as its painting makes them (the
// painter's font set as its texts need it), and its inputs. The calls are
// made of its inputs and of the painter's state and the scale kept in the
// calls alone: changeSince relies on it.
void appendSteps(CAnnotationColormap& legend, QPainter* painter, const QPen& savedPen, SLegendCalls& calls,
                 SFontChoice& font, bool each)
{
    if (legend.m_bUpdateSize && legend.m_nDrawableId != -1 && DrawableManager()->getDrawable(legend.m_nDrawableId))
        legend.UpdateSize();
    const double k = calls.scale;
    calls.inputs.append(SLegendInputs(legend, k));
    const SLegendInputs& in = calls.inputs.last();
    if (!in.shown)
        return;

    QPen framePen = savedPen;
    framePen.setWidthF(savedPen.widthF() * k);
    framePen.setStyle(Qt::SolidLine);
    framePen.setColor(in.selected ? calls.selectColor : in.backgroundBrush.color());
    const QRect frame = scaled(in.frame, k);
    const int margin = penMargin(framePen);
    if (in.background || (in.outline && !in.background) || in.selected) {
        const int pen = SLegendCalls::indexOf(calls.pens, framePen);
        SLegendStep step;
        step.rect = frame;
        step.look = pen;
        step.reach = frame.adjusted(-margin, -margin, margin, margin);
        if (in.background) {
            step.kind = SLegendStep::BACKGROUND;
            step.brush = SLegendCalls::indexOf(calls.brushes, in.backgroundBrush);
            if (in.backgroundBrush.isOpaque()) {
                step.opaque = frame.adjusted(margin, margin, -margin, -margin);
                step.whole = framePen.color().alpha() == 255 && framePen.brush().isOpaque();
            }
            calls.steps.append(step);
        }
        if ((in.outline && !in.background) || in.selected) {
            step.kind = SLegendStep::OUTLINE;
            step.opaque = QRect();
            step.whole = false;
            calls.steps.append(step);
        }
    }

    const QRect bar = scaled(in.bar, k);
    const QPixmap& pixmap = in.barPixmap;
    if (!pixmap.isNull()) {
        SLegendStep step;
        step.kind = SLegendStep::BAR;
        step.rect = bar;
        step.look = SLegendCalls::indexOf(calls.pixmaps, pixmap);
        step.reach = bar.adjusted(-1, -1, 1, 1);
        if (!pixmap.hasAlphaChannel() && pixmap.depth() > 1) {
            step.opaque = bar.adjusted(1, 1, -1, -1);
            step.whole = true;
        }
        calls.steps.append(step);
    }

    const auto text = [&](const QFont& given, const QColor& color, const QRect& rect, const QString& shown) {
        if (font.index < 0 || font.scale != k || !sameFont(font.given, given)) {
            font.given = given;
            font.scale = k;
            painter->setFont(scaled(given, k));
            font.index = SLegendCalls::indexOf(calls.fonts, painter->font());
            font.ascent = QFontMetrics(painter->font()).ascent();
            const auto known = [&given](const std::pair<QFont, QFont>& r) { return sameFont(r.first, given); };
            if (!calls.manyFonts && std::none_of(calls.resolved.cbegin(), calls.resolved.cend(), known)) {
                if (calls.resolved.size() < RESOLVED_FONTS)
                    calls.resolved.append({given, painter->font()});
                else
                    calls.manyFonts = true;
            }
        }
        SLegendStep step;
        step.kind = SLegendStep::TEXT;
        step.look = font.index;
        step.color = color;
        // The text's top at the rectangle's top-left corner, so that it
        // stands inside the line the layout gave it.
        const QRect at = scaled(rect, k);
        step.baseline = QPoint(at.left(), at.top() + font.ascent);
        step.text = shown;
        if (!each) {
            step.shaped = *shapedText(shown, painter);
            if (!step.shaped.ink.isNull())
                step.reach = step.shaped.ink.translated(step.baseline);
        }
        calls.steps.append(step);
    };
    if (in.titleVisible)
        text(in.titleFont, in.titleColor, in.titleRect, in.title);
    if (in.subTitleVisible)
        text(in.subTitleFont, in.subTitleColor, in.subTitleRect, in.subTitle);
    if (in.labelVisible) {
        const qint64 n = in.labelRects.size();
        for (qint64 i = 0; i < n; ++i)
            text(in.labelFont, in.labelColor, in.labelRects.at(int(i)),
                 labelValue(in.numericalFormat, in.floatingPoint, i, n, in.range.x(), in.range.y()));
    }
}

// The pen a text is drawn with: the painter's own at the drawing scale, in
// the text's colour.
QPen textPen(const QPen& savedPen, const QColor& color)
{
    QPen pen = savedPen;
    pen.setWidthF(savedPen.widthF() * Preferences()->m_dImageScale);
    pen.setStyle(Qt::SolidLine);
    pen.setColor(color);
    return pen;
}

void useFont(QPainter* painter, const QFont& font)
{
    if (painter->font() != font)
        painter->setFont(font);
}

void drawStep(QPainter* painter, const SLegendCalls& calls, const SLegendStep& step, const QPen& savedPen)
{
    ++g_nDrawnCalls;
    switch (step.kind) {
    case SLegendStep::BACKGROUND:
        painter->setPen(calls.pens.at(step.look));
        painter->setBrush(calls.brushes.at(step.brush));
        painter->drawRect(step.rect);
        break;
    case SLegendStep::OUTLINE:
        painter->setPen(calls.pens.at(step.look));
        drawFrameSides(painter, step.rect);
        break;
    case SLegendStep::BAR:
        painter->drawPixmap(step.rect, calls.pixmaps.at(step.look));
        break;
    case SLegendStep::TEXT:
        painter->setPen(textPen(savedPen, step.color));
        useFont(painter, calls.fonts.at(step.look));
        if (step.shaped.run.isEmpty())
            painter->drawText(step.baseline, step.text);
        else
            painter->drawGlyphRun(step.baseline, step.shaped.run);
        break;
    }
}

// Whether a text can be drawn in one run with others of its font: black
// glyphs darken what is under them alone, so that drawn in one call (even
// as two passes over all the glyphs, as subpixel glyphs may be drawn) they
// give each pixel what they give it one text after the other.
bool mergesWith(const SLegendStep& step, const SLegendStep* first)
{
    if (step.kind != SLegendStep::TEXT || step.shaped.run.isEmpty() || step.color.red() != 0
        || step.color.green() != 0 || step.color.blue() != 0)
        return false;
    return !first
           || (step.look == first->look && step.color == first->color
               && step.shaped.run.rawFont() == first->shaped.run.rawFont());
}

// Draws the texts from `from` on that merge with it in one glyph run;
// returns the index after the last one drawn.
int drawMerged(QPainter* painter, const SLegendCalls& calls, int from, const QPen& savedPen, int most)
{
    const SLegendStep& first = calls.steps.at(from);
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    int end = from;
    for (; end < calls.steps.size(); ++end) {
        const SLegendStep& step = calls.steps.at(end);
        if (step.hidden)
            continue;
        if (!mergesWith(step, &first))
            break;
        const QVector<quint32> indexes = step.shaped.run.glyphIndexes();
        if (!glyphs.isEmpty() && glyphs.size() + indexes.size() > most)
            break;
        glyphs += indexes;
        const QPointF at(step.baseline);
        for (const QPointF& p : step.shaped.run.positions())
            positions.append(p + at);
    }
    QGlyphRun run;
    run.setRawFont(first.shaped.run.rawFont());
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->setPen(textPen(savedPen, first.color));
    useFont(painter, calls.fonts.at(first.look));
    painter->drawGlyphRun(QPointF(0, 0), run);
    ++g_nDrawnCalls;
    return end;
}

} // namespace

void CLegendPainter::drawEachCall(bool each)
{
    g_bEachCallDrawn = each;
}

int CLegendPainter::drawnCalls()
{
    return g_nDrawnCalls;
}

std::shared_ptr<const SLegendCalls> CLegendPainter::layOut(const QVector<CAnnotationColormap*>& legends,
                                                           QPainter* painter)
{
    std::shared_ptr<SLegendCalls> calls = beginLayOut(painter);
    layOutSome(*calls, legends, 0, painter, nullptr);
    endLayOut(*calls, painter);
    return calls;
}

namespace {

qint64 g_nLayOuts = 0;

// Whether the painter's engine leaves calls out and draws texts from their
// layouts: where the picture is pixels, unlike a recording or a vector file,
// which keep every call and its texts as text.
bool drawsEachCall(const QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    const bool pixels = engine && (engine->type() == QPaintEngine::Raster || engine->type() == QPaintEngine::OpenGL2);
    return g_bEachCallDrawn || !pixels;
}

} // namespace

qint64 CLegendPainter::layOuts()
{
    return g_nLayOuts;
}

std::shared_ptr<SLegendCalls> CLegendPainter::beginLayOut(QPainter* painter)
{
    ++g_nLayOuts;
    auto calls = std::make_shared<SLegendCalls>();
    if (const QPaintDevice* device = painter->device()) {
        calls->dpiX = device->logicalDpiX();
        calls->dpiY = device->logicalDpiY();
    }
    calls->registrations = DrawableManager()->registrationCount();
    calls->removals = DrawableManager()->removalCount();
    calls->scale = Preferences()->m_dImageScale;
    calls->selectColor = Preferences()->m_selectColor;
    calls->pen = painter->pen();
    calls->brush = painter->brush();
    calls->font = painter->font();
    calls->hints = painter->renderHints();
    calls->direction = painter->layoutDirection();
    calls->each = drawsEachCall(painter);
    return calls;
}

int CLegendPainter::layOutSome(SLegendCalls& calls, const QVector<CAnnotationColormap*>& legends, int from,
                               QPainter* painter, const std::function<bool()>& enough)
{
    if (shapedTexts().size() >= 50000)
        shapedTexts().clear();
    if (from == 0)
        calls.steps.reserve(legends.size() * 5);
    SFontChoice font;
    CSiblingPlaces places;
    int i = from;
    while (i < legends.size()) {
        appendSteps(*legends.at(i++), painter, calls.pen, calls, font, calls.each);
        if (enough && enough())
            break;
    }
    painter->setFont(calls.font);
    return i;
}

void CLegendPainter::endLayOut(SLegendCalls& calls, QPainter* painter)
{
    calls.transform = painter->deviceTransform();
    calls.opacity = painter->opacity();
    calls.mode = painter->compositionMode();
    if (!calls.each && paintsOverExactly(painter))
        hideCovered(calls);
    calls.merge = !calls.each && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

CLegendPainter::Change_e CLegendPainter::changeSince(const SLegendCalls& calls,
                                                    const QVector<CAnnotationColormap*>& legends, QPainter* painter)
{
    // The painter's state and the preferences the layout began and ended
    // from, then each legend font resolving as it did, then the legends.
    const QPaintDevice* device = painter->device();
    if (calls.manyFonts || !device || calls.dpiX != device->logicalDpiX() || calls.dpiY != device->logicalDpiY()
        || calls.scale != Preferences()->m_dImageScale || calls.selectColor != Preferences()->m_selectColor
        || calls.pen != painter->pen() || calls.brush != painter->brush() || !sameFont(calls.font, painter->font())
        || calls.hints != painter->renderHints() || calls.direction != painter->layoutDirection()
        || calls.each != drawsEachCall(painter) || calls.transform != painter->deviceTransform()
        || calls.opacity != painter->opacity() || calls.mode != painter->compositionMode())
        return INPUTS;
    bool resolves = true;
    const QFont saved = painter->font();
    for (const auto& [given, font] : calls.resolved) {
        painter->setFont(scaled(given, calls.scale));
        if (!sameFont(painter->font(), font)) {
            resolves = false;
            break;
        }
    }
    if (!calls.resolved.isEmpty())
        painter->setFont(saved);
    if (!resolves)
        return INPUTS;
    CInputsCheck check(calls);
    const int n = calls.inputs.size();
    if (n == legends.size()) {
        // The drawables' part first, then the legends' own, each pass
        // reading objects of one kind, those of the next legends asked for
        // meanwhile.
        constexpr int AHEAD = 8;
        bool same = true;
        for (int i = 0; same && i < n; ++i) {
            const SLegendInputs& in = calls.inputs.at(i);
            const CAnnotationColormap* legend = legends.at(i);
            if (i + AHEAD < n && check.keeps(calls.inputs.at(i + AHEAD)))
                prefetchDrawable(calls.inputs.at(i + AHEAD).drawable);
            same = legend == in.legend
                   && drawableHasInputs(check.keeps(in) ? in.drawable : check.drawable(*legend, nullptr), in, check);
        }
        for (int i = 0; same && i < n; ++i) {
            if (i + AHEAD < n)
                prefetchLegend(legends.at(i + AHEAD));
            same = legendHasInputs(*legends.at(i), calls.inputs.at(i), check);
        }
        if (same)
            return NONE;
    }
    // Those that draw, in their order: a legend that draws nothing makes no
    // call, and whether one draws is not a matter of its layout. Walked
    // beside the inputs, a legend found where it was read knows its
    // drawable without a lookup.
    int j = 0;
    const auto nextDrawn = [&] {
        while (j < n && !calls.inputs.at(j).shown)
            ++j;
    };
    for (const CAnnotationColormap* legend : legends) {
        if (j < n && calls.inputs.at(j).legend == legend) {
            if (check.draws(*legend, &calls.inputs.at(j)) != calls.inputs.at(j).shown)
                return LEGENDS;
            ++j;
            continue;
        }
        if (!check.draws(*legend, nullptr))
            continue;
        nextDrawn();
        if (j == n || calls.inputs.at(j).legend != legend)
            return LEGENDS;
        ++j;
    }
    nextDrawn();
    return j == n ? INPUTS : LEGENDS;
}

bool CLegendPainter::sameCalls(const SLegendCalls& a, const SLegendCalls& b)
{
    if (a.steps.size() != b.steps.size() || a.each != b.each || a.merge != b.merge || a.hints != b.hints || a.direction != b.direction
        || a.pen != b.pen || a.brush != b.brush || a.font != b.font || a.pens != b.pens || a.brushes != b.brushes
        || a.fonts != b.fonts || a.pixmaps.size() != b.pixmaps.size())
        return false;
    for (int i = 0; i < a.pixmaps.size(); ++i)
        if (a.pixmaps.at(i).cacheKey() != b.pixmaps.at(i).cacheKey())
            return false;
    for (int i = 0; i < a.steps.size(); ++i) {
        const SLegendStep& s = a.steps.at(i);
        const SLegendStep& t = b.steps.at(i);
        if (s.kind != t.kind || s.hidden != t.hidden || s.look != t.look || s.brush != t.brush || s.rect != t.rect
            || s.baseline != t.baseline || s.color != t.color || s.text != t.text
            || s.shaped.run.isEmpty() != t.shaped.run.isEmpty())
            return false;
    }
    // The same texts in the same fonts on the same device lay out alike.
    return true;
}

int CLegendPainter::paintCalls(const SLegendCalls& calls, QPainter* painter, int from,
                               const std::function<bool()>& enough)
{
    const QFont savedFont = painter->font();
    const QBrush savedBrush = painter->brush();
    const QPen savedPen = painter->pen();
    // Cut into slices, the merged runs are shorter so that each slice
    // stays short (the rasteriser blends some 80 glyphs a millisecond, and
    // a slice ends after a run); a run of black glyphs gives the same pixels
    // however cut.
    const int most = enough ? MERGED_GLYPHS / 16 : MERGED_GLYPHS;
    int i = from;
    while (i < calls.steps.size()) {
        const SLegendStep& step = calls.steps.at(i);
        if (step.hidden) {
            ++i;
            continue;
        }
        if (calls.merge && mergesWith(step, nullptr)) {
            i = drawMerged(painter, calls, i, calls.pen, most);
        } else {
            drawStep(painter, calls, step, calls.pen);
            ++i;
        }
        if (enough && enough())
            break;
    }
    painter->setFont(savedFont);
    painter->setBrush(savedBrush);
    painter->setPen(savedPen);
    return i;
}

int CLegendPainter::callCount(const SLegendCalls& calls)
{
    return calls.steps.size();
}

void CLegendPainter::startFrom(const SLegendCalls& calls, QPainter* painter)
{
    painter->setPen(calls.pen);
    painter->setBrush(calls.brush);
    painter->setFont(calls.font);
    painter->setRenderHints(painter->renderHints(), false);
    painter->setRenderHints(calls.hints);
    painter->setLayoutDirection(calls.direction);
}

void CLegendPainter::renderLegends(const QVector<CAnnotationColormap*>& legends, QPainter* painter)
{
    g_nDrawnCalls = 0;
    const std::shared_ptr<const SLegendCalls> calls = layOut(legends, painter);
    paintCalls(*calls, painter, 0, nullptr);
}

bool CLegendPainter::Modify(CAnnotationColormap& legend, IRedrawable* view)
{
    Q_UNUSED(view); // the dialog refreshes the view through the widget manager
    IDrawable* d = legend.m_nDrawableId == -1 ? nullptr : DrawableManager()->getDrawable(legend.m_nDrawableId);
    ISelectable* selectable = d ? d->getSelectable() : nullptr;
    if (!selectable)
        return false;
    ISimulation* simulation = SimulationManager()->getSimulation(selectable->getSimulationId());
    if (!simulation)
        return false;
    const qint64 v = selectable->getViewId();
    const qint64 sim = selectable->getSimulationId();
    if (simulation->getViewGlobalLegend(v, false) == &legend) {
        for (ISelectable* visible : SelectableManager()->getVisibleSelectableList(v, sim, -2))
            visible->setIsSelected(true);
    } else {
        SelectableManager()->selectOnly(v, sim, selectable);
    }
    CColormapDialog dialog(nullptr);
    dialog.setViewSimulationId(v, sim, false);
    dialog.openInLegend();
    return dialog.exec() == QDialog::Accepted;
}
