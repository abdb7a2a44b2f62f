// Side-by-side benchmarks: our operation and its reference (an OpenCV call or
// memcpy) on the same frame sizes, reported as one ratio line each.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

// One side of a comparison: prepares its data for a width x height frame and
// returns the call to time, which runs many times over that data.
using Call = std::function<void()>;
using Prepare = std::function<Call(int width, int height)>;

// Registers `ours` and `reference` at 800 x 600 and 1920 x 1080. The two calls
// are timed in alternating slices of a few milliseconds within one benchmark,
// so that both see the same state of the machine; the report ends with
// "ratio <op> <w>x<h> <ours ns> <reference ns> <ours/reference> <target>",
// the ratio being the median of the slices' ratios.
void compare(const std::string& op, double target, Prepare ours, Prepare reference);

// A benchmark body that runs the state's loop itself.
using Body = std::function<void(benchmark::State& state, int width, int height)>;

// A benchmark of ours alone (for figures given in ns per pixel).
void single(const std::string& op, Body ours);
void single(const std::string& op, Prepare ours);

// Registers benchmarks at static-initialisation time:
//   static bench::Registration r([] { bench::compare(...); });
struct Registration {
    explicit Registration(void (*fn)()) { fn(); }
};

}  // namespace bench
