// Ui_CSolverDataDock: the Output and Log pages.
#include "modules/nubra/docks/solver/solverdatadockform.h"

#include "modules/nubra/docks/solver/internal/solverdockformbuilders.h"

void Ui_CSolverDataDock::setupOutput(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pOutput = page("m_pOutput");
    gridLayout_18 = grid(p, "gridLayout_18");
    gridLayout_18->setContentsMargins(4, -1, 4, -1);
    gridLayout_15 = grid("gridLayout_15");
    m_pOutputFilesTable = table(p, "m_pOutputFilesTable", focus, 1);
    m_pOutputFilesTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_pOutputFilesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pOutputFilesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pOutputFilesTable->setSortingEnabled(false);
    m_pOutputFilesTable->horizontalHeader()->setSortIndicatorShown(false);
    gridLayout_15->addWidget(m_pOutputFilesTable, 0, 0, 1, 3);
    gridLayout_15->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pRemoveOutputFileB = iconButton(p, "m_pRemoveOutputFileB", ":/Icons/201-minus.png", false, 28);
    gridLayout_15->addWidget(m_pRemoveOutputFileB, 1, 1, 1, 1);
    m_pAddOutputFileB = iconButton(p, "m_pAddOutputFileB", ":/Icons/200-add.png", false, 28);
    gridLayout_15->addWidget(m_pAddOutputFileB, 1, 2, 1, 1);
    gridLayout_18->addLayout(gridLayout_15, 0, 0, 1, 1);

    m_pOutputTabWidget = new QTabWidget(p);
    m_pOutputTabWidget->setObjectName(QString::fromUtf8("m_pOutputTabWidget"));
    QSizePolicy tabPolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    tabPolicy.setHeightForWidth(m_pOutputTabWidget->sizePolicy().hasHeightForWidth());
    m_pOutputTabWidget->setSizePolicy(tabPolicy);

    QWidget* t = m_pOutputDataTab = page("m_pOutputDataTab");
    QGridLayout* g = gridLayout_16 = grid(t, "gridLayout_16");
    struct Row { QLabel*& caption; const char* captionName; QComboBox*& box; const char* boxName; int items; bool ignored; };
    const Row rows[] = {
        {m_pOutputFileTypeT, "m_pOutputFileTypeT", m_pOutputFileTypeCB, "m_pOutputFileTypeCB", 3, true},
        {m_pOutputValuesOnT, "m_pOutputValuesOnT", m_pOutputValuesOnCB, "m_pOutputValuesOnCB", 2, true},
        {m_pOutputWriteEveryT, "m_pOutputWriteEveryT", m_pOutputWriteEveryCB, "m_pOutputWriteEveryCB", 3, true},
        {m_pOutputOverwriteT, "m_pOutputOverwriteT", m_pOutputOverwriteCB, "m_pOutputOverwriteCB", 4, false},
    };
    int row = 0;
    for (const Row& r : rows) {
        g->addWidget(r.caption = newLabel(t, r.captionName), row, 0, 1, 1);
        g->addWidget(r.box = combo(t, r.boxName, focus, r.items, r.ignored), row++, 1, 1, 1);
    }
    g->addWidget(m_pOutputWriteEveryAmountT = newLabel(t, "m_pOutputWriteEveryAmountT"), row, 0, 1, 1);
    m_pOutputWriteEveryAmountE = spin(t, "m_pOutputWriteEveryAmountE", focus, 0, 9999999, true);
    g->addWidget(m_pOutputWriteEveryAmountE, row++, 1, 1, 1);
    addVerticalSpacer(g, row, 0);
    m_pOutputTabWidget->addTab(t, QString());

    t = m_pOutputParametersTab = page("m_pOutputParametersTab");
    gridLayout_17 = grid(t, "gridLayout_17");
    gridLayout_17->setContentsMargins(0, 0, 0, 0);
    m_pOutputParametersTable = table(t, "m_pOutputParametersTable", focus, 2);
    m_pOutputParametersTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pOutputParametersTable->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pOutputParametersTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pOutputParametersTable->horizontalHeader()->setSortIndicatorShown(false);
    gridLayout_17->addWidget(m_pOutputParametersTable, 0, 0, 1, 2);
    gridLayout_17->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pAddOutputParameterB = iconButton(t, "m_pAddOutputParameterB", ":/Icons/200-add.png", false, 28);
    gridLayout_17->addWidget(m_pAddOutputParameterB, 1, 1, 1, 1);
    m_pOutputTabWidget->addTab(t, QString());

    t = m_pOutputScopeTab = page("m_pOutputScopeTab");
    gridLayout_20 = grid(t, "gridLayout_20");
    gridLayout_20->setContentsMargins(0, 0, 0, 0);
    m_pOutputScopeTable = table(t, "m_pOutputScopeTable", focus, 2);
    dropTable(m_pOutputScopeTable);
    m_pOutputScopeTable->horizontalHeader()->setSortIndicatorShown(true);
    gridLayout_20->addWidget(m_pOutputScopeTable, 0, 0, 1, 6);
    gridLayout_20->addItem(horizontalSpacer(), 1, 0, 1, 3);
    m_pMoveOutputScopeDownB = iconButton(t, "m_pMoveOutputScopeDownB", ":/Icons/down.png", false, 28);
    gridLayout_20->addWidget(m_pMoveOutputScopeDownB, 1, 3, 1, 1);
    m_pMoveOutputScopeUpB = iconButton(t, "m_pMoveOutputScopeUpB", ":/Icons/up.png", false, 28);
    gridLayout_20->addWidget(m_pMoveOutputScopeUpB, 1, 4, 1, 1);
    m_pAddOutputGlobalScopeB = iconButton(t, "m_pAddOutputGlobalScopeB", ":/Icons/globaladd.png", false, 28);
    gridLayout_20->addWidget(m_pAddOutputGlobalScopeB, 1, 5, 1, 1);
    m_pOutputTabWidget->addTab(t, QString());

    gridLayout_18->addWidget(m_pOutputTabWidget, 1, 0, 1, 1);
    m_pToolBox->addItem(p, icon(":/Icons/save.png"), QString());
}

