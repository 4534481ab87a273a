// CLineEdit is the single-line editor of every numeric field: it checks its
// text against the kind of value it expects at every change, draws text that
// does not fit in red, and reads empty or unusable text as the unset value.
#pragma once

#include "core/textvalidator.h"

#include <QLineEdit>

class CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    CLineEdit(QWidget* parent, Validator_e kind);

    bool isValid() const;
    // The whole text as a double; 999999 when it is empty or not valid.
    double getDoubleValue() const;
    // Numbers below lower or above upper are invalid from now on.
    void setBounds(double lower, double upper);

signals:
    // Emitted with the new text after every change that leaves it valid.
    void SignalTextChanged(const QString& text);

public slots:
    void SlotTextChanged(const QString& text);

private:
    // Red text while invalid, the application's palette otherwise.
    void showValidity(bool valid);

    Validator_e m_eValidator;
    double m_dMin;
    double m_dMax;
};
