// The time dock's movie of the playback range in the real main window, on
// the Plot3D series the time-dock tests use (ten Q files numbered 10 ... 100
// and 1234567 ... 1234576 beside one grid file), the blocks' faces shaded
// by the density: frame counts per skip amount read back by ffprobe (and
// nothing printed on the console while recording), each
// frame in other colours than the one before, two levels against a
// reference image, a frame pulled by ffmpeg against the view captured at its level, the
// ten levels of the seven-digit steps each moved to exactly, cancelling, a file that
// cannot be opened, a movie over an old one on a disk that refuses it (the
// old one kept whole), the question about a file asked of the name with its
// suffix, and a frame count beyond what a movie holds.
#include "core/imageconverter.h"
#include "dialogs/lineedit.h"
#include "docks/movieframes.h"
#include "docks/timedock.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "support/boxcatcher.h"
#include "support/fulldisk.h"
#include "support/moviefiles.h"
#include "support/outputcapture.h"
#include "support/peers.h"
#include "support/progresswatch.h"
#include "support/recordingdocumentgui.h"
#include "support/timeseries.h"
#include "support/windowfixture.h"
#include "support/widgetimage.h"
#include "variables/variablemanager.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_timemovie {

using namespace moviefiles;
using namespace timeseries;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels whose colour differs by more than a rounding step in a channel.
int colourChanges(const QImage& a, const QImage& b)
{
    const QImage x = CImageConverter::convert(a, QImage::Format_RGB32);
    const QImage y = CImageConverter::convert(b, QImage::Format_RGB32);
    if (x.size() != y.size())
        return x.width() * x.height();
    int changed = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
                || std::abs(qBlue(p) - qBlue(q)) > 24)
                ++changed;
        }
    return changed;
}

} // namespace

class TestTimeMovie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void framesPerSkip_data();
    void framesPerSkip();
    void frameShowsItsLevel();
    void levelsDrawTheirOwnColours();
    void sevenDigitStepsGiveTenLevels();
    void cancelKeepsAPlayableFile();
    void unopenableFile();
    void movieOverAnOldOneNoDiskTakes_data();
    void movieOverAnOldOneNoDiskTakes();
    void nameWithoutSuffixAskedAsWritten();
    void oversizedCount();

private:
    // The series in a new document, its faces shaded by the density.
    CPlot3DSimulation* openSeries(const QString& folder, const QString& firstQ);
    // Presses Record with the movie dialog answered by the choice; the
    // message boxes that follow are kept by `boxes`.
    void record(SMovieChoice& choice);
    // The height of the active view's picture at the width, in its shape
    // (as the movie dialog couples the two).
    qint64 capturedHeight(int width) const
    {
        const QSize drawing = m_pWindow->getActiveViewDrawingSize();
        return qRound(double(drawing.height()) * width / drawing.width());
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CTimeDock* m_pDock = nullptr;
    qint64 m_nViewId = -1;
    QVector<qint64> m_documents;
};

