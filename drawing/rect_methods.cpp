// DrawRectangle, DrawImage and DrawImagePtr: the frame test, the clamps and
// the overlay's validation around the blend loops.
#include "core/Lumivex.h"
#include "core/frame_array.h"
#include "core/numeric.h"
#include "drawing/rect.h"

HRESULT STDMETHODCALLTYPE CLumivex::DrawRectangle(double Completeness, long Left, long Top,
                                                  long Right, long Bottom, long Color, long Alpha,
                                                  VARIANT_BOOL Solid) {
    if (!HasUsableFrame()) return S_FALSE;
    const double a = lvx::OverlayOpacity(Alpha, lvx::OperationCompleteness(Completeness));
    const lvx::RectangleFill fill = Solid == VARIANT_TRUE    ? lvx::RectangleFill::Solid
                                    : Solid == VARIANT_FALSE ? lvx::RectangleFill::Outline
                                                             : lvx::RectangleFill::None;
    lvx::DrawRectangleOver(FramePixels, FrameWidth, FrameHeight, Left, Top, Right, Bottom, Color, a,
                           fill);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawImage(double Completeness, long Left, long Top,
                                              SAFEARRAY** Image, long Color, long Alpha) {
    if (!HasUsableFrame()) return S_FALSE;
    const double a = lvx::OverlayOpacity(Alpha, lvx::OperationCompleteness(Completeness));
    uint8_t* overlay = nullptr;
    int32_t w2 = 0, h2 = 0;
    if (Image == nullptr || !lvx::ValidateFrameArray(*Image, &overlay, &w2, &h2)) return S_FALSE;
    lvx::DrawImageOver(FramePixels, FrameWidth, FrameHeight, overlay, w2, h2, Left, Top, Color, a);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawImagePtr(double Completeness, long Left, long Top,
                                                 unsigned char* Image, long Color, long Alpha) {
    // The address is the array descriptor itself; DrawImage validates it.
    SAFEARRAY* descriptor = reinterpret_cast<SAFEARRAY*>(Image);
    return DrawImage(Completeness, Left, Top, &descriptor, Color, Alpha);
}
