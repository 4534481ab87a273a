// CgnsCommon answers questions about CGNS case files without loading their
// grids, through a process-wide cache of case metadata per file that stays
// valid while the file's size and modification time do. So far it holds the
// reference state and whether the file has convergence histories; the grid
// reader fills the cache from files it has open anyway.
#pragma once

#include <QHash>
#include <QString>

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
};

// What the cache keeps per file.
struct SCaseFileMetadata
{
    SReferenceState referenceState;
    bool historiesLoaded = false;
    // The file holds at least one convergence-history node.
    bool hasConvergenceHistory = false;
    qint64 fileSize = -1;
    qint64 lastModified = -1;  // milliseconds since the epoch
};

// The reference state of a file, from the cache while the file is unchanged.
SReferenceState readReferenceState(const QString& path);
// Records the metadata of a file that the caller has open (CGNS file index)
// and holds the CGNS mutex for; does nothing while a valid entry exists.
void harvestCaseFileMetadata(int fileIndex, const QString& path);
void clearCaseFileMetadataCache();
// Lets the grid reader hand its open files to harvestCaseFileMetadata;
// called once at start-up.
void installCaseMetadataHarvester();

} // namespace CgnsCommon
