// The application themes: per theme (index = preference "GUI.Theme") its
// style-sheet resource, text, hover and mark colours and the chart theme that
// goes with it. Built on first use, never changed afterwards.
#pragma once

#include <QColor>
#include <QStringList>
#include <QVector>
#include <QtCharts/QChart>

// Style-sheet resource per theme; the empty name keeps the window's own sheet.
const QStringList& getThemeFileNameList();
const QVector<QColor>& getThemeTextColorList();
const QVector<QColor>& getThemeHoverColorList();
const QVector<QColor>& getThemeMarkColorList();
const QVector<QtCharts::QChart::ChartTheme>& getThemeChartThemeList();
