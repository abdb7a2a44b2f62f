#include "primitives/warp.h"

#include <cmath>
#include <cstring>

#include "primitives/checks.h"

namespace prim {

namespace {

// z of (b - a) x (c - b): the turn at corner b.
double turn(const double* a, const double* b, const double* c) {
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
}

// A 3 x 3 matrix acting on (x, y, 1) columns.
struct Matrix {
    double m[3][3];
};

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

// The adjugate: the inverse up to a factor, which a projective map ignores.
Matrix adjugate(const Matrix& a) {
    const auto& m = a.m;
    Matrix r;
    r.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    r.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    r.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    r.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    r.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    r.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    r.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    r.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    r.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return r;
}

// The projective map of the unit square's corners (0,0), (1,0), (1,1), (0,1)
// onto the quadrangle's corners 0..3.
Matrix squareToQuad(const Quad q) {
    const double sx = q[0][0] - q[1][0] + q[2][0] - q[3][0];
    const double sy = q[0][1] - q[1][1] + q[2][1] - q[3][1];
    double g = 0.0, h = 0.0;
    if (sx != 0.0 || sy != 0.0) {
        const double dx1 = q[1][0] - q[2][0], dx2 = q[3][0] - q[2][0];
        const double dy1 = q[1][1] - q[2][1], dy2 = q[3][1] - q[2][1];
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - dx2 * sy) / den;
        h = (dx1 * sy - sx * dy1) / den;
    }
    Matrix r;
    r.m[0][0] = q[1][0] - q[0][0] + g * q[1][0];
    r.m[0][1] = q[3][0] - q[0][0] + h * q[3][0];
    r.m[0][2] = q[0][0];
    r.m[1][0] = q[1][1] - q[0][1] + g * q[1][1];
    r.m[1][1] = q[3][1] - q[0][1] + h * q[3][1];
    r.m[1][2] = q[0][1];
    r.m[2][0] = g;
    r.m[2][1] = h;
    r.m[2][2] = 1.0;
    return r;
}

// The affine map of (0,0), (1,0), (0,1) onto corners 0, 1 and 3.
Matrix squareToQuadAffine(const Quad q) {
    Matrix r = {{{q[1][0] - q[0][0], q[3][0] - q[0][0], q[0][0]},
                 {q[1][1] - q[0][1], q[3][1] - q[0][1], q[0][1]},
                 {0.0, 0.0, 1.0}}};
    return r;
}

// One edge as the inequality a * x + b(y) >= 0 of the points on its inner
// side, b(y) = by * y + b0.
struct Edge {
    double a, by, b0;
};

// Bytes 0..2 of the source pixel nearest to each mapped point of columns
// x0..x1 of one destination row.
void warpRow(const uint8_t* src, int srcStep, double maxX, double maxY, const Matrix& map, double y,
             int32_t x0, int32_t x1, bool perspective, uint8_t* dst) {
    const double uRow = map.m[0][1] * y + map.m[0][2];
    const double vRow = map.m[1][1] * y + map.m[1][2];
    const double wRow = map.m[2][1] * y + map.m[2][2];
    for (int32_t x = x0; x <= x1; ++x) {
        const double xd = static_cast<double>(x);
        double u = map.m[0][0] * xd + uRow;
        double v = map.m[1][0] * xd + vRow;
        if (perspective) {
            const double w = map.m[2][0] * xd + wRow;
            u /= w;
            v /= w;
        }
        // Nearest centre, halves up; a NaN fails the first test and takes 0.
        double tu = u + 0.5, tv = v + 0.5;
        tu = tu > 0.0 ? tu : 0.0;
        tu = tu < maxX ? tu : maxX;
        tv = tv > 0.0 ? tv : 0.0;
        tv = tv < maxY ? tv : maxY;
        const uint8_t* s =
            rowAt(src, srcStep, static_cast<int32_t>(tv)) + 4 * static_cast<int32_t>(tu);
        uint8_t* d = dst + 4 * static_cast<ptrdiff_t>(x);
        uint32_t sp, dp;
        std::memcpy(&sp, s, 4);
        std::memcpy(&dp, d, 4);
        dp = (dp & 0xFF000000u) | (sp & 0x00FFFFFFu);
        std::memcpy(d, &dp, 4);
    }
}

// Columns first..last of row y (last < first when none) whose centres satisfy
// all four edge inequalities, found exactly.
void rowSpan(const Edge edges[4], int32_t y, int32_t width, int32_t* firstOut, int32_t* lastOut) {
    const double yd = y;
    int32_t first = 0, last = width - 1;
    for (int i = 0; i < 4; ++i) {
        const Edge& e = edges[i];
        const double b = e.by * yd + e.b0;
        const auto inside = [&](int32_t x) { return e.a * x + b >= 0.0; };
        if (e.a == 0.0) {
            if (b < 0.0) last = -1;
            continue;
        }
        // The bound from one division, then moved until the exact test agrees.
        const double bound = -b / e.a;
        if (e.a > 0.0) {  // x >= bound
            if (bound > width + 1.0) last = -1;
            if (!(bound > -1.0) || bound > width + 1.0) continue;
            int32_t x = static_cast<int32_t>(std::ceil(bound));
            while (!inside(x)) ++x;
            while (inside(x - 1)) --x;
            first = x > first ? x : first;
        } else {  // x <= bound
            if (bound < -1.0) last = -1;
            if (!(bound < width + 1.0) || bound < -1.0) continue;
            int32_t x = static_cast<int32_t>(std::floor(bound));
            while (!inside(x)) --x;
            while (inside(x + 1)) ++x;
            last = x < last ? x : last;
        }
    }
    *firstOut = first;
    *lastOut = last;
}

}  // namespace

