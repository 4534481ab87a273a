// Sweep recordings from the surface dock in the real main window, on a
// Plot3D case of two blocks imported from real files: the seamless frame
// counts, the five formats read back by ffprobe with the frame size rounded
// to even numbers, cancelling, the failures through a capture filter and a
// deleted surface, the "Record Scope" question, the surfaces put back after
// every ending, a folder with letters outside Latin-1, a movie over an old
// one on a full disk (the old one kept), and a frame count beyond what a
// movie holds.
#include "docks/movieframes.h"
#include "docks/surfacedatadock.h"
#include "docks/sweeprecording.h"
#include "selectables/selectablemanager.h"
#include "support/boxcatcher.h"
#include "support/fulldisk.h"
#include "support/moviefiles.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace tst_gl_sweeprecording {

using namespace moviefiles;

namespace
{

// What a surface shows and how it animates.
struct SSweepState
{
    // The slice is read along the surface's current constant direction. The exact sweep position
    // between two slices is not part of the state, so two surfaces are equal here if they show the
    // same slice and have the same flags.
    qint64 value = 0;
    bool animating = false;
    bool forward = true;
    bool operator==(const SSweepState& o) const
    {
        return value == o.value && animating == o.animating && forward == o.forward;
    }
};

// Takes a copy of the values, so a state saved before a recording can be compared after it. The
// surface must still exist at each call, which is why tests check the pointer first where it may
// have been deleted.
SSweepState stateOf(const CSurfaceSelectable* s)
{
    return {s->getConstantValue(s->getConstantDirection()), s->m_bAnimating, s->m_bSweepForward};
}

} // namespace

class TestSweepRecording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void seamlessFrameCounts_data();
    void seamlessFrameCounts();
    void fiveFormats_data();
    void fiveFormats();
    void oddSizeIsSaid();
    void cancelAfterForty();
    void endings_data();
    void endings();
    void recordScope_data();
    void recordScope();
    void animatingSurfacesComeBack();
    void seamlessIntoNonLatinFolder();
    void fullDiskKeepsTheOldMovie();
    void oversizedCount();

private:
    // Presses Record with the movie dialog answered by the choice.
    void record(SMovieChoice& choice);

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CSurfaceDataDock* m_pDock = nullptr;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
    qint64 m_nVariable = -1;
    CSurfaceSelectable* m_pSurface = nullptr; // block 0, sweeping I
    CSurfaceSelectable* m_pOther = nullptr;   // block 1, sweeping K
    // Counts the pictures that pass through a capture filter, which lets a filter act at a chosen
    // frame. init() sets it back to 0, so frame numbers start at 1 in each test and data row.
    int m_nCaptures = 0;
};

void TestSweepRecording::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(1100, 800));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pCase = sweepcase::openCase(*m_pWindow, m_nViewId, m_dir.filePath(QStringLiteral("case")));
    QVERIFY(m_pCase);
    m_nVariable = sweepcase::densityVariable(m_pCase);
    QVERIFY(m_nVariable >= 0);
    m_pDock = m_pWindow->findChild<CSurfaceDataDock*>();
    QVERIFY(m_pDock);
    m_pWindow->SlotZoomToFit();
}

void TestSweepRecording::init()
{
    // Both surfaces start away from their minimum of 1, at I = 9 and K = 3, so a surface left at
    // the start of the sweep after a recording would be noticed.
    m_pSurface = sweepcase::addSurface(m_pCase, m_nViewId, 0, DIRECTION_I, 9, m_nVariable);
    m_pOther = sweepcase::addSurface(m_pCase, m_nViewId, 1, DIRECTION_K, 3, m_nVariable);
    QVERIFY(m_pSurface && m_pOther);
    // Only the first surface is bound; the second is there to show what a recording does to a
    // surface the dock is not showing.
    m_pSurface->doubleClicked();
    QCOMPARE(m_pDock->getBoundSurfaceSelectable(), m_pSurface);
    // The dock is shared by all tests, so scope, Loop, Frame Skip and frame count are set afresh
    // instead of relying on what the last test left.
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(0);
    m_pDock->m_pAnimRecLoopCB->setChecked(false);
    m_pDock->m_pAnimRecSkipSB->setValue(1);
    m_pDock->m_pAnimRecFramesSB->setValue(4);
    m_nCaptures = 0;
}

