// CTimeDock: its form, the binding per pair of view and simulation, the
// three scales, the range, frame steps and playback.
#include "docks/timedock.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"

#include "core/preferences.h"
#include "dialogs/lineedit.h"
#include "docks/internal/docksresources.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "widgets/rangecurrentslider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// One playback tick advances the time by one skip amount, so this period and the skip together set
// the playing speed.
constexpr int kTickMs = 200;
constexpr double kLastLevel = 999999.0;   // an end index that follows the last level

// Gives six significant digits, so 1234567 reads 1.23457e+06. The text is for display only; a
// value read back from it has lost its precision, which is why the dock passes doubles between its
// own methods.
QString shown(double value)
{
    return QString::number(value, 'g', 6);
}

// A kind is also the subscript into the (index, time step, physical time) vectors. It has to pass
// here before it is used as one.
bool validKind(qint64 kind)
{
    return kind >= 0 && kind <= 2;
}

} // namespace

CTimeDock::CTimeDock(QWidget* parent)
    : CDockWidget(parent)
{
    registerDocksResources();
    // The form comes before the connections because it creates the slider they start from. The
    // timer doesn't exist yet while the form is built, so nothing in there may reach a handler
    // that uses it.
    createForm();
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTickMs);
    connect(m_pTimeSlider, &CRangeCurrentSlider::CurValueChanged, this, &CTimeDock::SlotCurValueChanged);
    connect(m_pTimeSlider, &CRangeCurrentSlider::MinValueChanged, this, &CTimeDock::SlotMinValueChanged);
    connect(m_pTimeSlider, &CRangeCurrentSlider::MaxValueChanged, this, &CTimeDock::SlotMaxValueChanged);
    connect(m_pTimeSlider, &CRangeCurrentSlider::HandleReleased, this, &CTimeDock::SlotHandleReleased);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTransientChanged, this,
            &CTimeDock::SlotSimulationTransientChanged);
    // Passing this as the context object ends the connection when the dock is destroyed, so the
    // lambda can't run on a dead dock.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [this](qint64 simulationId) { forgetSimulation(simulationId); });
    connect(m_pTimer, &QTimer::timeout, this, &CTimeDock::SlotTimerUpdate);
}

CTimeDock::~CTimeDock()
{
    m_pTimer->stop();
}

