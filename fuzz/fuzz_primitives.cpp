// The public primitives on images of any width, height and row step: every
// call reads and writes only the bytes its arguments name (AddressSanitizer
// sees each image as its own block), and the code paths agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "primitives/arith.h"
#include "primitives/blend.h"
#include "primitives/copy.h"
#include "primitives/dispatch.h"
#include "primitives/filter.h"
#include "primitives/lut.h"
#include "primitives/rank.h"
#include "primitives/stats.h"

namespace {

// An image with `margin` pixels of readable source around its region.
struct Image {
    std::vector<uint8_t> bytes;
    int step = 0;
    int margin = 0;
    uint8_t* origin() { return bytes.data() + size_t(margin) * step + 4 * size_t(margin); }
};

Image imageFor(fuzz::Input& in, prim::Size roi, int margin) {
    Image im;
    im.margin = margin;
    im.step = 4 * (roi.width + 2 * margin) + in.range(0, 9);
    im.bytes.resize(size_t(im.step) * (roi.height + 2 * margin));
    return im;
}

struct Call {
    int margin;  // how far around its region the call reads its source
    void (*run)(fuzz::Input& in, Image& src, Image& dst, prim::Size roi);
};

const uint8_t* const* Tables() {
    static uint8_t t[3][256];
    static const uint8_t* const tables[3] = {t[0], t[1], t[2]};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) t[c][i] = uint8_t(i * (c + 3) + 7);
    return tables;
}

const Call kCalls[] = {
    {0, [](fuzz::Input&, Image& s, Image& d, prim::Size r) { prim::copyAC4(s.origin(), s.step, d.origin(), d.step, r); }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         const int order[3] = {in.pick(4), in.pick(4), in.pick(4)};
         prim::swapChannelsAC4(s.origin(), s.step, d.origin(), d.step, r, order);
     }},
    {0, [](fuzz::Input& in, Image&, Image& d, prim::Size r) {
         const uint8_t v[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
         in.flag() ? prim::fillAC4(v, d.origin(), d.step, r) : prim::fillC4(v, d.origin(), d.step, r);
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         // The destination is the source region with borders of up to 20 pixels.
         const int top = in.range(0, 20), left = in.range(0, 20);
         const prim::Size src{r.width > 2 * left ? r.width - 2 * left : 1, r.height > 2 * top ? r.height - 2 * top : 1};
         const uint8_t v[3] = {1, 2, 3};
         if (src.width + left > r.width || src.height + top > r.height) return;
         in.flag() ? prim::copyReplicateBorderAC4(s.origin(), s.step, src, d.origin(), d.step, r, top, left)
                   : prim::copyConstBorderAC4(s.origin(), s.step, src, d.origin(), d.step, r, top, left, v);
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         const uint8_t v[3] = {in.byte(), in.byte(), in.byte()};
         in.flag() ? prim::addConstAC4I(v, d.origin(), d.step, r) : prim::subConstAC4I(v, d.origin(), d.step, r);
         prim::addAC4Sfs(s.origin(), s.step, d.origin(), d.step, d.origin(), d.step, r, in.range(-2, 20));
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         prim::composeOverConstAlphaAC4(s.origin(), s.step, in.byte(), d.origin(), d.step, in.byte(), d.origin(),
                                        d.step, r);
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         in.flag() ? prim::lookupAC4(s.origin(), s.step, d.origin(), d.step, r, Tables())
                   : prim::lookupAlphaZeroAC4I(d.origin(), d.step, r, Tables());
     }},
    {2, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         const auto kernel = static_cast<prim::FixedKernel>(in.pick(prim::kFixedKernelCount));
         if (prim::fixedKernelRadius(kernel) <= 2) prim::filterFixedAC4(s.origin(), s.step, d.origin(), d.step, r, kernel);
     }},
    {12, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         const prim::Size mask{in.range(1, 13), in.range(1, 13)};
         const prim::Point anchor{in.range(0, mask.width - 1), in.range(0, mask.height - 1)};
         prim::filterBoxAC4(s.origin(), s.step, d.origin(), d.step, r, mask, anchor);
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         prim::filterBoxReplicateAC4(s.origin(), s.step, d.origin(), d.step, r, in.integer());
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         const int32_t radius = in.range(-1, 300);
         switch (in.pick(3)) {
             case 0: prim::filterMinAC4(s.origin(), s.step, d.origin(), d.step, r, radius); break;
             case 1: prim::filterMaxAC4(s.origin(), s.step, d.origin(), d.step, r, radius); break;
             default: prim::filterMedianSquareAC4(s.origin(), s.step, d.origin(), d.step, r, radius); break;
         }
     }},
    {0, [](fuzz::Input& in, Image& s, Image& d, prim::Size r) {
         static const prim::MaskSize kMasks[] = {prim::MaskSize1x3, prim::MaskSize1x5, prim::MaskSize3x1,
                                                 prim::MaskSize3x3, prim::MaskSize5x1, prim::MaskSize5x5};
         const prim::MaskSize mask = kMasks[in.pick(6)];
         switch (in.pick(3)) {
             case 0: prim::filterMedianHorizAC4(s.origin(), s.step, d.origin(), d.step, r, mask); break;
             case 1: prim::filterMedianVertAC4(s.origin(), s.step, d.origin(), d.step, r, mask); break;
             default: prim::filterMedianCrossAC4(s.origin(), s.step, d.origin(), d.step, r, mask); break;
         }
     }},
    {0, [](fuzz::Input&, Image& s, Image& d, prim::Size r) {
         uint8_t low[3];
         double sum[3];
         prim::minAC4(s.origin(), s.step, r, low);
         prim::sumAC4(s.origin(), s.step, r, sum);
         d.origin()[0] = low[0];
         d.origin()[1] = static_cast<uint8_t>(static_cast<uint64_t>(sum[1]));
     }},
};
constexpr int kCallCount = sizeof kCalls / sizeof kCalls[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const Call& call = kCalls[in.pick(kCallCount)];
    const prim::Size roi{in.range(1, 300), in.range(1, 7)};
    Image src = imageFor(in, roi, call.margin), dst = imageFor(in, roi, 0);
    // The call's own arguments, then the source pixels from the rest.
    std::vector<uint8_t> arguments(32);
    for (uint8_t& b : arguments) b = in.byte();
    in.fill(src.bytes.data(), src.bytes.size());
    for (size_t i = 0; i < dst.bytes.size(); ++i) dst.bytes[i] = uint8_t(i * 7);

    Image first = dst;
    prim::useCodePath(prim::CodePath::Portable);
    {
        fuzz::Input args(arguments.data(), arguments.size());
        call.run(args, src, first, roi);
    }
    if (prim::codePathAvailable(prim::CodePath::Avx2)) {
        Image second = dst;
        prim::useCodePath(prim::CodePath::Avx2);
        fuzz::Input args(arguments.data(), arguments.size());
        call.run(args, src, second, roi);
        prim::useCodePath(prim::CodePath::Portable);
        if (first.bytes != second.bytes) {
            std::fprintf(stderr, "code paths differ\n");
            std::abort();
        }
    }
    return 0;
}
