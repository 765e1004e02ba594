#include "video/image_saver.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "video/video_error.h"

namespace fw::video {

namespace {

// One saving thread per core, each with its own encoders: a picture's compression mostly runs on
// one core (PNG's wholly), so pictures are saved side by side as the command-line tool does.
int saversFor() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

}  // namespace

struct ImageSaver::State {
    struct Job {
        Save save = nullptr;
        Bytes image;
        std::string path;
        std::uint64_t order = 0;
    };

    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<Job> queued;
    int busy = 0;  // threads saving
    // Saves run side by side and may fail in any order; the failure told is that of the earliest
    // save that failed, and only once every save started before it has ended, so the caller
    // hears of the same file it would have with one save at a time.
    std::exception_ptr failure;
    std::uint64_t failureOrder = 0;
    std::set<std::uint64_t> unfinished;  // queued or saving
    std::uint64_t nextOrder = 0;
    int capacity = 1;  // jobs that may wait: as many as there are threads to take them

    void save(ImageFile& file, Job& job) {
        try {
            (file.*job.save)(job.image, job.path);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure || job.order < failureOrder) {
                failure = std::current_exception();
                failureOrder = job.order;
            }
        }
    }

    bool failureToTell() const {
        return failure && (unfinished.empty() || *unfinished.begin() > failureOrder);
    }

    void work(std::stop_token stop) {
        ImageFile file;  // this thread's own encoders, kept from picture to picture
        std::unique_lock lock(mutex);
        for (;;) {
            if (!changed.wait(lock, stop, [this] { return !queued.empty(); })) return;
            Job job = std::move(queued.front());
            queued.pop_front();
            ++busy;
            lock.unlock();
            changed.notify_all();
            save(file, job);
            lock.lock();
            --busy;
            unfinished.erase(job.order);
            changed.notify_all();
        }
    }

    void raisePending(std::unique_lock<std::mutex>& lock) {
        if (!failureToTell()) return;
        const std::exception_ptr error = std::exchange(failure, nullptr);
        lock.unlock();
        std::rethrow_exception(error);
    }

    bool started = false;
    ImageFile own;  // for saves on the caller's thread when no thread could be had
    // Declared last: stopped and joined before what they use goes.
    std::vector<std::jthread> workers;
};

ImageSaver::ImageSaver() : state_(std::make_unique<State>()) {}

ImageSaver::~ImageSaver() {
    try {
        Finish();
    } catch (...) {
        // Nobody is left to tell; the file that failed was not left half written.
    }
}

void ImageSaver::Start(Save save, Bytes image, std::string path) {
    State& s = *state_;
    if (!s.started) {
        s.started = true;
        const int wanted = saversFor();
        try {
            for (int i = 0; i < wanted; ++i)
                s.workers.emplace_back([&s](std::stop_token stop) { s.work(stop); });
        } catch (const std::system_error&) {
            // Fewer threads, or none: what is left runs on the caller's thread.
        }
        s.capacity = std::max<int>(1, static_cast<int>(s.workers.size()));
    }
    State::Job job{save, std::move(image), std::move(path), s.nextOrder++};
    if (s.workers.empty()) {
        (s.own.*save)(job.image, job.path);
        return;
    }
    std::unique_lock lock(s.mutex);
    s.changed.wait(
        lock, [&] { return static_cast<int>(s.queued.size()) < s.capacity || s.failureToTell(); });
    s.raisePending(lock);
    s.unfinished.insert(job.order);
    s.queued.push_back(std::move(job));
    lock.unlock();
    s.changed.notify_all();
}

void ImageSaver::Finish() {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.queued.empty() && s.busy == 0; });
    s.raisePending(lock);
}

}  // namespace fw::video
