// CEventTurns breaks long work on the window's thread into slices: between
// two slices the thread's events run (the user's input held back), so the
// window repaints and its timers tick while a case of thousands of blocks
// is built.
#pragma once

#include <QElapsedTimer>

class CEventTurns
{
public:
    // The longest slice of work between two turns, by default.
    static constexpr int kSliceMs = 40;
    // Sets the slice's length (tests shorten it to see the turns of short
    // work); kSliceMs again for 0 or less.
    static void setSliceMs(int ms);
    // The slice's length now.
    static int sliceMs();

    // Turns are taken only inside a scope, on the thread of the application
    // object: work that others call outside one runs as before, unbroken.
    class CScope
    {
    public:
        CScope();
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CEventTurns* m_pOuter;
    };

    // Called between two pieces of the work: once the slice is used up, the
    // thread's events run and a new slice begins. Nothing outside a scope.
    static void take();
    // Whether take() would turn now: inside a scope, its slice used up.
    static bool due();
    // Whether work is taking turns now: work started from one of its turns
    // is inside it, and holds the work that turned until it returns.
    static bool inScope();
    // The thread's events run now, whatever is left of the slice: before a
    // piece of work as long as a slice that cannot be broken. Nothing
    // outside a scope.
    static void takeNow();

private:
    CEventTurns() = default;
    // The thread's events run, and a new slice begins.
    void turn();

    QElapsedTimer m_clock;
    qint64 m_nHandledMs = 0;
};
