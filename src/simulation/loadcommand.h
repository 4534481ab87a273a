// CLoadCommand runs a command the user started that reads files (open,
// analyze, import): an allocation failure anywhere below it ends the command,
// not the program. The user is told "Not enough memory to read FILE." with
// the file whose reading failed (CReadingFile), through the document GUI's
// critical message; the program goes on as before the command.
#pragma once

#include <QString>

#include <new>
#include <utility>

class CLoadCommand
{
public:
    // Runs the command; false when it ran out of memory (then reported under
    // the title, naming 'file' when no reader named its own).
    template <class Command>
    static bool run(const QString& title, const QString& file, Command&& command)
    {
        begin();
        try {
            std::forward<Command>(command)();
            return true;
        } catch (const std::bad_alloc& failure) {
            report(title, failure, file);
            return false;
        }
    }

    // "Not enough memory to read <file>." for the failure: the file a reader
    // named when the failure left it, else 'file', else the chosen files; a
    // shortage that names its own work keeps its text.
    static QString message(const std::bad_alloc& failure, const QString& file);

    // Tells the user of a failure that left an event handler, where no
    // command caught it (a step inside a dialog's own event loop), as a
    // command's: a file a reader named, else "Not enough memory to finish
    // the last step.", under the title.
    static void reportStep(const QString& title, const std::bad_alloc& failure);

    // Shows the text as an error under the title (the log without a window).
    static void tell(const QString& title, const QString& text);

private:
    static void begin();
    static void report(const QString& title, const std::bad_alloc& failure, const QString& file);
};
