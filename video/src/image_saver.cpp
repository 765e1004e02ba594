#include "video/image_saver.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

#include "video/video_error.h"

namespace fw::video {

struct ImageSaver::State {
    struct Job {
        Save save = nullptr;
        Bytes image;
        std::string path;
    };

    ImageFile file;  // used by the saving thread alone while it runs
    std::mutex mutex;
    std::condition_variable_any changed;
    std::optional<Job> queued;
    bool busy = false;  // the thread is saving
    std::exception_ptr failure;

    void run(Job& job) {
        try {
            (file.*job.save)(job.image, job.path);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
        }
    }

    void work(std::stop_token stop) {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!changed.wait(lock, stop, [this] { return queued.has_value(); })) return;
            Job job = std::move(*queued);
            queued.reset();
            busy = true;
            lock.unlock();
            changed.notify_all();
            run(job);
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    void raisePending(std::unique_lock<std::mutex>& lock) {
        if (!failure) return;
        const std::exception_ptr error = std::exchange(failure, nullptr);
        lock.unlock();
        std::rethrow_exception(error);
    }

    // Declared last: stopped and joined before what it uses goes.
    std::jthread worker;
    bool synchronous = false;  // no thread could be had: saves run on the caller's thread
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
    if (!s.worker.joinable() && !s.synchronous) {
        try {
            s.worker = std::jthread([&s](std::stop_token stop) { s.work(stop); });
        } catch (const std::system_error&) {
            s.synchronous = true;
        }
    }
    State::Job job{save, std::move(image), std::move(path)};
    if (s.synchronous) {
        (s.file.*save)(job.image, job.path);
        return;
    }
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return !s.queued || s.failure; });
    s.raisePending(lock);
    s.queued = std::move(job);
    lock.unlock();
    s.changed.notify_all();
}

void ImageSaver::Finish() {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return !s.queued && !s.busy; });
    s.raisePending(lock);
}

}  // namespace fw::video
