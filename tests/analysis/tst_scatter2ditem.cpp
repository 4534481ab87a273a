// The 2D scatter item and the work table of a chart: the properties a new
// series gets on filters with and without a 3D display, "Select Data" through
// the real data-source dialog (answered from a timer) with its renaming and
// signals, "Unify Data" over sources of several filter kinds, registration,
// and the work table following its chart's sources, data ids, number format,
// name and removal.

#include "analysis/datasourcedialog.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2ditem.h"
#include "analysis/scatter2dwidget.h"
#include "analysis/worktableitem.h"
#include "core/namelists.h"
#include "dialogs/support/modalanswer.h"
#include "support/analysisfixtures.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtCharts/QScatterSeries>
#include <QtTest>

namespace tst_scatter2ditem {

namespace {
// Each column holds its own range of values, so a plotted point tells which ids made it: ids {1,
// 2} start at (1, 4), and {3, 2} start at (7, 4). The number of the type goes into the filter's
// name, and threeD sets the flag that decides whether adding a source touches the filter's own
// display properties.
CNamedDataFilter* filterOf(DataFilterType_e type, bool threeD, qint64 simulationId = -1)
{
    auto* filter = new CNamedDataFilter(QStringLiteral("F%1").arg(int(type)), type, simulationId);
    filter->m_names = {{1, QStringLiteral("X")}, {2, QStringLiteral("Pressure")}, {3, QStringLiteral("c")}};
    filter->m_b3D = threeD;
    filter->setSamples(3, {{1, {1, 2, 3}}, {2, {4, 5, 6}}, {3, {7, 8, 9}}});
    return filter;
}

// The source refers to its filter by id, not by pointer, so a source can also name a filter that
// does not exist. The order of ids matters: the first becomes X and the second Y.
void addSource(CAnalyzeItem* item, const CDataFilter* filter, const QVector<qint64>& ids = {1, 2})
{
    CDataSource source(-1, filter->getId());
    source.setDataIdList(ids, 0);
    item->addDataSource(source);
}

// Goes through the manager rather than the constructor, so that the item is registered, has an id
// and gets a linked work table. The cast gives null if another class was created for this type.
CScatter2DItem* scatterItem()
{
    return qobject_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D));
}

// The chart knows its table only by id. The lookup gives null once the table has left the manager.
CWorkTableItem* workTableOf(const CAnalyzeItem* chart)
{
    return qobject_cast<CWorkTableItem*>(AnalyzeItemManager()->getAnalyzeItem(chart->getLinkedItemId()));
}

// The texts of every row of the dialog's id tree.
QStringList treeTexts(QWidget* dialog)
{
    QStringList texts;
    const auto* tree = dialog->findChild<QTreeWidget*>();
    // The iterator visits child rows at every depth, not just the top level. It takes a non-const
    // tree, hence the cast, though the texts are only read.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        texts.append((*it)->text(0));
    return texts;
}

// Counts the emissions whose first argument is the given id. The manager's rename signal serves
// all its items, and renaming a chart renames its work table too, so the plain spy count would mix
// them.
int count(const QSignalSpy& spy, qint64 id)
{
    int n = 0;
    for (const QList<QVariant>& args : spy)
        n += args.first().toLongLong() == id ? 1 : 0;
    return n;
}
} // namespace

