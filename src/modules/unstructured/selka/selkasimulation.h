// CSelkaSimulation is the case document of the unstructured solver Selka:
// blocks (CUnsBlock) and log items (CSelkaLogItem) and the solver settings
// (CSelkaSolver). The unstructured CGNS document is a Selka document of its
// own type.
#pragma once

#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/common/unstructuredsimulation.h"

#include <QDateTime>

#include <functional>

class QTextStream;

class CSelkaSimulation : public CUnstructuredSimulation
{
public:
    explicit CSelkaSimulation(qint64 simulationType = 2);
    ~CSelkaSimulation() override;

    CUnstructuredSolverSettings& getSolverSettings() override;
    const CUnstructuredSolverSettings& getSolverSettings() const override;
    CSelkaSolver& getSelkaSolver();

    // Writes the Selka input file. An empty name takes "selka_input" in the
    // case's folder, or asks the user without one (false when cancelled). The
    // file is replaced only when the whole text was written: a failure leaves
    // an existing file as it was, shows why (except when the settings' case
    // is gone) and returns false; showSuccess confirms a written file.
    bool exportInputFile(const QString& fileName, bool showSuccess) override;
    // The whole input file: header, path definitions, parallel block, the
    // solver settings' sections and the blocks' sections. False when the
    // settings name no simulation; the blocks are then left out.
    bool exportInputFile(QTextStream& stream) override;
    // The instruction file of a running Selka solver.
    static QString instructionFile() { return QStringLiteral("selka.ins"); }
    QString instructionFileName() const override { return instructionFile(); }

    // The clock of the header's "Created on" line and the version it names;
    // tests fix both so that a whole file can be compared. An empty clock
    // restores the system clock, an empty version the application's.
    static void setInputFileClock(const std::function<QDateTime()>& clock);
    static void setInputFileVersion(const QString& version);

protected:
    CItem* newBlock() const override;
    CItem* newLogItem() const override;
    QString importNameSuffix() const override;

private:
    CSelkaSolver m_solver;
};
