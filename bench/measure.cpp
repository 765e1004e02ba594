#include "bench/measure.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace fw::bench {
namespace {

struct Report {
    int ok;
    long frames;
    double seconds;
    long peakKb;
    char error[512];
};

void writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

Measurement runIsolated(const std::function<long()>& job) {
    Measurement m;
    int fds[2];
    if (pipe(fds) != 0) {
        m.error = "pipe failed";
        return m;
    }
    const pid_t child = fork();
    if (child < 0) {
        m.error = "fork failed";
        return m;
    }
    if (child == 0) {
        close(fds[0]);
        Report r{};
        const auto start = std::chrono::steady_clock::now();
        try {
            r.frames = job();
            r.ok = 1;
        } catch (const std::exception& e) {
            std::snprintf(r.error, sizeof r.error, "%s", e.what());
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        r.peakKb = usage.ru_maxrss;
        writeAll(fds[1], &r, sizeof r);
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    Report r{};
    std::size_t got = 0;
    while (got < sizeof r) {
        const ssize_t n = read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof r) {
        m.error = "the job's process ended without a report";
        return m;
    }
    m.ok = r.ok != 0;
    m.error = r.error;
    m.frames = r.frames;
    m.seconds = r.seconds;
    m.peakKb = r.peakKb;
    return m;
}

double timeCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

}  // namespace fw::bench