void TestSweepRecording::cleanup()
{
    // The filters capture this, and one also captures a local variable by reference, so the filter
    // must be gone before another recording can call it.
    MovieFrames::setCaptureFilter(nullptr);
    m_pDock->m_pAnimPauseB->click();
    for (CSurfaceSelectable* surface : CSurfaceSelectable::s_animatingSurfaces)
        surface->setAnimating(false);
    // A test may have deleted its surface and set the pointer to null, so both the pointer and the
    // manager are checked before removal.
    for (CSurfaceSelectable* surface : {m_pSurface, m_pOther})
        if (surface && SelectableManager()->isFound(surface))
            SelectableManager()->removeSelectable(surface, true);
    m_pSurface = m_pOther = nullptr;
}

void TestSweepRecording::cleanupTestCase()
{
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    // m_gui is a member of this object; the global pointer to it is cleared before it is
    // destroyed.
    IDocumentGui::install(nullptr);
}

void TestSweepRecording::record(SMovieChoice& choice)
{
    // Has to exist before the click: the dialog runs its own event loop inside click(), so nothing
    // after that line runs until it has been answered. The choice goes in by pointer and comes
    // back with what the dialog offered, such as its filters, size note and picture.
    CModalAnswer dialog(answerMovieDialog(&choice));
    m_pDock->m_pAnimRecordB->click();
    // A failed check returns only from this helper; the calling test is marked as failed but runs
    // on.
    QVERIFY(choice.answered || choice.path.isEmpty());
}

void TestSweepRecording::seamlessFrameCounts_data()
{
    QTest::addColumn<QVector<qint64>>("sweeps");
    QTest::addColumn<qint64>("skip");
    QTest::addColumn<qint64>("frames");
    // A Loop sweep takes 200 / speed frames, so 25 at speed 8.
    const qint64 loop8 = sweepFramesPerSweep(8, false);
    QTest::newRow("Loop at speed 8, skip 1: one sweep") << QVector<qint64>{loop8} << qint64(1) << qint64(25);
    // Each recorded frame advances by 5, so a sweep of 25 is complete after 25 / 5 = 5 recorded
    // frames.
    QTest::newRow("Loop at speed 8, skip 5") << QVector<qint64>{loop8} << qint64(5) << qint64(5);
    // 25 is not divisible by 2, so one sweep would end between two recorded frames. The first
    // common multiple is 50, two sweeps, which takes 50 / 2 = 25 recorded frames.
    QTest::newRow("Loop at speed 8, skip 2: two sweeps") << QVector<qint64>{loop8} << qint64(2) << qint64(25);
    // Sweeps of 25 and 134 frames share no factor, so both are back at their start together only
    // after 25 x 134 = 3350 frames.
    QTest::newRow("Loop 8 with Ping-Pong 3") << QVector<qint64>{loop8, sweepFramesPerSweep(3, true)} << qint64(1)
                                             << qint64(3350);
    // A sweep of 8 frames at skip 8 would be a single picture; the count is raised to 2 so that
    // the movie has more than one.
    QTest::newRow("speed 25, skip 8: at least 2") << QVector<qint64>{sweepFramesPerSweep(25, false)} << qint64(8)
                                                  << qint64(2);
    // Speed 0 would mean dividing by zero; counting it as 1 gives the longest sweep, 200 frames.
    QTest::newRow("speed 0 counts as 1") << QVector<qint64>{sweepFramesPerSweep(0, false)} << qint64(1) << qint64(200);
}

void TestSweepRecording::seamlessFrameCounts()
{
    QFETCH(QVector<qint64>, sweeps);
    QFETCH(qint64, skip);
    QFETCH(qint64, frames);
    QCOMPARE(seamlessSweepFrameCount(sweeps, skip), frames);
    // Ping-Pong goes there and back, so it takes 400 / 3 = 133.3 frames, rounded up to 134 whole
    // ones.
    QCOMPARE(sweepFramesPerSweep(3, true), qint64(134));
}

void TestSweepRecording::fiveFormats_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("probed");
    // The row name is the filter text in the dialog, compared below through currentDataTag(), so
    // renaming a row breaks the test. The probed text is codec, frame size and number of frames.
    QTest::newRow("H264 movie (*.mp4)") << 0 << QStringLiteral("h264 800x600 2");
    QTest::newRow("MPEG4 movie (*.mp4)") << 1 << QStringLiteral("mpeg4 800x600 2");
    QTest::newRow("WMV2 movie (*.wmv)") << 2 << QStringLiteral("wmv2 800x600 2");
    QTest::newRow("MSMPEG4 movie (*.wmv)") << 3 << QStringLiteral("msmpeg4v3 800x600 2");
    QTest::newRow("QTRLE movie (*.mov)") << 4 << QStringLiteral("qtrle 800x600 2");
}

