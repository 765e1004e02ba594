/*
 * Turns whatever a thread caught into the component's single error type, and keeps one armed test
 * fault per thread site that the next step at that site throws and disarms.
 */
#include "thread_failure.h"

#include <array>
#include <atomic>
#include <new>
#include <stdexcept>

namespace fw::video {

VideoError asVideoError(const std::exception_ptr& failure, std::uint32_t number,
                        const std::string& context) {
    try {
        std::rethrow_exception(failure);
    } catch (const VideoError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return VideoError(number, context + ": out of memory");
    } catch (const std::exception& error) {
        return VideoError(number, context + ": " + error.what());
    } catch (...) {
        return VideoError(number, context + ": an unexpected error");
    }
}

namespace {

constexpr int kUnarmed = -1;
// One slot per ThreadSite value, indexed by the enumerator; kUnarmed means nothing is armed.
std::array<std::atomic<int>, 3> armed = {kUnarmed, kUnarmed, kUnarmed};

std::atomic<int>& slot(ThreadSite site) {
    return armed[static_cast<std::size_t>(site)];
}

}  // namespace

void armThreadFault(ThreadSite site, InjectedFault fault) {
    slot(site).store(static_cast<int>(fault));
}

void throwArmedFault(ThreadSite site) {
    std::atomic<int>& fault = slot(site);
    if (fault.load(std::memory_order_relaxed) == kUnarmed) [[likely]]
        return;
    // The relaxed load is only a quick check; the exchange reads and disarms together, so only one
    // step throws each armed fault.
    switch (static_cast<InjectedFault>(fault.exchange(kUnarmed))) {
        case InjectedFault::BadAlloc:
            throw std::bad_alloc();
        case InjectedFault::RuntimeError:
            throw std::runtime_error("injected failure");
        case InjectedFault::NonStandard:
            throw 42;
    }
}

}  // namespace fw::video