void CTimeDock::createForm()
{
    setObjectName(QStringLiteral("CTimeDock"));
    resize(463, 363);
    // Leaving out DockWidgetClosable gives the dock no close button, so the user can move and
    // float it but not dismiss it.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout"));

    // The three scales, each with the range start, the current time and the range end.
    auto* values = new QGridLayout();
    values->setObjectName(QStringLiteral("gridLayout_2"));
    const auto header = [contents, values](QLabel*& target, const char* name, const char* text, int column) {
        target = new QLabel(QString::fromLatin1(text), contents);
        target->setObjectName(QString::fromLatin1(name));
        target->setAlignment(Qt::AlignCenter);
        values->addWidget(target, 0, column);
    };
    header(m_pTimeMinT, "m_pTimeMinT", "Start", 1);
    header(m_pTimeCurT, "m_pTimeCurT", "Current", 2);
    header(m_pTimeMaxT, "m_pTimeMaxT", "End", 3);
    const auto row = [contents, values](int at, QLabel*& title, const char* titleName, const char* text,
                                         CLineEdit*& low, CLineEdit*& current, CLineEdit*& high, const char* stem,
                                         bool readOnly) {
        title = new QLabel(QString::fromLatin1(text), contents);
        title->setObjectName(QString::fromLatin1(titleName));
        values->addWidget(title, at, 0);
        // Pointers to the three member pointers let one loop create the editors and still fill the
        // named fields. Column 0 holds the row's title, hence column + 1 for the editors.
        CLineEdit** edits[3] = {&low, &current, &high};
        const char* ends[3] = {"Min", "Cur", "Max"};
        for (int column = 0; column < 3; ++column) {
            auto* edit = new CLineEdit(contents, Validator_Double);
            // The object name is what ties an editor to its handler. Stem "Index" and end "Min"
            // give m_pIndexMinE, which matches on_m_pIndexMinE_editingFinished. A changed stem
            // leaves the editor without a handler, and the compiler doesn't notice.
            edit->setObjectName(QStringLiteral("m_p%1%2E").arg(QString::fromLatin1(stem), QString::fromLatin1(ends[column])));
            edit->setReadOnly(readOnly);
            values->addWidget(edit, at, column + 1);
            *edits[column] = edit;
        }
    };
    row(1, label, "label", "Index", m_pIndexMinE, m_pIndexCurE, m_pIndexMaxE, "Index", false);
    row(2, label_2, "label_2", "Time Step", m_pStepMinE, m_pStepCurE, m_pStepMaxE, "Step", true);
    row(3, label_3, "label_3", "Physical Time", m_pTimeMinE, m_pTimeCurE, m_pTimeMaxE, "Time", false);
    grid->addLayout(values, 0, 0);

    m_pTimeSlider = new CRangeCurrentSlider(contents);
    m_pTimeSlider->setObjectName(QStringLiteral("m_pTimeSlider"));
    m_pTimeSlider->setOrientation(Qt::Horizontal);
    m_pTimeSlider->setIsFlip(false);
    grid->addWidget(m_pTimeSlider, 1, 0);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const auto button = [contents, buttons](const char* name, const char* icon, const char* tip) {
        auto* b = new QPushButton(contents);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(30, 30);
        b->setFlat(true);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setToolTip(QString::fromLatin1(tip));
        buttons->addWidget(b);
        return b;
    };
    m_pBackB = button("m_pBackB", ":/Icons/media_previous.png", "Last Frame");
    m_pPauseB = button("m_pPauseB", ":/Icons/media_pause.png", "Pause");
    m_pPlayB = button("m_pPlayB", ":/Icons/media_play.png", "Play");
    m_pForwardB = button("m_pForwardB", ":/Icons/media_forward.png", "Next Frame");
    m_pRecordB = button("m_pRecordB", ":/Icons/record.png", "Record");
    m_pRecordB->setFixedSize(30, 30);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(buttons, 2, 0);

    m_pOptionGB = new QGroupBox(QStringLiteral("Options"), contents);
    m_pOptionGB->setObjectName(QStringLiteral("m_pOptionGB"));
    auto* options = new QGridLayout(m_pOptionGB);
    options->setObjectName(QStringLiteral("gridLayout_3"));
    m_pSkipT = new QLabel(QStringLiteral("Frame Skip"), m_pOptionGB);
    m_pSkipT->setObjectName(QStringLiteral("m_pSkipT"));
    m_pSkipE = new CLineEdit(m_pOptionGB, Validator_Double);
    m_pSkipE->setObjectName(QStringLiteral("m_pSkipE"));
    m_pSkipE->setClearButtonEnabled(false);
    m_pSkipE->setText(shown(m_dSkipAmount));
    m_pSkipCB = new QComboBox(m_pOptionGB);
    m_pSkipCB->setObjectName(QStringLiteral("m_pSkipCB"));
    // The order of the items is the numbering of the scales: 0 index, 1 time step, 2 physical
    // time. The combo box index is used directly as the skip kind, so reordering the items changes
    // what stored kinds mean.
    m_pSkipCB->addItems({QStringLiteral("Index"), QStringLiteral("Time Step"), QStringLiteral("Physical Time")});
    m_pInterpCB = new QCheckBox(QStringLiteral("Enable solution interpolation"), m_pOptionGB);
    m_pInterpCB->setObjectName(QStringLiteral("m_pInterpCB"));
    m_pInterpCB->setIcon(QIcon(QStringLiteral(":/Icons/interpolation.png")));
    m_pTransientCB = new QCheckBox(QStringLiteral("Disable transient data"), m_pOptionGB);
    m_pTransientCB->setObjectName(QStringLiteral("m_pTransientCB"));
    m_pTransientCB->setIcon(QIcon(QStringLiteral(":/Icons/time.png")));
    options->addWidget(m_pSkipT, 0, 0);
    options->addWidget(m_pSkipE, 0, 1);
    options->addWidget(m_pSkipCB, 0, 2);
    options->addWidget(m_pInterpCB, 1, 0, 1, 3);
    options->addWidget(m_pTransientCB, 2, 0, 1, 3);
    grid->addWidget(m_pOptionGB, 3, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0);

    setWidget(contents);
    setWindowTitle(QStringLiteral("Time"));
    // Connects the on_<object name>_<signal> slots, so it has to follow the creation and naming of
    // all the widgets. It also comes after the first setText and addItems on purpose of order:
    // those emit change signals that reach no handler yet.
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
}

