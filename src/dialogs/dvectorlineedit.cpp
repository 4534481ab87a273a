// CDVectorLineEdit: a CLineEdit of three real numbers.
#include "dialogs/dvectorlineedit.h"

CDVectorLineEdit::CDVectorLineEdit(QWidget* parent)
    : CLineEdit(parent, Validator_DVector)
{
}
