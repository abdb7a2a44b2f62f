// The cell-grid renderer of the transition patterns. Every cell row yi gets
// one list of runs over the cell columns (a run: columns tinted or copied
// from a fixed displacement in the snapshot); the list is built once per yi
// and laid over every cell of every memory row with that yi.
#include "drawing/pattern.h"

#include <algorithm>
#include <cstdlib>

#include "core/numeric.h"
#include "drawing/pattern_tint.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

enum class Family { None, Bands, Wipes, Shapes, SplitWipes, Rolls, Slides, SplitSlides, Ordered };

struct FamilyRange {
    int32_t first, last;
    Family family;
};

const FamilyRange kFamilies[] = {
    {1100, 1105, Family::Bands},       {1200, 1207, Family::Wipes},   {1300, 1307, Family::Shapes},
    {1400, 1401, Family::SplitWipes},  {2100, 2103, Family::Rolls},   {2200, 2203, Family::Slides},
    {2300, 2301, Family::SplitSlides}, {3100, 3118, Family::Ordered},
};

Family FamilyOf(int32_t type) {
    for (const FamilyRange& f : kFamilies)
        if (type >= f.first && type <= f.last) return f.family;
    return Family::None;
}

enum class Mode : uint8_t { Tint, Plain };

// Cell columns xs .. xe - 1 take the snapshot pixel dx columns and dr rows
// away, tinted or plain.
struct Run {
    int32_t xs, xe;
    Mode mode;
    int32_t dx, dr;
};

// What one pixel of a cell becomes; `touched` false leaves it as it is.
struct Source {
    bool touched;
    Mode mode;
    int32_t dx, dr;
};

constexpr Source kUntouched{false, Mode::Plain, 0, 0};
constexpr Source kTintHere{true, Mode::Tint, 0, 0};

Source Tinted(int32_t dx, int32_t dr) { return {true, Mode::Tint, dx, dr}; }
// A plain copy of the pixel's own place changes nothing and is left out.
Source Plain(int32_t dx, int32_t dr) {
    return dx == 0 && dr == 0 ? kUntouched : Source{true, Mode::Plain, dx, dr};
}

// Everything the rules read, worked out once per call.
struct Quantities {
    int32_t cw, ch;
    int32_t XW, YH, HX, HY, RX, RY, MX, MY;
    double cx, cy, hx, hy, qx, qy, px, py, SX, SY;
    double diamondOut, diamondIn, circleOut, circleIn;
    int32_t t;  // ordered fills: elements below t are tinted

    Quantities(int32_t cellWidth, int32_t cellHeight, double c) : cw(cellWidth), ch(cellHeight) {
        const double w1 = static_cast<double>(cw - 1), h1 = static_cast<double>(ch - 1);
        XW = TruncToInt(c * w1);
        YH = TruncToInt(c * h1);
        HX = TruncToInt(c * w1 * 0.5);
        HY = TruncToInt(c * h1 * 0.5);
        RX = TruncToInt((1 - c) * w1 * 0.5);
        RY = TruncToInt((1 - c) * h1 * 0.5);
        MX = (cw - 1) / 2;
        MY = (ch - 1) / 2;
        cx = 0.5 * w1;
        cy = 0.5 * h1;
        hx = 0.5 * c * cw;
        hy = 0.5 * c * ch;
        qx = 0.5 * c * w1;
        qy = 0.5 * c * h1;
        px = 0.5 * (1 - c) * w1;
        py = 0.5 * (1 - c) * h1;
        SX = c * cw;
        SY = c * ch;
        const double sum = static_cast<double>(int64_t{cw} + ch);
        const double squares = static_cast<double>(int64_t{cw} * cw + int64_t{ch} * ch);
        diamondOut = 0.5 * (1 - c) * sum;
        diamondIn = 0.5 * c * sum;
        circleOut = 0.25 * (1 - c) * squares;
        circleIn = 0.25 * c * squares;
        t = TruncToInt(63 * c);
    }
};

