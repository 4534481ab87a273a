// The screenshot dialog: the size of each target with the aspect kept when
// one side is typed, the recommended bit rate until the user types one, the
// results of the save button (suffix appended case-sensitively, a filter
// outside the list), image mode through a stand-in main window with its
// failure boxes (nothing drawn; a write that fails, with the file and the
// reason: reference image), the row hidden beside an expanded pane, and movie mode against
// a reference image.
#include "dialogs/screenshotdialog.h"
#include "media/screenshotgeometry.h"
#include "simulation/widgetmanager.h"
#include "support/modalanswer.h"
#include "support/stubmainwindow.h"
#include "support/widgetimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_screenshotdialog {

namespace
{

// A main window that renders a fixed picture (or none) and may report an
// expanded pane.
class CPictureWindow : public CStubMainWindow
{
public:
    QImage saveScreenshotToImage(qint64 width, qint64 height, qint64 background, bool axes, bool annotations,
                                 bool scaling, bool activeViewOnly, const std::function<void()>&) const override
    {
        m_calls << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(width)
                       .arg(height)
                       .arg(background)
                       .arg(axes)
                       .arg(annotations)
                       .arg(scaling)
                       .arg(activeViewOnly);
        return m_picture;
    }
    qint64 getExpendedViewType() const override { return m_nExpanded; }

    QImage m_picture;
    qint64 m_nExpanded = 2;
    mutable QStringList m_calls;
};

// Presses the save button with the file dialog answered by the path and the
// name filter (an empty filter keeps the dialog's choice; one the dialog
// does not offer is added to the file dialog's own list). With `box` the
// message box that follows is kept there.
void save(CScreenshotDialog& dialog, const QString& path, const QString& filter = QString(),
          std::unique_ptr<CMessageBoxRecorder>* box = nullptr)
{
    CModalAnswer answer([path, filter, box](QWidget* window) {
        auto* files = qobject_cast<QFileDialog*>(window);
        if (!files) {
            window->close();
            return;
        }
        if (!filter.isEmpty() && !files->nameFilters().contains(filter))
            files->setNameFilters(files->nameFilters() << filter);
        if (!filter.isEmpty())
            files->selectNameFilter(filter);
        selectFileAsTyped(files, path);
        if (box) {
            *box = std::make_unique<CMessageBoxRecorder>();
            (*box)->ignore(files);
        }
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    });
    answer.ignore(&dialog);
    dialog.m_pSaveImageB->click();
}

} // namespace

class TestScreenshotDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }

    void cleanup() { WidgetManager()->removeWidget(&m_window); }

    void beforeTheSizes()
    {
        CScreenshotDialog dialog;
        QCOMPARE(dialog.m_pImageWidthE->value(), 1);
        QCOMPARE(dialog.m_pImageHeightE->value(), 1);
        QCOMPARE(dialog.m_pBitRateE->value(), 0.001);
        QCOMPARE(dialog.m_pScreenshotTargetCB->currentIndex(), 1);
        QCOMPARE(dialog.m_lFilterList, QStringList{QStringLiteral("PNG Files (*.png)")});
        QVERIFY(dialog.m_pPlaybackSpeedE->isHidden() && dialog.m_pBitRateE->isHidden());
        QVERIFY(dialog.m_pBackgroundB->isHidden());
        dialog.m_pBackgroundCB->setCurrentIndex(1);
        QVERIFY(!dialog.m_pBackgroundB->isHidden());
    }

    void sizesKeepTheAspect()
    {
        CScreenshotDialog dialog;
        dialog.SetSizes(QSize(1600, 1000), QSize(640, 480));
        QCOMPARE(dialog.m_pImageWidthE->value(), 640);
        dialog.m_pScreenshotTargetCB->setCurrentIndex(0);
        QCOMPARE(dialog.m_pImageHeightE->value(), 1000);
        dialog.m_pImageWidthE->setValue(800);
        QCOMPARE(dialog.m_pImageHeightE->value(), 500);
        dialog.m_pImageHeightE->setValue(333);
        QCOMPARE(dialog.m_pImageWidthE->value(), 533);   // 532.8
        // The other target: its own size, the coupling not run.
        dialog.m_pScreenshotTargetCB->setCurrentIndex(1);
        QCOMPARE(QSize(dialog.m_pImageWidthE->value(), dialog.m_pImageHeightE->value()), QSize(640, 480));
        // Beyond what the spin boxes hold.
        dialog.SetSizes(QSize(1600, 1000), QSize(12000, 9000));
        QCOMPARE(dialog.m_pImageWidthE->value(), 10000);
        // Without usable target sizes the coupling does nothing.
        dialog.SetSizes(QSize(-1, -1), QSize(-1, -1));
        dialog.m_pImageWidthE->setValue(300);
        QCOMPARE(dialog.m_pImageHeightE->value(), 1);
    }

    void recommendedBitRate()
    {
        CScreenshotDialog dialog;
        dialog.IsMovie(true);
        QCOMPARE(dialog.devicePixelRatioF(), 1.0);
        dialog.SetSizes(QSize(1920, 1080), QSize(1920, 1080));
        QCOMPARE(dialog.m_pBitRateE->value(), 49.766);
        dialog.m_pPlaybackSpeedE->setValue(2.0);
        QCOMPARE(dialog.m_pBitRateE->value(), 99.533);
        QCOMPARE(ScreenshotGeometry::recommendedBitRateMbit(3840LL * 2160, 48.0), 250.0);
        // Once typed, the rate stays.
        dialog.m_pBitRateE->setValue(8.0);
        dialog.m_pImageWidthE->setValue(640);
        dialog.m_pPlaybackSpeedE->setValue(0.5);
        dialog.m_pScreenshotTargetCB->setCurrentIndex(0);
        QCOMPARE(dialog.m_pBitRateE->value(), 8.0);
        save(dialog, m_dir.filePath(QStringLiteral("film")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nBitRate, qint64(8000000));
        QCOMPARE(dialog.m_dPlaybackSpeed, 0.5);
        QCOMPARE(dialog.m_imageSize, QSize(1920, 1080));
        QVERIFY(!dialog.m_bActiveView);
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("result");
        QTest::addColumn<qint64>("index");
        QTest::newRow("no suffix: appended") << "shot" << "" << "shot.png" << qint64(0);
        QTest::newRow(".png: kept") << "shot.png" << "" << "shot.png" << qint64(0);
        QTest::newRow(".PNG: appended") << "shot.PNG" << "" << "shot.PNG.png" << qint64(0);
        QTest::newRow("second filter") << "film" << "QTRLE movie (*.mov)" << "film.mov" << qint64(1);
        QTest::newRow("filter outside the list") << "film" << "All files (*)" << "film" << qint64(-1);
    }

    void suffixes()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, result);
        QFETCH(qint64, index);
        CScreenshotDialog dialog;
        dialog.m_lFilterList << QStringLiteral("QTRLE movie (*.mov)");
        dialog.m_lSuffixList << QStringLiteral("mov");
        dialog.IsMovie(true);
        save(dialog, m_dir.filePath(name), filter);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nFilterIndex, index);
        QCOMPARE(dialog.m_sFileName, m_dir.filePath(result));
    }

    void imageModeSavesThroughTheWindow()
    {
        m_window.m_picture = QImage(20, 10, QImage::Format_ARGB32);
        m_window.m_picture.fill(Qt::red);
        m_window.m_calls.clear();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        CScreenshotDialog dialog;
        dialog.SetSizes(QSize(1600, 1000), QSize(640, 480));
        dialog.m_pBackgroundCB->setCurrentIndex(2);
        dialog.m_pAxesCB->setChecked(false);
        dialog.show();
        save(dialog, m_dir.filePath(QStringLiteral("picture")));
        QVERIFY(dialog.isVisible());   // image mode stays open
        QCOMPARE(m_window.m_calls, QStringList{QStringLiteral("640 480 2 0 1 %1 1").arg(int(dialog.m_bDrawScaling))});
        QCOMPARE(QImage(m_dir.filePath(QStringLiteral("picture.png"))).pixelColor(3, 3), QColor(Qt::red));
        // Nothing rendered: the warning, the dialog still open.
        m_window.m_picture = QImage();
        std::unique_ptr<CMessageBoxRecorder> box;
        save(dialog, m_dir.filePath(QStringLiteral("nothing")), QString(), &box);
        QVERIFY(box);
        QCOMPARE(box->m_title, QStringLiteral("Save Image"));
        QCOMPARE(box->m_text, QStringLiteral("Could not save the screenshot.\nCheck that a view is open and that the "
                                            "image size is not too large."));
        QVERIFY(dialog.isVisible());
        // A write that fails (in /proc no file can be made): the file and the
        // system's reason follow.
        m_window.m_picture = QImage(20, 10, QImage::Format_ARGB32);
        save(dialog, QStringLiteral("/proc/picture"), QString(), &box);
        QVERIFY(box);
        QCOMPARE(box->m_text, QStringLiteral("Could not save the screenshot.\nCheck that a view is open and that the "
                                            "image size is not too large.\n/proc/picture.png: No such "
                                            "file or directory"));
        const QString failure = checkWidgetImage(box->m_picture, QStringLiteral("dialogs"),
                                                 QStringLiteral("screenshot-write-refused"), 24, 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(dialog.isVisible());
        dialog.m_pCloseB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void expandedPaneHidesTheTarget()
    {
        m_window.m_nExpanded = 0;
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        CScreenshotDialog dialog;
        dialog.show();
        QVERIFY(dialog.m_pScreenshotTargetCB->isHidden());
        QCOMPARE(dialog.m_pScreenshotTargetCB->currentIndex(), 1);
        m_window.m_nExpanded = 2;
    }

    void movieModeImage()
    {
        CScreenshotDialog dialog;
        dialog.IsMovie(true);
        dialog.SetSizes(QSize(1600, 1000), QSize(1280, 720));
        QCOMPARE(dialog.m_pSaveImageB->text(), QStringLiteral("Save Movie"));
        QVERIFY(!dialog.m_pSaveImageB->icon().isNull());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString failure =
            checkWidgetImage(settledGrab(&dialog), QStringLiteral("dialogs"), QStringLiteral("screenshot-movie"), 24, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private:
    QTemporaryDir m_dir;
    CPictureWindow m_window;
};

} // namespace tst_screenshotdialog

using tst_screenshotdialog::TestScreenshotDialog;

QTEST_MAIN(TestScreenshotDialog)
#include "tst_screenshotdialog.moc"
