// Grid transition patterns: the frame cut into cells of cellWidth x
// cellHeight pixels from the bottom-left corner (cell coordinates xi = x mod
// cellWidth, yi = memory row mod cellHeight), the same pattern in every cell
// covering more of it as the completeness grows, covered pixels tinted.
#pragma once

#include <cstdint>

namespace lvx {

// The cell size across one axis of `frameSize` pixels for `divisions`:
// frameSize / d, d = divisions clamped to 1 .. max(1, frameSize / 4).
int32_t MovCellSize(int32_t frameSize, int32_t divisions);

// True for a pattern code of one of the families.
bool IsMovObjectType(int32_t type);

// Tints every pixel of `byteCount / 4` pixels in place toward `color` at
// opacity alpha / 255.
void BlendColorOverPixels(uint8_t* pixels, int32_t byteCount, int32_t color, int32_t alpha);

// One step of pattern `type` at completeness c (0..1): nothing below 0.001,
// the whole frame tinted above 0.999, otherwise every pixel tinted, copied
// from a displaced place or left alone by its family's rule, every source
// pixel read from `snapshot` (the frame as it was, same layout). The
// snapshot is read only in that middle range and may be NULL outside it.
// Alpha bytes stay. A code outside every family changes nothing. False, with
// the frame unchanged, when its scratch memory cannot be had.
bool DrawMovPattern(uint8_t* pixels, const uint8_t* snapshot, int32_t width, int32_t height,
                    int32_t cellWidth, int32_t cellHeight, double c, int32_t type, int32_t color,
                    int32_t alpha);

// Whether DrawMovPattern reads its snapshot for this type and completeness.
bool MovPatternReadsSnapshot(int32_t type, double c);

// The 8 x 8 order table of an ordered-fill code (3100..3118), row by row,
// row 0 the bottom of a cell; NULL for any other code.
const uint8_t* MovPatternTable(int32_t type);

}  // namespace lvx
