// CStreamlineDataDock: how the bound streamline looks (colour scalar,
// colormap, lines or tubes, seed spheres), its animation with the timer and
// transport buttons, and the recording of the animation as a movie.
#include "docks/streamlinedatadock.h"

#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/messageboxes.h"
#include "dialogs/screenshotdialog.h"
#include "docks/internal/streamlinedockform.h"
#include "docks/movieframes.h"
#include "media/videoencoding.h"
#include "render/multilinedrawable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/drawablemanager.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTimer>

#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace streamlineanimation {

// QTimer interval in milliseconds. Each timeout adds one tick to the animating lines; the speed
// spin box leaves this interval alone and stores its value in the drawable instead.
constexpr int kTimerInterval = 2;

// Drops what was built for the old settings. Callers first change the tube mode, animation type or
// tick, then call this, then redraw the view; a redraw alone would leave the old display lists and
// geometry in place.
void reprepare(CMultiLineDrawable* lines)
{
    lines->clearDisplayLists();
    lines->invalidateGeometry();
}

// The general text, shown when no more exact file failure is known: no encoder could be made, it
// reported not ready, or it refused the first frame.
QString encoderFailureText()
{
    return QStringLiteral("The video encoder could not be initialised for the selected format and frame size.");
}

} // namespace streamlineanimation

using namespace streamlineanimation;

// Null when no streamline is bound or the bound one has no lines yet, so callers test the result.
// The lookup is repeated on each call rather than cached, which matters after anything that ran an
// event loop.
CMultiLineDrawable* CStreamlineDataDock::lineDrawable() const
{
    CStreamlineSelectable* streamline = getStreamline();
    return streamline ? streamline->m_pLineDrawable : nullptr;
}

// Settings changes pass false for now. The recorder passes true and then processes events, because
// it captures the picture straight afterwards.
void CStreamlineDataDock::redrawView(bool now) const
{
    WidgetManager()->refreshView(m_ViewId, now, true);
}

void CStreamlineDataDock::startAnimTimer()
{
    // QTimer::start() on a running timer begins its interval again, so a timer that is already
    // active is left alone.
    if (!m_pAnimTimer->isActive())
        m_pAnimTimer->start(kTimerInterval);
}

// ---- Display ----------------------------------------------------------------

void CStreamlineDataDock::refreshColorVariableCombo()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    // The old flag value is put back at the end instead of false, so a caller that is itself
    // updating the widgets stays in that state.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    QComboBox* combo = ui->m_pColorVariableCB;
    combo->blockSignals(true);
    combo->clear();
    // Entry 0 carries the id -1, which the index slot hands to setScalarVariable() like any other
    // id. The loop below therefore skips -1, or the list could hold a second entry with that id.
    combo->addItem(QStringLiteral("None"), QVariant(qint64(-1)));
    QVector<const IVariable*> offered;
    for (long long id : VariableManager()->getVariableIdList(m_SimulationId, false)) {
        const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
        if (variable && variable->getIsValid() && variable->getType() != 1)
            offered.append(variable);
    }
    // The usable variables are added in two passes over the same list: first those that need no
    // gradients, then those that do. Each group keeps the order of the id list.
    for (const IVariable* variable : offered) {
        if (!variable->getNeedsGradients())
            combo->addItem(variable->getName(), QVariant(qint64(variable->getId())));
    }
    bool separated = false;
    for (const IVariable* variable : offered) {
        if (!variable->getNeedsGradients())
            continue;
        // The separator goes in just before the first gradient variable, so a list without any
        // does not end in a stray line.
        if (!separated) {
            combo->insertSeparator(combo->count());
            separated = true;
        }
        combo->addItem(variable->getName(), QVariant(qint64(variable->getId())));
    }
    // findData() gives -1 when the current scalar is not offered, for instance because its
    // variable is no longer valid. Both -1 and 0 end at "None"; a variable found at index 3
    // selects entry 3. The streamline's own setting is not changed here.
    const int current = combo->findData(QVariant(qint64(streamline->getScalarVariable())));
    combo->setCurrentIndex(current > 0 ? current : 0);
    combo->blockSignals(false);
    m_bUpdating = updating;
}

