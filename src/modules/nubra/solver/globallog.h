// CGlobalLog holds the lines of the last run of a Nubra global log
// ("global.log") and cuts them into the sections the log readers parse:
// a section is the lines after a header line up to an end line. It also
// reads the output-file definitions of the "###### Out ######" section and
// offers the prefix search by which the run loader finds data files in a
// name-sorted directory listing.
#pragma once

#include "core/ivector3d.h"
#include "core/transform.h"
#include "modules/nubra/solver/logdefinition.h"
#include "modules/nubra/solver/outputfilerecord.h"

#include <QPair>

#include <QString>
#include <QIODevice>
#include <QStringList>
#include <QVector>

class CGlobalLog
{
public:
    void setLineList(const QStringList& lines) { m_lineList = lines; }
    const QStringList& getLineList() const { return m_lineList; }

    // The lines after the first line holding header, up to (not including)
    // the first line holding one of endMarkers but none of exceptions.
    QStringList getGlobalLogSection(const QString& header, const QStringList& endMarkers,
                                    const QStringList& exceptions) const;
    // The same with the non-empty ones of the two markers and no exceptions.
    QStringList getGlobalLogSection(const QString& header, const QString& endMarker1,
                                    const QString& endMarker2) const;

    // The output-file definitions of the "###### Out ######" section, in
    // the order of their lines.
    QVector<SOutputFileRecord> extractOutputFileData() const;

    // ---- Log definitions and item transformations (globallogitems.cpp) ----
    // The log files of the "###### Out ######" section, in the order of their
    // "log" lines. logDirectory ends with "/"; a file path that would leave
    // it is left empty. importedItems are (id, analysis name) of the items the
    // running import created, in item order; a column whose parameter is not
    // among knownParameters, or whose scope names none of them, is skipped.
    QVector<SLogDefinition> extractLogDefinitions(const QString& logDirectory,
                                                  const QVector<QPair<qint64, QString>>& importedItems,
                                                  const QStringList& knownParameters) const;
    // Whether the cleaned path stays below the folder: a name read from the
    // log ("../../x") must not make another file read as one of the run's.
    static bool staysInside(const QString& path, const QString& directory);
    // The offsets, scales and rotations of the block "# Transformations for
    // kind: name " composed in their order; the identity without a block.
    CTransform getItemTransform(const QString& kind, const QString& name) const;
    // 1 for each index direction (I, J, K) that the same block converts.
    IVector3D getItemConvert(const QString& kind, const QString& name) const;

    // ---- Reading the log (globallogread.cpp) ----
    // The comment lines of the stream's last execution header: from its
    // "# Execution H-hour:" line (kept) up to the next "##### Execution #####"
    // line (not kept); lines holding "---" never count. The text is UTF-8,
    // lines end with LF or CR LF. The device is read in blocks of that size.
    // *headerEnded tells whether that "##### Execution #####" line came: a
    // log without it ends before its header does.
    static QStringList readKeptLines(QIODevice& device, qint64 blockSize = 1 << 22, bool* headerEnded = nullptr);
    // The first kept line holding text, or an empty string.
    QString getGlobalLogContainLine(const QString& text) const;

    // In list[first..last], sorted case-sensitively, an index from which a
    // forward scan meets every entry starting with prefix first; may be
    // last + 1.
    static qint64 searchPrefixStartIndex(const QString& prefix, const QStringList& list, qint64 first,
                                         qint64 last);

private:
    QStringList m_lineList;
};
