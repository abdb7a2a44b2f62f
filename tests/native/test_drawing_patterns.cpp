// Transition patterns against a per-pixel renderer written from the rules,
// the cell grid, and the order tables against the rules that describe them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/pattern.h"
#include "drawing/pattern_tint.h"
#include "effects_frame.h"
#include "effects_images.h"

using effects_test::Frame;

namespace {

// Compares the library's transition patterns byte for byte with frames computed a second way. Rule
// decides one pixel from its place in its cell, Reference applies that to a whole frame, and Draw
// runs the library on the same input. Rule truncates many limits toward zero through Tr, so
// different rounding moves an edge. It reads the ordered fills' numbers from the library's own
// tables, so those are checked separately, by formula or by spot checks.
int Tr(double x) { return static_cast<int>(std::trunc(x)); }

// Goes through int64_t so that a result outside 0 to 255 keeps its low eight bits; converting such
// a double straight to uint8_t would be undefined. Alpha 510 makes a = 2, so c = 200 over s = 0
// gives 400, stored as 400 - 256 = 144.
uint8_t TintByte(int s, int c, int alpha) {
    const double a = alpha * 0.00392156862745098;
    return static_cast<uint8_t>(static_cast<int64_t>(std::trunc(s * (1 - a) + c * a)));
}

void TintPixel(uint8_t* dst, const uint8_t* src, int color, int alpha) {
    const int c[3] = {(color >> 16) & 255, (color >> 8) & 255, color & 255};
    for (int k = 0; k < 3; ++k) dst[k] = TintByte(src[k], c[k], alpha);
}

// One pixel's outcome: 0 untouched, 1 tinted, 2 plain; source (sx, sr).
struct Outcome {
    // sx and sr count in the whole frame, not in the cell, and can lie past its edge when a cell
    // is cut; Reference checks them before reading.
    int mode, sx, sr;
};

// Takes frame column x and stored row r, where row 0 is the bottom line. C is expected between
// 0.001 and 0.999, since Reference handles the rest itself, and the 3100 codes need cw and ch of
// at least 2 because they divide by cw - 1 and ch - 1.
Outcome Rule(int type, double C, int cw, int ch, int x, int r) {
    const int xi = x % cw, yi = r % ch;
    // Compared with <= and >=, so a limit of 0 still covers one line. With cw = 5 and C = 0.5, XW
    // = 2 and HX = 1: type 1200 tints columns 0 to 2, type 1102 columns 0, 1, 3 and 4.
    const int XW = Tr(C * (cw - 1)), YH = Tr(C * (ch - 1)), HX = Tr(C * (cw - 1) * 0.5),
              HY = Tr(C * (ch - 1) * 0.5), RX = Tr((1 - C) * (cw - 1) * 0.5),
              RY = Tr((1 - C) * (ch - 1) * 0.5), MX = (cw - 1) / 2, MY = (ch - 1) / 2;
    const double cx = 0.5 * (cw - 1), cy = 0.5 * (ch - 1), dx = xi - cx, dy = yi - cy;
    // These limits stay fractional, and some scale with cw, others with cw - 1. The two kinds are
    // not interchangeable: cw = 5 and C = 0.5 give hx = 1.25 but qx = 1.0.
    const double hx = 0.5 * C * cw, hy = 0.5 * C * ch, qx = 0.5 * C * (cw - 1),
                 qy = 0.5 * C * (ch - 1), px = 0.5 * (1 - C) * (cw - 1),
                 py = 0.5 * (1 - C) * (ch - 1), SX = C * cw, SY = C * ch;
    auto tint = [&](bool on) { return Outcome{on ? 1 : 0, x, r}; };
    auto row = [&](int m, int sr) { return Outcome{m, x, sr}; };
    auto col = [&](int m, int sx) { return Outcome{m, sx, r}; };
    switch (type) {
        case 1100: return tint(yi <= HY || yi >= ch - 1 - HY);
        case 1101: return tint(RY <= yi && yi <= ch - 1 - RY);
        case 1102: return tint(xi <= HX || xi >= cw - 1 - HX);
        case 1103: return tint(RX <= xi && xi <= cw - 1 - RX);
        case 1104: return tint((yi <= YH && xi <= XW) || (yi >= ch - 1 - YH && xi >= cw - 1 - XW));
        case 1105: return tint((yi >= ch - 1 - YH && xi <= XW) || (yi <= YH && xi >= cw - 1 - XW));
        case 1200: return tint(xi <= XW);
        case 1201: return tint(xi >= cw - 1 - XW);
        case 1202: return tint(yi >= ch - 1 - YH);
        case 1203: return tint(yi <= YH);
        case 1204: return tint(xi <= XW && yi >= ch - 1 - YH);
        case 1205: return tint(xi <= XW && yi <= YH);
        case 1206: return tint(xi >= cw - 1 - XW && yi <= YH);
        case 1207: return tint(xi >= cw - 1 - XW && yi >= ch - 1 - YH);
        // The comparisons are strict but the limits fractional, so any hx above 0 already takes in
        // the first and last column. In an even cell 1301 needs hx and hy above 0.5 before it
        // tints anything.
        case 1300: return tint(xi < hx || xi > cw - 1 - hx || yi < hy || yi > ch - 1 - hy);
        case 1301: return tint(cx - hx < xi && xi < cx + hx && cy - hy < yi && yi < cy + hy);
        // |dx| + |dy| measures a diamond. In a 5 x 5 cell at C = 0.5 the limit is 2.5, so 1302
        // tints a corner at distance 4 and leaves the middle of a side at distance 2.
        case 1302: return tint(std::abs(dx) + std::abs(dy) > 0.5 * (1 - C) * (cw + ch));
        case 1303: return tint(std::abs(dx) + std::abs(dy) < 0.5 * C * (cw + ch));
        case 1304:
            return tint(dx * dx + dy * dy > 0.25 * (1 - C) * (double(cw) * cw + double(ch) * ch));
        case 1305: return tint(dx * dx + dy * dy < 0.25 * C * (double(cw) * cw + double(ch) * ch));
        case 1306: return tint((yi <= qy || yi >= ch - 1 - qy) && (xi <= qx || xi >= cw - 1 - qx));
        case 1307: return tint((py <= yi && yi <= ch - 1 - py) || (px <= xi && xi <= cw - 1 - px));
        case 1400: return tint((xi < cx && yi < SY) || (xi >= cx && yi > ch - 1 - SY));
        case 1401: return tint((yi < cy && xi < SX) || (yi >= cy && xi > cw - 1 - SX));
        case 2100:
            if (yi <= HY) return row(1, r + MY - HY);
            if (yi <= MY) return row(2, r - HY);
            if (yi >= ch - 1 - HY) return row(1, r - MY + HY);
            return row(2, r + HY);
        case 2101:
            if (yi <= RY) return row(2, r + MY - RY);
            if (yi >= ch - 1 - RY) return row(2, r - MY + RY);
            if (yi <= MY) return row(1, r - RY);
            return row(1, r + RY);
        case 2102:
            if (xi <= HX) return col(1, x + MX - HX);
            if (xi <= MX) return col(2, x - HX);
            if (xi >= cw - 1 - HX) return col(1, x - MX + HX);
            return col(2, x + HX);
        case 2103:
            if (xi <= RX) return col(2, x + MX - RX);
            if (xi >= cw - 1 - RX) return col(2, x - MX + RX);
            if (xi <= MX) return col(1, x - RX);
            return col(1, x + RX);
        // With cw = 5 and C = 0.5, XW = 2: columns 0 to 2 show columns 2 to 4 tinted, and columns
        // 3 and 4 show 1 and 2 plain. Column 2 appears twice, column 0 not at all.
        case 2200: return xi <= XW ? col(1, x - XW + cw - 1) : col(2, x - XW);
        case 2201: return xi >= cw - 1 - XW ? col(1, x + XW - cw + 1) : col(2, x + XW);
        case 2202: return yi >= ch - 1 - YH ? row(1, r + YH - ch + 1) : row(2, r + YH);
        case 2203: return yi <= YH ? row(1, r - YH + ch - 1) : row(2, r - YH);
        // The halves slide in opposite directions through one further call with a single-slide
        // code. The middle column belongs to the left half: cw = 5 gives MX = 2.
        case 2300: return Rule(xi <= MX ? 2203 : 2202, C, cw, ch, x, r);
        case 2301: return Rule(yi <= MY ? 2200 : 2201, C, cw, ch, x, r);
        default: break;
    }
    if (type >= 3100 && type <= 3118) {
        const int i = std::min(8 * yi / (ch - 1), 7), j = std::min(8 * xi / (cw - 1), 7);
        // C = 0.5 gives a threshold of 31 and tints elements 0 to 30. C = 0.999 still gives 62, so
        // elements of 62 and more wait for the full tint Reference applies above 0.999.
        return tint(lvx::MovPatternTable(type)[8 * i + j] < Tr(63 * C));
    }
    return tint(false);
}

Frame Reference(const Frame& in, double C, int type, int cw, int ch, int color, int alpha) {
    Frame out = in;
    // The type is tested before the full-tint branch, so an unknown code leaves the frame
    // unchanged even at C = 1.0.
    if (C < 0.001 || !lvx::IsMovObjectType(type)) return out;
    for (int r = 0; r < in.h; ++r)
        for (int x = 0; x < in.w; ++x) {
            if (C > 0.999) {
                TintPixel(out.px(x, r), in.px(x, r), color, alpha);
                continue;
            }
            const Outcome o = Rule(type, C, cw, ch, x, r);
            if (o.mode == 0) continue;
            // The pixel keeps its input value when a cut cell asks for a missing source. In a
            // frame 11 wide with cw = 5, type 2200 at C = 0.5 wants column 12 for column 10.
            if (o.sx < 0 || o.sx >= in.w || o.sr < 0 || o.sr >= in.h) continue;
            const uint8_t* s = in.px(o.sx, o.sr);
            uint8_t* d = out.px(x, r);
            if (o.mode == 1)
                TintPixel(d, s, color, alpha);
            else
                for (int k = 0; k < 3; ++k) d[k] = s[k];
        }
    return out;
}

// The output starts as a copy of the input, so skipped pixels compare equal. Success is expected
// even for unknown types and for C = 0.
Frame Draw(const Frame& in, double C, int type, int cw, int ch, int color, int alpha) {
    Frame out = in;
    EXPECT_TRUE(
        lvx::DrawMovPattern(out.data(), in.b.data(), in.w, in.h, cw, ch, C, type, color, alpha));
    return out;
}

std::vector<int> AllTypes() {
    std::vector<int> types;
    for (int t = 1100; t <= 1105; ++t) types.push_back(t);
    for (int t = 1200; t <= 1207; ++t) types.push_back(t);
    for (int t = 1300; t <= 1307; ++t) types.push_back(t);
    for (int t = 2100; t <= 2103; ++t) types.push_back(t);
    for (int t = 2200; t <= 2203; ++t) types.push_back(t);
    for (int t = 3100; t <= 3118; ++t) types.push_back(t);
    for (int t : {1400, 1401, 2300, 2301}) types.push_back(t);
    return types;
}

}  // namespace

