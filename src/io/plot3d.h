// Low-level reading of Plot3D files: byte reversal of single values and
// arrays, integers and record markers read in the width and byte order of a
// format descriptor, and the default descriptor of a file type.
#pragma once

#include "model/gridenums.h"
#include "model/plot3dformat.h"

#include <cstdio>

void plot3dSwap32(void* value);
void plot3dSwap64(void* value);
void plot3dSwapRange32(void* values, long long count);
void plot3dSwapRange64(void* values, long long count);
// Width 4 or 8; any other width does nothing.
void plot3dSwapRange(void* values, long long count, int width);

// One integer of the format's width, sign-extended; the fallback when the
// read fails.
long long plot3dReadInt(FILE* file, const SPlot3DFormat& format, long long fallback);
// count integers into out; true only when all were read.
bool plot3dReadInts(FILE* file, const SPlot3DFormat& format, long long count, long long* out);
// One record marker; -1 when the read fails or the format has no markers.
long long plot3dReadUnf(FILE* file, const SPlot3DFormat& format);

// The block count of a multi-block unformatted file, read with the markers of
// its record; -1 unless both markers hold the integer width.
long long plot3dReadBlockCountRecord(FILE* file, const SPlot3DFormat& format);

// The descriptor a probe tries as its layout-th candidate: binary files have
// four (4-byte integers in machine then reversed order, then 8-byte ones),
// unformatted files eight (marker width 4 then 8, within each integer width
// 4 then 8, within each machine then reversed order).
SPlot3DFormat plot3dProbeLayout(int layout, bool unformatted, Precision_e precision, bool multi, bool is3D,
                                bool iblank);

// The descriptor readers assume for a file type that has no detected one.
SPlot3DFormat plot3dDefaultFormat(FileType_e type);
