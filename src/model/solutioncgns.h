// CSolutionCGNS holds one scalar field of an unstructured CGNS zone, one
// double per vertex, read on first access through the memory manager and
// freed again under memory pressure.
#pragma once

#include "model/unstructredsolution.h"

#include <atomic>
#include <mutex>

class CSolutionCGNS : public CUnstructredSolution
{
public:
    CSolutionCGNS();
    ~CSolutionCGNS() override;

    double getScalar(const long long& index) override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalarFromGrid(const long long& index, IGrid* grid) override;
    bool allocateMemory(long long count) override;
    void copyData(int* values, long long count) override;
    double* getDoubleData() override;
    float* getFloatData() override;
    void clearExtraData() override;

    virtual QString getFieldName() const { return m_fieldName; }
    virtual void setFieldName(const QString& name) { m_fieldName = name; }
    virtual void copyData(double* values, long long count);
    long long MemoryUsage() const override;
    long long MemoryRequired() const override;
    int Load() override;
    virtual int Load(IGrid* grid);
    void FreeMemory() override;

    // Number of values held; 0 when nothing is loaded.
    long long getValueCount() const { return m_valueCount; }

private:
    // Loads through the memory manager (so the byte account stays right),
    // with the grid as the reader's help when one is given.
    bool ensureLoaded(IGrid* grid);
    void freeArrays();

    double* m_values = nullptr;
    float* m_floatCopy = nullptr;
    std::atomic<long long> m_valueCount{0};
    std::atomic<bool> m_loaded{false};
    QString m_fieldName;
    std::mutex m_loadMutex;
    std::mutex m_convertMutex;
    IGrid* m_loadGrid = nullptr;
};
