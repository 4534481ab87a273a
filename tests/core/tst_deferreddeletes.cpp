// Objects deleted by one deferred deletion: posted when the scope ends, in
// the order handed over, without those already gone, and what their
// destructors hand over in a round after theirs; a round that outlasts a
// slice of time leaves the rest to a later pass of the event loop. At the
// end of work taking turns of the events, they go there, between turns.

#include "core/deferreddeletes.h"

#include "core/eventturns.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Logs its name when it goes; 'handsOver' goes to the deletions from its
// destructor.
class CLogged : public QObject
{
public:
    CLogged(QStringList& log, const QString& name, QObject* handsOver = nullptr)
        : m_log(log), m_name(name), m_handsOver(handsOver)
    {
    }
    ~CLogged() override
    {
        m_log << m_name;
        if (m_handsOver)
            CDeferredDeletes::deleteLater(m_handsOver);
    }

private:
    QStringList& m_log;
    QString m_name;
    QObject* m_handsOver;
};

// A CLogged that takes a millisecond to go.
class CSlow : public CLogged
{
public:
    using CLogged::CLogged;
    ~CSlow() override { QThread::msleep(1); }
};

} // namespace

class TestDeferredDeletes : public QObject
{
    Q_OBJECT

private slots:
    void deletedInOrderOnceTheLoopRuns()
    {
        QStringList log;
        {
            const CDeferredDeletes::CScope outer;
            CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("a")));
            {
                const CDeferredDeletes::CScope inner;
                CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("b")));
            }
            CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("c")));
            CDeferredDeletes::deleteLater(nullptr);
            // Held until the scope ends: nothing is posted before.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(log.isEmpty());
        }
        // Outside a scope: the object's own deleteLater.
        CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("d")));
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, (QStringList{"a", "b", "c", "d"}));
    }

    void anObjectGoneMeanwhileIsSkipped()
    {
        QStringList log;
        auto* gone = new CLogged(log, QStringLiteral("gone"));
        QPointer<CLogged> kept = new CLogged(log, QStringLiteral("kept"));
        {
            const CDeferredDeletes::CScope scope;
            CDeferredDeletes::deleteLater(gone);
            CDeferredDeletes::deleteLater(kept);
            delete gone;
        }
        QCOMPARE(log, QStringList{"gone"});
        QTRY_VERIFY(kept.isNull());
        QCOMPARE(log, (QStringList{"gone", "kept"}));
    }

    void whatDestructorsHandOverGoesInTheNextRound()
    {
        QStringList log;
        auto* child = new CLogged(log, QStringLiteral("child"));
        {
            const CDeferredDeletes::CScope scope;
            CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("parent"), child));
            CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("after")));
        }
        QTRY_COMPARE(log, (QStringList{"parent", "after", "child"}));
    }

    void aLongRoundLeavesTheRestToTheNextPass()
    {
        QStringList log;
        QStringList names;
        {
            const CDeferredDeletes::CScope scope;
            for (int n = 0; n < 200; ++n) {
                names << QString::number(n);
                CDeferredDeletes::deleteLater(new CSlow(log, names.last()));
            }
        }
        // One pass deletes a slice's worth, at least as many as it deletes
        // between two looks at the clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(log.size() >= 63 && log.size() < names.size(), qPrintable(QString::number(log.size())));
        QCOMPARE(log, names.mid(0, log.size()));
        QTRY_COMPARE(log, names);
    }

    // Handed over inside work that takes turns of 1 ms: they go at the
    // scope's end, before it returns, in order and then what their
    // destructors handed over, the events running between them. One that a
    // turn deleted itself is skipped; one that a turn handed over goes by
    // its own deferred deletion.
    void deletedBetweenTurnsAtTheScopesEnd()
    {
        QStringList log;
        QStringList names;
        QVector<QPointer<QObject>> objects;
        QVector<int> goneAtTicks;
        QTimer tick;
        tick.setInterval(0);
        connect(&tick, &QTimer::timeout, [&] {
            if (goneAtTicks.isEmpty()) {
                delete objects.last().data();
                CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("from a turn")));
            }
            goneAtTicks << log.size();
        });
        CEventTurns::setSliceMs(1);
        {
            const CEventTurns::CScope turns;
            const CDeferredDeletes::CInTurns deletes;
            for (int n = 0; n < 40; ++n) {
                names << QString::number(n);
                objects << new CSlow(log, names.last(), n == 0 ? new CLogged(log, QStringLiteral("child")) : nullptr);
                CDeferredDeletes::deleteLater(objects.last());
            }
            tick.start();
            QVERIFY(log.isEmpty());
        }
        tick.stop();
        CEventTurns::setSliceMs(0);
        QVERIFY2(std::any_of(goneAtTicks.begin(), goneAtTicks.end(), [](int n) { return n > 1 && n < 30; }),
                 qPrintable(QStringLiteral("%1 turns").arg(goneAtTicks.size())));
        QCOMPARE(log.count(QStringLiteral("39")), 1);
        QVERIFY(log.indexOf(QStringLiteral("39")) < log.indexOf(QStringLiteral("child")));
        QTRY_VERIFY(log.contains(QStringLiteral("from a turn")));
        QStringList rest = log;
        rest.removeOne(QStringLiteral("39"));
        rest.removeOne(QStringLiteral("from a turn"));
        QCOMPARE(rest, names.mid(0, 39) << QStringLiteral("child"));
    }

    // Inside a scope that defers them, a scope at the end of work taking
    // turns leaves them to the outer one.
    void deletedWithAnOuterScope()
    {
        QStringList log;
        {
            const CDeferredDeletes::CScope outer;
            {
                const CEventTurns::CScope turns;
                const CDeferredDeletes::CInTurns deletes;
                CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("a")));
            }
            QVERIFY(log.isEmpty());
            CDeferredDeletes::deleteLater(new CLogged(log, QStringLiteral("b")));
        }
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, (QStringList{"a", "b"}));
    }
};

QTEST_GUILESS_MAIN(TestDeferredDeletes)
#include "tst_deferreddeletes.moc"
