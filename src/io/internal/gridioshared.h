// Helpers that CGridIO's readers of the different formats share: file-type
// ranges, CGNS classification and error texts, and the record of why the last
// grid load from a path failed.
#pragma once

#include "core/coreenums.h"
#include "core/debugger.h"
#include "core/ivector3d.h"
#include "io/cgnsinventory.h"
#include "model/gridenums.h"

#include <QString>
#include <QVector>

#include <initializer_list>

class CCgnsNodeFile;
class IGrid;

namespace gridio {

bool inSet(FileType_e type, std::initializer_list<int> values);
bool inRangeType(FileType_e type, int lo, int hi);

// 42 or 46 by the first zone (bases and zones in order) whose type is
// Structured or Unstructured; 0 when no zone decides. Failing calls are
// passed over.
FileType_e classifyOpenCgns(int file);
// The same from what a file's check read of it.
FileType_e classifyCgns(const CCgnsInventory& inventory);
// The CGNS library's text for its last error.
QString cgnsError();
// Logs the library's reason for a failure on a file.
void logCgnsReason(const QString& path, const QString& reason, DebugLevel_e level = DebugLevelLow);
// "Failed to open for reading file: <path>", then the library's reason.
void logOpenFailure(const QString& path, const QString& reason);
void logCloseFailure();
// Whether a zone of an open CGNS file has the named coordinate array.
bool hasCoordinate(int file, int base, int zone, const char* name);
// The same of a zone of a file's inventory.
bool hasCoordinate(const CCgnsInventory::SZone& zone, const char* name);
// Reads the core points (core[0] x core[1] x core[2], of which the first
// indexDimension are the array's) of a structured array stored with rind
// planes around them, as doubles or floats into 'out' ('places' as for
// CCgnsNodeFile::readDoubles); false with why when the file cannot hold it
// or it cannot be read as such.
bool readStructuredArray(CCgnsNodeFile& file, const QByteArray& nodePath, const QVector<int>& places,
                         const long long core[3], int indexDimension, const int rind[6], bool asDouble, void* out,
                         QString& why);

// Dimension of the elements of a CGNS element type code: 0 nodes, 1 lines,
// 2 faces (NGON_n too), 3 volumes (NFACE_n too); -1 for MIXED and codes the
// library does not know.
int cgnsElementDimension(int code);
// The cell dimension of a base (1 to 3); 3 when it cannot be read or is out
// of range, as for the volume zones most files hold.
int cgnsCellDimension(int file, int base);
// Whether a section of a mixed-layout zone holds the zone's cells: a
// fixed-type section by its type, a MIXED one when some element has the
// base's cell dimension (its connectivity is read for that). A section that
// cannot be read holds none.
bool cgnsSectionHoldsCells(int file, int base, int zone, int section, int cellDimension);

// Whether boundary condition 'bc' of a typed unstructured zone can be read:
// only one over face elements (FaceCenter; in a zone of cell dimension 2
// EdgeCenter too) given as an element range (PointRange of 2 points) can be.
// Any other is left out of the grid's boundary conditions, saying why in
// *why ("located at Vertex"); a node the library cannot read makes the
// zone unreadable, with the reason in *why.
enum class CgnsBoco_e
{
    Readable,
    LeftOut,
    Unreadable,
};
CgnsBoco_e cgnsBocoReadable(int file, int base, int zone, int bc, int cellDimension, QString& name, QString* why);
// What a boundary condition must be to be read, for saying why one was not.
QString cgnsReadableBocoRule();

// Logs the reason with its own text, then a second line that names the file,
// and keeps the reason for the path; returns the load result.
int failLoad(const QString& path, const QString& reason, int result, DebugLevel_e level = DebugLevelLow);
void loadSucceeded(const QString& path);
// A load that succeeded but read other than the file declares: logs the
// reason at the default level and keeps it for the path.
void loadNoted(const QString& path, const QString& reason);

// I x J x K of a block; false unless every size is at least 1 and the
// product fits.
bool pointCount(const IVector3D& d, long long& points);
// Checks the grid's sizes against the file's; 0 with the point count, else
// the failed load's result (the grid then takes the file's sizes).
int matchSizes(IGrid* grid, const QString& path, const IVector3D& sizes, long long& npts);
// The same after finding the grid's block in the file's dimension list.
int matchBlock(IGrid* grid, const QString& path, const QVector<IVector3D>& list, long long& npts);

// The block sizes at the head of a Plot3D grid file of a type from 2 to 41;
// false when they cannot be read (the list is then not to be cached).
bool readPlot3DDimensions(const QString& path, FileType_e type, QVector<IVector3D>& list);

// Why no binary or unformatted Plot3D grid layout fits the file: the
// nearest layout's size against the file's, else the refusal of the layout
// whose walk came furthest.
QString plot3dGridRefusal(const QString& path);
// Whether the head of the file reads as text (Plot3D's ASCII forms).
bool plot3dLooksLikeText(const QString& path);
// The kind of a text file that is plainly no Plot3D file ("JSON", "XML"):
// its first character opens such a text, where a Plot3D file starts with a
// number. Empty for any other file.
QString otherTextKind(const QString& path);

} // namespace gridio
