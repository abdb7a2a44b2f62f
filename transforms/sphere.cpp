#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/numeric.h"
#include "transforms/lens.h"
#include "transforms/lens_remap.h"

namespace lvx {

namespace {

// The lens's columns and memory rows: only lines lo .. hi - 1, within
// radius - 1 of the centre, can lie in the lens, and the offsets there
// depend on |t| = |line - centre| alone, which runs over nearest .. reach.
struct LensLines {
    LensLines(int64_t centre, int32_t radius, int64_t lines) {
        lo = std::max<int64_t>(0, centre - radius + 1);
        hi = std::min<int64_t>(lines, centre + radius);
        if (radius < 1 || lo >= hi) return;
        reach = std::max(std::abs(lo - centre), std::abs(hi - 1 - centre));
        nearest = lo <= centre && centre < hi
                      ? 0
                      : std::min(std::abs(lo - centre), std::abs(hi - 1 - centre));
    }
    // The number of distinct |t|: at most the number of lines.
    uint64_t count() const { return uint64_t(reach - nearest + 1); }
    int64_t lo = 0, hi = 0, reach = -1, nearest = 0;
};

// The table entry of every (|dx|, |dy|) of the lens (-1 outside the
// ellipse), worked out for one |dy| when a row first needs it: the rows
// cy - dy and cy + dy share it.
struct SphereWork {
    SphereWork(int32_t w, int32_t h, int64_t cx, int64_t cy, int32_t rx, int32_t ry)
        : columns(cx, rx, w), rows(cy, ry, h) {
        if (columns.reach < 0 || rows.reach < 0) return;
        scale.allocate(columns.count() * rows.count());
        if (done.allocate(rows.count())) std::memset(done.get(), 0, done.size());
    }
    explicit operator bool() const {
        return columns.reach < 0 || rows.reach < 0 || (scale && done);
    }
    LensLines columns, rows;
    prim::Scratch<float> scale;
    prim::Scratch<uint8_t> done;
};

class SphereLens final : public LensMaps {
public:
    SphereLens(int32_t w, int64_t cx, int64_t cy, int32_t rx, int32_t ry, const PowerTable& table,
               const SphereWork& work)
        : w_(w), cx_(cx), cy_(cy), rx_(rx), ry_(ry), table_(table), work_(work) {
        const float frx = static_cast<float>(rx), fry = static_cast<float>(ry);
        rx2_ = double(frx) * frx;
        ry2_ = double(fry) * fry;
        last_ = int64_t{rx} * ry - 1;
        lens_ = work.columns.reach >= 0 && work.rows.reach >= 0;
    }

    void rows(int32_t first, int32_t count, float* xs, float* ys) const override {
        for (int32_t k = 0; k < count; ++k)
            row(first + k, xs + int64_t{k} * w_, ys + int64_t{k} * w_);
    }

    void span(int32_t memoryRow, int32_t* lo, int32_t* hi) const override {
        const bool lens = lens_ && memoryRow >= work_.rows.lo && memoryRow < work_.rows.hi;
        *lo = lens ? static_cast<int32_t>(work_.columns.lo) : 0;
        *hi = lens ? static_cast<int32_t>(work_.columns.hi) : 0;
    }

private:
    // scale[|dx| - nearest] for the row's |dy|.
    const float* scales(int64_t dyi) const {
        const LensLines& c = work_.columns;
        const int64_t at = (dyi < 0 ? -dyi : dyi) - work_.rows.nearest;
        float* scale = work_.scale.get() + uint64_t(at) * c.count();
        if (work_.done[at]) return scale;
        work_.done[at] = 1;
        const double dy = static_cast<double>(dyi);
        const float dyTerm = static_cast<float>(dy * dy / ry2_);
        // d grows with |dx|: past the rim every entry is -1.
        int64_t adx = c.nearest;
        for (; adx <= c.reach; ++adx) {
            const double dx = static_cast<double>(adx);
            const double d = std::sqrt(dx * dx / rx2_ + dyTerm);
            if (!(d < 1.0)) break;
            scale[adx - c.nearest] =
                table_[std::min<int64_t>(static_cast<int64_t>(d * rx_ * ry_), last_)];
        }
        for (; adx <= c.reach; ++adx) scale[adx - c.nearest] = -1.0f;
        return scale;
    }

    void row(int32_t memoryRow, float* xr, float* yr) const {
        if (!lens_ || memoryRow < work_.rows.lo || memoryRow >= work_.rows.hi) return;
        const int64_t dyi = memoryRow - cy_;
        const float* scale = scales(dyi);
        const double dy = static_cast<double>(dyi), y = static_cast<double>(memoryRow);
        const double cx = static_cast<double>(cx_), cy = static_cast<double>(cy_);
        const LensPixels pixels{dy, y, cx, cy};
        // Left of the centre |dx| falls, right of it |dx| grows; lens columns
        // lie within rx of the centre, so column and offset are exact doubles.
        const LensLines& c = work_.columns;
        const int64_t mid = std::min(std::max(cx_, c.lo), c.hi);
        for (int64_t col = c.lo; col < mid; ++col) {
            const double dx = static_cast<double>(col - cx_);
            pixels.put(scale[(cx_ - col) - c.nearest], dx, dx + cx, xr + col, yr + col);
        }
        for (int64_t col = mid; col < c.hi; ++col) {
            const double dx = static_cast<double>(col - cx_);
            pixels.put(scale[(col - cx_) - c.nearest], dx, dx + cx, xr + col, yr + col);
        }
    }

    // One pixel at offset dx and column x = cx + dx of a lens row.
    struct LensPixels {
        double dy, y, cx, cy;
        void put(float p, double dx, double x, float* xr, float* yr) const {
            const bool inside = p >= 0.0f;
            *xr = static_cast<float>(inside ? cx + dx * static_cast<double>(p) : x);
            *yr = static_cast<float>(inside ? cy + dy * static_cast<double>(p) : y);
        }
    };

    int32_t w_;
    int64_t cx_, cy_;
    int32_t rx_, ry_;
    const PowerTable& table_;
    const SphereWork& work_;
    double rx2_, ry2_;
    int64_t last_;
    bool lens_;
};

}  // namespace

void SphereMaps(int32_t w, int32_t h, int64_t cx, int64_t cy, int32_t rx, int32_t ry,
                const float* table, float* xs, float* ys) {
    const SphereWork work(w, h, cx, cy, rx, ry);
    const PowerTable entries(table);
    if (work) WholeMaps(w, h, SphereLens(w, cx, cy, rx, ry, entries, work), xs, ys);
}

int32_t ApplySphere(uint8_t* pixels, int32_t w, int32_t h, double c, int64_t cx, int64_t cy,
                    int32_t radiusX, int32_t radiusY, double degree, uint32_t fillColour) {
    if (!pixels || w < 1 || h < 1) return 0;
    LensScratch s(w, h);
    // Radii below 1 (negative ones included) give no lens; a NaN product too.
    const int32_t rx = TruncToInt(std::max(radiusX * c, 0.001));
    const int32_t ry = TruncToInt(std::max(radiusY * c, 0.001));
    const int64_t m = std::max<int64_t>(int64_t{rx} * ry, 1);
    const PowerTable table(m, degree, int64_t{w} * h);
    const SphereWork work(w, h, cx, cy, rx, ry);
    if (!s || !table || !work) return 0;
    RemapOntoFrame(pixels, w, h, s, fillColour, SphereLens(w, cx, cy, rx, ry, table, work));
    return 1;
}

}  // namespace lvx
