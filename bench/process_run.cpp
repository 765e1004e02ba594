/*
 * Starts one program without a shell, with its standard streams redirected, then reaps it and
 * reports wall time plus the kernel's usage figures for that child. The argument vector borrows
 * pointers into the caller's strings, so those strings must stay alive until the spawn call
 * returns. The file actions live in an RAII wrapper, so they are destroyed on every return path.
 */
#include "bench/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace fw::bench {
namespace {

// posix_spawn's file actions, released however the spawn ends.
class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

ProcessRun runProcess(const std::vector<std::string>& argv, const std::string& outputPath,
                      const std::string& errorPath) {
    ProcessRun run;
    std::vector<char*> args;
    // posix_spawnp takes char* pointers, hence the const_cast; the strings stay owned by argv.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // Exec-style argument lists must end with a null pointer.
    args.push_back(nullptr);

    FileActions actions;
    constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 1, outputPath.c_str(), kWrite, 0644);
    posix_spawn_file_actions_addopen(actions.get(), 2, errorPath.c_str(), kWrite, 0644);

    // The clock starts before the spawn, so wallSeconds includes the child's start-up.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno, which is why strerror is
    // given spawned.
    const int spawned = posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ);
    if (spawned != 0) {
        run.error = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    rusage usage{};
    // A signal arriving during the wait makes wait4 fail with EINTR; retrying keeps the child's
    // exit status and usage from being lost.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            run.error = std::string("wait4 failed: ") + std::strerror(errno);
            return run;
        }
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 1.2 s user plus 0.3 s system gives cpuSeconds 1.5.
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // On Linux ru_maxrss is counted in kilobytes.
    run.peakKb = usage.ru_maxrss;
    run.minorFaults = usage.ru_minflt;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.ok = true;
    } else if (WIFEXITED(status)) {
        run.error = argv[0] + " exited with " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        run.error = argv[0] + " ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                    strsignal(WTERMSIG(status)) + ")";
    }
    return run;
}

}  // namespace fw::bench
