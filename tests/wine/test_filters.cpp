// The Filter methods of the control: frame test, early exits, Type answers,
// and the worked cases of the filters, edge maps and Canny edges.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "wine/frames.h"

using testing_frames::ControlTest;
using testing_frames::Frame;

namespace {

using TypedFilter = HRESULT (STDMETHODCALLTYPE CLumivex::*)(double, long);

struct Method {
    const char* name;
    TypedFilter call;
    int types;  // valid Types 0 .. types - 1
};

const Method kFilters[] = {
    {"FilterPrewitt", &CLumivex::FilterPrewitt, 2}, {"FilterSobelExt", &CLumivex::FilterSobelExt, 2},
    {"FilterRoberts", &CLumivex::FilterRoberts, 2}, {"FilterLaplace", &CLumivex::FilterLaplace, 2},
    {"FilterHipass", &CLumivex::FilterHipass, 2},   {"FilterLowpass", &CLumivex::FilterLowpass, 2},
    {"FilterScharr", &CLumivex::FilterScharr, 2},   {"FilterSobel", &CLumivex::FilterSobel, 10},
};

Frame RandomFrame(int w, int h, uint32_t seed) {
    Frame f(w, h);
    std::mt19937 rng(seed);
    for (auto& b : f.bytes) b = static_cast<uint8_t>(rng());
    return f;
}

// The blend of the primitives: round((a * first + (255 - a) * second) / 255).
uint8_t Blend(int a, int first, int second) { return static_cast<uint8_t>((a * first + (255 - a) * second + 127) / 255); }

// Byte ch of the pixel at column x of memory row r.
uint8_t Mem(const Frame& f, int x, int r, int ch) { return f.bytes[4 * (size_t(r) * f.width + x) + ch]; }

void ExpectAlphaKept(const Frame& before, const Frame& after) {
    for (size_t i = 3; i < before.bytes.size(); i += 4) ASSERT_EQ(after.bytes[i], before.bytes[i]) << "pixel " << i / 4;
}

class FilterTest : public ControlTest {
protected:
    // The frame after one call of `f` on `frame`.
    Frame After(const Frame& frame, TypedFilter f, double c, long arg, HRESULT expect = S_OK) {
        Load(frame);
        EXPECT_EQ((control->*f)(c, arg), expect);
        return Read();
    }
    Frame AfterCanny(const Frame& frame, double c, double low, double high, HRESULT expect = S_OK) {
        Load(frame);
        EXPECT_EQ(control->FilterCanny(c, low, high), expect);
        return Read();
    }
};

}  // namespace

TEST_F(FilterTest, WithoutAFrameEveryFilterAnswersFalse) {
    for (const Method& m : kFilters) EXPECT_EQ((control->*m.call)(1.0, 0), S_FALSE) << m.name;
    EXPECT_EQ(control->FilterBlur(1.0, 1), S_FALSE);
    EXPECT_EQ(control->FilterCanny(1.0, 10, 20), S_FALSE);
}

// Below CompletenessEpsilon the frame stays as it was before the Type is
// looked at: S_OK, and S_FALSE for FilterCanny.
TEST_F(FilterTest, BelowEpsilonNothingChangesWhateverTheType) {
    const Frame frame = RandomFrame(6, 5, 1);
    for (double c : {0.0, 0.0009, -3.0}) {
        for (const Method& m : kFilters)
            for (long type : {0L, 2L, -1L, 10L}) EXPECT_EQ(After(frame, m.call, c, type).bytes, frame.bytes) << m.name;
        for (long size : {1L, -1L, 1L << 30}) EXPECT_EQ(After(frame, &CLumivex::FilterBlur, c, size).bytes, frame.bytes);
        EXPECT_EQ(AfterCanny(frame, c, 10, 20, S_FALSE).bytes, frame.bytes);
        EXPECT_EQ(AfterCanny(frame, c, -1, -2, S_FALSE).bytes, frame.bytes);
    }
}

TEST_F(FilterTest, TypesOutsideTheListAnswerFalseAndChangeNothing) {
    const Frame frame = RandomFrame(5, 4, 2);
    for (const Method& m : kFilters) {
        for (long type = 0; type < m.types; ++type) {
            Load(frame);
            EXPECT_EQ((control->*m.call)(1.0, type), S_OK) << m.name << " Type " << type;
        }
        for (long type : {long(m.types), -1L, 100L})
            EXPECT_EQ(After(frame, m.call, 1.0, type, S_FALSE).bytes, frame.bytes) << m.name << " Type " << type;
    }
}

