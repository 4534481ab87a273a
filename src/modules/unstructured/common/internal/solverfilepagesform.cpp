// Ui::CSolverFilePagesForm: the Output, Table and Log pages of the solver
// dock forms, their texts and their hand-over to the file page logic.
#include "modules/unstructured/common/internal/solverfilepagesform.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/common/internal/solverdockform.h"
#include "modules/unstructured/common/solverfilepages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QToolBox>

using namespace solverdockform;

namespace Ui {

namespace {

template <typename T>
T* namedPage(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The widgets of a file page that the form keeps.
struct SPageFields
{
    CTableWidget*& files;
    QPushButton*& remove;
    QPushButton*& add;
    QTabWidget*& tabs;
    QWidget*& dataTab;
    QWidget*& parameterTab;
    CTableWidget*& parameters;
    QPushButton*& addParameter;
};

// Builds the file page with the layouts' names and widgets' object names,
// the widgets into the fields; returns the Data tab's grid.
QGridLayout* buildFilePage(QWidget* page, const char* const layouts[4], const char* const widgets[8],
                           bool singleSelection, const SPageFields& fields, SFilePage& built)
{
    const char* const names[12] = {layouts[0], layouts[1], widgets[0], widgets[1], widgets[2], widgets[3],
                                   widgets[4], layouts[2], widgets[5], layouts[3], widgets[6], widgets[7]};
    built = makeFilePage(page, names, singleSelection);
    fields.files = built.files;
    fields.remove = built.remove;
    fields.add = built.add;
    fields.tabs = built.tabs;
    fields.dataTab = built.dataTab;
    fields.parameterTab = built.parameterTab;
    fields.parameters = built.parameters;
    fields.addParameter = built.addParameter;
    return built.dataGrid;
}

} // namespace

void CSolverFilePagesForm::setupOutputPage(QToolBox* toolBox, const SPageLayoutNames& names)
{
    const char* layouts[4] = {names.page, names.list, names.data, names.parameters};
    m_pOutputPage = namedPage(new QWidget(), "m_pOutputPage");
    const char* const widgets[8] = {"m_pOutputFilesTable", "m_pRemoveOutputFileB", "m_pAddOutputFileB",
                                    "m_pOutputTabWidget",  "tab",                  "tab_2",
                                    "m_pOutputParametersTable", "m_pAddOutputParameterB"};
    SFilePage output;
    QGridLayout* data = buildFilePage(m_pOutputPage, layouts, widgets, true,
                                      {m_pOutputFilesTable, m_pRemoveOutputFileB, m_pAddOutputFileB,
                                       m_pOutputTabWidget, tab, tab_2, m_pOutputParametersTable,
                                       m_pAddOutputParameterB},
                                      output);
    m_pOutputWriteIntervalT = makeLabel(tab, "m_pOutputWriteIntervalT");
    data->addWidget(m_pOutputWriteIntervalT, 0, 0);
    m_pOutputWriteIntervalE = makeSpin(tab, "m_pOutputWriteIntervalE", 1, 1000000);
    data->addWidget(m_pOutputWriteIntervalE, 0, 1);
    m_pOutputPositionStampT = makeLabel(tab, "m_pOutputPositionStampT");
    data->addWidget(m_pOutputPositionStampT, 1, 0);
    m_pOutputPositionStampCB = makeCombo(tab, "m_pOutputPositionStampCB", 2);
    data->addWidget(m_pOutputPositionStampCB, 1, 1);
    m_pOutputFileFormatT = makeLabel(tab, "m_pOutputFileFormatT");
    data->addWidget(m_pOutputFileFormatT, 2, 0);
    m_pOutputFileFormatCB = makeCombo(tab, "m_pOutputFileFormatCB");
    data->addWidget(m_pOutputFileFormatCB, 2, 1);
    data->addItem(verticalSpacer(), 3, 0);
    addFileTabs(output);
    toolBox->addItem(m_pOutputPage, QIcon(QStringLiteral(":/Icons/save.png")), QString());
}

void CSolverFilePagesForm::setupTablePage(QToolBox* toolBox, const SPageLayoutNames& names)
{
    const char* layouts[4] = {names.page, names.list, names.data, names.parameters};
    Table = namedPage(new QWidget(), "Table");
    const char* const widgets[8] = {"m_pTableFilesTable", "m_pRemoveTableFileB", "m_pAddTableFileB",
                                    "m_pTableTabWidget",  "tab_9",               "tab_10",
                                    "m_pTableParametersTable", "m_pAddTableParameterB"};
    SFilePage table;
    QGridLayout* data = buildFilePage(Table, layouts, widgets, true,
                                      {m_pTableFilesTable, m_pRemoveTableFileB, m_pAddTableFileB, m_pTableTabWidget,
                                       tab_9, tab_10, m_pTableParametersTable, m_pAddTableParameterB},
                                      table);
    QWidget* t = tab_9;
    m_pTableWriteIntervalT = makeLabel(t, "m_pTableWriteIntervalT");
    data->addWidget(m_pTableWriteIntervalT, 0, 0);
    m_pTableWriteIntervalE = makeSpin(t, "m_pTableWriteIntervalE", 1, 1000000);
    data->addWidget(m_pTableWriteIntervalE, 0, 3);
    m_pTablePositionStampT = makeLabel(t, "m_pTablePositionStampT");
    data->addWidget(m_pTablePositionStampT, 1, 0);
    m_pTablePositionStampCB = makeCombo(t, "m_pTablePositionStampCB", 2);
    data->addWidget(m_pTablePositionStampCB, 1, 3);
    m_pTableShapeT = makeLabel(t, "m_pTableShapeT");
    data->addWidget(m_pTableShapeT, 2, 0);
    m_pTableShapeCB = makeCombo(t, "m_pTableShapeCB", 2);
    data->addWidget(m_pTableShapeCB, 2, 3);
    m_pTableTypeT = makeLabel(t, "m_pTableTypeT");
    data->addWidget(m_pTableTypeT, 3, 0);
    m_pTableTypeCB = makeCombo(t, "m_pTableTypeCB", 3);
    data->addWidget(m_pTableTypeCB, 3, 3);
    m_pTableYT = makeLabel(t, "m_pTableYT");
    m_pTableXT = makeLabel(t, "m_pTableXT");
    m_pTableZT = makeLabel(t, "m_pTableZT");
    int column = 2;
    for (QLabel* heading : {m_pTableYT, m_pTableXT, m_pTableZT}) {
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        data->addWidget(heading, 4, column++);
    }
    m_pStartingPointT = makeLabel(t, "m_pStartingPointT");
    data->addWidget(m_pStartingPointT, 5, 0);
    m_pEndPointT = makeLabel(t, "m_pEndPointT");
    data->addWidget(m_pEndPointT, 6, 0);
    CLineEdit** pointEdits[] = {&m_pStartingPointXE, &m_pStartingPointYE, &m_pStartingPointZE,
                                &m_pEndPointXE,      &m_pEndPointYE,      &m_pEndPointZE};
    const char* const pointNames[] = {"m_pStartingPointXE", "m_pStartingPointYE", "m_pStartingPointZE",
                                      "m_pEndPointXE",      "m_pEndPointYE",      "m_pEndPointZE"};
    for (int i = 0; i < 6; ++i) {
        *pointEdits[i] = makeReal(t, pointNames[i]);
        (*pointEdits[i])->setClearButtonEnabled(true);
        data->addWidget(*pointEdits[i], 5 + i / 3, 2 + i % 3);
    }
    m_pBCNameT = makeLabel(t, "m_pBCNameT");
    data->addWidget(m_pBCNameT, 7, 0);
    m_pBCNameE = makeEdit(t, "m_pBCNameE");
    data->addWidget(m_pBCNameE, 7, 2, 1, 3);
    data->addItem(verticalSpacer(), 8, 3);
    addFileTabs(table);
    toolBox->addItem(Table, QIcon(QStringLiteral(":/Icons/customtable.png")), QString());
}

void CSolverFilePagesForm::setupLogPage(QToolBox* toolBox, const SPageLayoutNames& names)
{
    const char* layouts[4] = {names.page, names.list, names.data, names.parameters};
    m_pLogPage = namedPage(new QWidget(), "m_pLogPage");
    const char* const widgets[8] = {"m_pLogFilesTable", "m_pRemoveLogFileB", "m_pAddLogFileB",
                                    "m_pLogTabWidget",  "tab_3",             "tab_4",
                                    "m_pLogParametersTable", "m_pAddLogParameterB"};
    SFilePage log;
    QGridLayout* data = buildFilePage(m_pLogPage, layouts, widgets, false,
                                      {m_pLogFilesTable, m_pRemoveLogFileB, m_pAddLogFileB, m_pLogTabWidget, tab_3,
                                       tab_4, m_pLogParametersTable, m_pAddLogParameterB},
                                      log);
    m_pLogWriteIntervalT = makeLabel(tab_3, "m_pLogWriteIntervalT");
    data->addWidget(m_pLogWriteIntervalT, 0, 0);
    m_pLogWriteIntervalCB = makeCombo(tab_3, "m_pLogWriteIntervalCB", 3);
    data->addWidget(m_pLogWriteIntervalCB, 0, 1);
    m_pLogWriteToTerminalT = makeLabel(tab_3, "m_pLogWriteToTerminalT");
    data->addWidget(m_pLogWriteToTerminalT, 1, 0);
    m_pLogWriteToTerminalCB = makeCombo(tab_3, "m_pLogWriteToTerminalCB", 2);
    data->addWidget(m_pLogWriteToTerminalCB, 1, 1);
    data->addItem(verticalSpacer(), 2, 0);
    addFileTabs(log);
    toolBox->addItem(m_pLogPage, QIcon(QStringLiteral(":/Icons/log.png")), QString());
}

void CSolverFilePagesForm::retranslateFilePages(QToolBox* toolBox, const char* context)
{
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    auto entries = [&](QComboBox* combo, std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* text : texts)
            combo->setItemText(i++, tr(text));
    };
    const QString byDefault = tr("Default");

