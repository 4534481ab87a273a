// The colormap and legend dialog bound to the faces of the sample Plot3D case
// (make_sample_case.py) shown shaded by "P[Q]" in two views of the program's
// main window: what a binding takes (table, contours, ranges, the global
// legend or the items' own legends), every edit of both pages, closing by OK,
// Cancel, Escape and the close button (the view's picture afterwards), and
// the window's modeless dialog re-bound while items, a view and the case
// itself go away.
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/lineedit.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "support/modalanswer.h"
#include "support/widgetimage.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/rangeslider.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <memory>

namespace tst_colormapdialog {

using namespace plot3dimport;

// What a limit editor should show after an edit.
enum Expected_e
{
    // With the slider at 0 to 100, a maximum typed as 200 is accepted and the slider's upper end
    // moves from 100 to 200.
    EXPECT_TYPED,        // the typed value, the slider widened to it
    // A limit may reach the other handle but not pass it: with the minimum handle at 25, a maximum
    // typed as 15 comes back as 25.
    EXPECT_OTHER_HANDLE, // the other handle's value (the order is kept)
    // Stands for an emptied editor, which puts the limit back to the end of the dialog's
    // m_globalRange on its own side.
    EXPECT_GLOBAL,       // the global range's end
    // Stands for text that gives no finite number: the handle stays and the editor is rewritten
    // from it, so the rejected text does not remain on screen.
    EXPECT_HANDLE,       // the handle's own value, written back
};

// The rows share one window, one case and its faces, and Qt Test runs them in the order they are
// declared. A row therefore puts back what it changed or sets up what it needs.
// bindingToEveryVisibleItem needs the first view to have no global legend yet, and modelessDialog
// has to stay last because it closes the second view and removes the case.
class TestColormapDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the generated sample.x and sample.q; the directory is deleted with the test object, so
    // the files last for the whole run.
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    // Declared after m_gui and the directories, so it would be destroyed before them;
    // cleanupTestCase normally closes it earlier.
    std::unique_ptr<CMainWindow> m_pWindow;
    // Handed to the simulation manager in initTestCase and not deleted here. modelessDialog sets
    // it back to null after removing the case, and cleanup tests it for that reason.
    CPlot3DSimulation* m_pCase = nullptr;
    // The four ids below start at -1, the value that searchVariable is checked against for a name
    // it did not find.
    qint64 m_nView = -1;
    qint64 m_nSecondView = -1;
    qint64 m_nPressure = -1;
    qint64 m_nDensity = -1;

    qint64 caseId() const { return m_pCase->getId(); }

    // The faces of the block item (every block for -1) in the view.
    QVector<ISelectable*> faces(qint64 view, qint64 block = -1) const
    {
        // The 8 picks the faces of the blocks, as the 2 in modelessDialog picks the coordinate
        // surfaces. Rows index this list and take its first entry in separate calls, so they rely
        // on the manager returning the faces in the same order each time.
        QVector<ISelectable*> list;
        for (ISelectable* face : SelectableManager()->getSelectableList(view, caseId(), 8, false))
            if (block == -1 || face->getItemId() == block)
                list.append(face);
        return list;
    }

    // Exactly these of the case's selectables in the view selected.
    void select(qint64 view, const QVector<ISelectable*>& list)
    {
        // Walks all the case's selectables in the view, not just the faces, so anything missing
        // from the list is deselected and an empty list clears the selection. Rows that need
        // listeners to hear of the change emit SignalSelectionChanged themselves.
        for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, caseId()))
            selectable->setIsSelected(list.contains(selectable));
    }

    COglViewer* viewer(qint64 view) const
    {
        // Gives null once the view's pane is gone. drawer() and the calls in modelessDialog use
        // the result directly, so they have to run while the view is still open.
        for (COglViewer* pane : m_pWindow->getOglViewerList())
            if (pane->m_nViewId == view)
                return pane;
        return nullptr;
    }

    COpenGLDrawer* drawer(qint64 view) const { return viewer(view)->m_pOglDrawer; }

    // The leading colons reach the fixture's function; without them the name would find this
    // member, which takes a view id and not a drawer.
    QImage settledImage(qint64 view) { return ::settledImage(drawer(view)); }

    QPointF variableRange(qint64 variable, qint64 view) const
    {
        // Expected ranges are read from the variable manager when needed, so the rows hold no
        // numbers taken from the generated field.
        return VariableManager()->getVariable(variable)->getRange(view, caseId(), -1);
    }

    void colourFaces(qint64 view, qint64 variable)
    {
        for (ISelectable* face : faces(view)) {
            face->setDisplayType(DISPLAY_SHADED, false);
            face->setScalarVariable(variable, false);
        }
    }

