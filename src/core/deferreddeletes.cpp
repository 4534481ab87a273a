// CDeferredDeletes: many objects deleted by one deferred deletion.
#include "core/deferreddeletes.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVector>

namespace {

bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The objects of one round; deleting it deletes them (those still there).
class CRound : public QObject
{
public:
    QVector<QPointer<QObject>> objects;

    ~CRound() override
    {
        // What the destructors hand over goes in a round of its own.
        const CDeferredDeletes::CScope next;
        for (const QPointer<QObject>& object : qAsConst(objects))
            delete object.data();
    }
};

int g_depth = 0;
CRound* g_round = nullptr;

} // namespace

CDeferredDeletes::CScope::CScope()
{
    if (!onApplicationThread())
        return;
    m_bOutermost = g_depth++ == 0;
    if (m_bOutermost)
        g_round = nullptr;
}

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
