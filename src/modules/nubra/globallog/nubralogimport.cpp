// CNubraLogImport: the frame of a global log's import into the open case and
// the order of the solver-settings readers.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/zone.h"

#include <QFileInfo>

// Runs the readers in the order their lookups need, then finishes the case. Zones come first
// because the body, boundary condition and chimera readers find them by log name, and bodies come
// before formations, which look up the imported bodies. Grid issues, clamping, the zones' value
// conversion and the selectables wait until the items and the solver settings have been read.
bool CNubraLogImport::import(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return false;
    // Relative grid paths in the log are relative to its folder
    // (globalLogPath), whatever the process's current folder.
    if (!m_case.readGlobalLogLocally(info.absoluteFilePath()))
        return false;
    if (!readZoneData(true))
        return false;
    readBodyData();
    readFormationData();
    readEnvelopeData();
    readForcingData();
    readVertexData();
    readPhantomData();
    readTransformationData(false);
    readSolverData();
    readDragSideLiftDirection();

    m_case.settleGridIssues();

    for (CItem* item : m_case.getItemList(-1))
        item->clampData();
    m_case.getSolver().clampData(-1);
    for (CItem* item : m_case.getItemList(ITEM_TYPE_ZONE))
        if (auto* zone = dynamic_cast<CZone*>(item))
            zone->applyConvertOnValues();
    m_case.createSelectable(-1, -1);
    return true;
}

bool CNubraLogImport::readSolverData()
{
    readSolverEquationSet();
    readSolverScheme();
    readSolverTricks();
    readSolverChimera();
    readSolverMCG();
    readSolverMultigrid();
    readSolverReferenceValues();
    readSolverFarfieldConditions();
    readSolverStepsIterations();
    readSolverOutput();
    readSolverLogs();
    readSolverHoleCutting();
    readSolverIO();

    // The hashes go first so that the label can become the one separator left. "##### Maximal
    // thread load : 8" turns into " # 8", and the blank before the new "#" keeps part 0 from being
    // dropped as empty, so the number is part 1. Text that does not read gives 0, the default.
    QString line = m_case.getGlobalLogContainLine(QStringLiteral("##### Maximal thread load :"));
    line.remove(QLatin1Char('#'));
    line.replace(QLatin1String("Maximal thread load :"), QLatin1String("#"));
    const QStringList parts = line.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    const QString text = parts.size() >= 2 ? parts.at(1) : QString();
    long long threads = 0;
    if (!readLogInteger(text, threads))
        threads = 0;
    m_case.getSolver().setParameter(QStringLiteral("Exec.ThreadLimit"), threads, 0LL);
    return true;
}
