// TransformRotate and TransformZoom: the frame test, the clamps, the no-change
// bands, the half turn, the snapshot and the BackColor ground; the pixel work
// is in rotate.cpp.
#include <cmath>

#include "core/Lumivex.h"
#include "core/numeric.h"
#include "primitives/mirror.h"
#include "transforms/rotate.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformRotate(double Completeness, double Angle) {
    if (!HasUsableFrame()) return S_FALSE;
    if (!(Angle == Angle)) return S_OK;  // no direction to turn to
    const double clamped = Angle < -360.0 ? -360.0 : Angle > 360.0 ? 360.0 : Angle;
    const double a = clamped * lvx::OperationCompleteness(Completeness);
    if (std::fabs(a) < 0.001 || a > 359.999 || a < -359.999) return S_OK;
    if (std::fabs(std::fabs(a) - 180.0) < 0.001) {
        prim::mirrorAC4I(FramePixels, FrameStride, RoiSize, prim::MirrorBoth);
        return S_OK;
    }
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    // The turn lays BackColor around the picture in its own pass; without the
    // intermediate image the frame is all BackColor.
    if (!lvx::RotatePixels(snapshot, FramePixels, FrameWidth, FrameHeight, a, BackColorBytes()))
        FillWithBackColor(FramePixels);
    FreeFrameCopy();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::TransformZoom(double Completeness, long Zoom) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    const int32_t zoom = Zoom < -100 ? -100 : Zoom > 100 ? 100 : static_cast<int32_t>(Zoom);
    if (zoom == 0 || c < 0.001) return S_OK;
    const double factor = lvx::ZoomFactor(FrameWidth, FrameHeight, zoom, c);
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    // BackColor around the scaled picture, laid in the same pass.
    lvx::ZoomPixels(snapshot, FramePixels, FrameWidth, FrameHeight, factor, BackColorBytes());
    FreeFrameCopy();
    return S_OK;
}
