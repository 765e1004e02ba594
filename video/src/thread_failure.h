#pragma once

// What the component's own threads (decoding ahead, writing behind) do with a failure: nothing a
// thread body throws may end the process, so each catches everything, keeps it, and the caller
// hears of it once, from its next call, as the one error type the component raises.

#include <cstdint>
#include <exception>
#include <string>

#include "video/video_error.h"

namespace fw::video {

// `failure` as a VideoError: a VideoError as it is, anything else as `number` with `context`
// ("Decoding the video of 'a.avi' failed") and the reason in words.
VideoError asVideoError(const std::exception_ptr& failure, std::uint32_t number,
                        const std::string& context);

// Test seam: arms one exception for the next step of the named thread. Tests use it to show that
// any exception, not only VideoError, reaches the caller and leaves the process running. Unarmed,
// a step pays one relaxed atomic load.
enum class ThreadSite { Decoder, Writer, EncoderGroup };
enum class InjectedFault { BadAlloc, RuntimeError, NonStandard };
void armThreadFault(ThreadSite site, InjectedFault fault);
// Called by every step of the thread at `site`; throws the armed exception once.
void throwArmedFault(ThreadSite site);

}  // namespace fw::video
