// The drawing bracket on the frame and the text font, on GDI+ and OLE.
#include "drawing/frame_drawing_win.h"

#include <olectl.h>

#include <new>

#include "drawing/frame_drawing.h"

using namespace Gdiplus::DllExports;

void CLumivex::BeginFrameDrawing() {
    FrameBitmap.reset();
    if (FramePixels == nullptr) return;
    lvx::FlipRowsVertical(FramePixels, FrameWidth, FrameHeight);
    // Without a holder the bitmap stays empty and every drawing call of the
    // operation draws nothing; the rows still turn back at the end.
    FrameBitmap.reset(new (std::nothrow) lvx::FrameBitmapHolder);
    if (!FrameBitmap) return;
    FrameBitmap->lastStatus =
        GdipCreateBitmapFromScan0(FrameWidth, FrameHeight, FrameStride, PixelFormat32bppRGB,
                                  FramePixels, &FrameBitmap->bitmap);
}

void CLumivex::EndFrameDrawing() {
    FrameBitmap.reset();
    if (FramePixels == nullptr) return;
    // The rows turned back and every alpha byte cleared in one pass.
    lvx::FlipRowsClearAlpha(FramePixels, FrameWidth, FrameHeight);
}

namespace lvx {

void OpenFrameGraphics(const CLumivex& control, GraphicsOwner& out) {
    out.reset();
    if (Gdiplus::GpBitmap* bitmap = control.frameBitmap())
        out.accept(GdipGetImageGraphicsContext(bitmap, out.out()));
}

bool CreateTextFont(IFontDisp* font, HDC dc, FontOwner& out) {
    out.reset();
    if (font == nullptr) {
        out.accept(GdipCreateFontFromDC(dc, out.out()));
        return true;
    }
    ComPtr<IFont> oleFont;
    if (FAILED(font->QueryInterface(IID_IFont, oleFont.outVoid())) || !oleFont) return false;
    HFONT handle = nullptr;
    if (FAILED(oleFont->get_hFont(&handle))) handle = nullptr;
    LOGFONTA logFont;
    if (handle != nullptr && GetObjectA(handle, sizeof logFont, &logFont) == sizeof logFont)
        out.accept(GdipCreateFontFromLogfontA(dc, &logFont, out.out()));
    else
        out.accept(GdipCreateFontFromDC(dc, out.out()));
    return true;
}

}  // namespace lvx