void CTimeDock::hideDock() {}

bool CTimeDock::getIsSelectableReceiver() const
{
    return false;
}

ISimulation* CTimeDock::boundSimulation() const
{
    // An id of -1 means that nothing is bound. Callers test the result for null each time instead
    // of keeping the pointer, because the simulation can leave the manager while the dock exists.
    return m_nSimulationId == -1 ? nullptr : SimulationManager()->getSimulation(m_nSimulationId);
}

int CTimeDock::entryRow(qint64 viewId, qint64 simulationId)
{
    const QPoint key{int(viewId), int(simulationId)};
    const int row = m_keyList.indexOf(key);
    if (row >= 0)
        return row;
    // The five lists grow together, so that one row number addresses the same pair in each of
    // them. A new pair starts with the index scale, a skip of 1, no interpolation and a range from
    // level 1 to the last level.
    m_keyList.append(key);
    m_skipKindList.append(0);
    m_skipAmountList.append(1.0);
    m_interpolationList.append(false);
    m_rangeList.append(QPointF(1.0, kLastLevel));
    return m_keyList.size() - 1;
}

void CTimeDock::forgetSimulation(qint64 simulationId)
{
    // Runs from the last row to the first, because removeAt shifts the rows behind the removed one
    // and a forward loop would skip the next entry.
    for (int row = m_keyList.size() - 1; row >= 0; --row) {
        if (m_keyList[row].y() != int(simulationId))
            continue;
        m_keyList.removeAt(row);
        m_skipKindList.removeAt(row);
        m_skipAmountList.removeAt(row);
        m_interpolationList.removeAt(row);
        m_rangeList.removeAt(row);
    }
    // Rebinding to -1 takes the null path of setViewSimulationId, which disables and hides the
    // dock. The view id stays, and the rows of the old simulation are already gone by then.
    if (simulationId == m_nSimulationId) {
        m_pTimer->stop();
        setViewSimulationId(m_nViewId, -1);
    }
}

// Converts without rounding, unlike extractData. That suits the slider's ends and the level
// boundaries in advanceTime, where the exact position counts. Without a bound simulation the
// result is 0.
double CTimeDock::indexInScale(double index, qint64 kind) const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return 0.0;
    if (kind == 1)
        return simulation->TimeIndexToTimeStep(index);
    if (kind == 2)
        return simulation->TimeIndexToTimeCode(index);
    return index;
}

double CTimeDock::timeCodeInScale(double code, qint64 kind) const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return 0.0;
    if (kind == 0)
        return simulation->TimeCodeToTimeIndex(code);
    if (kind == 1)
        return simulation->TimeCodeToTimeStep(code);
    return code;
}

double CTimeDock::currentTimeCode() const
{
    return SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, true);
}

double CTimeDock::effectiveStart() const
{
    // Levels count from 1, so a smaller stored start is lifted to the first level.
    return std::max(m_dStartIndex, 1.0);
}

double CTimeDock::effectiveEnd(qint64 count) const
{
    // Limits the stored end to the levels that exist. With 10 levels, a stored 999999 gives 10 and
    // a stored 8 gives 8; when the simulation grows to 15 levels, the first gives 15 and the
    // second still 8.
    return std::min(double(count), m_dEndIndex);
}

void CTimeDock::writeEdits(CLineEdit* index, CLineEdit* step, CLineEdit* time, const DVector3D& values)
{
    index->setText(shown(values.x));
    step->setText(shown(values.y));
    time->setText(shown(values.z));
}

