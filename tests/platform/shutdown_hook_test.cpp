// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>

#include "platform/shutdown_hook.h"

namespace {

// The handler writes to the pipe during raise(); one pass of the event loop delivers it.
void Deliver(int signal) {
    ASSERT_EQ(raise(signal), 0);
    QCoreApplication::processEvents();
}

TEST(ShutdownHook, AnEndSignalRunsTheShutdownOnce) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        int runs = 0;
        {
            ShutdownHook hook([&] { ++runs; }, false);
            Deliver(signal);
            EXPECT_EQ(runs, 1) << signal;
            EXPECT_TRUE(hook.HasRun());
            Deliver(signal);
            EXPECT_EQ(runs, 1) << signal;
        }
        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << signal;  // put back
    }
}

TEST(ShutdownHook, ADisarmedHookRunsNothing) {
    int runs = 0;
    ShutdownHook hook([&] { ++runs; }, false);
    hook.Disarm();
    Deliver(SIGTERM);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(hook.HasRun());
}

}  // namespace

namespace {

// After the shutdown, during the process's own clean-up, a late signal must not kill it.
TEST(ShutdownHook, AfterTheShutdownFurtherSignalsAreIgnoredEvenWhenTheHookIsGone) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    int runs = 0;
    {
        ShutdownHook hook([&] { ++runs; }, false);
        hook.IgnoreFurtherSignals();
        Deliver(SIGTERM);
        EXPECT_EQ(runs, 0);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    EXPECT_EQ(raise(SIGTERM), 0);  // survives
    sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
