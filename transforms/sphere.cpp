#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "transforms/lens.h"
#include "transforms/lens_remap.h"

namespace lvx {

void FillPowerTable(float* table, int64_t m, double degree) {
    table[0] = 0.0f;
    const double dm = static_cast<double>(m);
    for (int64_t i = 1; i < m; ++i)
        table[i] = static_cast<float>(std::pow(static_cast<double>(i) / dm, degree));
}

void SphereMaps(int32_t w, int32_t h, int64_t cx, int64_t cy, int32_t rx, int32_t ry,
                const float* table, float* xs, float* ys) {
    const float frx = static_cast<float>(rx), fry = static_cast<float>(ry);
    const double rx2 = double(frx) * frx, ry2 = double(fry) * fry;
    const int64_t last = int64_t{rx} * ry - 1;  // the table's last entry
    for (int32_t row = 0; row < h; ++row) {
        float* xr = xs + int64_t{row} * w;
        float* yr = ys + int64_t{row} * w;
        const double dy = static_cast<double>(row - cy);
        // A pixel lies in the lens when |dy| < ry and |dx| < rx (and d < 1).
        const bool lensRow = rx > 0 && ry > 0 && dy > -ry && dy < ry;
        const float dyTerm = lensRow ? static_cast<float>(dy * dy / ry2) : 0.f;
        for (int32_t col = 0; col < w; ++col) {
            const double dx = static_cast<double>(col - cx);
            xr[col] = static_cast<float>(col);
            yr[col] = static_cast<float>(row);
            if (!lensRow || !(dx > -rx && dx < rx)) continue;
            const double d = std::sqrt(dx * dx / rx2 + dyTerm);
            if (!(d < 1.0)) continue;
            const int64_t k = std::min<int64_t>(static_cast<int64_t>(d * rx * ry), last);
            xr[col] = static_cast<float>(static_cast<double>(cx) + dx * table[k]);
            yr[col] = static_cast<float>(static_cast<double>(cy) + dy * table[k]);
        }
    }
}

int32_t ApplySphere(uint8_t* pixels, int32_t w, int32_t h, double c, int64_t cx, int64_t cy,
                    int32_t radiusX, int32_t radiusY, double degree, uint32_t fillColour) {
    if (!pixels || w < 1 || h < 1) return 0;
    LensScratch s(w, h);
    const int32_t rx = TruncToInt(std::max(radiusX * c, 0.001));
    const int32_t ry = TruncToInt(std::max(radiusY * c, 0.001));
    const int64_t m = std::max<int64_t>(int64_t{rx} * ry, 1);
    prim::Scratch<float> table(static_cast<uint64_t>(m));
    if (!s || !table) return 0;
    FillPowerTable(table.get(), m, degree);
    SphereMaps(w, h, cx, cy, rx, ry, table.get(), s.xs.get(), s.ys.get());
    RemapOntoFrame(pixels, w, h, s, fillColour);
    return 1;
}

}  // namespace lvx