bool CTimeDock::showTimeCode(double code)
{
    // The ids are copied because the binding may differ once the manager's call returns. In that
    // case the editors belong to another pair, and the old pair's time must not be written into
    // them.
    const qint64 viewId = m_nViewId;
    const qint64 simulationId = m_nSimulationId;
    if (SimulationManager()->setSimulationTimeCode(viewId, simulationId, code))
        return true;
    m_pTimer->stop();
    const ISimulation* simulation = boundSimulation();
    if (!simulation || viewId != m_nViewId || simulationId != m_nSimulationId)
        return false;
    const double shown = currentTimeCode();
    // The flag is saved and restored rather than cleared, since advanceTime and setCurValue call
    // this with it set and SlotHandleReleased calls it with it cleared. Clearing it here would end
    // the caller's guard too early.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    writeEdits(m_pIndexCurE, m_pStepCurE, m_pTimeCurE,
               DVector3D(simulation->TimeCodeToTimeIndex(shown), simulation->TimeCodeToTimeStep(shown), shown));
    m_pTimeSlider->setHandleValue(1, timeCodeInScale(shown, m_nSkipKind));
    m_bUpdating = updating;
    return false;
}

void CTimeDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    // Looks up or creates the row first, as everything below reads from it. This also works for
    // simulation -1, which gets a row of its own like any other pair.
    const int row = entryRow(viewId, simulationId);
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nSkipKind = m_skipKindList[row];
    m_dSkipAmount = m_skipAmountList[row];
    m_dStartIndex = m_rangeList[row].x();
    m_dEndIndex = m_rangeList[row].y();
    // A drag begun on the former pair is dropped, so that releasing the handle later can't apply
    // its time to the new one.
    m_dPendingTimeCode = -1.0;

    ISimulation* simulation = boundSimulation();
    setIsUsable(simulation != nullptr);
    if (!simulation) {
        setEnabled(false);
        hide();
        return;
    }
    const qint64 count = simulation->getTimeCodeCount();
    setEnabled(count >= 2);
    // With fewer than two levels there is nothing to play, so the dock hides but keeps its
    // binding. When SlotSimulationTransientChanged reports new levels for this simulation, it
    // comes back through here and the dock appears.
    if (count < 2) {
        hide();
        return;
    }
    show();

    // Filling the widgets emits the same signals as user input. Without this flag the skip
    // editor's handler would store the rounded text as the pair's amount, turning 0.12345678 into
    // 0.123457.
    m_bUpdating = true;
    const double start = effectiveStart();
    const double end = effectiveEnd(count);
    const double code = currentTimeCode();
    const double currentStep = simulation->TimeCodeToTimeStep(code);
    const double currentIndex = simulation->TimeCodeToTimeIndex(code);
    writeEdits(m_pIndexMinE, m_pStepMinE, m_pTimeMinE,
               DVector3D(start, simulation->TimeIndexToTimeStep(start), simulation->TimeIndexToTimeCode(start)));
    writeEdits(m_pIndexCurE, m_pStepCurE, m_pTimeCurE, DVector3D(currentIndex, currentStep, code));
    writeEdits(m_pIndexMaxE, m_pStepMaxE, m_pTimeMaxE,
               DVector3D(end, simulation->TimeIndexToTimeStep(end), simulation->TimeIndexToTimeCode(end)));

    // The slider spans all the levels in the skip kind's scale, while handles 0 and 2 mark the
    // playback range within it and handle 1 the current time.
    m_pTimeSlider->setRange(QPointF(indexInScale(1.0, m_nSkipKind), indexInScale(double(count), m_nSkipKind)));
    m_pTimeSlider->setHandleValue(0, indexInScale(start, m_nSkipKind));
    m_pTimeSlider->setHandleValue(2, indexInScale(end, m_nSkipKind));
    m_pTimeSlider->setHandleValue(1, timeCodeInScale(code, m_nSkipKind));

    m_pSkipE->setText(shown(m_dSkipAmount));
    m_pSkipCB->setCurrentIndex(int(m_nSkipKind));
    m_pTransientCB->setChecked(!SimulationManager()->getSimulationEnableTransient(m_nViewId, m_nSimulationId));
    // setChecked doesn't emit clicked, so the handler is called directly. It enables or disables
    // the editors and the slider to match the box.
    on_m_pTransientCB_clicked();
    m_pInterpCB->setChecked(m_interpolationList[row]);
    m_bUpdating = false;
}

