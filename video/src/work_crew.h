#pragma once

// Threads kept for work that splits into independent pieces: run(count, task) calls task(i) for
// every i below count, on the caller's thread and on the crew's, each piece taken by whichever
// thread is free next (pieces that take longer do not leave the others idle), and returns when
// all are done. The threads start with the first run and wait between runs; with none to be
// had, every piece runs on the caller's thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace fw::video {

class WorkCrew {
  public:
    explicit WorkCrew(int helpers);
    ~WorkCrew();  // stops and joins the threads
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    // `task` must not throw: a piece records its own failure.
    void run(int count, const std::function<void(int)>& task);

  private:
    bool takeAndRun(std::unique_lock<std::mutex>& lock);  // false when no piece is left
    void serve(std::stop_token stop);

    int helpers_;
    bool started_ = false;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int done_ = 0;
    // Declared last: stopped and joined before what they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace fw::video
