// Adding selections of a real Plot3D case to analysis items: two block
// surfaces dropped together on a 2D chart become one plane cut, with or
// without the data-source dialog (answered from a timer), and a cancelled
// dialog leaves neither filter nor data source behind.

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/datasourcedialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/datafiltermanager.h"
#include "simulation/selectable.h"
#include "support/importfixtures.h"
#include "support/plot3dfiles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace plot3dimport;

class TestAnalyzeSelections : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SShownViews m_shown;
    CPlot3DSimulation* m_pSimulation = nullptr;
    QVector<qint64> m_surfaces;
    int m_dialogs = 0;
    QString m_dialogTitle;
    QVector<qint64> m_offered;

    // Answers the next data-source dialog: ticks the ids and accepts, or cancels.
    void answerDialog(const QVector<qint64>& ids, bool accept)
    {
        QTimer::singleShot(0, this, [this, ids, accept] {
            auto* dialog = qobject_cast<CDataSourceDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ++m_dialogs;
            m_dialogTitle = dialog->windowTitle();
            dialog->setCheckedDataIdList(ids);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }

    // The surfaces offer a computational line, as line-capable selectables do.
    void offerLines()
    {
        for (qint64 id : m_surfaces)
            SelectableManager()->getSelectable(-1, -1, id)->setAnalyzeDataFilterList({DATAFILTER_COORDINATE_LINE});
    }

    QVector<CDataFilter*> planeFilters() const
    {
        QVector<CDataFilter*> list;
        for (CDataFilter* f : DataFilterManager()->getDataFilterList())
            if (f->getDataFilterType() == DATAFILTER_PLANE_INTERSECT)
                list.append(f);
        return list;
    }

private slots:
    void initTestCase()
    {
        m_shown.install();
        const QString grid = m_dir.filePath(QStringLiteral("pair.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 2), IVector3D(3, 3, 3)}));
        m_pSimulation = SShownViews::document();
        QVERIFY(m_pSimulation->updateComputationalData(gridPack(grid, {0, 1}), CDataPack(), {}, false, false));
        for (ISelectable* s : SelectableManager()->getSelectableList(1, m_pSimulation->getId(), -1, false))
            if (s->getCanCalculatePlaneIntersection())
                m_surfaces.append(s->getId());
        QVERIFY2(m_surfaces.size() >= 2, "the case must offer two plane-capable block surfaces");
        m_surfaces.resize(2);
        m_offered = SelectableManager()->getSelectable(-1, -1, m_surfaces.first())->getAnalyzeDataFilterList();
    }

    void cleanupTestCase() { m_shown.remove(); }

    void init() { m_dialogs = 0; }

    void cleanup()
    {
        AnalyzeItemManager()->clearItems();
        DataFilterManager()->clearDataFilters();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (qint64 id : m_surfaces) {
            ISelectable* s = SelectableManager()->getSelectable(-1, -1, id);
            s->setScalarVariable(-1, false);
            s->setAnalyzeDataFilterList(m_offered);
        }
    }

    void twoSurfacesWithAVariableMakeOnePlaneCutWithoutDialog()
    {
        ISelectable* first = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(0));
        first->setScalarVariable(3, false);
        QCOMPARE(first->getScalarVariable(), 3);
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 0);
        QCOMPARE(planeFilters().size(), 1);
        QCOMPARE(chart->getDataSourceCount(), 1);
        QCOMPARE(chart->getDataSource(0).getDataIdList(0).size(), 2);
        QCOMPARE(chart->getDataSource(0).getDataIdList(0).at(1), 3);
        QCOMPARE(planeFilters().first()->m_nDataSourceCount, 2); // the chart's and its work table's
    }

    void twoSurfacesWithoutVariableAskOnce()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        answerDialog({DataId::X, DataId::Z}, true);
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(m_dialogTitle, QStringLiteral("Select data coordinates"));
        QCOMPARE(planeFilters().size(), 1);
        QCOMPARE(chart->getDataSourceCount(), 1);
        QCOMPARE(chart->getDataSource(0).getDataIdList(0), (QVector<qint64>{DataId::X, DataId::Z}));
        const DVector3D lo = SelectableManager()->getSelectableMinXYZ(m_surfaces);
        const DVector3D hi = SelectableManager()->getSelectableMaxXYZ(m_surfaces);
        Q_UNUSED(lo)
        Q_UNUSED(hi)
    }

    void cancellingRemovesThePlaneCut()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        answerDialog({}, false);
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
        QVERIFY(planeFilters().isEmpty());
        QCOMPARE(chart->getDataSourceCount(), 0);
    }

    void cancelledLinesSkipTheirKindAfterwards()
    {
        ISelectable* first = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(0));
        offerLines();
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // Another kind than 9 forms no plane group: each surface asks for a
        // line; the first question is cancelled and the second never comes.
        answerDialog({}, false);
        chart->addSelectableIdList(m_surfaces, DATAFILTER_SOLUTION);
        QCOMPARE(m_dialogs, 1);
        QVERIFY(DataFilterManager()->getDataFilterList().isEmpty());
        QCOMPARE(chart->getDataSourceCount(), 0);
        chart->addSelectableIdList({}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
    }

    void aCustomTableTakesALineWithoutDialog()
    {
        ISelectable* first = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(0));
        offerLines();
        CAnalyzeItem* table = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        table->addSelectableIdList({m_surfaces.first()}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 0);
        QCOMPARE(table->getDataSourceCount(), 1);
        QCOMPARE(table->getDataSource(0).getDataIdList(0), QVector<qint64>{DataId::I});
        const CDataFilter* line = DataFilterManager()->getDataFilter(table->getDataSourceFilterId(0));
        QVERIFY(line);
        QCOMPARE(line->getName(), QStringLiteral("%1 %2").arg(first->getColumnText(0), first->getColumnText(1)));
    }
};

QTEST_MAIN(TestAnalyzeSelections)
#include "tst_analyzeselections.moc"