DVector3D CTimeDock::extractData(double value, qint64 kind) const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return DVector3D(0.0, 0.0, 0.0);
    // Each scale is first brought to an index, since rounding to a level only makes sense there.
    // Without interpolation an index of 3.7 becomes 3, and the step and the time returned are then
    // those of level 3, so the three parts always describe the same moment.
    double index = value;
    if (kind == 1)
        index = simulation->TimeStepToTimeIndex(value);
    else if (kind == 2)
        index = simulation->TimeCodeToTimeIndex(value);
    if (!m_pInterpCB->isChecked())
        index = std::floor(index);
    return DVector3D(index, simulation->TimeIndexToTimeStep(index), simulation->TimeIndexToTimeCode(index));
}

bool CTimeDock::advanceTime(double delta)
{
    ISimulation* simulation = boundSimulation();
    // Zero and NaN are refused here because neither can bring the loop below to another level.
    if (delta == 0.0 || std::isnan(delta) || !simulation
        || !SimulationManager()->getSimulationEnableTransient(m_nViewId, m_nSimulationId))
        return false;
    const qint64 count = simulation->getTimeCodeCount();
    const qint64 k = m_nSkipKind;
    // The ends go through extractData too, so that they are rounded in the same way as the values
    // compared with them.
    const DVector3D lo = extractData(effectiveStart(), 0);
    const DVector3D hi = extractData(effectiveEnd(count), 0);
    if (lo[k] == hi[k])
        return false;
    const DVector3D cur = extractData(currentTimeCode(), 2);
    const bool interpolating = m_pInterpCB->isChecked();
    double v = cur[k];
    DVector3D p = cur;
    // Adds delta until the value in the skip scale changes or the range wraps. On the index scale
    // without interpolation, from level 3 with a delta of 0.4, it tries 3.4 and 3.8, which both
    // round down to 3, and stops at 4.2, which gives level 4.
    for (;;) {
        const double next = v + delta;
        if (next == v)
            break;   // a step below the resolution of the value moves nothing
        v = next;
        bool wrapped = false;
        // The overshoot is not carried over. In a range from 2 to 5, a skip of 2 from level 4
        // reaches 6 and continues at 2, not at 3.
        if (delta > 0.0 && v > hi[k]) {
            v = lo[k];
            wrapped = true;
        } else if (delta < 0.0 && v < lo[k]) {
            v = hi[k];
            wrapped = true;
        }
        p = extractData(v, k);
        // A wrap ends the loop even when it lands on the current value. Otherwise a skip larger
        // than the range would wrap again and again.
        if (p[k] != cur[k] || wrapped)
            break;
        if (interpolating)
            continue;
        // Without interpolation the level changes only where v passes the
        // next level (forward) or leaves the current one (backward): the
        // steps that stay short of that are taken at once, so that a skip
        // far smaller than the spacing of the levels costs no more time.
        const double target = delta > 0.0 ? std::min(indexInScale(p.x + 1.0, k), hi[k])
                                          : std::max(indexInScale(p.x, k), lo[k]);
        // One step is held back so that the jump stays short of the target and the normal pass
        // makes the crossing. From level 3 with a delta of 0.125, v is 3.125 and the target 4:
        // floor(0.875 / 0.125) - 1 gives 6 steps, v becomes 3.875, and the next pass reaches 4.
        const double steps = std::floor((target - v) / delta) - 1.0;
        if (steps >= 1.0)
            v += steps * delta;
    }
    // A wrap can end where it began: in a range from 2 to 5, a skip of 10 from level 2 returns to
    // 2. Nothing has moved then, and the false result stops the playback.
    if (p[k] == cur[k])
        return false;

    m_bUpdating = true;
    writeEdits(m_pIndexCurE, m_pStepCurE, m_pTimeCurE, p);
    m_pTimeSlider->setHandleValue(1, p[k]);
    // Lets the editors and the handle repaint before the time code is set, which may have to
    // compute the new step first.
    QApplication::processEvents();
    const bool shown = showTimeCode(p.z);
    m_bUpdating = false;
    return shown;
}

void CTimeDock::changeCurValue(QString text, qint64 kind)
{
    double value = 0.0;
    if (!m_bUpdating && CTextValidator::readNumber(text, value))
        setCurValue(value, kind);
}

void CTimeDock::changeMinValue(QString text, qint64 kind)
{
    double value = 0.0;
    if (!m_bUpdating && CTextValidator::readNumber(text, value))
        setMinValue(value, kind);
}

