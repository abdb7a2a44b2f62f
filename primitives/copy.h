// Fills, plain copies, channel moves and bordered copies.
#pragma once

#include <cstdint>

#include "primitives/image.h"

namespace prim {

// Bytes 0..2 of every pixel become value[0..2]; byte 3 keeps what it held.
Status fillAC4(const uint8_t value[3], uint8_t* dst, int dstStep, Size roi);
// All four bytes of every pixel become value[0..3].
Status fillC4(const uint8_t value[4], uint8_t* dst, int dstStep, Size roi);

// Bytes 0..2 of every pixel copied; byte 3 of the destination kept.
Status copyAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
// One byte of every four-byte pixel into a plane; `src` points at that byte
// of the first pixel.
Status copyC4C1(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
// A plane into one byte of every four-byte pixel; `dst` points at that byte of
// the first pixel and the other three bytes are left alone.
Status copyC1C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
// Four planes into four-byte pixels, plane i into byte i.
Status copyP4C4(const uint8_t* const src[4], int srcStep, uint8_t* dst, int dstStep, Size roi);

// Byte i of every destination pixel takes byte order[i] of the source pixel,
// for i = 0..2; an index may repeat; byte 3 is kept. An index outside 0..2
// is refused with StatusChannelOrderError and nothing is written. Source and
// destination must not overlap.
Status swapChannelsAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                       const int order[3]);

// Copies `srcRoi` into `dstRoi` at row `top`, column `left`; every pixel of
// the border repeats the nearest edge pixel of the source, corners included.
// The border may be wider than the source. AC4 keeps byte 3 of the destination.
Status copyReplicateBorderAC4(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                              int dstStep, Size dstRoi, int top, int left);
// As above with all four bytes, for a copy whose byte 3 is read or does not
// matter: it leaves the destination's rows unread. Source and destination do
// not overlap.
Status copyReplicateBorderC4(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                             int dstStep, Size dstRoi, int top, int left);
// As copyReplicateBorderAC4 on one plane. The source may be the interior of the destination
// itself (same step): then only the border is written.
Status copyReplicateBorderC1(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                             int dstStep, Size dstRoi, int top, int left);
// As copyReplicateBorderAC4, with every border pixel set to value[0..2].
Status copyConstBorderAC4(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                          int dstStep, Size dstRoi, int top, int left, const uint8_t value[3]);

}  // namespace prim
