// Reflection: a strip along one edge shows the rest of the picture squeezed
// into it, turned over towards the rest and softened.
#pragma once

#include <cstdint>

namespace lvx {

// Type codes: the strip at the bottom, top, left or right of the picture.
enum MirrorType : int32_t {
    MirrorBottom = 8100,
    MirrorTop = 8101,
    MirrorLeft = 8102,
    MirrorRight = 8103,
};

// The strip's size in rows (bottom, top) or columns (left, right) for the
// strength k = C x L / 100 in 0..1: trunc((h - 2) k) or trunc((w - 2) k);
// 0 for an unknown type or a k outside 0..1.
int32_t MirrorStripSize(int32_t width, int32_t height, int32_t type, double k);

// Reflects the rest of the picture into the strip of `strip` rows or columns
// along the edge that `type` names: the rest (memory rows or columns beside
// the strip) is resized bilinearly into the strip in its own order, turned
// over so that the strip's inner edge meets the rest's edge, then each strip
// pixel at least one pixel inside the strip's long sides, and five (four)
// pixels inside its short ends, takes the half-up mean of its 10 x 3 (3 x 10
// for the side strips) window of the turned-over pixels. Alpha bytes stay;
// nothing outside the strip changes. False, with the frame unchanged, when
// `strip` is out of 1..h-2 (w-2) for the type or scratch memory is short.
bool ApplyMirror(uint8_t* pixels, int32_t width, int32_t height, int32_t type, int32_t strip);

}  // namespace lvx
