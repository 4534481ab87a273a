// Undo and redo in the real main window repaint the views they change: a
// Plot3D case of two duct blocks shown in outline, then an iso-surface made and
// set in one step, a coordinate surface made with Create > Coordinate
// Surface and the blocks coloured with the rainbow command; after each undo
// and each redo the pixels the pane shows equal a fresh render of the
// document as it then stands. Display > Show and Hide of blocks and surfaces
// keep only the flags they turned: Edit > Undo and Redo over them, over the
// steps below them and under a step made after them reach the whole state a
// snapshot taken after each step holds. Undo and redo leave the colour-bar
// legends no one made unmade. Over the case as opened, undo and redo past the
// surfaces' steps, which make them anew, restore each snapshot byte for byte
// and leave no Undo that changes nothing. Copies of blocks that Edit >
// Duplicate made draw what the originals drew once those are deleted. An
// Undo of Display > Vector over shaded blocks shows their faces again.
#include "app/itempanel.h"
#include "core/imageconverter.h"
#include "dialogs/treewidget.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/itempanel.h"
#include "simulation/simulationmanager.h"
#include "support/ductcase.h"
#include "support/menuaction.h"
#include "support/windowfixture.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QJsonDocument>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <array>
#include <memory>

namespace tst_gl_undorepaint {

using namespace plot3dimport;

// Differing pixels allowed between the shown pane and a fresh render (the
// two pass the same paint; only the composition may round).
const int kTolerance = 2;
const int kAllowedPixels = 20;

std::array<double, 5> ductFlow(const DVector3D& p)
{
    return {p.x * p.x + p.y * p.y + p.z * p.z, 1.0, 0.5, 0.0, 2.5};
}

// The pixels that differ between the two images by more than the tolerance
// in a channel; every pixel when the sizes differ.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = CImageConverter::convert(a, QImage::Format_RGB32);
    const QImage y = CImageConverter::convert(b, QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > kTolerance || std::abs(qGreen(p) - qGreen(q)) > kTolerance
                || std::abs(qBlue(p) - qBlue(q)) > kTolerance)
                ++count;
        }
    return count;
}

// The pixels of the widget's framebuffer, copied without painting it again
// (a multisampled one is resolved into the copy).
QImage lastFrame(COpenGLDrawer* pane)
{
    pane->makeCurrent();
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    const QSize size = pane->size() * pane->devicePixelRatioF();
    QOpenGLFramebufferObject copy(size);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, pane->defaultFramebufferObject());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.handle());
    gl->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, pane->defaultFramebufferObject());
    const QImage image = copy.toImage();
    pane->doneCurrent();
    return image;
}