void CStreamlineDataDock::on_m_pColorVariableCB_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline || index < 0)
        return;
    streamline->setScalarVariable(ui->m_pColorVariableCB->itemData(index).toLongLong(), false);
    redrawView(false);
}

void CStreamlineDataDock::on_m_pColormapB_clicked()
{
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    // The streamline is made the sole selection before the dialog opens for this view and
    // simulation. The pointer is not used after exec(), whose event loop may outlast the
    // streamline; updateData() then refreshes the dock.
    SelectableManager()->selectOnly(m_ViewId, m_SimulationId, streamline);
    CColormapDialog dialog(nullptr);
    dialog.setViewSimulationId(m_ViewId, m_SimulationId, true);
    dialog.exec();
    updateData();
    redrawView(false);
}

void CStreamlineDataDock::on_m_pLineThicknessStreamLinesE_valueChanged(double value)
{
    if (!m_pStreamline)
        return;
    if (CStreamlineSelectable* streamline = getStreamline())
        streamline->setLineThickness(value, false);
    redrawView(false);
}

void CStreamlineDataDock::on_m_pLineStyleStreamLinesCB_currentIndexChanged(int index)
{
    CMultiLineDrawable* lines = lineDrawable();
    if (!lines)
        return;
    // Index 1 means tubes and any other index lines. The geometry is rebuilt only when the mode
    // really changes, so choosing the same style again costs just a redraw.
    if (lines->m_bTubeMode != (index == 1)) {
        lines->m_bTubeMode = index == 1;
        reprepare(lines);
    }
    redrawView(false);
}

void CStreamlineDataDock::UpdateLineThicknessInStreamlineDataDock()
{
    if (!m_pStreamline)
        return;
    CStreamlineSelectable* streamline = getStreamline();
    if (!streamline)
        return;
    ui->m_pLineThicknessStreamLinesE->setValue(streamline->getLineThickness());
    if (streamline->m_pLineDrawable) {
        // Without the blocker, showing the drawable's present mode would run the style slot as if
        // the user had changed it, and redraw the view.
        const QSignalBlocker blocker(ui->m_pLineStyleStreamLinesCB);
        ui->m_pLineStyleStreamLinesCB->setCurrentIndex(streamline->m_pLineDrawable->m_bTubeMode ? 1 : 0);
    }
}

void CStreamlineDataDock::on_m_pShowSeedsCB_toggled(bool checked)
{
    if (m_bUpdating)
        return;
    if (CStreamlineSelectable* streamline = getStreamline()) {
        // The flag comes first, then updateSeedDrawable() brings the spheres in line with it, and
        // only then is the view redrawn.
        streamline->m_bShowSeeds = checked;
        streamline->updateSeedDrawable();
        redrawView(false);
    }
}

void CStreamlineDataDock::on_m_pSeedSizeSB_valueChanged(double value)
{
    if (m_bUpdating)
        return;
    if (CStreamlineSelectable* streamline = getStreamline())
        streamline->setSeedSphereScale(value);
}

void CStreamlineDataDock::on_m_pAnimSphereSizeSB_valueChanged(double value)
{
    if (m_bUpdating)
        return;
    if (CStreamlineSelectable* streamline = getStreamline())
        streamline->setAnimSphereScale(value);
}

// ---- Animation settings --------------------------------------------------------