// A frame of one colour: the edge and high-pass filters give 0, the low-pass
// and box filters keep it; the alpha bytes stay.
TEST_F(FilterTest, UniformFramesGiveZeroEdgesAndKeepTheirMeans) {
    Frame frame(7, 5);
    frame.fill(90, 160, 30, 200);
    frame.memPixel(3, 2)[3] = 7;
    for (const Method& m : kFilters) {
        const bool keeps = m.call == &CLumivex::FilterLowpass;
        for (long type = 0; type < m.types; ++type) {
            const Frame out = After(frame, m.call, 1.0, type);
            ExpectAlphaKept(frame, out);
            for (size_t i = 0; i < out.bytes.size(); ++i)
                if (i % 4 != 3) {
                    ASSERT_EQ(out.bytes[i], keeps ? frame.bytes[i] : 0) << m.name << " Type " << type;
                }
        }
    }
    for (long size : {0L, 1L, 3L, 20L}) EXPECT_EQ(After(frame, &CLumivex::FilterBlur, 1.0, size).bytes, frame.bytes);
    const Frame canny = AfterCanny(frame, 1.0, 0, 0);
    ExpectAlphaKept(frame, canny);
    for (size_t i = 0; i < canny.bytes.size(); ++i)
        if (i % 4 != 3) {
            ASSERT_EQ(canny.bytes[i], 0);
        }
}

// Size 1 on a white left column: the replicated border repeats the column,
// so the first column sees six white pixels of nine and the second three.
TEST_F(FilterTest, BlurOfAWhiteLeftColumn) {
    Frame frame(6, 4);
    frame.fill(0, 0, 0, 40);
    for (int y = 0; y < 4; ++y) frame.at(0, y)[0] = frame.at(0, y)[1] = frame.at(0, y)[2] = 255;
    const Frame out = After(frame, &CLumivex::FilterBlur, 1.0, 1);
    const int expected[6] = {170, 85, 0, 0, 0, 0};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(Mem(out, x, 3 - y, ch), expected[x]) << x << "," << y;
    ExpectAlphaKept(frame, out);
}

// A Size whose bordered copy could not exist in this process's address space
// is refused at once; every smaller one is filtered, however large.
TEST_F(FilterTest, BlurSizeZeroNegativeAndBeyondTheAddressSpace) {
    const Frame frame = RandomFrame(5, 3, 3);
    EXPECT_EQ(After(frame, &CLumivex::FilterBlur, 1.0, 0).bytes, frame.bytes);
    EXPECT_EQ(After(frame, &CLumivex::FilterBlur, 0.5, 0).bytes, frame.bytes);
    EXPECT_EQ(After(frame, &CLumivex::FilterBlur, 0.5, -3).bytes, frame.bytes);
    EXPECT_EQ(After(frame, &CLumivex::FilterBlur, 1.0, -2147483647L - 1).bytes, frame.bytes);
    std::vector<long> refused = {2147483647L, 1L << 30};
    std::vector<long> filtered = {16000L};
    if (sizeof(void*) == 4)
        refused.push_back(1L << 26);
    else
        filtered.push_back(1L << 26);
    for (long size : refused)
        EXPECT_EQ(After(frame, &CLumivex::FilterBlur, 1.0, size, S_FALSE).bytes, frame.bytes) << size;
    for (long size : filtered) ExpectAlphaKept(frame, After(frame, &CLumivex::FilterBlur, 1.0, size));
}

// Below CompletenessFull each colour byte is A / 255 of its value before plus
// the rest of the filter's result, A = trunc((1 - C) x 255); from
// CompletenessFull on, and for A = 0 above 254/255, the result stands whole.
TEST_F(FilterTest, BlendWeightsOfTheFilters) {
    const Frame frame = RandomFrame(9, 6, 4);
    struct Weight {
        double c;
        int a;  // -1: no blend
    };
    const Weight weights[] = {{0.001, 254}, {0.5, 127}, {0.75, 63}, {0.997, 0}, {0.999, -1}, {1.0, -1}, {7.0, -1}};
    const TypedFilter calls[] = {&CLumivex::FilterLaplace, &CLumivex::FilterLowpass, &CLumivex::FilterBlur,
                                 &CLumivex::FilterSobel, &CLumivex::FilterScharr};
    for (TypedFilter call : calls) {
        const Frame full = After(frame, call, 1.0, 1);
        for (const Weight& w : weights) {
            const Frame out = After(frame, call, w.c, 1);
            for (size_t i = 0; i < out.bytes.size(); ++i) {
                const int expected = i % 4 == 3 ? frame.bytes[i]
                                     : w.a < 0  ? full.bytes[i]
                                                : Blend(w.a, frame.bytes[i], full.bytes[i]);
                ASSERT_EQ(out.bytes[i], expected) << "C " << w.c << " byte " << i;
            }
        }
    }
}

