// CDeferredDeletes deletes objects as deleteLater would, once control has
// returned to the event loop, with one posted event for all those handed
// over inside a scope instead of one each: a case's close hands over
// thousands of selectables, and each posted event wakes the event loop
// through a system call.
#pragma once

class QObject;

class CDeferredDeletes
{
public:
    // Objects handed over inside a scope on the application's thread are
    // deleted together, in the order given, by one deleteLater posted when
    // the outermost scope ends (so never earlier than their own would have
    // deleted them); thousands take one such deletion per slice of time
    // (CEventTurns::kSliceMs), the event loop running between two. The
    // scope itself is such a scope while it deletes them: what their
    // destructors hand over goes in the next round.
    class CScope
    {
    public:
        CScope();
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        bool m_bOutermost = false;
    };

    // The object's deleteLater outside a scope, off the application's
    // thread or for an object of another thread.
    static void deleteLater(QObject* object);
};
