// DrawTextA, DrawText2 and DrawCredits: a string drawn by GDI+ over the frame
// in the font of the host's font object.
#include <climits>
#include <cmath>

#include "core/Lumivex.h"
#include "core/numeric.h"
#include "drawing/credits.h"
#include "drawing/frame_drawing.h"
#include "drawing/frame_drawing_win.h"

using namespace Gdiplus::DllExports;

namespace {

// The drawing bracket of a text call with its context, the screen device
// context and the font; everything is undone in reverse order at the end.
class TextDrawing {
public:
    TextDrawing(CLumivex& control, IFontDisp* font) : frame_(control) {
        lvx::OpenFrameGraphics(control, graphics_);
        GdipSetTextRenderingHint(graphics_.get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
        isFont_ = lvx::CreateTextFont(font, dc_.get(), font_);
    }
    // False when the host's font object offers no IFont.
    bool isFont() const { return isFont_; }
    Gdiplus::GpGraphics* graphics() const { return graphics_.get(); }
    Gdiplus::GpFont* font() const { return font_.get(); }

private:
    lvx::FrameDrawingScope frame_;
    lvx::GraphicsOwner graphics_;
    lvx::ScreenDc dc_;
    lvx::FontOwner font_;
    bool isFont_ = false;
};

// The characters of a BSTR and their count; an empty string for NULL.
struct TextRun {
    const WCHAR* chars;
    INT length;
    explicit TextRun(BSTR text) : chars(text ? text : L""), length(LengthOf(text)) {}
    static INT LengthOf(BSTR text) {
        const UINT n = SysStringLen(text);  // 0 for NULL
        return n > INT_MAX ? INT_MAX : static_cast<INT>(n);
    }
};

void CreateBrush(Gdiplus::ARGB argb, lvx::BrushOwner& brush) {
    brush.accept(GdipCreateSolidFill(argb, reinterpret_cast<Gdiplus::GpSolidFill**>(brush.out())));
}

// The box of the text laid out from (x, y) without a format; all 0 when
// nothing can be measured.
Gdiplus::RectF MeasureText(const TextDrawing& t, const TextRun& run, float x, float y) {
    const Gdiplus::RectF layout(x, y, 0.0f, 0.0f);
    Gdiplus::RectF box(0.0f, 0.0f, 0.0f, 0.0f);
    GdipMeasureString(t.graphics(), run.chars, run.length, t.font(), &layout, nullptr, &box,
                      nullptr, nullptr);
    return box;
}

// Draws the text from (x, y), unless its box (measured at the origin (0, 0))
// lies wholly outside the frame: GDI+ under Wine fails on glyphs placed near
// the ends of the int range.
void DrawTextAt(const TextDrawing& t, const TextRun& run, float x, float y,
                const Gdiplus::RectF& box, const lvx::BrushOwner& brush, int32_t frameWidth,
                int32_t frameHeight) {
    const double slack = 16.0 + box.Height;  // glyphs may reach a little past their box
    const double left = double(x) + box.X, top = double(y) + box.Y;
    if (left + box.Width + slack < 0.0 || left - slack > frameWidth) return;
    if (top + box.Height + slack < 0.0 || top - slack > frameHeight) return;
    const Gdiplus::RectF layout(x, y, 0.0f, 0.0f);
    GdipDrawString(t.graphics(), run.chars, run.length, t.font(), &layout, nullptr, brush.get());
}

}  // namespace

HRESULT STDMETHODCALLTYPE CLumivex::DrawTextA(double Completeness, long Left, long Top, BSTR Text,
                                              IFontDisp* Font, long Color, long Alpha) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    lvx::BrushOwner brush;
    TextDrawing t(*this, Font);
    if (!t.isFont()) return S_FALSE;
    CreateBrush(lvx::DrawingArgb(Color, Alpha, c), brush);
    const TextRun run(Text);
    DrawTextAt(t, run, static_cast<float>(Left), static_cast<float>(Top),
               MeasureText(t, run, 0.0f, 0.0f), brush, FrameWidth, FrameHeight);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawText2(double Completeness, long Left, long Top, long Right,
                                              long Bottom, BSTR Text, IFontDisp* Font, long Color,
                                              long Alpha) {
    if (!HasUsableFrame()) return S_FALSE;
    {
        const int64_t w = int64_t{Right} - Left, h = int64_t{Bottom} - Top;
        if ((w > -2 && w < 2) || (h > -2 && h < 2)) return S_OK;
    }
    const double c = lvx::OperationCompleteness(Completeness);
    // Edges reaching more than a frame's size beyond the frame stop there:
    // GDI+ renders every glyph whole, and its time grows with the glyph area.
    const lvx::ClampedRect r =
        lvx::ClampRectEdges(Left, Top, int64_t{Right} - Left, int64_t{Bottom} - Top, FrameWidth,
                            FrameHeight, FrameWidth, FrameHeight);
    lvx::BrushOwner brush;
    TextDrawing t(*this, Font);
    if (!t.isFont()) return S_FALSE;
    CreateBrush(lvx::DrawingArgb(Color, Alpha, c), brush);
    const TextRun run(Text);
    const Gdiplus::RectF box =
        MeasureText(t, run, static_cast<float>(r.x), static_cast<float>(r.y));
    // The measured box stretched onto the rectangle; a negative side mirrors.
    const double sx = static_cast<double>(static_cast<float>(r.w)) / box.Width;
    const double sy = static_cast<double>(static_cast<float>(r.h)) / box.Height;
    // An empty measure leaves nothing to stretch.
    if (!std::isfinite(sx) || !std::isfinite(sy)) return S_OK;
    GdipTranslateWorldTransform(t.graphics(), static_cast<float>(r.x), static_cast<float>(r.y),
                                Gdiplus::MatrixOrderPrepend);
    GdipScaleWorldTransform(t.graphics(), static_cast<float>(sx), static_cast<float>(sy),
                            Gdiplus::MatrixOrderPrepend);
    const Gdiplus::RectF origin(0.0f, 0.0f, 0.0f, 0.0f);
    GdipDrawString(t.graphics(), run.chars, run.length, t.font(), &origin, nullptr, brush.get());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::DrawCredits(double Completeness, BSTR Text, IFontDisp* Font,
                                                long Color, long Alpha, long Type) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    lvx::BrushOwner brush;
    TextDrawing t(*this, Font);
    if (!t.isFont()) return S_FALSE;
    const TextRun run(Text);
    const Gdiplus::RectF box = MeasureText(t, run, 0.0f, 0.0f);
    const lvx::CreditsPose pose = lvx::CreditsPoseOf(
        Type, c, Alpha, FrameWidth, FrameHeight, lvx::TextBox{box.X, box.Y, box.Width, box.Height});
    CreateBrush(lvx::ArgbOf(Color, pose.alpha), brush);
    DrawTextAt(t, run, pose.x, pose.y, box, brush, FrameWidth, FrameHeight);
    return S_OK;
}
