// Decides whether the text typed into an edit field is acceptable for the
// kind of value the field holds: an integer, a real or a triple of either,
// each within a closed range; and reads such texts as numbers and points.
#pragma once

#include "core/dvector3d.h"

#include <QString>

enum Validator_e
{
    Validator_None = 0,
    Validator_Integer = 1,
    Validator_Double = 2,
    Validator_DVector = 3,
    Validator_IVector = 4,
    // The former spellings, for code that has not moved to the names above.
    ValidatorNone = Validator_None,
    ValidatorInteger = Validator_Integer,
    ValidatorDouble = Validator_Double,
    ValidatorDoubleTriple = Validator_DVector,
    ValidatorIntegerTriple = Validator_IVector
};

class CTextValidator
{
public:
    static bool isValid(const QString& text, Validator_e kind, double min, double max);
    // The text as a finite real number: "nan", "inf" and "-inf", which
    // QString::toDouble takes, do not convert.
    static double readNumber(const QString& text, bool& ok);
    // The same, as a test: true and value set when the text holds a finite
    // number, else false and value left as it was.
    static bool readNumber(const QString& text, double& value);
    // One to three finite numbers split by the separator, the missing ones 0.
    // An empty text reads as (999999, 999999, 999999), accepted when
    // emptyIsUnset and refused otherwise.
    static DVector3D extractPoint(const QString& text, const QString& separator, bool& ok, bool emptyIsUnset);
};