void TestSweepRecording::fiveFormats()
{
    QFETCH(int, filter);
    QFETCH(QString, probed);
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    // Every picture 801 x 601: the movie drops the odd column and row.
    MovieFrames::setCaptureFilter([](const QImage& image) { return image.copy(0, 0, 801, 601); });
    m_pDock->m_pAnimRecFramesSB->setValue(2);
    const SSweepState before = stateOf(m_pSurface);
    // The path has no suffix; the recording must add the one that fits the chosen format, which
    // the probe below looks for.
    SMovieChoice choice{m_dir.filePath(QStringLiteral("format%1").arg(filter)), filter, 1200};
    CBoxCatcher boxes;
    record(choice);
    // A recording that succeeds shows no message box at all.
    QVERIFY(boxes.m_titles.isEmpty());
    const QStringList suffixes = {QStringLiteral("mp4"), QStringLiteral("mp4"), QStringLiteral("wmv"),
                                  QStringLiteral("wmv"), QStringLiteral("mov")};
    QCOMPARE(choice.filters.value(filter), QTest::currentDataTag());
    QCOMPARE(probe(choice.path + QLatin1Char('.') + suffixes[filter]), probed);
    // The recorded surface was not animating, so it must be back at its slice and still be at
    // rest.
    QVERIFY(stateOf(m_pSurface) == before);
}

