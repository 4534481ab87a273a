// CNubraLogImport reads a Nubra run's global log back into a case: the zones
// with their grids and boundary conditions, the bodies, formations,
// envelopes, force overlaps, vertices and phantoms, the transforms, the
// force directions and legends, and the solver settings section by section.
// It works on the lines the case keeps (CNubraSimulation::
// readGlobalLogLocally) and changes the case through its public operations
// only; one reader lives for one reading.
#pragma once

#include "core/dvector3d.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CGlobalLog;
class CItem;
class CNubraSimulation;

class CNubraLogImport
{
public:
    explicit CNubraLogImport(CNubraSimulation& simulation) : m_case(simulation) {}

    // Imports the log into the open case: the zones are read first and must
    // be there, then every later reader runs (names in the log are taken in
    // the log's folder), the grid issues are put to the user, the items are
    // clamped and the selectables made. False, undoing nothing, when the file
    // is missing, keeps no line or the zones fail; the caller restores the
    // case then.
    bool import(const QString& fileName);

    // The solver-settings readers in their order, then "Exec.ThreadLimit".
    // Always true.
    bool readSolverData();
    // Zones with their sizes, grid files and checks, boundary conditions and
    // tolerances (nubralogimportzones.cpp); importing leaves out zones
    // named with "~". False after its "Analyze Error" message.
    bool readZoneData(bool importing);
    // One boundary condition of the zone from a line of its block
    // (nubralogimportbc.cpp); false only for a malformed index range, and
    // then nothing is created.
    bool extractBCData(CItem* zone, QString& line);
    // The readers of the log's further sections; each reads the kept lines
    // only, so that the analysis loader can run them after the zones.
    bool readBodyData();
    bool readFormationData();
    bool readEnvelopeData();
    bool readForcingData();
    bool readVertexData();
    bool readPhantomData();
    // One value line of a phantom block ("name = value"): a point (a vertex's
    // log name or three numbers) or (number, 0, 0); (999999, 999999, 999999)
    // when the line does not give the named value.
    DVector3D extractPhantomData(QString name, QString line, bool isPoint, const QStringList& names,
                                 const QVector<qint64>& ids) const;
    // The initial values of a shape from its "## Disturbances %1 ##" section.
    void readShapeInitData(qint64 itemId);
    // The same from the lines of a log holding that section (the phantom
    // reader gathers the disturbance sections once for all its shapes).
    void readShapeInitData(qint64 itemId, const CGlobalLog& disturbances);
    bool readTransformationData(bool analysis);
    bool readDragSideLiftDirection();
    bool readLegendData();
    bool readSolverEquationSet();
    bool readSolverScheme();
    bool readSolverTricks();
    bool readSolverChimera();
    bool readSolverMCG();
    bool readSolverMultigrid();
    bool readSolverReferenceValues();
    bool readSolverFarfieldConditions();
    bool readSolverStepsIterations();
    bool readSolverOutput();
    bool readSolverLogs();
    bool readSolverHoleCutting();
    bool readSolverIO();

private:
    CNubraSimulation& m_case;
};
