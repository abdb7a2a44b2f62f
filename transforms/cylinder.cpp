#include "core/numeric.h"
#include "transforms/lens.h"
#include "transforms/lens_remap.h"

namespace lvx {

namespace {

// The position that line `line` (column or memory row) shows.
inline float BandPosition(int64_t line, int64_t centre, int32_t re, const float* table) {
    const int64_t t = line - centre;
    if (t <= -re || t >= re) return static_cast<float>(line);
    return static_cast<float>(static_cast<double>(centre) + t * double(table[t < 0 ? -t : t]));
}

}  // namespace

void CylinderMaps(int32_t w, int32_t h, int64_t centre, int32_t re, bool horizontal,
                  const float* table, float* xs, float* ys) {
    for (int32_t row = 0; row < h; ++row) {
        float* xr = xs + int64_t{row} * w;
        float* yr = ys + int64_t{row} * w;
        const float y = horizontal ? BandPosition(row, centre, re, table) : float(row);
        for (int32_t col = 0; col < w; ++col) {
            xr[col] = horizontal ? float(col) : BandPosition(col, centre, re, table);
            yr[col] = y;
        }
    }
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
    CylinderMaps(w, h, line, re, horizontal, table.get(), s.xs.get(), s.ys.get());
    RemapOntoFrame(pixels, w, h, s, fillColour);
    return 1;
}

}  // namespace lvx