void TestSweepRecording::oddSizeIsSaid()
{
    // 373 typed as the height: the dialog says the movie's size, with the
    // odd row dropped (and a column where the width came out odd), before
    // the movie is recorded at it (reference image of the dialog).
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    m_pDock->m_pAnimRecFramesSB->setValue(2);
    // The width is left at 0 and only the height is typed, so the width follows from the shape of
    // the view.
    SMovieChoice choice{m_dir.filePath(QStringLiteral("odd")), 0, 0, 373};
    CBoxCatcher boxes;
    record(choice);
    QVERIFY(boxes.m_titles.isEmpty());
    const QString probed = probe(choice.path + QStringLiteral(".mp4"));
    // Takes the middle word of the probed text and splits it at the x. Only the height is known
    // beforehand, 373 - 1 = 372; the width is read from the movie and then expected in the note.
    const QStringList size = probed.section(QLatin1Char(' '), 1, 1).split(QLatin1Char('x'));
    QCOMPARE(size.value(1), QStringLiteral("372"));
    // The note uses no-break spaces around the numbers and the unit, so a comparison with plain
    // spaces would fail.
    QCOMPARE(choice.sizeNote,
             QStringLiteral("The movie is written at %1\u00a0x\u00a0372\u00a0[px]: its frames need even sizes.")
                 .arg(size.value(0)));
    const QString failure =
        checkWidgetImage(choice.dialog, QStringLiteral("app"), QStringLiteral("movie-dialog-odd-size"), 24, 200);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestSweepRecording::cancelAfterForty()
{
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    m_pDock->m_pAnimRecFramesSB->setValue(200);
    // Cancelling happens during the 40th capture, and the picture is still returned. That frame is
    // therefore written, and the movie ends with 40 frames instead of 39.
    MovieFrames::setCaptureFilter([this](const QImage& image) {
        if (++m_nCaptures == 40)
            if (auto* progress = m_pDock->findChild<QProgressDialog*>())
                progress->cancel();
        return image;
    });
    const SSweepState before = stateOf(m_pSurface);
    const QString path = m_dir.filePath(QStringLiteral("cancelled.mov"));
    SMovieChoice choice{path, 4, 240};
    CBoxCatcher boxes;
    record(choice);
    QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording Stopped")});
    QCOMPARE(boxes.text(),
             QStringLiteral("Recording was cancelled.\n\n40 of 200 frames were written to:\n") + path);
    // The probe confirms that the shortened file is a finished, readable movie and that the number
    // in the message is true.
    QVERIFY(probe(path).endsWith(QStringLiteral(" 40")));
    QVERIFY(stateOf(m_pSurface) == before);
    // After a cancel the dock must be ready for the next recording: the button enabled again and
    // the recording flag cleared.
    QVERIFY(m_pDock->m_pAnimRecordB->isEnabled());
    QVERIFY(!m_pDock->isRecording());
}

void TestSweepRecording::endings_data()
{
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("text");
    // The number selects what the capture filter does and becomes part of the file name, so the
    // rows do not write over each other's movie.
    QTest::newRow("capture fails at frame 5")
        << 2
        << QStringLiteral("The view could not be captured. The 3D view may be hidden, detached or too large for the "
                          "available graphics memory.");
    QTest::newRow("view shrinks at frame 5")
        << 5
        << QStringLiteral("The 3D view changed size during recording, so later frames no longer matched the movie "
                          "dimensions.");
    QTest::newRow("surface deleted after frame 4")
        << 6 << QStringLiteral("The recorded surfaces were removed during recording.");
}

void TestSweepRecording::endings()
{
    QFETCH(int, ending);
    QFETCH(QString, text);
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    m_pDock->m_pAnimRecFramesSB->setValue(10);
    // The other surface animates throughout and must come back as it was.
    m_pOther->m_bSweepForward = false;
    m_pOther->setAnimating(true);
    // The surface was set animating directly and not through the dock, so the timer is started by
    // hand. The interval of about 17 minutes keeps it active without a tick that would move the
    // surface and spoil the comparison.
    m_pDock->getAnimTimer()->start(1000000);   // running, but no tick during the test
    // Both states are taken after the setup, so they include the backward direction and the
    // animating flag.
    const SSweepState other = stateOf(m_pOther);
    const SSweepState before = stateOf(m_pSurface);
    MovieFrames::setCaptureFilter([this, ending](const QImage& image) {
        ++m_nCaptures;
        // An empty image stands for a failed capture. Four frames were written before it, as the
        // message says.
        if (ending == 2 && m_nCaptures == 5)
            return QImage();
        // Four rows fewer, and not one, so that the difference cannot disappear when sizes are
        // rounded to even numbers.
        if (ending == 5 && m_nCaptures == 5)
            return image.copy(0, 0, image.width(), image.height() - 4);
        // The surface is deleted while frame 4 is being captured, but that picture is still handed
        // on. The loss is noticed before a fifth frame, so this ending also leaves 4 frames.
        if (ending == 6 && m_nCaptures == 4) {
            SelectableManager()->removeSelectable(m_pSurface, true);
            // Tells the checks below and cleanup() that the surface no longer exists.
            m_pSurface = nullptr;
        }
        return image;
    });
    const QString path = m_dir.filePath(QStringLiteral("ending%1.mov").arg(ending));
    SMovieChoice choice{path, 4, 240};
    CBoxCatcher boxes;
    record(choice);
    QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording Failed")});
    QCOMPARE(boxes.text(), text + QStringLiteral("\n\n4 of 10 frames were written to:\n") + path);
    // A failure also closes the movie properly: what was recorded up to then can be read.
    QVERIFY(probe(path).endsWith(QStringLiteral(" 4")));
    QVERIFY(stateOf(m_pOther) == other);
    if (m_pSurface)
        QVERIFY(stateOf(m_pSurface) == before);
    else
        QVERIFY(m_pDock->isHidden());
    // The recorded surface was not animating before, so it must not remain in the list after a
    // failure; the one that was animating has to be in it again.
    QCOMPARE(CSurfaceSelectable::s_animatingSurfaces, QVector<CSurfaceSelectable*>{m_pOther});
    // The live animation was running and goes on.
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    m_pOther->setAnimating(false);
}

// A sweep recorded over a movie of that name on a disk that fills up: the
// box names the file and the system's reason, and the old movie is as it was.
void TestSweepRecording::fullDiskKeepsTheOldMovie()
{
    CFullDisk mount(QByteArrayLiteral("256k"));
    REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
    const QString path = mount.filePath(QStringLiteral("sweep.mov"));
    const QByteArray old(100000, 'm');
    {
        // The inner block closes the file, which writes its buffered bytes to the disk before the
        // rest of the space is filled.
        QFile movie(path);
        QVERIFY(movie.open(QIODevice::WriteOnly) && movie.write(old) == old.size());
    }
    QVERIFY(mount.fill());
    m_pDock->m_pAnimRecFramesSB->setValue(10);
    SMovieChoice choice{path, 4, 240};
    // Yes answers the question about replacing the existing file; only then does the recording
    // reach the full disk.
    CBoxCatcher boxes(QMessageBox::Yes);
    record(choice);
    // The order counts: first the question about the name, then the failure, whose text is read as
    // the second entry below.
    QCOMPARE(boxes.m_titles, (QStringList{QStringLiteral("Choose file name"), QStringLiteral("Recording Failed")}));
    QCOMPARE(boxes.m_texts.value(1), QStringLiteral("The movie could not be saved.\n%1: No space left on device\nThe "
                                                    "file already there is kept as it was.")
                                         .arg(path));
    QFile movie(path);
    QVERIFY(movie.open(QIODevice::ReadOnly));
    // Compared byte by byte, so the old file must not be truncated or overwritten before the new
    // movie is complete.
    QCOMPARE(movie.readAll(), old);
    QVERIFY(m_pDock->m_pAnimRecordB->isEnabled());
}

void TestSweepRecording::recordScope_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No records nothing") << false;
    QTest::newRow("Yes records the bound surface") << true;
}

