// Tests of the multi-handle sliders (range, range-with-current and single),
// the value slider and the switch button, driven by real mouse events through
// the application and compared with reference images.

#include "support/imagecompare.h"
#include "widgets/multiplehandleslider.h"
#include "widgets/rangecurrentslider.h"
#include "widgets/rangehandle.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"
#include "widgets/sliderhandle.h"
#include "widgets/sliderwithvalue.h"
#include "widgets/switchbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A horizontal slider 216 pixels wide (184 pixels of travel for two handles)
// at (10, 10) in a shown parent window.
template <class TSlider>
struct SSliderWindow
{
    // Owns the whole tree: the slider is a child of this window, so the raw pointer below is valid
    // only as long as the window is, and nothing deletes it separately.
    std::unique_ptr<QWidget> window;
    TSlider* slider;

    // The window is 20 pixels longer than the slider, which leaves a margin of 10 at both ends.
    // Positions in the tests are slider coordinates, so the margin does not enter their sums.
    explicit SSliderWindow(int length = 216, Qt::Orientation orientation = Qt::Horizontal)
        : window(new QWidget)
    {
        window->resize(orientation == Qt::Horizontal ? length + 20 : 60, orientation == Qt::Horizontal ? 40 : length + 20);
        slider = new TSlider(window.get());
        slider->setOrientation(orientation);
        if (orientation == Qt::Horizontal)
            slider->setGeometry(10, 10, length, 20);
        else
            slider->setGeometry(10, 10, 20, length);
        // Shown last, so orientation and geometry are settled first. Whatever a test adds to the
        // slider afterwards, such as a range bar, is made on a slider that is already visible.
        window->show();
    }
};

// Gives the top left corner of the handle in slider coordinates. The centre is 8 pixels further
// along, as handles are 16 x 16.
QPoint handlePos(CMultipleHandleSlider* slider, int index)
{
    return slider->m_handles[index]->pos();
}

// A left-button drag as the window system delivers it: the press and the
// moves go to the pressed widget, every event passes the application's filters.
void pressOn(QWidget* widget, QPoint local)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, local);
}

// The target is given in slider coordinates because the pressed handle or bar moves during a drag,
// so a point relative to it would shift between two calls.
void moveTo(QWidget* pressed, QPoint sliderPoint, QWidget* slider)
{
    const QPoint global = slider->mapToGlobal(sliderPoint);
    // A move is caused by no button, hence NoButton, while the held left button appears in the
    // button state. Both the local and the global position are filled in, so the two agree for
    // whichever one a receiver reads.
    QMouseEvent move(QEvent::MouseMove, pressed->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Delivery is synchronous: values and signal counts can be checked as soon as this returns.
    QApplication::sendEvent(pressed, &move);
}

void releaseOn(QWidget* widget, QPoint local)
{
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, local);
}

// Drags handle i so that the cursor ends at x (slider coordinates, mid height).
void dragHandleTo(CMultipleHandleSlider* slider, int index, int x)
{
    // The press at (8, 8) takes the handle by its centre, so its left edge ends at x - 8. On an
    // unflipped two-handle slider, x = 54 puts handle 0 at 46 of 184 pixels, a quarter of the
    // range.
    CSliderHandle* handle = slider->m_handles[index];
    pressOn(handle, QPoint(8, 8));
    moveTo(handle, QPoint(x, 10), slider);
    releaseOn(handle, QPoint(8, 8));
}

// Collects one argument of each recorded emission, in order of emission. Argument 0 is the value
// for the signals named after a value; HandleChanged carries the handle index first, so its value
// is argument 1.
QList<double> doubles(const QSignalSpy& spy, int argument = 0)
{
    QList<double> values;
    for (const QList<QVariant>& call : spy)
        values << call.at(argument).toDouble();
    return values;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row. The tests build their
// own widgets, so no slider state passes from one to the next.
class TestSliders : public QObject
{
    Q_OBJECT

private slots:
    void handlePlacement_data();
    void handlePlacement();
    void newSliderDefaults();
    void dragStopsAtTheNeighbour();
    void grooveClickSteps_data();
    void grooveClickSteps();
    void dragValue_data();
    void dragValue();
    void doubleClickShrinksRange_data();
    void doubleClickShrinksRange();
    void setHandleValueAndTheRange_data();
    void setHandleValueAndTheRange();
    void silentSliderSignalsNothing();
    void rangeBarDrag_data();
    void rangeBarDrag();
    void rangeBarPlacement();
    void rangeCurrentSliderSignals();
    void singleSliderSignals();
    void sliderImages();
    void valueSliderTooltip();
    void switchButton_data();
    void switchButton();
};

void TestSliders::handlePlacement_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("flip");
    // Expected coordinates along the slider for values 0 and 100. The far position is 200 because
    // the 16 pixel handle must still fit into 216; flipping swaps the two ends.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("horizontal, flipped: minimum at the right") << int(Qt::Horizontal) << true << 200 << 0;
    QTest::newRow("horizontal, not flipped") << int(Qt::Horizontal) << false << 0 << 200;
    QTest::newRow("vertical, flipped: minimum at the bottom") << int(Qt::Vertical) << true << 200 << 0;
    QTest::newRow("vertical, not flipped") << int(Qt::Vertical) << false << 0 << 200;
}

