// ITaskProgress is the busy window a background task shows while its work
// runs, with a button that aborts the task. The io layer shows no window
// itself: a window layer installs the factory at start-up. Without one a
// task runs without a busy window.
#pragma once

#include <QString>

#include <functional>

class ITaskProgress
{
public:
    // Makes a new, hidden window whose button calls abort.
    using Factory = std::function<ITaskProgress*(const std::function<void()>& abort)>;

    virtual ~ITaskProgress();

    virtual void setCancelButtonText(const QString& text) = 0;
    virtual void setLabelText(const QString& text) = 0;
    // A range of 0 to 0 shows the window as busy without a known end.
    virtual void setRange(int minimum, int maximum) = 0;
    virtual int maximum() const = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual int value() const = 0;
    // May run events, the task's end among them.
    virtual void setValue(int value) = 0;
    // Shows the window modally; returns when it has closed.
    virtual void exec() = 0;
    // Shows the window modally and returns at once: the caller's event loop
    // handles its events (its button among them) until finish. Reaching the
    // maximum does not close it.
    virtual void show() = 0;
    // Closes the window without calling abort any more, and deletes it once
    // none of its own calls (exec, setValue) is running.
    virtual void finish() = 0;

    // Installs the factory for the whole program; an empty one removes it.
    static void installFactory(const Factory& factory);
    // A new window from the installed factory, null when there is none.
    static ITaskProgress* create(const std::function<void()>& abort);
};
