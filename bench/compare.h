// Side-by-side benchmarks: our operation and its reference (an OpenCV call or
// memcpy) on the same frame sizes, reported as one ratio line each.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

// The benchmark body: runs `state` for a width x height frame.
using Body = std::function<void(benchmark::State& state, int width, int height)>;

// One side of a comparison: prepares its data for a width x height frame and
// returns the call to time, which runs many times over that data.
using Call = std::function<void()>;
using Prepare = std::function<Call(int width, int height)>;

// Registers `ours` and `reference` at 800 x 600 and 1920 x 1080. The report
// ends with "ratio <op> <w>x<h> <ours ns> <reference ns> <ours/reference> <target>".
void compare(const std::string& op, double target, Prepare ours, Prepare reference);
// The same with benchmark bodies that run the state's loop themselves.
void compare(const std::string& op, double target, Body ours, Body reference);

// A benchmark of ours alone (for figures given in ns per pixel).
void single(const std::string& op, Body ours);

// Registers benchmarks at static-initialisation time:
//   static bench::Registration r([] { bench::compare(...); });
struct Registration {
    explicit Registration(void (*fn)()) { fn(); }
};

}  // namespace bench