void TestSliders::handlePlacement()
{
    QFETCH(int, orientation);
    QFETCH(bool, flip);
    QFETCH(int, first);
    QFETCH(int, second);
    SSliderWindow<CRangeSlider> w(216, Qt::Orientation(orientation));
    w.slider->setIsFlip(flip);
    // These two pick the coordinate along the slider and the one across it, so one set of checks
    // serves both orientations.
    const auto along = [&](QPoint p) { return orientation == Qt::Horizontal ? p.x() : p.y(); };
    const auto across = [&](QPoint p) { return orientation == Qt::Horizontal ? p.y() : p.x(); };
    QCOMPARE(along(handlePos(w.slider, 0)), first);
    QCOMPARE(along(handlePos(w.slider, 1)), second);
    // Across the slider the handle starts at the edge, although the slider is 20 pixels thick and
    // the handle only 16.
    QCOMPARE(across(handlePos(w.slider, 0)), 0);
    QCOMPARE(w.slider->m_handles[0]->size(), QSize(16, 16));
    QCOMPARE(w.slider->m_handles[1]->toolTip(), QStringLiteral("100"));

    // A middle value lands on 16 i + trunc(S f) from the minimum's end.
    w.slider->setHandleValue(0, 33.3);
    // 184 * 0.333 is 61.27, truncated to 61. Unflipped, the handle's near edge is at 61; flipped,
    // the same distance is counted from the other end: 216 - 61 - 16 = 139.
    const int q = int(184 * 0.333);
    QCOMPARE(along(handlePos(w.slider, 0)), flip ? 216 - q - 16 : q);
    QCOMPARE(w.slider->m_handles[0]->toolTip(), QStringLiteral("33.3"));

    // A resize places the handles again.
    if (orientation == Qt::Horizontal)
        w.slider->resize(116, 20);
    else
        w.slider->resize(20, 116);
    // At length 116 the travel is 116 - 32 = 84, so handle 1 at its maximum sits at 16 + 84 = 100,
    // or at 0 when flipped. No value was set after the resize, so the resize alone has to move it.
    QCOMPARE(along(handlePos(w.slider, 1)), flip ? 0 : 100);
}

void TestSliders::newSliderDefaults()
{
    SSliderWindow<CRangeSlider> range;
    QCOMPARE(range.slider->m_dMin, 0.0);
    QCOMPARE(range.slider->m_dMax, 100.0);
    QVERIFY(range.slider->m_bIsFlip);
    QVERIFY(!range.slider->m_bFixedRange && !range.slider->m_bInteger && !range.slider->m_bSilent);
    QCOMPARE(range.slider->getHandleValue(0), 0.0);
    QCOMPARE(range.slider->getHandleValue(1), 100.0);
    // An index outside the handles is answered, not rejected: 0 below the first and 100 past the
    // last. In a new slider the range ends and the outer handles hold the same numbers, so these
    // two lines do not tell which of them is returned.
    QCOMPARE(range.slider->getHandleValue(-1), 0.0);
    QCOMPARE(range.slider->getHandleValue(2), 100.0);
    // The bar between two handles does not exist until setRangeHandle asks for it.
    QVERIFY(!range.slider->m_pRangeHandle);

    SSliderWindow<CRangeCurrentSlider> current;
    // With three handles the middle one starts halfway through the range, while the last still
    // starts at the maximum.
    QCOMPARE(current.slider->getHandleValue(1), 50.0);
    QCOMPARE(current.slider->getHandleValue(2), 100.0);
    SSliderWindow<CSingleSlider> single;
    QCOMPARE(single.slider->getHandleValue(0), 0.0);

    // setRange ignores an empty or reversed range and clamps the handles.
    range.slider->setRange(QPointF(5, 5));
    range.slider->setRange(QPointF(9, 1));
    QCOMPARE(range.slider->m_dMin, 0.0);
    QCOMPARE(range.slider->m_dMax, 100.0);
    QSignalSpy changed(range.slider, &CMultipleHandleSlider::HandleChanged);
    // Both handles lie outside the new range: 0 is raised to 10 and 100 lowered to 50. Unlike a
    // clamp in setHandleValue, this one emits no HandleChanged, which the count below checks.
    range.slider->setRange(QPointF(10, 50));
    QCOMPARE(range.slider->getHandleValue(0), 10.0);
    QCOMPARE(range.slider->getHandleValue(1), 50.0);
    QCOMPARE(changed.count(), 0);
}

