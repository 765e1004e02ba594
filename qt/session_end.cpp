#include "qt/session_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QtGlobal>
#include <utility>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#endif

namespace fw::qt {

#ifdef Q_OS_UNIX
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// What the handler may touch: plain values written before the handlers are installed.
int signalWriteFd = -1;
volatile std::sig_atomic_t signalPending = 0;

extern "C" void onSessionSignal(int signal) {
    const int savedErrno = errno;
    if (signalPending != 0) {
        // The first one was never read: the program is not reaching its event loop.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    } else {
        signalPending = 1;
        const char byte = 1;
        // Non-blocking; a full socket already holds a wake-up.
        [[maybe_unused]] const auto written = ::write(signalWriteFd, &byte, 1);
    }
    errno = savedErrno;
}

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

}  // namespace
#endif

struct SessionEndWatcher::State {
    std::function<void()> onEnd;
    // Connections end with this object, before the callback goes.
    QObject context;
#ifdef Q_OS_UNIX
    Fd readEnd;
    Fd writeEnd;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, kSignals.size()> previous{};
    std::array<bool, kSignals.size()> replaced{};

    void installSignals() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
        readEnd = Fd(fds[0]);
        writeEnd = Fd(fds[1]);
        for (int fd : fds) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(writeEnd.get(), F_SETFL, ::fcntl(writeEnd.get(), F_GETFL) | O_NONBLOCK);
        ::fcntl(readEnd.get(), F_SETFL, ::fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);

        notifier = std::make_unique<QSocketNotifier>(readEnd.get(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &context, [this] {
            char bytes[16];
            while (::read(readEnd.get(), bytes, sizeof bytes) > 0) {
            }
            signalPending = 0;
            if (onEnd) onEnd();
        });

        signalWriteFd = writeEnd.get();
        signalPending = 0;
        struct sigaction action {};
        action.sa_handler = onSessionSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            // A signal ignored from the start stays ignored (nohup, a background job's SIGINT).
            if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
            if (previous[i].sa_handler == SIG_IGN) continue;
            ::sigaction(kSignals[i], &action, nullptr);
            replaced[i] = true;
        }
    }

    ~State() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (replaced[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
        }
        signalWriteFd = -1;
    }
#endif
};

SessionEndWatcher::SessionEndWatcher(std::function<void()> onEnd)
    : state_(std::make_unique<State>()) {
    state_->onEnd = std::move(onEnd);
#ifdef Q_OS_UNIX
    state_->installSignals();
#endif
#if QT_CONFIG(sessionmanager)
    // The session is ending: the program saves and ends as when its main window is closed.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        State* state = state_.get();
        QObject::connect(application, &QGuiApplication::commitDataRequest, &state->context,
                         [state](QSessionManager&) {
                             if (state->onEnd) state->onEnd();
                         });
    }
#endif
}

SessionEndWatcher::~SessionEndWatcher() = default;

}  // namespace fw::qt
