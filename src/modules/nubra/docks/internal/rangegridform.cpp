// The index-range grids of the Nubra item forms.
#include "modules/nubra/docks/internal/rangegridform.h"

#include "widgets/rangeslider.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// Builds an index-range grid in steps: rangeGrid creates the layout with its captions in row 0,
// then each rangeRow call fills one further row. Rows therefore start at 1.
template <class W>
W* withName(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QGridLayout* rangeGrid(QWidget* parent, const char* name, const char* startName, QLabel*& startCaption,
                       const char* endName, QLabel*& endCaption)
{
    // The layout has no parent yet, so the caller must install it in a widget or another layout.
    // The labels belong to the given parent from the start.
    auto* grid = withName(new QGridLayout(), name);
    startCaption = withName(new QLabel(parent), startName);
    grid->addWidget(startCaption, 0, 1);
    endCaption = withName(new QLabel(parent), endName);
    grid->addWidget(endCaption, 0, 3);
    return grid;
}

SRangeRow rangeRow(QGridLayout* grid, QWidget* parent, int row, const char* caption, const char* start,
                   const char* slider, const char* end, int minimumWidth)
{
    // The returned struct only points to the widgets; the parent owns them.
    SRangeRow widgets;
    widgets.caption = withName(new QLabel(parent), caption);
    grid->addWidget(widgets.caption, row, 0);
    widgets.start = withName(new QSpinBox(parent), start);
    grid->addWidget(widgets.start, row, 1);
    widgets.slider = withName(new CRangeSlider(parent), slider);
    widgets.slider->setOrientation(Qt::Horizontal);
    grid->addWidget(widgets.slider, row, 2);
    widgets.end = withName(new QSpinBox(parent), end);
    grid->addWidget(widgets.end, row, 3);
    // Zero or a negative width leaves the spin boxes at their natural minimum.
    if (minimumWidth > 0) {
        widgets.start->setMinimumWidth(minimumWidth);
        widgets.end->setMinimumWidth(minimumWidth);
    }
    return widgets;
}
