// CUnstructredSolution is the base of solutions that hold one value per
// vertex of an unstructured zone: the file list and the two integers that
// locate the values, the value count and the per-component ranges.
#pragma once

#include "model/solution.h"

#include <QStringList>

#include <atomic>

class CUnstructredSolution : public ISolution
{
public:
    CUnstructredSolution();
    ~CUnstructredSolution() override = 0;

    QString getFileName() const override { return m_name; }
    long long getFileIndex() const override { return m_first; }
    long long getSolutionIndex() const override { return m_second; }
    long long getSolutionId() const override { return m_solutionId; }
    void setSolutionId(long long id) override { m_solutionId = id; }
    Precision_e getPrecision() const override { return m_precision; }
    QPair<double, double> getRange(Axis_e axis, bool compute) override;
    void setRange(Axis_e axis, double min, double max) override;

    virtual void setData(const QStringList& files, const QString& name, const long long& first,
                         const long long& second);
    virtual QStringList getFileNameList() const { return m_fileList; }
    virtual double getScalarFromGrid(const long long& index, IGrid* grid) = 0;
    virtual long long getDataAmount() const { return m_dataAmount; }
    virtual void setDataAmount(long long amount) { m_dataAmount = amount; }

protected:
    long long m_solutionId = -1;
    QString m_name;
    QStringList m_fileList;
    long long m_first = 0;
    long long m_second = 0;
    // Read by the memory manager on other threads.
    std::atomic<long long> m_dataAmount{0};
    Precision_e m_precision = PRECISION_DOUBLE;
    QPair<double, double> m_range[3];
};
