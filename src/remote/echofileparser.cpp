// CEchoFileParser: sections of an echo file and the search for the newest one.
#include "remote/echofileparser.h"

#include "remote/logfileparser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSectionMark = QStringLiteral("--");

// The value of an option line that begins with the keyword (the rest of the
// line, trimmed); false when it does not begin with it.
bool optionValue(const QString& line, const QString& keyword, QString& value)
{
    if (!line.startsWith(keyword))
        return false;
    value = line.mid(keyword.size()).trimmed();
    return true;
}

// Regular, non-hidden files matching "*.echo" in the folder.
QFileInfoList echoFilesIn(const QString& directory)
{
    return QDir(directory).entryInfoList({QStringLiteral("*.echo")}, QDir::Files, QDir::NoSort);
}

} // namespace

bool CEchoFileParser::parse(const QString& filePath)
{
    m_error = CLogFileParser::sizeRefusal(filePath);
    if (!m_error.isEmpty())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    m_filePath = filePath;
    m_directory = QFileInfo(filePath).absolutePath();

    QString section;
    QStringList options;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(kSectionMark)) {
            if (inSection)
                parseSection(section, options);
            section = line;
            options.clear();
            inSection = true;
            continue;
        }
        if (inSection)
            options.append(line);
    }
    if (inSection)
        parseSection(section, options);
    return true;
}

void CEchoFileParser::parseSection(const QString& name, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (name == QLatin1String("--plot"))
        parsePlotSection(lines);
    else if (name == QLatin1String("--log"))
        parseLogSection(lines);
    else if (name == QLatin1String("--bc"))
        parseBCSection(lines);
    else if (name == QLatin1String("--uns"))
        parseUnsSection(lines);
}

void CEchoFileParser::parsePlotSection(const QStringList& lines)
{
    QString value;
    for (const QString& line : lines)
        if (optionValue(line, QStringLiteral("-prefix"), value))
            m_plotPrefix = value;
}

void CEchoFileParser::parseLogSection(const QStringList& lines)
{
    SEchoLogFile entry;
    QString value;
    for (const QString& line : lines) {
        if (optionValue(line, QStringLiteral("-name"), value))
            entry.name = value;
        else if (optionValue(line, QStringLiteral("-prefix"), value))
            entry.prefix = value;
    }
    if (entry.name.isEmpty() && entry.prefix.isEmpty())
        return;
    entry.path = entry.prefix.isEmpty() ? QString() : resolvePath(entry.prefix);
    m_logFiles.append(entry);
}

void CEchoFileParser::parseBCSection(const QStringList& lines)
{
    SEchoBoundaryCondition entry;
    QString value;
    for (const QString& line : lines) {
        if (optionValue(line, QStringLiteral("-name"), value)) {
            entry.name = value;
        } else if (optionValue(line, QStringLiteral("-type"), value)) {
            entry.type = value;
            entry.isWall = isWallBCType(value);
        }
    }
    if (!entry.name.isEmpty())
        m_boundaryConditions.append(entry);
}

void CEchoFileParser::parseUnsSection(const QStringList& lines)
{
    SEchoUnsBlock entry;
    QString value;
    for (const QString& line : lines) {
        if (optionValue(line, QStringLiteral("-name"), value))
            entry.name = value;
        else if (optionValue(line, QStringLiteral("-prefix.cgns"), value))
            entry.cgnsPrefix = value;
    }
    if (!entry.name.isEmpty())
        m_unsBlocks.append(entry);
}

QString CEchoFileParser::resolvePath(const QString& path) const
{
    if (m_directory.isEmpty())
        return path;
    QString relative = path;
    if (relative.startsWith(QLatin1String("./")))
        relative.remove(0, 2);
    if (QDir::isAbsolutePath(relative))
        return relative;
    // The echo file lies in a folder of the run (its "log" folder): the
    // paths it writes are relative to the run folder above it.
    QDir above(m_directory);
    above.cdUp();
    QString base = above.absolutePath();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + relative;
}

QString CEchoFileParser::getPlotDirectory() const
{
    if (m_plotPrefix.isEmpty())
        return QString();
    return QFileInfo(resolvePath(m_plotPrefix)).absolutePath();
}

bool CEchoFileParser::isWallBCType(const QString& type)
{
    const QString lower = type.toLower();
    return lower.contains(QLatin1String("wall")) || lower.startsWith(QLatin1String("noslip"))
        || lower.startsWith(QLatin1String("impermeable")) || lower.startsWith(QLatin1String("inviscid"));
}

QString CEchoFileParser::findMostRecentEchoFile(const QString& directory)
{
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return QString();
    QFileInfoList files = echoFilesIn(directory);
    if (files.isEmpty())
        return QString();
    // Newest first; equal times by name, so the answer never depends on
    // the order in which the file system lists the folder.
    const auto newer = [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return a.fileName() < b.fileName();
    };
    return std::min_element(files.begin(), files.end(), newer)->absoluteFilePath();
}

QString CEchoFileParser::findEchoFile(const QString& directory)
{
    const QString own = findMostRecentEchoFile(directory);
    if (!own.isEmpty() || directory.isEmpty() || !QFileInfo(directory).isDir())
        return own;
    QStringList folders = QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(folders.begin(), folders.end());
    const QDir parent(directory);
    for (const QString& folder : qAsConst(folders)) {
        const QString found = findMostRecentEchoFile(parent.filePath(folder));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}