    m_pOutputFilesTable->horizontalHeaderItem(0)->setText(tr("Output Files"));
    m_pRemoveOutputFileB->setToolTip(tr("Remove output file"));
    m_pAddOutputFileB->setToolTip(tr("Add output file"));
    m_pOutputWriteIntervalT->setText(tr("Write Interval"));
    m_pOutputPositionStampT->setText(tr("Position Stamp"));
    entries(m_pOutputPositionStampCB, {"Sequential", "Overwrite"});
    m_pOutputFileFormatT->setText(tr("File Format"));
    m_pAddOutputParameterB->setStatusTip(tr("Set output file parameters"));
    toolBox->setItemText(toolBox->indexOf(m_pOutputPage), tr("Output"));

    m_pTableFilesTable->horizontalHeaderItem(0)->setText(tr("Table Files"));
    m_pTableWriteIntervalT->setText(tr("Write Interval"));
    m_pTablePositionStampT->setText(tr("Position Stamp"));
    entries(m_pTablePositionStampCB, {"Sequential", "Overwrite"});
    m_pTableShapeT->setText(tr("Shape"));
    entries(m_pTableShapeCB, {"vertical", "horizontal"});
    m_pTableTypeT->setText(tr("Type"));
    entries(m_pTableTypeCB, {"ray", "plane.bc", "bc"});
    m_pTableYT->setText(tr("X"));
    m_pTableXT->setText(tr("Y"));
    m_pTableZT->setText(tr("Z"));
    m_pStartingPointT->setText(tr("Starting Point"));
    m_pEndPointT->setText(tr("Direction Vector "));
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_pStartingPointXE), static_cast<QLineEdit*>(m_pStartingPointYE),
                            static_cast<QLineEdit*>(m_pStartingPointZE), static_cast<QLineEdit*>(m_pEndPointXE),
                            static_cast<QLineEdit*>(m_pEndPointYE), static_cast<QLineEdit*>(m_pEndPointZE),
                            m_pBCNameE})
        edit->setPlaceholderText(byDefault);
    m_pBCNameT->setText(tr("BC Name"));
    m_pAddTableParameterB->setStatusTip(tr("Set table file parameters"));
    toolBox->setItemText(toolBox->indexOf(Table), tr("Table"));

    m_pLogFilesTable->horizontalHeaderItem(0)->setText(tr("Log Files"));
    m_pRemoveLogFileB->setToolTip(tr("Remove log file"));
    m_pAddLogFileB->setToolTip(tr("Add log file"));
    m_pLogWriteIntervalT->setText(tr("Write Interval"));
    entries(m_pLogWriteIntervalCB, {"Iteration", "Step", "Pos"});
    m_pLogWriteToTerminalT->setText(tr("Write To Terminal"));
    entries(m_pLogWriteToTerminalCB, {"No", "Yes"});
    m_pAddLogParameterB->setStatusTip(tr("Set log file parameters"));
    toolBox->setItemText(toolBox->indexOf(m_pLogPage), tr("Log"));

    for (CTableWidget* parameters : {m_pOutputParametersTable, m_pTableParametersTable, m_pLogParametersTable}) {
        parameters->horizontalHeaderItem(0)->setText(tr("Scope"));
        parameters->horizontalHeaderItem(1)->setText(tr("Parameter"));
        parameters->horizontalHeaderItem(2)->setText(tr("Description"));
    }
    for (QTabWidget* tabs : {m_pOutputTabWidget, m_pTableTabWidget, m_pLogTabWidget}) {
        tabs->setTabText(0, tr("Data"));
        tabs->setTabText(1, tr("Parameters"));
    }
}