TEST(MovPattern, EveryTypeMatchesThePerPixelRulesOnFullAndCutCells) {
    // 11 x 9 cut into 5 x 4 cells leaves a one-column cell and a one-row cell.
    struct Grid {
        int w, h, cw, ch;
    };
    const Grid grids[] = {
        {11, 9, 5, 4}, {20, 16, 20, 16}, {37, 29, 9, 7}, {8, 8, 2, 2}, {24, 18, 6, 9}};
    effects_test::forEachCodePath([&] {
        for (const Grid& g : grids) {
            Frame f(g.w, g.h);
            f.randomize(uint32_t(g.w * 31 + g.h));
            // The C values straddle both thresholds: 0.0009 draws nothing, 0.001 and 0.999 are the
            // outermost values that still go through Rule, and 0.9991 and 1.0 tint the whole
            // frame.
            for (int type : AllTypes())
                for (double C : {0.0009, 0.001, 0.01, 0.2, 0.5, 0.77, 0.999, 0.9991, 1.0}) {
                    const Frame got = Draw(f, C, type, g.cw, g.ch, 0x40C080, 160);
                    const Frame want = Reference(f, C, type, g.cw, g.ch, 0x40C080, 160);
                    ASSERT_EQ(got.b, want.b) << "type " << type << " C " << C << " grid " << g.w
                                             << "x" << g.h << "/" << g.cw << "x" << g.ch;
                }
        }
    });
}

