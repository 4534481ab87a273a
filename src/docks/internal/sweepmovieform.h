// The "Movie Recording" section that the docks with a sweep animation share:
// the five transport buttons, frame skip, frame count, scope and seamless
// loop, built with the object names the docks connect their handlers by.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

struct SSweepMovieForm
{
    QWidget* section = nullptr;
    QLabel* title = nullptr;
    QPushButton* back = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* record = nullptr;
    QPushButton* play = nullptr;
    QPushButton* forward = nullptr;
    QLabel* skipTitle = nullptr;
    QSpinBox* skip = nullptr;
    QLabel* framesTitle = nullptr;
    QSpinBox* frames = nullptr;
    QLabel* scopeTitle = nullptr;
    QComboBox* scope = nullptr;
    QCheckBox* loop = nullptr;
};

// The section as a child of the parent; the scope's and the loop box's
// tooltips name the dock's kind of surface and sweep.
SSweepMovieForm buildSweepMovieForm(QWidget* parent, const QString& scopeTip, const QString& loopTip);
