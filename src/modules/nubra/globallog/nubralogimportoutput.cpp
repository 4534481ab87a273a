// CNubraLogImport: the output files and the log files of a global log's
// "###### Out ######" section, which replace those of the case; each log
// file also becomes a log item of the case.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"

// Rebuilds the solver's output files from the records of the log: the present files are removed,
// then one file is added per record, in order. A file whose entries cover each imported zone whole
// is added with the all-zones flag; otherwise its zones go in as data rows. The zones must have
// been imported before, since entries are matched by log name. The result is true in all cases.
bool CNubraLogImport::readSolverOutput()
{
    const QVector<SOutputFileRecord> records = m_case.extractOutputFileData();
    CSolver& solver = m_case.getSolver();
    // Index 0 stays valid while the list shrinks, so no index has to be adjusted.
    while (solver.getOutputFileCount() >= 1)
        solver.removeOutputFile(0);

    const QVector<CItem*> zones = getImportedItems(m_case, ITEM_TYPE_ZONE);
    const QHash<QString, CItem*> zonesByName = indexByLogName(zones);
    const QStringList& fileNames = getOutputParameterExtractedFileNames(TAMRIX_SOLVER_TALMO);
    const QStringList& names = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
    for (const SOutputFileRecord& record : records) {
        // The zone of each entry (null for none) and whether it covers it all.
        QVector<CItem*> entryZones;
        QVector<bool> full;
        QSet<CItem*> covered;
        for (int k = 0; k < record.zoneNames.size(); ++k) {
            CItem* zone = zonesByName.value(record.zoneNames.at(k));
            bool whole = false;
            // A name without an imported zone keeps its null entry, so that index k still fits the
            // record's range lists. The row loop below then passes over it.
            if (zone) {
                IVector3D size = zone->getDimension();
                // Away from nodes a full range ends one short of the zone's dimension, but not
                // below 1. A zone of 33 x 17 x 1 is whole there from 1,1,1 to 32,16,1, and on
                // nodes from 1,1,1 to 33,17,1.
                if (record.position != 1)
                    size = IVector3D(qMax<qint64>(size.x - 1, 1), qMax<qint64>(size.y - 1, 1), qMax<qint64>(size.z - 1, 1));
                whole = record.ijkMinList.value(k) == IVector3D(1, 1, 1) && record.ijkMaxList.value(k) == size;
                if (whole)
                    covered.insert(zone);
            }
            entryZones.append(zone);
            full.append(whole);
        }
        // Stays true when the case has no imported zone at all.
        bool allZones = true;
        for (CItem* zone : zones)
            allZones = allZones && covered.contains(zone);

        const qint64 position = solver.addOutputFile(allZones);
        solver.setOutputFileName(position, record.name);
        solver.setOutputFileWriteOnNodes(position, record.position == 1);
        solver.setOutputFileType(position, record.type);
        // An amount of 50 gives 2 and is stored below; without an amount, a start or an end gives
        // 1, and neither gives 0.
        const qint64 every =
            record.writeEveryAmount != 0 ? 2 : (record.hasEnd ? 1 : (record.hasStart ? 1 : 0));
        solver.setOutputFileWriteEvery(position, every);
        if (record.writeEveryAmount != 0)
            solver.setOutputFileWriteEveryAmount(position, record.writeEveryAmount);
        solver.setOutputFileOverwrite(position, record.overwrite);

        // The rows go in at once: one at a time, each would look the file's
        // rows up anew.
        QVector<SOutputFileDataRow> rows;
        for (int k = 0; k < entryZones.size(); ++k) {
            // When the file covers all zones, a whole entry needs no row, but a partial one still
            // gets its own.
            if (!entryZones.at(k) || (full.at(k) && allZones))
                continue;
            SOutputFileDataRow row;
            row.scopeId = entryZones.at(k)->getItemId();
            row.ijkMin = record.ijkMinList.value(k);
            row.ijkMax = record.ijkMaxList.value(k);
            // Type 0 marks a whole zone and 2 a partial range; the range is filled in for both.
            row.type = full.at(k) ? 0 : 2;
            rows.append(row);
        }
        solver.addOutputFileDataRows(position, rows);

        QStringList parameters;
        for (const QString& fileName : record.functionFileNames) {
            // The two name lists are parallel: the place of the file name gives the parameter's
            // name. Unknown names are dropped and the record's order is kept.
            const int index = fileNames.indexOf(fileName);
            if (index >= 0 && index < names.size())
                parameters << names.at(index);
        }
        solver.setOutputFileParameterList(position, parameters);
    }
    return true;
}

// Replaces the solver's log files with those of the log. Each extracted item is first handed to
// the case, then its name, interval, scope and parameters are copied to a new solver log file.
bool CNubraLogImport::readSolverLogs()
{
    CSolver& solver = m_case.getSolver();
    while (solver.getLogFileCount() >= 1)
        solver.removeLogFile(0);
    for (CLogItem* item : m_case.extractLogItemList()) {
        // The item is still read after this call, so it must stay alive once the case has it.
        m_case.adoptItem(item);
        const qint64 position = solver.addLogFile();
        solver.setLogFileName(position, item->getLogName());
        solver.setLogFileWriteEvery(position, item->getLogEvery());
        solver.setLogFileScopeIdList(position, item->getScopeIdList());
        solver.setLogFileParameterList(position, item->getLogParameterList());
    }
    return true;
}
