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

    // A scope inside work that takes turns of the window's events
    // (CEventTurns::CScope), at the end of that work (a command's, where
    // nothing up the stack refers to what it handed over): when the
    // outermost scope ends, the objects handed over inside it are deleted
    // there, in the order given, the thread's events running between two
    // slices, and then what their destructors hand over likewise, rather
    // than after the work by one deferred deletion of thousands; those gone
    // meanwhile are skipped. What the events in a turn hand over goes by
    // their own deferred deletion, as if the scope were not there. Inside
    // another scope it is a scope like it, the objects deleted with the
    // outer one's.
    class CInTurns
    {
    public:
        CInTurns();
        ~CInTurns();
        CInTurns(const CInTurns&) = delete;
        CInTurns& operator=(const CInTurns&) = delete;

    private:
        bool m_bOutermost = false;
    };

    // The object's deleteLater outside a scope, off the application's
    // thread or for an object of another thread.
    static void deleteLater(QObject* object);
};