// The run list of one cell row, sorted by column, built by appending.
class Runs {
public:
    explicit Runs(int32_t capacity) : buffer_(static_cast<size_t>(capacity) + 1) {}
    bool ok() const { return static_cast<bool>(buffer_); }
    void clear() { count_ = 0; }
    const Run* begin() const { return buffer_.get(); }
    const Run* end() const { return buffer_.get() + count_; }

    // Adds columns xs .. xe - 1 as `s`, joining the previous run when it ends
    // at xs with the same source.
    void add(int32_t xs, int32_t xe, const Source& s) {
        if (!s.touched || xs >= xe) return;
        if (count_ > 0) {
            Run& last = buffer_.get()[count_ - 1];
            if (last.xe >= xs && last.mode == s.mode && last.dx == s.dx && last.dr == s.dr) {
                last.xe = std::max(last.xe, xe);
                return;
            }
        }
        buffer_.get()[count_++] = {xs, xe, s.mode, s.dx, s.dr};
    }
    // Inclusive tinted columns lo .. hi, clipped to the cell.
    void tint(int64_t lo, int64_t hi, int32_t cw) {
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, int64_t{cw} - 1);
        if (lo <= hi) add(static_cast<int32_t>(lo), static_cast<int32_t>(hi) + 1, kTintHere);
    }

private:
    prim::Scratch<Run> buffer_;
    int32_t count_ = 0;
};

// Bands and wipes: a whole cell row or one or two column ranges from the
// cell's sides.
void BandOrWipeRow(int32_t type, const Quantities& q, int32_t yi, Runs& runs) {
    const int32_t cw = q.cw, ch = q.ch;
    const int32_t lastX = cw - 1, lastY = ch - 1;
    const bool bottomH = yi <= q.HY, topH = yi >= lastY - q.HY;
    const bool bottomY = yi <= q.YH, topY = yi >= lastY - q.YH;
    switch (type) {
        case 1100:
            if (bottomH || topH) runs.tint(0, lastX, cw);
            break;
        case 1101:
            if (q.RY <= yi && yi <= lastY - q.RY) runs.tint(0, lastX, cw);
            break;
        case 1102:
            runs.tint(0, q.HX, cw);
            runs.tint(lastX - q.HX, lastX, cw);
            break;
        case 1103: runs.tint(q.RX, lastX - q.RX, cw); break;
        case 1104:
            if (bottomY) runs.tint(0, q.XW, cw);
            if (topY) runs.tint(lastX - q.XW, lastX, cw);
            break;
        case 1105:
            if (topY) runs.tint(0, q.XW, cw);
            if (bottomY) runs.tint(lastX - q.XW, lastX, cw);
            break;
        case 1200: runs.tint(0, q.XW, cw); break;
        case 1201: runs.tint(lastX - q.XW, lastX, cw); break;
        case 1202:
            if (topY) runs.tint(0, lastX, cw);
            break;
        case 1203:
            if (bottomY) runs.tint(0, lastX, cw);
            break;
        case 1204:
            if (topY) runs.tint(0, q.XW, cw);
            break;
        case 1205:
            if (bottomY) runs.tint(0, q.XW, cw);
            break;
        case 1206:
            if (bottomY) runs.tint(lastX - q.XW, lastX, cw);
            break;
        case 1207:
            if (topY) runs.tint(lastX - q.XW, lastX, cw);
            break;
        default: break;
    }
}

