// Release of everything an operation fetched, on every way out of it.

#include "core/disposer.h"

#include <QtTest>
#include <stdexcept>

namespace {

// Records the order in which objects were disposed.
struct SRecorder : IDisposable
{
    SRecorder(QVector<int>& log, int id) : log(log), id(id) {}
    void Dispose() override { log.append(id); }
    QVector<int>& log;
    int id;
};

} // namespace

class TestDisposer : public QObject
{
    Q_OBJECT

private slots:
    void disposesInOrderAndSkipsNull()
    {
        QVector<int> log;
        // Declared before the disposer and so destroyed after it: its destructor can still call
        // Dispose on them.
        SRecorder a(log, 1), b(log, 2);
        CDisposer disposer;
        disposer << &a << nullptr << &b;
        disposer.disposeSelf();
        QCOMPARE(log, (QVector<int>{1, 2}));
        QCOMPARE(disposer.size(), 0);
        // The first call emptied the list, so a second one adds nothing; otherwise the log would
        // hold 1, 2, 1, 2.
        disposer.disposeSelf();
        QCOMPARE(log.size(), 2);
    }

    void destructorDisposesWhatIsLeft()
    {
        QVector<int> log;
        SRecorder a(log, 1), b(log, 2);
        {
            CDisposer disposer;
            disposer.append(&a);
            disposer.disposeSelf();
            disposer.append(&b);
        }
        // Object 1 went by the explicit call and must not come again when the destructor disposes
        // 2.
        QCOMPARE(log, (QVector<int>{1, 2}));
    }

    void exceptionReleasesFetchedObjects()
    {
        QVector<int> log;
        SRecorder a(log, 1);
        try {
            // Lives inside the try block, so unwinding destroys it before the handler is entered,
            // while a and log outside remain valid.
            CDisposer disposer;
            disposer.append(&a);
            throw std::runtime_error("read failed");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(log, (QVector<int>{1}));
    }
};

QTEST_GUILESS_MAIN(TestDisposer)
#include "tst_disposer.moc"
