// The GDI+ drawing operations on the control: the drawing bracket, lines,
// ellipses, inverse shapes, text and credits, with the real GDI+ of Wine and
// real OLE font objects. Text is checked by where its ink lands.
#include <olectl.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "drawing/frame_drawing.h"
#include "effects_support.h"

using effects_wine::Alphas;
using effects_wine::RandomFrame;
using testing_frames::Frame;

namespace {

// The picture-coordinate box of the pixels whose colour bytes differ.
struct Ink {
    // These start values let the first differing pixel set all four edges. In an empty box they
    // are still there and mean nothing, so ask empty() before using a position.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // inclusive
    int count = 0;
    bool empty() const { return count == 0; }
    // Left as a sum to stay in whole numbers: columns 5 to 35 give 40, for a centre at 20. A
    // tolerance on it is therefore twice the tolerance in pixels.
    int cx2() const { return left + right; }  // twice the centre
    int cy2() const { return top + bottom; }
};

// The two frames must have the same size, as the loops run over the first one's. Alpha is left out
// of the comparison, because drawing clears it and would otherwise mark the whole picture as ink.
Ink InkOf(Frame before, Frame after) {
    Ink ink;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if (std::memcmp(before.at(x, y), after.at(x, y), 3) != 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

// The default alpha is not zero, so a test that finds zeros afterwards knows that the drawing call
// wrote them.
Frame Plain(int w, int h, uint8_t grey = 0, uint8_t alpha = 77) {
    Frame f(w, h);
    f.fill(grey, grey, grey, alpha);
    return f;
}

bool ColoursEqual(const Frame& a, const Frame& b) {
    // Byte 3 of each pixel is the alpha and is skipped. The frames must be equally large, since
    // the length is taken from `a`.
    for (size_t i = 0; i < a.bytes.size(); ++i)
        if (i % 4 != 3 && a.bytes[i] != b.bytes[i]) return false;
    return true;
}

bool AlphasZero(const Frame& f) {
    for (uint8_t a : Alphas(f))
        if (a != 0) return false;
    return true;
}

// A stdole font object of the given face and size in points.
class OleFont {
public:
    OleFont(const wchar_t* face, int points) {
        CY size;
        // A CY counts in ten-thousandths, so 12 points are stored as 120000.
        size.int64 = points * 10000LL;
        FONTDESC desc = {sizeof(FONTDESC),
                         const_cast<LPOLESTR>(face),
                         size,
                         FW_NORMAL,
                         ANSI_CHARSET,
                         FALSE,
                         FALSE,
                         FALSE};
        OleCreateFontIndirect(&desc, IID_IFontDisp, font_.outVoid());
    }
    IFontDisp* get() const { return font_.get(); }

private:
    lvx::ComPtr<IFontDisp> font_;
};

// An automation object in a host font's place: it offers IFont only when
// asked to, and its get_hFont answers `hFontResult` with `handle`.
class FontStandIn : public IDispatch, public IFont {
public:
    // With `offersIFont` false the query for IFont fails; with true the outcome of get_hFont
    // decides. The tests use these as two separate ways for a font to be unusable.
    explicit FontStandIn(bool offersIFont, HRESULT hFontResult = S_OK, HFONT handle = nullptr)
        : offersIFont_(offersIFont), hFontResult_(hFontResult), handle_(handle) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // The class has two IUnknown bases, one through each interface. COM wants one identity per
        // object, so the answer for IUnknown goes through the IDispatch side every time.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *out = static_cast<IDispatch*>(this);
        else if (iid == IID_IFont && offersIFont_)
            *out = static_cast<IFont*>(this);
        else
            return E_NOINTERFACE;
        // A successful query hands out a reference, which the caller must release; the tests find
        // out through `refs` whether it did.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Reaching zero deletes nothing, because the tests keep these objects as local variables.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // IFontDisp adds no functions of its own to IDispatch, so a pointer to the IDispatch part can
    // serve as one.
    IFontDisp* asFontDisp() { return reinterpret_cast<IFontDisp*>(static_cast<IDispatch*>(this)); }
    // Starts at the test's own reference, so a value of 1 after a call means that the control gave
    // back what it took.
    ULONG refs = 1;

    // The handle is stored even when the result is a failure, so a caller has to go by the result.
    HRESULT STDMETHODCALLTYPE get_hFont(HFONT* font) override {
        *font = handle_;
        return hFontResult_;
    }

    // Nothing else is implemented.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Size(CY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Size(CY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Bold(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Bold(WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Italic(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Italic(WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Underline(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Underline(WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Strikethrough(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Strikethrough(WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Weight(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Weight(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Charset(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Charset(SHORT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IFont**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsEqual(IFont*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRatio(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHdc(HDC) override { return E_NOTIMPL; }

private:
    bool offersIFont_;
    HRESULT hFontResult_;
    HFONT handle_;
};

// References held on a COM object right now.
ULONG RefsOf(IUnknown* object) {
    // Release returns the count that remains, so the pair reads it without changing it. The figure
    // is good for comparing before and after, not as an absolute number.
    object->AddRef();
    return object->Release();
}

class Drawing : public testing_frames::ControlTest {
protected:
    // The frame after `draw` ran on `f` and answered S_OK.
    template <typename Draw>
    Frame After(const Frame& f, Draw draw) {
        // Loading first means that a call starts from `f` itself and not from what an earlier call
        // drew. The result check does not stop the test, so the frame is read even after a failed
        // call.
        Load(f);
        EXPECT_EQ(draw(), S_OK);
        return Read();
    }
};

// The frames store blue first, so this red shows up in byte 2 of a pixel, the byte that the tests
// below read.
constexpr long kRed = 0x0000FF;  // COLORREF: red in the low byte
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(Drawing, WithoutAFrameEveryOperationAnswersFalse) {
    lvx::BstrOwner text(L"x");
    // No frame has been loaded at this point. The answer is S_FALSE, a success code, so a caller
    // that tests with FAILED sees no error.
    EXPECT_EQ(control->DrawLine(1, 0, 0, 5, 5, kRed, 255, 1), S_FALSE);
    EXPECT_EQ(control->DrawEllipse(1, 0, 0, 5, 5, kRed, 255, VARIANT_TRUE), S_FALSE);
    EXPECT_EQ(control->DrawInvRectangle(1, 0, 0, 5, 5, kRed, 255), S_FALSE);
    EXPECT_EQ(control->DrawInvEllipse(1, 0, 0, 5, 5, kRed, 255), S_FALSE);
    EXPECT_EQ(control->DrawTextA(1, 0, 0, text.get(), nullptr, kRed, 255), S_FALSE);
    EXPECT_EQ(control->DrawText2(1, 0, 0, 9, 9, text.get(), nullptr, kRed, 255), S_FALSE);
    EXPECT_EQ(control->DrawCredits(1, text.get(), nullptr, kRed, 255, 5101), S_FALSE);
}

TEST_F(Drawing, BracketTurnsTheRowsTopDownAndBackAndClearsAlpha) {
    const Frame f = RandomFrame(5, 7, 11);  // odd height: memory row 3 stays
    Load(f);
    // Memory holds the bottom row first. Inside the bracket row r must equal memory row 6 - r of
    // the original: row 0 comes from row 6, which starts at byte 120. The comparison covers all
    // four bytes, so the alpha must still be intact here.
    control->BeginFrameDrawing();
    EXPECT_NE(control->frameBitmap(), nullptr);
    const size_t row = 4 * 5;
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(std::memcmp(control->framePixels() + r * row, &f.bytes[(6 - r) * row], row), 0)
            << r;
    // Ending the bracket puts the rows back in memory order, clears the alpha and gives up the
    // bitmap, so frameBitmap() is null again.
    control->EndFrameDrawing();
    EXPECT_EQ(control->frameBitmap(), nullptr);
    const Frame g = Read();
    EXPECT_TRUE(ColoursEqual(g, f));
    EXPECT_TRUE(AlphasZero(g));
}

TEST_F(Drawing, LinesLandInPictureRowsWithTheDrawingAlpha) {
    // A one-pixel pen along picture row 2 over black: the red byte shows the
    // alpha of the drawing colour (GDI+ blends src * a / 255).
    struct Case {
        double c;
        long alpha;
        int red;
    };
    // The alpha counts by its low byte and is scaled by Completeness: 0.5 * 255 = 127.5 gives 127,
    // 256 gives 0 and -1 gives 255. A NaN Completeness acts as 0.
    for (Case k : {Case{1.0, 255, 255}, Case{0.5, 255, 127}, Case{1.0, 256, 0}, Case{1.0, -1, 255},
                   Case{0.0, 255, 0}, Case{kNaN, 255, 0}}) {
        const Frame f = Plain(16, 8);
        Frame g = After(f, [&] { return control->DrawLine(k.c, 0, 2, 16, 2, kRed, k.alpha, 1); });
        EXPECT_NEAR(g.at(8, 2)[2], k.red, 1) << k.c << " " << k.alpha;
        EXPECT_EQ(g.at(8, 2)[0], 0);
        // The rows above and below stay black, so the line neither spreads nor lands one row off
        // or in the mirrored row 5.
        EXPECT_EQ(g.at(8, 1)[2], 0);
        EXPECT_EQ(g.at(8, 3)[2], 0);
        EXPECT_TRUE(AlphasZero(g));
    }
}

TEST_F(Drawing, EllipseCornersInAnyOrderAndSolidOnlyForVariantTrue) {
    const Frame f = Plain(40, 30);
    auto ellipse = [&](long l, long t, long r, long b, VARIANT_BOOL solid) {
        return After(f, [&] { return control->DrawEllipse(1, l, t, r, b, kRed, 255, solid); });
    };
    const Frame usual = ellipse(5, 4, 35, 26, VARIANT_TRUE);
    // The corners are swapped in both directions, and the picture must still match byte for byte.
    EXPECT_EQ(ellipse(35, 26, 5, 4, VARIANT_TRUE).bytes, usual.bytes);
    Frame filled = usual;
    EXPECT_EQ(filled.at(20, 15)[2], 255);
    // VARIANT_TRUE is -1, so a plain 1 is a different value and yields the outline, with the
    // centre left black.
    Frame outline = ellipse(5, 4, 35, 26, 1);
    EXPECT_EQ(outline.at(20, 15)[2], 0);
    const Ink ink = InkOf(f, outline);
    EXPECT_NEAR(ink.left, 5, 1);  // antialiased outline about x = 5 .. 35
    EXPECT_NEAR(ink.right, 35, 1);
    EXPECT_TRUE(AlphasZero(outline));
}

TEST_F(Drawing, InverseRectangleOverTheWholeFramePaintsTheLastColumnAndBottomLine) {
    const Frame f = Plain(12, 9);
    // The rectangle reaches to column 12 and row 9, yet column 11 and row 8 count as outside: 9 +
    // 12 - 1 = 20 pixels are painted and the other 88 stay black.
    Frame g = After(f, [&] { return control->DrawInvRectangle(1, 0, 0, 12, 9, kRed, 255); });
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(g.at(x, y)[2], (x == 11 || y == 8) ? 255 : 0) << x << "," << y;
    // Corners in the other order paint the same.
    EXPECT_EQ(After(f, [&] { return control->DrawInvRectangle(1, 12, 9, 0, 0, kRed, 255); }).bytes,
              g.bytes);
}

TEST_F(Drawing, InverseShapesPaintOutsideOnlyAndAllOfAFrameTheyMiss) {
    const Frame f = Plain(40, 30);
    // The ellipse touches all four sides of the frame, so the corners lie outside it and are
    // painted, while the centre keeps its black.
    Frame g = After(f, [&] { return control->DrawInvEllipse(1, 0, 0, 40, 30, kRed, 255); });
    EXPECT_EQ(g.at(0, 0)[2], 255);
    EXPECT_EQ(g.at(39, 29)[2], 255);
    EXPECT_EQ(g.at(20, 15)[2], 0);
    EXPECT_TRUE(AlphasZero(g));
    // The plus sign turns each lambda into a plain function pointer. Without it the two would have
    // different types and could not share one list.
    for (auto draw :
         {+[](CLumivex* c) { return c->DrawInvEllipse(1, 100, 100, 200, 200, kRed, 255); },
          +[](CLumivex* c) { return c->DrawInvRectangle(1, -90, -90, -50, -50, kRed, 255); }}) {
        g = After(f, [&] { return draw(control); });
        // A shape wholly beside the frame leaves nothing inside, so all 1200 pixels change.
        EXPECT_EQ(InkOf(f, g).count, 40 * 30);
    }
}

TEST_F(Drawing, HugeCoordinatesAndSizesNeitherCrashNorStall) {
    const Frame f = Plain(64, 48);
    // Both are constants with constant values, so the lambdas with an empty capture list can use
    // them; as ordinary variables they would have to be captured.
    const long M = LONG_MAX, m = LONG_MIN;
    lvx::BstrOwner text(L"Extreme");
    OleFont font(L"DejaVu Sans", 12);
    struct Case {
        const char* name;
        std::function<HRESULT(CLumivex*)> call;
        // A value of 0 or more is the exact number of changed pixels, and 64 * 48 means the whole
        // frame. -2 asks for a comparison with an ordinary line instead of a count.
        int ink;  // -1: any
    };
    const std::vector<Case> cases = {
        // The diagonal through the frame, however far its ends lie.
        {"line", [](CLumivex* c) { return c->DrawLine(1, m, m, M, M, kRed, 255, 3); }, -2},
        {"pen", [](CLumivex* c) { return c->DrawLine(1, 0, 24, 64, 24, kRed, 255, M); }, 64 * 48},
        {"negative pen", [](CLumivex* c) { return c->DrawLine(1, 0, 0, 9, 9, kRed, 255, m); }, -1},
        {"far line", [](CLumivex* c) { return c->DrawLine(1, m, 0, m, 10, kRed, 255, 5); }, 0},
        {"ellipse",
         [](CLumivex* c) { return c->DrawEllipse(1, m, m, M, M, kRed, 255, VARIANT_TRUE); },
         64 * 48},
        {"big ellipse",
         [](CLumivex* c) {
             // The outline runs about a million pixels away on all sides. The frame lies near the
             // centre of the ellipse, so not one pixel may change.
             return c->DrawEllipse(1, -1000000, -1000000, 1000000, 1000000, kRed, 255, 0);
         },
         0},
        {"inverse rectangle",
         [](CLumivex* c) { return c->DrawInvRectangle(1, m, m, M, M, kRed, 255); }, 0},
        {"inverse ellipse", [](CLumivex* c) { return c->DrawInvEllipse(1, m, m, M, M, kRed, 255); },
         0},
        {"text",
         [&](CLumivex* c) { return c->DrawTextA(1, M, m, text.get(), font.get(), kRed, 255); }, 0},
        {"stretched text",
         [&](CLumivex* c) {
             // No amount of ink is fixed for text stretched to such a size; the result, the time
             // and the cleared alpha are still checked.
             return c->DrawText2(1, m, m, M, M, text.get(), font.get(), kRed, 255);
         },
         -1},
        {"mirrored text",
         [&](CLumivex* c) {
             return c->DrawText2(1, M, M, m, m, text.get(), font.get(), kRed, 255);
         },
         -1},
        {"credits",
         [&](CLumivex* c) { return c->DrawCredits(1, text.get(), font.get(), kRed, M, m); }, -1},
        // A NaN Completeness counts as 0: no opacity, or the credit not yet in.
        {"NaN text",
         [&](CLumivex* c) {
             return c->DrawText2(kNaN, 0, 0, 60, 40, text.get(), font.get(), kRed, 255);
         },
         0},
        {"NaN credits",
         [&](CLumivex* c) { return c->DrawCredits(kNaN, text.get(), font.get(), kRed, 255, 5101); },
         0},
        {"NaN ellipse",
         [](CLumivex* c) { return c->DrawInvEllipse(kNaN, 5, 5, 50, 40, kRed, 255); }, 0},
    };
    for (const Case& k : cases) {
        // The measured time includes loading the frame and reading it back, which the limit of two
        // seconds has to cover as well.
        const auto start = std::chrono::steady_clock::now();
        const Frame g = After(f, [&] { return k.call(control); });
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        EXPECT_LT(ms, 2000.0) << k.name;
        EXPECT_TRUE(AlphasZero(g)) << k.name;
        const int ink = InkOf(f, g).count;
        // The negative codes are not counts and must not be compared as such.
        if (k.ink >= 0) {
            EXPECT_EQ(ink, k.ink) << k.name;
        }
        if (k.ink == -2) {
            // From (-10, -10) to (60, 60) is the same diagonal with its ends just outside the 48
            // rows. The extreme line must give the same bytes, so clipping it may not shift or
            // tilt it.
            Frame ref =
                After(f, [&] { return control->DrawLine(1, -10, -10, 60, 60, kRed, 255, 3); });
            EXPECT_EQ(g.bytes, ref.bytes) << k.name;
        }
    }
}

// --- Text.

TEST_F(Drawing, TextLandsAtItsOriginInEveryKindOfFont) {
    const Frame f = Plain(120, 40);
    lvx::BstrOwner text(L"Hello");
    OleFont font(L"DejaVu Sans", 14);
    ASSERT_NE(font.get(), nullptr);
    // The second round passes no font at all, and text must still appear. The cast gives both
    // entries of the list the same type.
    for (IFontDisp* face : {font.get(), static_cast<IFontDisp*>(nullptr)}) {
        Frame g =
            After(f, [&] { return control->DrawTextA(1, 30, 10, text.get(), face, kRed, 255); });
        const Ink ink = InkOf(f, g);
        ASSERT_FALSE(ink.empty());
        // The origin is the corner of the text box, not of the first glyph. The ink may start a
        // few pixels further in, but not before column 30 or row 10.
        EXPECT_GE(ink.left, 30);
        EXPECT_LT(ink.left, 40);
        EXPECT_GE(ink.top, 10);
        EXPECT_LT(ink.top, 22);
        EXPECT_TRUE(AlphasZero(g));
    }
    // Completeness scales the opacity: nothing shows at 0.
    EXPECT_TRUE(InkOf(f, After(f,
                               [&] {
                                   return control->DrawTextA(0, 30, 10, text.get(), font.get(),
                                                             kRed, 255);
                               }))
                    .empty());
}

TEST_F(Drawing, AFontObjectWithoutIFontAnswersFalseWithTheFrameRestored) {
    const Frame f = RandomFrame(30, 21, 5);
    lvx::BstrOwner text(L"Hello");
    // This object answers a query for IFont with E_NOINTERFACE, so no font can be obtained from
    // it.
    FontStandIn notAFont(false);
    // One round for each of the three text operations, as they must all treat such a font alike.
    for (int op = 0; op < 3; ++op) {
        Load(f);
        IFontDisp* font = notAFont.asFontDisp();
        const HRESULT hr = op == 0 ? control->DrawTextA(1, 2, 2, text.get(), font, kRed, 255)
                           : op == 1
                               ? control->DrawText2(1, 2, 2, 20, 15, text.get(), font, kRed, 255)
                               : control->DrawCredits(0.5, text.get(), font, kRed, 255, 5101);
        EXPECT_EQ(hr, S_FALSE) << op;
        const Frame g = Read();
        // Colours in their old places show that the rows were turned back, and the zero alpha
        // shows that the bracket was closed on this path too. A call that left early without
        // closing it would fail here.
        EXPECT_TRUE(ColoursEqual(g, f)) << op;
        EXPECT_TRUE(AlphasZero(g)) << op;
        EXPECT_EQ(notAFont.refs, 1u) << op;
    }
}

TEST_F(Drawing, AFontHandleThatCannotBeReadFallsBackToTheScreenFont) {
    const Frame f = Plain(120, 40);
    lvx::BstrOwner text(L"Hello");
    auto draw = [&](IFontDisp* font) {
        return After(f, [&] { return control->DrawTextA(1, 5, 5, text.get(), font, kRed, 255); });
    };
    // Text drawn with no font object is the measure for the two fallbacks below.
    const Frame screen = draw(nullptr);
    ASSERT_FALSE(InkOf(f, screen).empty());
    // The first reports a failure from get_hFont. The second reports success but hands out a
    // number that is no GDI font, so the failure comes when the handle is used.
    FontStandIn failing(true, E_FAIL), unreadable(true, S_OK, reinterpret_cast<HFONT>(0x5A5A0));
    for (FontStandIn* font : {&failing, &unreadable}) {
        EXPECT_EQ(draw(font->asFontDisp()).bytes, screen.bytes);
        // The interface was queried successfully in both cases, so a reference was taken and has
        // to be returned despite the failure.
        EXPECT_EQ(font->refs, 1u);
    }
    // A real font of its own size draws in its own font, and its reference
    // count comes back.
    OleFont large(L"DejaVu Sans", 28);
    // Compared with the count after drawing, because a real font object may start at a number that
    // the test cannot know.
    const ULONG refs = RefsOf(large.get());
    const Frame g = draw(large.get());
    // At 28 points the ink must be taller than with the screen font; equal heights would mean that
    // the fallback had been used for a good font.
    EXPECT_GT(InkOf(f, g).bottom - InkOf(f, g).top, InkOf(f, screen).bottom - InkOf(f, screen).top);
    EXPECT_EQ(RefsOf(large.get()), refs);
}

TEST_F(Drawing, StretchedTextFillsItsRectangleAndMirrors) {
    const Frame f = Plain(100, 60);
    lvx::BstrOwner text(L"Wide");
    OleFont font(L"DejaVu Sans", 12);
    // The target is 80 columns by 50 rows, far more than this short word takes at 12 points.
    const Frame g = After(
        f, [&] { return control->DrawText2(1, 10, 5, 90, 55, text.get(), font.get(), kRed, 255); });
    const Ink ink = InkOf(f, g);
    // The measured box (with its margins) lands on the rectangle.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 90);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 55);
    // The limits above would also hold for unstretched text. More than 50 of the 80 columns and 25
    // of the 50 rows show that it really was enlarged.
    EXPECT_GT(ink.right - ink.left, 50);
    EXPECT_GT(ink.bottom - ink.top, 25);
    // Right < Left mirrors left to right within the same columns (Wine's GDI+
    // sets mirrored glyphs lower, so rows are not compared).
    Frame m = After(
        f, [&] { return control->DrawText2(1, 90, 5, 10, 55, text.get(), font.get(), kRed, 255); });
    const Ink mi = InkOf(f, m);
    // Columns 10 and 90 swap, so a pixel at x moves to 99 - x, and the right edge of the normal
    // ink gives the left edge of the mirrored one: ink ending at 80 starts at 19.
    EXPECT_NEAR(mi.left, 100 - 1 - ink.right, 3);
    EXPECT_NEAR(mi.right, 100 - 1 - ink.left, 3);
}

TEST_F(Drawing, StretchedTextIntoARectangleUnderTwoPixelsKeepsEveryByte) {
    const Frame f = RandomFrame(20, 20, 3);
    lvx::BstrOwner text(L"x");
    // Width and height of the rectangle. One side measures 1 in each pair, and -1 shows that the
    // size counts without its sign.
    for (auto r : {std::make_pair(1L, 10L), std::make_pair(10L, 1L), std::make_pair(-1L, 10L)}) {
        Load(f);
        EXPECT_EQ(
            control->DrawText2(1, 5, 5, 5 + r.first, 5 + r.second, text.get(), nullptr, kRed, 255),
            S_OK);
        // All bytes are compared, alpha included. The call answers S_OK without having opened the
        // drawing bracket, which would have cleared the alpha.
        EXPECT_EQ(Read().bytes, f.bytes);
    }
    // An empty text past the test still clears the alpha bytes.
    const Frame g =
        After(f, [&] { return control->DrawText2(1, 2, 2, 18, 18, nullptr, nullptr, kRed, 255); });
    EXPECT_TRUE(ColoursEqual(g, f));
    EXPECT_TRUE(AlphasZero(g));
}

// The time GDI+ takes over a full frame beside the time of the bracket alone,
// best of a few runs each (the machine is shared; the figures are reported).
TEST_F(Drawing, LibraryDrawingTimeOnAFullFrame) {
    // The frame is loaded once, and the runs draw over one another; the tests of the pixels are
    // elsewhere, here just the time counts.
    const Frame f = RandomFrame(800, 600, 9);
    Load(f);
    lvx::BstrOwner text(L"Lumivex overlay text");
    OleFont font(L"DejaVu Sans", 24);
    auto best = [](auto call) {
        // Starts above any real time, so the first run replaces it. The minimum is kept because
        // interruptions can only make a run longer.
        double fastest = 1e30;
        for (int i = 0; i < 20; ++i) {
            const auto start = std::chrono::steady_clock::now();
            call();
            fastest = std::min(fastest, std::chrono::duration<double, std::micro>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
        }
        return fastest;
    };
    // Opening and closing the bracket is a cost that the drawing calls share, so this figure is
    // the base to compare the others with.
    const double bracket = best([&] {
        control->BeginFrameDrawing();
        control->EndFrameDrawing();
    });
    const double line = best([&] { control->DrawLine(1, 0, 0, 799, 599, kRed, 255, 3); });
    const double ellipse =
        best([&] { control->DrawEllipse(1, 100, 100, 700, 500, kRed, 128, VARIANT_TRUE); });
    const double textA =
        best([&] { control->DrawTextA(1, 40, 40, text.get(), font.get(), kRed, 255); });
    const double text2 =
        best([&] { control->DrawText2(1, 0, 0, 800, 600, text.get(), font.get(), kRed, 255); });
    std::printf(
        "800x600 best of 20: bracket %.0f us, DrawLine %.0f us, DrawEllipse %.0f us, "
        "DrawTextA %.0f us, DrawText2 %.0f us\n",
        bracket, line, ellipse, textA, text2);
    // One second per call is a loose limit that catches a stall; the printed line is there for
    // judging the speed itself.
    for (double us : {bracket, line, ellipse, textA, text2}) EXPECT_LT(us, 1e6);
}

// --- Credits.

class Credits : public Drawing {
protected:
    // Each call loads the same black frame again, so two results differ only through the
    // arguments.
    Frame Draw(double c, long type, long alpha = 255) {
        return After(frame, [&] {
            return control->DrawCredits(c, text.get(), font.get(), kRed, alpha, type);
        });
    }
    // The strongest red in the frame stands for the opacity of the text, as the thin glyph edges
    // are weaker. The loop starts at byte 2, the red one, and steps by whole pixels.
    int MaxRed(Frame g) {
        int m = 0;
        for (size_t i = 2; i < g.bytes.size(); i += 4) m = std::max<int>(m, g.bytes[i]);
        return m;
    }
    Frame frame = Plain(160, 90);
    lvx::BstrOwner text{L"Credits"};
    OleFont font{L"DejaVu Sans", 12};
};

TEST_F(Credits, RightToLeftEntersCentresAndLeaves) {
    // At both ends of the progress the text is completely outside the frame: not yet in at 0,
    // already gone at 1.
    EXPECT_TRUE(InkOf(frame, Draw(0.0, 5100)).empty());
    EXPECT_TRUE(InkOf(frame, Draw(1.0, 5100)).empty());
    const Ink mid = InkOf(frame, Draw(0.5, 5101));
    ASSERT_FALSE(mid.empty());
    // The sums are twice the centre, so a tolerance of 8 allows four pixels, which leaves room for
    // the uneven margins of the glyphs.
    EXPECT_NEAR(mid.cx2(), 160, 8);                         // centred across
    EXPECT_NEAR(mid.cy2(), 90, 8);                          // middle placement
    EXPECT_GT(InkOf(frame, Draw(0.5, 5100)).top, mid.top);  // bottom line
    // The frame has 90 rows, so the ink must reach into the last ones.
    EXPECT_GT(InkOf(frame, Draw(0.5, 5100)).bottom, 80);
    EXPECT_LT(InkOf(frame, Draw(0.5, 5102)).top, 6);  // top line
}

TEST_F(Credits, BottomToTopPlacesAtTheEdgesAndTheMiddle) {
    // In this family the last digit of the code chooses the column: 0 is at the left edge, 1 in
    // the middle and 2 at the right edge.
    const Ink left = InkOf(frame, Draw(0.5, 6100));
    const Ink middle = InkOf(frame, Draw(0.5, 6101));
    const Ink right = InkOf(frame, Draw(0.5, 6102));
    EXPECT_LT(left.left, 5);
    // Columns 0 to 159 are counted inclusively, so the doubled centre of the frame is 0 + 159.
    EXPECT_NEAR(middle.cx2(), 159, 8);
    EXPECT_GT(right.right, 150);
    EXPECT_NEAR(middle.cy2(), 90, 8);
    EXPECT_TRUE(InkOf(frame, Draw(0.0, 6101)).empty());
}

TEST_F(Credits, HoldsAndFades) {
    // Timing 2 holds the text in the middle from 0.25 to 0.75.
    const Frame held = Draw(0.25, 5201);
    // Both ends of the hold are included, so the three pictures must match exactly; at 0.2 below,
    // the text is still on its way.
    EXPECT_EQ(Draw(0.5, 5201).bytes, held.bytes);
    EXPECT_EQ(Draw(0.75, 5201).bytes, held.bytes);
    EXPECT_NE(Draw(0.2, 5201).bytes, held.bytes);
    // Timing 4 fades out from 0.75 (alpha 127 at 0.875), timing 5 fades in
    // until 0.25 (127 at 0.125), both at the middle.
    const int full = MaxRed(Draw(0.5, 5101));
    // The same doubled centre as without a fade shows that the text stands still while it fades.
    EXPECT_EQ(InkOf(frame, Draw(0.875, 5401)).cx2(), InkOf(frame, Draw(0.5, 5101)).cx2());
    // Half of the last quarter remains at 0.875: 255 * 0.125 / 0.25 = 127.5, cut to 127. With a
    // peak of 255 the expected red would be 127. The fade in reaches the same value halfway
    // through the first quarter.
    EXPECT_NEAR(MaxRed(Draw(0.875, 5401)), full * 127 / 255, 2);
    EXPECT_NEAR(MaxRed(Draw(0.125, 5501)), full * 127 / 255, 2);
    // Outside the fades Completeness leaves the opacity alone.
    EXPECT_EQ(MaxRed(Draw(0.3, 5101)), full);
}

TEST_F(Credits, CodesOutsideTheFamilyDrawAtTheCornerWhateverTheProgress) {
    // Progress 0 leaves the frame empty for the scrolling codes above, so ink here shows that the
    // progress is not used.
    const Frame corner = Draw(0.0, 5000);
    const Ink ink = InkOf(frame, corner);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(ink.left, 4);
    EXPECT_LT(ink.top, 8);
    // 5103 follows directly on the valid 5102, so a range check that reaches one too far would
    // fail here. The fifteen pictures must all equal the one in the corner.
    for (long type : {5000L, 5103L, 5600L, 0L, 7101L})
        for (double c : {0.0, 0.6, 1.0}) EXPECT_EQ(Draw(c, type).bytes, corner.bytes) << type << c;
}

}  // namespace