// Shapes and split wipes: real-valued conditions, tested column by column.
Source ShapePixel(int32_t type, const Quantities& q, int32_t xi, int32_t yi) {
    const double x = xi, y = yi;
    const int32_t lastX = q.cw - 1, lastY = q.ch - 1;
    const double dx = x - q.cx, dy = y - q.cy;
    bool on = false;
    switch (type) {
        case 1300: on = x < q.hx || x > lastX - q.hx || y < q.hy || y > lastY - q.hy; break;
        case 1301:
            on = q.cx - q.hx < x && x < q.cx + q.hx && q.cy - q.hy < y && y < q.cy + q.hy;
            break;
        case 1302: on = std::abs(dx) + std::abs(dy) > q.diamondOut; break;
        case 1303: on = std::abs(dx) + std::abs(dy) < q.diamondIn; break;
        case 1304: on = dx * dx + dy * dy > q.circleOut; break;
        case 1305: on = dx * dx + dy * dy < q.circleIn; break;
        case 1306: on = (y <= q.qy || y >= lastY - q.qy) && (x <= q.qx || x >= lastX - q.qx); break;
        case 1307: on = (q.py <= y && y <= lastY - q.py) || (q.px <= x && x <= lastX - q.px); break;
        case 1400: on = (x < q.cx && y < q.SY) || (x >= q.cx && y > lastY - q.SY); break;
        case 1401: on = (y < q.cy && x < q.SX) || (y >= q.cy && x > lastX - q.SX); break;
        default: break;
    }
    return on ? kTintHere : kUntouched;
}

// Slides: the cell's content moved by XW columns or YH rows, the part that
// wraps in from the other side tinted.
Source SlidePixel(int32_t type, const Quantities& q, int32_t xi, int32_t yi) {
    const int32_t lastX = q.cw - 1, lastY = q.ch - 1;
    switch (type) {
        case 2200: return xi <= q.XW ? Tinted(lastX - q.XW, 0) : Plain(-q.XW, 0);
        case 2201: return xi >= lastX - q.XW ? Tinted(q.XW - lastX, 0) : Plain(q.XW, 0);
        case 2202: return yi >= lastY - q.YH ? Tinted(0, q.YH - lastY) : Plain(0, q.YH);
        case 2203: return yi <= q.YH ? Tinted(0, lastY - q.YH) : Plain(0, -q.YH);
        default: return kUntouched;
    }
}

// Rolls, slides and split slides: a displaced source for every pixel.
Source MovingPixel(int32_t type, const Quantities& q, int32_t xi, int32_t yi) {
    const int32_t lastX = q.cw - 1, lastY = q.ch - 1;
    switch (type) {
        case 2100:
            if (yi <= q.HY) return Tinted(0, q.MY - q.HY);
            if (yi <= q.MY) return Plain(0, -q.HY);
            if (yi >= lastY - q.HY) return Tinted(0, q.HY - q.MY);
            return Plain(0, q.HY);
        case 2101:
            if (yi <= q.RY) return Plain(0, q.MY - q.RY);
            if (yi >= lastY - q.RY) return Plain(0, q.RY - q.MY);
            if (yi <= q.MY) return Tinted(0, -q.RY);
            return Tinted(0, q.RY);
        case 2102:
            if (xi <= q.HX) return Tinted(q.MX - q.HX, 0);
            if (xi <= q.MX) return Plain(-q.HX, 0);
            if (xi >= lastX - q.HX) return Tinted(q.HX - q.MX, 0);
            return Plain(q.HX, 0);
        case 2103:
            if (xi <= q.RX) return Plain(q.MX - q.RX, 0);
            if (xi >= lastX - q.RX) return Plain(q.RX - q.MX, 0);
            if (xi <= q.MX) return Tinted(-q.RX, 0);
            return Tinted(q.RX, 0);
        case 2300: return SlidePixel(xi <= q.MX ? 2203 : 2202, q, xi, yi);
        case 2301: return SlidePixel(yi <= q.MY ? 2200 : 2201, q, xi, yi);
        default: return SlidePixel(type, q, xi, yi);
    }
}

template <class Rule>
void EachColumn(int32_t cw, Runs& runs, Rule rule) {
    for (int32_t xi = 0; xi < cw; ++xi) runs.add(xi, xi + 1, rule(xi));
}

