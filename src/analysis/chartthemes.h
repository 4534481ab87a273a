// The chart theme that goes with each application theme (index = preference
// "GUI.Theme"), beside the theme tables of core/themelists.h. Built on first
// use, never changed afterwards.
#pragma once

#include <QVector>
#include <QtCharts/QChart>

const QVector<QtCharts::QChart::ChartTheme>& getThemeChartThemeList();
