#include "drawing/credits.h"

#include "core/numeric.h"

namespace lvx {

namespace {

struct Timing {
    double progress;
    int64_t alpha;  // before its low 8 bits are taken
};

// Progress along the way and the fade of timing m (1..5).
Timing TimingOf(int m, double c, int32_t alpha) {
    const int64_t a = alpha;
    switch (m) {
        case 1:
            return {c, a};
        case 2:  // in fast, hold in the middle, out fast
            return {c < 0.25 ? 2 * c : c <= 0.75 ? 0.5 : 0.5 + 2 * (c - 0.75), a};
        case 3:  // in to the middle only
            return {c / 2, a};
        case 4:  // in to the middle by 0.5, hold, fade out from 0.75
            return {c <= 0.5 ? c : 0.5, c > 0.75 ? TruncToInt64((1 - c) * alpha * 4) : a};
        default:  // 5: fade in at the middle until 0.25, hold, out from 0.5
            return {c < 0.5 ? 0.5 : c, c < 0.25 ? TruncToInt64(alpha * c * 4) : a};
    }
}

}  // namespace

CreditsPose CreditsPoseOf(int32_t type, double c, int32_t alpha, int32_t frameWidth,
                          int32_t frameHeight, const TextBox& box) {
    const int32_t direction = type >= 6000 ? 6000 : 5000;
    const int32_t rest = type >= 5000 && type < 7000 ? type - direction : -1;
    const int timing = rest / 100, placement = rest % 100;
    const bool inFamily = rest >= 0 && timing >= 1 && timing <= 5 && placement <= 2;
    if (!inFamily) return {0.0f, 0.0f, static_cast<uint8_t>(alpha & 0xFF)};

    const Timing t = TimingOf(timing, c, alpha);
    const double p = t.progress;
    const double w = frameWidth, h = frameHeight;
    const double x0 = box.x, y0 = box.y, wd = box.width, ht = box.height;
    double x, y;
    if (direction == 5000) {
        x = (1 - p) * (w + 1) + p * (-(x0 + wd) - 1);
        y = placement == 0 ? h - 1 - ht : placement == 1 ? 0.5 * h - 0.5 * ht : 1.0;
    } else {
        y = (1 - p) * (h + 1) + p * (-(y0 + ht) - 1);
        x = placement == 0 ? 1.0 : placement == 1 ? 0.5 * (w - 1) - 0.5 * wd : w - 1 - wd - 1;
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<uint8_t>(t.alpha & 0xFF)};
}

}  // namespace lvx
