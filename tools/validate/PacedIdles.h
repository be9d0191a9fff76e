#pragma once

// The host's message loop while an editor is open: waiting events served as they come, and an idle
// call at the host's pace, for a given time. The platforms differ only in how events are served
// and waited for.

#include <algorithm>
#include <chrono>
#include <functional>

// Serves events for `milliseconds`, calling `idle` every `idleMilliseconds` (at least 1): `serve`
// handles the events waiting now, `waitAtMost` blocks until events come or the time passes.
inline void runPacedIdles(int milliseconds, int idleMilliseconds, const std::function<void()>& idle,
                          const std::function<void()>& serve,
                          const std::function<void(std::chrono::milliseconds)>& waitAtMost) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::milliseconds(milliseconds);
  const auto interval = std::chrono::milliseconds(std::max(idleMilliseconds, 1));
  Clock::time_point nextIdle = start + interval;
  for (;;) {
    serve();
    const Clock::time_point now = Clock::now();
    if (now >= nextIdle) {
      idle();
      nextIdle = now + interval;
    }
    if (now >= end) return;
    // One millisecond more, so that the wait never ends just before the time it waits for.
    waitAtMost(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::min(nextIdle, end) - now) +
        std::chrono::milliseconds(1));
  }
}
