#pragma once
// The argument vector of the command line and the consuming sequence of the
// arguments a command handler receives. Arguments are operating-system
// strings: bytes that need not be valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "penlark-cli/core/writer.hpp"

namespace penlark::cli {

// The arguments left for a handler, taken one at a time from the front.
// Arguments a handler does not take are released with the sequence.
class RemainingArguments {
 public:
  RemainingArguments() = default;
  // The elements of `arguments` from index `first` on.
  explicit RemainingArguments(std::vector<std::string> arguments, std::size_t first = 0)
      : arguments_(std::move(arguments)), next_(first < arguments_.size() ? first : arguments_.size()) {}

  bool empty() const { return next_ == arguments_.size(); }
  std::size_t size() const { return arguments_.size() - next_; }
  // Removes and returns the next argument; none when the sequence is done.
  std::optional<std::string> next() {
    if (empty()) return std::nullopt;
    return std::move(arguments_[next_++]);
  }
  // Removes and returns every argument left, in order.
  std::vector<std::string> take_all() {
    std::vector<std::string> rest;
    rest.reserve(size());
    while (!empty()) rest.push_back(std::move(arguments_[next_++]));
    return rest;
  }

 private:
  std::vector<std::string> arguments_;
  std::size_t next_ = 0;
};

// Exit codes of every command handler.
inline constexpr std::int32_t kExitSuccess = 0;
// The command failed after its arguments were accepted.
inline constexpr std::int32_t kExitFailure = 1;
// The arguments were rejected.
inline constexpr std::int32_t kExitUsage = 2;

// The contract of every command: its arguments, the output writer and the
// error writer in; the exit code out.
using CommandHandler = std::int32_t (*)(RemainingArguments arguments, CliWriter& output, CliWriter& error);

}  // namespace penlark::cli