class TestScatter2DItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row. The items live in the shared
    // manager, so without it one test's charts would still be there in the next.
    void cleanup() { clearAnalysis(); }

    void newSourceProperties_data()
    {
        // The third row is the contrast: the same steps on a filter without a 3D display must
        // leave that filter's colour and visibility alone.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("threeD");
        QTest::newRow("computational line") << int(DATAFILTER_COORDINATE_LINE) << true;
        QTest::newRow("plane cut") << int(DATAFILTER_PLANE_INTERSECT) << true;
        QTest::newRow("tabular") << int(DATAFILTER_TABULAR) << false;
    }
    void newSourceProperties()
    {
        QFETCH(int, kind);
        QFETCH(bool, threeD);
        CScatter2DItem* item = scatterItem();
        CNamedDataFilter* filter = filterOf(DataFilterType_e(kind), threeD);
        // Both values differ from what adding a source sets, so the checks below can tell an
        // overwritten property from an untouched one.
        filter->setPropertyValue(QStringLiteral("Color"), QColor(0x12, 0x34, 0x56));
        filter->setPropertyValue(QStringLiteral("IsVisible"), false);
        addSource(item, filter, {1, 2});
        const CDataSource source = item->getDataSource(0);
        // Ids {1, 2} are turned into the filter's names for them, X and Pressure. The fallback "?"
        // would show up if no name had been stored.
        QCOMPARE(source.getPropertyValueString("X", "?"), QStringLiteral("X"));
        QCOMPARE(source.getPropertyValueString("Y", "?"), QStringLiteral("Pressure"));
        QCOMPARE(source.getPropertyValueInt("MarkerSize", -1), 7);
        // The pack keeps true as no value.
        QVERIFY(source.getPropertyValueBool("IsVisible", true));
        // The check above would also pass if the property were missing, because its fallback is
        // true as well. A non-empty name proves that the property was really added.
        QVERIFY(!source.getDataPropertyCopy("IsVisible").getName().isEmpty());
        // With a 3D display, adding the source gives the filter a new colour and makes it visible
        // again. Without one, the colour stays (0x12, 0x34, 0x56) and the filter stays hidden.
        QCOMPARE(filter->getPropertyValueColor("Color", Qt::black),
                 threeD ? QColor(0, 170, 255) : QColor(0x12, 0x34, 0x56));
        QCOMPARE(filter->getPropertyValueBool("IsVisible", true), threeD);
        // A source on a filter that is gone has empty names.
        CDataSource orphan(-1, 9999);
        orphan.setDataIdList({1, 2}, 0);
        item->addDataSource(orphan);
        // An empty name reads as no value, so the fallback comes back. The next check shows that
        // the X property itself still exists.
        QCOMPARE(item->getDataSource(1).getPropertyValueString("X", "?"), QStringLiteral("?"));
        QCOMPARE(item->getDataSource(1).getDataPropertyCopy("X").getName(), QStringLiteral("X"));
    }

    void itemProperties()
    {
        CScatter2DItem* item = scatterItem();
        QCOMPARE(item->getDataNameList(), QStringList({"X", "Y"}));
        // Both ends of the range are 2: a scatter series needs exactly one id for X and one for Y.
        QCOMPARE(item->getDataCountRange(), QPoint(2, 2));
        QVERIFY(item->isNumberDataOnly());
        QCOMPARE(item->getSupportedDataFilterTypeList(), QVector<qint64>({0, 1, 4, 6, 7}));
        QCOMPARE(item->getPropertyValueString("XMax", QString()), QStringLiteral("1"));
        QCOMPARE(item->getPropertyParameterInt("XMin", "Validator", 0), 1);
        QCOMPARE(item->getPropertyValueColor("SelectColor", Qt::black), QColor(Qt::red));
        QCOMPARE(item->getPropertyParameterStringList("Theme", "PossibleValues", {}), getTheme2DNameList());
        // Only places 0 and 1 are used by these tests, and place 2 gives null. Asking again for
        // the same place has to return the same widget, not a second one.
        QVERIFY(!item->getWidget(2));
        QVERIFY(qobject_cast<CScatter2DWidget*>(item->getWidget(0)));
        QCOMPARE(item->getWidget(0), item->getWidget(0));

        // Built with false, the item stays out of the manager and keeps the id -1. Passing -1 to
        // addItem then makes the manager assign a fresh positive id.
        auto* loose = new CScatter2DItem(false);
        QCOMPARE(loose->getId(), -1);
        QVERIFY(!AnalyzeItemManager()->getAnalyzeItemList().contains(loose));
        AnalyzeItemManager()->addItem(loose, -1);
        QVERIFY(loose->getId() > 0);
    }

    void selectDataAsksForTwoNumberIdsAndRenames()
    {
        CScatter2DItem* item = scatterItem();
        CNamedDataFilter* filter = filterOf(DATAFILTER_COORDINATE_LINE, true);
        addSource(item, filter);
        // The chart is shown at two places, so that the new choice can be checked in both widgets
        // and not just in one.
        auto* place0 = qobject_cast<CScatter2DWidget*>(item->getWidget(0));
        auto* place1 = qobject_cast<CScatter2DWidget*>(item->getWidget(1));
        item->initializeWidget(0);
        item->initializeWidget(1);
        // The spies start after the source was added, so their counts cover only what the dialog
        // causes.
        QSignalSpy idChanged(item, &CAnalyzeItem::SignalDataSourceDataIdChanged);
        QSignalSpy renamed(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);

        QString title;
        QStringList offered;
        // Must be created before the dialog is opened, because modifyDataSourceProperty does not
        // return until the dialog closes. The ids are captured by copy, since the parameter is
        // gone when the callback runs; title and offered outlive it and are captured by reference.
        const auto answer = [&](const QVector<qint64>& ids) {
            return new CModalAnswer([&, ids](QWidget* window) {
                auto* dialog = qobject_cast<CDataSourceDialog*>(window);
                QVERIFY(dialog);
                // Starting from an empty choice shows the title asking for X; with one id chosen
                // it asks for Y. Both titles are joined with a bar and compared after the dialog
                // has closed.
                dialog->setSelectedDataIdList({}, 0);
                title = dialog->windowTitle();
                dialog->setSelectedDataIdList({1}, 0);
                title += QLatin1Char('|') + dialog->windowTitle();
                offered = treeTexts(dialog);
                dialog->setSelectedDataIdList(ids, 0);
                dialog->accept();
            });
        };
        std::unique_ptr<CModalAnswer> first(answer({3, 2}));
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        QVERIFY(first->m_answered);
        QCOMPARE(title, QStringLiteral("Select data coordinates - X|Select data coordinates - Y"));
        QVERIFY(offered.contains("c") && offered.contains("Pressure"));
        QVERIFY(!offered.contains(filter->getDataIdName(DataId::FilterType)));
        // The order of choice is kept, not sorted: id 3 becomes X and id 2 becomes Y. Their
        // columns start with 7 and 4, which gives the first point (7, 4) in both widgets.
        QCOMPARE(item->getDataSource(0).getDataIdList(0), QVector<qint64>({3, 2}));
        QCOMPARE(item->getDataSource(0).getPropertyValueString("X", "?"), QStringLiteral("c"));
        for (CScatter2DWidget* w : {place0, place1})
            QCOMPARE(w->chart()->getSeries(0)->pointsVector().first(), QPointF(7, 4));
        QCOMPARE(idChanged.count(), 1);
        // The arguments are the item's id and the index of the source within it.
        QCOMPARE(idChanged.first(), (QList<QVariant>{item->getId(), qint64(0)}));
        QCOMPARE(count(renamed, item->getId()), 1);

        // The same choice again: the ids are announced, the name is not.
        std::unique_ptr<CModalAnswer> second(answer({3, 2}));
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        QCOMPARE(idChanged.count(), 2);
        QCOMPARE(count(renamed, item->getId()), 1);

        // Cancelled: nothing changes.
        std::unique_ptr<CModalAnswer> cancel(new CModalAnswer([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }));
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        QVERIFY(cancel->m_answered);
        QCOMPARE(idChanged.count(), 2);
        // The item has one source, so index 5 is out of range. No answer is prepared here, so the
        // call has to return without opening a dialog.
        item->modifyDataSourceProperty(5, QStringLiteral("SelectData"));
        QCOMPARE(idChanged.count(), 2);
    }

    // Driven through the tree's check boxes and the OK button as a user does:
    // only the filter's number ids are offered, one id is not enough, a third
    // is refused, and the two chosen are labelled X and Y in their order.
    void selectDataHoldsTheUserToTwoNumberIds()
    {
        CScatter2DItem* item = scatterItem();
        addSource(item, filterOf(DATAFILTER_COORDINATE_LINE, true), {1, 2});
        // Filled inside the callback while the dialog is open, and compared only after it has
        // closed.
        QStringList offered, titles, labels, box;
        bool stayedOpen = false;
        QVector<qint64> afterThird;
        std::unique_ptr<CModalAnswer> answer(new CModalAnswer([&](QWidget* window) {
            auto* dialog = qobject_cast<CDataSourceDialog*>(window);
            QVERIFY(dialog);
            auto* tree = dialog->findChild<QTreeWidget*>();
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"));
            QVERIFY(tree && ok);
            // Rows are found by their status tip, which keeps the plain name. The visible text
            // changes with the choice, for example from "c" to "c (X)".
            const auto row = [&](const QString& name) -> QTreeWidgetItem* {
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    if (tree->topLevelItem(i)->statusTip(0) == name)
                        return tree->topLevelItem(i);
                return nullptr;
            };
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                offered << tree->topLevelItem(i)->statusTip(0);
            // Clear the current choice by unchecking it.
            row(QStringLiteral("Pressure"))->setCheckState(0, Qt::Unchecked);
            row(QStringLiteral("X"))->setCheckState(0, Qt::Unchecked);
            titles << dialog->windowTitle();
            row(QStringLiteral("c"))->setCheckState(0, Qt::Checked);
            titles << dialog->windowTitle();
            {
                // Has to exist before the click, which blocks until the message box is closed. The
                // callback closes whichever window it is handed, so the data dialog, still open
                // underneath, is excluded with ignore.
                CModalAnswer refusal([&](QWidget* w) {
                    auto* message = qobject_cast<QMessageBox*>(w);
                    box << (message ? message->windowTitle() + QStringLiteral(": ") + message->text() : QString());
                    w->close();
                });
                refusal.ignore(dialog);
                ok->click();
                QVERIFY(refusal.m_answered);
            }
            // Read here because the dialog is closed for good by the time the callback has
            // returned.
            stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
            row(QStringLiteral("Pressure"))->setCheckState(0, Qt::Checked);
            titles << dialog->windowTitle();
            // Two ids are already chosen, so this third check does not hold: the list stays {3, 2}
            // and the row ends up unchecked, seen as "X=0" in the labels.
            row(QStringLiteral("X"))->setCheckState(0, Qt::Checked);
            afterThird = dialog->getSelectedDataIdList(0);
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                labels << QStringLiteral("%1=%2").arg(tree->topLevelItem(i)->text(0)).arg(
                    tree->topLevelItem(i)->checkState(0) == Qt::Checked);
            ok->click();
        }));
        item->modifyDataSourceProperty(0, QStringLiteral("SelectData"));
        QVERIFY(answer->m_answered);
        QCOMPARE(offered, QStringList({"X", "Pressure", "c"}));
        // One title for each size of choice: none asks for X, one asks for Y, and two name no
        // axis.
        QCOMPARE(titles, QStringList({"Select data coordinates - X", "Select data coordinates - Y",
                                      "Select data coordinates"}));
        QCOMPARE(box, QStringList({"No Selection: Not enough data was selected"}));
        QVERIFY(stayedOpen);
        QCOMPARE(afterThird, QVector<qint64>({3, 2}));
        QCOMPARE(labels, QStringList({"X=0", "Pressure (Y)=1", "c (X)=1"}));
        QCOMPARE(item->getDataSource(0).getDataIdList(0), QVector<qint64>({3, 2}));
        QCOMPARE(item->getDataSource(0).getPropertyValueString("X", "?"), QStringLiteral("c"));
        QCOMPARE(item->getDataSource(0).getPropertyValueString("Y", "?"), QStringLiteral("Pressure"));
    }

    void unifyDataReachesSourcesOfTheSameKindAndSimulation()
    {
        CScatter2DItem* item = scatterItem();
        // Source 0 is the model. Source 1 matches its kind and simulation, source 2 differs in
        // kind, and source 3 in simulation. The last three start with {2, 1}, so a source that was
        // reached shows up as {1, 2}.
        addSource(item, filterOf(DATAFILTER_PLANE_INTERSECT, true, 4), {1, 2});
        addSource(item, filterOf(DATAFILTER_PLANE_INTERSECT, true, 4), {2, 1});
        addSource(item, filterOf(DATAFILTER_COORDINATE_LINE, true, 4), {2, 1});
        addSource(item, filterOf(DATAFILTER_PLANE_INTERSECT, true, 5), {2, 1});
        auto* widget = qobject_cast<CScatter2DWidget*>(item->getWidget(1));
        item->initializeWidget(1);
        item->modifyDataSourceProperty(0, QStringLiteral("UnifyData"));
        QCOMPARE(item->getDataSource(1).getDataIdList(0), QVector<qint64>({1, 2}));
        QCOMPARE(item->getDataSource(1).getPropertyValueString("X", "?"), QStringLiteral("X"));
        QCOMPARE(item->getDataSource(1).getPropertyValueString("Y", "?"), QStringLiteral("Pressure"));
        // With {2, 1} this point was (4, 1), so the widget has been redrawn from the new ids.
        QCOMPARE(widget->chart()->getSeries(1)->pointsVector().first(), QPointF(1, 4));
        QCOMPARE(item->getDataSource(2).getDataIdList(0), QVector<qint64>({2, 1}));
        QCOMPARE(item->getDataSource(3).getDataIdList(0), QVector<qint64>({2, 1}));
    }

    void workTableFollowsItsChart()
    {
        CScatter2DItem* chart = scatterItem();
        CWorkTableItem* table = workTableOf(chart);
        QVERIFY(table);
        QCOMPARE(table->getLinkedItemId(), chart->getId());
        QCOMPARE(qint64(table->getAnalyzeItemType()), qint64(ANALYZEITEM_WORK_TABLE));
        QCOMPARE(table->getName(), QStringLiteral("Work Table: %1").arg(chart->getDisplayName()));
        QVERIFY(table->hasFixedDataSourceCount());
        // The table takes its sources from the chart alone: it supports no filter types and turns
        // drags away.
        QVERIFY(table->getSupportedDataFilterTypeList().isEmpty());
        QVERIFY(!table->dragEnterEvent(nullptr));
        // "Format" from the chart's x axis (its y format holds no value),
        // "Digits" from its y axis.
        QCOMPARE(table->getPropertyValueInt("Format", -1), 0);
        QCOMPARE(table->getPropertyValueInt("Digits", -1), 3);

        CNamedDataFilter* a = filterOf(DATAFILTER_COORDINATE_LINE, true);
        CNamedDataFilter* b = filterOf(DATAFILTER_PLANE_INTERSECT, true);
        addSource(chart, a, {1, 2});
        addSource(chart, b, {2, 3});
        QCOMPARE(table->getDataSourceCount(), 2);
        QCOMPARE(table->getDataSourceFilterId(1), b->getId());
        QCOMPARE(table->getDataSource(1).getDataIdList(0), QVector<qint64>({2, 3}));
        chart->getDataSourcePointer(1)->setDataIdList({3, 1}, 0);
        // The ids were written straight into the chart's source, and this call announces the
        // change. The table is compared only afterwards.
        chart->notifyDataSourceDataIdChanged(1);
        QCOMPARE(table->getDataSource(1).getDataIdList(0), QVector<qint64>({3, 1}));
        // Removing the first source moves the second one to index 0, in the table as in the chart.
        chart->removeDataSource(0);
        QCOMPARE(table->getDataSourceCount(), 1);
        QCOMPARE(table->getDataSourceFilterId(0), b->getId());

        // Once set up, the table follows the y axis only: YFormat and YDigits are passed on, while
        // later changes of XFormat and XDigits leave its values as they are.
        chart->setPropertyValue(QStringLiteral("YFormat"), qint64(2));
        QCOMPARE(table->getPropertyValueInt("Format", -1), 2);
        chart->setPropertyValue(QStringLiteral("XFormat"), qint64(1));
        QCOMPARE(table->getPropertyValueInt("Format", -1), 2);
        chart->setPropertyValue(QStringLiteral("YDigits"), qint64(6));
        QCOMPARE(table->getPropertyValueInt("Digits", -1), 6);
        chart->setPropertyValue(QStringLiteral("XDigits"), qint64(1));
        QCOMPARE(table->getPropertyValueInt("Digits", -1), 6);

        chart->setName(QStringLiteral("Lift"));
        QCOMPARE(table->getName(), QStringLiteral("Work Table: Lift"));
        // The saved identification has to be recognised by the table that wrote it.
        const QByteArray id = table->saveIdentification();
        QVERIFY(table->isMatchIdentification(id));

        // The id and the guard are taken before the removal, because the table goes together with
        // its chart and may not be touched afterwards.
        const QPointer<CWorkTableItem> guard(table);
        const qint64 tableId = table->getId();
        AnalyzeItemManager()->removeItem(chart->getId());
        QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(tableId));
        // The table leaves the manager at once, but its deletion is deferred. No event loop is
        // running here to carry it out, so the pending deletions are delivered by hand; only then
        // does the guard become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

} // namespace tst_scatter2ditem

using tst_scatter2ditem::TestScatter2DItem;

// The using declaration above lets the macro name the class without its namespace. The moc output
// is included because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestScatter2DItem)
#include "tst_scatter2ditem.moc"