void TestSweepRecording::recordScope()
{
    QFETCH(bool, yes);
    // The scope asks for all animating surfaces, but init() leaves both at rest, which is what
    // brings up the question.
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(1);
    m_pDock->m_pAnimRecFramesSB->setValue(3);
    const QString path = m_dir.filePath(QStringLiteral("scope%1.mov").arg(int(yes)));
    SMovieChoice choice{path, 4, 200};
    CBoxCatcher boxes(yes ? QMessageBox::Yes : QMessageBox::No);
    record(choice);
    QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Record Scope")});
    QCOMPARE(boxes.text(), QStringLiteral("No surfaces are currently animating in this view.\n\n"
                                          "Record this surface only?"));
    // Checked ahead of the need for ffprobe, so the main result is tested even on a machine
    // without the tools.
    QCOMPARE(QFileInfo::exists(path), yes);
    if (yes) {
        REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
        QVERIFY(probe(path).endsWith(QStringLiteral(" 3")));
    }
    // Recording the bound surface on its own must not leave it animating.
    QVERIFY(CSurfaceSelectable::s_animatingSurfaces.isEmpty());
}

void TestSweepRecording::animatingSurfacesComeBack()
{
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    // Both surfaces animate, one backwards; the recording of every animating
    // surface starts both at their sweep minimum and moves them together.
    m_pDock->m_pAnimateCB->setCurrentIndex(1);
    // The other surface's range as the dock gives it when bound.
    m_pOther->m_nSweepMax = 9;
    m_pOther->m_bSweepRangeSet = true;
    // The direction is set before the animation starts, so one surface runs forward and the other
    // backward; the recording has to give each its own direction back.
    m_pOther->m_bSweepForward = false;
    m_pOther->setAnimating(true);
    // No tick may move the surfaces while the starting state is being prepared.
    m_pDock->getAnimTimer()->stop();
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(1);
    m_pDock->m_pAnimRecFramesSB->setValue(3);
    m_pDock->m_pAnimRecSkipSB->setValue(5);
    m_pDock->m_pAnimForwardB->click();   // moves both by Frame Skip, timer stopped
    m_pDock->m_pAnimPlayB->click();
    QVERIFY(m_pDock->getAnimTimer()->isActive());
    m_pDock->getAnimTimer()->stop();
    // Play starts the timer at its normal interval, so it is started again with a very long one
    // before the states are read.
    m_pDock->getAnimTimer()->start(1000000);   // running, but no tick during the test
    const SSweepState a = stateOf(m_pSurface);
    const SSweepState b = stateOf(m_pOther);
    QVector<qint64> seen;
    // Notes both slices at the moment of each capture, so the list shows what every frame of the
    // movie contains and not merely the end result.
    MovieFrames::setCaptureFilter([this, &seen](const QImage& image) {
        seen << m_pSurface->getConstantValue(DIRECTION_I) << m_pOther->getConstantValue(DIRECTION_K);
        return image;
    });
    SMovieChoice choice{m_dir.filePath(QStringLiteral("together.mov")), 4, 200};
    CBoxCatcher boxes;
    record(choice);
    QVERIFY(boxes.m_titles.isEmpty());
    // Sweep I 1..33 at speed 8 moves 1.28 a frame, K 1..9 0.32: 5 frames apart.
    QCOMPARE(seen, (QVector<qint64>{1, 1, 7, 3, 14, 4}));
    QVERIFY(stateOf(m_pSurface) == a);
    QVERIFY(stateOf(m_pOther) == b);
    // Compares the order as well: the surfaces come back in the order in which they were set
    // animating.
    QCOMPARE(CSurfaceSelectable::s_animatingSurfaces, (QVector<CSurfaceSelectable*>{m_pSurface, m_pOther}));
    // The test had set 1000000, so an interval of 33 proves that the recording stopped the timer
    // and started it anew, not that it was left running.
    QCOMPARE(m_pDock->getAnimTimer()->interval(), 33);
    QVERIFY(m_pDock->getAnimTimer()->isActive());
}

