// A slider over a floating-point range with any fixed number of ordered handles
// and an optional range bar.
#include "widgets/multiplehandleslider.h"

#include "widgets/rangehandle.h"
#include "widgets/sliderhandle.h"
#include "widgets/sliderproxy.h"

#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Equal within a relative 1e-12, or an absolute 1e-12 when either is zero.
bool nearlyEqual(double a, double b)
{
    // With a zero operand the relative test below would compare against 0 and accept nothing but
    // exact equality.
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    // Multiplying avoids a division. For 100 and 100.001 the left side is about 1e9, far above
    // 100, so they differ; a gap of 1e-11 gives about 10 and passes.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

// Spreads the handles evenly over the initial range from 0 to 100: three of them start at 0, 50
// and 100.
CMultipleHandleSlider::CMultipleHandleSlider(qint64 count, QWidget* parent)
    : QSlider(parent),
      m_bSilent(false),
      m_dMin(0.0),
      m_dMax(100.0),
      m_bFixedRange(false),
      m_bIsFlip(true),
      m_bInteger(false),
      m_pRangeHandle(nullptr),
      m_pStyleProxy(new CSliderProxy())
{
    for (qint64 i = 0; i < count; ++i) {
        m_handles.append(new CSliderHandle(this, i));
        // A single handle divides 0 by 0; the NaN lands on the minimum.
        m_handles.last()->setValue(double(i) / double(count - 1) * 100.0);
    }
    // QWidget::setStyle does not take ownership, so the proxy stays with the slider and the
    // destructor deletes it.
    setStyle(m_pStyleProxy);
    setAcceptDrops(true);
    // Shrinks the base slider's own handle to nothing, leaving the child handles as the visible
    // ones.
    setStyleSheet(QStringLiteral(
        "QSlider::handle:horizontal {border: 0px solid #5c5c5c; width: 0px; margin: 0px 0;} "
        "QSlider::handle:vertical {border: 0px solid #5c5c5c; height: 0px; margin: 0px 0;}"));
}

CMultipleHandleSlider::~CMultipleHandleSlider()
{
    // The widget must not keep a style that is gone.
    setStyleSheet(QString());
    // A null style puts the widget back on the application's style, after which the proxy can be
    // deleted.
    setStyle(nullptr);
    delete m_pStyleProxy;
}

qint64 CMultipleHandleSlider::sliderLength() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

// A 200-pixel slider with three handles leaves 200 - 48 = 152 pixels. The result is zero or
// negative when the slider is too short for its handles.
qint64 CMultipleHandleSlider::handleTravel() const
{
    return sliderLength() - 16 * handleCount();
}

void CMultipleHandleSlider::setRange(const QPointF& range)
{
    // Written as a negation so that a NaN end is refused as well.
    if (!(range.x() < range.y()))
        return;
    m_dMin = range.x();
    m_dMax = range.y();
    refreshSlider();
}

void CMultipleHandleSlider::setHandleValue(qint64 index, double value)
{
    const qint64 n = handleCount();
    if (index < 0 || index >= n)
        return;
    // The range is widened before the value is set, so the handle can take it: with a range of 0
    // to 100, giving the first handle -20 makes the range -20 to 100. A single handle is both
    // first and last and can widen either end.
    if (!m_bFixedRange) {
        if (index == 0 && value < m_dMin && value < m_dMax) {
            m_dMin = value;
            refreshSlider();
        }
        if (index == n - 1 && value > m_dMax && value > m_dMin) {
            m_dMax = value;
            refreshSlider();
        }
    }
    CSliderHandle* handle = m_handles[index];
    handle->setValue(value);
    // The negated equality also signals a requested NaN, which equals nothing.
    if (!m_bSilent && !(handle->m_dValue == value))
        emit HandleChanged(index, value);
    if (m_pRangeHandle)
        m_pRangeHandle->refreshHandle();
}

double CMultipleHandleSlider::getHandleValue(qint64 index) const
{
    if (index < 0)
        return m_dMin;
    if (index < handleCount())
        return m_handles[index]->m_dValue;
    return m_dMax;
}

void CMultipleHandleSlider::setIsFlip(bool flip)
{
    m_bIsFlip = flip;
    refreshSlider();
}

void CMultipleHandleSlider::setRangeHandle(qint64 first, qint64 second)
{
    const qint64 n = handleCount();
    if (first == second || first < 0 || second < 0 || first >= n || second >= n)
        return;
    if (m_pRangeHandle) {
        m_pRangeHandle->setHandles(QPoint(int(first), int(second)));
    } else {
        m_pRangeHandle = new CRangeHandle(this, first, second);
        m_pRangeHandle->refreshHandle();
        // A child made after its parent was shown stays hidden unless told.
        m_pRangeHandle->show();
    }
    // The bar goes beneath its siblings, so a handle that overlaps it stays visible and gets the
    // mouse press.
    m_pRangeHandle->lower();
}

// At most one thing is active at a time: marking a handle clears the other handles and the bar. An
// index that no handle has leaves nothing active.
void CMultipleHandleSlider::activeHandle(qint64 index)
{
    for (CSliderHandle* handle : qAsConst(m_handles))
        handle->m_bActive = handle->m_nIndex == index;
    if (m_pRangeHandle)
        m_pRangeHandle->m_bActive = false;
}

void CMultipleHandleSlider::activeRangeHandle()
{
    // eventHandleMoved looks for an active handle before it turns to the bar, so a flag left on a
    // handle would take over the bar's drag.
    for (CSliderHandle* handle : qAsConst(m_handles))
        handle->m_bActive = false;
    if (m_pRangeHandle)
        m_pRangeHandle->m_bActive = true;
}

void CMultipleHandleSlider::refreshSlider()
{
    for (CSliderHandle* handle : qAsConst(m_handles))
        handle->refreshHandle();
    if (m_pRangeHandle)
        m_pRangeHandle->refreshHandle();
}

void CMultipleHandleSlider::shrinkRange()
{
    if (m_bFixedRange || m_handles.isEmpty())
        return;
    const double a = m_handles.first()->m_dValue;
    const double b = m_handles.last()->m_dValue;
    if (nearlyEqual(a, m_dMin) && nearlyEqual(b, m_dMax))
        return;
    // Handles sharing one value would leave a range without width, so the range then stays.
    // Handles at 20 and 70 in a range of 0 to 100 make it 20 to 70 and now sit at its ends.
    if (a < b) {
        m_dMin = a;
        m_dMax = b;
        refreshSlider();
    }
}

void CMultipleHandleSlider::mouseReleased()
{
    // The index -1 stands for the end of a drag without naming a handle; mouseReleaseEvent sends
    // the handle's own index instead.
    if (!m_bSilent)
        emit HandleReleased(-1);
}

// Has to use the same coordinates as alongParent, because valueAt works with the difference of the
// two; hence 0 without a parent.
qint64 CMultipleHandleSlider::ownPosition() const
{
    if (!parentWidget())
        return 0;
    return orientation() == Qt::Horizontal ? pos().x() : pos().y();
}

qint64 CMultipleHandleSlider::alongParent(const QPoint& globalPos) const
{
    // A slider without a parent measures in its own coordinates (P = 0).
    const QPoint p = parentWidget() ? parentWidget()->mapFromGlobal(globalPos) : mapFromGlobal(globalPos);
    return orientation() == Qt::Horizontal ? p.x() : p.y();
}

void CMultipleHandleSlider::eventHandleMoved()
{
    eventHandleMoved(QCursor::pos());
}

void CMultipleHandleSlider::eventHandleMoved(const QPoint& globalPos)
{
    CSliderHandle* handle = nullptr;
    for (CSliderHandle* h : qAsConst(m_handles)) {
        if (h->m_bActive) {
            handle = h;
            break;
        }
    }
    if (!handle) {
        eventRangeHandleMoved(globalPos);
        return;
    }

    const qint64 i = handle->m_nIndex;
    const qint64 n = handleCount();
    // Truncation goes towards zero, so 3.9 becomes 3 and -3.9 becomes -3. It comes before the
    // clamping, so a neighbour's fractional value still holds as a limit.
    double v = valueAt(i, alongParent(globalPos), ownPosition());
    if (m_bInteger)
        v = std::trunc(v);

    // The neighbours' values bound the handle, and the range bounds the outermost ones. Two
    // handles may share a value but not pass each other.
    const double lower = i > 0 ? m_handles[i - 1]->m_dValue : m_dMin;
    const double upper = i < n - 1 ? m_handles[i + 1]->m_dValue : m_dMax;
    if (v < lower)
        v = lower;
    if (v > upper)
        v = upper;

    handle->setValue(v);
    if (m_pRangeHandle && (m_pRangeHandle->m_nFirst == i || m_pRangeHandle->m_nSecond == i))
        m_pRangeHandle->refreshHandle();
    if (!m_bSilent)
        emit HandleChanged(i, v);
}

// a and b are the slot positions of handle i at the minimum and the maximum. They shift by 16
// pixels per handle, so handles with equal values sit side by side. Flipped, the minimum lies at
// the right or bottom: with length 200, two handles, i = 0 and origin 0, a is 184 and b is 16, so
// c = 108 gives (100 - 184) / (16 - 184) = 0.5, the middle of the range.
double CMultipleHandleSlider::valueAt(qint64 i, qint64 c, qint64 origin) const
{
    const qint64 n = handleCount();
    const qint64 length = sliderLength();
    const qint64 a = m_bIsFlip ? origin + length - 16 - 16 * i : origin + 16 * i;
    const qint64 b = m_bIsFlip ? origin + 16 * n - 16 * i - 16 : origin + length - 16 * n + 16 * i;
    return m_dMin + double(c - 8 - a) / double(b - a) * (m_dMax - m_dMin);
}

void CMultipleHandleSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Without any travel, valueAt would divide by zero or run backwards.
    if (event->button() != Qt::LeftButton || m_handles.isEmpty() || !(m_dMin < m_dMax) || handleTravel() <= 0)
        return;
    // As a press on a handle does, the press leaves the slider without the
    // keyboard focus, whose keys would step the base's own value.
    clearFocus();
    const bool horizontal = orientation() == Qt::Horizontal;
    const qint64 c = horizontal ? event->pos().x() : event->pos().y();
    CSliderHandle* nearest = nullptr;
    qint64 distance = 0;
    for (CSliderHandle* handle : qAsConst(m_handles)) {
        const qint64 centre = (horizontal ? handle->x() : handle->y()) + 8;
        // The comparison is strict, so of two equally near handles the one with the lower index
        // moves. The 8 is half a handle's slot.
        if (!nearest || std::llabs(centre - c) < distance) {
            nearest = handle;
            distance = std::llabs(centre - c);
        }
    }
    const qint64 i = nearest->m_nIndex;
    const double current = nearest->m_dValue;
    // The press position is in the slider's own coordinates, hence the origin 0, unlike in a drag.
    const double pressed = valueAt(i, c, 0);
    double page = (m_dMax - m_dMin) / 10.0;
    // A whole-number slider moves by at least 1: a range of 0 to 5 has a tenth of 0.5, which
    // truncates to 0.
    if (m_bInteger)
        page = std::max(1.0, std::trunc(page));
    // In a range of 0 to 100 with the handle at 20, a press at 75 moves it to 30, but a press at
    // 25 stops at 25.
    double v = pressed > current ? std::min(current + page, pressed) : std::max(current - page, pressed);
    if (m_bInteger)
        v = std::trunc(v);
    const double lower = i > 0 ? m_handles[i - 1]->m_dValue : m_dMin;
    const double upper = i < handleCount() - 1 ? m_handles[i + 1]->m_dValue : m_dMax;
    v = std::min(std::max(v, lower), upper);
    // The handle counts as the one moved: the release ends its step.
    activeHandle(i);
    if (v == current)
        return;
    nearest->setValue(v);
    if (m_pRangeHandle && (m_pRangeHandle->m_nFirst == i || m_pRangeHandle->m_nSecond == i))
        m_pRangeHandle->refreshHandle();
    if (!m_bSilent)
        emit HandleChanged(i, v);
}

