// Feeds arbitrary bytes to the readers of a run's output files, as an echo
// file, a column log file and a FieldView layout file. Besides crashes it
// stops on broken invariants: echo entries the format does not keep, a wall
// flag that does not follow the type, a log table whose rows or flags do not
// fit its columns (or that differs between the file and its lines), and a
// layout whose file list does not follow its ".cgns" lines.
#include "fuzzscratch.h"
#include "io/readfilesutils.h"
#include "remote/echofileparser.h"
#include "remote/logfileparser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

const QString& folder()
{
    static const QString path = [] {
        // The process's private folder, which goes with it.
        const QString run = FuzzScratch::folder();
        QDir().mkpath(run + QStringLiteral("/log"));
        return run;
    }();
    return path;
}

void write(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
}

void checkEcho(const QString& path)
{
    CEchoFileParser parser;
    if (!parser.parse(path))
        std::abort();
    for (const SEchoLogFile& log : parser.m_logFiles)
        if ((log.name.isEmpty() && log.prefix.isEmpty()) || log.path.isEmpty() != log.prefix.isEmpty())
            std::abort();
    for (const SEchoBoundaryCondition& bc : parser.m_boundaryConditions)
        if (bc.name.isEmpty() || bc.isWall != CEchoFileParser::isWallBCType(bc.type))
            std::abort();
    for (const SEchoUnsBlock& block : parser.m_unsBlocks)
        if (block.name.isEmpty())
            std::abort();
    const QString plot = parser.getPlotDirectory();
    if (plot.isEmpty() != parser.m_plotPrefix.isEmpty() || (!plot.isEmpty() && !QDir::isAbsolutePath(plot)))
        std::abort();
}

void checkLog(const QString& path, const QByteArray& bytes)
{
    const SLogFileData data = CLogFileParser::parseFromFile(path);
    const int columns = data.columnNames.size();
    if (!data.isValid) {
        if (columns || !data.numericColumns.isEmpty() || !data.textRows.isEmpty() || !data.rows.isEmpty())
            std::abort();
    } else {
        if (columns == 0 || data.numericColumns.size() != columns || data.textRows.size() != data.rows.size())
            std::abort();
        QVector<bool> numeric(columns, true);
        for (int r = 0; r < data.rows.size(); ++r) {
            if (data.rows.at(r).size() != columns || data.textRows.at(r).size() != columns)
                std::abort();
            for (int c = 0; c < columns; ++c)
                if (data.rows.at(r).at(c) == CLogFileParser::kNoData)
                    numeric[c] = false;
        }
        if (numeric != data.numericColumns)
            std::abort();
    }
    // The file reads as its lines do, each line decoded on its own (a NUL byte ends only its line).
    QList<QByteArray> rawLines = bytes.split('\n');
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast();
    QStringList lines;
    for (QByteArray& line : rawLines) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromUtf8(line));
    }
    const SLogFileData fromLines = CLogFileParser::parseFromLines(lines);
    if (fromLines.isValid != data.isValid || fromLines.columnNames != data.columnNames
        || fromLines.textRows != data.textRows)
        std::abort();
}

void checkLayout(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    int named = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.endsWith(QLatin1String(".cgns")))
            ++named;
    }
    const QStringList files = ReadFilesUtils::readFvlayout(path);
    if (files.size() != named)
        std::abort();
    for (const QString& listed : files)
        if (!QDir::isAbsolutePath(listed) || !listed.endsWith(QLatin1String(".cgns")))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString echo = folder() + QStringLiteral("/log/case.echo");
    const QString log = folder() + QStringLiteral("/log/residual.dat");
    const QString layout = folder() + QStringLiteral("/case.t1.fvlayout");
    for (const QString& path : {echo, log, layout})
        write(path, data, size);
    checkEcho(echo);
    checkLog(log, QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    checkLayout(layout);
    return 0;
}
