#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "transforms/lens.h"
#include "transforms/lens_remap.h"

namespace lvx {

namespace {

class SphereLens final : public LensMaps {
public:
    // `scale` has room for w entries.
    SphereLens(int32_t w, int64_t cx, int64_t cy, int32_t rx, int32_t ry, const float* table,
               float* scale)
        : w_(w), cx_(cx), cy_(cy), rx_(rx), ry_(ry), table_(table), scale_(scale) {
        const float frx = static_cast<float>(rx), fry = static_cast<float>(ry);
        rx2_ = double(frx) * frx;
        ry2_ = double(fry) * fry;
        last_ = int64_t{rx} * ry - 1;
        // Only columns lo .. hi - 1, within rx - 1 of the centre, can lie in
        // the lens. The offset depends on |dx| alone, which runs over
        // nearest .. reach there: at most w values.
        lo_ = std::max<int64_t>(0, cx - rx + 1);
        hi_ = std::min<int64_t>(w, cx + rx);
        reach_ = lo_ < hi_ ? std::max(std::abs(lo_ - cx), std::abs(hi_ - 1 - cx)) : -1;
        nearest_ = lo_ <= cx && cx < hi_ ? 0 : std::min(std::abs(lo_ - cx), std::abs(hi_ - 1 - cx));
    }

    void rows(int32_t first, int32_t count, float* xs, float* ys) const override {
        for (int32_t k = 0; k < count; ++k)
            row(first + k, xs + int64_t{k} * w_, ys + int64_t{k} * w_);
    }

    void span(int32_t memoryRow, int32_t* lo, int32_t* hi) const override {
        const int64_t dy = memoryRow - cy_;
        const bool lens = rx_ >= 1 && ry_ >= 1 && reach_ >= 0 && dy > -ry_ && dy < ry_;
        *lo = lens ? static_cast<int32_t>(lo_) : 0;
        *hi = lens ? static_cast<int32_t>(hi_) : 0;
    }

private:
    void row(int32_t memoryRow, float* xr, float* yr) const {
        const int64_t dyi = memoryRow - cy_;
        if (rx_ < 1 || ry_ < 1 || reach_ < 0 || dyi <= -ry_ || dyi >= ry_) return;
        for (int64_t col = lo_; col < hi_; ++col) {
            xr[col] = static_cast<float>(col);
            yr[col] = static_cast<float>(memoryRow);
        }
        const double dy = static_cast<double>(dyi);
        const float dyTerm = static_cast<float>(dy * dy / ry2_);
        // scale[|dx| - nearest]: the table entry, or -1 outside the ellipse.
        for (int64_t adx = nearest_; adx <= reach_; ++adx) {
            const double dx = static_cast<double>(adx);
            const double d = std::sqrt(dx * dx / rx2_ + dyTerm);
            scale_[adx - nearest_] =
                d < 1.0 ? table_[std::min<int64_t>(static_cast<int64_t>(d * rx_ * ry_), last_)]
                        : -1.0f;
        }
        for (int64_t col = lo_; col < hi_; ++col) {
            const int64_t dxi = col - cx_;
            const float p = scale_[(dxi < 0 ? -dxi : dxi) - nearest_];
            if (p < 0.0f) continue;
            xr[col] = static_cast<float>(static_cast<double>(cx_) + static_cast<double>(dxi) * p);
            yr[col] = static_cast<float>(static_cast<double>(cy_) + dy * p);
        }
    }

    int32_t w_;
    int64_t cx_, cy_;
    int32_t rx_, ry_;
    const float* table_;
    float* scale_;
    double rx2_, ry2_;
    int64_t last_, lo_, hi_, reach_, nearest_;
};

}  // namespace

void SphereMaps(int32_t w, int32_t h, int64_t cx, int64_t cy, int32_t rx, int32_t ry,
                const float* table, float* xs, float* ys) {
    prim::Scratch<float> scale{uint64_t(w)};
    if (scale) WholeMaps(w, h, SphereLens(w, cx, cy, rx, ry, table, scale.get()), xs, ys);
}

int32_t ApplySphere(uint8_t* pixels, int32_t w, int32_t h, double c, int64_t cx, int64_t cy,
                    int32_t radiusX, int32_t radiusY, double degree, uint32_t fillColour) {
    if (!pixels || w < 1 || h < 1) return 0;
    LensScratch s(w, h);
    // Radii below 1 (negative ones included) give no lens; a NaN product too.
    const int32_t rx = TruncToInt(std::max(radiusX * c, 0.001));
    const int32_t ry = TruncToInt(std::max(radiusY * c, 0.001));
    const int64_t m = std::max<int64_t>(int64_t{rx} * ry, 1);
    prim::Scratch<float> table(static_cast<uint64_t>(m)), scale{uint64_t(w)};
    if (!s || !table || !scale) return 0;
    FillPowerTable(table.get(), m, degree);
    RemapOntoFrame(pixels, w, h, s, fillColour,
                   SphereLens(w, cx, cy, rx, ry, table.get(), scale.get()));
    return 1;
}

}  // namespace lvx
