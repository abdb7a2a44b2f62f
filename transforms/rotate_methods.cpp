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
    const uint32_t color = static_cast<uint32_t>(BackColor);
    const uint8_t back[3] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                             static_cast<uint8_t>(color)};
    if (!lvx::RotatePixels(snapshot, FramePixels, FrameWidth, FrameHeight, a, back))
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
    FillWithBackColor(FramePixels);
    lvx::ZoomPixels(snapshot, FramePixels, FrameWidth, FrameHeight, factor);
    FreeFrameCopy();
    return S_OK;
}
