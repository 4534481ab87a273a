// CLoadCommand: the end of an allocation failure in a command the user started.
#include "simulation/loadcommand.h"

#include "core/documentgui.h"
#include "core/memoryshortage.h"
#include "core/readingfile.h"

#include <QDir>
#include <QtGlobal>

void CLoadCommand::begin()
{
    // A record an earlier, elsewhere handled exception left is no news.
    CReadingFile::takeInterrupted();
}

QString CLoadCommand::message(const std::bad_alloc& failure, const QString& file)
{
    // Tested before the record is taken, because such a failure carries its own text and needs no
    // file name.
    if (dynamic_cast<const CMemoryShortage*>(&failure))
        return CMemoryShortage::messageFor(failure, QString());
    const QString interrupted = CReadingFile::takeInterrupted();
    // The reader's record wins over the caller's file, since a command may read further files
    // besides the one it was given.
    const QString named = !interrupted.isEmpty() ? interrupted : file;
    return named.isEmpty() ? QStringLiteral("Not enough memory to read the chosen files.")
                           : QStringLiteral("Not enough memory to read %1.").arg(QDir::toNativeSeparators(named));
}

void CLoadCommand::report(const QString& title, const std::bad_alloc& failure, const QString& file)
{
    tell(title, message(failure, file));
}

void CLoadCommand::reportStep(const QString& title, const std::bad_alloc& failure)
{
    // Taken before message(), which takes the record again; handing the name over as 'file' keeps
    // it when that second take comes back empty.
    const QString file = CReadingFile::takeInterrupted();
    const bool named = !file.isEmpty() || dynamic_cast<const CMemoryShortage*>(&failure);
    tell(title, named ? message(failure, file) : QStringLiteral("Not enough memory to finish the last step."));
}

void CLoadCommand::tell(const QString& title, const QString& text)
{
    // Without a GUI the text goes through "%s", so a percent sign in a file name is not read as a
    // format.
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s", qPrintable(text));
}
