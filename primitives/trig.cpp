#include "primitives/trig.h"

#include <cmath>

namespace prim {

// Placeholder until the reduction of our own lands: the C runtime's.
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }

}  // namespace prim
