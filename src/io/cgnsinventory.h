// CCgnsInventory is what the CGNS check program read of a file through the
// CGNS library: bases, families, zones with their sizes, coordinates, flow
// solutions, fields and boundary conditions, and the reference states, gas
// models and convergence histories. The check hands it over with its verdict
// (SCgnsCheckProtocol's inventory lines), so that what Orvel asks of a file
// before it loads data is answered without opening the file's whole tree a
// second time, and a load reads only the arrays it needs (CCgnsNodeFile).
// Numbers are those of the library's enumerations; bases, zones, solutions
// and the rest keep the library's numbers, counted from 1. An inventory is
// complete and never changes once made, so any thread may read it.
#pragma once

#include "io/cgnsstructuredzone.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

class CCgnsInventory
{
public:
    struct SArray
    {
        QByteArray name;
        int dataType = 0;
        long long length = 0;
        // A single value read as a double, with the units the reference
        // state gives it.
        double value = 0.0;
        int temperatureUnit = 0;
        int angleUnit = 0;
    };

    struct SField
    {
        int number = 0;
        QByteArray name;
        int dataType = 0;
    };

    struct SSolution
    {
        int number = 0;
        QByteArray name;
        int location = 0;
        int rind[6] = {0, 0, 0, 0, 0, 0};
        QVector<SField> fields;
    };

    struct SBoundary
    {
        int number = 0;
        QByteArray name;
        int type = 0;
        int pointSet = 0;
        long long points = 0;
        long long normalSize = 0;
        int location = 0;
        // The corners as cg_boco_read gave them (zeros when not read): two
        // of the zone's index dimension, one after the other.
        long long range[6] = {0, 0, 0, 0, 0, 0};
        QByteArray family;
    };

    // The reference state, gas model and convergence history of a base or
    // zone.
    struct SStates
    {
        QVector<SArray> reference;
        QVector<SArray> gas;
        bool hasHistory = false;
        QByteArray historyNode;
        QVector<SArray> history;
    };

    struct SZone
    {
        int number = 0;
        QByteArray name;
        int type = 0;
        int indexDimension = 0;
        long long size[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The zone has a "GridCoordinates" node (whose coordinates the
        // library reads), with this rind.
        bool hasGrid = false;
        int gridRind[6] = {0, 0, 0, 0, 0, 0};
        // Its place among its base's children (from 1), where the check
        // gave it (ADF files); 0 otherwise.
        int place = 0;
        QVector<SField> coordinates;
        QVector<SSolution> solutions;
        QVector<SBoundary> boundaries;
        SStates states;
    };

    struct SFamily
    {
        int number = 0;
        QByteArray name;
        int bcType = -1;  // of its first family boundary condition; -1 without one
    };

    struct SBase
    {
        int number = 0;
        QByteArray name;
        int cellDimension = 0;
        int physicalDimension = 0;
        QVector<SFamily> families;
        QVector<SZone> zones;
        SStates states;
    };

    // Takes one inventory line of the check (without its line end); false
    // when the line is none, or does not fit what came before (a zone of a
    // base not listed, say).
    bool addLine(const QByteArray& line);
    // Ends the inventory: what is asked of it is worked out once here.
    void finish();
    // Whether a line of the check's output starts with an inventory word.
    static bool isInventoryLine(const QByteArray& line);

    const QVector<SBase>& bases() const { return m_bases; }
    const SBase* base(int number) const;
    const SZone* zone(int base, int zone) const;
    long long zoneCount() const { return m_zoneCount; }
    // Roughly the memory the inventory takes, in bytes.
    long long footprint() const { return m_footprint; }

    // The path of a node below the file's root, from the names of the base,
    // zone (when given) and the nodes below them.
    static QByteArray nodePath(const SBase& base, const SZone* zone, const QVector<QByteArray>& below);
    // The places of that path's names among their parents' children where
    // the check gave them (a zone's below its base), 0 for the others.
    static QVector<int> nodePlaces(const SZone* zone);

    // The structured zones (type Structured, index dimension 1 to 3) in base
    // and zone order: the block order of structured CGNS grids.
    const QVector<SCgnsStructuredZone>& structuredZones() const { return m_structuredZones; }
    // Flow solution 1 of a zone, null when it has none.
    static const SSolution* firstSolution(const SZone& zone);
    // The field names of flow solution 1 of every structured zone, trimmed,
    // each once, in order of first appearance; empty names left out.
    const QStringList& structuredFieldNames() const { return m_structuredFieldNames; }
    // Those of one structured zone (an index into structuredZones()), as
    // stored (trimmed, repeats and empty names kept).
    QStringList structuredFieldNames(long long zoneIndex) const;
    // Those of flow solution 1 of the zone, likewise.
    static QStringList fieldNames(const SZone& zone);

private:
    SBase* lastBase(int number);
    SZone* lastZone(int base, int zone);
    SStates* states(int base, int zone);

    QVector<SBase> m_bases;
    QVector<SCgnsStructuredZone> m_structuredZones;
    QStringList m_structuredFieldNames;
    long long m_zoneCount = 0;
    long long m_footprint = 0;
};
