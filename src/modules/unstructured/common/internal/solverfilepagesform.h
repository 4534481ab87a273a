// Hands the file pages' widgets of a solver dock's form to the shared file
// page logic. The Selka and Dravo forms name these widgets alike.
#pragma once

#include "modules/unstructured/common/solverfilepages.h"

#include <QCoreApplication>
#include <QVector>

namespace solverfilepagesform {

template <class Form>
void bind(CSolverFilePages& pages, Form* ui, const char* context, const QVector<int>& fileFormatValues,
          const QVector<int>& tableTypeValues)
{
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    pages.setPage(CSolverFilePages::Output,
                  {ui->m_pOutputFilesTable, ui->m_pOutputTabWidget, ui->m_pOutputParametersTable});
    pages.setPage(CSolverFilePages::Log, {ui->m_pLogFilesTable, ui->m_pLogTabWidget, ui->m_pLogParametersTable});
    pages.setPage(CSolverFilePages::Table,
                  {ui->m_pTableFilesTable, ui->m_pTableTabWidget, ui->m_pTableParametersTable});
    CSolverFilePages::DataWidgets w;
    w.outputWriteInterval = ui->m_pOutputWriteIntervalE;
    w.outputPositionStamp = ui->m_pOutputPositionStampCB;
    w.outputFileFormat = ui->m_pOutputFileFormatCB;
    w.tableWriteInterval = ui->m_pTableWriteIntervalE;
    w.tablePositionStamp = ui->m_pTablePositionStampCB;
    w.tableShape = ui->m_pTableShapeCB;
    w.tableType = ui->m_pTableTypeCB;
    QLineEdit* const points[6] = {ui->m_pStartingPointXE, ui->m_pStartingPointYE, ui->m_pStartingPointZE,
                                  ui->m_pEndPointXE,      ui->m_pEndPointYE,      ui->m_pEndPointZE};
    for (int i = 0; i < 6; ++i)
        w.points[i] = points[i];
    w.bcName = ui->m_pBCNameE;
    w.logWriteInterval = ui->m_pLogWriteIntervalCB;
    w.logWriteToTerminal = ui->m_pLogWriteToTerminalCB;
    CSolverFilePages::TableTypeWidgets& t = w.typeWidgets;
    t.points = {ui->m_pStartingPointXE, ui->m_pStartingPointYE, ui->m_pStartingPointZE,
                ui->m_pEndPointXE,      ui->m_pEndPointYE,      ui->m_pEndPointZE,
                ui->m_pTableXT,         ui->m_pTableYT,         ui->m_pTableZT};
    t.startingPoint = ui->m_pStartingPointT;
    t.endPoint = ui->m_pEndPointT;
    t.bcName = {ui->m_pBCNameT, ui->m_pBCNameE};
    t.startingText = tr("Starting Point");
    t.endText = tr("End Point");
    t.pointText = tr("Point");
    t.normalText = tr("Normal");
    w.fileFormatValues = fileFormatValues;
    w.tableTypeValues = tableTypeValues;
    pages.setDataWidgets(w);
}

} // namespace solverfilepagesform
