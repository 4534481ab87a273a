// Identification bytes of a structured grid block, by which the items that
// show one block of one grid file find each other: the entity bytes describe
// the block's shape whatever its placement, the complete bytes the block in
// place.
#pragma once

#include <QByteArray>

class IGrid;

// The dimensions (three 64-bit integers), then the count and the squared
// distances of the sampled nodes from the first one, each reduced to its
// remainder below a multiple of 1e-9.
QByteArray structuredEntityIdentification(IGrid* grid);
// The entity bytes as a byte array, then the coordinates of the block's
// characteristic points, each rounded down to a multiple of 1e-9.
QByteArray structuredCompleteIdentification(IGrid* grid, const QByteArray& entity);
