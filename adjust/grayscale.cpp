#include "adjust/grayscale.h"

#include <algorithm>

#include "adjust/hue.h"
#include "core/numeric.h"
#include "primitives/arith.h"
#include "primitives/blend.h"
#include "primitives/color.h"
#include "primitives/copy.h"
#include "primitives/lut.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

// About 64 KB of pixels a band.
constexpr int32_t kBandPixels = 16384;

int32_t BandRows(int32_t width, int32_t height) {
    return std::max<int32_t>(1, std::min<int32_t>(height, kBandPixels / std::max<int32_t>(width, 1)));
}

// Runs `work`(band pixels, band size) over the frame band by band.
template <typename Work>
void ForEachBand(uint8_t* pixels, int32_t width, int32_t height, int32_t rows, Work work) {
    for (int32_t y = 0; y < height; y += rows) {
        const int32_t n = std::min(rows, height - y);
        work(pixels + static_cast<size_t>(y) * 4 * width, prim::Size{width, n});
    }
}

}  // namespace

bool Grayscale(uint8_t* pixels, int32_t width, int32_t height, double C, bool desaturate) {
    const int32_t rows = BandRows(width, height);
    prim::Scratch<uint8_t> grey(static_cast<uint64_t>(width) * rows);
    prim::ScratchImage image(width, rows);
    if (!grey || !image) return false;
    const float coeffs[3] = {static_cast<float>(LumaWeights::blue), static_cast<float>(LumaWeights::green),
                             static_cast<float>(LumaWeights::red)};
    const uint8_t alpha = static_cast<uint8_t>(TruncToInt((1 - C) * 255));
    const int stride = 4 * width;
    const uint8_t* const planes[4] = {grey.get(), grey.get(), grey.get(), grey.get()};
    ForEachBand(pixels, width, height, rows, [&](uint8_t* band, prim::Size roi) {
        if (desaturate) {
            prim::bgrToHlsAC4(band, stride, image.data(), image.step(), roi);
            prim::copyC4C1(image.data() + 1, image.step(), grey.get(), width, roi);
        } else {
            prim::colorToGrayAC4C1(band, stride, grey.get(), width, roi, coeffs);
        }
        prim::copyP4C4(planes, width, image.data(), image.step(), roi);
        prim::composeOverConstAlphaAC4(band, stride, alpha, image.data(), image.step(), 255, band, stride, roi);
    });
    return true;
}

bool Equalize(uint8_t* pixels, int32_t width, int32_t height, double C) {
    const int32_t rows = BandRows(width, height);
    prim::ScratchImage squared(width, rows);
    if (!squared) return false;
    const uint8_t alpha = static_cast<uint8_t>(TruncToInt(255 * C));
    const int stride = 4 * width;
    ForEachBand(pixels, width, height, rows, [&](uint8_t* band, prim::Size roi) {
        prim::sqrAC4Sfs(band, stride, squared.data(), squared.step(), roi, 7);
        prim::composeOverConstAlphaAC4(squared.data(), squared.step(), alpha, band, stride, 255, band, stride, roi);
    });
    return true;
}

void BuildSaturationLut(double k, SaturationLut* lut) {
    for (int c = 0; c < 2; ++c) {  // hue and lightness: no byte reaches level 256
        lut->levels[c][0] = 256;
        lut->levels[c][1] = 257;
        lut->values[c][0] = 0;
        lut->count[c] = 2;
    }
    int32_t* levels = lut->levels[2];
    int32_t* values = lut->values[2];
    if (k < 1.0 / 255) {
        levels[0] = 0;
        levels[1] = 257;
        values[0] = 0;
        lut->count[2] = 2;
    } else if (k < 1.0) {
        // One step wherever the running sum of k passes a half; S becomes
        // the number of steps at or below it.
        const float kf = static_cast<float>(k);
        double f = 0;
        int n = 0;
        levels[0] = 0;
        for (int i = 0; i < 256; ++i) {
            f = f + kf;
            if (f > 0.5) {
                f = f - 1;
                ++n;
                levels[n] = i;
            }
        }
        levels[n + 1] = 256;
        for (int j = 0; j <= n; ++j) values[j] = j;
        lut->count[2] = n + 2;
    } else {
        for (int i = 0; i <= 256; ++i) levels[i] = i;
        for (int i = 0; i < 256; ++i) values[i] = TruncToInt(i * k);
        lut->count[2] = 257;
    }
}

bool Saturate(uint8_t* pixels, int32_t width, int32_t height, double C, double level) {
    const int32_t rows = BandRows(width, height);
    prim::ScratchImage image(width, rows);
    if (!image) return false;
    SaturationLut lut;
    BuildSaturationLut(1 + level * C * 0.01, &lut);
    const int32_t* const values[3] = {lut.values[0], lut.values[1], lut.values[2]};
    const int32_t* const levels[3] = {lut.levels[0], lut.levels[1], lut.levels[2]};
    const int order[3] = {2, 1, 0};
    const int stride = 4 * width;
    ForEachBand(pixels, width, height, rows, [&](uint8_t* band, prim::Size roi) {
        prim::bgrToHlsAC4(band, stride, image.data(), image.step(), roi);
        prim::lookupLevelsAC4(image.data(), image.step(), band, stride, roi, values, levels, lut.count);
        prim::hlsToRgbAC4(band, stride, image.data(), image.step(), roi);
        prim::swapChannelsAC4(image.data(), image.step(), band, stride, roi, order);
    });
    return true;
}

}  // namespace lvx
