// The analysis-item block: the empty state round-trips, and a block naming
// items of kinds this build cannot create is read through without harm.

#include "analysis/analyzeitemmanager.h"

#include <QDataStream>
#include <QtTest>

class TestAnalyzeItemManager : public QObject
{
    Q_OBJECT

private slots:
    void emptyStateRoundTrips()
    {
        const QByteArray bytes = AnalyzeItemManager()->saveToByteArray();
        QByteArray expected;
        QDataStream(&expected, QIODevice::WriteOnly) << qint64(0);
        QCOMPARE(bytes, expected);
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(bytes, 1.7));
        QCOMPARE(AnalyzeItemManager()->saveToByteArray(), bytes);
    }

    void recordsOfUnknownKindsArePassedOver()
    {
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out << qint64(2) << qint64(7) << QByteArray("id") << QByteArray("item") << qint64(99) << QByteArray()
            << QByteArray("x");
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(block, 1.7));
        // A block cut short is read as far as it goes.
        QVERIFY(AnalyzeItemManager()->loadFromByteArray(block.left(13), 1.7));
        QByteArray empty;
        QDataStream(&empty, QIODevice::WriteOnly) << qint64(0);
        QCOMPARE(AnalyzeItemManager()->saveToByteArray(), empty);
    }
};

QTEST_MAIN(TestAnalyzeItemManager)
#include "tst_analyzeitemmanager.moc"