private slots:
    // A failure in here makes Qt Test skip all the rows, so the setup checks its own results: the
    // directories, the script, the load, both variables and the number of faces after the split.
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        QProcess script;
        // Error output is merged into standard output so that the message of the check below also
        // carries what the script wrote on failing.
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), m_dir.path()});
        // A script that cannot be started, runs longer than 60 seconds or returns a code other
        // than 0 ends the setup here, before its files are read.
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
        // Searched after the load, since the variables come from the files. The row names depend
        // on them: "P[Q]" is the pressure the faces show, "R" the second variable that makes a
        // mixed view.
        m_nPressure = VariableManager()->searchVariable(caseId(), QStringLiteral("P[Q]"), POSITION_NODES);
        m_nDensity = VariableManager()->searchVariable(caseId(), QStringLiteral("R"), POSITION_NODES);
        QVERIFY(m_nPressure != -1 && m_nDensity != -1);
        colourFaces(m_nView, m_nPressure);
        m_pWindow->SlotViewerSplit(m_pWindow->getActiveViewIndex(), Qt::Horizontal, VIEW_SPLIT_COPY, 0);
        // Splitting makes the new pane the active one, so its id is read now; the first view's id
        // had to be stored before the split.
        m_nSecondView = m_pWindow->getActiveViewId();
        QVERIFY(m_nSecondView != m_nView);
        // Four blocks of six faces give the 24; the rows below address them as blocks 1 to 4.
        QCOMPARE(faces(m_nSecondView).size(), 24);
        // Faces are separate selectables in each view, so the second view's are coloured as well,
        // whatever the split copied.
        colourFaces(m_nSecondView, m_nPressure);
        settledImage(m_nView);
        settledImage(m_nSecondView);
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    // Runs after each data row, including failed ones, so a selection left by one row does not
    // decide what the next one binds. The null test matters after modelessDialog, because select()
    // reads the case's id.
    void cleanup()
    {
        if (m_pCase)
            select(m_nView, {});
    }

    void bindingWithNothingSelected()
    {
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        QCOMPARE(dialog.m_pColormapCB->currentText(), QStringLiteral("RGB LINEAR"));
        QCOMPARE(dialog.m_pColormapCB->count(), 18);
        QCOMPARE(dialog.m_pContourAmountE->value(), 16);
        // Indices -1 and 2 are the slider's own ends, 0 and 1 its lower and upper handle. With
        // nothing bound all four rest on the default span of 0 to 100.
        QCOMPARE(dialog.m_pSlider->getHandleValue(-1), 0.0);
        QCOMPARE(dialog.m_pSlider->getHandleValue(2), 100.0);
        QCOMPARE(dialog.m_pSlider->getHandleValue(0), 0.0);
        QCOMPARE(dialog.m_pSlider->getHandleValue(1), 100.0);
        QCOMPARE(dialog.m_pMinE->text(), QStringLiteral("0"));
        QCOMPARE(dialog.m_pMaxE->text(), QStringLiteral("100"));
        QVERIFY(!dialog.m_pLegendTab->isEnabled());
        // "Selected Item(s)" of no item is an empty range: nothing moves.
        emit dialog.m_pRangeCB->activated(2);
        QCOMPARE(dialog.m_pMaxE->text(), QStringLiteral("100"));
        // The range box acts as a menu of commands, 1 for the global range and 2 for the selected
        // one, and goes back to entry 0 after use, even when the command had no effect.
        QCOMPARE(dialog.m_pRangeCB->currentIndex(), 0);
    }

    // Every visible item selected: the view's global legend, titled after
    // what the view shows unless the user typed a title of his own.
    void bindingToEveryVisibleItem()
    {
        // The false asks for an existing legend without creating one. Null here and a legend after
        // the binding show that the binding made it.
        QVERIFY(!m_pCase->getViewGlobalLegend(m_nView, false));
        SelectableManager()->selectAll(m_nView, caseId());
        {
            CColormapDialog dialog(nullptr);
            dialog.setViewSimulationId(m_nView, caseId(), false);
            CAnnotationColormap* legend = m_pCase->getViewGlobalLegend(m_nView, false);
            QVERIFY(legend);
            // The new legend starts hidden, so opening the dialog alone adds nothing to the
            // picture; the "Show Legend" box is what makes it visible.
            QVERIFY(!legend->isVisible());
            QCOMPARE(legend->getPosition(), QPoint(200, 50));
            QVERIFY(!legend->m_bSubTitleVisible);
            QCOMPARE(legend->m_sTitle, QStringLiteral("P[Q]"));
            // An owner id of -1 stands for the view's global legend; in item mode the list holds
            // the ids of the bound items instead.
            QCOMPARE(dialog.m_legendOwnerList, QVector<qint64>{-1});
            QVERIFY(dialog.m_pLegendTab->isEnabled());
            QCOMPARE(dialog.m_pTitleE->text(), QStringLiteral("P[Q]"));
            QVERIFY(!dialog.m_pShowLegendCB->isChecked());
            // The slider spans the faces' own colormap ranges.
            const QPointF range = SelectableManager()->getSelectableRange(
                SelectableManager()->getSelectedSelectableList(m_nView, caseId(), -1), false);
            QCOMPARE(dialog.m_globalRange, range);
            QCOMPARE(dialog.m_pSlider->getHandleValue(0), range.x());
            QCOMPARE(dialog.m_pSlider->getHandleValue(1), range.y());
            // The editors show ten significant digits, so the text is compared with the same
            // formatting and not with the full double.
            QCOMPARE(dialog.m_pMaxE->text(), QString::number(range.y(), 'g', 10));
            // A second binding finds the same legend.
            dialog.setViewSimulationId(m_nView, caseId(), false);
            QCOMPARE(m_pCase->getViewGlobalLegend(m_nView, false), legend);
        }
        CAnnotationColormap* legend = m_pCase->getViewGlobalLegend(m_nView, false);
        // Two variables shown: "various variables"; a title the user typed stays.
        faces(m_nView, 2).first()->setScalarVariable(m_nDensity, false);
        // The empty title and "R", which is a variable's name, count as automatic and are
        // replaced; "Pressure field" matches no variable and is kept. The title is compared before
        // Cancel, and each pass sets it anew, so what Cancel puts back does not matter.
        for (const QString& typed : {QString(), QStringLiteral("R"), QStringLiteral("Pressure field")}) {
            legend->m_sTitle = typed;
            CColormapDialog dialog(nullptr);
            dialog.setViewSimulationId(m_nView, caseId(), false);
            QCOMPARE(legend->m_sTitle, typed == QLatin1String("Pressure field") ? typed : "various variables");
            dialog.m_pCancelB->click();
        }
        faces(m_nView, 2).first()->setScalarVariable(m_nPressure, false);
        // The dialog's own "various variables" also counts as automatic: once a single variable is
        // shown again, the title returns to that variable's name.
        legend->m_sTitle = QStringLiteral("various variables");
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        QCOMPARE(legend->m_sTitle, QStringLiteral("P[Q]"));
    }

    // Some of the visible items selected: each one's own legend.
    void bindingToSomeItems()
    {
        const QVector<ISelectable*> block = faces(m_nView, 1);
        QCOMPARE(block.size(), 6);
        // Different label counts tell the legends apart: the editor has to show the first one's 5,
        // and the second one's 7 has to survive edits of other fields.
        block[0]->getAnnotationColormap()->m_nLabelCount = 5;
        block[1]->getAnnotationColormap()->m_nLabelCount = 7;
        select(m_nView, block);
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        QCOMPARE(dialog.m_legendOwnerList, SelectableManager()->convertSelectableToId(block));
        QCOMPARE(dialog.getFirstLegend(), block[0]->getAnnotationColormap());
        QCOMPARE(dialog.m_pLabelE->value(), 5);
        // Item mode offers the variable's whole range as "Global".
        QCOMPARE(dialog.m_globalRange, variableRange(m_nPressure, m_nView));
        dialog.m_pTitleE->setText(QStringLiteral("Block one"));
        dialog.m_pColorbarWidthE->setValue(25);
        for (ISelectable* face : block) {
            QCOMPARE(face->getAnnotationColormap()->m_sTitle, QStringLiteral("Block one"));
            QCOMPARE(face->getAnnotationColormap()->m_sizeColorbar.width(), 25);
        }
        // An edit carries over the edited field alone. If the dialog wrote the first legend's
        // whole state to the others, this count would have become 5.
        QCOMPARE(block[1]->getAnnotationColormap()->m_nLabelCount, qint64(7));
        dialog.m_pCancelB->click();
        // Cancel gives each legend its own earlier values back: the empty title, the width of 40
        // in place of 25, and the count of 5 that was set before the binding.
        QCOMPARE(block[1]->getAnnotationColormap()->m_sTitle, QString());
        QCOMPARE(block[0]->getAnnotationColormap()->m_nLabelCount, qint64(5));
        QCOMPARE(block[0]->getAnnotationColormap()->m_sizeColorbar.width(), 40);
        for (ISelectable* face : block)
            face->getAnnotationColormap()->m_nLabelCount = 2;
    }

    void typedLimits_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        // "above" and "below" are placeholders that typedLimits turns into numbers, because the
        // limits depend on the loaded field; other texts go into the editor as they stand.
        QTest::newRow("maximum above the slider") << true << "above" << int(EXPECT_TYPED);
        QTest::newRow("maximum below the minimum handle") << true << "below" << int(EXPECT_OTHER_HANDLE);
        QTest::newRow("maximum emptied") << true << "" << int(EXPECT_GLOBAL);
        QTest::newRow("maximum not a number") << true << "abc" << int(EXPECT_HANDLE);
        QTest::newRow("maximum infinite") << true << "inf" << int(EXPECT_HANDLE);
        QTest::newRow("minimum below the slider") << false << "below" << int(EXPECT_TYPED);
        QTest::newRow("minimum above the maximum handle") << false << "above" << int(EXPECT_OTHER_HANDLE);
        QTest::newRow("minimum emptied") << false << "" << int(EXPECT_GLOBAL);
        QTest::newRow("minimum not a number") << false << "nan" << int(EXPECT_HANDLE);
    }

    void typedLimits()
    {
        QFETCH(bool, upper);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        const QVector<ISelectable*> block = faces(m_nView, 3);
        // Faces coloured inside the variable's range, so that the binding
        // gives the slider that range (a range outside it puts the handles
        // at 0 and 100 and widens the slider to them).
        for (ISelectable* face : block) {
            CColormap colormap = face->getColormap();
            colormap.setRange(variableRange(m_nPressure, m_nView));
            face->setColormap(colormap, false);
        }
        select(m_nView, block);
        // Copied after the ranges were set and before the binding, which is the state Cancel has
        // to bring back; the first and the last face stand for the block.
        const QVector<CColormap> before = {block[0]->getColormap(), block[5]->getColormap()};
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        CRangeSlider* slider = dialog.m_pSlider;
        // Handles inside the slider, so that both neighbours are distinct.
        slider->setHandleValue(0, dialog.m_globalRange.x() + 0.25 * (dialog.m_globalRange.y() - dialog.m_globalRange.x()));
        slider->setHandleValue(1, dialog.m_globalRange.x() + 0.75 * (dialog.m_globalRange.y() - dialog.m_globalRange.x()));
        const double span = dialog.m_globalRange.y() - dialog.m_globalRange.x();
        const int handle = upper ? 1 : 0;
        const double own = slider->getHandleValue(handle), other = slider->getHandleValue(1 - handle);
        // For a global range of 0 to 100 the handles stand at 25 and 75. A maximum "above" is then
        // 200 and "below" is 15; a minimum "above" is 85 and "below" is -100. So one of the two
        // leaves the slider and the other crosses the opposite handle.
        double value = 0;
        if (typed == QLatin1String("above"))
            value = upper ? dialog.m_globalRange.y() + span : slider->getHandleValue(1) + 0.1 * span;
        else if (typed == QLatin1String("below"))
            value = upper ? slider->getHandleValue(0) - 0.1 * span : dialog.m_globalRange.x() - span;
        const bool number = typed == QLatin1String("above") || typed == QLatin1String("below");
        // The dialog receives only the ten-digit text, so the expected value takes the same way
        // through text; comparing with the unrounded double could fail in the last digits.
        value = QString::number(value, 'g', 10).toDouble();
        CLineEdit* editor = upper ? dialog.m_pMaxE : dialog.m_pMinE;
        editor->setText(number ? QString::number(value, 'g', 10) : typed);
        // setText does not emit editingFinished, which a user causes by Enter or by leaving the
        // field, so it is emitted by hand.
        emit editor->editingFinished();

        // Starts with the handle's old value, which is the answer for EXPECT_HANDLE; the branches
        // replace it for the other three outcomes.
        double shown = own;
        if (expected == EXPECT_TYPED)
            shown = value;
        else if (expected == EXPECT_OTHER_HANDLE)
            shown = other;
        else if (expected == EXPECT_GLOBAL)
            shown = upper ? dialog.m_globalRange.y() : dialog.m_globalRange.x();
        QCOMPARE(editor->text(), QString::number(shown, 'g', 10));
        QCOMPARE(slider->getHandleValue(handle), shown);
        // Whatever was typed, the opposite handle stays: a crossing limit is stopped at it and
        // does not push it along.
        QCOMPARE(slider->getHandleValue(1 - handle), other);
        // Only an accepted value outside the slider moves the slider's end, index 2 for a maximum
        // and -1 for a minimum.
        if (expected == EXPECT_TYPED)
            QCOMPARE(slider->getHandleValue(upper ? 2 : -1), shown);
        // Every bound face takes the handles' range and leaves its local range.
        const QPointF range(slider->getHandleValue(0), slider->getHandleValue(1));
        for (ISelectable* face : block) {
            QCOMPARE(face->getColormap().m_range, range);
            QCOMPARE(face->getBindColormapToLocalRange(), qint64(0));
        }
        dialog.m_pCancelB->click();
        QCOMPARE(block[0]->getColormap().m_range, before[0].m_range);
        QCOMPARE(block[5]->getColormap().m_bBindToLocalRange, before[1].m_bBindToLocalRange);
    }

    // The range commands, the table, the contours and a loaded colormap.
    void colormapPageEdits()
    {
        const QVector<ISelectable*> block = faces(m_nView, 2);
        // The faces follow their local range first, so the range commands have something to switch
        // off; this is also the state that Cancel has to restore at the end.
        for (ISelectable* face : block)
            face->setBindColormapToLocalRange(true, false);
        select(m_nView, block);
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        const QPointF selected = SelectableManager()->getSelectableRange(block, true);
        QCOMPARE(dialog.m_selectedRange, selected);
        // The global command comes again after the selected one, so both directions are seen and
        // the handles end on the global range, which the check after the change of table relies
        // on.
        for (int choice : {1, 2, 1}) {
            const QPointF range = choice == 1 ? dialog.m_globalRange : selected;
            emit dialog.m_pRangeCB->activated(choice);
            QCOMPARE(dialog.m_pRangeCB->currentIndex(), 0);
            QCOMPARE(dialog.m_pMinE->text(), QString::number(range.x(), 'g', 10));
            QCOMPARE(dialog.m_pMaxE->text(), QString::number(range.y(), 'g', 10));
            QCOMPARE(block[4]->getColormap().m_range, range);
        }

        QVERIFY(block[0]->getBindColormapToLocalRange() == 0);
        // Tied to the local range once more, to show that choosing a table releases the faces too
        // and gives them the handles' range.
        for (ISelectable* face : block)
            face->setBindColormapToLocalRange(true, false);
        dialog.m_pColormapCB->setCurrentIndex(COLORMAP_JET);
        for (ISelectable* face : block) {
            QCOMPARE(face->getColormapName(), COLORMAP_JET);
            QCOMPARE(face->getBindColormapToLocalRange(), qint64(0));
            QCOMPARE(face->getColormap().m_range, dialog.m_globalRange);
        }
        // The expected strip comes from a fresh colormap with just the table set, so the dialog's
        // picture has to depend on the table and not on the range or contours of the bound faces.
        CColormap jet;
        jet.m_eName = COLORMAP_JET;
        QCOMPARE(dialog.m_pColormapPic->pixmap(Qt::ReturnByValue).toImage(), jet.getPixmap(10).toImage());
        dialog.m_pContourAmountE->setValue(512);
        // A spin box clamps what it is given, so this check would catch a maximum below 512 before
        // the faces are looked at.
        QCOMPARE(dialog.m_pContourAmountE->value(), 512);
        for (ISelectable* face : block)
            QCOMPARE(face->getContourCount(), qint64(512));

        // A loaded colormap that follows its local range shows that range;
        // the handles stay where they were.
        const double low = dialog.m_pSlider->getHandleValue(0), high = dialog.m_pSlider->getHandleValue(1);
        CColormap loaded;
        loaded.m_eName = COLORMAP_VIRIDIS;
        loaded.setRange(QPointF(-5, 5));
        loaded.m_localRange = QPointF(1.5, 2.5);
        loaded.m_bBindToLocalRange = true;
        dialog.setColormap(loaded);
        QCOMPARE(dialog.m_pColormapCB->currentText(), QStringLiteral("Viridis"));
        QCOMPARE(block[3]->getColormapName(), COLORMAP_VIRIDIS);
        QCOMPARE(dialog.m_pMinE->text(), QStringLiteral("1.5"));
        QCOMPARE(dialog.m_pMaxE->text(), QStringLiteral("2.5"));
        QCOMPARE(dialog.m_pSlider->getHandleValue(0), low);
        QCOMPARE(dialog.m_pSlider->getHandleValue(1), high);
        // A local range never computed: the colormap's own range.
        loaded.m_localRange = QPointF(DBL_MAX, -DBL_MAX);
        // A low end above the high end marks a range that no value has entered yet. The minimum
        // editor then goes from 1.5 to the -5 of the colormap's own range.
        dialog.setColormap(loaded);
        QCOMPARE(dialog.m_pMinE->text(), QStringLiteral("-5"));

        dialog.m_pCancelB->click();
        // Cancel reaches back past all the edits above to the state at the binding, including
        // loaded colormaps. The local range reads 2 when on and 0 when off. The faces are still
        // selected because this binding was made without deselecting.
        for (ISelectable* face : block) {
            QCOMPARE(face->getColormapName(), COLORMAP_RGB_LINEAR);
            QCOMPARE(face->getContourCount(), qint64(16));
            QCOMPARE(face->getBindColormapToLocalRange(), qint64(2));
            QVERIFY(face->getIsSelected());
        }
    }

    // The choosers and visibility buttons reach every legend; a cancelled
    // chooser changes nothing.
    void legendButtons()
    {
        const QVector<ISelectable*> block = faces(m_nView, 4);
        // Fetches the pointers anew at each call, so none is kept across an edit or Cancel. It
        // covers the three bound faces; the fourth stays unbound as a control.
        auto legends = [&]() {
            QVector<CAnnotationColormap*> list;
            for (int n = 0; n < 3; ++n)
                list << block[n]->getAnnotationColormap();
            return list;
        };
        // One hidden title among visible ones gives the visibility button a mixed state to start
        // from.
        legends()[2]->m_bTitleVisible = false;
        const QFont font = legends()[0]->m_fontTitle;
        select(m_nView, block.mid(0, 3));
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        QCOMPARE(dialog.m_legendOwnerList.size(), 3);
        // The editors sit in the "Show Legend" box: usable once it is checked.
        dialog.m_pShowLegendCB->setChecked(true);
        // setChecked does not emit clicked, so the signal is sent by hand as a user's click would.
        emit dialog.m_pShowLegendCB->clicked(true);
        for (QPushButton* button : {dialog.m_pTitleColorB, dialog.m_pTitleFontB, dialog.m_pBackgroundColorB}) {
            // The answer has to be in place before click(), which does not return while the modal
            // chooser is open. Checking m_answered shows that a chooser did appear; without it,
            // unchanged legends would prove nothing.
            CModalAnswer cancel([](QWidget* chooser) { chooser->close(); });
            button->click();
            QVERIFY(cancel.m_answered);
        }
        for (CAnnotationColormap* legend : legends()) {
            QCOMPARE(legend->m_colorTitle, QColor(Qt::black));
            QCOMPARE(legend->m_fontTitle, font);
            QCOMPARE(legend->m_brushBackground, QBrush(Qt::white));
        }
        // Choosers seeded with the first legend's values.
        QColor seed;
        // The cast guards against another kind of dialog, which would be accepted unchanged and
        // fail the checks below. The queued accept runs after this function has returned to the
        // chooser's event loop.
        CModalAnswer red([&seed](QWidget* chooser) {
            if (auto* colors = qobject_cast<QColorDialog*>(chooser)) {
                seed = colors->currentColor();
                colors->setCurrentColor(Qt::red);
            }
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        });
        dialog.m_pLabelColorB->click();
        QVERIFY(red.m_answered);
        QCOMPARE(seed, QColor(Qt::black));
        // Changes the size alone, starting from the font the chooser was opened with.
        CModalAnswer larger([](QWidget* chooser) {
            if (auto* fonts = qobject_cast<QFontDialog*>(chooser)) {
                QFont chosen = fonts->currentFont();
                chosen.setPointSize(17);
                fonts->setCurrentFont(chosen);
            }
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        });
        dialog.m_pSubTitleFontB->click();
        QVERIFY(larger.m_answered);
        for (CAnnotationColormap* legend : legends()) {
            QCOMPARE(legend->m_colorLabel, QColor(Qt::red));
            QCOMPARE(legend->m_fontSubTitle.pointSize(), 17);
        }
        // The title's visibility twice: the opposite of the first legend's
        // for all, then the first legend's again for all.
        dialog.m_pTitleVisibleB->click();
        // Visible, visible, hidden becomes hidden for all three; switching each legend by itself
        // would have shown the third one here.
        for (CAnnotationColormap* legend : legends())
            QVERIFY(!legend->m_bTitleVisible);
        dialog.m_pTitleVisibleB->click();
        for (CAnnotationColormap* legend : legends())
            QVERIFY(legend->m_bTitleVisible);
        dialog.m_pBackgroundCB->setCurrentIndex(1);
        dialog.m_pNumericalFormatCB->setCurrentIndex(1);
        dialog.m_pFloatingPointE->setValue(6);
        dialog.m_pColorbarHeightE->setValue(120);
        for (CAnnotationColormap* legend : legends())
            QVERIFY(legend->m_bVisible && legend->m_bBackground && legend->m_nNumericalFormat == 1
                    && legend->m_nFloatingPoint == 6 && legend->m_sizeColorbar.height() == 120);
        // The fourth face of the block was not bound, so its legend must not have been shown along
        // with the others.
        QVERIFY(!block[3]->getAnnotationColormap()->m_bVisible);
        dialog.m_pCancelB->click();
        for (CAnnotationColormap* legend : legends())
            QVERIFY(!legend->m_bVisible && legend->m_colorLabel == QColor(Qt::black)
                    && legend->m_fontSubTitle.pointSize() == font.pointSize() && legend->m_nFloatingPoint == 3);
        // The third title is hidden again while the first is visible, so Cancel restores each
        // legend from its own copy and not from the first one's.
        QVERIFY(legends()[0]->m_bTitleVisible && !legends()[2]->m_bTitleVisible);
        legends()[2]->m_bTitleVisible = true;
    }

    // Both pages as the user sees them, bound to every face of the view, and
    // the view after an edit of the "Colormap" page with its legend shown.
    void pictures()
    {
        // Every face coloured over the pressure's whole range, whatever the
        // rows before left.
        for (ISelectable* face : faces(m_nView)) {
            CColormap colormap = face->getColormap();
            colormap.setRange(variableRange(m_nPressure, m_nView));
            face->setColormap(colormap, false);
        }
        SelectableManager()->selectAll(m_nView, caseId());
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // checkWidgetImage gives an empty text when the picture matches its reference and
        // otherwise the reason, which becomes the failure message.
        QString failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("dialogs"),
                                           QStringLiteral("colormapdialog-colormap"), 24, 80);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        dialog.m_pShowLegendCB->setChecked(true);
        emit dialog.m_pShowLegendCB->clicked(true);
        dialog.m_pColormapCB->setCurrentIndex(COLORMAP_JET);
        // The upper quarter of the pressure's values, where most of the
        // field lies, spread over the table.
        const QPointF values = variableRange(m_nPressure, m_nView);
        // Four significant digits round the limits, so the maximum may land slightly outside the
        // variable's range; the dialog accepts that and widens the slider. For values of 0 to 100
        // the two limits would be 100 and 75.
        dialog.m_pMaxE->setText(QString::number(values.y(), 'g', 4));
        emit dialog.m_pMaxE->editingFinished();
        dialog.m_pMinE->setText(QString::number(values.x() + 0.75 * (values.y() - values.x()), 'g', 4));
        emit dialog.m_pMinE->editingFinished();
        dialog.m_pContourAmountE->setValue(24);
        dialog.openInLegend();
        QTest::qWait(300);
        failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("dialogs"), QStringLiteral("colormapdialog-legend"),
                                   24, 80);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Deselected for the picture, so that it shows the colours and the legend without marks of
        // selection. The dialog keeps its binding, and the faces are selected again before Cancel.
        select(m_nView, {});
        failure = checkWidgetImage(settledImage(m_nView), QStringLiteral("dialogs"),
                                   QStringLiteral("colormapdialog-view"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        SelectableManager()->selectAll(m_nView, caseId());
        dialog.m_pCancelB->click();
    }

    // Closing: Cancel, Escape and the close button put back what the view
    // showed, OK keeps the edits; a binding that deselects redraws at once
    // and both buttons select again.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close button") << "close";
        QTest::newRow("OK") << "OK";
    }

    void closing()
    {
        QFETCH(QString, how);
        const QVector<ISelectable*> block = faces(m_nView, 1);
        // Full copies made before the binding. After OK the dialog no longer puts the old legends
        // back, so the row does it from these.
        QVector<CAnnotationColormap> legends;
        for (ISelectable* face : block)
            legends << *face->getAnnotationColormap();
        select(m_nView, block);
        // Taken with the block already selected and the dialog not yet bound, so later differences
        // come from the edits and not from the selection.
        const QImage before = settledImage(m_nView);
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(m_nView, caseId(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.m_pColormapCB->setCurrentIndex(COLORMAP_HOT);
        dialog.m_pContourAmountE->setValue(5);
        dialog.m_pShowLegendCB->setChecked(true);
        emit dialog.m_pShowLegendCB->clicked(true);
        dialog.m_pTitleE->setText(QStringLiteral("Inner block"));
        const QImage edited = settledImage(m_nView);
        // The edits have to change the picture clearly; otherwise the comparison after closing
        // would pass even if nothing were restored or kept.
        QVERIFY(differingPixels(edited, before) > 1000);
        if (how == QLatin1String("Cancel"))
            dialog.m_pCancelB->click();
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            dialog.close();
        else
            dialog.m_pOKB->click();
        QVERIFY(dialog.isHidden());
        const bool kept = how == QLatin1String("OK");
        QCOMPARE(dialog.result(), int(kept ? QDialog::Accepted : QDialog::Rejected));
        const QImage after = settledImage(m_nView);
        const int differing = differingPixels(after, kept ? edited : before);
        // The pictures are saved ahead of the check, because a failing QVERIFY2 leaves the
        // function at once.
        if (differing > 20) {
            after.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/colormapdialog-closing-after.png"));
            before.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/colormapdialog-closing-before.png"));
        }
        QVERIFY2(differing <= 20, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
        // The picture could match while the stored state did not, so the table's name is checked
        // on the face as well.
        QCOMPARE(block[0]->getColormapName(), kept ? COLORMAP_HOT : COLORMAP_RGB_LINEAR);
        if (kept) {
            // Back as the other rows found it: the binding's copies.
            for (int n = 0; n < block.size(); ++n) {
                block[n]->restoreColormap();
                *block[n]->getAnnotationColormap() = legends[n];
            }
        }
    }

    void deselectingBinding_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void deselectingBinding()
    {
        QFETCH(bool, ok);
        const QVector<ISelectable*> block = faces(m_nView, 1);
        select(m_nView, block);
        const QImage selected = settledImage(m_nView);
        COpenGLDrawer* pane = drawer(m_nView);
        // Read before the binding, so that a higher count later can only come from a repaint after
        // this point.
        const qint64 paints = pane->m_nPaintCount;
        CColormapDialog dialog(nullptr);
        // The true asks the binding to deselect the items while the dialog is open, so their
        // colours can be judged without the marks of selection.
        dialog.setViewSimulationId(m_nView, caseId(), true);
        for (ISelectable* face : block)
            QVERIFY(!face->getIsSelected());
        // The view is redrawn at once, without a selection change of its own.
        QTRY_VERIFY(pane->m_nPaintCount > paints);
        (ok ? dialog.m_pOKB : dialog.m_pCancelB)->click();
        // OK and Cancel treat edits differently but not the selection: both give it back, and the
        // picture has to match the one taken at the start.
        for (ISelectable* face : block)
            QVERIFY(face->getIsSelected());
        QVERIFY(differingPixels(settledImage(m_nView), selected) <= 20);
    }

    // The window's modeless dialog, re-bound at every selection change.
    void modelessDialog()
    {
        // Both lists are fetched once and used across several bindings; the pointers hold until
        // the case is removed near the end.
        const QVector<ISelectable*> first = faces(m_nView, 3), second = faces(m_nView, 4);
        select(m_nView, first);
        m_pWindow->SlotViewerActivated(viewer(m_nView)->m_nViewIndex, false);
        // The action carries no view of its own, so the wanted view is activated just before each
        // time it is triggered.
        windowAction(*m_pWindow, QStringLiteral("Colormap"))->trigger();
        auto* dialog = m_pWindow->findChild<CColormapDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        // The dialog keeps ids and not pointers, which lets it outlive the items: an id that no
        // longer resolves can be passed over.
        QCOMPARE(dialog->m_selectableIdList, SelectableManager()->convertSelectableToId(first));
        dialog->m_pContourAmountE->setValue(9);
        select(m_nView, second);
        // select() only sets flags, so the signal that makes the dialog bind to the new selection
        // is sent here.
        emit SelectableManager()->SignalSelectionChanged(m_nView, caseId());
        QCOMPARE(dialog->m_selectableIdList, SelectableManager()->convertSelectableToId(second));
        dialog->m_pContourAmountE->setValue(11);
        // Binding to other items keeps the edits made so far: the first block stays at 9 while the
        // second takes 11.
        QCOMPARE(first[0]->getContourCount(), qint64(9));
        QCOMPARE(second[0]->getContourCount(), qint64(11));

        // A coordinate surface, bound, then taken away by undo.
        const int steps = m_pCase->getUndoList().size();
        windowAction(*m_pWindow, QStringLiteral("Coordinate Surface"))->trigger();
        // Exactly one new undo step, so the single Undo below takes away the surface and nothing
        // else.
        QCOMPARE(m_pCase->getUndoList().size(), steps + 1);
        const QVector<ISelectable*> surfaces = SelectableManager()->getSelectableList(m_nView, caseId(), 2, false);
        QCOMPARE(surfaces.size(), 1);
        select(m_nView, {surfaces.first(), second[0]});
        emit SelectableManager()->SignalSelectionChanged(m_nView, caseId());
        QCOMPARE(dialog->m_legendOwnerList.size(), 2);
        windowAction(*m_pWindow, QStringLiteral("Undo"))->trigger();
        QVERIFY(SelectableManager()->getSelectableList(m_nView, caseId(), 2, false).isEmpty());
        // The surface is gone while the dialog stays open; the edits still have to reach the
        // remaining face.
        dialog->m_pContourAmountE->setValue(13);
        dialog->m_pTitleE->setText(QStringLiteral("after the surface"));
        dialog->m_pColormapCB->setCurrentIndex(COLORMAP_GRAY);
        QCOMPARE(second[0]->getContourCount(), qint64(13));
        QCOMPARE(second[0]->getAnnotationColormap()->m_sTitle, QStringLiteral("after the surface"));
        dialog->m_pCancelB->click();
        // Cancel goes back to the latest binding, not to the opening of the dialog. That binding
        // was made when the contours stood at 11, so 13 becomes 11, and the first block keeps its
        // 9.
        QCOMPARE(second[0]->getContourCount(), qint64(11));
        QCOMPARE(second[0]->getAnnotationColormap()->m_sTitle, QString());
        QCOMPARE(first[0]->getContourCount(), qint64(9));
        // The closed dialog is deleted later, through the event loop, so the check retries while
        // events are processed.
        QTRY_VERIFY(!m_pWindow->findChild<CColormapDialog*>());

        // Bound to the second view's global legend, then the view closes.
        SelectableManager()->selectAll(m_nSecondView, caseId());
        m_pWindow->SlotViewerActivated(viewer(m_nSecondView)->m_nViewIndex, false);
        windowAction(*m_pWindow, QStringLiteral("Colormap"))->trigger();
        dialog = m_pWindow->findChild<CColormapDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->m_nViewId, m_nSecondView);
        QCOMPARE(dialog->m_legendOwnerList, QVector<qint64>{-1});
        // The answers to the program's questions are set before the view is closed, since the
        // close call asks them while it runs.
        m_gui.m_confirmAnswer = true;
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        // The slot takes the pane's index and not the view's id, so the index is looked up while
        // the pane still exists.
        m_pWindow->SlotViewerClose(viewer(m_nSecondView)->m_nViewIndex);
        QVERIFY(!SimulationManager()->getViewIdList().contains(m_nSecondView));
        // The bound view no longer exists, so these edits, the range command and Cancel have
        // nothing to act on; the row passes if they run through without harm.
        dialog->m_pContourAmountE->setValue(20);
        dialog->m_pTitleE->setText(QStringLiteral("closed view"));
        dialog->m_pLabelVisibleB->click();
        emit dialog->m_pRangeCB->activated(1);
        dialog->m_pCancelB->click();

        // Bound to the first view, then the case closes.
        select(m_nView, first);
        m_pWindow->SlotViewerActivated(viewer(m_nView)->m_nViewIndex, false);
        // The previous dialog has to be gone before the action is triggered, or findChild could
        // return it in place of the new one.
        QTRY_VERIFY(!m_pWindow->findChild<CColormapDialog*>());
        windowAction(*m_pWindow, QStringLiteral("Colormap"))->trigger();
        dialog = m_pWindow->findChild<CColormapDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->m_selectableIdList.size(), 6);
        // From here on the case pointer and the faces in the two lists must not be used, so the
        // case's id is taken from the dialog instead.
        SimulationManager()->removeSimulation(caseId(), m_nView);
        QVERIFY(!SimulationManager()->getSimulation(dialog->m_nSimulationId));
        // One edit each of the contours, the table, a legend text and a typed limit, none of which
        // finds its item any more.
        dialog->m_pContourAmountE->setValue(30);
        dialog->m_pColormapCB->setCurrentIndex(COLORMAP_BLUE);
        dialog->m_pSubTitleE->setText(QStringLiteral("closed case"));
        dialog->m_pMaxE->setText(QStringLiteral("7"));
        emit dialog->m_pMaxE->editingFinished();
        // No owner id leads to a legend now, and the dialog answers with null instead of a stale
        // pointer.
        QVERIFY(dialog->getFirstLegend() == nullptr);
        dialog->m_pCancelB->click();
        QTRY_VERIFY(!m_pWindow->findChild<CColormapDialog*>());
        // Keeps cleanup, which runs right after this row, from asking a removed case for its id.
        m_pCase = nullptr;
    }
};

} // namespace tst_colormapdialog

using tst_colormapdialog::TestColormapDialog;

// The macro supplies main() with an application object. The .moc include after it is needed
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestColormapDialog)
#include "tst_colormapdialog.moc"