void TestSliders::dragStopsAtTheNeighbour()
{
    SSliderWindow<CRangeSlider> w;
    w.slider->setIsFlip(false);
    // Set before the spies exist, so the recorded lists hold only what the drag emits.
    w.slider->setHandleValue(1, 50.0);
    QSignalSpy changed(w.slider, &CMultipleHandleSlider::HandleChanged);
    QSignalSpy minimum(w.slider, &CRangeSlider::MinValueChanged);
    QSignalSpy released(w.slider, &CMultipleHandleSlider::HandleReleased);

    CSliderHandle* first = w.slider->m_handles[0];
    pressOn(first, QPoint(8, 8));
    // The press alone activates the handle, before any move.
    QVERIFY(first->m_bActive);
    moveTo(first, QPoint(8 + 46, 10), w.slider); // 25
    moveTo(first, QPoint(210, 10), w.slider);    // past handle 1
    // The two moves give one signal each. The second asks for a place beyond handle 1 and is cut
    // to that handle's value, 50, so the handles may share a value but not cross.
    QCOMPARE(doubles(changed, 1), (QList<double>{25.0, 50.0}));
    QCOMPARE(doubles(minimum), (QList<double>{25.0, 50.0}));
    QCOMPARE(w.slider->getHandleValue(0), 50.0);
    QCOMPARE(w.slider->getHandleValue(1), 50.0);
    releaseOn(first, QPoint(8, 8));
    QCOMPARE(released.count(), 1);
    // A release that ends a drag reports -1 in place of a handle index. A receiver that needs the
    // handle has to remember it from HandleChanged.
    QCOMPARE(released.first().first().toLongLong(), -1LL);

    // The release ended the drag: later moves change nothing.
    moveTo(first, QPoint(8, 10), w.slider);
    QCOMPARE(w.slider->getHandleValue(0), 50.0);
    QCOMPARE(changed.count(), 2);

    // Dragging below the minimum stops at the minimum.
    dragHandleTo(w.slider, 0, -40);
    QCOMPARE(w.slider->getHandleValue(0), 0.0);

    // The release that ended the drag reached no widget, so the handle is still
    // active; a click on the groove beside it steps it (a tenth of the range)
    // and releases it by index.
    released.clear();
    // Handle 0 stands at 0, so a click at 30 asks for (30 - 8) / 184, about 12. That is more than
    // one page of 10 away, hence the value 10 below. Handle 1 at 50 is much further from the
    // click.
    QTest::mouseClick(w.slider, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.first().first().toLongLong(), 0LL);
    QCOMPARE(w.slider->getHandleValue(0), 10.0);
    // The groove click clears the active state that the drag left behind.
    QVERIFY(!first->m_bActive);
}

void TestSliders::grooveClickSteps_data()
{
    // Handles at 20 and 80 of 0..100 on 184 pixels of travel: a click moves
    // the handle nearest to it a page, 10, towards it, and no further.
    QTest::addColumn<bool>("flip");
    // Whole-unit mode truncates the value taken from the click.
    QTest::addColumn<bool>("integer");
    // Click position in slider coordinates. Unflipped, the handle at 20 covers x 36 to 51 and the
    // one at 80 covers 163 to 178, so their centres lie near 44 and 171.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("handle");
    QTest::addColumn<double>("value");
    // 100 is 56 pixels from the first centre and 71 from the second, so the first handle moves.
    // The click asks for (100 - 8) / 184, which is 50, but one page allows only 30.
    QTest::newRow("far right of the first: a page") << false << false << 100 << 0 << 30.0;
    // The click centres the handle on x = 52: (52 - 8) / 184 is about 23.9, less than a page above
    // 20, so the handle stops at the click and does not overshoot to 30.
    QTest::newRow("just right of the first: to the click") << false << false << 52 << 0 << 44.0 / 184.0 * 100.0;
    QTest::newRow("whole units: to the click, truncated") << false << true << 52 << 0 << 23.0;
    QTest::newRow("left of the second: a page down") << false << false << 140 << 1 << 70.0;
    // Flipped, the handle at 80 has its left edge at 37 and the one at 20 at 164, so the same x =
    // 100 is now nearer to the second handle.
    QTest::newRow("flipped: the second, a page down") << true << false << 100 << 1 << 70.0;
}