TEST(MovPattern, TintOfEveryAlphaAndOpacityMatchesItsFormula) {
    // Spans of 37 pixels reach the vector bodies and the tails of both paths.
    Frame f(256, 1);
    for (int v = 0; v < 256; ++v) f.px(v, 0)[0] = f.px(v, 0)[1] = f.px(v, 0)[2] = uint8_t(v);
    for (int v = 0; v < 256; ++v) f.px(v, 0)[3] = uint8_t(255 - v);
    std::vector<int> alphas = {-300, -9, 300, 510, 600};
    for (int alpha = 0; alpha <= 255; ++alpha) alphas.push_back(alpha);
    effects_test::forEachCodePath([&] {
        for (int color : {0x000000, 0xFFFFFF, 0x40C080, 0x0718F3})
            for (int alpha : alphas)
                for (double c : {1.0, 0.37, 1e-9}) {
                    const double a = alpha * c * lvx::OverlayAlphaScale;
                    lvx::ColorTint tint;
                    lvx::MakeColorTint(tint, color, a);
                    Frame g = f;
                    for (int x = 0; x < 256; x += 37)
                        lvx::TintSpan(g.px(x, 0), f.px(x, 0), std::min(37, 256 - x), tint);
                    for (int v = 0; v < 256; ++v)
                        for (int k = 0; k < 4; ++k) {
                            int want = 255 - v;
                            if (k < 3) {
                                const int ck = (color >> (16 - 8 * k)) & 255;
                                want = int(int64_t(std::trunc(v * (1 - a) + ck * a)) & 255);
                            }
                            ASSERT_EQ(g.px(v, 0)[k], want)
                                << "alpha " << alpha << " c " << c << " colour " << color;
                        }
                }
    });
}

