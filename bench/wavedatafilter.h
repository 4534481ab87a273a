// A data filter of generated samples for the analysis benchmarks: value
// (sample i, id c) is a sine wave of its own frequency and offset per id.
#pragma once

#include "simulation/filters/datafiltermanager.h"
#include "simulation/internal/plaindatafilter.h"

#include <QVector>

#include <cmath>
#include <vector>

class CWaveDataFilter : public CPlainDataFilter
{
public:
    static double value(qint64 i, int c) { return std::sin(double(i) * 0.001 * (c + 1)) * 1000.0 + c; }

    // Registers itself with the filter manager, which owns it from then on.
    CWaveDataFilter(DataFilterType_e kind, qint64 samples, int ids) : CPlainDataFilter(kind, -1, -1, -1), m_values(ids)
    {
        for (int c = 0; c < ids; ++c) {
            m_values[c].resize(samples);
            for (qint64 i = 0; i < samples; ++i)
                m_values[c][i] = value(i, c);
        }
        setSampleCount(samples);
        applyFilter(-1, false);
        DataFilterManager()->addDataFilter(this);
    }
    QVector<qint64> getDataIdList() const override
    {
        QVector<qint64> ids;
        for (int c = 0; c < int(m_values.size()); ++c)
            ids.append(c);
        return ids;
    }
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override { return m_values[dataId][sampleIndex]; }
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override
    {
        return collectSampleData(dataId, range, visibleOnly);
    }
    using CDataFilter::getSampleData;

private:
    std::vector<QVector<double>> m_values;
};
