// Sine and cosine that give the same bits in every build and on every C
// runtime: full argument reduction, so huge arguments are as exact as small
// ones. Every operation that turns an angle into a direction uses these.
#pragma once

namespace prim {

double sine(double x);
double cosine(double x);

}  // namespace prim