TEST(MovPattern, TintAndCopySpansOfEveryLengthInPlaceAndApart) {
    // Lengths around the vector widths, at every pixel offset within a
    // vector; tints that take the vector form, a constant, the table (alpha 60
    // has no linear form) and the identity.
    const double opacities[] = {100 * lvx::OverlayAlphaScale, 1.0, 60 * lvx::OverlayAlphaScale,
                                0.0, 1e-9};
    effects_test::forEachCodePath([&] {
        // Opacity 1e-9 is not quite the identity: 200 moving toward 0x40 ends just below 200 and
        // is stored as 199.
        for (double a : opacities) {
            lvx::ColorTint tint;
            lvx::MakeColorTint(tint, 0x40C080, a);
            // The tint's own table, one row per channel, is the expected value here; the preceding
            // test compares span results with the formula itself.
            auto tinted = [&](const uint8_t* s, int k) { return tint.table[k][s[k]]; };
            for (int start = 0; start < 8; ++start)
                for (int n = 0; n <= 41; ++n) {
                    Frame f(64, 1), g(64, 1);
                    f.randomize(uint32_t(n * 8 + start));
                    g.randomize(uint32_t(n * 8 + start + 1000));
                    Frame same = f, apart = g, copy = g;
                    lvx::TintSpan(same.px(start, 0), same.px(start, 0), n, tint);
                    lvx::TintSpan(apart.px(start, 0), f.px(start + 3, 0), n, tint);
                    lvx::CopyColorSpan(copy.px(start, 0), f.px(start + 3, 0), n);
                    for (int x = 0; x < 64; ++x)
                        for (int k = 0; k < 4; ++k) {
                            const bool in = x >= start && x < start + n && k < 3;
                            // The cap keeps the read inside the frame for the last columns. They
                            // lie outside every span, since start + n is at most 48, so a capped
                            // value is never compared.
                            const uint8_t* s = f.px(std::min(x + 3, 63), 0);
                            ASSERT_EQ(same.px(x, 0)[k], in ? tinted(f.px(x, 0), k) : f.px(x, 0)[k])
                                << "a " << a << " start " << start << " n " << n << " x " << x;
                            ASSERT_EQ(apart.px(x, 0)[k], in ? tinted(s, k) : g.px(x, 0)[k])
                                << "a " << a << " start " << start << " n " << n << " x " << x;
                            ASSERT_EQ(copy.px(x, 0)[k], in ? s[k] : g.px(x, 0)[k])
                                << "start " << start << " n " << n << " x " << x;
                        }
                }
        }
    });
}

