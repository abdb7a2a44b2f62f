// Border painting and the bilinear shrink of the picture into the inner
// rectangle. Sample positions depend on the column alone and on the row
// alone, so both are located once per column and once per row.
#include "drawing/border.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/numeric.h"
#include "drawing/border_rows.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

// Returns a lower sample index i in 0..n - 2, so that i + 1 can be read too, or a result that is
// not inside. An axis with fewer than two samples has no such pair and is never inside.
AxisSample Locate(double x, int32_t n) {
    const double whole = std::floor(x);
    // Written as a negated test so that a NaN, which fails both comparisons, is turned away before
    // the cast to an integer.
    if (!(whole >= 0.0 && whole <= static_cast<double>(n) - 1.0)) return {false, 0, 0.0, 0.0};
    int64_t i = static_cast<int64_t>(whole);
    // The last sample has no right neighbour, so index and position both step back by one and the
    // fraction survives: with n = 10, x = 9.4 becomes i = 8, f = 0.4.
    if (i == int64_t{n} - 1) {
        i = int64_t{n} - 2;
        x -= 1.0;
    }
    if (i < 0) return {false, 0, 0.0, 0.0};
    const double f = x - static_cast<double>(i);
    return {true, i, f, 1.0 - f};
}

// The four samples weighted and summed in one fixed order.
uint8_t Combine(int p00, int p10, int p01, int p11, const AxisSample& sx, const AxisSample& sy) {
    // The result is cut, not rounded: samples 10, 20, 30, 40 with sx.f = 0.25 and sy.f = 0.5 give
    // 22.5 and so 22. Keep the order of factors and terms in step with SamplePixel, since another
    // order may round differently and change the byte.
    const double v = p11 * sy.f * sx.f + p01 * sx.g * sy.f + p10 * sy.g * sx.f + p00 * sy.g * sx.g;
    return static_cast<uint8_t>(TruncToInt(v));
}

// Both ends are inclusive, so a side holds x1 - x0 + 1 columns.
struct Inner {
    int64_t x0, x1, y0, y1;
};

enum BorderStyle { kNoStyle = 0, kFlat = 1, kFade = 2, kLight = 3, kDark = 4 };

#if PRIM_HAVE_AVX2
// Two source rows widened to doubles for the AVX2 rows, kept while the
// output rows walk up the source (each source row is widened about once).
class WidenedRows {
public:
    WidenedRows(int32_t width, bool wanted)
        : width_(width), buffer_(wanted ? size_t{8} * static_cast<size_t>(width) : 0) {}
    // When this is false ShrinkInto runs its portable loop, so a buffer that could not be had does
    // not make the shrink fail.
    bool ready() const { return static_cast<bool>(buffer_); }

    // Rows r and r + 1, widened.
    void rows(const uint8_t* snapshot, int64_t r, const double** low, const double** high) {
        *low = row(snapshot, r, r + 1);
        *high = row(snapshot, r + 1, r);
    }

private:
    // Row r, replacing a slot that does not hold row `keep`.
    const double* row(const uint8_t* snapshot, int64_t r, int64_t keep) {
        // Walking from rows 0, 1 to rows 1, 2 finds row 1 in slot 1 and widens only row 2, into
        // slot 0. Low and high may therefore lie in either slot.
        for (int k = 0; k < 2; ++k)
            if (held_[k] == r) return slot(k);
        // The slot holding the other row of the pair must survive, because the caller uses both
        // pointers at once.
        const int k = held_[0] == keep ? 1 : 0;
        WidenRowAvx2(snapshot + r * 4 * width_, slot(k), static_cast<ptrdiff_t>(width_));
        held_[k] = r;
        return slot(k);
    }
    double* slot(int k) { return buffer_.get() + size_t{4} * static_cast<size_t>(width_) * k; }
    int64_t width_;
    prim::Scratch<double> buffer_;
    // -1 matches no source row, so the first request for each slot widens.
    int64_t held_[2] = {-1, -1};
};
#endif

