// The index-range grids of the Nubra item forms: a "Start" and an "End"
// caption over one row per direction, each row a caption, a start spin box,
// a two-handle range slider and an end spin box.
#pragma once

class CRangeSlider;
class QGridLayout;
class QLabel;
class QSpinBox;
class QWidget;

struct SRangeRow
{
    QLabel* caption = nullptr;
    QSpinBox* start = nullptr;
    CRangeSlider* slider = nullptr;
    QSpinBox* end = nullptr;
};

// The grid, named, with the two captions in its row 0 (columns 1 and 3).
QGridLayout* rangeGrid(QWidget* parent, const char* name, const char* startName, QLabel*& startCaption,
                       const char* endName, QLabel*& endCaption);
// One direction in the grid's row: caption (column 0), start (1), slider (2),
// end (3); the spin boxes at least minimumWidth wide (0: no minimum).
SRangeRow rangeRow(QGridLayout* grid, QWidget* parent, int row, const char* caption, const char* start,
                   const char* slider, const char* end, int minimumWidth);
