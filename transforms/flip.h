// Folding the picture over its middle line.
#pragma once

#include <cstdint>

namespace lvx {

// Carries every pixel of `snapshot` (w x h, rows 4w bytes apart) from its
// place toward its mirrored place in proportion to c (0..1): along the row
// to column trunc((w - 1 - x) c + (1 - c) x), or with `vertical` along the
// column to row trunc((h - 1 - y) c + (1 - c) y). Where several pixels land
// on one place, the one later in memory order wins; with `useMask` only
// pixels whose alpha byte is 0 move. Places that nothing reaches take
// back[0..2]. Colour bytes only: every alpha byte of `pixels` stays.
// `pixels` must hold the same alpha bytes as `snapshot`. False, with nothing
// written, when the scratch tables cannot be had.
bool FlipPixels(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h, double c,
                bool vertical, bool useMask, const uint8_t back[3]);

}  // namespace lvx
