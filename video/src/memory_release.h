#pragma once

// Gives the system back the pages of memory that was freed but that the allocator still keeps:
// after a long file is closed, what its reading and writing held would otherwise stay counted
// against the program. Internal to video/.

namespace fw::video {

void releaseFreedMemory();

}  // namespace fw::video