void CSolverFilePagesForm::bindFilePages(CSolverFilePages& pages, const char* context,
                                         const QVector<int>& fileFormatValues,
                                         const QVector<int>& tableTypeValues) const
{
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    pages.setPage(CSolverFilePages::Output, {m_pOutputFilesTable, m_pOutputTabWidget, m_pOutputParametersTable});
    pages.setPage(CSolverFilePages::Log, {m_pLogFilesTable, m_pLogTabWidget, m_pLogParametersTable});
    pages.setPage(CSolverFilePages::Table, {m_pTableFilesTable, m_pTableTabWidget, m_pTableParametersTable});
    CSolverFilePages::DataWidgets w;
    w.outputWriteInterval = m_pOutputWriteIntervalE;
    w.outputPositionStamp = m_pOutputPositionStampCB;
    w.outputFileFormat = m_pOutputFileFormatCB;
    w.tableWriteInterval = m_pTableWriteIntervalE;
    w.tablePositionStamp = m_pTablePositionStampCB;
    w.tableShape = m_pTableShapeCB;
    w.tableType = m_pTableTypeCB;
    QLineEdit* const points[6] = {m_pStartingPointXE, m_pStartingPointYE, m_pStartingPointZE,
                                  m_pEndPointXE,      m_pEndPointYE,      m_pEndPointZE};
    for (int i = 0; i < 6; ++i)
        w.points[i] = points[i];
    w.bcName = m_pBCNameE;
    w.logWriteInterval = m_pLogWriteIntervalCB;
    w.logWriteToTerminal = m_pLogWriteToTerminalCB;
    CSolverFilePages::TableTypeWidgets& t = w.typeWidgets;
    t.points = {m_pStartingPointXE, m_pStartingPointYE, m_pStartingPointZE, m_pEndPointXE, m_pEndPointYE,
                m_pEndPointZE,      m_pTableXT,         m_pTableYT,         m_pTableZT};
    t.startingPoint = m_pStartingPointT;
    t.endPoint = m_pEndPointT;
    t.bcName = {m_pBCNameT, m_pBCNameE};
    t.startingText = tr("Starting Point");
    t.endText = tr("End Point");
    t.pointText = tr("Point");
    t.normalText = tr("Normal");
    w.fileFormatValues = fileFormatValues;
    w.tableTypeValues = tableTypeValues;
    pages.setDataWidgets(w);
}

} // namespace Ui