void TestTimeMovie::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    QVERIFY(writeSeries(m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow"), numbers(10, 10, 10)));
    QVERIFY(writeSeries(m_dir.filePath(QStringLiteral("steps")), QStringLiteral("run"), numbers(1234567, 1, 10)));
    // Wide enough for the item panel, the view and the time dock side by side.
    m_pWindow = showMainWindow(QSize(1200, 700));
    // The pointer away from the view: no hover marks in the pictures.
    QCursor::setPos(m_pWindow->mapToGlobal(QPoint(2, 2)));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pDock = m_pWindow->findChild<CTimeDock*>();
    QVERIFY(m_pDock);
}

void TestTimeMovie::init()
{
    QVERIFY(openSeries(m_dir.filePath(QStringLiteral("tens")), QStringLiteral("flow10.q")));
}

void TestTimeMovie::cleanup()
{
    MovieFrames::setCaptureFilter(nullptr);
    // Every series fills the same box: a document left open would hide the
    // next one's faces behind its own colours.
    for (qint64 id : qAsConst(m_documents))
        SimulationManager()->removeSimulation(id, m_nViewId);
    m_documents.clear();
    QCoreApplication::processEvents();
}

void TestTimeMovie::cleanupTestCase()
{
    for (qint64 id : qAsConst(m_documents))
        SimulationManager()->removeSimulation(id, m_nViewId);
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

CPlot3DSimulation* TestTimeMovie::openSeries(const QString& folder, const QString& firstQ)
{
    CPlot3DSimulation* simulation = importSeries(*m_pWindow, m_nViewId, folder, firstQ, m_documents);
    if (!simulation)
        return nullptr;
    const qint64 variable = VariableManager()->searchVariable(simulation->getId(), QStringLiteral("R"), POSITION_NODES);
    if (variable < 0)
        return nullptr;
    for (ISelectable* face : SelectableManager()->getSelectableList(m_nViewId, simulation->getId(), 8, false)) {
        face->setDisplayType(DISPLAY_SHADED, false);
        face->setScalarVariable(variable, false);
        face->setColormapRange(QPointF(0.0, 22.0), false);
    }
    m_pWindow->SlotAlignZPositive();
    m_pWindow->SlotZoomToFit();
    QTest::qWait(200);
    return m_pDock->getSimulationId() == simulation->getId() ? simulation : nullptr;
}

void TestTimeMovie::record(SMovieChoice& choice)
{
    CModalAnswer dialog(answerMovieDialog(&choice));
    m_pDock->m_pRecordB->click();
}

void TestTimeMovie::framesPerSkip_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<int>("frames");
    QTest::newRow("skip 1: levels 1 to 10") << QStringLiteral("1") << 10;
    QTest::newRow("skip 2: levels 1, 3, 5, 7, 9") << QStringLiteral("2") << 5;
    QTest::newRow("skip 20: levels 1 and 10") << QStringLiteral("20") << 2;
}

void TestTimeMovie::framesPerSkip()
{
    QFETCH(QString, skip);
    QFETCH(int, frames);
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    m_pDock->m_pSkipE->setText(skip);
    QVector<double> shown;
    QVector<QImage> images;
    MovieFrames::setCaptureFilter([this, &shown, &images](const QImage& image) {
        shown << m_pDock->extractData(SimulationManager()->getSimulationTimeCode(m_nViewId, m_pDock->getSimulationId(), true), 2).x;
        images << image;
        return image;
    });
    const QString path = m_dir.filePath(QStringLiteral("skip%1").arg(skip));
    SMovieChoice choice{path, 0, 320};
    CBoxCatcher boxes;
    QByteArray printed, reported;
    {
        // The progress dialog reports the progress; the console gets nothing.
        COutputCapture output(1), errors(2);
        record(choice);
        printed = output.text();
        reported = errors.text();
    }
    QCOMPARE(printed, QByteArray());
    QCOMPARE(reported, QByteArray());
    QVERIFY(boxes.m_titles.isEmpty());
    QVERIFY(choice.answered);
    const QString probed = probe(path + QStringLiteral(".mp4"));
    QVERIFY2(probed.startsWith(QStringLiteral("h264 320x")), qPrintable(probed));
    QVERIFY2(probed.endsWith(QStringLiteral(" %1").arg(frames)), qPrintable(probed));
    QCOMPARE(shown.size(), frames);
    QCOMPARE(shown.first(), 1.0);
    QCOMPARE(shown.last(), frames == 5 ? 9.0 : 10.0);
    // Each level's densities have their own colours: no frame repeats the one before.
    for (int n = 1; n < images.size(); ++n) {
        const int changed = colourChanges(images[n - 1], images[n]);
        QVERIFY2(changed > images[n].width() * images[n].height() / 50,
                 qPrintable(QStringLiteral("frames %1 and %2: %3 pixels changed colour").arg(n - 1).arg(n).arg(changed)));
    }
    m_pDock->m_pSkipE->setText(QStringLiteral("1"));
}

void TestTimeMovie::frameShowsItsLevel()
{
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    const QString path = m_dir.filePath(QStringLiteral("levels"));
    SMovieChoice choice{path, 4, 240};
    record(choice);
    const QString movie = path + QStringLiteral(".mov");
    const QString probed = probe(movie);
    QVERIFY2(probed.startsWith(QStringLiteral("qtrle 240x")) && probed.endsWith(QStringLiteral(" 10")),
             qPrintable(probed));
    const IMainWindowBridge* window = m_pWindow.get();
    for (int k : {0, 3, 9}) {
        m_pDock->setCurValue(double(k + 1), 0);
        QCoreApplication::processEvents();
        const QImage capture = window->saveScreenshotToImage(240, capturedHeight(240), choice.background, choice.axes, choice.annotations,
                                                               choice.scaling, choice.activeView);
        const int w = capture.width() & ~1, h = capture.height() & ~1;
        const QImage pulled = frame(movie, k, w, h);
        QVERIFY(!pulled.isNull());
        if (pulled != asFrame(capture, w, h)) {
            pulled.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/timemovie-frame%1.png").arg(k));
            asFrame(capture, w, h).save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/timemovie-view%1.png").arg(k));
        }
        QCOMPARE(pulled, asFrame(capture, w, h));
    }
}

void TestTimeMovie::levelsDrawTheirOwnColours()
{
    // Level 1 has the density x + 10 y, level 10 has 10 x + y: the colours
    // run across the box the other way.
    const IMainWindowBridge* window = m_pWindow.get();
    QVector<QImage> captures;
    for (double level : {1.0, 10.0}) {
        m_pDock->setCurValue(level, 0);
        QCoreApplication::processEvents();
        captures << window->saveScreenshotToImage(240, capturedHeight(240), 0, false, false, false, true);
    }
    const QImage& first = captures[0];
    const int changed = colourChanges(first, captures[1]);
    QVERIFY2(changed > first.width() * first.height() / 10, qPrintable(QString::number(changed)));
    // The registry's setter, given the first level's code, brings its colours back.
    SimulationManager()->setSimulationTimeCode(m_nViewId, m_pDock->getSimulationId(), 10.0);
    QCoreApplication::processEvents();
    const QImage again = window->saveScreenshotToImage(240, capturedHeight(240), 0, false, false, false, true);
    QCOMPARE(colourChanges(first, again), 0);
    QImage both(first.width() * 2, first.height(), QImage::Format_RGB32);
    both.fill(Qt::black);
    QPainter painter(&both);
    painter.drawImage(0, 0, first);
    painter.drawImage(first.width(), 0, captures[1]);
    painter.end();
    const QString mismatch = checkWidgetImage(both, QStringLiteral("app"), QStringLiteral("time_levels_1_10"), 24, 80);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestTimeMovie::sevenDigitStepsGiveTenLevels()
{
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    QVERIFY(openSeries(m_dir.filePath(QStringLiteral("steps")), QStringLiteral("run1234567.q")));
    m_pDock->m_pSkipCB->setCurrentIndex(1);   // "Time Step", skip 1
    m_pDock->m_pSkipE->setText(QStringLiteral("1"));
    QVector<double> codes;
    MovieFrames::setCaptureFilter([this, &codes](const QImage& image) {
        codes << SimulationManager()->getSimulationTimeCode(m_nViewId, m_pDock->getSimulationId(), true);
        return image;
    });
    const QString path = m_dir.filePath(QStringLiteral("sevensteps"));
    SMovieChoice choice{path, 4, 160};
    record(choice);
    QCOMPARE(codes, (QVector<double>{1234567, 1234568, 1234569, 1234570, 1234571, 1234572, 1234573, 1234574,
                                     1234575, 1234576}));
    const QString movie = path + QStringLiteral(".mov");
    QVERIFY(probe(movie).endsWith(QStringLiteral(" 10")));
    m_pDock->m_pSkipCB->setCurrentIndex(0);
}

void TestTimeMovie::cancelKeepsAPlayableFile()
{
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    int captures = 0;
    MovieFrames::setCaptureFilter([this, &captures](const QImage& image) {
        if (++captures == 3)
            if (auto* progress = m_pDock->findChild<QProgressDialog*>())
                progress->cancel();
        return image;
    });
    const QString path = m_dir.filePath(QStringLiteral("cancelled"));
    SMovieChoice choice{path, 1, 200};
    CBoxCatcher boxes;
    record(choice);
    QVERIFY(boxes.m_titles.isEmpty());
    const QString probed = probe(path + QStringLiteral(".mp4"));
    QVERIFY2(probed.startsWith(QStringLiteral("mpeg4 200x")) && probed.endsWith(QStringLiteral(" 3")),
             qPrintable(probed));
    // The dock stays at the last frame recorded.
    QCOMPARE(m_pDock->m_pIndexCurE->text(), QStringLiteral("3"));
}

// The folder chosen in the dialog is gone when the encoder opens the file:
// the recording stops before its first frame with the one warning, which
// names the file and the system's reason, and nothing printed.
void TestTimeMovie::unopenableFile()
{
    int captures = 0;
    MovieFrames::setCaptureFilter([&captures](const QImage& image) {
        ++captures;
        return image;
    });
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("vanishing")));
    const QString path = m_dir.filePath(QStringLiteral("vanishing/movie.mp4"));
    SMovieChoice choice{path, 0, 200};
    const std::function<void(QWidget*)> answer = answerMovieDialog(&choice);
    CBoxCatcher boxes;
    CProgressWatch progress;
    QByteArray printed, reported;
    {
        CModalAnswer dialog([&](QWidget* window) {
            answer(window);
            QDir(m_dir.filePath(QStringLiteral("vanishing"))).removeRecursively();
        });
        COutputCapture output(1), errors(2);
        QVERIFY(output.isCapturing() && errors.isCapturing());
        m_pDock->m_pRecordB->click();
        printed = output.text();
        reported = errors.text();
    }
    QVERIFY(choice.answered);
    QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording")});
    QCOMPARE(boxes.text(), QStringLiteral("The movie could not be saved.\n%1: No such file or directory").arg(path));
    QCOMPARE(captures, 1);
    QVERIFY(!progress.m_bShown);
    QCOMPARE(printed, QByteArray());
    QCOMPARE(reported, QByteArray());
    QVERIFY(!QFileInfo::exists(path));
    // The dock stays at the level it showed for the set-up.
    QCOMPARE(m_pDock->m_pIndexCurE->text(), QStringLiteral("1"));
}

