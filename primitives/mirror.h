// Mirroring of four-byte pixels in place.
#pragma once

#include <cstdint>

#include "primitives/image.h"

namespace prim {

enum MirrorAxis : int {
    MirrorRows = 0,     // row r <-> row h-1-r
    MirrorColumns = 1,  // column x <-> column w-1-x
    MirrorBoth = 2,     // both at once: a half turn
};

// Mirrors bytes 0..2 of every pixel of the region across `axis`; byte 3 of
// every pixel stays where it is. An empty region or an unknown axis is
// refused and nothing is written.
Status mirrorAC4I(uint8_t* srcDst, int step, Size roi, MirrorAxis axis);

}  // namespace prim
