// Process-wide name lists that give the application one vocabulary, and the
// icons of the analysis kinds and variable positions; each list is built on
// first use and never changes afterwards.
#pragma once

#include "core/coreenums.h"

#include <QIcon>
#include <QStringList>

// Names of the data-filter kinds, index = DataFilterType_e (kind 7 is unnamed).
QStringList getDataFilterNameList();
// Names of the analysis categories: 0 "Table", 1 "Plot", 2 empty.
QStringList getAnalyzeCategoryNameList();
// Names of the analysis-item kinds, index = AnalyzeItem_e.
QStringList getAnalyzeItemNameList();
// Chart theme names, index = QChart::ChartTheme value.
QStringList getTheme2DNameList();
QStringList getTheme3DNameList();
const QStringList& getPlotXAxisNameList();
const QStringList& getPromptQuestionList();
// Names of the 3D-view operations, index = Accelerator_e.
const QStringList& getAcceleratorTypeNameList();
// "Imin" ... "Kmax", index = Face_e.
const QStringList& getFaceNameList();
// "Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan", index = phantom shape kind.
const QStringList& PhantomTypeNameList();

// The names of the 18 built-in colormaps in table order; a name's position is
// its ColormapName_e value.
const QStringList& getColormapNameList();

// Icons from the compiled-in resources; values without an icon give an empty icon.
QIcon getAnalyzeCategoryIcon(long long category);
QIcon getAnalyzeItemIcon(long long kind);
QIcon getVariablePositionIcon(VariablePosition_e position);
// The category of an analysis-item kind: 0 table, 1 plot, 2 (empty) for unknown kinds.
long long getAnalyzeItemCategory(long long kind);