bool quadIsConvex(const Quad q) {
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        const double t = turn(q[i], q[(i + 1) & 3], q[(i + 2) & 3]);
        if (!(t == t) || t == 0.0) return false;  // three corners on one line, or NaN
        (t > 0.0 ? positive : negative) = true;
    }
    return positive != negative;
}

Status warpQuadNearestAC4(const uint8_t* src, int srcStep, Size srcSize, const Quad srcQuad,
                          uint8_t* dst, int dstStep, Size dstSize, const Quad dstQuad,
                          WarpModel model) {
    if (srcQuad == nullptr || dstQuad == nullptr) return StatusNullPointer;
    if (Status s =
            firstError(checkImage(src, srcStep, srcSize, 4), checkImage(dst, dstStep, dstSize, 4)))
        return s;
    if (model != WarpPerspective && model != WarpAffine) return StatusBadArgument;
    if (!quadIsConvex(srcQuad) || !quadIsConvex(dstQuad)) return StatusBadArgument;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            if (!(std::fabs(srcQuad[i][j]) < 1048576.0) || !(std::fabs(dstQuad[i][j]) < 1048576.0))
                return StatusBadArgument;

    const bool perspective = model == WarpPerspective;
    Matrix map;
    if (perspective) {
        map = multiply(squareToQuad(srcQuad), adjugate(squareToQuad(dstQuad)));
    } else {
        // The adjugate of an affine map is its inverse times the determinant.
        map = multiply(squareToQuadAffine(srcQuad), adjugate(squareToQuadAffine(dstQuad)));
        const double det = map.m[2][2];
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) map.m[i][j] /= det;
        map.m[2][2] = 1.0;
    }

    // The inner side of every edge, whichever way the corners turn.
    const double sign = turn(dstQuad[0], dstQuad[1], dstQuad[2]) > 0.0 ? 1.0 : -1.0;
    Edge edges[4];
    double top = dstQuad[0][1], bottom = dstQuad[0][1];
    for (int i = 0; i < 4; ++i) {
        const double* p = dstQuad[i];
        const double* n = dstQuad[(i + 1) & 3];
        const double ex = n[0] - p[0], ey = n[1] - p[1];
        // ex * (y - py) - ey * (x - px) >= 0 inside, for corners turning left.
        edges[i] = {-sign * ey, sign * ex, sign * (ey * p[0] - ex * p[1])};
        top = p[1] < top ? p[1] : top;
        bottom = p[1] > bottom ? p[1] : bottom;
    }
    int32_t y0 = static_cast<int32_t>(std::ceil(top));
    int32_t y1 = static_cast<int32_t>(std::floor(bottom));
    y0 = y0 < 0 ? 0 : y0;
    y1 = y1 > dstSize.height - 1 ? dstSize.height - 1 : y1;

    const double maxX = srcSize.width - 1, maxY = srcSize.height - 1;
    // Tiles of kBand rows by kChunk columns, so that the source lines a tile
    // reads along a slant stay in the cache.
    constexpr int32_t kBand = 32, kChunk = 128;
    int32_t firsts[kBand], lasts[kBand];
    for (int32_t band = y0; band <= y1; band += kBand) {
        const int32_t rows = y1 - band + 1 < kBand ? y1 - band + 1 : kBand;
        int32_t left = dstSize.width, right = -1;
        for (int32_t i = 0; i < rows; ++i) {
            rowSpan(edges, band + i, dstSize.width, &firsts[i], &lasts[i]);
            if (firsts[i] <= lasts[i]) {
                left = firsts[i] < left ? firsts[i] : left;
                right = lasts[i] > right ? lasts[i] : right;
            }
        }
        for (int32_t x0 = left; x0 <= right; x0 += kChunk) {
            const int32_t x1 = x0 + kChunk - 1;
            for (int32_t i = 0; i < rows; ++i) {
                const int32_t from = firsts[i] > x0 ? firsts[i] : x0;
                const int32_t to = lasts[i] < x1 ? lasts[i] : x1;
                if (from <= to)
                    warpRow(src, srcStep, maxX, maxY, map, band + i, from, to, perspective,
                            rowAt(dst, dstStep, band + i));
            }
        }
    }
    return StatusOk;
}

}  // namespace prim
