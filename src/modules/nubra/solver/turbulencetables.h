// The option tables of the Nubra turbulence settings: turbulence models, the
// hybrid RANS-LES models each model allows, the PANS f_k method, subgrid
// length, zonal turbulence, grid length scale, hybrid shield, turbulence
// filter, turbulence order and scheme. Name lists are indexed by the value.
#pragma once

#include "modules/nubra/solver/nubraenums.h"

#include <QStringList>
#include <QVector>

const QVector<int>& getTurbModelValueList();
const QStringList& getTurbModelNameList();
const QStringList& getTurbModelDisplayNameList();
// A new list of the hybrid values the model allows: 0, 1 for TNT; 0, 2, 3, 4
// for SST; 0 alone for every other value.
QVector<int> getHybridModelValueList(TurbulenceModel_e model);
const QStringList& getHybridModelDisplayNameList();
const QStringList& getHybridModelNameList();
const QVector<int>& getFkMethodValueList();
const QStringList& getFkMethodDisplayNameList();
const QStringList& getFkMethodNameList();
const QVector<int>& getSGSLengthValueList();
const QStringList& getSGSLengthDisplayNameList();
const QStringList& getSGSLengthNameList();
const QVector<int>& getZonalTurbulenceValueList();
const QStringList& getZonalTurbulenceDisplayNameList();
const QStringList& getZonalTurbulenceNameList();
const QVector<int>& getGridLengthScaleValueList();
const QStringList& getGridLengthScaleDisplayNameList();
const QStringList& getGridLengthScaleNameList();
const QVector<int>& getGISShieldValueList();
const QStringList& getGISShieldDisplayNameList();
const QStringList& getGISShieldNameList();
const QVector<int>& getTurbFilterValueList();
const QStringList& getTurbFilterNameList();
const QVector<int>& getTurbOrderValueList();
const QStringList& getTurbOrderNameList();
// Suffixes with their own leading point; first order has none.
const QStringList& getTurbOrderNameInFileList();
const QVector<int>& getTurbSchemeValueList();
const QStringList& getTurbSchemeNameList();
