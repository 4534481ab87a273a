// The application themes: per theme (index = preference "GUI.Theme") its
// style-sheet resource and its text, hover and mark colours (the chart theme
// that goes with it is the analysis windows': analysis/chartthemes.h). Built
// on first use, never changed afterwards.
#pragma once

#include <QColor>
#include <QStringList>
#include <QVector>

// Style-sheet resource per theme; the empty name keeps the window's own sheet.
const QStringList& getThemeFileNameList();
const QVector<QColor>& getThemeTextColorList();
const QVector<QColor>& getThemeHoverColorList();
const QVector<QColor>& getThemeMarkColorList();