TEST(MovPattern, WorkedCasesOfTheWipesAndShapes) {
    Frame f(10, 10);
    f.fill(0, 33);
    const int white = 0xFFFFFF;
    auto tinted = [](const Frame& g, int x, int r) { return g.px(x, r)[0] == 255; };
    // The smallest completeness that draws tints the first column and the bottom line.
    Frame g = Draw(f, 0.001, 1200, 5, 5, white, 255);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(tinted(g, x, 3), x % 5 == 0) << x;
    g = Draw(f, 0.001, 1203, 5, 5, white, 255);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(tinted(g, 2, r), r % 5 == 0) << r;
    // 1300 draws every cell's outline at once; 1301 the centre of an odd cell.
    g = Draw(f, 0.001, 1300, 5, 5, white, 255);
    EXPECT_TRUE(tinted(g, 4, 2) && tinted(g, 5, 2) && tinted(g, 2, 9));
    EXPECT_FALSE(tinted(g, 2, 2));
    g = Draw(f, 0.001, 1301, 5, 5, white, 255);
    EXPECT_TRUE(tinted(g, 2, 2) && tinted(g, 7, 7));
    EXPECT_FALSE(tinted(g, 1, 2));
    // cw = 5 splits at cx = 2: columns 0, 1 left (from the bottom), 2..4 right (from the top).
    g = Draw(f, 0.1, 1400, 5, 10, white, 255);
    EXPECT_TRUE(tinted(g, 1, 0) && tinted(g, 2, 9));
    EXPECT_FALSE(tinted(g, 2, 0) || tinted(g, 1, 9));
    // Alpha 0 keeps every value; the alpha bytes never change.
    g = Draw(f, 0.5, 1102, 5, 5, white, 0);
    EXPECT_EQ(g.b, f.b);
    // Alpha 510 with a colour byte of 200 over 0 stores trunc(400) as 144.
    g = Draw(f, 1.0, 1200, 5, 5, 200, 510);
    EXPECT_EQ(g.px(3, 3)[2], 144);
    EXPECT_EQ(g.px(3, 3)[0], 0);
    EXPECT_EQ(g.px(3, 3)[3], 33);
}

TEST(MovPattern, WorkedCasesOfTheRollsAndSlides) {
    // With ch = 144, MY is 143 / 2 = 71, and trunc(0.999 * 71.5) is 71 too. Equal values cancel
    // the line shifts, which both checks at this height rest on.
    Frame f(11, 144);
    f.randomize(9);
    // 2101 at C = 0.001 with ch = 144: RY = MY, every pixel keeps its value.
    EXPECT_EQ(Draw(f, 0.001, 2101, 11, 144, 0xFF, 200).b, f.b);
    // 2100 at C = 0.999: every line tinted from its own line.
    const Frame all = Draw(f, 1.0, 2100, 11, 144, 0xFF, 200);
    EXPECT_EQ(Draw(f, 0.999, 2100, 11, 144, 0xFF, 200).b, all.b);
    // 2200 with cells of 5 across 11 columns: the one-column cell keeps its value.
    Frame s(11, 3);
    s.randomize(10);
    // Column 10 is alone in its cell. XW is 0, 2 and 3 for these C, so its source would be column
    // 14, 12 or 11, each past the frame.
    for (double C : {0.001, 0.5, 0.999}) {
        const Frame g = Draw(s, C, 2200, 5, 3, 0xFF, 200);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(g.px(10, r)[k], s.px(10, r)[k]);
    }
    // At C = 0.001 the first column of every full cell shows its last column, tinted.
    const Frame g = Draw(s, 0.001, 2200, 5, 3, 0xFF, 255);
    EXPECT_EQ(g.px(0, 1)[2], 255);
    EXPECT_EQ(g.px(5, 1)[0], 0);
    EXPECT_EQ(g.px(6, 1)[1], s.px(6, 1)[1]);
}

