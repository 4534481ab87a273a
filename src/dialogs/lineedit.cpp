// CLineEdit: validation at every change, red text while invalid.
#include "dialogs/lineedit.h"

#include <QApplication>
#include <QPalette>

#include <limits>

// Revalidates the text at every change and turns the verdict into colour and signal. The
// connection to textChanged covers typing and setText alike. The starting bounds span the whole
// double range, so they exclude no finite number until setBounds narrows them.
CLineEdit::CLineEdit(QWidget* parent, Validator_e kind)
    : QLineEdit(parent)
    , m_eValidator(kind)
    , m_dMin(std::numeric_limits<double>::lowest())
    , m_dMax(std::numeric_limits<double>::max())
{
    connect(this, &CLineEdit::textChanged, this, &CLineEdit::SlotTextChanged);
}

bool CLineEdit::isValid() const
{
    return CTextValidator::isValid(text(), m_eValidator, m_dMin, m_dMax);
}

double CLineEdit::getDoubleValue() const
{
    const QString value = text();
    if (value.isEmpty() || !isValid())
        return 999999.0;
    return value.toDouble();
}

// The bounds are stored before isValid() reads them. This recolours the field but does not emit
// SignalTextChanged, so a listener hears nothing until the text itself changes.
void CLineEdit::setBounds(double lower, double upper)
{
    m_dMin = lower;
    m_dMax = upper;
    // The text shown may have become valid or invalid.
    showValidity(isValid());
}

void CLineEdit::SlotTextChanged(const QString& text)
{
    const bool valid = CTextValidator::isValid(text, m_eValidator, m_dMin, m_dMax);
    showValidity(valid);
    if (valid)
        emit SignalTextChanged(text);
}

void CLineEdit::showValidity(bool valid)
{
    if (valid) {
        setPalette(QApplication::palette(this));
        return;
    }
    QPalette red = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setBrush(group, QPalette::Text, QBrush(Qt::red));
    setPalette(red);
}
