/*
 * Checks the signal watcher on Unix. For each of three termination signals, a raise must not run
 * the end function inside the handler; it must run on a later event loop pass, and a second raise
 * must be handled the same way. Once the watcher is destroyed, the handler seen before it was made
 * must be back. A signal set to be ignored before the watcher exists must stay ignored and never
 * reach the end function.
 */
#include "qt/session_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>

namespace {

// Lets events run until `done` or five seconds have passed.
template <class Done>
void RunEventsUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    // The five-second bound makes a handler that never posts its call fail the expectation that
    // follows instead of hanging the test.
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

#ifdef Q_OS_UNIX
TEST(SessionEnd, ATerminationSignalRunsTheEndOnTheEventLoopAndTheOldHandlerComesBack) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        struct sigaction before {};
        // With a null new action, sigaction only reads the current disposition, so before keeps
        // the handler to compare with once the watcher's scope has ended.
        ASSERT_EQ(::sigaction(signal, nullptr, &before), 0);
        int ends = 0;
        {
            fw::qt::SessionEndWatcher watcher([&] { ++ends; });
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_EQ(ends, 0);  // not from inside the handler
            RunEventsUntil([&] { return ends > 0; });
            EXPECT_EQ(ends, 1);

            // Handled, so a later signal is handled the same way again.
            ASSERT_EQ(std::raise(signal), 0);
            RunEventsUntil([&] { return ends > 1; });
            EXPECT_EQ(ends, 2);
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

TEST(SessionEnd, ASignalIgnoredFromTheStartStaysIgnored) {
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    int ends = 0;
    {
        fw::qt::SessionEndWatcher watcher([&] { ++ends; });
        struct sigaction now {};
        ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        // One short pass of the loop is enough to deliver a call that should not exist, so ends
        // staying zero shows the ignored signal was never handled.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(ends, 0);
    }
    ::sigaction(SIGHUP, &before, nullptr);
}
#endif

}  // namespace
