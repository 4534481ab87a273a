// The chart theme of each application theme.

#include "analysis/chartthemes.h"

// Four chart themes by application theme index: 0 and 3 are light, 1 and 2 are dark.
const QVector<QtCharts::QChart::ChartTheme>& getThemeChartThemeList()
{
    using QtCharts::QChart;
    static const QVector<QChart::ChartTheme> list = {QChart::ChartThemeLight, QChart::ChartThemeDark,
                                                     QChart::ChartThemeDark, QChart::ChartThemeLight};
    return list;
}