// Which row of cell columns a moving pattern gives at cell row yi: the
// column shifts are the same on every row (2301 has one for each half), the
// row shifts and the split slides differ from row to row.
int32_t MovingRowVariant(int32_t type, const Quantities& q, int32_t yi) {
    switch (type) {
        case 2102:
        case 2103:
        case 2200:
        case 2201: return 0;
        case 2301: return yi <= q.MY ? 0 : 1;
        default: return yi;
    }
}

// The runs of a moving pattern at cell row yi. Row shifts take one source
// for the whole cell row, the split slides one for each half.
void MovingRow(int32_t type, const Quantities& q, int32_t yi, Runs& runs) {
    const int32_t half = q.MX + 1;
    switch (type) {
        case 2100:
        case 2101:
        case 2202:
        case 2203: runs.add(0, q.cw, MovingPixel(type, q, 0, yi)); break;
        case 2300:
            runs.add(0, half, MovingPixel(type, q, 0, yi));
            runs.add(half, q.cw, MovingPixel(type, q, half, yi));
            break;
        default:
            EachColumn(q.cw, runs, [&](int32_t xi) { return MovingPixel(type, q, xi, yi); });
            break;
    }
}

// Cell columns of one index of the order table: xi in [xs, xe) maps to j.
struct TableColumns {
    int32_t xs[8], xe[8], j[8];
    int count = 0;

    explicit TableColumns(int32_t cw) {
        for (int32_t xi = 0; xi < cw; ++xi) {
            const int32_t jj =
                static_cast<int32_t>(std::min<int64_t>(int64_t{8} * xi / (cw - 1), 7));
            if (count > 0 && j[count - 1] == jj) {
                xe[count - 1] = xi + 1;
                continue;
            }
            xs[count] = xi;
            xe[count] = xi + 1;
            j[count] = jj;
            ++count;
        }
    }
};

void OrderedRow(const uint8_t* table, const TableColumns& columns, const Quantities& q, int32_t yi,
                Runs& runs) {
    const int64_t i = std::min<int64_t>(int64_t{8} * yi / (q.ch - 1), 7);
    const uint8_t* row = table + 8 * i;
    for (int k = 0; k < columns.count; ++k)
        if (row[columns.j[k]] < q.t) runs.add(columns.xs[k], columns.xe[k], kTintHere);
}

// The runs laid over every cell of a row and clipped to the frame's columns:
// span pixels lo .. hi - 1 of a memory row take the snapshot pixel dx columns
// and dr rows away. A run part whose source falls outside the frame's
// columns keeps the pixel's own value; the rows are tested row by row.
class RowSpans {
public:
    struct Span {
        int32_t lo, hi, dx, dr;
        Mode mode;
    };

    // The runs' pieces are disjoint, so a row holds at most `width` spans.
    explicit RowSpans(int32_t width) : buffer_(static_cast<size_t>(width)), capacity_(width) {}
    bool ok() const { return static_cast<bool>(buffer_); }
    const Span* begin() const { return buffer_.get(); }
    const Span* end() const { return buffer_.get() + count_; }

    void build(const Runs& runs, int32_t width, int32_t cw) {
        count_ = 0;
        for (int64_t x0 = 0; x0 < width; x0 += cw) {
            const int64_t cellWidth = std::min<int64_t>(cw, width - x0);
            for (const Run& run : runs) {
                if (run.xs >= cellWidth) break;
                const int64_t lo = std::max<int64_t>(x0 + run.xs, -int64_t{run.dx});
                const int64_t hi = std::min<int64_t>(x0 + std::min<int64_t>(run.xe, cellWidth),
                                                     int64_t{width} - run.dx);
                if (lo >= hi || count_ == capacity_) continue;
                buffer_.get()[count_++] = {static_cast<int32_t>(lo), static_cast<int32_t>(hi),
                                           run.dx, run.dr, run.mode};
            }
        }
    }

