// CApplication is the program's application object: an exception that leaves
// an event handler (a step inside a dialog's own event loop, where no command
// catches it) ends that step and is told to the user, and the program goes
// on, where Qt would pass it on through its event loops and end the program.
// A command the user starts (a click, a key) is a step of the memory
// manager: data that did not fit in memory during it are told once at its end.
#pragma once

#include <QApplication>

class CApplication : public QApplication
{
public:
    CApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Shows the text under the title of the window the user works in.
    static void tell(const QString& text);
    // Tells that the data of the last step did not fit in memory.
    static void tellShortage();
};
