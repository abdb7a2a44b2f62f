// The neighbourhood filters, edge maps and Canny with their methods' clamps.
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "effects/canny_edges.h"
#include "effects/edge_map.h"
#include "effects/filter_workers.h"
#include "fuzz/fuzz_paths.h"

namespace {

using Worker = int (*)(uint8_t*, int32_t, int32_t, double, int32_t);

const Worker kWorkers[] = {lvx::ApplyPrewitt, lvx::ApplySobelExt, lvx::ApplyRoberts,
                           lvx::ApplyLaplace, lvx::ApplyHipass,   lvx::ApplyLowpass,
                           lvx::ApplyBoxBlur, lvx::ApplyScharr,   lvx::ApplySobel};
constexpr int kWorkerCount = sizeof kWorkers / sizeof kWorkers[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(kWorkerCount + 1);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double c = lvx::ClampCompleteness(in.real());
    const int32_t type = in.integer();
    const double low = in.real(), high = in.real();
    fuzz::fillPixels(in, frame);
    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        if (op < kWorkerCount)
            kWorkers[op](p, f.width, f.height, c, type);
        else
            lvx::ApplyCanny(p, f.width, f.height, c, low, high);
    });
    return 0;
}
