// Decoding of fuzzer input shared by every harness: a frame and the
// arguments of one call, taken from the front of the bytes, with the values
// that break arithmetic (NaN, infinities, the ends of the integer range)
// more likely than a uniform draw would make them. Bytes that run out read
// as 0, so every input decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return v;
    }

    bool flag() { return byte() & 1; }

    // One of n choices, n >= 1.
    int pick(int n) { return static_cast<int>(byte() % static_cast<unsigned>(n)); }

    // A whole number in lo..hi.
    int32_t range(int32_t lo, int32_t hi) {
        const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo) + 1;
        return static_cast<int32_t>(lo + static_cast<int64_t>(u32() % span));
    }

    // An int argument: often an end of the range or a small number.
    int32_t integer() {
        static const int32_t kSpecial[] = {0,   1,   -1,  2,   3,    5,    255, 256,
                                           -255, -256, 1000, 65535, 1 << 20, 1 << 30,
                                           std::numeric_limits<int32_t>::max(),
                                           std::numeric_limits<int32_t>::min()};
        const uint8_t how = byte();
        if (how < 96) return kSpecial[how % (sizeof kSpecial / sizeof kSpecial[0])];
        if (how < 192) return static_cast<int32_t>(static_cast<int8_t>(byte()));
        return static_cast<int32_t>(u32());
    }

    // A double argument: often NaN, an infinity, a huge or tiny value, or a
    // value near the ends of a usual range.
    double real() {
        static const double kSpecial[] = {0.0,
                                          -0.0,
                                          1.0,
                                          -1.0,
                                          0.5,
                                          0.001,
                                          0.000999,
                                          0.999,
                                          0.9995,
                                          2.0,
                                          90.0,
                                          180.0,
                                          360.0,
                                          255.0,
                                          1000.0,
                                          1e20,
                                          -1e20,
                                          1e300,
                                          -1e300,
                                          std::numeric_limits<double>::max(),
                                          std::numeric_limits<double>::lowest(),
                                          std::numeric_limits<double>::denorm_min(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN()};
        const uint8_t how = byte();
        if (how < 112) return kSpecial[how % (sizeof kSpecial / sizeof kSpecial[0])];
        if (how < 224) return static_cast<int8_t>(byte()) * 0.5 + byte() / 256.0;
        uint64_t bits = uint64_t{u32()} << 32 | u32();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // The rest of the bytes, repeated to fill n (zeros when none are left).
    void fill(uint8_t* out, size_t n) {
        const size_t rest = size_ - pos_;
        for (size_t i = 0; i < n; ++i) out[i] = rest ? data_[pos_ + i % rest] : 0;
        pos_ = size_;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A frame of four-byte pixels, as the workers take it.
struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Width 2..300 and height 2..7 (wide rows reach every vector step and tail,
// few rows keep each run fast), pixels from the end of the input.
inline Frame frameFrom(Input& in) {
    Frame f;
    f.width = in.range(2, 300);
    f.height = in.range(2, 7);
    f.pixels.resize(size_t(4) * f.width * f.height);
    return f;
}

inline void fillPixels(Input& in, Frame& f) { in.fill(f.pixels.data(), f.pixels.size()); }

}  // namespace fuzz