TEST(MovPattern, CodesOutsideTheFamiliesAndTinyCompletenessChangeNothing) {
    Frame f(16, 12);
    f.randomize(11);
    for (int type : {0, 1099, 1106, 1208, 1308, 1402, 2104, 2204, 2302, 3119, -1})
        for (double C : {0.5, 1.0}) EXPECT_EQ(Draw(f, C, type, 4, 4, 0xFF, 255).b, f.b) << type;
    for (int type : AllTypes()) EXPECT_EQ(Draw(f, 0.0, type, 4, 4, 0xFF, 255).b, f.b) << type;
    // The ordered fills draw nothing while trunc(63 C) is 0.
    for (int type = 3100; type <= 3118; ++type)
        EXPECT_EQ(Draw(f, 0.0158, type, 4, 4, 0xFF, 255).b, f.b) << type;
}

TEST(MovPattern, CellSizeFromDivisions) {
    struct Case {
        // The expected cells fit a count capped at size / 4: for size 10 the cap is 2, so 3
        // divisions become 2 and the cell is 5. A cap of 0 or a count below 1 gives the whole
        // size.
        int size, divisions, cell;
    };
    for (Case k :
         {Case{720, 4, 180}, Case{576, 4, 144}, Case{720, 0, 720}, Case{576, -5, 576},
          Case{720, 1000, 4}, Case{576, 1000, 4}, Case{10, 3, 5}, Case{11, 2, 5}, Case{2, 5, 2},
          Case{3, 100, 3}, Case{1920, INT32_MAX, 4}, Case{1080, INT32_MIN, 1080}})
        EXPECT_EQ(lvx::MovCellSize(k.size, k.divisions), k.cell) << k.size << " " << k.divisions;
}

TEST(MovPatternTables, TablesFollowTheirRules) {
    auto at = [](int type, int i, int j) { return int(lvx::MovPatternTable(type)[8 * i + j]); };
    // Indexed by diagonal, 0 to 14. D2 and D3 differ in one entry, 58 against 59 at index 13.
    const int D1[15] = {0, 4, 8, 13, 17, 21, 26, 30, 34, 39, 43, 48, 52, 57, 63};
    const int D2[15] = {0, 4, 9, 13, 17, 21, 27, 31, 35, 39, 44, 49, 53, 58, 63};
    const int D3[15] = {0, 4, 9, 13, 17, 21, 27, 31, 35, 39, 44, 49, 53, 59, 63};
    const int tile[4][4] = {{35, 55, 19, 59}, {47, 23, 63, 31}, {27, 51, 39, 11}, {43, 15, 7, 3}};
    const int K[2][2] = {{0, 36}, {32, 4}};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(at(3102, i, j), i % 2 == 0 ? 8 * j + 7 : 63 - 8 * j);
            EXPECT_EQ(at(3103, i, j), tile[i % 4][j % 4]);
            EXPECT_EQ(at(3107, i, j), D2[7 - i + j]);
            EXPECT_EQ(at(3108, i, j), D3[14 - i - j]);
            EXPECT_EQ(at(3109, i, j), D3[i + 7 - j]);
            EXPECT_EQ(at(3110, i, j), D1[i + j]);
            EXPECT_EQ(at(3111, i, j), j % 2 == 0 ? 8 * j + i : 8 * j + 7 - i);
            EXPECT_EQ(at(3112, i, j), at(3111, i, 7 - j));
            EXPECT_EQ(at(3114, i, j), i % 2 == 0 ? 8 * i + j : 8 * i + 7 - j);
            EXPECT_EQ(at(3113, i, j), at(3114, 7 - i, j));
            // Each 2 x 2 block has a base number, and K adds an offset for the place within it. At
            // (5, 6) this gives 24 + 2 + 32 = 58, but the table holds 59, the same as at (7, 6).
            const int quarters = 8 * (j / 2) + i / 2 + K[i % 2][j % 2];
            EXPECT_EQ(at(3115, i, j), i == 5 && j == 6 ? 59 : quarters);
            EXPECT_EQ(at(3116, i, j), at(3115, i, 7 - j));
            EXPECT_EQ(at(3118, i, j), 4 * i + j / 2 + 32 * ((i + j) % 2));
            EXPECT_EQ(at(3117, i, j), at(3118, 7 - i, j));
        }
    // The spirals: the inward one walks row 0, column 7, row 7, column 0, ring by ring.
    int n = 0, inward[8][8];
    // The rings take the numbers 0 to 27, 28 to 47, 48 to 59 and 60 to 63.
    for (int ring = 0; ring < 4; ++ring) {
        const int lo = ring, hi = 7 - ring;
        for (int j = lo; j <= hi; ++j) inward[lo][j] = n++;
        for (int i = lo + 1; i <= hi; ++i) inward[i][hi] = n++;
        for (int j = hi - 1; j >= lo; --j) inward[hi][j] = n++;
        for (int i = hi - 1; i > lo; --i) inward[i][lo] = n++;
    }
    // The walk puts 46 here, but the table holds 45, so 45 occurs twice, also at (4, 1), and 46 is
    // absent.
    inward[3][1] = 45;
    int outward[8][8], i = 3, j = 3;
    outward[3][3] = n = 0;
    // The runs add up to 63 steps, which with the start at (3, 3) fill all 64 elements and end at
    // (7, 0).
    const int runs[15] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7};
    const int step[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int k = 0; k < 15; ++k)
        for (int m = 0; m < runs[k]; ++m) {
            i += step[k % 4][0];
            j += step[k % 4][1];
            outward[i][j] = ++n;
        }
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) {
            EXPECT_EQ(at(3100, a, b), inward[a][b]) << a << "," << b;
            EXPECT_EQ(at(3101, a, b), outward[a][b]) << a << "," << b;
        }
    // Rows of the tables given in full, spot-checked at their ends and irregular elements.
    EXPECT_EQ(at(3104, 0, 4), 64);
    EXPECT_EQ(at(3104, 7, 7), 41);
    EXPECT_EQ(at(3105, 3, 2), 52);
    EXPECT_EQ(at(3105, 7, 0), 45);
    EXPECT_EQ(at(3106, 0, 1), 54);
    EXPECT_EQ(at(3106, 7, 7), 52);
    EXPECT_EQ(lvx::MovPatternTable(3099), nullptr);
    EXPECT_EQ(lvx::MovPatternTable(3119), nullptr);
}

