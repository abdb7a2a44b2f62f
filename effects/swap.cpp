#include "effects/swap.h"

#include <cstddef>

#include "primitives/copy.h"
#include "primitives/scratch.h"

namespace lvx {

bool ApplySwapChannels(uint8_t* pixels, int32_t width, int32_t height, uint8_t order0,
                       uint8_t order1, uint8_t order2) {
    if (pixels == nullptr || width < 1 || height < 1) return true;
    const int step = 4 * width;
    const prim::Size roi{width, height};
    prim::Scratch<uint8_t> temp(static_cast<uint64_t>(step) * static_cast<uint64_t>(height));
    if (!temp) return false;
    const int order[3] = {order0, order1, order2};
    // A refused order writes nothing into the temporary frame: nothing to copy back.
    if (prim::swapChannelsAC4(pixels, step, temp.get(), step, roi, order) == prim::StatusOk)
        prim::copyAC4(temp.get(), step, pixels, step, roi);
    return true;
}

}  // namespace lvx