// Only the blue byte is read, and the map is grey: bytes 0, 1 and 2 equal.
TEST_F(FilterTest, EdgeMapsReadTheBlueByteAndAreGrey) {
    Frame flatBlue = RandomFrame(8, 6, 5);
    for (size_t i = 0; i < flatBlue.bytes.size(); i += 4) flatBlue.bytes[i] = 77;
    const Frame frame = RandomFrame(8, 6, 6);
    for (const Method& m : kFilters) {
        if (m.call != &CLumivex::FilterSobel && m.call != &CLumivex::FilterScharr) continue;
        for (long type = 0; type < m.types; ++type) {
            const Frame black = After(flatBlue, m.call, 1.0, type);
            const Frame grey = After(frame, m.call, 1.0, type);
            ExpectAlphaKept(frame, grey);
            for (size_t i = 0; i < grey.bytes.size(); i += 4) {
                ASSERT_EQ(black.bytes[i], 0);
                ASSERT_EQ(black.bytes[i + 1], 0);
                ASSERT_EQ(black.bytes[i + 2], 0);
                ASSERT_EQ(grey.bytes[i + 1], grey.bytes[i]);
                ASSERT_EQ(grey.bytes[i + 2], grey.bytes[i]);
            }
        }
    }
    const Frame none = AfterCanny(flatBlue, 1.0, 1, 2);
    for (size_t i = 0; i < none.bytes.size(); ++i)
        if (i % 4 != 3) {
            ASSERT_EQ(none.bytes[i], 0);
        }
}

// Type 1 of FilterLaplace and the odd Types of FilterSobel reach two pixels:
// an impulse shows two pixels away diagonally, where the 3 x 3 kernels see nothing.
TEST_F(FilterTest, OddTypesUseTheFiveByFiveKernels) {
    Frame frame(9, 9);
    frame.fill(0, 0, 0, 0);
    frame.memPixel(4, 4)[0] = frame.memPixel(4, 4)[1] = frame.memPixel(4, 4)[2] = 100;
    auto farAway = [](const Frame& f) { return Mem(f, 2, 2, 0) + Mem(f, 6, 6, 0) + Mem(f, 2, 6, 0) + Mem(f, 6, 2, 0); };
    // The Laplace kernels' outer weights are negative: a dark pixel on grey shows through them.
    Frame dark(9, 9);
    dark.fill(100, 100, 100, 0);
    dark.memPixel(4, 4)[0] = dark.memPixel(4, 4)[1] = dark.memPixel(4, 4)[2] = 0;
    EXPECT_EQ(farAway(After(dark, &CLumivex::FilterLaplace, 1.0, 0)), 0);
    EXPECT_GT(farAway(After(dark, &CLumivex::FilterLaplace, 1.0, 1)), 0);
    for (long type = 0; type < 10; ++type) {
        const int seen = farAway(After(frame, &CLumivex::FilterSobel, 1.0, type));
        if (type % 2 == 0) {
            EXPECT_EQ(seen, 0) << "Type " << type;
        } else {
            EXPECT_GT(seen, 0) << "Type " << type;
        }
    }
}

TEST_F(FilterTest, TwoByTwoFramesRunEveryFilter) {
    const Frame frame = RandomFrame(2, 2, 7);
    for (const Method& m : kFilters)
        for (long type = 0; type < m.types; ++type)
            for (double c : {0.5, 1.0}) ExpectAlphaKept(frame, After(frame, m.call, c, type));
    for (long size : {1L, 2L, 9L}) ExpectAlphaKept(frame, After(frame, &CLumivex::FilterBlur, 0.5, size));
    ExpectAlphaKept(frame, AfterCanny(frame, 0.5, 1, 2));
}

