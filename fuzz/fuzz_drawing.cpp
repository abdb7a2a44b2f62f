// The drawing pixel loops with their methods' clamps: rectangles, overlay
// pictures, borders, transition patterns, and the row turns, colours and
// clips around the graphics library's drawing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/numeric.h"
#include "drawing/border.h"
#include "drawing/credits.h"
#include "drawing/frame_drawing.h"
#include "drawing/pattern.h"
#include "drawing/rect.h"
#include "fuzz/fuzz_paths.h"

namespace {

// A real coordinate for the clips: often huge or not finite.
int32_t Coordinate(fuzz::Input& in) { return in.flag() ? in.integer() : in.range(-20, 320); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(7);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double c = lvx::OperationCompleteness(in.real());
    const int32_t x1 = Coordinate(in), y1 = Coordinate(in), x2 = Coordinate(in), y2 = Coordinate(in);
    const int32_t color = in.integer(), alpha = in.integer(), type = in.integer(), count = in.integer();
    const int fillChoice = in.pick(3);
    fuzz::Frame overlay;
    overlay.width = in.range(2, 40);
    overlay.height = in.range(2, 7);
    overlay.pixels.resize(size_t(4) * overlay.width * overlay.height);
    for (size_t i = 0; i < overlay.pixels.size(); ++i) overlay.pixels[i] = in.byte();
    fuzz::fillPixels(in, frame);
    const int32_t w = frame.width, h = frame.height;

    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        switch (op) {
            case 0: {
                static const lvx::RectangleFill kFills[] = {lvx::RectangleFill::Solid, lvx::RectangleFill::Outline,
                                                            lvx::RectangleFill::None};
                lvx::DrawRectangleOver(p, w, h, x1, y1, x2, y2, color, lvx::OverlayOpacity(alpha, c),
                                       kFills[fillChoice]);
                break;
            }
            case 1:
                lvx::DrawImageOver(p, w, h, overlay.pixels.data(), overlay.width, overlay.height, x1, y1, color,
                                   lvx::OverlayOpacity(alpha, c));
                break;
            case 2: {
                const int32_t s = lvx::BorderWidth(w, h, count, c);
                if (s < 1) break;
                const std::vector<uint8_t> snapshot = f.pixels;
                lvx::DrawBorderOver(p, snapshot.data(), w, h, color, s, type);
                break;
            }
            case 3: {
                const int32_t cw = lvx::MovCellSize(w, count), ch = lvx::MovCellSize(h, count);
                const std::vector<uint8_t> snapshot = f.pixels;
                lvx::DrawMovPattern(p, lvx::MovPatternReadsSnapshot(type, c) ? snapshot.data() : nullptr, w, h, cw,
                                    ch, c, type, color, alpha);
                break;
            }
            case 4: {
                // Codes across the families' ranges, in the middle of a step.
                const std::vector<uint8_t> snapshot = f.pixels;
                lvx::DrawMovPattern(p, snapshot.data(), w, h, lvx::MovCellSize(w, 4), lvx::MovCellSize(h, 4),
                                    c < 0.001 ? 0.5 : c, 1000 + (type & 0x7FFFFFFF) % 2200, color, alpha);
                break;
            }
            case 5:
                lvx::FlipRowsVertical(p, w, h);
                lvx::FlipRowsClearAlpha(p, w, h);
                lvx::ClearAlphaChannel(p, static_cast<int64_t>(f.pixels.size()) - (count & 3));
                break;
            default: {
                lvx::DrawingArgb(color, alpha, c);
                lvx::ShapeRectOf(x1, y1, x2, y2);
                lvx::ClampRectEdges(x1, y1, int64_t{x2} - x1, int64_t{y2} - y1, w, h, 64, 64);
                lvx::Segment s{double(x1), double(y1), double(x2), double(y2)};
                lvx::ClipSegment(s, w, h, 1.0 + (count & 0xFFFF));
                const lvx::TextBox box{float(x1 % 100), float(y1 % 100), float(count & 0x3FF), 20.0f};
                lvx::CreditsPoseOf(type, c, alpha, w, h, box);
                break;
            }
        }
    });
    return 0;
}
