// Pixel work and geometry around the GDI+ drawing operations: turning the
// frame's rows over, clearing the alpha bytes, the ARGB drawing colour, the
// rectangle of the shape operations, and the clamps and clips that keep the
// coordinates handed to GDI+ small. Portable.
#pragma once

#include <cstdint>

namespace lvx {

// Swaps memory row i with row height - 1 - i for every i below height / 2
// (the middle row of an odd height stays). The rows are swapped in place, so
// the turn needs no memory and always completes; applied twice it restores
// the frame.
void FlipRowsVertical(uint8_t* pixels, int32_t width, int32_t height);

// FlipRowsVertical and ClearAlphaChannel of the whole frame in one pass.
void FlipRowsClearAlpha(uint8_t* pixels, int32_t width, int32_t height);

// Byte 3 of every whole 4-byte pixel within the first byteCount bytes
// becomes 0; a byteCount below 4 does nothing.
void ClearAlphaChannel(uint8_t* pixels, int64_t byteCount);

// The ARGB colour of a drawing call: alpha the low 8 bits of
// trunc(alpha * c), red, green and blue from the COLORREF 0x00BBGGRR.
// c is the clamped completeness.
uint32_t DrawingArgb(int32_t colorRef, int32_t alpha, double c);

// The ARGB colour with the low 8 bits of alpha as they stand.
uint32_t ArgbOf(int32_t colorRef, int32_t alpha);

// The bounding rectangle of a shape given by two corners in any order:
// x = min(left, right), w = |right - left|, and the same for y and h, in 64
// bits so that no corner pair overflows.
struct ShapeRect {
    int64_t x, y, w, h;
};
ShapeRect ShapeRectOf(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Each edge of a rectangle (x, y, w, h; w or h may be negative) moved into
// -margin .. size + margin of its axis (marginX across, marginY down). The
// part inside the frame stays the same for straight-edged shapes, and for
// ellipses whose box reaches less than the margin beyond the frame.
struct ClampedRect {
    int32_t x, y, w, h;
};
ClampedRect ClampRectEdges(int64_t x, int64_t y, int64_t w, int64_t h, int32_t frameWidth,
                           int32_t frameHeight, int32_t marginX, int32_t marginY);

// A line from (x1, y1) to (x2, y2) cut to the frame widened by margin on every
// side; false when no part of it lies there. The part of the frame that a
// pen of half-width below margin paints from the line stays the same.
struct Segment {
    double x1, y1, x2, y2;
};
bool ClipSegment(Segment& s, int32_t frameWidth, int32_t frameHeight, double margin);

}  // namespace lvx
