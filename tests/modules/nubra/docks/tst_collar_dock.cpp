// The collar panel's form: every named widget with its texts and settings,
// nothing connected to its controls, and its picture.
#include "modules/nubra/docks/collardatadock.h"
#include "modules/nubra/docks/collardatadockform.h"
#include "support/widgetimage.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace tst_collar_dock {

// Reads the entries in index order, so a comparison with an expected list checks their order and
// number as well as their texts. A box without entries gives an empty list.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// QtTest runs each private slot as a test of its own. There is no shared dock here: each slot
// builds one on its stack, so the values that nothingConnected() changes cannot reach picture().
class TestCollarDataDock : public QObject
{
    Q_OBJECT

private slots:
    void formTexts()
    {
        CCollarDataDock dock;
        Ui_CCollarDataDock* ui = dock.getForm();
        QCOMPARE(dock.objectName(), QStringLiteral("CCollarDataDock"));
        QCOMPARE(dock.windowTitle(), QStringLiteral("Collar Data"));
        QCOMPARE(dock.size(), QSize(312, 667));
        // The count comes before the tab texts, so a missing page fails here and not at an index
        // that does not exist.
        QCOMPARE(ui->tabWidget->count(), 2);
        QCOMPARE(ui->tabWidget->currentIndex(), 0);
        QCOMPARE(ui->tabWidget->tabText(0), QStringLiteral("Collar Data"));
        QCOMPARE(ui->tabWidget->tabText(1), QStringLiteral("Preview"));

        // Every label of the form with its text, by object name.
        const QVector<QPair<const char*, const char*>> labels{
            {"m_pPrimaryZoneT", "Primary Zone"},     {"m_pPrimaryNameT", "Name"},
            {"m_pProjectT", "Project Direction"},    {"m_pPrimaryStartT", "Start"},
            {"m_pPrimaryEndT", "End"},               {"m_pProjectLetterT", "K"},
            {"m_pPrimaryExtrapT", "Extrapolate"},    {"m_pSecondaryZoneT", "Secondary Zone"},
            {"m_pName2T", "Name"},                   {"m_pFace2T", "Span Direction"},
            {"m_pStart2T_3", "Start"},               {"m_pEnd2T_3", "End"},
            {"m_pName2T_3", "I"},                    {"m_pName2T_5", "J"},
            {"m_pName2T_4", "K"},                    {"label", "Extrapolate"},
            {"label_5", "Display"},                  {"m_pDimensionT", "Collar Dimensions"},
            {"m_pDimensionE", "100 x 100 x 100"},    {"m_pConstDirectionT", "Constant Direction"},
            {"m_pConstValueT", "Constant Value"},    {"m_pStartT", "Start"},
            {"m_pEndT", "End"},                      {"m_pMDirectionT", "J"},
            {"m_pNDirectionT", "K"},                 {"label_3", "Calculation\nErrors"},
            {"label_4", "None"}};
        // The lookup goes by object name through the whole widget tree, so this checks the names
        // themselves and not just the form's members. The check for null comes before text() is
        // called, and its message is the name that was not found.
        for (const auto& label : labels) {
            auto* widget = dock.findChild<QLabel*>(QLatin1String(label.first));
            QVERIFY2(widget, label.first);
            QCOMPARE(widget->text(), QString::fromUtf8(label.second));
        }
        // The keys are object names and the values are captions. The two differ freely, as with
        // m_pCloseB, which shows "OK", so a caption cannot be used to find its button.
        const QVector<QPair<const char*, const char*>> buttons{{"m_pCloseB", "OK"},
                                                               {"m_pCloseB_2", "Cancel"},
                                                               {"pushButton_2", "Swap Zones"},
                                                               {"pushButton", "Calculate Collar"}};
        for (const auto& button : buttons)
            QCOMPARE(dock.findChild<QPushButton*>(QLatin1String(button.first))->text(), QString::fromUtf8(button.second));
        QVERIFY(ui->pushButton->font().bold());
        QCOMPARE(ui->m_pPrimaryNameTB->text(), QStringLiteral("..."));
        QCOMPARE(ui->m_pName2TB->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(ui->m_pPrimaryDisplayB->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(ui->m_pSecondaryDisplayB->toolTip(), QStringLiteral("Change Display"));
        QCOMPARE(ui->m_pPrimaryColorB->toolTip(), QStringLiteral("Change color"));
        QVERIFY(ui->m_pColor1B_2->isFlat());
        // The extra parentheses keep the commas of the braced list from being read as further
        // arguments of the QCOMPARE macro.
        QCOMPARE(itemsOf(ui->m_pProjectCB), (QStringList{"I", "J", "K"}));
        QCOMPARE(itemsOf(ui->m_pFace2CB), (QStringList{"I", "J", "K"}));
        QCOMPARE(itemsOf(ui->m_pConstDirectionCB), (QStringList{"I Direction", "J Direction", "K Direction"}));
        QCOMPARE(ui->lineEdit_2->text(), QStringLiteral("I"));
        QCOMPARE(ui->lineEdit_2->placeholderText(), QStringLiteral("None"));
        QCOMPARE(ui->m_pPrimaryExtrapE->placeholderText(), QStringLiteral("None"));
        QVERIFY(ui->m_pPrimaryExtrapE->isClearButtonEnabled());
        QCOMPARE(ui->m_pClippingBox->title(), QStringLiteral("Clipping"));
        for (QSpinBox* box : {ui->m_pProjectStartE, ui->m_pProjectEndE, ui->m_pMDirectionStart1E_2,
                              ui->m_pMDirectionEnd1E_3, ui->m_pMDirectionStart1E_4})
            QVERIFY(box->minimumWidth() >= 40);
        // findChildren descends through nested widgets, so range sliders on either tab page count
        // towards the six.
        QCOMPARE(dock.findChildren<CRangeSlider*>().size(), 6);
        QVERIFY(ui->m_pConstValueSlider);
    }

    void nothingConnected()
    {
        CCollarDataDock dock;
        // No slot of its own, so the form's connection by name found none.
        QCOMPARE(dock.metaObject()->methodCount(), QDockWidget::staticMetaObject.methodCount());
        // Clicking the buttons, choosing entries and moving values do nothing
        // beyond the widgets' own behaviour.
        for (QComboBox* box : dock.findChildren<QComboBox*>())
            box->setCurrentIndex(box->count() - 1);
        // Each spin box goes to its upper end, so a handler that worked out the dimensions from
        // these boxes would show up in the label compared next.
        for (QSpinBox* box : dock.findChildren<QSpinBox*>())
            box->setValue(box->maximum());
        QCOMPARE(dock.getForm()->m_pDimensionE->text(), QStringLiteral("100 x 100 x 100"));
        dock.getForm()->pushButton->click();
        dock.getForm()->m_pCloseB->click();
        // The dock was not shown in this test, so this asserts that neither click opens it.
        QVERIFY(!dock.isVisible());
    }

    void picture()
    {
        CCollarDataDock dock;
        dock.show();
        // The grab has to wait until the window is exposed, because before that it may not have
        // been laid out and painted at its final size.
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        // The check returns a text that is empty on success and otherwise serves as the failure
        // message of the test.
        QString failure =
            checkWidgetImage(settledGrab(&dock), QStringLiteral("modules/nubra"), QStringLiteral("collar-dock"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The same dock serves both pictures. The page must change before the second grab, or the
        // Geometry of the first tab would be compared with the preview's picture.
        dock.getForm()->tabWidget->setCurrentIndex(1);
        failure = checkWidgetImage(settledGrab(&dock), QStringLiteral("modules/nubra"),
                                   QStringLiteral("collar-dock-preview"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_collar_dock

using tst_collar_dock::TestCollarDataDock;
// QTEST_MAIN supplies main() with an application object for the widgets. The .moc include has to
// follow the class, since the meta-object code of a Q_OBJECT class declared in a .cpp file needs
// its full definition.
QTEST_MAIN(TestCollarDataDock)
#include "tst_collar_dock.moc"
