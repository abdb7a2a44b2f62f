// The minimum, maximum and median workers with their methods' clamps.
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "effects/rank.h"
#include "fuzz/fuzz_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(3);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double c = lvx::ClampCompleteness(in.real());
    const int32_t n = in.integer();
    fuzz::fillPixels(in, frame);
    const int32_t radius = n <= 1 ? 1 : n >= 255 ? 255 : n;
    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        if (op == 0)
            lvx::ApplyMinimal(p, f.width, f.height, c, radius);
        else if (op == 1)
            lvx::ApplyMaximal(p, f.width, f.height, c, radius);
        else
            lvx::ApplyMedian(p, f.width, f.height, c, n);
    });
    return 0;
}
