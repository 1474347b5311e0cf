#pragma once
// The monotonic clock of the session's timings.

#include <chrono>
#include <cstdint>

namespace penlark::cli {

class MonotonicClock {
 public:
  MonotonicClock() : start_(std::chrono::steady_clock::now()) {}
  // Milliseconds since construction, with the fraction.
  double elapsed_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  // Whole milliseconds since construction, truncated.
  std::uint64_t elapsed_whole_ms() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace penlark::cli
