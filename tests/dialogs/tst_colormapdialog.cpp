// The legend editor and the view legends the document GUI makes: a view's
// global legend is made once, hidden at (200, 50), and freed with its
// simulation; the dialog edits every bound legend at once, Cancel puts the
// copies back, and a binding to an unknown simulation changes nothing.
#include "colormap/annotationcolormap.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/documentgui.h"
#include "support/testsimulation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

class TestColormapDialog : public QObject
{
    Q_OBJECT

private:
    CDocumentGui m_gui;

private slots:
    void initTestCase() { IDocumentGui::install(&m_gui); }
    void cleanupTestCase() { IDocumentGui::install(nullptr); }
    void cleanup() { CTestSimulation::removeAllViews(); }

    void globalLegendMadeOnce()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(7);
        QVERIFY(!simulation->getViewGlobalLegend(7, false));
        CAnnotationColormap* legend = simulation->getViewGlobalLegend(7, true);
        QVERIFY(legend);
        QVERIFY(!legend->isVisible());
        QCOMPARE(legend->getPosition(), QPoint(200, 50));
        QCOMPARE(simulation->getViewGlobalLegend(7, true), legend);
        QVERIFY(simulation->getViewGlobalLegend(8, true) != legend);
    }

    void editsEveryLegendAndCancelRestores()
    {
        CAnnotationColormap first, second;
        second.m_nLabelCount = 9;
        CColormapDialog dialog(nullptr);
        dialog.m_legendList = {&first, nullptr, &second};
        dialog.m_legendBackupList = {first, CAnnotationColormap(), second};
        dialog.m_pLegend = &first;
        dialog.initializeLegendData();
        QCOMPARE(dialog.m_pLabelE->value(), 2);

        dialog.m_pLabelE->setValue(7);
        dialog.m_pBackgroundCB->setCurrentIndex(2);
        dialog.m_pColorbarHeightE->setValue(300);
        for (CAnnotationColormap* legend : {&first, &second}) {
            QCOMPARE(legend->m_nLabelCount, qint64(7));
            QVERIFY(legend->m_bOutline && !legend->m_bBackground);
            QCOMPARE(legend->m_sizeColorbar, QSize(40, 300));
        }
        dialog.m_pCancelB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(first.m_nLabelCount, qint64(2));
        QCOMPARE(second.m_nLabelCount, qint64(9));
        QVERIFY(!first.m_bOutline && !second.m_bOutline);
        QCOMPARE(second.m_sizeColorbar, QSize(40, 200));
    }

    void unknownSimulationKeepsTheBinding()
    {
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(3, 123456, false);
        QCOMPARE(dialog.m_nViewId, qint64(-1));
        QVERIFY(!dialog.m_pLegendTab->isEnabled());
        QCOMPARE(dialog.m_pTabWidget->currentWidget(), dialog.m_pColormapTab);
        dialog.openInLegend();
        QCOMPARE(dialog.m_pTabWidget->currentWidget(), dialog.m_pLegendTab);
    }
};

QTEST_MAIN(TestColormapDialog)
#include "tst_colormapdialog.moc"