void CTimeDock::changeMaxValue(QString text, qint64 kind)
{
    double value = 0.0;
    if (!m_bUpdating && CTextValidator::readNumber(text, value))
        setMaxValue(value, kind);
}

void CTimeDock::setCurValue(double value, qint64 kind)
{
    ISimulation* simulation = boundSimulation();
    if (m_bUpdating || !simulation || !validKind(kind) || std::isnan(value))
        return;
    const qint64 count = simulation->getTimeCodeCount();
    const DVector3D lo = extractData(effectiveStart(), 0);
    const DVector3D hi = extractData(effectiveEnd(count), 0);
    // A value outside the range is refused, not moved to the nearest end. The test is repeated
    // after extractData, because the rounding and the conversion back can shift the value.
    if (value < lo[kind] || value > hi[kind])
        return;
    const DVector3D p = extractData(value, kind);
    if (p[kind] < lo[kind] || p[kind] > hi[kind])
        return;
    m_bUpdating = true;
    writeEdits(m_pIndexCurE, m_pStepCurE, m_pTimeCurE, p);
    // The handle takes the component of the skip kind, not of kind: a physical time typed while
    // the slider runs on the index scale moves the handle to the matching index.
    m_pTimeSlider->setHandleValue(1, p[m_nSkipKind]);
    showTimeCode(p.z);
    m_bUpdating = false;
}

void CTimeDock::setMinValue(double value, qint64 kind)
{
    ISimulation* simulation = boundSimulation();
    if (m_bUpdating || !simulation || !validKind(kind) || std::isnan(value))
        return;
    const qint64 count = simulation->getTimeCodeCount();
    // The lower limit is the first level and not the present start, so that the start can also be
    // moved back. The upper limit is the end of the playback range.
    const double first = extractData(1.0, 0)[kind];
    const double hi = extractData(effectiveEnd(count), 0)[kind];
    if (value < first || value > hi)
        return;
    const DVector3D p = extractData(value, kind);
    if (p[kind] < first || p[kind] > hi)
        return;
    // The current time must not lie before the start, so it is moved along first. With the current
    // level at 3 and a new start of 5, the current time goes to 5 and the start follows. This has
    // to happen before m_bUpdating is set, because setCurValue returns at once while it is.
    const DVector3D current = extractData(currentTimeCode(), 2);
    if (p[kind] > current[kind])
        setCurValue(p[kind], kind);
    m_bUpdating = true;
    writeEdits(m_pIndexMinE, m_pStepMinE, m_pTimeMinE, p);
    m_pTimeSlider->setHandleValue(0, p[m_nSkipKind]);
    m_dStartIndex = p.x;
    m_rangeList[entryRow(m_nViewId, m_nSimulationId)].setX(m_dStartIndex);
    m_bUpdating = false;
}

void CTimeDock::setMaxValue(double value, qint64 kind)
{
    ISimulation* simulation = boundSimulation();
    if (m_bUpdating || !simulation || !validKind(kind) || std::isnan(value))
        return;
    const qint64 count = simulation->getTimeCodeCount();
    const double lo = extractData(effectiveStart(), 0)[kind];
    const double last = extractData(double(count), 0)[kind];
    if (value < lo || value > last)
        return;
    const DVector3D p = extractData(value, kind);
    if (p[kind] < lo || p[kind] > last)
        return;
    const DVector3D current = extractData(currentTimeCode(), 2);
    if (current[kind] > p[kind])
        setCurValue(p[kind], kind);
    m_bUpdating = true;
    writeEdits(m_pIndexMaxE, m_pStepMaxE, m_pTimeMaxE, p);
    m_pTimeSlider->setHandleValue(2, p[m_nSkipKind]);
    // An end on the last level is stored as the marker instead of its number, so that it moves on
    // when levels are added. With 10 levels, an end of 10 is stored as 999999 and an end of 8 as
    // 8.
    m_dEndIndex = p.x == double(count) ? kLastLevel : p.x;
    m_rangeList[entryRow(m_nViewId, m_nSimulationId)].setY(m_dEndIndex);
    m_bUpdating = false;
}

