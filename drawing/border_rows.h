// Sample positions of the border's shrink and its AVX2 row loop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lvx {

// Where a sample position falls along an axis of n samples: the first of the
// two samples it lies between and its fraction past it. A position past the
// start of the last sample takes the last two with the fraction it had.
struct AxisSample {
    bool inside;
    int64_t i;
    double f, g;  // f and 1 - f
};

// The four bytes of each of `count` pixels as four doubles.
void WidenRowAvx2(const uint8_t* src, double* dst, ptrdiff_t count);

// Bytes 0..2 of `cols` pixels at dst from two widened source rows (row0 at
// the sample row, row1 above it) at the columns xs (all inside) and the row
// position sy, weighted and summed as the portable loop does; byte 3 of dst
// kept.
void ShrinkRowAvx2(uint8_t* dst, const double* row0, const double* row1, const AxisSample* xs,
                   ptrdiff_t cols, const AxisSample& sy);

}  // namespace lvx
