// ReadFilesUtils: the CGNS files of a run, by name, time level or FieldView layout.
#include "io/readfilesutils.h"
#include "core/debugger.h"
#include "core/documentgui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace ReadFilesUtils {

QString getFullPath(const QString& fileName, const QString& referencePath)
{
    // A layout may name its files by absolute paths: those stay as written.
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return QFileInfo(referencePath).absolutePath() + QDir::separator() + fileName;
}

QString findCgnsFileWithAlternatives(const QString& fileName, const QString& referencePath)
{
    const QString joined = getFullPath(fileName, referencePath);
    if (QFileInfo::exists(joined))
        return joined;
    static const QRegularExpression dotForm(QStringLiteral("^(.*)\\.t(\\d+)\\.cgns$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dashForm(QStringLiteral("^(.*)-t(\\d+)\\.cgns$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString other;
    QRegularExpressionMatch match = dotForm.match(fileName);
    if (match.hasMatch()) {
        other = match.captured(1) + QStringLiteral("-t") + match.captured(2) + QStringLiteral(".cgns");
    } else {
        match = dashForm.match(fileName);
        if (!match.hasMatch())
            return joined;
        other = match.captured(1) + QStringLiteral(".t") + match.captured(2) + QStringLiteral(".cgns");
    }
    const QString alternative = getFullPath(other, referencePath);
    return QFileInfo::exists(alternative) ? alternative : joined;
}

QStringList readFvlayout(const QString& layoutPath)
{
    QStringList files;
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Told the user on the GUI thread; loads on worker threads report
        // through the log and their result.
        IDocumentGui* gui = DocumentGui();
        const bool guiThread = QCoreApplication::instance()
                               && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (gui && guiThread)
            gui->showCriticalMessage(QCoreApplication::translate("ReadFilesUtils", "Read File"),
                                     QStringLiteral("Failed to open Fvlayout file for reading"));
        else
            Debugger()->Debug(QStringLiteral("Failed to open Fvlayout file for reading: %1").arg(layoutPath),
                              DebugLevelLow, false, false);
        return files;
    }
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // The line as written, without its line end.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.endsWith(QLatin1String(".cgns")))
            files.append(findCgnsFileWithAlternatives(line, layoutPath));
    }
    return files;
}

} // namespace ReadFilesUtils
