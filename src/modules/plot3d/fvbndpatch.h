// SFvbndPatch is one boundary patch of a structured grid block: a named
// boundary over an I, J, K index range that lies on one face of the block.
// Boundary files and the structured CGNS import both fill it.
#pragma once

#include "core/coreenums.h"

#include <QString>

struct SFvbndPatch
{
    long long typeIndex = 0;   // 1-based index into the file's boundary names
    long long grid = 0;        // 1-based block number
    QString name;
    long long iMin = 0;
    long long iMax = 0;
    long long jMin = 0;
    long long jMax = 0;
    long long kMin = 0;
    long long kMax = 0;
    // The maximum was given as "$" and holds -1 until resolved.
    bool iMaxIsLast = false;
    bool jMaxIsLast = false;
    bool kMaxIsLast = false;
    bool flip = false;
    long long orientation = 1;   // -1 or +1
    int face = FACE_IMIN;        // Face_e
    bool resolved = false;
    QString bcName;   // set by the CGNS import
    bool isWall = true;   // false: the boundary surface starts hidden
    QString bcType;   // set by the CGNS import

    Direction_e faceDirection() const;
    // Index of the face plane in the face's direction.
    long long faceConstantValue() const;

    // Every field equal.
    bool operator==(const SFvbndPatch& other) const;
};
