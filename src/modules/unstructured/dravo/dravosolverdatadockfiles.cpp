// The file pages of the Dravo solver dock: the shared Output, Table and Log
// page logic bound to its form, and the delete requests of its tables, the
// ablation list's among them.
#include "modules/unstructured/dravo/dravosolverdatadock.h"

#include "dialogs/tablewidget.h"
#include "modules/unstructured/dravo/dravoscopedialog.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "modules/unstructured/common/solverfilepages.h"

#include <QTableWidgetItem>

void CDravoSolverDataDock::initializeFilePages()
{
    m_pFilePages = std::make_unique<CSolverFilePages>(CDravoScopeDialog::scopeTable(), m_bUpdating, m_nSimulationId,
                                                      [] { return new CDravoScopeDialog(nullptr); });
    m_pUi->bindFilePages(*m_pFilePages, "CDravoSolverDataDock", getDravoFileFormatValueList(),
                         getDravoTableTypeValueList());
}

void CDravoSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 kind)
{
    if (kind != DravoTable_AblationFiles) {
        m_pFilePages->deleteItems(items, kind);
        return;
    }
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Each emptied cell stores its row through the table's change handler.
    simulation->startAction();
    for (QTableWidgetItem* item : items)
        if (item)
            item->setText(QString());
    simulation->endAction(false);
}
