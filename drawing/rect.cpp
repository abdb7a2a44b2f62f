// Rectangle and overlay loops, clipped to the frame before they run.
#include "drawing/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/numeric.h"
#include "drawing/image_rows.h"
#include "drawing/pattern_tint.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

// The part of [lo, hi) that lies in [0, limit).
struct Range {
    int64_t lo, hi;
    bool empty() const { return lo >= hi; }
};

Range ClipRange(int64_t lo, int64_t hi, int64_t limit) {
    return {std::max<int64_t>(lo, 0), std::min<int64_t>(hi, limit)};
}

// Below this many blended pixels the search for a form costs more than it
// saves; the search for a windowed form (about a millisecond) needs more.
constexpr int64_t FixedFormMinPixels = 65536, WindowedFormMinPixels = 1 << 20;

// The last opacity searched on this thread and what the search found.
struct FormVerdict {
    uint64_t opacityBits;
    bool searched, windowSearched, found;
    BlendForm form;
};
thread_local FormVerdict lastVerdict{0, false, false, false, {0, 0, 0}};

// Whether form f gives exact[s * 256 + d] for every byte pair, row by row.
bool FormMatches(const BlendForm& f, const uint8_t* exact) {
    const uint32_t p = static_cast<uint32_t>(f.p), q = static_cast<uint32_t>(f.q);
    const uint32_t r = static_cast<uint32_t>(f.r);
    for (uint32_t s = 0; s < 256; ++s) {
        const uint8_t* want = exact + 256 * s;
        uint32_t differ = 0;
        for (uint32_t d = 0; d < 256; ++d) differ |= ((s * p + d * q + r) >> 16) ^ want[d];
        if (differ != 0) return false;
    }
    return true;
}

// How fast the rows run form f: in 16-bit lanes without and with a carry,
// then in 32-bit lanes.
int FormCost(const BlendForm& f) {
    if (!IsWordForm(f)) return 2;
    return f.r == 0 && f.p + f.q == 65536 ? 0 : 1;
}

// Coefficients near a * 65536, the forms the rows run fastest first.
bool SearchBlendForm(double a, const uint8_t* exact, BlendForm* form) {
    const int64_t p0 = std::llround(a * 65536.0);
    const int32_t rounding[2] = {0, 255};
    for (int cost = 0; cost <= 2; ++cost)
        for (int spread = 0; spread <= 2; ++spread)
            for (int dp = -spread; dp <= spread; ++dp)
                for (int dq = -spread; dq <= spread; ++dq) {
                    if (std::max(std::abs(dp), std::abs(dq)) != spread) continue;
                    const int64_t p = p0 + dp, q = 65536 - p0 + dq;
                    if (p < 0 || p > 65535 || q < 0 || q > 65535) continue;
                    for (int32_t r : rounding) {
                        const BlendForm f{static_cast<int32_t>(p), static_cast<int32_t>(q), r};
                        if (FormCost(f) != cost || !FormMatches(f, exact)) continue;
                        *form = f;
                        return true;
                    }
                }
    return false;
}

// Misses a windowed candidate may have, and pairs its window may hold: the
// pairs in the window are read from the table, one byte at a time.
constexpr int64_t WindowMissLimit = 4096, WindowPairLimit = 128;

// The narrowest window (mod 65536) holding the sorted low halves in v.
void CoverMisses(const uint16_t* v, int64_t n, BlendForm* f) {
    int64_t gap = v[0] + 65536 - v[n - 1], after = 0;
    for (int64_t i = 0; i + 1 < n; ++i)
        if (v[i + 1] - v[i] > gap) gap = v[i + 1] - v[i], after = i + 1;
    f->windowStart = v[after];
    f->windowSize = static_cast<int32_t>(65536 - gap + 1);
}

