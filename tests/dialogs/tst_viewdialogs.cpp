// The small dialogs of the main window's view commands: the angle limit kept
// in radians and edited in degrees, the display extension sent to the
// simulation manager at every change, the vector settings taken from and
// given to the selection, and the about box without a main window.
#include "core/buildversion.h"
#include "core/preferences.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/anglelimitdialog.h"
#include "dialogs/displayextensiondialog.h"
#include "dialogs/lineedit.h"
#include "dialogs/vectordialog.h"
#include "simulation/simulationmanager.h"
#include "support/standinregistry.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A selectable with vector settings of its own.
class CVectorSelectable : public CStandInSelectable
{
public:
    using CStandInSelectable::CStandInSelectable;
    // The overrides read and write plain fields, and the setters ignore their second argument, so
    // a test can preset a field directly and later see exactly what a dialog passed in.
    double getVectorHeadScale() const override { return m_head; }
    double getVectorBodyScale() const override { return m_body; }
    qint64 getVectorPlane() const override { return m_plane; }
    qint64 getVectorSkip() const override { return m_skip; }
    void setVectorHeadScale(double value, bool) override { m_head = value; }
    void setVectorBodyScale(double value, bool) override { m_body = value; }
    void setVectorPlane(qint64 value, bool) override { m_plane = value; }
    void setVectorSkip(qint64 value, bool) override { m_skip = value; }
    // All four settings start at -1, a value that the test never enters, so an item still holding
    // -1 was not written to.
    double m_head = -1;
    double m_body = -1;
    qint64 m_plane = -1;
    qint64 m_skip = -1;
};

} // namespace

// QTest::addColumn and QFETCH pass column values through QVariant, so the factory type must be
// known to the meta-type system. The macro has to stand at global scope, ahead of the class that
// uses it.
Q_DECLARE_METATYPE(std::function<QDialog*()>)

class TestViewDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The version the About box names, as start-up sets it.
    void initTestCase() { CBuildVersion::install(); }
    // Qt Test calls this after each test function and each data row, so a simulation registered in
    // one does not carry over into the next.
    void cleanup() { CTestSimulation::removeAllViews(); }

    // Each block builds a new dialog, so what it shows comes from the preferences and not from
    // widget state left by the block before.
    void angleLimitInDegrees()
    {
        const QString key = QStringLiteral("Data.AngleLimit");
        // Looks for the name among the stored doubles of the group. Reading the value could not
        // tell a missing entry from one that holds the default.
        auto stored = []() {
            return Preferences()->getDoubleParameterNameList(QStringLiteral("Data")).contains(
                QStringLiteral("AngleLimit"));
        };
        {
            CAngleLimitDialog dialog(nullptr);
            QCOMPARE(dialog.m_pAngleE->text(), QStringLiteral("30.00"));
            dialog.m_pApplyB->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!stored());   // 30 degrees is the default
        }
        {
            CAngleLimitDialog dialog(nullptr);
            dialog.m_pAngleE->setValue(45);
            dialog.m_pApplyB->click();
            // 45 degrees is 45 * pi / 180 = 0.785398... radians. The fallback is 0, so a missing
            // entry fails the comparison.
            QCOMPARE(Preferences()->getParameterDouble(key, 0), 0.7853981633974483);
        }
        {
            CAngleLimitDialog dialog(nullptr);
            QCOMPARE(dialog.m_pAngleE->value(), 45.0);
            dialog.m_pAngleE->setValue(10);
            dialog.m_pCancelB->click();
            // The 10 typed before Cancel must not arrive, so the preference still holds the 45
            // degrees that the previous block applied.
            QCOMPARE(Preferences()->getParameterDouble(key, 0), 0.7853981633974483);
            // Stepping up from 360 wraps to 0.
            dialog.m_pAngleE->setValue(360);
            // The click on Cancel does not destroy the dialog, which is a local of this block, so
            // its spin box can still be stepped here.
            dialog.m_pAngleE->stepUp();
            QCOMPARE(dialog.m_pAngleE->value(), 0.0);
        }
        // Preferences outlast this function, and images() later opens the same dialog, which would
        // then show 45 instead of the default.
        Preferences()->setParameter(key, CAngleLimitDialog::DefaultAngleLimit, CAngleLimitDialog::DefaultAngleLimit);
    }

    // The extension travels as one vector: x is the mode's index in the combo box, y the chosen
    // plane or axis, z the plane's position or the number on the axis page. A mirror on plane 2 at
    // 2.5 is therefore (1, 2, 2.5).
    void displayExtensionSendsEveryChange()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(4);
        const qint64 id = simulation->getId();
        // Asks the manager anew at each call, so every comparison sees what the dialog has sent up
        // to that point.
        auto extension = [id]() { return SimulationManager()->getViewSimulationExtension(4, id); };
        {
            CDisplayExtensionDialog dialog(nullptr);
            dialog.setViewSimulationId(4, id);
            // Never extended: "None", no page, the defaults on the hidden pages.
            QCOMPARE(dialog.m_pExtensionCB->currentText(), QStringLiteral("None"));
            // The dialog is never shown, so isVisible() would be false in every mode. isHidden()
            // reads the stack's own state.
            QVERIFY(dialog.m_pStackWidget->isHidden());
            QCOMPARE(dialog.m_pMirrorPlaneCB->currentIndex(), 0);
            QCOMPARE(dialog.m_pMirrorPlaneE->text(), QStringLiteral("0"));
            QCOMPARE(dialog.m_pAxisE->value(), 2);

            dialog.m_pExtensionCB->setCurrentIndex(1);
            // Choosing the mode is enough to send: the mirror page's defaults, plane 0 and
            // position 0, go along with it.
            QCOMPARE(extension(), DVector3D(1, 0, 0));
            QCOMPARE(dialog.m_pStackWidget->currentWidget(), dialog.m_pMirrorPage);
            dialog.m_pMirrorPlaneCB->setCurrentIndex(2);
            QCOMPARE(extension(), DVector3D(1, 2, 0));
            dialog.m_pMirrorPlaneE->setText(QStringLiteral("-"));   // not a number yet: nothing sent
            QCOMPARE(extension(), DVector3D(1, 2, 0));
            dialog.m_pMirrorPlaneE->setText(QStringLiteral("2.5"));
            QCOMPARE(extension(), DVector3D(1, 2, 2.5));

            dialog.m_pExtensionCB->setCurrentIndex(2);
            // The second mode reads its own page, axis 0 and number 2, and takes over nothing of
            // the mirror's plane 2 and position 2.5.
            QCOMPARE(extension(), DVector3D(2, 0, 2));
            dialog.m_pAxisCB->setCurrentIndex(1);
            dialog.m_pAxisE->setValue(6);
            QCOMPARE(extension(), DVector3D(2, 1, 6));
            // Back and forth keeps each mode's choices.
            dialog.m_pExtensionCB->setCurrentIndex(1);
            QCOMPARE(extension(), DVector3D(1, 2, 2.5));
            dialog.m_pExtensionCB->setCurrentIndex(2);
            QCOMPARE(extension(), DVector3D(2, 1, 6));
        }
        {
            // Reopened: the stored extension; another view keeps its own.
            CDisplayExtensionDialog dialog(nullptr);
            // The simulation is still registered, because cleanup() runs only after the whole
            // function, so a second dialog can bind to the same ids.
            dialog.setViewSimulationId(4, id);
            QCOMPARE(dialog.m_pExtensionCB->currentIndex(), 2);
            QCOMPARE(dialog.m_pAxisCB->currentIndex(), 1);
            QCOMPARE(dialog.m_pAxisE->value(), 6);
            QCOMPARE(dialog.m_pStackWidget->currentWidget(), dialog.m_pRotatePage);
            dialog.m_pExtensionCB->setCurrentIndex(0);
            // With "None" chosen, the axis 1 and number 6 still set on the rotate page are left
            // out and all three components are zero.
            QCOMPARE(extension(), DVector3D(0, 0, 0));
            QVERIFY(dialog.m_pStackWidget->isHidden());
        }
    }

    // Four items are made and three selected. The dialog has to merge differing settings into one
    // shown value, then write each edit to all three selected items while the fourth stays as it
    // was.
    void vectorDialogFollowsTheSelection()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(5);
        const qint64 id = simulation->getId();
        CStandInRegistry registry;
        ISelectableRegistry::install(&registry);
        QVector<CVectorSelectable*> list;
        for (int n = 0; n < 4; ++n) {
            auto* s = new CVectorSelectable(&registry, id, 5, -1, n);
            // Items 0 to 2 are selected; item 3 is the control that must neither influence the
            // dialog nor be changed by it.
            s->setIsSelected(n < 3);
            registry.m_selectables.append(s);
            list << s;
        }
        list[1]->m_head = 2.5;
        list[2]->m_head = 4;
        // The selected planes are now 999999, 2 and -1. The dialog is expected to show "XZ", which
        // comes from the 2 of the second item, so the first item's value does not decide.
        list[0]->m_plane = 999999;
        list[1]->m_plane = 2;
        list[3]->m_body = 7;   // not selected

        {
            CVectorDialog dialog(nullptr);
            dialog.setViewSimulationId(5, id);
            QCOMPARE(dialog.m_selectableList.size(), 3);
            // The selected head scales are -1, 2.5 and 4. The expected 2.5 is the first that is
            // not -1, neither the last one nor an average.
            QCOMPARE(dialog.m_pHeadScaleE->value(), 2.5);
            // All three selected body scales are -1, so 1.0 appears; a 7 here would mean that the
            // unselected item had been read.
            QCOMPARE(dialog.m_pBodyScaleE->value(), 1.0);
            QCOMPARE(dialog.m_pProjectPlaneCB->currentText(), QStringLiteral("XZ"));
            QCOMPARE(dialog.m_pSkipE->text(), QStringLiteral("None"));

            dialog.m_pHeadScaleE->setValue(3);
            dialog.m_pProjectPlaneCB->setCurrentIndex(4);
            dialog.m_pSkipE->setValue(2);
            // No button has been pressed yet, so the values must have been written by the edits
            // themselves. They also replace settings that differed before, such as the planes
            // 999999, 2 and -1.
            for (int n = 0; n < 3; ++n) {
                QCOMPARE(list[n]->m_head, 3.0);
                QCOMPARE(list[n]->m_plane, 4LL);
                QCOMPARE(list[n]->m_skip, 2LL);
            }
            QCOMPARE(list[3]->m_head, -1.0);
            QCOMPARE(dialog.m_pProjectPlaneCB->currentText(), QStringLiteral("Surface"));
            // Cancel only closes: the edits stay.
            dialog.m_pCancelB->click();
            QCOMPARE(list[0]->m_head, 3.0);
        }
        {
            // An unknown simulation leaves the dialog unbound with the form values.
            CVectorDialog dialog(nullptr);
            // The offset gives an id under which this test registered nothing, while the view id
            // stays valid.
            dialog.setViewSimulationId(5, id + 1000);
            QVERIFY(dialog.m_selectableList.isEmpty());
            QCOMPARE(dialog.m_pHeadScaleE->value(), 1.0);
            QCOMPARE(dialog.m_pProjectPlaneCB->currentIndex(), 0);
        }
        // The registry is a local of this function, so the installed pointer is withdrawn before
        // the object goes out of scope.
        ISelectableRegistry::install(nullptr);
    }

    void aboutWithoutMainWindow()
    {
        CAboutDialog dialog(nullptr);
        // Only the two ends of the text are compared, so the version number between them can
        // change without touching this test.
        QVERIFY(dialog.m_pORVELVersionT->text().startsWith(QStringLiteral("Orvel version ")));
        QVERIFY(dialog.m_pORVELVersionT->text().endsWith(QStringLiteral(" (IO 2.9)")));
        QVERIFY(dialog.m_pCompatibleT->text().isEmpty());
        dialog.m_pCloseB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Each dialog as the user first sees it.
    void images_data()
    {
        using Make = std::function<QDialog*()>;
        // The rows hold factories instead of dialogs, so each widget is created only when its own
        // row runs.
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("name");
        // The explicit Make matters: a row's value must have exactly the column's type, and a bare
        // lambda has a type of its own.
        QTest::newRow("angle limit") << Make([] { return new CAngleLimitDialog(nullptr); }) << "anglelimitdialog";
        QTest::newRow("about") << Make([] { return new CAboutDialog(nullptr); }) << "aboutdialog";
        QTest::newRow("vector") << Make([] { return new CVectorDialog(nullptr); }) << "vectordialog";
        QTest::newRow("display extension, mirror") << Make([] {
            auto* dialog = new CDisplayExtensionDialog(nullptr);
            // Without this the combo box would stay at "None" and the picture would contain no
            // page. The dialog is not bound to a simulation here.
            dialog->m_pExtensionCB->setCurrentIndex(1);
            return dialog;
        }) << "displayextensiondialog";
    }

    void images()
    {
        using Make = std::function<QDialog*()>;
        QFETCH(Make, make);
        QFETCH(QString, name);
        // The factory returns a bare pointer without a parent, so the unique_ptr takes ownership
        // and deletes the dialog even when a check below returns early.
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // A line edit's clear button fades in (160 ms) once it has text: the
        // picture is taken after the fade, not part way through it.
        QTest::qWait(400);
        // The helper reports by text: an empty string is a match, and anything else becomes the
        // failure message of the row.
        const QString failure = checkWidgetImage(settledGrab(dialog), QStringLiteral("dialogs"), name, 24, 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};


QTEST_MAIN(TestViewDialogs)
#include "tst_viewdialogs.moc"
