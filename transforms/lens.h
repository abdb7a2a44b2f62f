// Twirl, sphere and cylinder lenses: coordinate maps that name, for every
// pixel of the result, the frame position it takes its colour from; the
// frame is sampled there bilinearly (prim::remapLinearAC4) over a fill of the
// back colour with alpha 255, and the result replaces the whole frame.
// Coordinates are memory coordinates (column from the left, memory row from
// the bottom line). Each worker returns 1 when it ran and 0, leaving the
// frame as it was, when its scratch memory could not be had.
#pragma once

#include <cstdint>

#include "primitives/scratch.h"

namespace lvx {

// sin and cos of i half-degrees (i = 0..719), as floats; filled once per
// process, safely against concurrent first use.
const float* TwirlSinTable();
const float* TwirlCosTable();

// x to the power y for a positive normal x, to about 1e-15, the same bits in
// every build (C runtimes' pow differ); NaN for a NaN y.
double LensPower(double x, double y);

// LensPower(x, y) for one y and many x.
class LensPowerOf {
public:
    explicit LensPowerOf(double y);
    double operator()(double x) const;

private:
    // y ln 2 = high + low, high with 42 significant bits so that its
    // products with exponents are exact.
    double y_, high_, low_;
};

// Entry 0 is 0, entry i (1..m-1) is (i / m) to the power `degree`.
void FillPowerTable(float* table, int64_t m, double degree);

// The entries of FillPowerTable's table of m entries, each worked out when it
// is first asked for (the same bits): held in a table while m is of the
// frame's order, computed afresh beyond, so that entries no pixel reaches
// and radii far past the frame cost neither memory nor time.
class PowerTable {
public:
    PowerTable(int64_t m, double degree, int64_t framePixels);
    // The entries of a table filled already.
    explicit PowerTable(const float* table) : entries_(table) {}
    // False when the table could not be had.
    explicit operator bool() const { return ok_; }
    float operator[](int64_t i) const {
        if (entries_) return entries_[i];
        if (!pending_) return entry(i);
        // Entries not worked out yet hold -NaN; a NaN degree's entries are
        // worked out every time, with the same result.
        const float v = pending_[i];
        return v >= 0.0f ? v : (pending_[i] = entry(i));
    }

private:
    float entry(int64_t i) const {
        return i == 0 ? 0.0f : static_cast<float>(power_(static_cast<double>(i) / m_));
    }

    prim::Scratch<float> owned_;
    const float* entries_ = nullptr;
    float* pending_ = nullptr;
    double m_ = 1.0;
    LensPowerOf power_{0.0};
    bool ok_ = true;
};

// The twirl of angle A = float(c * angle) degrees at the centre (trunc(w/2),
// trunc(h/2)), falling off as (1 - r)^degree towards the farthest corner
// (a degree of 0 or less turns rigidly); w x h entries per map.
void TwirlMaps(int32_t w, int32_t h, double c, double angle, int32_t degree, float* xs, float* ys);
// Inside the ellipse of radii rx, ry (> 0) about (cx, cy), normalised
// distance d: the point in the same direction at offset x table[trunc(d rx
// ry)]; elsewhere (and everywhere when rx or ry is 0) the pixel itself.
void SphereMaps(int32_t w, int32_t h, int64_t cx, int64_t cy, int32_t rx, int32_t ry,
                const float* table, float* xs, float* ys);
// Lines within re - 1 of the centre line (a memory row for a horizontal
// band, a column otherwise) show the line at offset t x table[|t|].
void CylinderMaps(int32_t w, int32_t h, int64_t centre, int32_t re, bool horizontal,
                  const float* table, float* xs, float* ys);

int32_t ApplyTwirl(uint8_t* pixels, int32_t w, int32_t h, double c, double angle, int32_t degree,
                   uint32_t fillColour);
// cx a column, cy a memory row; any values.
int32_t ApplySphere(uint8_t* pixels, int32_t w, int32_t h, double c, int64_t cx, int64_t cy,
                    int32_t radiusX, int32_t radiusY, double degree, uint32_t fillColour);
// centre: picture rows from the top for type 0, columns otherwise.
int32_t ApplyCylinder(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t centre,
                      int32_t radius, double degree, int32_t type, uint32_t fillColour);

}  // namespace lvx