TEST(MovPatternTables, SpiralElementsJoinAsTheirOrderNumbersPass) {
    // One cell of 9 x 9: yi and xi map straight onto the table indices 0..7.
    Frame f(9, 9);
    f.fill(0, 0);
    auto tinted = [&](double C, int i, int j) {
        return Draw(f, C, 3100, 9, 9, 0xFFFFFF, 255).px(j, i)[0] == 255;
    };
    // The halves keep 63 * C clear of whole numbers, where rounding could truncate to one less.
    // Threshold 45 does not pass element (4, 1), which holds 45; threshold 46 passes it together
    // with (3, 1), which holds 45 too.
    EXPECT_FALSE(tinted(45.5 / 63, 4, 1));
    EXPECT_TRUE(tinted(46.5 / 63, 4, 1) && tinted(46.5 / 63, 3, 1));
    EXPECT_FALSE(tinted(47.5 / 63, 2, 1));
    EXPECT_TRUE(tinted(48.5 / 63, 2, 1));
    // yi = 8 joins row 7.
    EXPECT_EQ(tinted(0.5, 8, 3), tinted(0.5, 7, 3));
    // C = 0.5 under 3114: rows 0..3 tinted except element (3, 0), which holds 31.
    const Frame g = Draw(f, 0.5, 3114, 9, 9, 0xFFFFFF, 255);
    EXPECT_TRUE(g.px(1, 3)[0] == 255 && g.px(7, 0)[0] == 255);
    EXPECT_EQ(g.px(0, 3)[0], 0);
    EXPECT_EQ(g.px(0, 4)[0], 0);
}

TEST(MovPattern, BlendColorOverPixelsTintsWholePixelsOnly) {
    uint8_t px[12] = {0, 0, 0, 7, 10, 20, 30, 8, 1, 2, 3, 9};
    // The length counts bytes: 10 covers two whole pixels and half of a third, which stays as it
    // was.
    lvx::BlendColorOverPixels(px, 10, 0x0000FF, 255);
    const uint8_t want[12] = {0, 0, 255, 7, 0, 0, 255, 8, 1, 2, 3, 9};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(px[i], want[i]) << i;
    lvx::BlendColorOverPixels(px, 0, 0xFFFFFF, 255);
    lvx::BlendColorOverPixels(px, -4, 0xFFFFFF, 255);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(px[i], want[i]) << i;
}