void TestSliders::grooveClickSteps()
{
    QFETCH(bool, flip);
    QFETCH(bool, integer);
    QFETCH(int, x);
    QFETCH(int, handle);
    QFETCH(double, value);
    SSliderWindow<CRangeSlider> w;
    w.slider->setIsFlip(flip);
    w.slider->m_bInteger = integer;
    w.slider->setHandleValue(0, 20.0);
    w.slider->setHandleValue(1, 80.0);
    // The spies come after the setup, so the counts below cover the click alone: one change and
    // one release, both for the handle that moved.
    QSignalSpy changed(w.slider, &CMultipleHandleSlider::HandleChanged);
    QSignalSpy released(w.slider, &CMultipleHandleSlider::HandleReleased);
    QTest::mouseClick(w.slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    QCOMPARE(w.slider->getHandleValue(handle), value);
    // The handle further from the click has to keep its value.
    QCOMPARE(w.slider->getHandleValue(1 - handle), handle == 0 ? 80.0 : 20.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toLongLong(), qint64(handle));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.first().first().toLongLong(), qint64(handle));
    // The base slider's own value, which the groove's fill shows, stays.
    QCOMPARE(w.slider->value(), w.slider->minimum());
}

void TestSliders::dragValue_data()
{
    // The expected 41 tells truncation from rounding, since 41.7 would round to 42.
    QTest::addColumn<bool>("integer");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<double>("expected");
    QTest::newRow("floating, not flipped") << false << false << 41.7;
    QTest::newRow("whole units, not flipped") << true << false << 41.0;
    QTest::newRow("floating, flipped") << false << true << 41.7;
    QTest::newRow("whole units, flipped") << true << true << 41.0;
}

// Over [0, 83.4] the middle of the travel is 41.7.
void TestSliders::dragValue()
{
    QFETCH(bool, integer);
    QFETCH(bool, flip);
    QFETCH(double, expected);
    SSliderWindow<CRangeSlider> w;
    w.slider->setIsFlip(flip);
    // Set while the handles are at 0 and 100: handle 1 is clamped to 83.4, which leaves handle 0
    // free to reach the middle.
    w.slider->setRange(QPointF(0.0, 83.4));
    w.slider->m_bInteger = integer;
    QSignalSpy minimum(w.slider, &CRangeSlider::MinValueChanged);
    // Handle 0's centre over the middle of its travel.
    dragHandleTo(w.slider, 0, flip ? 216 - 16 - 92 + 8 : 92 + 8);
    // Unflipped, the cursor at 100 puts the left edge at 92, half of 184. Flipped, the cursor at
    // 116 puts it at 108, which is 216 - 16 - 92, the same half counted from the right.
    QCOMPARE(w.slider->getHandleValue(0), expected);
    QCOMPARE(doubles(minimum), QList<double>{expected});
}

void TestSliders::doubleClickShrinksRange_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    // A fixed range must not follow the handles, so its row expects the old ends.
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QPointF>("range");
    QTest::newRow("handles at 20 and 60") << 20.0 << 60.0 << false << QPointF(20, 60);
    QTest::newRow("handles at the ends") << 0.0 << 100.0 << false << QPointF(0, 100);
    QTest::newRow("fixed range") << 20.0 << 60.0 << true << QPointF(0, 100);
    QTest::newRow("handles within 1e-12 of the ends") << 1e-13 << 100.0 * (1 + 1e-13) << false << QPointF(0, 100);
}

