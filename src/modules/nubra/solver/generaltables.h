// The option tables of the general, execution and physical-model choices of
// the Nubra solver settings: input-file modes, wall functions, crop-method
// texts, surface cutting, force-overlap methods, cutoffs, physical models and
// the zone chimera mode.
//
// Every choice is stored as an integer value. A value list gives the values
// offered, in the order offered; the name lists (texts shown, input-file
// words) are indexed by the value itself, never by the position in the value
// list. The getters return the one shared table unless they say otherwise.
#pragma once

#include <QStringList>
#include <QVector>

const QStringList& getInputFileModeName();
// Copies.
QVector<int> getWallFunctionValueList();
QStringList getWallFunctionDisplayNameList();
// The words begin with a blank: they follow the wall word "noslip" directly.
QStringList getWallFunctionNameList();
QStringList getCropMethodText();
const QStringList& getSurfaceCutNameList();
const QStringList& getSurfaceCutDisplayNameList();
const QStringList& getOverlapMethodNameList();
const QStringList& getOverlapMethodNameInFileList();
const QVector<int>& getCutoffValueList();
const QStringList& getCutoffNameInFileList();
const QVector<int>& getPhysicalModelValueList();
// The prefixes end in a point ("spg.").
const QStringList& getPhysicalModelPrefix();
const QStringList& getPhysicalModelNameList();
const QVector<int>& getChimeraModeValueList();
const QStringList& getChimeraModeDisplayNameList();
const QStringList& getChimeraModeNameList();
