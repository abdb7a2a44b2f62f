// EffectMotionBlur and EffectEmboss: the frame test, the clamps and the
// snapshot; the pixel loops are in motion_blur.cpp and emboss.cpp.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "effects/motion_emboss.h"
#include "primitives/scratch.h"

HRESULT STDMETHODCALLTYPE CLumivex::EffectMotionBlur(double Completeness, double Angle,
                                                     double Distance) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    double d = Distance;
    if (d < 1.0) d = 1.0;
    if (d >= 255.0) d = 255.0;
    // n in 1..255; a NaN distance fails the test and takes the pixel alone.
    const double length = c * d;
    const int32_t n = length >= 1.0 ? lvx::TruncToInt(length) : 1;
    if (n == 1) return S_OK;  // the mean of the pixel itself
    prim::Scratch<int32_t> dx(static_cast<uint64_t>(n));
    prim::Scratch<int32_t> dy(static_cast<uint64_t>(n));
    if (!dx || !dy) return S_OK;
    lvx::MotionBlurOffsets(Angle, n, dx.get(), dy.get());
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    lvx::MotionBlurPixels(snapshot, FramePixels, FrameWidth, FrameHeight, dx.get(), dy.get(), n,
                          UseMask != 0);
    FreeFrameCopy();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::EffectEmboss(double Completeness, double Angle, double Distance,
                                                 double Amount) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    if (c == 0.0) return S_OK;  // blend weight 0: every byte stays
    double product = c * Amount;
    if (product < 1.0) product = 1.0;
    if (product > 100.0) product = 100.0;
    const double strength = product * 0.1;
    int32_t dx = 0, dy = 0;
    lvx::EmbossOffset(Angle, c, Distance, &dx, &dy);
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    lvx::EmbossPixels(snapshot, FramePixels, FrameWidth, FrameHeight, dx, dy, strength, c,
                      UseMask != 0);
    FreeFrameCopy();
    return S_OK;
}
