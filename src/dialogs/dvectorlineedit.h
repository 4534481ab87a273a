// CDVectorLineEdit is the numeric line edit fixed to three real numbers, a
// point or a direction typed as one line.
#pragma once

#include "dialogs/lineedit.h"

class CDVectorLineEdit : public CLineEdit
{
    Q_OBJECT

public:
    explicit CDVectorLineEdit(QWidget* parent);
};