class TestUndoRepaint : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
    // The pane's frames swapped that left no display lists to build.
    qint64 m_wholeFrames = 0;

    COpenGLDrawer* drawer() const
    {
        return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->m_pOglDrawer;
    }

    qint64 variable(const QString& name) const
    {
        return VariableManager()->searchVariable(m_pCase->getId(), name, POSITION_NODES);
    }

    // What the pane shows once the events of the step ran (its framebuffer
    // as its last paint left it, which the window composes on the screen),
    // next to what the pane paints afresh; both written to the build folder.
    // The step's own paints come at the event loop's turns after it: a
    // third of a second, and on a machine that keeps the test waiting for a
    // processor up to the first frame after that leaves no lists to build
    // (a step that paints nothing is compared once ten seconds are gone).
    QString shownEqualsFresh(const QString& step)
    {
        const qint64 before = m_wholeFrames;
        QTest::qWait(300);
        QElapsedTimer waited;
        waited.start();
        while (m_wholeFrames == before && waited.elapsed() < 10000)
            QTest::qWait(20);
        COpenGLDrawer* pane = drawer();
        const QImage shown = lastFrame(pane);
        const QImage fresh = pane->grabFramebuffer();
        const QString folder = QStringLiteral(ORVEL_BINARY_DIR "/widget-images");
        QDir().mkpath(folder);
        shown.save(QStringLiteral("%1/undorepaint-%2-shown.png").arg(folder, step));
        fresh.save(QStringLiteral("%1/undorepaint-%2-fresh.png").arg(folder, step));
        const int differing = differingPixels(shown, fresh.scaled(shown.size()));
        if (differing <= kAllowedPixels)
            return QString();
        return QStringLiteral("%1: %2 pixels of the shown pane differ from a fresh render (images in %3)")
            .arg(step)
            .arg(differing)
            .arg(folder);
    }

    // Triggers the window's action, then compares as above.
    QString step(const QString& text, const QString& name)
    {
        QAction* action = windowAction(*m_pWindow, text);
        if (!action || !action->isEnabled())
            return QStringLiteral("no enabled action %1").arg(text);
        action->trigger();
        return shownEqualsFresh(name);
    }

    // A case of its own over the duct's files in the view, made the active
    // one; null when it could not be read.
    CPlot3DSimulation* openDuctCase()
    {
        auto* plot3d = new CPlot3DSimulation;
        SimulationManager()->addSimulation(plot3d, m_nViewId);
        if (!plot3d->updateComputationalData(gridPack(m_dir.filePath(QStringLiteral("duct.x"))),
                                             probed(m_dir.filePath(QStringLiteral("duct.q"))), {}, false, false))
            return nullptr;
        SimulationManager()->setActiveSimulationId(m_nViewId, plot3d->getId());
        m_pWindow->SlotActiveSimulationChanged();
        return plot3d;
    }

    // Hides what the main case shows; returns what it hid.
    QVector<ISelectable*> hideMainCase()
    {
        QVector<ISelectable*> shown;
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), -1, false))
            if (s->getVisible(false)) {
                shown << s;
                s->setVisible(false, false);
            }
        return shown;
    }

    // Takes such a case away, the main case active again.
    void closeDuctCase(qint64 simulationId)
    {
        SimulationManager()->discardSimulation(simulationId, m_nViewId);
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        m_pWindow = showMainWindow(QSize(1000, 760));
        m_nViewId = m_pWindow->getActiveViewId();
        const QString grid = m_dir.filePath(QStringLiteral("duct.x"));
        const QString q = m_dir.filePath(QStringLiteral("duct.q"));
        QVERIFY(plot3dfiles::writeGrid(grid, ductcase::kDims, ductcase::ductNode));
        QVERIFY(plot3dfiles::writeQ(q, ductcase::kDims, ductcase::ductNode, ductFlow));
        m_pCase = new CPlot3DSimulation;
        SimulationManager()->addSimulation(m_pCase, m_nViewId);
        QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
        QVERIFY(variable(QStringLiteral("R")) != -1);
        COpenGLDrawer* pane = drawer();
        connect(pane, &QOpenGLWidget::frameSwapped, this, [this, pane] {
            if (!pane->hasListsLeft())
                ++m_wholeFrames;
        });
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    // An iso-surface and a coordinate surface made over the case as opened,
    // a display type set over everything, then Edit > Undo and Redo, past
    // the surfaces' steps too, which make them anew: each move reaches the
    // state before or after its step, byte for byte the snapshot it
    // restores, and leaves no Undo that changes nothing; at the case as
    // opened Undo is disabled.
    void surfaceStepsUndoToTheOpenedCase()
    {
        const qint64 simulationId = m_pCase->getId();
        const QStringList undo{QStringLiteral("Edit"), QStringLiteral("Undo")};
        const QStringList redo{QStringLiteral("Edit"), QStringLiteral("Redo")};
        const QStringList wireframe{QStringLiteral("Display"), QStringLiteral("Wireframe")};
        const auto enabled = [this](const QStringList& path) {
            QAction* action = visibleMenuAction(m_pWindow.get(), path);
            return action && action->isEnabled();
        };
        // The display once painted, as a display file keeps it; a surface
        // made anew has a new drawable id, which its legend's layout holds.
        const auto display = [this] {
            QTest::qWait(100);
            QString text = QString::fromUtf8(
                QJsonDocument(m_pCase->saveDispToJson(m_nViewId)).toJson(QJsonDocument::Compact));
            text.remove(QRegularExpression(QStringLiteral("\"annotationColormap\":\"[^\"]*\",?")));
            return text.toUtf8();
        };
        QVERIFY(m_pCase->getUndoList().isEmpty());
        QVERIFY(!enabled(undo));
        // The states after each step, the opened case's first.
        QVector<QByteArray> states{display()};
        m_pCase->startAction();
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(
            m_nViewId, simulationId, m_pCase->createISOSurface(m_nViewId, false)));
        QVERIFY(iso);
        iso->setItemIdList(m_pCase->getItemIdList(0));
        iso->setISOVariable(variable(QStringLiteral("R")));
        iso->setISOValue(2.0);
        m_pCase->endAction(false);
        states << display();
        QAction* coordinate = windowAction(*m_pWindow, QStringLiteral("Coordinate Surface"));
        QVERIFY(coordinate && coordinate->isEnabled());
        coordinate->trigger();
        states << display();
        SelectableManager()->selectAll(m_nViewId, simulationId);
        QVERIFY(enabled(wireframe));
        visibleMenuAction(m_pWindow.get(), wireframe)->trigger();
        states << display();
        QCOMPARE(m_pCase->getUndoList().size(), 3);
        QVERIFY(states.at(3) != states.at(2) && states.at(2) != states.at(1) && states.at(1) != states.at(0));

        // Each move with the step whose state it reaches.
        const QVector<QPair<QStringList, int>> moves{{undo, 2}, {redo, 3}, {undo, 2}, {undo, 1}, {undo, 0},
                                                     {redo, 1}, {redo, 2}, {redo, 3}, {undo, 2}, {undo, 1},
                                                     {undo, 0}};
        for (const auto& move : moves) {
            const QString name = QStringLiteral("%1 to %2").arg(move.first.last()).arg(move.second);
            QVERIFY2(enabled(move.first), qPrintable(name));
            const QByteArray restored =
                move.first == undo ? m_pCase->getUndoList().last() : m_pCase->getRedoList().last();
            visibleMenuAction(m_pWindow.get(), move.first)->trigger();
            QVERIFY2(m_pCase->saveStateByteArray() == restored, qPrintable(name + QStringLiteral(": other bytes")));
            QVERIFY2(m_pCase->getUndoList().isEmpty()
                         || !m_pCase->getIsSameStateByteArray(m_pCase->getUndoList().last()),
                     qPrintable(name + QStringLiteral(": an Undo that changes nothing")));
            QVERIFY2(display() == states.at(move.second), qPrintable(name));
            QCOMPARE(m_pCase->getUndoList().size(), move.second);
            QCOMPARE(enabled(undo), move.second > 0);
        }
        SelectableManager()->deselectAll(m_nViewId, simulationId);
    }

    // Edit > Undo and Redo of a display type set over the case leave the
    // drawables' colour-bar legends that were never made unmade: a case of
    // thousands of blocks stepped back made and stored one for each, and
    // each later step saved them all again.
    void stepsLeaveUnmadeLegendsUnmade()
    {
        const qint64 simulationId = m_pCase->getId();
        const auto unmade = [this, simulationId] {
            int count = 0;
            for (IDrawable* drawable : DrawableManager()->getDrawableItems(m_nViewId, simulationId))
                count += drawable && !drawable->getMadeAnnotationColormap() ? 1 : 0;
            return count;
        };
        // The display's settings, without the ranges of values and points
        // the drawables measured of what they last drew.
        const auto display = [this] {
            const QJsonDocument document(m_pCase->saveDispToJson(m_nViewId));
            QString text = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
            text.remove(QRegularExpression(QStringLiteral("\"m(ax|in)(Point\":\\[[^\\]]*\\]|Value\":[^,}]*),?")));
            return text.toUtf8();
        };
        const int before = unmade();
        QVERIFY(before > 0);
        const QByteArray state = display();
        SelectableManager()->selectAll(m_nViewId, simulationId);
        const QVector<QStringList> commands{{QStringLiteral("Display"), QStringLiteral("Shaded")},
                                            {QStringLiteral("Edit"), QStringLiteral("Undo")},
                                            {QStringLiteral("Edit"), QStringLiteral("Redo")},
                                            {QStringLiteral("Edit"), QStringLiteral("Undo")}};
        QByteArray shaded;
        for (const QStringList& path : commands) {
            QAction* action = visibleMenuAction(m_pWindow.get(), path);
            QVERIFY2(action && action->isEnabled(), qPrintable(path.join(QStringLiteral(" > "))));
            action->trigger();
            QCOMPARE(unmade(), before);
            if (path.last() == QLatin1String("Shaded"))
                shaded = display();
            else
                QCOMPARE(display(), path.last() == QLatin1String("Undo") ? state : shaded);
        }
        QVERIFY(shaded != state);

        // Coloured by R, the blocks' steps keep the variable without the
        // case's identification in every drawable: the identification of a
        // case of thousands of blocks lists them all, and a step of such a
        // case kept it thousands of times.
        m_pWindow->setSelectableVariableId(VARIABLE_SCALAR, variable(QStringLiteral("R")));
        QAction* shadedAction = visibleMenuAction(m_pWindow.get(), commands.first());
        QVERIFY(shadedAction && shadedAction->isEnabled());
        shadedAction->trigger();
        const QByteArray identification = m_pCase->saveIdentification();
        QVERIFY(identification.size() > 16);
        QVERIFY(!m_pCase->getUndoList().isEmpty());
        QVERIFY(!m_pCase->getUndoList().last().contains(identification));
        QVERIFY(!m_pCase->saveStateByteArray().contains(identification));
        for (int n = 0; n < 2; ++n)
            visibleMenuAction(m_pWindow.get(), commands.at(1))->trigger();
        QCOMPARE(display(), state);
        SelectableManager()->deselectAll(m_nViewId, simulationId);
        const QString mismatch = shownEqualsFresh(QStringLiteral("legends-undo"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void undoAndRedoRepaint()
    {
        // The blocks' outlines seen from above and aside, fitted.
        QMatrix4x4 camera;
        camera.rotate(-50, 1, 0, 0);
        camera.rotate(-20, 0, 0, 1);
        drawer()->positionCamera(camera);
        m_pWindow->SlotZoomToFit();
        QString mismatch = shownEqualsFresh(QStringLiteral("outline"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // An iso-surface of R through both blocks, made and set as one step.
        const int steps = m_pCase->getUndoList().size();
        m_pCase->startAction();
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(
            m_nViewId, m_pCase->getId(), m_pCase->createISOSurface(m_nViewId, false)));
        QVERIFY(iso);
        iso->setItemIdList(m_pCase->getItemIdList(0));
        iso->setISOVariable(variable(QStringLiteral("R")));
        iso->setISOValue(2.0);
        m_pCase->endAction(false);
        QCOMPARE(m_pCase->getUndoList().size(), steps + 1);
        mismatch = shownEqualsFresh(QStringLiteral("iso"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // A coordinate surface through the blocks, then the blocks in rainbow colours.
        mismatch = step(QStringLiteral("Coordinate Surface"), QStringLiteral("coordinate"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        SelectableManager()->selectAll(m_nViewId, m_pCase->getId());
        m_pWindow->SlotRainbowColor();
        QCOMPARE(m_pCase->getUndoList().size(), steps + 3);
        mismatch = shownEqualsFresh(QStringLiteral("rainbow"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Back through the three steps and forward again.
        mismatch = step(QStringLiteral("Undo"), QStringLiteral("undo-rainbow"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        mismatch = step(QStringLiteral("Undo"), QStringLiteral("undo-coordinate"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        mismatch = step(QStringLiteral("Undo"), QStringLiteral("undo-iso"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 4, false).isEmpty());
        mismatch = step(QStringLiteral("Redo"), QStringLiteral("redo-iso"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 4, false).size(), 1);
        mismatch = step(QStringLiteral("Redo"), QStringLiteral("redo-coordinate"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        mismatch = step(QStringLiteral("Redo"), QStringLiteral("redo-rainbow"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Display > Show and Hide on parts of the case, then Edit > Undo and
    // Redo through them and through the step below them, and a display type
    // set over them: after each, the whole state equals the one kept after
    // the step that left it, and the pane shows it. A state is the case's
    // display as a display file keeps it, every attribute of every drawable
    // (the byte form also counts a drawable's preparations, which paints
    // renew).
    void showAndHideStepsReachTheSnapshots()
    {
        const qint64 simulationId = m_pCase->getId();
        const QVector<ISelectable*> isos = SelectableManager()->getSelectableList(m_nViewId, simulationId, 4, false);
        QCOMPARE(isos.size(), 1);
        const auto display = [this] {
            return QJsonDocument(m_pCase->saveDispToJson(m_nViewId)).toJson(QJsonDocument::Compact);
        };
        QByteArray state;
        const auto command = [this, &state, &display](const QStringList& path, const QString& name) {
            QAction* action = visibleMenuAction(m_pWindow.get(), path);
            if (!action || !action->isEnabled())
                return QStringLiteral("no enabled %1").arg(path.join(QStringLiteral(" > ")));
            action->trigger();
            state = display();
            return shownEqualsFresh(name);
        };
        const QStringList undo{QStringLiteral("Edit"), QStringLiteral("Undo")};
        const QStringList redo{QStringLiteral("Edit"), QStringLiteral("Redo")};
        const QStringList show{QStringLiteral("Display"), QStringLiteral("Show")};
        const QStringList hide{QStringLiteral("Display"), QStringLiteral("Hide")};
        // The states after each step, oldest first; the first is the rainbow step's.
        QVector<QByteArray> states{display()};
        const int below = m_pCase->getUndoList().size();

        // The iso-surface hidden alone, then every selectable hidden (the
        // iso-surface already was), then all shown again.
        SelectableManager()->selectOnly(m_nViewId, simulationId, isos.first());
        QString mismatch = command(hide, QStringLiteral("hide-iso"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(!isos.first()->getVisible(false));
        states << state;
        SelectableManager()->selectAll(m_nViewId, simulationId);
        mismatch = command(hide, QStringLiteral("hide-all"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        states << state;
        mismatch = command(show, QStringLiteral("show-all"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        states << state;
        QCOMPARE(m_pCase->getUndoList().size(), below + 3);
        // Shown again, nothing turns: no step.
        QVERIFY(visibleMenuAction(m_pWindow.get(), show));
        visibleMenuAction(m_pWindow.get(), show)->trigger();
        QCOMPARE(m_pCase->getUndoList().size(), below + 3);

        // Then the moves, each with the state it reaches (-1: the one
        // before the rainbow step): back to the rainbow step and past it to
        // the coordinate surface's, forward to where the steps left the
        // case; the blocks hidden and a display type set over that step;
        // back through both and the Show below them, and forward again.
        const QStringList wireframe{QStringLiteral("Display"), QStringLiteral("Wireframe")};
        const QVector<QPair<QStringList, int>> moves{
            {undo, 2}, {undo, 1}, {redo, 2}, {undo, 1}, {undo, 0}, {undo, -1}, {redo, 0}, {redo, 1},
            {redo, 2}, {redo, 3}, {hide, 4}, {wireframe, 5}, {undo, 4}, {undo, 3}, {undo, 2}, {redo, 3},
            {redo, 4}, {redo, 5}};
        for (const auto& move : moves) {
            const QString name = QStringLiteral("%1-%2").arg(move.first.last().toLower()).arg(move.second);
            if (move.first == hide)
                SelectableManager()->selectOnly(m_nViewId, simulationId, m_pCase->getItemIdList(0));
            if (move.first == wireframe)
                SelectableManager()->selectAll(m_nViewId, simulationId);
            mismatch = command(move.first, name);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            if (move.second == states.size())
                states << state;
            else if (move.second >= 0)
                QVERIFY2(state == states.at(move.second), qPrintable(name + QStringLiteral(": another state")));
            else
                QVERIFY(state != states.first());
        }

        // The coordinate surface hidden, then deleted: undone, the surface
        // is made anew (its drawable under a new id) and hidden, then shown
        // by the Hide undone; redone, hidden and gone again.
        const auto surfaces = [this, simulationId] {
            return SelectableManager()->getSelectableList(m_nViewId, simulationId, 2, false);
        };
        QCOMPARE(surfaces().size(), 1);
        SelectableManager()->selectOnly(m_nViewId, simulationId, surfaces());
        // Beside each move, the undo entries it leaves above the ones now.
        const QVector<QPair<QStringList, int>> around{{hide, 0}, {{QStringLiteral("Edit"), QStringLiteral("Delete")}, -1},
                                                      {undo, 0}, {undo, 1}, {redo, 0}, {redo, -1}};
        const QVector<int> above{1, 2, 1, 0, 1, 2};
        const int steps = m_pCase->getUndoList().size();
        for (const auto& move : around) {
            const QString name = QStringLiteral("surface-%1-%2").arg(move.first.last().toLower()).arg(move.second);
            mismatch = command(move.first, name);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            QCOMPARE(surfaces().size(), move.second < 0 ? 0 : 1);
            QCOMPARE(m_pCase->getUndoList().size(), steps + above.at(int(&move - around.begin())));
            if (move.second >= 0)
                QCOMPARE(surfaces().first()->getVisible(false), move.second == 1);
        }
    }

    // Edit > Delete of each kind of selection on a case of its own, then
    // Edit > Undo and Redo: a display item deleted comes back with Undo as
    // it was (items, selectables with their kind, block and visibility, the
    // display, the item panel's rows) and goes again with Redo. The blocks
    // are not in the case's undo steps (these keep its displays only): a
    // block deleted cannot come back, and the delete leaves Undo and Redo
    // disabled rather than a step that restores the displays of blocks that
    // are gone, nor the steps below it that name them. The Delete and
    // Backspace keys of the 3D view and of the item panel's trees delete as
    // the menu command does.
    void deleteThenUndoAndRedo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("undoable");
        QTest::addColumn<QString>("how");
        const QString menu = QStringLiteral("menu");
        QTest::newRow("one block") << QStringLiteral("block") << false << menu;
        QTest::newRow("both blocks") << QStringLiteral("blocks") << false << menu;
        QTest::newRow("block surface") << QStringLiteral("surface") << true << menu;
        QTest::newRow("coordinate surface") << QStringLiteral("coordinate") << true << menu;
        QTest::newRow("iso-surface and a hidden one") << QStringLiteral("isos") << true << menu;
        QTest::newRow("one block, Delete in the view") << QStringLiteral("block") << false << QStringLiteral("view");
        QTest::newRow("block surface, Backspace in the view")
            << QStringLiteral("surface") << true << QStringLiteral("view backspace");
        QTest::newRow("both blocks, Delete in the item panel")
            << QStringLiteral("blocks") << false << QStringLiteral("panel");
        QTest::newRow("coordinate surface, Delete in the item panel's hierarchy")
            << QStringLiteral("coordinate") << true << QStringLiteral("panel hierarchy");
    }

    void deleteThenUndoAndRedo()
    {
        QFETCH(QString, kind);
        QFETCH(bool, undoable);
        QFETCH(QString, how);
        // The item panel as the program makes it, whose rows are compared.
        CItemPanel::installItemPanelCreator();
        CPlot3DSimulation* plot3d = openDuctCase();
        QVERIFY(plot3d);
        const qint64 simulationId = plot3d->getId();
        const QVector<qint64> blocks = plot3d->getItemIdList(0);
        QCOMPARE(blocks.size(), 2);
        CSelectableManager* manager = SelectableManager();
        const auto blockSelectables = [&] { return manager->getSelectableList(m_nViewId, simulationId, 16, false); };
        const auto trigger = [this](const QString& menu, const QString& text) {
            // The module's create commands, wherever the window shows them.
            QAction* action =
                menu.isEmpty() ? windowAction(*m_pWindow, text) : visibleMenuAction(m_pWindow.get(), {menu, text});
            if (!action || !action->isEnabled())
                return false;
            action->trigger();
            QTest::qWait(50);
            return true;
        };

        // The selection to delete; a display step below it.
        QVector<ISelectable*> doomed;
        if (kind == QLatin1String("block")) {
            doomed = {blockSelectables().first()};
        } else if (kind == QLatin1String("blocks")) {
            doomed = blockSelectables();
        } else if (kind == QLatin1String("surface")) {
            manager->selectOnly(m_nViewId, simulationId, blockSelectables().last());
            QVERIFY(trigger(QString(), QStringLiteral("Surface")));
            doomed = manager->getSelectableList(m_nViewId, simulationId, 1, false);
        } else if (kind == QLatin1String("coordinate")) {
            manager->deselectAll(m_nViewId, simulationId);
            QVERIFY(trigger(QString(), QStringLiteral("Coordinate Surface")));
            doomed = manager->getSelectableList(m_nViewId, simulationId, 2, false);
        } else {
            for (int n = 0; n < 2; ++n) {
                plot3d->startAction();
                auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
                    manager->getSelectable(m_nViewId, simulationId, plot3d->createISOSurface(m_nViewId, false)));
                QVERIFY(iso);
                iso->setItemIdList(blocks);
                iso->setISOVariable(VariableManager()->searchVariable(simulationId, QStringLiteral("R"),
                                                                      POSITION_NODES));
                iso->setISOValue(1.5 + n);
                plot3d->endAction(false);
                doomed.append(iso);
            }
            manager->selectOnly(m_nViewId, simulationId, doomed.last());
            QVERIFY(trigger(QStringLiteral("Display"), QStringLiteral("Hide")));
        }
        QCOMPARE(doomed.size(), kind == QLatin1String("blocks") || kind == QLatin1String("isos") ? 2 : 1);
        manager->selectOnly(m_nViewId, simulationId, doomed);
        QVERIFY(trigger(QStringLiteral("Display"), QStringLiteral("Wireframe")));

        // What the user sees of the case: its items, its selectables (kind,
        // block, shown), its display as a display file keeps it (a surface
        // made anew has new drawable ids, which its legend's layout holds),
        // the item panel's rows.
        const auto state = [&] {
            QStringList lines;
            for (qint64 id : plot3d->getItemIdList(-1))
                lines << QStringLiteral("item %1").arg(id);
            QStringList selectables;
            for (ISelectable* s : manager->getSelectableList(m_nViewId, simulationId, -1, false))
                selectables << QStringLiteral("selectable %1 of %2 %3")
                                   .arg(s->getMask())
                                   .arg(s->getItemId())
                                   .arg(s->getVisible(false) ? QStringLiteral("shown") : QStringLiteral("hidden"));
            selectables.sort();
            lines << selectables;
            QString display = QString::fromUtf8(
                QJsonDocument(plot3d->saveDispToJson(m_nViewId)).toJson(QJsonDocument::Compact));
            display.remove(QRegularExpression(QStringLiteral("\"annotationColormap\":\"[^\"]*\",?")));
            lines << display;
            IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulationId);
            auto* tree = panel ? qobject_cast<CItemPanel*>(panel->getItemPanelObject()) : nullptr;
            if (tree)
                for (QTreeWidgetItemIterator it(tree->m_pCategoryTreeList); *it; ++it)
                    lines << QStringLiteral("row ") + (*it)->text(0);
            return lines;
        };
        QTest::qWait(100);
        const QStringList before = state();
        QVERIFY(before.filter(QStringLiteral("row ")).size() > 2);
        QVERIFY(!plot3d->getUndoList().isEmpty());

        const int asked = m_gui.m_asked.filter(QStringLiteral("ask:Delete")).size();
        m_gui.m_askAnswer = true;
        if (how == QLatin1String("menu")) {
            QVERIFY(trigger(QStringLiteral("Edit"), QStringLiteral("Delete")));
        } else if (how.startsWith(QLatin1String("view"))) {
            const Qt::Key key = how.endsWith(QLatin1String("backspace")) ? Qt::Key_Backspace : Qt::Key_Delete;
            QTest::keyClick(drawer(), key);
        } else {
            IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulationId);
            auto* items = panel ? qobject_cast<CItemPanel*>(panel->getItemPanelObject()) : nullptr;
            QVERIFY(items);
            QTreeWidget* tree = how.endsWith(QLatin1String("hierarchy")) ? items->m_pHierarchyTreeList
                                                                          : items->m_pCategoryTreeList;
            QVERIFY(!tree->selectedItems().isEmpty());
            QTest::keyClick(tree, Qt::Key_Delete);
        }
        m_gui.m_askAnswer = false;
        // The simulation's own question, once, for blocks (surfaces go unasked).
        QCOMPARE(m_gui.m_asked.filter(QStringLiteral("ask:Delete")).size(),
                 asked + (kind.startsWith(QLatin1String("block")) ? 1 : 0));
        QTest::qWait(100);
        const QStringList after = state();
        QVERIFY(after != before);
        if (kind.startsWith(QLatin1String("block")))
            QCOMPARE(plot3d->getItemIdList(0).size(), kind == QLatin1String("block") ? 1 : 0);

        const QAction* undo = visibleMenuAction(m_pWindow.get(), {QStringLiteral("Edit"), QStringLiteral("Undo")});
        const QAction* redo = visibleMenuAction(m_pWindow.get(), {QStringLiteral("Edit"), QStringLiteral("Redo")});
        QVERIFY(undo && redo);
        if (!undoable) {
            QVERIFY2(!undo->isEnabled(), "Undo offered over a delete it cannot take back");
            QVERIFY(!redo->isEnabled());
            QVERIFY(plot3d->getUndoList().isEmpty() && plot3d->getRedoList().isEmpty());
            QCOMPARE(state(), after);
        } else {
            QVERIFY(trigger(QStringLiteral("Edit"), QStringLiteral("Undo")));
            QCOMPARE(state(), before);
            QVERIFY(trigger(QStringLiteral("Edit"), QStringLiteral("Redo")));
            QCOMPARE(state(), after);
            QVERIFY(trigger(QStringLiteral("Edit"), QStringLiteral("Undo")));
            QCOMPARE(state(), before);
        }
        closeDuctCase(simulationId);
    }

    // Edit > Duplicate of the two blocks of a Plot3D case of their own,
    // shown and coloured by R, then Edit > Delete of the originals (the
    // question answered Yes): the copies draw in the originals' place what
    // they drew. They drew nothing: a copy had no grid or solutions.
    void duplicatedBlocksDrawAlone()
    {
        CSelectableManager* manager = SelectableManager();
        // The main case kept out of the picture meanwhile.
        const QVector<ISelectable*> shown = hideMainCase();
        CPlot3DSimulation* plot3d = openDuctCase();
        QVERIFY(plot3d);
        const qint64 simulationId = plot3d->getId();
        const QVector<qint64> originals = plot3d->getItemIdList(0);
        QCOMPARE(originals.size(), 2);
        const auto blocks = [&] { return manager->getSelectableList(m_nViewId, simulationId, 16, false); };
        manager->selectOnly(m_nViewId, simulationId, blocks());
        windowAction(*m_pWindow, QStringLiteral("Shaded"))->trigger();
        m_pWindow->setSelectableVariableId(VARIABLE_SCALAR, variable(QStringLiteral("R")));
        manager->deselectAll(m_nViewId, simulationId);
        QVERIFY(shownEqualsFresh(QStringLiteral("duplicate-before")).isEmpty());
        const QImage before = drawer()->grabFramebuffer();

        manager->selectOnly(m_nViewId, simulationId, blocks());
        visibleMenuAction(m_pWindow.get(), {QStringLiteral("Edit"), QStringLiteral("Duplicate")})->trigger();
        QCOMPARE(plot3d->getItemIdList(0).size(), 4);
        QVector<ISelectable*> ofOriginals;
        for (ISelectable* s : manager->getSelectableList(m_nViewId, simulationId, -1, false))
            if (originals.contains(s->getItemId()))
                ofOriginals << s;
        manager->selectOnly(m_nViewId, simulationId, ofOriginals);
        emit manager->SignalSelectionChanged(m_nViewId, simulationId);
        m_gui.m_askAnswer = true;
        visibleMenuAction(m_pWindow.get(), {QStringLiteral("Edit"), QStringLiteral("Delete")})->trigger();
        m_gui.m_askAnswer = false;
        QCOMPARE(plot3d->getItemIdList(0).size(), 2);
        for (ISelectable* s : blocks())
            QVERIFY(!originals.contains(s->getItemId()) && s->getVisible(false) && s->getScalarVariable() != -1);
        QVERIFY(shownEqualsFresh(QStringLiteral("duplicate-after")).isEmpty());
        const int differing = differingPixels(before, drawer()->grabFramebuffer());
        QVERIFY2(differing <= kAllowedPixels, qPrintable(QString::number(differing)));

        closeDuctCase(simulationId);
        for (ISelectable* s : shown)
            s->setVisible(true, false);
    }

    // Blocks given a vector variable, shown shaded, then Display > Vector
    // and Edit > Undo: the blocks are shaded again, and the frames after
    // the Undo show the faces the shaded blocks showed, without arrows.
    // The Undo left the blocks drawing their arrows over the faces, whose
    // lists the arrows' list took with it, so only the arrows stayed.
    void undoOfVectorsShowsTheFaces()
    {
        CSelectableManager* manager = SelectableManager();
        const QVector<ISelectable*> shown = hideMainCase();
        CPlot3DSimulation* plot3d = openDuctCase();
        QVERIFY(plot3d);
        const qint64 simulationId = plot3d->getId();
        const auto blocks = [&] { return manager->getSelectableList(m_nViewId, simulationId, 16, false); };
        manager->selectOnly(m_nViewId, simulationId, blocks());
        m_pWindow->setSelectableVariableId(VARIABLE_VECTOR, variable(QStringLiteral("Velocity")));
        windowAction(*m_pWindow, QStringLiteral("Shaded"))->trigger();
        manager->deselectAll(m_nViewId, simulationId);
        QVERIFY(shownEqualsFresh(QStringLiteral("vectors-shaded")).isEmpty());
        const QImage faces = drawer()->grabFramebuffer();

        manager->selectOnly(m_nViewId, simulationId, blocks());
        windowAction(*m_pWindow, QStringLiteral("Vector"))->trigger();
        manager->deselectAll(m_nViewId, simulationId);
        QVERIFY(shownEqualsFresh(QStringLiteral("vectors-on")).isEmpty());
        QVERIFY(differingPixels(faces, drawer()->grabFramebuffer()) > kAllowedPixels);

        visibleMenuAction(m_pWindow.get(), {QStringLiteral("Edit"), QStringLiteral("Undo")})->trigger();
        for (ISelectable* s : blocks())
            QCOMPARE(s->getDisplayType(), DISPLAY_SHADED);
        const QString folder = QStringLiteral(ORVEL_BINARY_DIR "/widget-images");
        for (int frame = 1; frame <= 3; ++frame) {
            const QString name = QStringLiteral("vectors-undo-%1").arg(frame);
            const QString mismatch = shownEqualsFresh(name);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            const QImage later = lastFrame(drawer());
            const int differing = differingPixels(faces, later.scaled(faces.size()));
            QVERIFY2(differing <= kAllowedPixels,
                     qPrintable(QStringLiteral("frame %1 after the Undo: %2 pixels differ from the shaded blocks "
                                               "(images in %3)")
                                    .arg(frame)
                                    .arg(differing)
                                    .arg(folder)));
            drawer()->update();
        }

        closeDuctCase(simulationId);
        for (ISelectable* s : shown)
            s->setVisible(true, false);
    }
};

} // namespace tst_gl_undorepaint

using tst_gl_undorepaint::TestUndoRepaint;

QTEST_MAIN(TestUndoRepaint)
#include "tst_gl_undorepaint.moc"