// Resamples the whole snapshot into the inner rectangle of `pixels`.
bool ShrinkInto(uint8_t* pixels, const uint8_t* snapshot, int32_t width, int32_t height,
                const Inner& in) {
    // BorderWidth leaves at least two columns and two rows between opposite borders, which keeps
    // the divisors cols - 1 and rows - 1 above zero.
    const int64_t cols = in.x1 - in.x0 + 1, rows = in.y1 - in.y0 + 1;
    prim::Scratch<AxisSample> xs(static_cast<size_t>(cols));
    if (!xs) return false;
    // The last output column maps to exactly `width`, which Locate would reject. With width 100 it
    // is held at 99.999 and reads samples 98 and 99 with f = 0.999.
    const double wLimit = width - 0.001, hLimit = height - 0.001;
    bool allInside = true;
    for (int64_t x = 0; x < cols; ++x) {
        const double sx = static_cast<double>(int64_t{width} * x) / static_cast<double>(cols - 1);
        xs.get()[x] = Locate(std::min(sx, wLimit), width);
        allInside = allInside && xs.get()[x].inside;
    }
    const int64_t stride = int64_t{4} * width;
    const ptrdiff_t n = static_cast<ptrdiff_t>(cols);  // the columns of a row, inside the frame
#if PRIM_HAVE_AVX2
    // The AVX2 row does not test `inside` for single columns, so one column outside sends the
    // whole picture through the portable loop.
    WidenedRows widened(width, allInside && prim::kernels().path == prim::CodePath::Avx2);
#endif
    for (int64_t y = 0; y < rows; ++y) {
        const double syv = static_cast<double>(int64_t{height} * y) / static_cast<double>(rows - 1);
        const AxisSample sy = Locate(std::min(syv, hLimit), height);
        uint8_t* dst = pixels + (in.y0 + y) * stride + 4 * in.x0;
        // A position outside carries i = 0, so this pointer stays in the snapshot even before
        // sy.inside is tested.
        const uint8_t* row0 = snapshot + sy.i * stride;
#if PRIM_HAVE_AVX2
        if (sy.inside && widened.ready()) {
            const double *low, *high;
            widened.rows(snapshot, sy.i, &low, &high);
            ShrinkRowAvx2(dst, low, high, xs.get(), n, sy);
            continue;
        }
#endif
        const uint8_t* row1 = row0 + stride;
        for (ptrdiff_t x = 0; x < n; ++x, dst += 4) {
            const AxisSample& sx = xs.get()[x];
            if (!sx.inside || !sy.inside) {
                dst[0] = dst[1] = dst[2] = 0;
                continue;
            }
            const ptrdiff_t at = 4 * static_cast<ptrdiff_t>(sx.i);
            const uint8_t* a = row0 + at;
            const uint8_t* b = row1 + at;
            for (int k = 0; k < 3; ++k) dst[k] = Combine(a[k], a[k + 4], b[k], b[k + 4], sx, sy);
        }
    }
    return true;
}

}  // namespace

int32_t BorderWidth(int32_t width, int32_t height, int32_t size, double c) {
    // 100 x 60 pixels give most = 29, which leaves two rows between top and bottom borders. Very
    // small frames make it negative, and the result may then be below zero; DrawBorder stops at
    // anything under 1.
    const int32_t most = std::min(height / 2 - 1, width / 2 - 1);
    return TruncToInt(static_cast<double>(std::min(std::max(size, 0), most)) * c);
}

uint8_t SampleBilinear(double x, double y, const uint8_t* source, int32_t w, int32_t h, int channel,
                       int bpp, uint8_t fallback) {
    const AxisSample sx = Locate(x, w), sy = Locate(y, h);
    if (!sx.inside || !sy.inside) return fallback;
    // sy.i is 64 bits wide, so the whole offset is computed in 64 bits. Rows are taken as w * bpp
    // bytes with no padding.
    auto at = [&](int64_t a, int64_t b) {
        return source[((sy.i + b) * w + sx.i + a) * bpp + channel];
    };
    return Combine(at(0, 0), at(1, 0), at(0, 1), at(1, 1), sx, sy);
}