void TestSweepRecording::seamlessIntoNonLatinFolder()
{
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    const QString folder = m_dir.filePath(QStringLiteral("Ström_記録"));
    QVERIFY(QDir().mkpath(folder));
    // At speed 25 a sweep takes 200 / 25 = 8 frames; with skip 8 that is one picture, raised to
    // the minimum of 2, which the probe finds at the end.
    m_pSurface->m_nSweepSpeed = 25;
    m_pDock->m_pAnimRecSkipSB->setValue(8);
    m_pDock->m_pAnimRecLoopCB->setChecked(true);
    // The label is disabled together with its field, since Loop decides the count.
    QVERIFY(!m_pDock->m_pAnimRecFramesSB->isEnabled() && !m_pDock->m_pAnimRecFramesT->isEnabled());
    SMovieChoice choice{folder + QStringLiteral("/sweep"), 0, 320};
    CBoxCatcher boxes;
    record(choice);
    QVERIFY(boxes.m_titles.isEmpty());
    const QString path = folder + QStringLiteral("/sweep.mp4");
    QVERIFY(QFileInfo::exists(path));
    // Only the width was chosen, so only the width is compared; the probed text is printed on
    // failure.
    QVERIFY2(probe(path).startsWith(QStringLiteral("h264 320x")), qPrintable(probe(path)));
    QVERIFY(probe(path).endsWith(QStringLiteral(" 2")));
}

void TestSweepRecording::oversizedCount()
{
    // Six Loop surfaces whose sweeps take 200, 67, 29, 23, 19 and 17 frames:
    // one seamless loop of all is 2,886,909,400 frames.
    QVector<CSurfaceSelectable*> extra;
    // With speed 1 on the bound surface these give 200 / speed, rounded up: 200 / 3 = 66.7 becomes
    // 67, 200 / 12 = 16.7 becomes 17. The six lengths share no factor, so the common loop is their
    // full product, beyond what a 32-bit signed count can hold.
    const qint64 speeds[] = {3, 7, 9, 11, 12};
    m_pSurface->m_nSweepSpeed = 1;
    m_pSurface->setAnimating(true);
    for (qint64 speed : speeds) {
        CSurfaceSelectable* s = sweepcase::addSurface(m_pCase, m_nViewId, 1, DIRECTION_J, 2, -1);
        QVERIFY(s);
        s->m_nSweepSpeed = speed;
        s->setAnimating(true);
        extra << s;
    }
    m_pDock->m_pAnimRecScopeCB->setCurrentIndex(1);
    m_pDock->m_pAnimRecLoopCB->setChecked(true);
    const QString path = m_dir.filePath(QStringLiteral("huge.mov"));
    SMovieChoice choice{path, 4, 200};
    CBoxCatcher boxes;
    record(choice);
    QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Record")});
    QCOMPARE(boxes.text(), QStringLiteral("The recording would need 2886909400 frames, more than the 2147483647 "
                                          "frames a movie can hold."));
    // The count is refused before a file is created, and the surfaces go on animating as before.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(m_pSurface->m_bAnimating);
    // cleanup() knows only the two member surfaces, so the additional ones are removed here.
    for (CSurfaceSelectable* s : extra)
        SelectableManager()->removeSelectable(s, true);
}

} // namespace tst_gl_sweeprecording

using tst_gl_sweeprecording::TestSweepRecording;

// The macro defines main() and has to stand outside the namespace; the using declaration above
// lets it take the class by its plain name.
QTEST_MAIN(TestSweepRecording)
#include "tst_gl_sweeprecording.moc"
