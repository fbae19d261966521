// SPDX-License-Identifier: MIT
#pragma once
// A clock for the progress window that moves on by a fixed step each time it is read, so that tests
// say how much time passes between the steps of a loop instead of waiting for it.
#include <chrono>

#include "search/search_win.h"

class FakeClock {
public:
    explicit FakeClock(std::chrono::microseconds step) {
        Step() = step;
        Now() = std::chrono::steady_clock::time_point{};
        previous_ = TSearchWin::Clock;
        TSearchWin::Clock = [] { return Now() += Step(); };
    }
    ~FakeClock() { TSearchWin::Clock = previous_; }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    static std::chrono::steady_clock::time_point& Now() {
        static std::chrono::steady_clock::time_point now;
        return now;
    }

private:
    static std::chrono::microseconds& Step() {
        static std::chrono::microseconds step{};
        return step;
    }
    std::chrono::steady_clock::time_point (*previous_)();
};
