#include <cmath>
#include <cstring>

#include "primitives/trig.h"
#include "transforms/lens.h"
#include "transforms/lens_remap.h"

namespace lvx {

namespace {

constexpr int32_t kSteps = 720;                       // half-degree steps of a full turn
constexpr double kHalfDegree = 0.008726646259971648;  // pi / 360

struct TrigTables {
    float sin[kSteps], cos[kSteps];
};

const TrigTables& Tables() {
    static const TrigTables tables = [] {
        TrigTables t;
        for (int32_t i = 0; i < kSteps; ++i) {
            t.sin[i] = static_cast<float>(prim::sine(i * kHalfDegree));
            t.cos[i] = static_cast<float>(prim::cosine(i * kHalfDegree));
        }
        return t;
    }();
    return tables;
}

// trunc(2 theta) reduced into 0..719; 0 for a theta that is not finite.
int32_t TableIndex(double theta) {
    const double t = 2.0 * theta;
    if (!(t - t == 0.0)) return 0;
    const int64_t i = t > -1e15 && t < 1e15
                          ? static_cast<int64_t>(t) % kSteps
                          : static_cast<int64_t>(std::fmod(std::trunc(t), kSteps));
    return static_cast<int32_t>(i < 0 ? i + kSteps : i);
}

// Work space of the turn angles. The table index depends on |x| and |y|
// alone, and cx = trunc(w / 2), cy = trunc(h / 2) are the farthest of each:
// index[|y|][|x|] is worked out once per call for every |y| that occurs.
struct TwirlWork {
    TwirlWork(int32_t w, int32_t h)
        : columns(uint64_t(w / 2) + 1),
          power(2 * columns),
          index(columns * (uint64_t(h / 2) + 1)),
          done(uint64_t(h / 2) + 1) {
        if (done) std::memset(done.get(), 0, done.size());
    }
    explicit operator bool() const { return power && index && done; }
    uint64_t columns;
    prim::Scratch<double> power;
    prim::Scratch<uint16_t> index;
    prim::Scratch<uint8_t> done;
};

class TwirlLens final : public LensMaps {
public:
    TwirlLens(int32_t w, int32_t h, double c, double angle, int32_t degree, const TwirlWork& work)
        : w_(w), cx_(w / 2), cy_(h / 2), degree_(degree), work_(work), tables_(Tables()) {
        r2_ = double(int64_t{cx_} * cx_ + int64_t{cy_} * cy_);
        a_ = static_cast<float>(c * angle);
        rigid_ = TableIndex(a_);
        // |2 theta| <= |2 A|: below 2^31 the index is a 32-bit remainder.
        smallAngle_ = a_ > -1e9f && a_ < 1e9f;
    }

    void rows(int32_t first, int32_t count, float* xs, float* ys) const override {
        for (int32_t k = 0; k < count; ++k)
            row(first + k, xs + int64_t{k} * w_, ys + int64_t{k} * w_);
    }

    void span(int32_t, int32_t* lo, int32_t* hi) const override {
        *lo = 0;
        *hi = w_;
    }

private:
    // index[|x|] for |y| = ay and |x| = 0 .. cx.
    void indexRow(int32_t ay, uint16_t* index) const {
        const int32_t n = cx_ + 1;
        if (degree_ <= 0) {
            for (int32_t ax = 0; ax < n; ++ax) index[ax] = static_cast<uint16_t>(rigid_);
            return;
        }
        // (1 - r)^degree by squaring, a step at a time for the whole row; a
        // 1 x 1 frame has r2 = 0 and its one pixel is the centre.
        double* base = work_.power.get();
        double* power = base + n;
        const double y2 = double(ay) * ay, r2 = r2_;
        if (r2 > 0) {
            for (int32_t ax = 0; ax < n; ++ax) {
                const double x = ax;
                base[ax] = 1.0 - static_cast<float>(std::sqrt((x * x + y2) / r2));
            }
        } else {
            base[0] = 1.0;
        }
        for (int32_t ax = 0; ax < n; ++ax) power[ax] = 1.0;
        for (uint32_t e = static_cast<uint32_t>(degree_); e != 0; e >>= 1) {
            if (e & 1u)
                for (int32_t ax = 0; ax < n; ++ax) power[ax] *= base[ax];
            if (e > 1)
                for (int32_t ax = 0; ax < n; ++ax) base[ax] *= base[ax];
        }
        const double a = a_;
        for (int32_t ax = 0; ax < n; ++ax) {
            int32_t i;
            if (smallAngle_) {
                i = static_cast<int32_t>(2.0 * (a * power[ax])) % kSteps;
                i = i < 0 ? i + kSteps : i;
            } else {
                i = TableIndex(a * power[ax]);
            }
            index[ax] = static_cast<uint16_t>(i);
        }
    }

    void row(int32_t memoryRow, float* xr, float* yr) const {
        const int32_t yi = memoryRow - cy_, ay = yi < 0 ? -yi : yi;
        uint16_t* index = work_.index.get() + uint64_t(ay) * work_.columns;
        if (!work_.done[ay]) {
            indexRow(ay, index);
            work_.done[ay] = 1;
        }
        const double y = yi, cx = cx_, cy = cy_;
        const float* sin = tables_.sin;
        const float* cos = tables_.cos;
        // Columns cx + ax and cx - ax share the turn: their products with
        // x = +-ax differ in sign alone, so each is formed once.
        float* xRight = xr + cx_;
        float* yRight = yr + cx_;
        const int32_t right = w_ - cx_;  // columns cx .. w - 1
        for (int32_t ax = 0; ax < right; ++ax) {
            const int32_t i = index[ax];
            const double s = sin[i], c = cos[i], x = ax;
            const double xc = x * c, xs = x * s, ys = y * s, yc = y * c;
            xRight[ax] = static_cast<float>(xc - ys + cx);
            yRight[ax] = static_cast<float>(xs + yc + cy);
            if (ax == 0) continue;
            xRight[-ax] = static_cast<float>(-xc - ys + cx);
            yRight[-ax] = static_cast<float>(-xs + yc + cy);
        }
        // w even: column 0 lies at cx, past the last right column.
        if (right == cx_) {
            const int32_t i = index[cx_];
            const double s = sin[i], c = cos[i], x = -cx;
            xr[0] = static_cast<float>(x * c - y * s + cx);
            yr[0] = static_cast<float>(x * s + y * c + cy);
        }
    }

    int32_t w_, cx_, cy_, degree_;
    const TwirlWork& work_;
    const TrigTables& tables_;
    double r2_;
    float a_;
    int32_t rigid_;
    bool smallAngle_;
};

}  // namespace

const float* TwirlSinTable() { return Tables().sin; }
const float* TwirlCosTable() { return Tables().cos; }

void TwirlMaps(int32_t w, int32_t h, double c, double angle, int32_t degree, float* xs, float* ys) {
    const TwirlWork work(w, h);
    if (work) WholeMaps(w, h, TwirlLens(w, h, c, angle, degree, work), xs, ys);
}

int32_t ApplyTwirl(uint8_t* pixels, int32_t w, int32_t h, double c, double angle, int32_t degree,
                   uint32_t fillColour) {
    if (!pixels || w < 1 || h < 1) return 0;
    LensScratch s(w, h);
    const TwirlWork work(w, h);
    if (!s || !work) return 0;
    RemapOntoFrame(pixels, w, h, s, fillColour, TwirlLens(w, h, c, angle, degree, work));
    return 1;
}

}  // namespace lvx
