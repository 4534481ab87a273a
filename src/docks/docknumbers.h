// The number readers the docks share: one real typed into a field, and one
// to three reals typed as a point. "nan" and "inf", which QString::toDouble
// takes, are not numbers here, as CLineEdit's validator has it.
#pragma once

#include "core/dvector3d.h"

class QString;

namespace docknumbers {

// The number in text, blanks around it allowed. False for an empty or blank
// text, a text that is not a number and a number that is not finite; value
// is then left as it was.
bool readNumber(const QString& text, double& value);

// One to three reals split at separator (the text trimmed first, empty parts
// kept) into x, y and z; components without a part are 0. More than three
// parts, or a part that is not a number, gives ok false. An empty text
// (nothing trimmed) gives ok true and (999999, 999999, 999999) when
// emptyIsNotSet, else ok false and (999999, 999999, 999999).
DVector3D extractPoint(const QString& text, const QString& separator, bool& ok, bool emptyIsNotSet);

} // namespace docknumbers
