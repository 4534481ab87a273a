// Generated film frames for the encoder tests and benchmark: a picture that
// changes with the frame number in every pixel, a moving square and the
// frame number drawn in seven-segment digits, as packed RGB24 rows.
#pragma once

#include <QByteArray>

namespace filmframes {

// width x height x 3 bytes, rows top to bottom without gaps.
QByteArray frame(int width, int height, int number);

} // namespace filmframes
