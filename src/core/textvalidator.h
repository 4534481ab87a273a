// Decides whether the text typed into an edit field is acceptable for the
// kind of value the field holds: an integer, a real or a triple of either,
// each within a closed range.
#pragma once

#include <QString>

enum Validator_e
{
    ValidatorNone = 0,
    ValidatorInteger = 1,
    ValidatorDouble = 2,
    ValidatorDoubleTriple = 3,
    ValidatorIntegerTriple = 4
};

class CTextValidator
{
public:
    static bool isValid(const QString& text, Validator_e kind, double min, double max);
};
