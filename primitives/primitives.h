// The image-processing primitives layer: portable C++, no platform headers.
// Every public module of the layer, for code that wants all of it.
#pragma once

#include "primitives/arith.h"
#include "primitives/blend.h"
#include "primitives/canny.h"
#include "primitives/color.h"
#include "primitives/convert.h"
#include "primitives/copy.h"
#include "primitives/deriv.h"
#include "primitives/dispatch.h"
#include "primitives/filter.h"
#include "primitives/image.h"
#include "primitives/linear.h"
#include "primitives/lut.h"
#include "primitives/mirror.h"
#include "primitives/noise.h"
#include "primitives/remap.h"
#include "primitives/resize.h"
#include "primitives/rotate.h"
#include "primitives/scratch.h"
#include "primitives/stats.h"
#include "primitives/warp.h"
