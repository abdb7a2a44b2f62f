// DrawLine, DrawEllipse, DrawInvRectangle and DrawInvEllipse: shapes that
// GDI+ paints over the frame in the drawing colour.
#include <cmath>

#include "core/Lumivex.h"
#include "core/numeric.h"
#include "drawing/frame_drawing.h"
#include "drawing/frame_drawing_win.h"

using namespace Gdiplus::DllExports;

namespace {

// How far beyond the frame an ellipse's box may reach. GDI+ flattens the whole
// curve, and Wine's GDI+ runs out of stack for boxes of some 100 000 pixels;
// within this margin a box around the frame still covers all of it.
constexpr int32_t kEllipseMargin = 16384;
// Widest pen handed to GDI+; a wider one paints the same band over the frame
// unless its line lies far outside.
constexpr double kMaxPenWidth = 65536.0;
// How far beyond the frame a line may reach before it is cut.
constexpr double kLineMargin = 65536.0;

}  // namespace

HRESULT STDMETHODCALLTYPE CLumivex::DrawLine(double Completeness, long X1, long Y1, long X2,
                                             long Y2, long Color, long Alpha, long Size) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    lvx::PenOwner pen;
    lvx::FrameDrawingScope frame(*this);
    lvx::GraphicsOwner graphics;
    lvx::OpenFrameGraphics(*this, graphics);
    // A pen within the widest one kept; negative widths keep their sign.
    const double width = Size < -kMaxPenWidth  ? -kMaxPenWidth
                         : Size > kMaxPenWidth ? kMaxPenWidth
                                               : static_cast<double>(Size);
    pen.accept(GdipCreatePen1(lvx::DrawingArgb(Color, Alpha, c), static_cast<Gdiplus::REAL>(width),
                              Gdiplus::UnitWorld, pen.out()));
    // Lines reaching far beyond the frame are cut first: GDI+ under Wine takes
    // time in proportion to their length and draws nothing past 2^31. The
    // margin is wider than any pen's half-width, so the painted pixels stay.
    lvx::Segment line{double(X1), double(Y1), double(X2), double(Y2)};
    if (!lvx::ClipSegment(line, FrameWidth, FrameHeight, kLineMargin)) return S_OK;
    if (line.x1 == X1 && line.y1 == Y1 && line.x2 == X2 && line.y2 == Y2)
        GdipDrawLineI(graphics.get(), pen.get(), X1, Y1, X2, Y2);
    else
        GdipDrawLine(graphics.get(), pen.get(), float(line.x1), float(line.y1), float(line.x2),
                     float(line.y2));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawEllipse(double Completeness, long Left, long Top,
                                                long Right, long Bottom, long Color, long Alpha,
                                                VARIANT_BOOL Solid) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    const lvx::ShapeRect s = lvx::ShapeRectOf(Left, Top, Right, Bottom);
    const lvx::ClampedRect r = lvx::ClampRectEdges(s.x, s.y, s.w, s.h, FrameWidth, FrameHeight,
                                                   kEllipseMargin, kEllipseMargin);
    lvx::PenOwner pen;
    lvx::BrushOwner brush;
    lvx::FrameDrawingScope frame(*this);
    lvx::GraphicsOwner graphics;
    lvx::OpenFrameGraphics(*this, graphics);
    GdipSetSmoothingMode(graphics.get(), Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::ARGB argb = lvx::DrawingArgb(Color, Alpha, c);
    pen.accept(GdipCreatePen1(argb, 1.0f, Gdiplus::UnitWorld, pen.out()));
    brush.accept(GdipCreateSolidFill(argb, reinterpret_cast<Gdiplus::GpSolidFill**>(brush.out())));
    if (Solid == VARIANT_TRUE) GdipFillEllipseI(graphics.get(), brush.get(), r.x, r.y, r.w, r.h);
    GdipDrawEllipseI(graphics.get(), pen.get(), r.x, r.y, r.w, r.h);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawInvRectangle(double Completeness, long Left, long Top,
                                                     long Right, long Bottom, long Color,
                                                     long Alpha) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    // The hole is one pixel narrower and shorter than the rectangle.
    const lvx::ShapeRect s = lvx::ShapeRectOf(Left, Top, Right, Bottom);
    const lvx::ClampedRect r =
        lvx::ClampRectEdges(s.x, s.y, s.w - 1, s.h - 1, FrameWidth, FrameHeight, 2, 2);
    lvx::BrushOwner brush;
    lvx::RegionOwner region;
    lvx::FrameDrawingScope frame(*this);
    lvx::GraphicsOwner graphics;
    lvx::OpenFrameGraphics(*this, graphics);
    brush.accept(GdipCreateSolidFill(lvx::DrawingArgb(Color, Alpha, c),
                                     reinterpret_cast<Gdiplus::GpSolidFill**>(brush.out())));
    const Gdiplus::Rect whole(0, 0, FrameWidth, FrameHeight);
    region.accept(GdipCreateRegionRectI(&whole, region.out()));
    const Gdiplus::Rect hole(r.x, r.y, r.w, r.h);
    GdipCombineRegionRectI(region.get(), &hole, Gdiplus::CombineModeXor);
    GdipFillRegion(graphics.get(), brush.get(), region.get());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawInvEllipse(double Completeness, long Left, long Top,
                                                   long Right, long Bottom, long Color,
                                                   long Alpha) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    const lvx::ShapeRect s = lvx::ShapeRectOf(Left, Top, Right, Bottom);
    const lvx::ClampedRect r = lvx::ClampRectEdges(s.x, s.y, s.w - 1, s.h - 1, FrameWidth,
                                                   FrameHeight, kEllipseMargin, kEllipseMargin);
    lvx::BrushOwner brush;
    lvx::PathOwner path;
    lvx::RegionOwner region;
    lvx::FrameDrawingScope frame(*this);
    lvx::GraphicsOwner graphics;
    lvx::OpenFrameGraphics(*this, graphics);
    brush.accept(GdipCreateSolidFill(lvx::DrawingArgb(Color, Alpha, c),
                                     reinterpret_cast<Gdiplus::GpSolidFill**>(brush.out())));
    path.accept(GdipCreatePath(Gdiplus::FillModeAlternate, path.out()));
    GdipAddPathEllipseI(path.get(), r.x, r.y, r.w, r.h);
    const Gdiplus::Rect whole(0, 0, FrameWidth, FrameHeight);
    region.accept(GdipCreateRegionRectI(&whole, region.out()));
    GdipCombineRegionPath(region.get(), path.get(), Gdiplus::CombineModeXor);
    GdipFillRegion(graphics.get(), brush.get(), region.get());
    return S_OK;
}
