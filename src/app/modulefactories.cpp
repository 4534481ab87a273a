// Tells the module list, which lives below the modules, how to make each one.
#include "app/modulefactories.h"

#include "modules/nubra/docks/logdatadock.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/plot3d/plot3dmodule.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/cgns/cgnsconvergenceitem.h"
#include "modules/unstructured/cgns/cgnsmodule.h"
#include "modules/unstructured/cgns/cgnsstructmodule.h"
#include "modules/unstructured/cgns/cgnsunstructmodule.h"
#include "modules/unstructured/dravo/dravologitem.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/selka/selkalogitem.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "simulation/modulemanager.h"

void installModuleFactories()
{
    CModuleManager* manager = ModuleManager();
    // Each factory builds a new module whenever it is called and hands over the bare pointer;
    // nothing here keeps it, so the caller must take ownership.
    manager->setModuleFactory(MODULE_NUBRA, [] { return new CNubraModule; });
    manager->setModuleFactory(MODULE_PLOT3D, [] { return new CPlot3DModule; });
    manager->setModuleFactory(MODULE_SELKA, [] { return new CSelkaModule; });
    manager->setModuleFactory(MODULE_DRAVO, [] { return new CDravoModule; });
    manager->setModuleFactory(MODULE_CGNS, [] { return new CCgnsModule; });
    manager->setModuleFactory(MODULE_CGNS_STRUCTURED, [] { return new CCgnsStructModule; });
    manager->setModuleFactory(MODULE_CGNS_UNSTRUCTURED, [] { return new CCgnsUnstructModule; });
    // The grid reader hands CGNS files it has open to the CGNS modules' cache.
    CgnsCommon::installCaseMetadataHarvester();

    // The log dock's refresh button reads the other solvers' logs again.
    CLogDataDock::setLogReader(MODULE_SELKA, [](CItem* item) {
        // The dock passes a plain CItem, so the cast picks out the log items. Any other item, or
        // null, is ignored.
        if (auto* log = dynamic_cast<CSelkaLogItem*>(item))
            log->readLogFile();
    });
    CLogDataDock::setLogReader(MODULE_DRAVO, [](CItem* item) {
        if (auto* log = dynamic_cast<CDravoLogItem*>(item))
            log->readLogFile();
    });
    // The two CGNS kinds share one reader. The casts give the list a single element type, as a
    // braced list in a range-based for needs.
    for (qint64 type : {qint64(MODULE_CGNS_STRUCTURED), qint64(MODULE_CGNS_UNSTRUCTURED)})
        CLogDataDock::setLogReader(type, [](CItem* item) {
            auto* history = dynamic_cast<CCgnsConvergenceItem*>(item);
            // The class alone is not enough: only item types 1000 and 1001 are read again. Testing
            // history first also covers a null item, since the cast of null is null and item is
            // then not dereferenced.
            if (history && (item->getItemType() == 1000 || item->getItemType() == 1001))
                history->readConvergenceHistory();
        });
}
