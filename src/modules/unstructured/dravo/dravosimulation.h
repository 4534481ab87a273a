// CDravoSimulation is the case document of the unstructured solver Dravo:
// blocks (CDravoUnsBlock) and log items (CDravoLogItem) with the solver
// settings (CDravoSolver).
#pragma once

#include "modules/unstructured/dravo/dravosolver.h"
#include "modules/unstructured/common/unstructuredsimulation.h"

#include <QDateTime>

#include <functional>

class QTextStream;

class CDravoSimulation : public CUnstructuredSimulation
{
public:
    CDravoSimulation();
    ~CDravoSimulation() override;

    CUnstructuredSolverSettings& getSolverSettings() override;
    const CUnstructuredSolverSettings& getSolverSettings() const override;
    CDravoSolver& getDravoSolver();
    const CDravoSolver& getDravoSolver() const;

    // Writes the Dravo input file. An empty name means "dravo_input" in the
    // case's folder, or asks for one when the case has none (false when the
    // user cancels). The file is replaced only when the whole text was
    // written: any failure leaves the previous file as it was and returns
    // false; failures to open or to write are shown in a message box, the
    // success too when showMessage is set.
    bool exportInputFile(const QString& fileName, bool showMessage) override;
    // The whole input file: header, parallel section, solver sections and
    // the blocks' sections. False, after the header and the parallel
    // section, when the settings' simulation is not registered.
    bool exportInputFile(QTextStream& stream) override;
    // The instruction file of a running Dravo solver.
    static QString instructionFile() { return QStringLiteral("dravo.ins"); }
    QString instructionFileName() const override { return instructionFile(); }

    // The version and the clock that the input file's header names; the
    // application's version and the local time unless set (empty / null).
    static void setInputFileHeader(const QString& version, const std::function<QDateTime()>& clock);

    // Builds the case from the "Directory" setting: a CGNS file, or a
    // folder whose first layout file (name order) names the grid files;
    // blocks and BCs from the grid file, the layout's time level and
    // solutions. False, after saying why (except for an empty setting),
    // when there is nothing to read.
    bool readDravoUnstructuredBlockData();

protected:
    CItem* newBlock() const override;
    CItem* newLogItem() const override;
    QString importNameSuffix() const override;

private:
    CDravoSolver m_solver;
};
