// CApplication is the program's application object: an exception that leaves
// an event handler (a step inside a dialog's own event loop, where no command
// catches it) ends that step and is told to the user, and the program goes
// on, where Qt would pass it on through its event loops and end the program.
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
};