// Among the 16-bit candidates nearest a * 65536, the one whose misses fit the
// window that holds the fewest pairs, if that is at most WindowPairLimit.
bool SearchWindowedForm(double a, const uint8_t* exact, BlendForm* form) {
    prim::Scratch<uint16_t> misses(static_cast<size_t>(WindowMissLimit));
    if (!misses) return false;
    const int64_t p0 = std::llround(a * 65536.0);
    int64_t fewest = WindowPairLimit + 1;
    for (int dp = -1; dp <= 1; ++dp)
        for (int dq = -1; dq <= 1; ++dq)
            for (int32_t r : {0, 255}) {
                const int64_t p = p0 + dp, q = 65536 - p0 + dq;
                if (p < 0 || p > 65535 || q < 0 || q > 65535) continue;
                BlendForm f{static_cast<int32_t>(p), static_cast<int32_t>(q), r};
                if (!IsWordForm(f)) continue;
                int64_t n = 0;
                for (uint32_t s = 0; s < 256 && n <= WindowMissLimit; ++s)
                    for (uint32_t d = 0; d < 256; ++d) {
                        const uint32_t sum = s * f.p + d * f.q + f.r;
                        if ((sum >> 16) == exact[256 * s + d]) continue;
                        if (n == WindowMissLimit) {
                            ++n;
                            break;
                        }
                        misses.get()[n++] = static_cast<uint16_t>(sum);
                    }
                if (n == 0 || n > WindowMissLimit) continue;
                std::sort(misses.get(), misses.get() + n);
                CoverMisses(misses.get(), n, &f);
                int64_t inside = 0;
                for (uint32_t s = 0; s < 256 && inside < fewest; ++s)
                    for (uint32_t d = 0; d < 256; ++d)
                        inside += InWindow(f, s * f.p + d * f.q + f.r) ? 1 : 0;
                if (inside >= fewest) continue;
                fewest = inside;
                *form = f;
            }
    return fewest <= WindowPairLimit;
}

// The verdict for opacity a (0..1), searched once per opacity value on each
// thread, for windowed forms too when `windowed`; a search without memory is
// not recorded.
bool CachedBlendForm(double a, bool windowed, BlendForm* form) {
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    FormVerdict& v = lastVerdict;
    const bool known = v.searched && v.opacityBits == bits;
    if (!known || (!v.found && windowed && !v.windowSearched)) {
        prim::Scratch<uint8_t> exact(BlendTableSize);
        if (!exact) return false;
        FillExactBlend(a, exact.get());
        if (!known) {
            v.found = SearchBlendForm(a, exact.get(), &v.form);
            v.opacityBits = bits;
            v.searched = true;
            v.windowSearched = false;
        }
        if (!v.found && windowed) {
            v.found = SearchWindowedForm(a, exact.get(), &v.form);
            v.windowSearched = true;
        }
    }
    *form = v.form;
    return v.found;
}

}  // namespace

void FillExactBlend(double a, uint8_t* exact) {
    const double keep = 1.0 - a;
    for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d)
            exact[256 * s + d] = static_cast<uint8_t>(
                TruncToInt(static_cast<double>(s) * a + static_cast<double>(d) * keep));
}

double OverlayOpacity(int32_t alpha, double completeness) {
    return static_cast<double>(alpha) * completeness * OverlayAlphaScale;
}

void DrawRectangleOver(uint8_t* pixels, int32_t width, int32_t height, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, int32_t color, double a, RectangleFill fill) {
    if (fill == RectangleFill::None) return;
    const int64_t xmin = std::min(left, right), xmax = std::max(left, right);
    const int64_t ymin = std::min(top, bottom), ymax = std::max(top, bottom);
    const Range cols = ClipRange(xmin, xmax, width), rows = ClipRange(ymin, ymax, height);
    if (cols.empty() || rows.empty()) return;

    ColorTint tint;
    MakeColorTint(tint, color, a);
    const int64_t stride = int64_t{4} * width;
    // Picture rows bottom first: memory rows in the order they lie in.
    for (int64_t y = rows.hi - 1; y >= rows.lo; --y) {
        uint8_t* row = pixels + (height - 1 - y) * stride;
        if (fill == RectangleFill::Solid || y == ymin || y == ymax - 1) {
            TintSpan(row + 4 * cols.lo, row + 4 * cols.lo, cols.hi - cols.lo, tint);
            continue;
        }
        // The side columns; one column when both sides coincide.
        const int64_t sides[2] = {xmin, xmax - 1};
        for (int s = 0; s < (xmax - 1 == xmin ? 1 : 2); ++s)
            if (sides[s] >= cols.lo && sides[s] < cols.hi)
                TintSpan(row + 4 * sides[s], row + 4 * sides[s], 1, tint);
    }
}