void CStreamlineDataDock::on_m_pAnimDisplayTypeCB_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    CMultiLineDrawable* lines = lineDrawable();
    if (!lines || index < 0)
        return;
    lines->m_nAnimationType = index;
    reprepare(lines);
    // A display type chosen here counts as the user's own, so stopping the animation later will
    // not reset it. Code that sets this combo itself must raise the flag after the change, because
    // this slot clears it.
    m_bAnimTypeAutoSet = false;
    // Type 0 cannot go with a running animation, so the lines stop and the animate combo returns
    // to 0. That runs its slot, which does not come back to this combo because the flag was
    // cleared above.
    if (index == 0) {
        lines->setAnimating(false);
        stopTimerIfIdle();
        ui->m_pAnimateCB->setCurrentIndex(0);
    }
    redrawView(false);
}

void CStreamlineDataDock::on_m_pAnimDivSB_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    if (CMultiLineDrawable* lines = lineDrawable()) {
        // At least one cut is kept, so an entry of 0 is stored as 1.
        lines->m_nStreakCuts = std::max(1, value);
        redrawView(false);
    }
}

void CStreamlineDataDock::on_m_pAnimGapSB_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    if (CMultiLineDrawable* lines = lineDrawable()) {
        // The spacing is held to 0..90: an entry of 95 is stored as 90 and -3 as 0.
        lines->m_nStreakSpacing = std::max(0, std::min(90, value));
        redrawView(false);
    }
}

void CStreamlineDataDock::on_m_pAnimSpeedSB_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    // Held to 1..25, so the speed handed to animationPeriod() when a seamless loop is computed is
    // never zero or negative. No redraw is asked for.
    if (CMultiLineDrawable* lines = lineDrawable())
        lines->m_nAnimationSpeed = std::max(1, std::min(25, value));
}

void CStreamlineDataDock::on_m_pAnimateCB_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    CMultiLineDrawable* lines = lineDrawable();
    if (!lines)
        return;
    // Index 0 is off, 1 runs downstream, and any further index runs the other way.
    if (index != 0) {
        lines->setAnimating(true);
        lines->m_bDownstream = index == 1;
        if (lines->m_nAnimationType == 0) {
            // Changing the combo runs its slot, which stores type 1 too. The direct assignment
            // below covers the case where the combo already stood at 1 and so sent no signal.
            ui->m_pAnimDisplayTypeCB->setCurrentIndex(1);
            lines->m_nAnimationType = 1;
            reprepare(lines);
            // Must follow the combo change, whose slot clears the flag. It records that type 1 was
            // this slot's choice, so that switching the animation off can take it back.
            m_bAnimTypeAutoSet = true;
        }
        // Starting from this combo always begins at tick 0. The Play button avoids this slot when
        // it wants to resume from the current tick.
        lines->m_nTick = 0;
        reprepare(lines);
        m_pAnimTimer->start(kTimerInterval);
    } else {
        lines->setAnimating(false);
        stopTimerIfIdle();
        // Undoes an automatic choice only. If the type was 0 when the animation started, it went
        // to 1 with the flag set and returns to 0 here; if the user had picked type 2, the flag is
        // false and type 2 stays.
        if (m_bAnimTypeAutoSet) {
            m_bAnimTypeAutoSet = false;
            ui->m_pAnimDisplayTypeCB->setCurrentIndex(0);
            lines->m_nAnimationType = 0;
            reprepare(lines);
        }
    }
    redrawView(false);
}

// ---- Timer and transport ---------------------------------------------------------

void CStreamlineDataDock::SlotAnimTimerUpdate()
{
    // The set is static and shared by all line drawables, so one timeout advances every animating
    // line, not just the bound one. When nothing animates any more the timer stops itself.
    if (CMultiLineDrawable::s_animatingDrawables.isEmpty()) {
        m_pAnimTimer->stop();
        return;
    }
    for (CMultiLineDrawable* lines : CMultiLineDrawable::s_animatingDrawables)
        ++lines->m_nTick;
    refreshAllAnimatingViews();
}

void CStreamlineDataDock::refreshAllAnimatingViews() const
{
    QVector<qint64> views;
    for (CMultiLineDrawable* lines : CMultiLineDrawable::s_animatingDrawables) {
        const qint64 viewId = lines->getViewId();
        // Each view is refreshed once however many lines animate in it: drawables in views 4, 4
        // and 7 give two refreshes.
        if (!views.contains(viewId))
            views.append(viewId);
    }
    for (qint64 viewId : views)
        WidgetManager()->refreshView(viewId, false, true);
}

