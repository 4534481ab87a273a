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
#include <QPainter>

#include <algorithm>
#include <cmath>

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

// Draws the text with its top at the rectangle's top-left corner, so that it
// stands inside the line the layout gave it.
void drawTextAt(QPainter* painter, const QRect& rect, const QString& text)
{
    painter->drawText(QPoint(rect.left(), rect.top() + QFontMetrics(painter->font()).ascent()), text);
}

void drawFrameSides(QPainter* painter, const QRect& frame)
{
    painter->drawLine(frame.topLeft(), frame.topRight());
    painter->drawLine(frame.topRight(), frame.bottomRight());
    painter->drawLine(frame.bottomRight(), frame.bottomLeft());
    painter->drawLine(frame.bottomLeft(), frame.topLeft());
}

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
    const double value =
        n == 1 ? (minimum + maximum) * 0.5 : minimum + double(i) / double(n - 1) * (maximum - minimum);
    return QString::number(value, legend.m_nNumericalFormat != 0 ? 'E' : 'f', int(legend.m_nFloatingPoint));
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
    const QVector<ISelectable*> same =
        SelectableManager()->getSelectableList(s->getViewId(), s->getSimulationId(), s->getMask(), false);
    const int k = same.indexOf(s);
    return same.size() >= 2 && k >= 0 ? QStringLiteral("%1 %2").arg(name).arg(k + 1) : name;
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
        tw = metrics.horizontalAdvance(title);
    }
    legend.m_sSubTitleShown = legend.m_sSubTitle.isEmpty() ? automaticSubtitle(d) : legend.m_sSubTitle;
    int sh = 0, sw = 0;
    if (legend.m_bSubTitleVisible) {
        const QFontMetrics metrics(legend.m_fontSubTitle);
        sh = metrics.height();
        sw = metrics.horizontalAdvance(legend.m_sSubTitleShown);
    }
    const QFontMetrics labelMetrics(legend.m_fontLabel);
    const int lh = legend.m_bLabelVisible ? labelMetrics.height() : 0;
    const int gap = legend.m_bLabelVisible ? 5 : 0;
    const qint64 n = legend.m_nLabelCount;
    int lw = 0;
    if (legend.m_bLabelVisible)
        for (qint64 i = 0; i < n; ++i)
            lw = std::max(lw, labelMetrics.horizontalAdvance(labelText(legend, i, n, range.x(), range.y())) + 3);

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
    IDrawable* d = legend.m_nDrawableId == -1 ? nullptr : DrawableManager()->getDrawable(legend.m_nDrawableId);
    if (!d)
        return;
    if (legend.m_bUpdateSize)
        legend.UpdateSize();
    if (!hasKnownVariable(d) || d->getGeometricColor())
        return;

    const QPointF range = d->getColormapRange();
    const CColormap colormap = d->getColormap();
    const QString title = titleText(legend, d);
    const double k = Preferences()->m_dImageScale;

    const QFont savedFont = painter->font();
    const QBrush savedBrush = painter->brush();
    const QPen savedPen = painter->pen();
    painter->setFont(scaled(savedFont, k));

    const bool selected = legend.m_bHighlighted && legend.isVisible();
    QPen framePen = savedPen;
    framePen.setWidthF(savedPen.widthF() * k);
    framePen.setStyle(Qt::SolidLine);
    framePen.setColor(selected ? Preferences()->m_selectColor : legend.m_brushBackground.color());
    const QRect frame = scaled(legend.m_rectFrame, k);
    if (legend.m_bBackground) {
        painter->setPen(framePen);
        painter->setBrush(legend.m_brushBackground);
        painter->drawRect(frame);
    }
    if ((legend.m_bOutline && !legend.m_bBackground) || selected) {
        painter->setPen(framePen);
        drawFrameSides(painter, frame);
    }

    const QRect bar = scaled(legend.m_rectBar, k);
    const qint64 length = qint64(k * (bar.bottom() - bar.top() + 1));
    const QPixmap pixmap = colormap.getPixmap(length);
    if (!pixmap.isNull())
        painter->drawPixmap(bar, pixmap);

    QPen textPen = savedPen;
    textPen.setWidthF(savedPen.widthF() * k);
    textPen.setStyle(Qt::SolidLine);
    if (legend.m_bTitleVisible) {
        textPen.setColor(legend.m_colorTitle);
        painter->setPen(textPen);
        painter->setFont(scaled(legend.m_fontTitle, k));
        drawTextAt(painter, scaled(legend.m_rectTitle, k), title);
    }
    if (legend.m_bSubTitleVisible) {
        textPen.setColor(legend.m_colorSubTitle);
        painter->setPen(textPen);
        painter->setFont(scaled(legend.m_fontSubTitle, k));
        drawTextAt(painter, scaled(legend.m_rectSubTitle, k), legend.m_sSubTitleShown);
    }
    if (legend.m_bLabelVisible) {
        textPen.setColor(legend.m_colorLabel);
        painter->setPen(textPen);
        painter->setFont(scaled(legend.m_fontLabel, k));
        const qint64 n = legend.m_listLabelRect.size();
        for (qint64 i = 0; i < n; ++i)
            drawTextAt(painter, scaled(legend.m_listLabelRect.at(int(i)), k),
                       labelText(legend, i, n, range.x(), range.y()));
    }

    painter->setFont(savedFont);
    painter->setBrush(savedBrush);
    painter->setPen(savedPen);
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