void CMultipleHandleSlider::eventRangeHandleMoved()
{
    eventRangeHandleMoved(QCursor::pos());
}

// Moves both joined handles by one offset. The distance is measured from the press position, not
// from the previous step, so truncated or limited steps do not add up over a long drag.
void CMultipleHandleSlider::eventRangeHandleMoved(const QPoint& globalPos)
{
    if (!m_pRangeHandle || !m_pRangeHandle->m_bActive)
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    qint64 d = horizontal ? globalPos.x() - m_pRangeHandle->m_pressPos.x()
                          : globalPos.y() - m_pRangeHandle->m_pressPos.y();
    // On a flipped slider larger coordinates mean smaller values.
    if (m_bIsFlip)
        d = -d;
    double delta = (m_dMax - m_dMin) * double(d) / double(handleTravel());
    if (m_bInteger)
        delta = std::trunc(delta);

    const qint64 n = handleCount();
    const qint64 f = m_pRangeHandle->m_nFirst;
    const qint64 g = m_pRangeHandle->m_nSecond;
    const double vf = getHandleValue(f);
    const double vg = getHandleValue(g);
    const double p0 = m_pRangeHandle->m_dPressValue;
    // The second handle's starting value is rebuilt from the first one's value at the press and
    // the present gap, which the common offset preserves.
    const double g0 = p0 + (vg - vf);

    double o;
    if (delta < 0.0) {
        // The other joined handle is no obstacle, since it moves along; in its place the end of
        // the range is the limit.
        const auto lowerLimit = [&](qint64 k, qint64 other) {
            if (k - 1 == other || k <= 0)
                return m_dMin;
            if (k > n)
                return m_dMax;
            return getHandleValue(k - 1);
        };
        // The largest of three negative or zero offsets is the shortest way down. With handles at
        // 20 and 40 in a range of 0 to 100, a delta of -30 meets the limits -20 and -40, so the
        // pair moves by -20 to 0 and 20.
        o = std::max({lowerLimit(f, g) - p0, delta, lowerLimit(g, f) - g0});
    } else {
        const auto upperLimit = [&](qint64 k, qint64 other) {
            if (k + 1 == other)
                return m_dMax;
            if (k < -1)
                return m_dMin;
            if (k + 1 < n)
                return getHandleValue(k + 1);
            return m_dMax;
        };
        // The mirror case: from 20 and 40, a delta of 70 meets the limits 80 and 60, so the pair
        // stops at 80 and 100 with its gap intact.
        o = std::min({delta, upperLimit(f, g) - p0, upperLimit(g, f) - g0});
    }

    m_handles[f]->setValue(p0 + o);
    m_handles[g]->setValue(g0 + o);
    m_pRangeHandle->refreshHandle();
    if (!m_bSilent) {
        emit HandleChanged(f, p0 + o);
        emit HandleChanged(g, g0 + o);
    }
}

void CMultipleHandleSlider::mouseReleaseEvent(QMouseEvent* event)
{
    for (CSliderHandle* handle : qAsConst(m_handles)) {
        handle->show();
        const bool wasActive = handle->m_bActive;
        // The flag is cleared before the signal, so a slot that looks at the handle already finds
        // it inactive.
        handle->m_bActive = false;
        if (wasActive && !m_bSilent)
            emit HandleReleased(handle->m_nIndex);
    }
    if (m_pRangeHandle) {
        m_pRangeHandle->show();
        m_pRangeHandle->m_bActive = false;
    }
    event->accept();
}

void CMultipleHandleSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's default handling calls mousePressEvent, so the second press of a double click can
    // also step the nearest handle before the range shrinks.
    QSlider::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        shrinkRange();
}

void CMultipleHandleSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    // Handle and bar positions are pixels derived from the slider's length, so they are placed
    // anew after each resize.
    refreshSlider();
}
