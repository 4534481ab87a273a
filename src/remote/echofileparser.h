// CEchoFileParser reads the echo file ("*.echo") that the unstructured
// solvers leave among the output of a run: where the plot (solution) files
// went, which log files were written, which boundary conditions exist and
// whether each is a wall, and which unstructured blocks exist with their
// CGNS file prefixes. It also finds the newest echo file of a run folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct SEchoLogFile
{
    QString name;
    QString prefix;
    // The prefix made absolute (empty when the prefix is empty).
    QString path;
};

struct SEchoBoundaryCondition
{
    QString name;
    QString type;
    // From the type; false when the section gave no type.
    bool isWall = false;
};

struct SEchoUnsBlock
{
    QString name;
    QString cgnsPrefix;
};

class CEchoFileParser
{
public:
    CEchoFileParser() = default;

    // Reads the file into the fields, appending to the lists (a second parse
    // of the same file doubles them); false, changing nothing, when the file
    // is missing, does not open as text or is too large (m_error says so).
    bool parse(const QString& filePath);
    // The absolute folder of the resolved plot prefix; empty without one.
    QString getPlotDirectory() const;
    // A path written in the echo file made absolute: a leading "./" dropped,
    // then taken against the folder above the echo file's folder.
    QString resolvePath(const QString& path) const;

    // Lower-cased, the type contains "wall" or begins with "noslip",
    // "impermeable" or "inviscid".
    static bool isWallBCType(const QString& type);
    // The newest "*.echo" file of the folder (equal times by name); empty
    // when there is none or the folder does not exist.
    static QString findMostRecentEchoFile(const QString& directory);
    // The folder's newest echo file, else that of the first direct subfolder
    // (in name order) that holds one.
    static QString findEchoFile(const QString& directory);

    QString m_filePath;
    // Why the last parse refused its file; empty otherwise.
    QString m_error;
    QString m_directory;
    QString m_plotPrefix;
    QVector<SEchoLogFile> m_logFiles;
    QVector<SEchoBoundaryCondition> m_boundaryConditions;
    QVector<SEchoUnsBlock> m_unsBlocks;

private:
    void parseSection(const QString& name, const QStringList& lines);
    void parsePlotSection(const QStringList& lines);
    void parseLogSection(const QStringList& lines);
    void parseBCSection(const QStringList& lines);
    void parseUnsSection(const QStringList& lines);
};
