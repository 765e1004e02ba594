/*
 * Runs one batch of numbered pieces at a time across helper threads and the caller. run publishes
 * the task and count under mutex_ and wakes the helpers blocked in serve on changed_. Every thread
 * then claims piece numbers through takeAndRun, and run returns once done_ reaches count_.
 */
#include "work_crew.h"

#include <system_error>

namespace fw::video {

WorkCrew::WorkCrew(int helpers) : helpers_(helpers) {}

WorkCrew::~WorkCrew() {
    for (std::jthread& thread : threads_) thread.request_stop();
    changed_.notify_all();
}

bool WorkCrew::takeAndRun(std::unique_lock<std::mutex>& lock) {
    if (!task_ || next_ >= count_) return false;
    const int piece = next_++;
    const std::function<void(int)>& task = *task_;
    // The lock is dropped while the piece runs so other threads can claim theirs; the last thread
    // to finish wakes run.
    lock.unlock();
    task(piece);
    lock.lock();
    if (++done_ == count_) changed_.notify_all();
    return true;
}

void WorkCrew::serve(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A false result means a stop was requested while no piece was waiting; otherwise the
        // predicate keeps a helper asleep between runs.
        if (!changed_.wait(lock, stop, [this] { return task_ && next_ < count_; })) return;
        while (takeAndRun(lock)) {
        }
    }
}

void WorkCrew::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (!started_) {
        started_ = true;
        try {
            for (int i = 0; i < helpers_; ++i)
                threads_.emplace_back([this](std::stop_token stop) { serve(stop); });
        } catch (const std::system_error&) {
            // Fewer helpers, or none: the caller's thread does what they would have.
        }
    }
    std::unique_lock lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    done_ = 0;
    if (!threads_.empty()) changed_.notify_all();
    while (takeAndRun(lock)) {
    }
    // Pieces claimed by helpers may still be running after the caller's loop ends, and they call
    // through a reference to *task_, so run must wait for every one.
    changed_.wait(lock, [this] { return done_ == count_; });
    task_ = nullptr;
}

}  // namespace fw::video
