// Where the tests find the stand-in solver executable built with them.
#pragma once

#include <QString>

inline QString standinSolverPath()
{
    return QStringLiteral(ORVEL_BINARY_DIR "/tests/standin_solver");
}
