// CProgramExit ends the program's event loop at once and tells, until that
// loop has returned, that the program is ending. Qt's own quit when the last
// window closes is an event posted for later, and every event loop begun
// before it is delivered (a remote connection's wait, a box) throws it away:
// the program would go on without a window. QCoreApplication::exit instead
// ends every loop that runs on the GUI thread, nested ones included, and
// each loop begun after it returns at once. Code that waited in a loop of its
// own asks isEnding() when its wait comes back, and then finishes without
// starting, changing or telling anything more. GUI thread only.
#pragma once

class CProgramExit
{
public:
    // Ends the event loop under way with the code (what QCoreApplication::exec
    // returns); it is ending until exec has returned.
    static void request(int code);
    static bool isEnding();
};