bool DrawBorderOver(uint8_t* pixels, const uint8_t* snapshot, int32_t width, int32_t height,
                    int32_t color, int32_t s, int32_t type) {
    // 10203 becomes 203, style 2 on side 3. A remainder above 6, as in 10250, falls back to
    // kNoStyle, and sides = -1 then leaves the inner rectangle as the full frame.
    const int32_t code = type >= 10100 && type <= 10406 ? type - 10000 : 0;
    const int style = code != 0 && code % 100 <= 6 ? code / 100 : kNoStyle;
    const int sides = style == kNoStyle ? -1 : code % 100;
    const int64_t W = width, H = height;
    Inner in{0, W - 1, 0, H - 1};
    if (sides == 0 || sides == 1 || sides == 5) in.x0 = s;
    if (sides == 0 || sides == 3 || sides == 5) in.x1 = W - s - 1;
    if (sides == 0 || sides == 4 || sides == 6) in.y0 = s;
    if (sides == 0 || sides == 2 || sides == 6) in.y1 = H - s - 1;

    // Colour channels in pixel order and the painted colour at each distance.
    const uint32_t bits = static_cast<uint32_t>(color);
    // Byte 0 of a pixel takes bits 16..23 of the colour and byte 2 the low bits.
    const int channel[3] = {static_cast<int>((bits >> 16) & 0xFF),
                            static_cast<int>((bits >> 8) & 0xFF), static_cast<int>(bits & 0xFF)};
    prim::Scratch<uint8_t> shades(style == kNoStyle || style == kFade ? 0 : size_t{4} * s);
    prim::Scratch<double> fade(style == kFade ? size_t{2} * s : 0);
    if ((style == kFlat || style == kLight || style == kDark) && !shades) return false;
    if (style == kFade && !fade) return false;
    // d counts from the outer edge, 0 up to s - 1.
    for (int64_t d = 0; style != kNoStyle && d < s; ++d) {
        if (style == kFade) {
            const double half = 0.5 * s;
            // t weighs the picture and 1 - t the colour. With s = 10 distances 0..5 are solid
            // colour, and d = 9 keeps 0.8 of the picture.
            const double t = d > half ? (d - half) / half : 0.0;
            fade.get()[2 * d] = t;
            fade.get()[2 * d + 1] = 1.0 - t;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const int c = channel[k];
            // Graded styles start at the plain colour on the outer edge and stop one step short of
            // the shade: c = 100, s = 4, light gives 100, 132, 164, 196.
            const int shade = style == kLight ? std::min(255, c + 128) : std::max(0, c - 128);
            shades.get()[4 * d + k] = static_cast<uint8_t>(
                style == kFlat ? c : ClampToByte(c + static_cast<double>((shade - c) * d) / s));
        }
    }

    // The shrink allocates before it writes: a failure leaves the frame as it was.
    if (style != kFade && !ShrinkInto(pixels, snapshot, width, height, in)) return false;
    if (style == kNoStyle) return true;

    // Pointer-sized from here on: every index lies inside the frame.
    const ptrdiff_t w = width, h = height, x0 = static_cast<ptrdiff_t>(in.x0),
                    x1 = static_cast<ptrdiff_t>(in.x1), y0 = static_cast<ptrdiff_t>(in.y0),
                    y1 = static_cast<ptrdiff_t>(in.y1);
    // As the largest value, `none` loses every std::min, so the distance to a bordered side wins.
    const ptrdiff_t none = std::numeric_limits<ptrdiff_t>::max(), stride = 4 * w;
    for (ptrdiff_t y = 0; y < h; ++y) {
        uint8_t* row = pixels + y * stride;
        const uint8_t* was = snapshot + y * stride;
        // Needs d below s, the length of the tables. The fade mixes from the snapshot, and both
        // branches write three bytes, leaving alpha alone.
        auto paint = [&](ptrdiff_t x, ptrdiff_t d) {
            uint8_t* dst = row + 4 * x;
            if (style == kFade) {
                const double t = fade.get()[2 * d], u = fade.get()[2 * d + 1];
                for (int k = 0; k < 3; ++k)
                    dst[k] = static_cast<uint8_t>(TruncToInt(was[4 * x + k] * t + channel[k] * u));
            } else {
                std::memcpy(dst, shades.get() + 4 * d, 3);
            }
        };
        const ptrdiff_t dy = y < y0 ? y : y > y1 ? h - 1 - y : none;
        // Rows between the top and bottom borders touch only the side strips; a side without a
        // border makes its loop empty.
        if (dy == none) {
            for (ptrdiff_t x = 0; x < x0; ++x) paint(x, x);
            for (ptrdiff_t x = x1 + 1; x < w; ++x) paint(x, w - 1 - x);
            continue;
        }
        // Here dy is below s, so the minimum is a valid table index. In a corner the nearer edge
        // decides: x = 2, y = 5 from the top left takes distance 2.
        for (ptrdiff_t x = 0; x < w; ++x) {
            const ptrdiff_t dx = x < x0 ? x : x > x1 ? w - 1 - x : none;
            paint(x, std::min(dx, dy));
        }
    }
    return true;
}

}  // namespace lvx