// Relies on QLineEdit's modified flag, which typing sets and setText clears. Text from writeEdits
// therefore counts as untouched, and only the user's own input reaches the given change method.
void CTimeDock::applyEdit(CLineEdit* edit, qint64 kind, void (CTimeDock::*apply)(QString, qint64))
{
    // Leaving an editor the user did not touch applies nothing: its text is
    // the dock's own, rounded to six digits for display.
    if (!edit->isModified())
        return;
    (this->*apply)(edit->text(), kind);
}

void CTimeDock::on_m_pIndexMinE_editingFinished() { applyEdit(m_pIndexMinE, 0, &CTimeDock::changeMinValue); }
void CTimeDock::on_m_pIndexCurE_editingFinished() { applyEdit(m_pIndexCurE, 0, &CTimeDock::changeCurValue); }
void CTimeDock::on_m_pIndexMaxE_editingFinished() { applyEdit(m_pIndexMaxE, 0, &CTimeDock::changeMaxValue); }
// The step editors are read-only, so their text normally stays unmodified and applyEdit returns
// before applying it.
void CTimeDock::on_m_pStepMinE_editingFinished() { applyEdit(m_pStepMinE, 1, &CTimeDock::changeMinValue); }
void CTimeDock::on_m_pStepCurE_editingFinished() { applyEdit(m_pStepCurE, 1, &CTimeDock::changeCurValue); }
void CTimeDock::on_m_pStepMaxE_editingFinished() { applyEdit(m_pStepMaxE, 1, &CTimeDock::changeMaxValue); }
void CTimeDock::on_m_pTimeMinE_editingFinished() { applyEdit(m_pTimeMinE, 2, &CTimeDock::changeMinValue); }
void CTimeDock::on_m_pTimeCurE_editingFinished() { applyEdit(m_pTimeCurE, 2, &CTimeDock::changeCurValue); }
void CTimeDock::on_m_pTimeMaxE_editingFinished() { applyEdit(m_pTimeMaxE, 2, &CTimeDock::changeMaxValue); }

void CTimeDock::SlotMinValueChanged(double dValue)
{
    setMinValue(dValue, m_nSkipKind);
}

void CTimeDock::SlotMaxValueChanged(double dValue)
{
    setMaxValue(dValue, m_nSkipKind);
}

void CTimeDock::SlotCurValueChanged(double dValue)
{
    if (m_bUpdating)
        return;
    // While the handle is dragged, only the editors follow, showing the rounded level. The time
    // code is kept as pending, so the view doesn't have to display each level the handle passes.
    const DVector3D p = extractData(dValue, m_nSkipKind);
    m_bUpdating = true;
    writeEdits(m_pIndexCurE, m_pStepCurE, m_pTimeCurE, p);
    m_dPendingTimeCode = p.z;
    QApplication::processEvents();
    m_bUpdating = false;
}

void CTimeDock::SlotHandleReleased(qint64)
{
    // The pending value is -1 unless the current handle was moved, so releasing the start or the
    // end handle alone changes no time.
    if (m_dPendingTimeCode == -1.0)
        return;
    const double code = m_dPendingTimeCode;
    m_dPendingTimeCode = -1.0;
    // The handle settles on the level the editors show.
    m_bUpdating = true;
    m_pTimeSlider->setHandleValue(1, timeCodeInScale(code, m_nSkipKind));
    m_bUpdating = false;
    showTimeCode(code);
}

void CTimeDock::on_m_pBackB_clicked()
{
    advanceTime(-m_dSkipAmount);
}

void CTimeDock::on_m_pForwardB_clicked()
{
    advanceTime(m_dSkipAmount);
}

void CTimeDock::on_m_pPlayB_clicked()
{
    // A second click while playing leaves the running interval alone instead of starting it anew,
    // which would delay the next step.
    if (!m_pTimer->isActive())
        m_pTimer->start(kTickMs);
}

void CTimeDock::on_m_pPauseB_clicked()
{
    m_pTimer->stop();
}

void CTimeDock::SlotTimerUpdate()
{
    if (m_nViewId == -1 || m_nSimulationId == -1 || isHidden()) {
        m_pTimer->stop();
        return;
    }
    // Playback ends when advanceTime reports no move: transient display is off, the range holds a
    // single level, the step came back to where it was, or the new time was not taken.
    if (!advanceTime(m_dSkipAmount))
        m_pTimer->stop();
    if (m_pTimer->interval() != kTickMs)
        m_pTimer->setInterval(kTickMs);
}

