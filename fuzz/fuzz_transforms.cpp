// The transform workers with their methods' clamps: mirror strips, the
// resampled tiling, resizing into an image of another size and the shift.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/numeric.h"
#include "fuzz/fuzz_paths.h"
#include "transforms/mirror.h"
#include "transforms/resample.h"
#include "transforms/resize_output.h"
#include "transforms/shift.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(4);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double c = lvx::OperationCompleteness(in.real());
    const double level = in.real();
    const int32_t n = in.integer(), type = in.integer();
    const int32_t outWidth = in.range(2, 300), outHeight = in.range(2, 9);
    const uint32_t colour = in.u32();
    fuzz::fillPixels(in, frame);
    const int32_t w = frame.width, h = frame.height;

    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        switch (op) {
            case 0: {
                const double l = level == level ? (level < 0.0 ? 0.0 : level > 100.0 ? 100.0 : level) : 0.0;
                if (c < lvx::CompletenessEpsilon || l < 0.001) break;
                const int32_t mirrorType = lvx::MirrorBottom + (type & 3) + (type < 0 ? 7 : 0);
                const int32_t strip = lvx::MirrorStripSize(w, h, mirrorType, (c * l) * 0.01);
                if (strip > 0) lvx::ApplyMirror(p, w, h, mirrorType, strip);
                break;
            }
            case 1: {
                const int32_t most = w < h ? w : h;
                const int32_t repeats = n < 1 ? 1 : n > most ? most : n;
                if (c < lvx::CompletenessEpsilon || repeats < 2) break;
                const std::vector<uint8_t> snapshot = f.pixels;
                lvx::ApplyResample(snapshot.data(), p, w, h, lvx::PlanResample(w, h, repeats, c));
                break;
            }
            case 3: {
                const lvx::ShiftPlan plan = lvx::PlanShift(level, n, type, w, h);
                const uint8_t back[3] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)};
                if (plan.kind == lvx::ShiftPlan::Move) lvx::ShiftInPlace(p, w, h, plan.dx, plan.dy, back);
                break;
            }
            default: {
                // The output image stands in the frame's buffer's place for the comparison.
                std::vector<uint8_t> out(size_t(4) * outWidth * outHeight, 0x5A);
                lvx::ResizeIntoImage(p, w, h, out.data(), outWidth, outHeight, colour, type);
                f.pixels.insert(f.pixels.end(), out.begin(), out.end());
                break;
            }
        }
    });
    return 0;
}