// A blue step between memory columns 4 and 5, and one between memory rows 2
// and 3 (picture rows 3 and 2 of six): a line one pixel wide of 255 on the
// last pixel before each step in memory order.
TEST_F(FilterTest, CannyTurnsStepsIntoOnePixelLines) {
    Frame columns(10, 6), rows(10, 6);
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 10; ++x) {
            uint8_t* p = columns.memPixel(x, r);
            p[0] = x < 5 ? 0 : 255, p[1] = 30, p[2] = 200, p[3] = uint8_t(x);
            uint8_t* q = rows.memPixel(x, r);
            q[0] = r < 3 ? 20 : 220, q[1] = 0, q[2] = 0, q[3] = uint8_t(r);
        }
    const Frame a = AfterCanny(columns, 1.0, 50, 150), b = AfterCanny(rows, 1.0, 50, 150);
    ExpectAlphaKept(columns, a);
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 10; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                ASSERT_EQ(Mem(a, x, r, ch), x == 4 ? 255 : 0) << x << "," << r;
                ASSERT_EQ(Mem(b, x, r, ch), r == 2 ? 255 : 0) << x << "," << r;
            }
    EXPECT_EQ(Mem(b, 0, 6 - 1 - 3, 0), 255);  // picture row 3
}

// Canny's integer weight E = trunc(C x 255) falls on the edge map.
TEST_F(FilterTest, CannyBlendWeighsTheEdgeMap) {
    Frame frame(10, 6);
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 10; ++x) {
            uint8_t* p = frame.memPixel(x, r);
            p[0] = x < 5 ? 0 : 255, p[1] = uint8_t(20 * x), p[2] = 0, p[3] = 9;
        }
    const Frame full = AfterCanny(frame, 1.0, 50, 150);
    for (double c : {0.5, 0.999, 0.25}) {
        const int e = int(c * 255);
        const Frame out = AfterCanny(frame, c, 50, 150);
        for (size_t i = 0; i < out.bytes.size(); ++i)
            ASSERT_EQ(out.bytes[i], i % 4 == 3 ? frame.bytes[i] : Blend(e, full.bytes[i], frame.bytes[i]))
                << "C " << c << " byte " << i;
    }
    const Frame half = AfterCanny(frame, 0.5, 50, 150);
    EXPECT_EQ(Mem(half, 4, 2, 2), 127);  // an edge pixel whose red byte was 0
}

// Refused thresholds leave the blue plane in place of the edge map.
TEST_F(FilterTest, CannyRefusedThresholdsGiveTheGreyImageOfBlue) {
    const Frame frame = RandomFrame(7, 5, 8);
    const double refused[][2] = {{-1, 100}, {-1, -2}, {50, 49.99}};
    for (auto& t : refused) {
        const Frame out = AfterCanny(frame, 1.0, t[0], t[1]);
        for (size_t i = 0; i < out.bytes.size(); i += 4) {
            ASSERT_EQ(out.bytes[i], frame.bytes[i]);
            ASSERT_EQ(out.bytes[i + 1], frame.bytes[i]);
            ASSERT_EQ(out.bytes[i + 2], frame.bytes[i]);
            ASSERT_EQ(out.bytes[i + 3], frame.bytes[i + 3]);
        }
    }
    // Equal in single precision: accepted.
    Load(frame);
    EXPECT_EQ(control->FilterCanny(1.0, 50.000000001, 50.0), S_OK);
    const Frame accepted = Read();
    for (size_t i = 0; i < accepted.bytes.size(); ++i)
        if (i % 4 != 3) {
            ASSERT_TRUE(accepted.bytes[i] == 0 || accepted.bytes[i] == 255);
        }
}

TEST_F(FilterTest, TheMaskIsNotHonoured) {
    Frame frame = RandomFrame(8, 5, 9);
    for (size_t i = 3; i < frame.bytes.size(); i += 8) frame.bytes[i] = 0;
    const Frame unmasked[] = {After(frame, &CLumivex::FilterPrewitt, 1.0, 0), After(frame, &CLumivex::FilterBlur, 0.6, 2),
                              After(frame, &CLumivex::FilterSobel, 1.0, 3), AfterCanny(frame, 1.0, 20, 60)};
    ASSERT_EQ(control->put_UseMask(VARIANT_TRUE), S_OK);
    const Frame masked[] = {After(frame, &CLumivex::FilterPrewitt, 1.0, 0), After(frame, &CLumivex::FilterBlur, 0.6, 2),
                            After(frame, &CLumivex::FilterSobel, 1.0, 3), AfterCanny(frame, 1.0, 20, 60)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(masked[i].bytes, unmasked[i].bytes) << i;
}