void Ui_CSolverDataDock::setupLog(FocusChainRef focus)
{
    using namespace solverdockform;
    QWidget* p = m_pLog = page("m_pLog");
    gridLayout_14 = grid(p, "gridLayout_14");
    gridLayout_14->setContentsMargins(4, -1, 4, -1);
    gridLayout_11 = grid("gridLayout_11");
    m_pLogFileTable = table(p, "m_pLogFileTable", focus, 1);
    m_pLogFileTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_pLogFileTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pLogFileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pLogFileTable->horizontalHeader()->setSortIndicatorShown(true);
    gridLayout_11->addWidget(m_pLogFileTable, 0, 0, 1, 3);
    gridLayout_11->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pRemoveLogFileB = iconButton(p, "m_pRemoveLogFileB", ":/Icons/201-minus.png", false, 28);
    gridLayout_11->addWidget(m_pRemoveLogFileB, 1, 1, 1, 1);
    m_pAddLogFileB = iconButton(p, "m_pAddLogFileB", ":/Icons/200-add.png", false, 28);
    gridLayout_11->addWidget(m_pAddLogFileB, 1, 2, 1, 1);
    gridLayout_14->addLayout(gridLayout_11, 0, 0, 1, 1);

    m_pLogTabWidget = new QTabWidget(p);
    m_pLogTabWidget->setObjectName(QString::fromUtf8("m_pLogTabWidget"));
    QWidget* t = m_pLogDataTab = page("m_pLogDataTab");
    gridLayout_12 = grid(t, "gridLayout_12");
    gridLayout_12->setContentsMargins(0, 0, 0, 0);
    m_pLogWriteEveryT = newLabel(t, "m_pLogWriteEveryT");
    gridLayout_12->addWidget(m_pLogWriteEveryT, 0, 0, 1, 1);
    m_pLogWriteEveryStepCB = radio(t, "m_pLogWriteEveryStepCB", focus, true);
    gridLayout_12->addWidget(m_pLogWriteEveryStepCB, 0, 1, 1, 1);
    m_pLogWriteEveryIterationCB = radio(t, "m_pLogWriteEveryIterationCB", focus, false);
    gridLayout_12->addWidget(m_pLogWriteEveryIterationCB, 1, 1, 1, 1);
    m_pLogWriteEveryCycleCB = radio(t, "m_pLogWriteEveryCycleCB", focus, false);
    gridLayout_12->addWidget(m_pLogWriteEveryCycleCB, 2, 1, 1, 1);
    addVerticalSpacer(gridLayout_12, 3, 0);
    m_pLogTabWidget->addTab(t, QString());

    t = m_pLogParametersTab = page("m_pLogParametersTab");
    gridLayout_13 = grid(t, "gridLayout_13");
    gridLayout_13->setContentsMargins(0, 0, 0, 0);
    m_pLogParameterTable = table(t, "m_pLogParameterTable", focus, 2);
    dropTable(m_pLogParameterTable);
    m_pLogParameterTable->horizontalHeader()->setDefaultSectionSize(100);
    gridLayout_13->addWidget(m_pLogParameterTable, 0, 0, 1, 4);
    gridLayout_13->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pMoveLogParameterDownB = iconButton(t, "m_pMoveLogParameterDownB", ":/Icons/down.png", false, 28);
    gridLayout_13->addWidget(m_pMoveLogParameterDownB, 1, 1, 1, 1);
    m_pMoveLogParameterUpB = iconButton(t, "m_pMoveLogParameterUpB", ":/Icons/up.png", false, 28);
    gridLayout_13->addWidget(m_pMoveLogParameterUpB, 1, 2, 1, 1);
    m_pAddGlobalLogScopeB = iconButton(t, "m_pAddGlobalLogScopeB", ":/Icons/globaladd.png", false, 28);
    gridLayout_13->addWidget(m_pAddGlobalLogScopeB, 1, 3, 1, 1);
    m_pLogTabWidget->addTab(t, QString());

    gridLayout_14->addWidget(m_pLogTabWidget, 1, 0, 1, 1);
    m_pToolBox->addItem(p, icon(":/Icons/log.png"), QString());
}