bool CStreamlineDataDock::isAllAnimatingScope() const
{
    return ui->m_pAnimRecScopeCB->currentIndex() == 1;
}

void CStreamlineDataDock::syncComboToPaused()
{
    // Remembers the direction for the next Play. A second pause finds the combo at 0 and leaves
    // the remembered index as it was.
    if (ui->m_pAnimateCB->currentIndex() != 0)
        m_LastAnimateIndex = ui->m_pAnimateCB->currentIndex();
    // The combo's slot would call setAnimating(false) and undo an automatic display type. Blocking
    // it makes this a change of display only; the caller decides what really stops.
    const QSignalBlocker blocker(ui->m_pAnimateCB);
    ui->m_pAnimateCB->setCurrentIndex(0);
}

CMultiLineDrawable* CStreamlineDataDock::ensureAnimatingDrawable()
{
    CMultiLineDrawable* lines = lineDrawable();
    if (!lines)
        return nullptr;
    lines->setAnimating(true);
    if (lines->m_nAnimationType == 0) {
        // A change of this combo runs the slot that stores the type and rebuilds the lines. The
        // slot also clears the flag, hence the flag is set afterwards.
        ui->m_pAnimDisplayTypeCB->setCurrentIndex(1);
        m_bAnimTypeAutoSet = true;
    }
    return lines;
}

void CStreamlineDataDock::on_m_pAnimPlayB_clicked()
{
    // Resuming the whole set needs only the timer, since pausing in this scope left the lines in
    // the set. The combo gets its direction back with signals blocked, because its slot would send
    // the bound line to tick 0.
    if (isAllAnimatingScope() && !CMultiLineDrawable::s_animatingDrawables.isEmpty()) {
        startAnimTimer();
        const QSignalBlocker blocker(ui->m_pAnimateCB);
        if (ui->m_pAnimateCB->currentIndex() == 0 && m_LastAnimateIndex != 0)
            ui->m_pAnimateCB->setCurrentIndex(m_LastAnimateIndex);
        return;
    }
    CMultiLineDrawable* lines = lineDrawable();
    if (!lines)
        return;
    // Three cases follow for the bound line alone. Combo at 0 but lines still animating: resume at
    // the current tick. Combo at 0 and lines stopped: the combo's slot makes a fresh start from
    // tick 0. Combo already on a direction: make sure the lines animate and the timer runs.
    if (ui->m_pAnimateCB->currentIndex() == 0 && lines->m_bAnimating) {
        {
            const QSignalBlocker blocker(ui->m_pAnimateCB);
            ui->m_pAnimateCB->setCurrentIndex(m_LastAnimateIndex);
        }
        lines->m_bDownstream = m_LastAnimateIndex == 1;
        if (lines->m_nAnimationType == 0) {
            lines->m_nAnimationType = 1;
            reprepare(lines);
        }
        startAnimTimer();
    } else if (ui->m_pAnimateCB->currentIndex() == 0) {
        ui->m_pAnimateCB->setCurrentIndex(m_LastAnimateIndex);
    } else {
        ensureAnimatingDrawable();
        startAnimTimer();
    }
}

void CStreamlineDataDock::on_m_pAnimPauseB_clicked()
{
    syncComboToPaused();
    // In the wide scope only the timer stops. The lines stay in the animating set, which is how
    // Play finds them again and Step can still move them.
    if (isAllAnimatingScope()) {
        m_pAnimTimer->stop();
        return;
    }
    // The bound line leaves the animation before stopTimerIfIdle() is asked, as other lines may
    // still need the timer.
    if (CMultiLineDrawable* lines = lineDrawable())
        lines->setAnimating(false);
    stopTimerIfIdle();
}

