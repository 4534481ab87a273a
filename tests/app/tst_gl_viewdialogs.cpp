// The display-extension, vector, about and colormap dialogs opened from the
// program's main window on the sample Plot3D case (make_sample_case.py),
// shown shaded by "P[Q]" in two views; the dialogs are answered from timers
// as a user would. The mirrored and the six-fold case, and the About box,
// are compared with reference images.
#include "core/buildversion.h"
#include "support/caseviewfixture.h"
#include "support/windowfixture.h"
#include "colormap/annotationcolormap.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/displayextensiondialog.h"
#include "dialogs/lineedit.h"
#include "dialogs/vectordialog.h"
#include "docks/coordinatesurfacedatadock.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "dialogs/support/modalanswer.h"
#include "support/widgetimage.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_viewdialogs {

using namespace plot3dimport;

// Qt Test runs the slots in the order they are declared, all on the one window, case and pair of
// views made by initTestCase. A test that changes the first view therefore puts it back at its
// end: the extension is removed, the vector edits are undone, the legend is hidden.
class TestGlViewDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // Created in initTestCase and handed to the simulation manager there; this class never deletes
    // it.
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nView = -1;
    // The pane made by the split. No command is run on it, so it shows whether a change to the
    // first view leaks.
    qint64 m_nSecondView = -1;

    qint64 caseId() const { return m_pCase->getId(); }

    // Lists the selectables of type 8 in one view; block -1 takes them all, another value only
    // those with that item id. The list is fetched anew at each call, so call it again after an
    // undo.
    QVector<ISelectable*> faces(qint64 view, qint64 block = -1) const
    {
        QVector<ISelectable*> list;
        for (ISelectable* face : SelectableManager()->getSelectableList(view, caseId(), 8, false))
            if (block == -1 || face->getItemId() == block)
                list.append(face);
        return list;
    }

    // Replaces the selection of the case in that view: what is not in the list is deselected, so
    // an empty list clears it.
    void select(qint64 view, const QVector<ISelectable*>& list)
    {
        for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, caseId()))
            selectable->setIsSelected(list.contains(selectable));
    }

    // Gives null when no pane shows the view. drawer() and activate() dereference the result, so
    // they need the id of a view on screen.
    COglViewer* viewer(qint64 view) const
    {
        for (COglViewer* pane : m_pWindow->getOglViewerList())
            if (pane->m_nViewId == view)
                return pane;
        return nullptr;
    }

    COpenGLDrawer* drawer(qint64 view) const { return viewer(view)->m_pOglDrawer; }

    // The window's slot takes a pane index, not a view id, hence the way through the viewer.
    void activate(qint64 view) { m_pWindow->SlotViewerActivated(viewer(view)->m_nViewIndex, false); }

    // The leading colons are needed: this member hides the fixture's free function of the same
    // name.
    QImage settledImage(qint64 view) { return ::settledImage(drawer(view)); }

    // The runs of the case's colour down the middle of a picture taken along
    // the X axis: one for the case, one more for each copy beside it.
    static int caseBands(const QImage& image)
    {
        // Counts the entries into the colour from top to bottom, so a run that reaches the last
        // row counts too. Red rows 100 to 199 and 300 to 399 give 2.
        int bands = 0;
        bool inside = false;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(image.width() / 2, y);
            // Green is left out so that yellow (255, 255, 0) passes as well as red (255, 0, 0).
            // White fails on blue, and pure green fails on red.
            const bool red = qRed(p) > 150 && qBlue(p) < 100; // yellow to red
            bands += red && !inside ? 1 : 0;
            inside = red;
        }
        return bands;
    }

    // Runs the window's command; the answer gets the dialog it opens, which
    // it must close.
    template <typename Dialog>
    bool runCommand(const QString& command, const std::function<void(Dialog*)>& answer)
    {
        // The answerer has to exist before the trigger, because a modal dialog keeps trigger()
        // from returning until it is closed. The result is true only if a window was answered and
        // it was of the type asked for.
        bool matched = false;
        CModalAnswer modal([&](QWidget* window) {
            auto* dialog = qobject_cast<Dialog*>(window);
            matched = dialog != nullptr;
            if (dialog)
                answer(dialog);
            // Closed whatever its type, so an answer that only fills in fields needs no button
            // press, and an unexpected dialog makes the result false instead of blocking the test.
            window->close();
        });
        windowAction(*m_pWindow, command)->trigger();
        return modal.m_answered && matched;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        QProcess script;
        // readAll() below reads standard output; merging the channels puts Python's error text
        // into the failure message too.
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), m_dir.path()});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        installProgramModules(m_config.path(), &m_gui);
        m_pWindow = showMainWindow(QSize(1000, 700));
        m_nView = m_pWindow->getActiveViewId();
        m_pCase = new CPlot3DSimulation;
        SimulationManager()->addSimulation(m_pCase, m_nView);
        QVERIFY(m_pCase->updateComputationalData(gridPack(m_dir.filePath("sample.x")),
                                                 probed(m_dir.filePath("sample.q")), {}, false, false));
        SimulationManager()->setActiveSimulationId(m_nView, caseId());
        m_pWindow->SlotActiveSimulationChanged();
        const qint64 pressure = VariableManager()->searchVariable(caseId(), QStringLiteral("P[Q]"), POSITION_NODES);
        QVERIFY(pressure != -1);
        // The split leaves the new pane active, which is why the second view's id is read from the
        // active view right after it.
        m_pWindow->SlotViewerSplit(m_pWindow->getActiveViewIndex(), Qt::Horizontal, VIEW_SPLIT_COPY, 0);
        m_nSecondView = m_pWindow->getActiveViewId();
        QVERIFY(m_nSecondView != m_nView);
        // Each view has its own selectables, so both are coloured. caseBands() depends on these
        // warm colours and would find nothing on an unshaded case.
        for (qint64 view : {m_nView, m_nSecondView})
            for (ISelectable* face : faces(view)) {
                face->setDisplayType(DISPLAY_SHADED, false);
                face->setScalarVariable(pressure, false);
                // The colormap is edited as a local copy; the new range reaches the face only
                // through setColormap().
                CColormap colormap = face->getColormap();
                colormap.setRange(VariableManager()->getVariable(pressure)->getRange(view, caseId(), -1));
                face->setColormap(colormap, false);
            }
        // The commands act on the active view, and the split left the second one active.
        activate(m_nView);
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    // Mirror about the plane z = 2.5, then six copies about the X axis, in
    // the first view; the second view keeps its own (no) extension.
    void displayExtension()
    {
        // Seen along the X axis, so that the copies lie beside the case.
        windowAction(*m_pWindow, QStringLiteral("X Positive"))->trigger();
        const QImage plain = settledImage(m_nView);
        QVERIFY(runCommand<CDisplayExtensionDialog>(QStringLiteral("Display Extension"), [](CDisplayExtensionDialog* d) {
            d->m_pExtensionCB->setCurrentIndex(1);
            d->m_pMirrorPlaneCB->setCurrentIndex(d->m_pMirrorPlaneCB->findText(QStringLiteral("Z Plane")));
            d->m_pMirrorPlaneE->setText(QStringLiteral("2.5"));
        }));
        // The vector holds the kind of extension, the axis and the amount: 1, 2, 2.5 is a mirror,
        // Z, plane at 2.5. Below, 2, 0, 6 is a rotation about X with six copies, and all zeros is
        // no extension.
        QCOMPARE(SimulationManager()->getViewSimulationExtension(m_nView, caseId()), DVector3D(1, 2, 2.5));
        // The copy lies outside the frame that fitted the case alone; without a new fit its band
        // could be cut off or missed.
        windowAction(*m_pWindow, QStringLiteral("Zoom To Fit"))->trigger();
        const QImage mirrored = settledImage(m_nView);
        QCOMPARE(caseBands(plain), 1);
        QCOMPARE(caseBands(mirrored), 2);
        QString failure = checkWidgetImage(mirrored, QStringLiteral("app"), QStringLiteral("viewdialogs-mirror"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A QCOMPARE that fails inside the answer leaves only the lambda: the fields after it stay
        // unset, but runCommand() still closes the dialog and the failure is recorded.
        QVERIFY(runCommand<CDisplayExtensionDialog>(QStringLiteral("Display Extension"), [](CDisplayExtensionDialog* d) {
            // Reopened on the stored mirror.
            QCOMPARE(d->m_pStackWidget->currentWidget(), d->m_pMirrorPage);
            d->m_pExtensionCB->setCurrentIndex(2);
            d->m_pAxisCB->setCurrentIndex(d->m_pAxisCB->findText(QStringLiteral("X")));
            d->m_pAxisE->setValue(6);
        }));
        QCOMPARE(SimulationManager()->getViewSimulationExtension(m_nView, caseId()), DVector3D(2, 0, 6));
        windowAction(*m_pWindow, QStringLiteral("Zoom To Fit"))->trigger();
        const QImage rotated = settledImage(m_nView);
        QVERIFY(differingPixels(rotated, plain) > 1000);
        failure = checkWidgetImage(rotated, QStringLiteral("app"), QStringLiteral("viewdialogs-sixfold"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        QCOMPARE(SimulationManager()->getViewSimulationExtension(m_nSecondView, caseId()), DVector3D(0, 0, 0));
        QCOMPARE(caseBands(settledImage(m_nSecondView)), 1);

        // Index 0 takes the extension away again, and Reset View then drops the camera changes,
        // for the tests that follow.
        QVERIFY(runCommand<CDisplayExtensionDialog>(QStringLiteral("Display Extension"),
                                                    [](CDisplayExtensionDialog* d) { d->m_pExtensionCB->setCurrentIndex(0); }));
        QCOMPARE(SimulationManager()->getViewSimulationExtension(m_nView, caseId()), DVector3D(0, 0, 0));
        windowAction(*m_pWindow, QStringLiteral("Reset View"))->trigger();
    }

    // The vector command's edits stay after Cancel, and the command is one
    // step that a single undo takes back.
    void vectorCommand()
    {
        const QVector<ISelectable*> block = faces(m_nView, 1);
        select(m_nView, block);
        // The first face stands for the whole block: after the undo every face is compared with
        // these two values, so the block must start out uniform.
        const double head = block[0]->getVectorHeadScale();
        const qint64 skip = block[0]->getVectorSkip();
        const int steps = m_pCase->getUndoList().size();
        QVERIFY(runCommand<CVectorDialog>(QStringLiteral("Vector Dialog"), [](CVectorDialog* d) {
            d->m_pHeadScaleE->setValue(3.5);
            d->m_pSkipE->setValue(2);
            d->m_pCancelB->click();
        }));
        for (ISelectable* face : block) {
            QCOMPARE(face->getVectorHeadScale(), 3.5);
            QCOMPARE(face->getVectorSkip(), qint64(2));
        }
        // Two fields were edited, yet the list may grow by one only.
        QCOMPARE(m_pCase->getUndoList().size(), steps + 1);
        windowAction(*m_pWindow, QStringLiteral("Undo"))->trigger();
        // Fetched again, so that the check does not rely on the old pointers outliving the undo.
        const QVector<ISelectable*> restored = faces(m_nView, 1);
        for (ISelectable* face : restored) {
            QCOMPARE(face->getVectorHeadScale(), head);
            QCOMPARE(face->getVectorSkip(), skip);
        }
        select(m_nView, {});
    }

    // The About box names the version and the view's OpenGL renderer.
    void about()
    {
        // Copied out while the dialog is open and checked afterwards, where a failing check ends
        // the test itself.
        QString version, renderer;
        QImage picture;
        QVERIFY(runCommand<CAboutDialog>(QStringLiteral("About"), [&](CAboutDialog* d) {
            version = d->m_pORVELVersionT->text();
            renderer = d->m_pCompatibleT->text();
            picture = d->grab().toImage();
        }));
        QCOMPARE(version, QStringLiteral("Orvel version %1 (IO 2.9)").arg(CBuildVersion::text()));
        // llvmpipe is Mesa's software rasteriser, so this test passes only under software
        // rendering.
        QVERIFY2(renderer.contains(QStringLiteral("llvmpipe")), qPrintable(renderer));
        const QString failure = checkWidgetImage(picture, QStringLiteral("app"), QStringLiteral("viewdialogs-about"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A coordinate surface's dock binds the dialog to that surface alone,
    // deselected while the dialog is open; a double-click on the view's
    // global legend opens the "Legend" page on it.
    void colormapFromDockAndLegend()
    {
        windowAction(*m_pWindow, QStringLiteral("Coordinate Surface"))->trigger();
        const QVector<ISelectable*> surfaces = SelectableManager()->getSelectableList(m_nView, caseId(), 2, false);
        QCOMPARE(surfaces.size(), 1);
        auto* dock = m_pWindow->findChild<CCoordinateSurfaceDataDock*>();
        QVERIFY(dock);
        QVector<qint64> bound;
        bool deselected = false;
        // Starts at a value no open page has; the second half expects 1 after the first has left
        // 0, so a stale value cannot pass there either.
        int page = -1;
        CModalAnswer fromDock([&](QWidget* window) {
            if (auto* d = qobject_cast<CColormapDialog*>(window)) {
                bound = d->m_selectableIdList;
                // Sampled while the dialog is open; the check after the click shows that the
                // selection comes back once it closes.
                deselected = !surfaces.first()->getIsSelected();
                page = d->m_pTabWidget->currentIndex();
            }
            window->close();
        });
        dock->m_pColormapB->click();
        QVERIFY(fromDock.m_answered);
        QCOMPARE(bound, QVector<qint64>{surfaces.first()->getId()});
        QVERIFY(deselected);
        QCOMPARE(page, 0);
        QVERIFY(surfaces.first()->getIsSelected());
        // The surface pointers are not used past this undo.
        windowAction(*m_pWindow, QStringLiteral("Undo"))->trigger();

        // The global legend shown through the dialog, as a user would.
        SelectableManager()->selectAll(m_nView, caseId());
        {
            CColormapDialog shower(nullptr);
            shower.setViewSimulationId(m_nView, caseId(), false);
            shower.m_pShowLegendCB->setChecked(true);
            // setChecked() emits toggled() but not clicked(), so the click is sent by hand to
            // reach slots connected to it.
            emit shower.m_pShowLegendCB->clicked(true);
            shower.m_pOKB->click();
        }
        select(m_nView, {});
        CAnnotationColormap* legend = m_pCase->getViewGlobalLegend(m_nView, false);
        QVERIFY(legend && legend->isVisible());
        // The picture is dropped; the view is drawn here so that the rectangle read next, whose
        // centre is double-clicked, belongs to a drawn legend.
        settledImage(m_nView);
        QVERIFY(!legend->getRect().isEmpty());
        QVector<qint64> owners;
        CModalAnswer fromLegend([&](QWidget* window) {
            if (auto* d = qobject_cast<CColormapDialog*>(window)) {
                owners = d->m_legendOwnerList;
                page = d->m_pTabWidget->currentIndex();
            }
            window->close();
        });
        QTest::mouseDClick(drawer(m_nView), Qt::LeftButton, Qt::NoModifier, legend->getRect().center());
        QVERIFY(fromLegend.m_answered);
        // The owner -1 stands for the view's global legend, not for the id of a selectable.
        QCOMPARE(owners, QVector<qint64>{-1});
        QCOMPARE(page, 1);
        legend->m_bVisible = false;
    }
};

} // namespace tst_gl_viewdialogs

using tst_gl_viewdialogs::TestGlViewDialogs;

QTEST_MAIN(TestGlViewDialogs)
#include "tst_gl_viewdialogs.moc"
