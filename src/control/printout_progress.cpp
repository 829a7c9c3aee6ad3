/*
 * Limits progress lines by the clock: a printout's first call starts the quiet time, and its
 * finishing call resets the state for the next.
 */
#include "control/printout_progress.h"

namespace kelbra {

std::string PrintoutProgress::line(const std::string& destination, std::size_t done,
                                   std::size_t all) {
  return "Writing the printout " + destination + ": page " + std::to_string(done) + " of " +
         std::to_string(all);
}

void PrintoutProgress::operator()(std::size_t done, std::size_t all, bool finished) {
  if (finished) {
    // A printout that showed no line has none to finish.
    if (shown_) console_.showProgress(line(printer_.destination(), done, all), true);
    writing_ = false;
    shown_ = false;
    return;
  }
  const Clock::time_point now = now_();
  if (!writing_) {
    writing_ = true;
    started_ = now;
  }
  // Calls at 0, 450, 520, 580 and 630 ms show a line only at 520 and 630.
  if (now - started_ < kQuietTime || (shown_ && now - lastShown_ < kRewriteTime)) return;
  shown_ = true;
  lastShown_ = now;
  console_.showProgress(line(printer_.destination(), done, all), false);
}

}  // namespace kelbra