void CStreamlineDataDock::stepAnimation(qint64 direction)
{
    // A step is k ticks in the given direction, 1 or -1: with k = 5, stepping back from tick 3
    // gives -2, so ticks may become negative.
    const qint64 k = ui->m_pAnimRecSkipSB->value();
    if (isAllAnimatingScope()) {
        m_pAnimTimer->stop();
        syncComboToPaused();
        for (CMultiLineDrawable* lines : CMultiLineDrawable::s_animatingDrawables)
            lines->m_nTick += direction * k;
        refreshAllAnimatingViews();
        return;
    }
    CMultiLineDrawable* lines = ensureAnimatingDrawable();
    if (!lines)
        return;
    // Stepping halts the timer even when other lines are animating; otherwise the next timeout
    // would move the line off the tick just reached.
    m_pAnimTimer->stop();
    lines->m_nTick += direction * k;
    redrawView(false);
}

void CStreamlineDataDock::on_m_pAnimBackB_clicked()
{
    stepAnimation(-1);
}

void CStreamlineDataDock::on_m_pAnimForwardB_clicked()
{
    stepAnimation(1);
}

void CStreamlineDataDock::on_m_pAnimRecLoopCB_toggled(bool checked)
{
    // With looping on, the frame count is computed from the line speeds and the number typed here
    // is ignored.
    ui->m_pAnimRecFramesSB->setEnabled(!checked);
    ui->m_pAnimRecFramesT->setEnabled(!checked);
}

// ---- Recording -------------------------------------------------------------------

qint64 CStreamlineDataDock::seamlessFrameCount(const QVector<qint64>& speeds, qint64 skip)
{
    // Finds the least common multiple of all periods, then how many steps of skip ticks bring
    // every line back to its start. Periods 12 and 18 give a cycle of 36; with skip 4 that is 36 /
    // 4 = 9 frames. An empty list gives the minimum of 2.
    qint64 cycle = 1;
    for (qint64 speed : speeds) {
        const qint64 period = CMultiLineDrawable::animationPeriod(speed);
        const qint64 g = std::gcd(cycle, period);
        // Tested by division before the multiplication, which could overflow. The result -1 tells
        // the caller that the cycle has no representable length.
        if (cycle / g > std::numeric_limits<qint64>::max() / period)
            return -1;
        cycle = cycle / g * period;
    }
    // Only the size of the skip matters, since running backwards closes the loop after as many
    // frames. A skip of 0 returns the whole cycle length.
    const qint64 step = skip < 0 ? -skip : skip;
    return std::max<qint64>(2, step == 0 ? cycle : cycle / std::gcd(cycle, step));
}