bool FindBlendForm(double a, BlendForm* form) {
    if (!(a >= 0.0 && a <= 1.0)) return false;
    prim::Scratch<uint8_t> exact(BlendTableSize);
    if (!exact) return false;
    FillExactBlend(a, exact.get());
    return SearchBlendForm(a, exact.get(), form) || SearchWindowedForm(a, exact.get(), form);
}

void DrawImageOver(uint8_t* pixels, int32_t width, int32_t height, const uint8_t* overlay,
                   int32_t w2, int32_t h2, int32_t left, int32_t top, int32_t key, double a) {
    // Overlay memory row j lands on frame memory row height - top - h2 + j.
    const int64_t rowShift = int64_t{height} - top - h2;
    const Range cols = ClipRange(left, int64_t{left} + w2, width);
    const Range rows = ClipRange(rowShift, rowShift + h2, height);
    if (cols.empty() || rows.empty()) return;

    const bool keyed = key >= 0;
    const uint32_t keyBits = static_cast<uint32_t>(key);
    const uint32_t keyWord = (keyBits >> 16 & 0xFF) | (keyBits & 0xFF00) | (keyBits & 0xFF) << 16;
    const int64_t stride = int64_t{4} * width, stride2 = int64_t{4} * w2;
    const int64_t count = cols.hi - cols.lo;
    // Vector rows serve where every result lies in 0..255 and the overlay is
    // not in the frame's own memory; other opacities wrap through the 64-bit
    // truncation, and an overlapping overlay is read in order, pixel by pixel.
    const uintptr_t frameStart = reinterpret_cast<uintptr_t>(pixels);
    const uintptr_t overlayStart = reinterpret_cast<uintptr_t>(overlay);
    const bool overlaps = overlayStart < frameStart + static_cast<uintptr_t>(stride * height) &&
                          frameStart < overlayStart + static_cast<uintptr_t>(stride2 * h2);
    const bool inRange = a >= 0.0 && a <= 1.0 && !overlaps;
    const double keep = 1.0 - a;
    // At an opacity whose fixed-point form was checked on every byte pair the
    // rows run on integers.
    BlendForm form{0, 0, 0};
    const int64_t area = count * (rows.hi - rows.lo);
    bool fixed = inRange && area >= FixedFormMinPixels &&
                 CachedBlendForm(a, area >= WindowedFormMinPixels, &form);
    prim::Scratch<uint8_t> exact(fixed && form.windowSize > 0 ? BlendTableSize : 0);
    if (exact) FillExactBlend(a, exact.get());
    fixed = fixed && (form.windowSize == 0 || exact);
#if PRIM_HAVE_AVX2
    const bool avx2 = prim::kernels().path == prim::CodePath::Avx2;
#endif
    for (int64_t r = rows.lo; r < rows.hi; ++r) {
        uint8_t* dst = pixels + r * stride + 4 * cols.lo;
        const uint8_t* src = overlay + (r - rowShift) * stride2 + 4 * (cols.lo - left);
        if (fixed) {
#if PRIM_HAVE_AVX2
            if (avx2) {
                BlendImageRowFixedAvx2(dst, src, count, form, exact.get(), keyed, keyWord);
                continue;
            }
#endif
            BlendImageRowFixed(dst, src, count, form, exact.get(), keyed, keyWord);
            continue;
        }
        if (inRange) {
#if PRIM_HAVE_AVX2
            if (avx2) {
                BlendImageRowAvx2(dst, src, count, a, keyed, keyWord);
                continue;
            }
#endif
            BlendImageRow(dst, src, count, a, keyed, keyWord);
            continue;
        }
        for (int64_t i = 0; i < count; ++i, dst += 4, src += 4) {
            const uint32_t word = uint32_t{src[0]} | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
            if (keyed && word == keyWord) continue;
            for (int k = 0; k < 3; ++k)
                dst[k] = static_cast<uint8_t>(TruncToInt64(static_cast<double>(src[k]) * a +
                                                           static_cast<double>(dst[k]) * keep));
        }
    }
}

}  // namespace lvx
