// CgnsCommon answers questions about CGNS case files without loading their
// grids: whether a case is structured, which CGNS files a folder holds, the
// case's free-stream reference state and the convergence histories the
// solver stored. Reference states and histories go through a process-wide
// cache of case metadata per file that stays valid while the file's size and
// modification time do; the grid reader fills it from files it has open
// anyway. Every function may be called from any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Called, where a program defines it, for the most files the case-metadata
// cache keeps: a seam through which the tests fill the cache without
// thousands of files. The program leaves it undefined, and the cache then
// keeps 8,192 files.
extern "C" int orvelCaseMetadataCacheCapacity() __attribute__((weak));

namespace CgnsCommon {

// Free-stream reference values of a case; a value whose flag is false is 0.
struct SReferenceState
{
    double mach = 0.0;
    bool hasMach = false;
    double angleOfAttack = 0.0;  // radians
    bool hasAngleOfAttack = false;
    double angleOfYaw = 0.0;  // radians
    bool hasAngleOfYaw = false;
    double reynolds = 0.0;
    bool hasReynolds = false;
    double pressure = 0.0;
    bool hasPressure = false;
    double density = 0.0;
    bool hasDensity = false;
    double temperature = 0.0;  // kelvin
    bool hasTemperature = false;
    double velocitySound = 0.0;
    bool hasVelocitySound = false;
    double velocityMagnitude = 0.0;
    bool hasVelocityMagnitude = false;
    double specificHeatRatio = 0.0;
    bool hasSpecificHeatRatio = false;
    double idealGasConstant = 0.0;
    bool hasIdealGasConstant = false;

    // No value is set.
    bool isEmpty() const;
    // The velocity magnitude when positive; else a positive Mach number
    // times a positive speed of sound, or the Mach number alone (the velocity
    // in units of the speed of sound). *ok false and 0 when neither is there.
    double getFreeStreamVelocity(bool* ok) const;
};

// One convergence history of a file as a table: one row per iteration, the
// 1-based iteration number first, then one value per stored array (NaN where
// an array is shorter than the longest).
struct SConvergenceHistory
{
    // "GlobalConvergenceHistory" under a base, "ZoneConvergenceHistory" under a zone.
    QString name;
    QString fileName;
    QString baseName;  // as read
    QString zoneName;  // trimmed; empty for a base's history
    QStringList columnNames;  // "Iteration", then the trimmed array names
    QVector<bool> numericColumns;
    QVector<QVector<double>> rows;

    // The name, or "name [zone]" for a zone's history.
    QString getDisplayName() const;
};

// What the cache keeps per file.
struct SCaseFileMetadata
{
    SReferenceState referenceState;
    QVector<SConvergenceHistory> histories;
    // The histories were read with this record.
    bool historiesLoaded = false;
    // The file holds at least one convergence-history node (after a read
    // with histories: at least one history was kept).
    bool hasConvergenceHistory = false;
    qint64 fileSize = -1;
    qint64 lastModified = -1;  // milliseconds since the epoch
};

// Whether the first zone that is structured or unstructured (bases and zones
// in order) is structured; *ok tells whether any zone decided. A file that
// does not open answers false with *ok false and why in *refusal.
bool isStructured(const QString& path, bool* ok = nullptr, QString* refusal = nullptr);
// Why the file cannot be opened as a CGNS file at all, in the file's terms
// (CFileRefusal): that it is empty, a damaged CGNS file or no CGNS file.
// Empty for a file that opens.
QString openRefusal(const QString& path);
// Why an unstructured import cannot take the file, in the file's terms
// (CFileRefusal): that it is empty, that it is a structured CGNS file (and
// what opens it), a damaged CGNS file, a file of another kind, no CGNS
// file at all, or that a zone of its first base has fewer than three
// coordinate arrays. Empty for a CGNS file of unstructured zones the
// reader can take.
QString unstructuredRefusal(const QString& path);
// Absolute paths of the folder's "*.cgns" files (any letter case) in name
// order, then those of its subfolders in name order, depth first; hidden
// entries and linked folders are passed over.
QStringList listCgnsFiles(const QString& dir);
// The first path of listCgnsFiles, or an empty string.
QString findFirstCgns(const QString& dir);

// The reference state of a file, from the cache while the file is unchanged.
SReferenceState readReferenceState(const QString& path);
// The reference state of the folder's first file that has one.
SReferenceState readReferenceStateFromDir(const QString& dir);
// The convergence histories of a file, from the cache while the file is unchanged.
QVector<SConvergenceHistory> readConvergenceHistory(const QString& path);
// The histories of the folder's first file that has any.
QVector<SConvergenceHistory> readConvergenceHistoryFromDir(const QString& dir);

// Records the metadata of a file that the caller has open (CGNS file index)
// and holds the CGNS mutex for; does nothing while a valid entry with
// histories exists.
void harvestCaseFileMetadata(int fileIndex, const QString& path);
void clearCaseFileMetadataCache();
// Lets the grid reader hand its open files to harvestCaseFileMetadata;
// called once at start-up.
void installCaseMetadataHarvester();

} // namespace CgnsCommon
