// CFvbndParser reads FieldView boundary files (extension "fvbnd"): the names
// of a structured grid's boundaries and one patch per line over an index
// range of a block. It finds the face of each patch once the block sizes are
// known and finds the boundary files that lie in and below a grid file's
// folder.
#pragma once

#include "core/ivector3d.h"
#include "modules/plot3d/fvbndpatch.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class CFvbndParser
{
public:
    // True when a header was read (also without patches); false with
    // errorMessage set otherwise. Clears what an earlier call filled.
    bool parse(const QString& path);
    // Completes the patches from block sizes keyed by 0-based block index.
    // A patch is resolved only when its block is known and every index,
    // "$" replaced, lies inside the block.
    void resolveDimensions(const QHash<long long, IVector3D>& dims);
    bool parsePatchLine(const QStringList& tokens, SFvbndPatch& patch) const;

    static bool parseRangeToken(const QString& token, long long& value, bool& isLast);
    static QStringList tokenizeLine(const QString& line);
    static bool isFvbndFileName(const QString& name);
    // Newest boundary file in and below the path's folder; empty when none.
    static QString findLatestCompanionFile(const QString& path);
    // Boundary files in and below the path's folder, those named like the
    // path first.
    static QStringList findCompanionFiles(const QString& path);

    QString path;
    long long versionMajor = 0;
    long long versionMinor = 0;
    QStringList boundaryNames;
    QVector<SFvbndPatch> patches;
    QString errorMessage;

private:
    bool isVersion14OrLater() const;
};
