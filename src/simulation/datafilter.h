// CDataFilter is the base of the analysis data filters: a property pack that
// samples one simulation. This form carries the filter's kind, its simulation
// and its point-valued properties; the kinds add their own settings.
#pragma once

#include "core/datapack.h"
#include "core/dvector3d.h"

// The kinds of data filters, by their stored numbers.
enum DataFilterType_e : qint64
{
    DATAFILTER_COORDINATE_LINE = 0,
    DATAFILTER_PLANE_INTERSECT = 1,
    DATAFILTER_INTERSECT_LINE = 2,
    DATAFILTER_FLUX = 3,
    DATAFILTER_FORCE_DISTRIBUTION = 4,
    DATAFILTER_FORCE_INTEGRATION = 5,
    DATAFILTER_TABULAR = 6,
    DATAFILTER_SOLUTION = 7,
    DATAFILTER_TIME_HISTORY = 8
};

class CDataFilter : public CDataPack
{
public:
    CDataFilter(DataFilterType_e type, qint64 simulationId);
    ~CDataFilter() override;

    DataFilterType_e getDataFilterType() const { return m_eType; }
    qint64 getSimulationId() const { return m_nSimulationId; }

    // The "Value" of a point property; (999999, 999999, 999999) when unset.
    void setPropertyPointValue(const QString& property, const DVector3D& value);
    DVector3D getPropertyPointValue(const QString& property) const;

private:
    DataFilterType_e m_eType;
    qint64 m_nSimulationId;
};
