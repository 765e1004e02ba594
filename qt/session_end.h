#pragma once

#include <functional>
#include <memory>

namespace fw::qt {

// Turns the end of the desktop session into one call on the user-interface thread, run from the
// event loop like any window event (so also from inside a long job's doEvents): the termination
// signals SIGTERM, SIGINT and SIGHUP where the system has them, and the session manager's request
// to commit the program's data before it quits. The signal handler only writes a byte into a
// socket pair; a socket notifier reads it on the event loop and calls `onEnd` there.
//
// A second signal that arrives before the first was read (the program does not reach its event
// loop) does what the signal does by default. A signal that is ignored when the watcher comes
// (started with nohup, SIGINT of a background job) stays ignored. One watcher at a time; it
// restores the handlers it replaced when it goes.
class SessionEndWatcher {
  public:
    explicit SessionEndWatcher(std::function<void()> onEnd);
    ~SessionEndWatcher();
    SessionEndWatcher(const SessionEndWatcher&) = delete;
    SessionEndWatcher& operator=(const SessionEndWatcher&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fw::qt