void CTimeDock::SlotSimulationTransientChanged(qint64 nSimulationId)
{
    // Levels added to a simulation in another tab must not pull the dock away
    // from the one it shows.
    const qint64 viewId = WidgetManager()->getActiveViewId();
    if (nSimulationId != m_nSimulationId && nSimulationId != SimulationManager()->getActiveSimulationId(viewId))
        return;
    // Binding again, even to the same pair, reads the new level count, which moves the slider's
    // span and an end that follows the last level.
    setViewSimulationId(viewId, nSimulationId);
}

void CTimeDock::on_m_pTransientCB_clicked()
{
    SimulationManager()->setSimulationEnableTransient(m_nViewId, m_nSimulationId, !m_pTransientCB->isChecked());
    // Stopped, the view keeps what it showed.
    const bool enabled = SimulationManager()->getSimulationEnableTransient(m_nViewId, m_nSimulationId);
    // The manager's answer decides, not the click: the state is read back and the box corrected if
    // the request had no effect. The box is the inverse of the flag, checked meaning that
    // transient display is off.
    if (m_pTransientCB->isChecked() == enabled)
        m_pTransientCB->setChecked(!enabled);
    for (CLineEdit* edit : {m_pIndexMinE, m_pIndexCurE, m_pIndexMaxE, m_pStepMinE, m_pStepCurE, m_pStepMaxE,
                            m_pTimeMinE, m_pTimeCurE, m_pTimeMaxE})
        edit->setEnabled(enabled);
    m_pTimeSlider->setEnabled(enabled);
}

void CTimeDock::on_m_pInterpCB_clicked()
{
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const qint64 count = simulation->getTimeCodeCount();
    const qint64 k = m_nSkipKind;
    // The box already has its new state here, so extractData rounds by the new mode. When
    // interpolation is switched off at index 3.6, current describes level 3, and the calls below
    // move the range and the displayed time to whole levels.
    const DVector3D current = extractData(currentTimeCode(), 2);
    const DVector3D lo = extractData(effectiveStart(), 0);
    const DVector3D hi = extractData(effectiveEnd(count), 0);
    setMinValue(lo[k], k);
    setMaxValue(hi[k], k);
    setCurValue(current[k], k);
    m_interpolationList[entryRow(m_nViewId, m_nSimulationId)] = m_pInterpCB->isChecked();
}

void CTimeDock::on_m_pSkipCB_currentIndexChanged(int index)
{
    ISimulation* simulation = boundSimulation();
    if (m_bUpdating || !simulation || !validKind(index))
        return;
    m_bUpdating = true;
    // The skip amount keeps its number but changes its meaning: a skip of 5 goes from five indices
    // to five time steps or five units of physical time.
    m_nSkipKind = index;
    m_skipKindList[entryRow(m_nViewId, m_nSimulationId)] = index;
    const qint64 count = simulation->getTimeCodeCount();
    m_pTimeSlider->setRange(QPointF(indexInScale(1.0, index), indexInScale(double(count), index)));
    m_pTimeSlider->setHandleValue(0, indexInScale(effectiveStart(), index));
    m_pTimeSlider->setHandleValue(2, indexInScale(effectiveEnd(count), index));
    m_pTimeSlider->setHandleValue(1, timeCodeInScale(currentTimeCode(), index));
    m_bUpdating = false;
}

void CTimeDock::on_m_pSkipE_textChanged(const QString& text)
{
    // The dock's own text is its skip amount rounded for display.
    if (m_bUpdating)
        return;
    double amount = 0.0;
    // Written as a negation so that NaN is refused along with zero and negative amounts; the
    // direction comes from the buttons. This runs on each change of the text, so while 0.5 is
    // being typed the lone 0 is ignored and the last positive amount stays in force.
    if (!CTextValidator::readNumber(text, amount) || !(amount > 0.0))
        return;
    m_dSkipAmount = amount;
    m_skipAmountList[entryRow(m_nViewId, m_nSimulationId)] = amount;
}