    // Lays the spans over memory row r.
    void apply(uint8_t* pixels, const uint8_t* snapshot, int32_t width, int32_t height, int32_t r,
               const ColorTint& tint) const {
        const ptrdiff_t stride = ptrdiff_t{4} * width;
        uint8_t* row = pixels + r * stride;
        for (const Span& span : *this) {
            // r + dr in 0 .. height - 1, compared without forming the sum.
            if (span.dr < -r || span.dr >= height - r) continue;
            uint8_t* dst = row + ptrdiff_t{4} * span.lo;
            const uint8_t* src = snapshot + (r + span.dr) * stride + ptrdiff_t{4} * (span.lo + span.dx);
            if (span.mode == Mode::Tint)
                TintSpan(dst, src, span.hi - span.lo, tint);
            else
                CopyColorSpan(dst, src, span.hi - span.lo);
        }
    }

private:
    prim::Scratch<Span> buffer_;
    int32_t capacity_;
    int32_t count_ = 0;
};

}  // namespace

int32_t MovCellSize(int32_t frameSize, int32_t divisions) {
    const int32_t most = std::max(1, frameSize / 4);
    return frameSize / std::min(std::max(divisions, 1), most);
}

bool IsMovObjectType(int32_t type) { return FamilyOf(type) != Family::None; }

void BlendColorOverPixels(uint8_t* pixels, int32_t byteCount, int32_t color, int32_t alpha) {
    if (byteCount < 4) return;
    ColorTint tint;
    MakeColorTint(tint, color, static_cast<double>(alpha) * OverlayAlphaScale);
    TintSpan(pixels, pixels, byteCount / 4, tint);
}

bool MovPatternReadsSnapshot(int32_t type, double c) {
    return IsMovObjectType(type) && c >= CompletenessEpsilon && c <= CompletenessFull;
}

bool DrawMovPattern(uint8_t* pixels, const uint8_t* snapshot, int32_t width, int32_t height,
                    int32_t cellWidth, int32_t cellHeight, double c, int32_t type, int32_t color,
                    int32_t alpha) {
    const Family family = FamilyOf(type);
    if (family == Family::None || !(c >= CompletenessEpsilon)) return true;
    if (c > CompletenessFull) {
        ColorTint tint;
        MakeColorTint(tint, color, static_cast<double>(alpha) * OverlayAlphaScale);
        TintSpan(pixels, pixels, int64_t{width} * height, tint);
        return true;
    }
    if (cellWidth < 2 || cellHeight < 2 || snapshot == nullptr || width < 1 || height < 1)
        return true;

    Runs runs(cellWidth);
    RowSpans spans(width);
    if (!runs.ok() || !spans.ok()) return false;
    ColorTint tint;
    MakeColorTint(tint, color, static_cast<double>(alpha) * OverlayAlphaScale);
    const Quantities q(cellWidth, cellHeight, c);
    const TableColumns columns(family == Family::Ordered ? cellWidth : 0);
    const uint8_t* table = MovPatternTable(type);

    const int32_t cw = cellWidth, ch = cellHeight;
    int32_t builtFor = -1;  // the row variant the runs hold, for the moving patterns
    for (int32_t yi = 0; yi < std::min(ch, height); ++yi) {
        if (family == Family::Rolls || family == Family::Slides || family == Family::SplitSlides) {
            const int32_t variant = MovingRowVariant(type, q, yi);
            if (variant != builtFor) {
                runs.clear();
                MovingRow(type, q, yi, runs);
                builtFor = variant;
            }
        } else {
            runs.clear();
            switch (family) {
                case Family::Bands:
                case Family::Wipes: BandOrWipeRow(type, q, yi, runs); break;
                case Family::Ordered: OrderedRow(table, columns, q, yi, runs); break;
                default:
                    EachColumn(cw, runs, [&](int32_t xi) { return ShapePixel(type, q, xi, yi); });
                    break;
            }
        }
        if (runs.begin() == runs.end()) continue;
        spans.build(runs, width, cw);
        for (int32_t r = yi; r < height; r += ch)
            spans.apply(pixels, snapshot, width, height, r, tint);
    }
    return true;
}

}  // namespace lvx
