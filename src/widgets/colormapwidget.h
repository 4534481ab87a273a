// A small stand-alone legend: a title above a vertical colour bar of one of
// the built-in colour tables, with the range's maximum beside the top of the
// bar and its minimum beside the bottom. It only shows what it is given.
#pragma once

#include "colormap/colormap.h"

#include <QPointF>
#include <QString>
#include <QWidget>

namespace Ui {
class CColormapWidget;
}

class CColormapWidget : public QWidget
{
    Q_OBJECT

public:
    // Shows "HSV", the title "Title" and the range (0, 1).
    explicit CColormapWidget(QWidget* parent = nullptr);
    ~CColormapWidget() override;

    // The colour bar of the table, its maximum colour at the top.
    void setColormap(ColormapName_e name);
    void setTitle(QString title);
    // x = minimum, y = maximum, each shown with 6 significant digits.
    void setRange(const QPointF& range);
    // Shows the two texts as they stand.
    void setRange(QString minimum, QString maximum);

private:
    Ui::CColormapWidget* ui;
};
