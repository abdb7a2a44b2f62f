#include <algorithm>

#include "core/numeric.h"
#include "transforms/lens.h"
#include "transforms/lens_remap.h"

namespace lvx {

namespace {

class CylinderLens final : public LensMaps {
public:
    CylinderLens(int32_t w, int64_t centre, int32_t re, bool horizontal, const float* table)
        : w_(w), centre_(centre), re_(re), horizontal_(horizontal), table_(table) {}

    void rows(int32_t first, int32_t count, float* xs, float* ys) const override {
        for (int32_t k = 0; k < count; ++k) {
            const int32_t row = first + k;
            float* xr = xs + int64_t{k} * w_;
            float* yr = ys + int64_t{k} * w_;
            int32_t lo, hi;
            span(row, &lo, &hi);
            const float y = horizontal_ ? Position(row) : static_cast<float>(row);
            for (int32_t col = lo; col < hi; ++col) {
                xr[col] = horizontal_ ? static_cast<float>(col) : Position(col);
                yr[col] = y;
            }
        }
    }

    void span(int32_t row, int32_t* lo, int32_t* hi) const override {
        if (horizontal_) {
            const int64_t t = row - centre_;
            *lo = 0;
            *hi = t > -re_ && t < re_ ? w_ : 0;
        } else {
            *lo = static_cast<int32_t>(
                std::max<int64_t>(0, std::min<int64_t>(w_, centre_ - re_ + 1)));
            *hi = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(w_, centre_ + re_)));
        }
    }

private:
    // The position that line `line` (a column or memory row) shows.
    float Position(int64_t line) const {
        const int64_t t = line - centre_;
        if (t <= -re_ || t >= re_) return static_cast<float>(line);
        return static_cast<float>(static_cast<double>(centre_) +
                                  t * static_cast<double>(table_[t < 0 ? -t : t]));
    }

    int32_t w_;
    int64_t centre_;
    int32_t re_;
    bool horizontal_;
    const float* table_;
};

}  // namespace

void CylinderMaps(int32_t w, int32_t h, int64_t centre, int32_t re, bool horizontal,
                  const float* table, float* xs, float* ys) {
    WholeMaps(w, h, CylinderLens(w, centre, re, horizontal, table), xs, ys);
}

int32_t ApplyCylinder(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t centre,
                      int32_t radius, double degree, int32_t type, uint32_t fillColour) {
    if (!pixels || w < 1 || h < 1) return 0;
    LensScratch s(w, h);
    // Re = trunc(max(Radius C, 1)), also 1 for a NaN product.
    const double reach = radius * c;
    const int32_t re = reach >= 1.0 ? TruncToInt(reach) : 1;
    prim::Scratch<float> table(static_cast<uint64_t>(re));
    if (!s || !table) return 0;
    FillPowerTable(table.get(), re, degree);
    const bool horizontal = type == 0;
    // A horizontal band's centre counts picture rows from the top.
    const int64_t line = horizontal ? int64_t{h} - 1 - centre : int64_t{centre};
    RemapOntoFrame(pixels, w, h, s, fillColour, CylinderLens(w, line, re, horizontal, table.get()));
    return 1;
}

}  // namespace lvx
