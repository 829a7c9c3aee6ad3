#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/printer.h"

namespace kelbra {

// Shows how far the writing of a printout has come, "pages written of all", once
// it has taken longer than half a second, and at most a few times a second; a
// short printout shows nothing. The line goes when the printout is written.
class PrintoutProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuietTime{500};
  static constexpr std::chrono::milliseconds kRewriteTime{100};

  PrintoutProgress(Console& console, const Printer& printer,
                   std::function<Clock::time_point()> now = Clock::now)
      : console_(console), printer_(printer), now_(std::move(now)) {}

  void operator()(std::size_t done, std::size_t all, bool finished);

  // "Writing the printout printout.pdf: page 1200 of 98846"
  static std::string line(const std::string& destination, std::size_t done, std::size_t all);

 private:
  Console& console_;
  const Printer& printer_;
  std::function<Clock::time_point()> now_;
  bool writing_ = false;
  bool shown_ = false;
  Clock::time_point started_{};
  Clock::time_point lastShown_{};
};

}  // namespace kelbra
