// CDeferredDeletes: many objects deleted by one deferred deletion.
#include "core/deferreddeletes.h"

#include "core/eventturns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVector>

#include <utility>

namespace {

bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The objects of one round; deleting it deletes them (those still there).
// A round of thousands (a case's close) deletes them for a slice of time
// at most and leaves the rest to a round of their own, so that the window's
// timers and paints run between the two.
class CRound : public QObject
{
public:
    QVector<QPointer<QObject>> objects;

    ~CRound() override
    {
        // What the destructors hand over goes in a round of its own.
        const CDeferredDeletes::CScope next;
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; n < objects.size(); ++n) {
            if (n % 64 == 63 && clock.elapsed() >= CEventTurns::kSliceMs) {
                auto* rest = new CRound;
                rest->objects = objects.mid(n);
                rest->deleteLater();
                return;
            }
            delete objects[n].data();
        }
    }
};

int g_depth = 0;
CRound* g_round = nullptr;

// A scope opens on the application's thread; whether it is the outermost,
// which gathers a round of its own.
bool openScope()
{
    if (!onApplicationThread())
        return false;
    const bool outermost = g_depth++ == 0;
    if (outermost)
        g_round = nullptr;
    return outermost;
}

} // namespace

CDeferredDeletes::CScope::CScope() : m_bOutermost(openScope()) {}

CDeferredDeletes::CScope::~CScope()
{
    if (!onApplicationThread())
        return;
    --g_depth;
    if (!m_bOutermost)
        return;
    if (CRound* round = g_round) {
        g_round = nullptr;
        round->deleteLater();
    }
}

CDeferredDeletes::CInTurns::CInTurns() : m_bOutermost(openScope()) {}

CDeferredDeletes::CInTurns::~CInTurns()
{
    if (!onApplicationThread())
        return;
    if (!m_bOutermost) {
        --g_depth;
        return;
    }
    // The scope stays open while they go: what their destructors hand over
    // gathers in the next round, deleted after them.
    while (CRound* round = std::exchange(g_round, nullptr)) {
        for (const QPointer<QObject>& object : qAsConst(round->objects)) {
            if (CEventTurns::due()) {
                // The turn's own work is outside the scope: its handovers
                // go by their own deferred deletion.
                const int depth = std::exchange(g_depth, 0);
                CRound* next = std::exchange(g_round, nullptr);
                CEventTurns::takeNow();
                g_depth = depth;
                g_round = next;
            }
            delete object.data();
        }
        round->objects.clear();
        delete round;
    }
    --g_depth;
}

void CDeferredDeletes::deleteLater(QObject* object)
{
    if (!object)
        return;
    if (g_depth == 0 || !onApplicationThread() || object->thread() != QThread::currentThread()) {
        object->deleteLater();
        return;
    }
    if (!g_round)
        g_round = new CRound;
    g_round->objects.append(object);
}