void CStreamlineDataDock::on_m_pAnimRecordB_clicked()
{
    CStreamlineSelectable* streamline = getStreamline();
    const IMainWindowBridge* window = WidgetManager()->getMainWindow();
    if (!streamline || !streamline->m_pLineDrawable || !window)
        return;
    const qint64 k = ui->m_pAnimRecSkipSB->value();
    qint64 frames = ui->m_pAnimRecFramesSB->value();
    const bool loop = ui->m_pAnimRecLoopCB->isChecked();
    const bool timerWasActive = m_pAnimTimer->isActive();
    // From here on only the recorder may advance the ticks; a running timer would add its own
    // between frames.
    m_pAnimTimer->stop();
    ui->m_pAnimRecordB->setEnabled(false);
    // Every exit after this point must run this, directly or through restore below, or the Record
    // button stays disabled and a running animation stays stopped.
    const auto restoreIdle = [&] {
        if (timerWasActive)
            m_pAnimTimer->start(kTimerInterval);
        ui->m_pAnimRecordB->setEnabled(true);
    };

    CScreenshotDialog dialog(nullptr);
    MovieFrames::prepareDialog(dialog, *window);
    if (dialog.exec() != QDialog::Accepted) {
        restoreIdle();
        return;
    }

    // The dialogs, the boxes and the frames' repaints run event loops, in
    // which a timer or a run's refresh may delete streamlines: the recorded
    // lines are kept by drawable id and looked up again after each of them.
    QVector<CMultiLineDrawable*> recorded;
    if (isAllAnimatingScope()) {
        for (CMultiLineDrawable* lines : CMultiLineDrawable::s_animatingDrawables) {
            if (lines->getViewId() == m_ViewId)
                recorded.append(lines);
        }
        // With nothing animating in this view the user may record the bound line instead. Agreeing
        // leaves the list empty, and the next block fills it.
        if (recorded.isEmpty()) {
            if (!CMessageBoxes::askYesNo(this, IDocumentGui::ICON_QUESTION, QStringLiteral("Record Scope"),
                                         QStringLiteral("No streamlines are currently animating in this view.\n\n"
                                                        "Record this streamline only?"),
                                         IDocumentGui::DEFAULT_YES)) {
                restoreIdle();
                return;
            }
        }
    }
    if (recorded.isEmpty()) {
        // Looked up afresh, because the pointer fetched at the top dates from before the dialogs.
        streamline = getStreamline();
        if (!streamline || !streamline->m_pLineDrawable) {
            restoreIdle();
            return;
        }
        recorded.append(streamline->m_pLineDrawable);
    }
    QVector<qint64> recordedIds;
    for (CMultiLineDrawable* lines : qAsConst(recorded))
        recordedIds.append(lines->getId());
    // Ids whose drawable is gone, or is no longer a line drawable, drop out, so the result can be
    // shorter than the recorded list or empty.
    const auto current = [&recordedIds]() {
        QVector<CMultiLineDrawable*> found;
        for (qint64 id : qAsConst(recordedIds))
            if (auto* lines = dynamic_cast<CMultiLineDrawable*>(DrawableManager()->getDrawable(id)))
                found.append(lines);
        return found;
    };

    if (loop) {
        QVector<qint64> speeds;
        for (const CMultiLineDrawable* lines : recorded)
            speeds.append(lines->m_nAnimationSpeed);
        frames = seamlessFrameCount(speeds, k);
        if (frames < 0 || frames > MovieFrames::nMaxFrames) {
            // In the overflow case there is no real count to report, so a value beyond the 64-bit
            // range stands in for it.
            CMessageBoxes::warning(
                this, QStringLiteral("Recording"),
                frames < 0 ? MovieFrames::tooManyFramesText(double(std::numeric_limits<qint64>::max()) * 2.0)
                           : MovieFrames::tooManyFramesText(frames));
            restoreIdle();
            return;
        }
    }
    frames = std::max<qint64>(1, frames);

    struct SKept
    {
        bool animating;
        qint32 type;
    };
    // Keeps each line's state from before the recording. The settings are changed on the drawables
    // directly, not through the combos, so the dock's widgets and the automatic-type flag stay
    // untouched.
    QHash<qint64, SKept> kept;
    for (CMultiLineDrawable* lines : recorded) {
        kept.insert(lines->getId(), {lines->m_bAnimating, lines->m_nAnimationType});
        lines->setAnimating(true);
        if (lines->m_nAnimationType == 0) {
            lines->m_nAnimationType = 1;
            reprepare(lines);
        }
    }
    // Only lines that still exist are put back. This runs before each later message box, so the
    // view is not left in recording state while a box is open.
    const auto restore = [&] {
        for (CMultiLineDrawable* lines : current()) {
            const SKept was = kept.value(lines->getId());
            lines->setAnimating(was.animating);
            lines->m_nAnimationType = was.type;
            reprepare(lines);
        }
        restoreIdle();
    };

    // All lines start at tick 0 together, which the seamless frame count relies on.
    for (CMultiLineDrawable* lines : recorded) {
        lines->m_nTick = 0;
        reprepare(lines);
    }
    redrawView(true);
    // Lets the pending repaint happen before the capture. From here the pointers in recorded may
    // be stale, so later code goes through current().
    QCoreApplication::processEvents();

    QImage image = MovieFrames::capture(*window, dialog);
    if (image.isNull()) {
        restore();
        CMessageBoxes::warning(this, QStringLiteral("Recording"),
                               QStringLiteral("The view could not be captured. The 3D view may be hidden, detached or "
                                              "too large for the available graphics memory."));
        return;
    }
    // Clearing the lowest bit makes each side even: 1281 becomes 1280. A side of 1 becomes 0 and
    // is refused by the size test below. The first capture fixes the movie size for all frames.
    const int width = image.width() & ~1;
    const int height = image.height() & ~1;
    const qint64 codec = dialog.m_nFilterIndex;
    std::unique_ptr<VideoEncoding> encoder;
    if (codec >= 0 && codec < VideoEncoding::nCodecs && width >= 2 && height >= 2)
        encoder = std::make_unique<VideoEncoding>(MovieFrames::encoderFileName(dialog.m_sFileName).constData(),
                                                  int(codec), width, height, dialog.m_dPlaybackSpeed,
                                                  int(qBound<qint64>(0, dialog.m_nBitRate, 2147483647)));
    if (!encoder || encoder->m_nNotReady != 0) {
        restore();
        // The encoder's own file failure is preferred; an empty text falls back to the general
        // one.
        const QString failure = encoder ? MovieFrames::fileFailureText(*encoder, dialog.m_sFileName) : QString();
        CMessageBoxes::warning(this, QStringLiteral("Recording"), failure.isEmpty() ? encoderFailureText() : failure);
        return;
    }

    // Three bytes per pixel, reused for each frame. The factors are widened before multiplying, so
    // a large picture cannot overflow int.
    std::vector<uchar> buffer(size_t(width) * size_t(height) * 3);
    std::unique_ptr<QProgressDialog> progress =
        MovieFrames::openProgress(QStringLiteral("Recording streamline animation frames"), frames, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // A first frame the encoder refuses (its file cannot be written) is told
    // like a failed set-up, not ended as a finished recording.
    const bool started =
        MovieFrames::copyToFrame(image, width, height, buffer.data()) && encoder->addFrame(buffer.data());
    if (started) {
        progress->setValue(1);
        // Frame 1 is already written, so counting starts at 2 and a one-frame recording skips the
        // loop. Frame n shows tick (n - 1) * k: with k = 3, four frames show 0, 3, 6 and 9.
        for (qint64 n = 2; n <= frames; ++n) {
            progress->setLabelText(QStringLiteral("Create Frame: %1 / %2").arg(n).arg(frames));
            QCoreApplication::processEvents();
            // Cancelling, like a failed frame below, only leaves the loop. The frames written so
            // far are still finished into a movie, and the cleanup after the loop runs in each
            // case.
            if (progress->wasCanceled())
                break;
            for (CMultiLineDrawable* lines : current())
                lines->m_nTick += k;
            redrawView(true);
            QCoreApplication::processEvents();
            image = MovieFrames::capture(*window, dialog);
            // The window may have been resized since frame 1. A smaller picture cannot fill the
            // fixed frame and ends the recording; a larger one is passed on with the movie's size.
            if (image.isNull() || image.width() < width || image.height() < height
                || !MovieFrames::copyToFrame(image, width, height, buffer.data()) || !encoder->addFrame(buffer.data()))
                break;
            progress->setValue(int(n));
        }
    }
    encoder->finish();
    progress->setValue(progress->maximum());
    QApplication::restoreOverrideCursor();
    restore();
    progress->close();
    // Asked after finish(), so a failure while closing the file can be reported as well.
    const QString failure = MovieFrames::fileFailureText(*encoder, dialog.m_sFileName);
    if (!failure.isEmpty())
        CMessageBoxes::warning(this, QStringLiteral("Recording"), failure);
    else if (!started)
        CMessageBoxes::warning(this, QStringLiteral("Recording"), encoderFailureText());
}
