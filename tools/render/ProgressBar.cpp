/*
 * Draws a 40-character bar on standard error, only when it is wanted, the total is positive, and
 * standard error is a terminal. It redraws only when the whole percentage changes.
 */
#include "tools/render/ProgressBar.h"

#include <cstdio>

#include "tools/render/FileSystem.h"

namespace {
constexpr int kWidth = 40;
}

ProgressBar::ProgressBar(std::int64_t total, bool wanted)
    : shown(wanted && total > 0 && filesystem::errorIsTerminal()), total(total) {}

ProgressBar::~ProgressBar() {
  // Ends the bar's line only if it was ever drawn.
  if (shown && lastPercent >= 0) std::fputc('\n', stderr);
}

void ProgressBar::advance(std::int64_t done) {
  if (!shown) return;
  // A done of 333 out of 1000 gives 33. Any done at or past total shows 100, so the bar never
  // overflows.
  int percent = static_cast<int>(done >= total ? 100 : done * 100 / total);
  if (percent != lastPercent) draw(percent);
}

void ProgressBar::draw(int percent) {
  lastPercent = percent;
  int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
               kWidth - filled, "", percent);
  std::fflush(stderr);
}
