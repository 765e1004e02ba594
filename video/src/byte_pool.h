#pragma once

// Frame buffers of one size come and go 25 times a second and more. A freed buffer of a few
// hundred kilobytes goes back to the system and returns as fresh pages that the kernel zeroes
// and faults in one by one, and a new vector zero-fills what the decoder overwrites anyway: more
// work than copying the picture. Buffers given back are kept here and handed out again instead.

#include <cstddef>

#include "video/video_file.h"

namespace fw::video {

// Bytes a buffer keeps readable past its end: SIMD code in encoders reads whole vectors and
// may read a little past the last row of a picture it is handed.
inline constexpr std::size_t kBufferTailPadding = 64;

// A buffer of `size` bytes whose contents are left as they are (undefined): the caller writes
// every byte it will read. Its capacity holds kBufferTailPadding more. Thread-safe.
Bytes takeBuffer(std::size_t size);
// Keeps `buffer` for a later takeBuffer; beyond a few buffers or a bounded total it is freed, so
// what the pool holds stays small whatever the length of the work. Thread-safe.
void giveBuffer(Bytes&& buffer);

}  // namespace fw::video