// Save Movie over a movie the user has, with Yes to the question, on a disk
// that refuses the new one (full, read-only): the box names the file and
// the system's reason, and the old movie stays whole for ffprobe. The name
// is typed without its suffix: the question is about the file written.
void TestTimeMovie::movieOverAnOldOneNoDiskTakes_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << "full" << "No space left on device";
    QTest::newRow("read-only mount") << "read-only" << "Read-only file system";
}

void TestTimeMovie::movieOverAnOldOneNoDiskTakes()
{
    QFETCH(QString, disk);
    QFETCH(QString, reason);
    REQUIRE_PEER(haveFFmpegTools(), QStringLiteral("ffprobe and ffmpeg (Debian package ffmpeg)"));
    CFullDisk mount(QByteArrayLiteral("1m"));
    REQUIRE_PEER(mount.isMounted(), QStringLiteral("a small tmpfs mount, which needs root (%1)").arg(mount.error()));
    const QString path = mount.filePath(QStringLiteral("movie.mp4"));
    {
        SMovieChoice choice{path, 0, 200};
        CBoxCatcher boxes;
        record(choice);
        QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
    }
    const QString old = probe(path);
    QVERIFY2(old.startsWith(QStringLiteral("h264 200x")) && old.endsWith(QStringLiteral(" 10")), qPrintable(old));
    const QByteArray oldBytes = readFile(path);
    QVERIFY(disk == QLatin1String("full") ? mount.fill() : mount.makeReadOnly());

    SMovieChoice choice{mount.filePath(QStringLiteral("movie")), 0, 200};
    CBoxCatcher boxes(QMessageBox::Yes);
    record(choice);
    QVERIFY(choice.answered && !choice.shownAgain);
    QCOMPARE(boxes.m_texts,
             (QStringList{QStringLiteral("movie.mp4 already exists.\nDo you want to replace it?"),
                          QStringLiteral("The movie could not be saved.\n%1: %2\nThe file already there is kept as it "
                                         "was.")
                              .arg(path, reason)}));
    // Looked at, not compared: the text holds the mount's random name.
    QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
    boxes.m_pictures.value(1).save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/movie-refused-%1.png").arg(disk));
    QCOMPARE(readFile(path), oldBytes);
    QCOMPARE(probe(path), old);
    QCOMPARE(QDir(mount.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             disk == QLatin1String("full") ? (QStringList{QStringLiteral("filler"), QStringLiteral("movie.mp4")})
                                           : QStringList{QStringLiteral("movie.mp4")});
}

// A movie's name typed without the format's suffix, where a movie of that
// name with it is: the question names that movie, No brings the file
// dialog back and nothing is recorded over it.
void TestTimeMovie::nameWithoutSuffixAskedAsWritten()
{
    const QString path = m_dir.filePath(QStringLiteral("asked.mov"));
    {
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("a movie of the user's");
    }
    SMovieChoice choice{m_dir.filePath(QStringLiteral("asked")), 4, 200};
    CBoxCatcher boxes(QMessageBox::No);
    CProgressWatch progress;
    record(choice);
    QVERIFY(choice.answered);
    QCOMPARE(boxes.m_texts, QStringList{QStringLiteral("asked.mov already exists.\nDo you want to replace it?")});
    QVERIFY(choice.shownAgain);
    QVERIFY(!progress.m_bShown);
    QCOMPARE(readFile(path), QByteArray("a movie of the user's"));
}

void TestTimeMovie::oversizedCount()
{
    m_pDock->m_pSkipE->setText(QStringLiteral("1e-9"));
    QCOMPARE(m_pDock->getSkipAmount(), 1e-9);
    SMovieChoice choice{m_dir.filePath(QStringLiteral("never")), 4, 200};
    CBoxCatcher boxes;
    record(choice);
    m_pDock->m_pSkipE->setText(QStringLiteral("1"));
    QVERIFY(!choice.answered);
    QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Recording")});
    const QRegularExpressionMatch match = QRegularExpression(
        QStringLiteral("^The recording would need (\\d+) frames, more than the 2147483647 frames a movie can hold\\.$"))
                                              .match(boxes.text());
    QVERIFY2(match.hasMatch(), qPrintable(boxes.text()));
    QVERIFY(qAbs(match.captured(1).toDouble() - 9.0e9) <= 2.0);
    QVERIFY(!QFileInfo::exists(choice.path + QStringLiteral(".mov")));
}

} // namespace tst_gl_timemovie

using tst_gl_timemovie::TestTimeMovie;

QTEST_MAIN(TestTimeMovie)
#include "tst_gl_timemovie.moc"
