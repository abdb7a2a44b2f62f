// The colour adjustments with their methods' clamps: brightness, grey,
// equalize, saturation, hue, colorize and every level-table adjustment,
// with and without the mask.
#include <cstddef>
#include <cstdint>

#include "adjust/arguments.h"
#include "adjust/brightness.h"
#include "adjust/grayscale.h"
#include "adjust/hue.h"
#include "adjust/level_tables.h"
#include "core/numeric.h"
#include "fuzz/fuzz_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(14);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double c = lvx::OperationCompleteness(in.real());
    const double level = in.real();
    const int32_t n[3] = {in.integer(), in.integer(), in.integer()};
    const bool flag = in.flag(), mask = in.flag();
    fuzz::fillPixels(in, frame);
    const int32_t w = frame.width, h = frame.height, count = w * h, bytes = 4 * count;

    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        lvx::LevelTable t, red, green, blue;
        auto one = [&](const lvx::LevelTable& table) {
            lvx::ApplyTablesToPixels(p, count, table.data(), table.data(), table.data(), mask);
        };
        auto three = [&] { lvx::ApplyTablesToPixels(p, count, red.data(), green.data(), blue.data(), mask); };
        switch (op) {
            case 0:
                lvx::ApplyBrightness(p, w, h, c, lvx::ClampLevel(n[0], -255, 255), lvx::ClampLevel(n[1], -255, 255),
                                     lvx::ClampLevel(n[2], -255, 255));
                break;
            case 1: lvx::Grayscale(p, w, h, c, flag); break;
            case 2: lvx::Equalize(p, w, h, c); break;
            case 3: lvx::Saturate(p, w, h, c, lvx::ClampLevel(level, -100.0, 100.0)); break;
            case 4: lvx::TurnHue(p, count, c, lvx::ClampLevel(level, -360.0, 360.0), mask); break;
            case 5: {
                uint8_t tr[256], tg[256], tb[256];
                lvx::BuildColorizeTables(n[0], n[1], n[2], tr, tg, tb);
                lvx::Colorize(p, count, c, tr, tg, tb, mask);
                break;
            }
            case 6: lvx::BuildContrastTable(c, lvx::ClampLevel(level, -100.0, 100.0), &t), one(t); break;
            case 7: lvx::BuildGammaTable(c, lvx::ClampLevel(level, -100.0, 100.0), &t), one(t); break;
            case 8: lvx::BuildInvertTable(c, &t), one(t); break;
            case 9: lvx::BuildPosterizeTable(c, lvx::ClampLevel(n[0], 2, 255), &t), one(t); break;
            case 10: lvx::BuildThresholdTable(c, n[0], &t), one(t); break;
            case 11:
                lvx::BuildTemperatureTables(c, lvx::ClampLevel(level, -100.0, 100.0), &red, &green, &blue);
                three();
                break;
            case 12: lvx::BuildAutocontrastTable(c, p, bytes, &t), one(t); break;
            default: lvx::BuildAutolevelsTables(c, p, bytes, &red, &green, &blue), three(); break;
        }
    });
    return 0;
}
