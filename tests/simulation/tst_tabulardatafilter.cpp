// The tabular data filter over a table item of a test document: data ids,
// names and number or text kinds, values and texts of rows and of ranges,
// visible-only reads after "Show only selected" and a range filter, the
// row numbers of a million-row table made on demand, a table that shrinks
// before the samples are rebuilt, the byte form of column ids and the
// filter's bytes, and a missing item.
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/tabulardatafilter.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/namedsimulation.h"
#include "support/standinregistry.h"

#include <QDataStream>
#include <QtTest>


namespace tst_tabulardatafilter {

namespace
{
using Ids = QVector<qint64>;
constexpr qint64 kView = 9;

// A table item: named columns of texts; a cell that reads as a number is
// one, others are 999999. A count above the rows stands for rows made on
// demand that carry no cells.
class CTableItem : public CItem
{
public:
    QStringList m_columns;
    QVector<QStringList> m_rows;
    qint64 m_nRowCount = -1;
    mutable int m_nNumberReads = 0;

    bool isLogItem() override { return true; }
    QString getLogFileName() override { return QStringLiteral("/runs/case.log"); }
    QStringList getLogColumnNameList() override { return m_columns; }
    qint64 getLogSampleCount() override { return m_nRowCount >= 0 ? m_nRowCount : m_rows.size(); }
    QVector<QStringList> getLogTextData() override { return m_rows; }
    QVector<QVector<double>> getLogNumberData() override
    {
        ++m_nNumberReads;
        QVector<QVector<double>> numbers;
        for (const QStringList& row : qAsConst(m_rows)) {
            QVector<double> cells;
            for (const QString& text : row) {
                bool ok = false;
                const double v = text.toDouble(&ok);
                cells << (ok ? v : 999999.0);
            }
            numbers << cells;
        }
        return numbers;
    }
    bool isLogColumnNumber(int column) override
    {
        if (uint(column) >= uint(m_columns.size()))
            return false;
        for (const QStringList& row : qAsConst(m_rows)) {
            bool ok = false;
            row.value(column).toDouble(&ok);
            if (!ok)
                return false;
        }
        return true;
    }
};

class CTableDocument : public CNamedSimulation
{
public:
    CTableItem* addTable(const QString& name)
    {
        auto* item = new CTableItem;
        item->setItemId(generateItemId());
        item->setSimulationId(getId());
        item->setName(name, 0);
        m_itemList.append(item);
        return item;
    }
};

QByteArray columnIdBytes(qint64 id, const QString& name)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << id << name;
    return bytes;
}
} // namespace

class TestTabularDataFilter : public QObject
{
    Q_OBJECT

    CTableDocument* m_pDocument = nullptr;
    CTableItem* m_pTable = nullptr;

    // The filter manager owns every tabular filter.
    CTabularDataFilter* filter() const
    {
        return new CTabularDataFilter(kView, m_pDocument->getId(), m_pTable->getItemId(), false);
    }

private slots:
    void init()
    {
        m_pDocument = new CTableDocument;
        m_pDocument->setName(QStringLiteral("Tables"));
        SimulationManager()->addSimulation(m_pDocument, kView);
        m_pTable = m_pDocument->addTable(QStringLiteral("residuals"));
        // Three columns: numbers, a text cell among numbers, numbers.
        m_pTable->m_columns = QStringList{"Iter", "Status", "Res"};
        for (int r = 0; r < 6; ++r)
            m_pTable->m_rows << QStringList{QString::number(r + 1), r == 2 ? "n/a" : QString::number(r % 2),
                                            QString::number(0.5 / (r + 1))};
    }

    void cleanup()
    {
        DataFilterManager()->clearDataFilters();
        CTestSimulation::removeAllViews();
    }

