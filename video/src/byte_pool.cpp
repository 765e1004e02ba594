#include "byte_pool.h"

#include <mutex>
#include <utility>
#include <vector>

namespace fw::video {
namespace {

// Enough for a decoder running ahead of the reader, an encoder's queue behind it, the groups of
// pictures that encoders side by side hold, and the frames a caller holds, for one source and one
// output at a time.
constexpr std::size_t kMaxBuffers = 64;
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

struct Pool {
    std::mutex mutex;
    std::vector<Bytes> free;
    std::size_t bytes = 0;  // capacity held in `free`
};

Pool& pool() {
    static Pool shared;
    return shared;
}

}  // namespace

Bytes takeBuffer(std::size_t size) {
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        // The newest buffer of the right size first: its pages are the likeliest still cached.
        for (std::size_t i = p.free.size(); i-- > 0;) {
            Bytes& candidate = p.free[i];
            if (candidate.size() != size || candidate.capacity() < size + kBufferTailPadding)
                continue;
            Bytes found = std::move(candidate);
            candidate = std::move(p.free.back());
            p.free.pop_back();
            p.bytes -= found.capacity();
            return found;
        }
    }
    Bytes fresh;
    fresh.reserve(size + kBufferTailPadding);
    fresh.resize(size);
    return fresh;
}

void giveBuffer(Bytes&& buffer) {
    Bytes kept = std::move(buffer);
    buffer = Bytes();
    if (kept.capacity() == 0) return;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (kept.capacity() > kMaxBytes) return;
    // The oldest go first when the pool is full: sizes of an earlier source are not asked again.
    while (!p.free.empty() &&
           (p.free.size() >= kMaxBuffers || p.bytes + kept.capacity() > kMaxBytes)) {
        p.bytes -= p.free.front().capacity();
        p.free.erase(p.free.begin());
    }
    p.bytes += kept.capacity();
    p.free.push_back(std::move(kept));
}

}  // namespace fw::video