void TestSliders::doubleClickShrinksRange()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(bool, fixed);
    QFETCH(QPointF, range);
    SSliderWindow<CRangeSlider> w;
    w.slider->setIsFlip(false);
    // Held fixed while the values are set, so that a value just above 100 cannot widen the range
    // before the double click. The row's own setting is applied afterwards.
    w.slider->m_bFixedRange = true;
    w.slider->setHandleValue(0, first);
    w.slider->setHandleValue(1, second);
    w.slider->m_bFixedRange = fixed;
    QSignalSpy changed(w.slider, &CMultipleHandleSlider::HandleChanged);
    // A double click on a handle turns the two handle values into the new range ends. It is
    // followed by a release, as with a real mouse, and neither may emit HandleChanged.
    QTest::mouseDClick(w.slider->m_handles[0], Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QTest::mouseRelease(w.slider->m_handles[0], Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QCOMPARE(QPointF(w.slider->m_dMin, w.slider->m_dMax), range);
    // Only this row really shrinks the range. The values 20 and 60 are now the ends, so the
    // handles must have moved out to 0 and 16 + 184 = 200.
    if (range == QPointF(20, 60)) {
        QCOMPARE(handlePos(w.slider, 0).x(), 0);
        QCOMPARE(handlePos(w.slider, 1).x(), 200);
    }
    QCOMPARE(changed.count(), 0);
}

void TestSliders::setHandleValueAndTheRange_data()
{
    // The rule behind the rows: in a free range the first handle may push the minimum down and the
    // last may push the maximum up, without a signal. Any other value outside the range is
    // clamped, and only that clamp is signalled.
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::addColumn<QPointF>("range");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("below, free: the range widens") << false << 0 << -5.0 << QPointF(-5, 100) << -5.0 << false;
    QTest::newRow("below, fixed: clamped and signalled") << true << 0 << -5.0 << QPointF(0, 100) << 0.0 << true;
    QTest::newRow("above, free: the range widens") << false << 1 << 130.0 << QPointF(0, 130) << 130.0 << false;
    QTest::newRow("above, fixed") << true << 1 << 130.0 << QPointF(0, 100) << 100.0 << true;
    // The last handle widens the range upwards only, so -5 is clamped to 0 even though the range
    // is free.
    QTest::newRow("last handle below the range, free: clamped") << false << 1 << -5.0 << QPointF(0, 100) << 0.0
                                                               << true;
    QTest::newRow("inside") << false << 0 << 42.0 << QPointF(0, 100) << 42.0 << false;
    QTest::newRow("past the other handle: not held back") << false << 0 << 100.0 << QPointF(0, 100) << 100.0
                                                         << false;
    // NaN neither widens the range nor is stored: the handle takes the minimum, and the NaN goes
    // out in the signal.
    QTest::newRow("NaN") << false << 0 << qQNaN() << QPointF(0, 100) << 0.0 << true;
}

void TestSliders::setHandleValueAndTheRange()
{
    QFETCH(bool, fixed);
    QFETCH(int, index);
    QFETCH(double, value);
    QFETCH(QPointF, range);
    QFETCH(double, stored);
    QFETCH(bool, signalled);
    SSliderWindow<CRangeSlider> w;
    w.slider->m_bFixedRange = fixed;
    QSignalSpy changed(w.slider, &CMultipleHandleSlider::HandleChanged);
    QSignalSpy minimum(w.slider, &CRangeSlider::MinValueChanged);
    QSignalSpy maximum(w.slider, &CRangeSlider::MaxValueChanged);
    w.slider->setHandleValue(index, value);
    QCOMPARE(QPointF(w.slider->m_dMin, w.slider->m_dMax), range);
    QCOMPARE(w.slider->getHandleValue(index), stored);
    QCOMPARE(changed.count(), signalled ? 1 : 0);
    if (signalled) {
        QCOMPARE(changed.first().at(0).toLongLong(), qint64(index));
        // The signal can differ from what the slider stores: with -5 in a fixed range the handle
        // holds 0 while the signal says -5. Receivers that want the stored value have to call
        // getHandleValue.
        const double sent = changed.first().at(1).toDouble();
        // NaN compares unequal to itself, so the plain comparison would fail for the NaN row.
        QVERIFY(sent == value || (qIsNaN(sent) && qIsNaN(value))); // the requested value
        QCOMPARE((index == 0 ? minimum : maximum).count(), 1);
    }
    // The value signal of the other handle stays quiet whether or not this one was signalled.
    QCOMPARE((index == 0 ? maximum : minimum).count(), 0);

    // Indices outside the handles are ignored.
    w.slider->setHandleValue(2, 7.0);
    w.slider->setHandleValue(-1, 7.0);
    QCOMPARE(changed.count(), signalled ? 1 : 0);
}

void TestSliders::silentSliderSignalsNothing()
{
    SSliderWindow<CRangeSlider> w;
    w.slider->setIsFlip(false);
    // The bar is added and the range fixed so that the steps below are ones that would signal on a
    // slider that is not silent: two clamps, a drag and a groove click.
    w.slider->setRangeHandle(0, 1);
    w.slider->m_bFixedRange = true;
    w.slider->m_bSilent = true;
    QSignalSpy changed(w.slider, &CMultipleHandleSlider::HandleChanged);
    QSignalSpy released(w.slider, &CMultipleHandleSlider::HandleReleased);
    QSignalSpy minimum(w.slider, &CRangeSlider::MinValueChanged);
    QSignalSpy maximum(w.slider, &CRangeSlider::MaxValueChanged);

    w.slider->setHandleValue(0, -5.0);
    w.slider->setHandleValue(1, 500.0);
    dragHandleTo(w.slider, 0, 60);
    QVERIFY(w.slider->getHandleValue(0) > 0.0); // the drag itself still works
    QTest::mouseClick(w.slider, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    w.slider->HandleChangedIn(0, 1.0);
    // Counts cannot be negative, so a sum of zero means that all four signals stayed quiet.
    QCOMPARE(changed.count() + released.count() + minimum.count() + maximum.count(), 0);
}

void TestSliders::rangeBarDrag_data()
{
    QTest::addColumn<bool>("flip");
    QTest::addColumn<int>("pixels");
    // The bar moves both handles by the same amount, so the distance of 40 between them holds even
    // where one of them reaches an end of the range.
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    // 184 pixels of travel span 100 units.
    QTest::newRow("right by 46 px") << false << 46 << 45.0 << 85.0;
    QTest::newRow("far right: stops at the maximum") << false << 400 << 60.0 << 100.0;
    QTest::newRow("far left: stops at the minimum") << false << -400 << 0.0 << 40.0;
    QTest::newRow("flipped, left by 46 px raises") << true << -46 << 45.0 << 85.0;
    QTest::newRow("flipped, far right lowers to the minimum") << true << 400 << 0.0 << 40.0;
}

void TestSliders::rangeBarDrag()
{
    QFETCH(bool, flip);
    QFETCH(int, pixels);
    QFETCH(double, first);
    QFETCH(double, second);
    SSliderWindow<CRangeSlider> w;
    w.slider->setIsFlip(flip);
    w.slider->setHandleValue(0, 20.0);
    w.slider->setHandleValue(1, 60.0);
    // Creates the bar between handles 0 and 1; the pointer read on the next line is null before
    // this call.
    w.slider->setRangeHandle(0, 1);
    CRangeHandle* bar = w.slider->m_pRangeHandle;
    QVERIFY(bar);
    QSignalSpy changed(w.slider, &CMultipleHandleSlider::HandleChanged);
    QSignalSpy released(w.slider, &CMultipleHandleSlider::HandleReleased);

    // The middle of the bar, which is 4 pixels thick, so the press lands on it clear of both
    // handles.
    const QPoint grip(bar->width() / 2, 2);
    // Taken before the press, while the bar is at its starting place. The move is then a pure
    // offset in slider coordinates, however far the bar travels.
    const QPoint start = bar->mapTo(w.slider, grip);
    pressOn(bar, grip);
    QVERIFY(bar->m_bActive);
    moveTo(bar, start + QPoint(pixels, 0), w.slider);
    releaseOn(bar, grip);
    // 46 pixels are 25 units, so 20 becomes exactly 45. Reading the value back from the truncated
    // handle position, 36 + 46 = 82 of 184, would give about 44.6 and fail.
    QCOMPARE(w.slider->getHandleValue(0), first);
    QCOMPARE(w.slider->getHandleValue(1), second);
    // One move of the bar emits HandleChanged for each of the two handles, handle 0 first, even
    // when both move up.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toLongLong(), 0LL);
    QCOMPARE(changed.at(1).at(0).toLongLong(), 1LL);
    QCOMPARE(changed.at(1).at(1).toDouble(), second);
    // The pair is released once, not once per handle.
    QCOMPARE(released.count(), 1);
}

void TestSliders::rangeBarPlacement()
{
    SSliderWindow<CRangeCurrentSlider> w;
    w.slider->setIsFlip(false);
    w.slider->setHandleValue(0, 20.0);
    // The three refused calls are a handle paired with itself, an index equal to the number of
    // handles and a negative index. None of them may create a bar.
    w.slider->setRangeHandle(0, 0); // ignored
    w.slider->setRangeHandle(0, 3); // ignored
    w.slider->setRangeHandle(-1, 1); // ignored
    QVERIFY(!w.slider->m_pRangeHandle);

    // Three handles leave 216 - 48 = 168 pixels of travel.
    w.slider->setRangeHandle(0, 1);
    CRangeHandle* bar = w.slider->m_pRangeHandle;
    QVERIFY(bar->isVisible()); // made after the slider was shown
    // Handle 0 at 20 lies at int(33.6) = 33. Handle 1, still at its default of 50, lies at 16 + 84
    // = 100.
    const int p0 = int(168 * 0.2), p1 = 16 + 84;
    // The bar fills the gap from the right edge of one handle to the left edge of the next: x =
    // 49, width 51. It is 4 pixels thick and centred on the slider's height of 20.
    QCOMPARE(bar->geometry(), QRect(p0 + 16, 10 - 2, p1 - p0 - 16, 4));
    // Choosing another pair moves the existing bar, so a pointer to it stays valid. It now runs
    // from 116 to 200, the left edge of handle 2.
    w.slider->setRangeHandle(1, 2);
    QCOMPARE(w.slider->m_pRangeHandle, bar);
    QCOMPARE(bar->geometry(), QRect(p1 + 16, 8, 32 + 168 - p1 - 16, 4));
    // Handles stay above the bar.
    const QObjectList children = w.slider->children();
    // Child widgets are stacked in the order of this list, later ones on top. A bar after the
    // handles would cover them and take their mouse presses.
    QVERIFY(children.indexOf(bar) < children.indexOf(w.slider->m_handles[0]));
}

void TestSliders::rangeCurrentSliderSignals()
{
    SSliderWindow<CRangeCurrentSlider> w;
    w.slider->setIsFlip(false);
    QSignalSpy minimum(w.slider, &CRangeCurrentSlider::MinValueChanged);
    QSignalSpy current(w.slider, &CRangeCurrentSlider::CurValueChanged);
    QSignalSpy maximum(w.slider, &CRangeCurrentSlider::MaxValueChanged);

    // Handle 1 travels from x = 16 (0) to 16 + 168 (100).
    dragHandleTo(w.slider, 1, 16 + 42 + 8);
    QCOMPARE(doubles(current), QList<double>{25.0});
    // Builds on the drag before it: the current handle is at 25, so the maximum handle cannot go
    // below that. The next drag brings the minimum handle up against the same value, which leaves
    // all three at 25.
    dragHandleTo(w.slider, 2, 0); // held back by the current handle
    QCOMPARE(doubles(maximum), QList<double>{25.0});
    dragHandleTo(w.slider, 0, 200);
    QCOMPARE(doubles(minimum), QList<double>{25.0});

    // Fixed, so that values outside the range are clamped and signalled. In a free range 150 would
    // widen the range silently.
    w.slider->m_bFixedRange = true;
    w.slider->setHandleValue(1, -3.0);
    // The middle handle reports through CurValueChanged, again with the requested value, -3.
    QCOMPARE(doubles(current), (QList<double>{25.0, -3.0}));
    w.slider->setHandleValue(2, 150.0);
    QCOMPARE(doubles(maximum), (QList<double>{25.0, 150.0}));
    // Handle 1 was sent below the minimum handle, yet that handle emits nothing: setHandleValue
    // does not push its neighbours.
    QCOMPARE(minimum.count(), 1);
}

void TestSliders::singleSliderSignals()
{
    SSliderWindow<CSingleSlider> w;
    QCOMPARE(handlePos(w.slider, 0).x(), 216 - 16); // flipped: the minimum at the right
    w.slider->setIsFlip(false);
    QSignalSpy changed(w.slider, &CSingleSlider::Changed);
    dragHandleTo(w.slider, 0, 50 + 8);
    // One handle leaves 216 - 16 = 200 pixels of travel, so a left edge at 50 is a quarter of the
    // range.
    QCOMPARE(doubles(changed), QList<double>{25.0});
    // One handle is first and last: both ends widen the range.
    w.slider->setHandleValue(0, 300.0);
    QCOMPARE(w.slider->m_dMax, 300.0);
    w.slider->setHandleValue(0, -20.0);
    QCOMPARE(w.slider->m_dMin, -20.0);
    // Widening the range at either end emitted nothing, so the drag's signal is still the only
    // one.
    QCOMPARE(changed.count(), 1);
    w.slider->m_bFixedRange = true;
    w.slider->setHandleValue(0, 400.0);
    // The maximum is 300 by now, so 400 is clamped there, and Changed carries the requested 400.
    QCOMPARE(doubles(changed), (QList<double>{25.0, 400.0}));
}

void TestSliders::sliderImages()
{
    QWidget window;
    window.resize(236, 100);
    auto* range = new CRangeSlider(&window);
    range->setOrientation(Qt::Horizontal);
    range->setGeometry(10, 5, 216, 20);
    range->setIsFlip(false);
    range->setHandleValue(0, 20.0);
    range->setHandleValue(1, 60.0);
    range->setRangeHandle(0, 1);
    auto* current = new CRangeCurrentSlider(&window);
    current->setOrientation(Qt::Horizontal);
    current->setGeometry(10, 40, 216, 20);
    current->setIsFlip(false);
    // Left flipped, as it is by default, so the image also covers a slider that runs from right to
    // left.
    auto* single = new CSingleSlider(&window);
    single->setOrientation(Qt::Horizontal);
    single->setGeometry(10, 75, 216, 20);
    single->setHandleValue(0, 30.0);
    window.show();
    // Waits until the window system has exposed the window, so that the grab shows the sliders in
    // their final layout and style.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ORVEL_COMPARE_IMAGE(window.grab().toImage(), "widgets", QStringLiteral("sliders"), 24, 40);
}

void TestSliders::valueSliderTooltip()
{
    QWidget window;
    window.resize(240, 60);
    auto* slider = new CSliderWithValue(Qt::Horizontal, &window);
    slider->setGeometry(10, 10, 200, 24);
    slider->setRange(0, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A value set by code shows the tooltip as well. The wait allows for a tooltip that does not
    // appear at once.
    slider->setValue(42);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("42"));

    // The user's key press shows the new value too.
    slider->setFocus();
    // The right arrow moves a QSlider by its single step, 1 by default, so 42 becomes 43.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 43);
    QCOMPARE(QToolTip::text(), QStringLiteral("43"));

    // A change of range that keeps the value shows nothing.
    QToolTip::hideText();
    // QToolTip hides after a short delay. Without this wait the last check could still see the
    // tooltip of the key press.
    QTRY_VERIFY(!QToolTip::isVisible());
    // The value 43 fits into the new range, so it does not change and there is nothing to
    // announce.
    slider->setRange(0, 200);
    QVERIFY(!QToolTip::isVisible());
}

void TestSliders::switchButton_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void TestSliders::switchButton()
{
    QFETCH(bool, checked);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new CSwitchButton(&window);
    button->setCheckable(true);
    // The pixel positions checked below hold for exactly this size, so the layout must not stretch
    // the button.
    button->setFixedSize(60, 28);
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The checked state is reached by a click and not by setChecked, so the row also tests that
    // the mouse toggles the button.
    if (checked)
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->isChecked(), checked);

    const QImage image = button->grab().toImage();
    // Also makes sure that one image pixel stands for one widget unit. On a scaled display the
    // grab would be larger and the coordinates below would miss their targets.
    QCOMPARE(image.size(), QSize(60, 28));
    const QColor track = checked ? QColor(30, 144, 255) : QColor(200, 200, 200);
    const QColor black(0, 0, 0);
    // The 56 x 24 track: outline at x 0 and 56, y 0 and 24, filled inside.
    QCOMPARE(image.pixelColor(0, 12), black);
    QCOMPARE(image.pixelColor(56, 12), black);
    QCOMPARE(image.pixelColor(30, 0), black);
    QCOMPARE(image.pixelColor(30, 24), black);
    // Sampled right inside two opposite corners, which shows that the track has square corners and
    // is filled up to its outline.
    QCOMPARE(image.pixelColor(1, 1), track);
    QCOMPARE(image.pixelColor(55, 23), track);
    // One pixel past the right outline belongs to neither the outline nor the fill, so the track
    // does not spread over the full 60 pixels.
    QVERIFY(image.pixelColor(57, 12) != black && image.pixelColor(57, 12) != track);
    // The knob spans x 2 to 28 (off) or 27 to 53 (on) and y 2 to 21; its
    // outline closes one pixel past the right and bottom edges.
    const int left = checked ? 27 : 2, right = checked ? 53 : 28;
    QCOMPARE(image.pixelColor(left, 10), black);
    QCOMPARE(image.pixelColor(right + 1, 10), black);
    QCOMPARE(image.pixelColor(left + 10, 2), black);
    QCOMPARE(image.pixelColor(left + 10, 22), black);
    // The knob's centre only has to be a light neutral grey: equal channels between 220 and 250,
    // not one exact colour.
    const QColor knob = image.pixelColor((left + right) / 2, 12);
    QVERIFY2(knob.red() >= 220 && knob.red() <= 250 && knob.red() == knob.green() && knob.green() == knob.blue(),
             qPrintable(knob.name()));
    // Sampled on the side that the knob has left: x = 14 when on, with the knob starting at 27,
    // and x = 40 when off, with its outline ending at 29.
    QCOMPARE(image.pixelColor(checked ? 14 : 40, 12), track);
    ORVEL_COMPARE_IMAGE(image, "widgets", checked ? QStringLiteral("switch-on") : QStringLiteral("switch-off"), 8,
                        0);

    // Clicking again toggles and repaints.
    QTest::mouseClick(button, Qt::LeftButton);
    // The second click starts from the state this row has reached, so the two rows together cover
    // toggling in both directions.
    QCOMPARE(button->isChecked(), !checked);
    QCOMPARE(button->grab().toImage().pixelColor(1, 1),
             checked ? QColor(200, 200, 200) : QColor(30, 144, 255));
}

// Supplies main with the application object that widgets and events need. The moc include after it
// is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