    void idsNamesAndKinds()
    {
        auto f = filter();
        QCOMPARE(f->getDataIdList(), (Ids{-17, 0, 1, 2, 999999}));
        QCOMPARE(f->getDataIdName(-17), QString("Line #"));
        QCOMPARE(f->getDataIdName(1), QString("Status"));
        QCOMPARE(f->getDataIdName(3), QString());
        QCOMPARE(f->getDataIdName(999999), QString("Filter Type"));
        // A column with one text cell is a text column.
        QCOMPARE(f->getNumberDataIdList(), (Ids{0, 2}));
        QCOMPARE(f->getStringDataIdList(), (Ids{-17, 1, 999999}));
        QVERIFY(!f->has3DDisplay());
        QCOMPARE(f->getPropertyValueString("SimulationName", QString()), QString("Tables"));
        QCOMPARE(f->getPropertyValueString("ItemName", QString()), m_pTable->getFullName());
        QCOMPARE(f->getPropertyValueString("FileName", QString()), QString("/runs/case.log"));
        QCOMPARE(f->getPropertyValueString("TotalSamples", QString()), QString("6"));
        // Registered whatever the flag said.
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), 1);
    }

    void values()
    {
        auto f = filter();
        QCOMPARE(f->getSampleData(qint64(4), qint64(-17)), 5.0);
        QCOMPARE(f->getSampleData(qint64(4), qint64(-1)), 999999.0);
        QCOMPARE(f->getSampleData(qint64(4), qint64(999999)), 6.0);
        QCOMPARE(f->getSampleStringData(qint64(4), qint64(999999)), QString("-"));
        QCOMPARE(f->getSampleData(qint64(4), qint64(2)), 0.1);
        QCOMPARE(f->getSampleData(qint64(2), qint64(1)), 999999.0);
        QCOMPARE(f->getSampleStringData(qint64(2), qint64(1)), QString("n/a"));
        QCOMPARE(f->getSampleData(qint64(-1), qint64(0)), 999999.0);
        QCOMPARE(f->getSampleData(qint64(9), qint64(0)), 999999.0);
        QCOMPARE(f->getSampleData(qint64(1), qint64(7)), 999999.0);
        QCOMPARE(f->getSampleStringData(qint64(1), qint64(7)), QString("-"));
        QCOMPARE(f->getSampleStringData(qint64(1), qint64(-17)), QString("2"));
        QCOMPARE(f->getSampleData(0, QPoint(5, 3), false), QVector<double>());
        QCOMPARE(f->getSampleData(0, QPoint(3, 3), false), QVector<double>{4.0});
        QCOMPARE(f->getSampleStringData(1, QPoint(1, 3), false), (QStringList{"1", "n/a", "1"}));
        QCOMPARE(f->getSampleStringData(999999, QPoint(0, 1), false), (QStringList{"-", "-"}));
        QCOMPARE(f->getSampleStringData(-17, QPoint(0, 1), false), (QStringList{"1", "2"}));
        QCOMPARE(f->getSampleData(-1, QPoint(0, 3), false), QVector<double>());
        // A range reads the table once.
        m_pTable->m_nNumberReads = 0;
        QCOMPARE(f->getSampleData(0, false), (QVector<double>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(m_pTable->m_nNumberReads, 1);
    }

    // Hidden rows, by "Show only selected" and by a range filter, are left
    // out of both range forms; a text cell is out of every range.
    void visibleOnly()
    {
        auto f = filter();
        f->setSampleIsSelected(QVector<qint64>{0, 1, 2, 4}, -1);
        f->setSubSampleFilter(f->getSelectedVisibleSampleList(), false);
        QCOMPARE(f->getSampleData(0, true), (QVector<double>{1, 2, 3, 5}));
        f->setRangeFilter(1, QPointF(0.0, 1.0));
        QCOMPARE(f->getSampleData(0, true), (QVector<double>{1, 2, 5}));
        QCOMPARE(f->getSampleStringData(1, true), (QStringList{"0", "1", "0"}));
        QCOMPARE(f->getSampleStringData(-17, true), (QStringList{"1", "2", "5"}));
        QCOMPARE(f->getPropertyValueString("RemainingSamples", QString()), QString("3"));
        QCOMPARE(f->getSampleData(0, false).size(), 6);
    }

    void millionRows()
    {
        m_pTable->m_nRowCount = 1000000;
        auto f = filter();
        QCOMPARE(f->getSampleCount(), 1000000LL);
        QCOMPARE(f->getSampleStringData(qint64(999998), qint64(-17)), QString("-"));
        QCOMPARE(f->getSampleStringData(qint64(999999), qint64(-17)), QString("1e+06"));
        QCOMPARE(f->getSampleStringData(-17, QPoint(999998, 999999), false), (QStringList{"-", "1e+06"}));
        QCOMPARE(f->getSampleData(qint64(999999), qint64(0)), 999999.0);
        QCOMPARE(f->getSampleStringData(qint64(999999), qint64(0)), QString("-"));
    }

    // Rows beyond a shrunken table read as no data until the samples are rebuilt.
    void fewerRowsAfterARead()
    {
        auto f = filter();
        m_pTable->m_rows.resize(4);
        QCOMPARE(f->getSampleCount(), 6LL);
        QCOMPARE(f->getSampleData(qint64(5), qint64(0)), 999999.0);
        QCOMPARE(f->getSampleStringData(qint64(5), qint64(0)), QString("-"));
        QCOMPARE(f->getSampleData(0, QPoint(3, 5), false), (QVector<double>{4, 999999, 999999}));
        f->updateBaseSamples();
        QCOMPARE(f->getSampleCount(), 4LL);
        QCOMPARE(f->getPropertyValueString("TotalSamples", QString()), QString("4"));
    }

    // Column ids travel by name: reordered columns re-map a range filter,
    // a vanished column drops it; other ids stay as stored.
    void columnIdsByName()
    {
        auto f = filter();
        QCOMPARE(f->convertDataIdToByteArray(2), columnIdBytes(2, "Res"));
        QCOMPARE(f->convertDataIdToByteArray(-17), columnIdBytes(-17, ""));
        QCOMPARE(f->convertDataIdToByteArray(999999), columnIdBytes(999999, ""));
        QCOMPARE(f->convertByteArrayToDataId(columnIdBytes(-17, "")), -17LL);
        QCOMPARE(f->convertByteArrayToDataId(columnIdBytes(999999, "")), -1LL);
        QCOMPARE(f->convertByteArrayToDataId(columnIdBytes(-1, "")), -1LL);
        f->setRangeFilter(QVector<qint64>{2, 0}, QVector<QPointF>{QPointF(0.0, 0.2), QPointF(2.0, 6.0)});
        const QByteArray bytes = f->saveToByteArray();

        // The file now lists "Res" first and has no "Iter".
        m_pTable->m_columns = QStringList{"Res", "Status", "Step"};
        for (QStringList& row : m_pTable->m_rows)
            row = QStringList{row.at(2), row.at(1), row.at(0)};
        QCOMPARE(f->convertByteArrayToDataId(columnIdBytes(2, "Res")), 0LL);
        auto g = filter();
        QVERIFY(g->loadFromByteArray(bytes, 1.0));
        QCOMPARE(g->getRangeFilterIdList(), Ids{0});
        QCOMPARE(g->getRangeFilterList(), QVector<QPointF>{QPointF(0.0, 0.2)});
        QCOMPARE(g->getVisibleSampleList(), (Ids{2, 3, 4, 5}));
        QVERIFY(!g->loadFromByteArray(bytes.left(6), 1.0));
    }

    // Without the item: no samples, empty names, no data.
    void missingItem()
    {
        auto* f = new CTabularDataFilter(kView, m_pDocument->getId(), 4242, false);
        QCOMPARE(f->getSampleCount(), 0LL);
        QCOMPARE(f->getDataIdList(), (Ids{-17, 999999}));
        QCOMPARE(f->getPropertyValueString("ItemName", QString()), QString());
        QCOMPARE(f->getSampleData(qint64(0), qint64(0)), 999999.0);
        QCOMPARE(f->getSampleStringData(qint64(0), qint64(0)), QString("-"));
        QVERIFY(f->getSampleData(0, QPoint(0, 2), false).isEmpty());
        QCOMPARE(f->convertByteArrayToDataId(columnIdBytes(1, "Status")), -1LL);
        // From a selectable that is not there: no source at all.
        CStandInRegistry registry;
        ISelectableRegistry::install(&registry);
        auto* g = new CTabularDataFilter(77, false);
        QCOMPARE(g->getSimulationId(), -1LL);
        QCOMPARE(g->getSampleCount(), 0LL);
        // From the table's own selectable.
        auto* s = new CStandInSelectable(&registry, m_pDocument->getId(), kView, m_pTable->getItemId(),
                                         registry.m_nextId++);
        registry.m_selectables.append(s);
        auto* h = new CTabularDataFilter(s->getId(), false);
        QCOMPARE(h->getItemId(), m_pTable->getItemId());
        QCOMPARE(h->getSampleCount(), 6LL);
        ISelectableRegistry::install(nullptr);
    }
};

} // namespace tst_tabulardatafilter

using tst_tabulardatafilter::TestTabularDataFilter;

QTEST_MAIN(TestTabularDataFilter)
#include "tst_tabulardatafilter.moc"
