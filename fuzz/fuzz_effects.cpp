// The effect workers (blur, sharpen, mosaic, Gaussian, noise, diffuse,
// motion blur, emboss, deinterlace, channel swap) with their methods' clamps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/numeric.h"
#include "effects/blur.h"
#include "effects/deinterlace.h"
#include "effects/diffuse.h"
#include "effects/gaussian.h"
#include "effects/mosaic.h"
#include "effects/motion_emboss.h"
#include "effects/noise.h"
#include "effects/sharpen.h"
#include "effects/swap.h"
#include "fuzz/fuzz_paths.h"

namespace {

int32_t Within(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The blur and sharpen level clamp, which lets a NaN through to the kernel.
double KernelLevel(double level) { return level < 0.0 ? 0.0 : level > 100.0 ? 100.0 : level; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(10);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double completeness = in.real(), a = in.real(), b = in.real();
    const int32_t n = in.integer();
    const bool flag = in.flag(), flag2 = in.flag();
    const uint32_t seed = in.u32();
    const uint8_t order[3] = {in.byte(), in.byte(), in.byte()};
    fuzz::fillPixels(in, frame);
    const int32_t w = frame.width, h = frame.height;
    const double c = lvx::ClampCompleteness(completeness);

    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        switch (op) {
            case 0: lvx::ApplyBlur(p, w, h, c, KernelLevel(a)); break;
            case 1: lvx::ApplySharpen(p, w, h, c, KernelLevel(a)); break;
            case 2:
                lvx::ApplyMosaic(p, w, h, Within(lvx::TruncToInt(double(n) * c), 1, 255), flag);
                break;
            case 3: lvx::ApplyGaussianBlur(p, w, h, Within(lvx::TruncToInt(double(n) * c), 1, 255)); break;
            case 4: lvx::ApplyNoise(p, w, h, Within(lvx::TruncToInt(c * a), 1, 1000), flag, seed); break;
            case 5: lvx::ApplyDiffuse(p, w, h, c, a < 1.0 ? 1.0 : a > 255.0 ? 255.0 : a, seed); break;
            case 6: {
                const double oc = lvx::OperationCompleteness(completeness);
                const double d = b < 1.0 ? 1.0 : b >= 255.0 ? 255.0 : b;
                const int32_t count = oc * d >= 1.0 ? lvx::TruncToInt(oc * d) : 1;
                if (count == 1) break;
                std::vector<int32_t> dx(count), dy(count);
                lvx::MotionBlurOffsets(a, count, dx.data(), dy.data());
                const std::vector<uint8_t> snapshot = f.pixels;
                lvx::MotionBlurPixels(snapshot.data(), p, w, h, dx.data(), dy.data(), count, flag);
                break;
            }
            case 7: {
                const double oc = lvx::OperationCompleteness(completeness);
                if (oc == 0.0) break;
                double product = oc * in.real();
                product = product < 1.0 ? 1.0 : product > 100.0 ? 100.0 : product;
                int32_t dx = 0, dy = 0;
                lvx::EmbossOffset(a, oc, b, &dx, &dy);
                const std::vector<uint8_t> snapshot = f.pixels;
                lvx::EmbossPixels(snapshot.data(), p, w, h, dx, dy, product * 0.1, oc, flag);
                break;
            }
            case 8: lvx::ApplyDeinterlace(p, w, h, c, flag, flag2); break;
            default: lvx::ApplySwapChannels(p, w, h, order[0], order[1], order[2]); break;
        }
    });
    return 0;
}
