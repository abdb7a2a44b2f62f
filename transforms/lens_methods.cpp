// TransformTwirl, TransformSphere and TransformCylinder: the frame test and
// the clamps; the maps and the sampling are in twirl.cpp, sphere.cpp,
// cylinder.cpp and lens_remap.cpp.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "transforms/lens.h"

namespace {

// The lenses' Degree within -1..10; a NaN Degree asks for no lens.
bool LensDegree(double degree, double* clamped) {
    if (!(degree == degree)) return false;
    *clamped = degree < -1.0 ? -1.0 : (degree > 10.0 ? 10.0 : degree);
    return true;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CLumivex::TransformTwirl(double Completeness, double Angle, long Degree) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    return lvx::ApplyTwirl(FramePixels, FrameWidth, FrameHeight, c, Angle,
                           static_cast<int32_t>(Degree), static_cast<uint32_t>(BackColor))
               ? S_OK
               : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CLumivex::TransformSphere(double Completeness, long CenterX, long CenterY,
                                                    long RadiusX, long RadiusY, double Degree) {
    if (!HasUsableFrame()) return S_FALSE;
    double c = lvx::OperationCompleteness(Completeness), degree = 0.0;
    if (!LensDegree(Degree, &degree)) c = 0.0;
    // CenterY counts picture rows from the top.
    const int64_t cy = int64_t{FrameHeight} - 1 - CenterY;
    return lvx::ApplySphere(FramePixels, FrameWidth, FrameHeight, c, CenterX, cy,
                            static_cast<int32_t>(RadiusX), static_cast<int32_t>(RadiusY), degree,
                            static_cast<uint32_t>(BackColor))
               ? S_OK
               : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CLumivex::TransformCylinder(double Completeness, long Center, long Radius,
                                                      double Degree, long Type) {
    if (!HasUsableFrame()) return S_FALSE;
    double c = lvx::OperationCompleteness(Completeness), degree = 0.0;
    if (!LensDegree(Degree, &degree)) c = 0.0;
    return lvx::ApplyCylinder(FramePixels, FrameWidth, FrameHeight, c, static_cast<int32_t>(Center),
                              static_cast<int32_t>(Radius), degree, static_cast<int32_t>(Type),
                              static_cast<uint32_t>(BackColor))
               ? S_OK
               : S_FALSE;
}
