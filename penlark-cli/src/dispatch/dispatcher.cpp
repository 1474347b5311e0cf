// The command table and dispatch by exact name.
//
// Commands join the table as their handlers are built; the table stays
// sorted so that lookup is a binary search over exact bytes.

#include "penlark-cli/dispatch/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/usage.hpp"
#include "inspect/inspection_commands.hpp"
#include "inspect/protection_inspection.hpp"
#include "serve/serve_command.hpp"

namespace penlark::cli {
namespace {

constexpr auto kCommands = std::to_array<CliCommand>({
    {"inspect-protection", run_inspect_protection_command},
    {"model-docx", run_model_docx_command},
    {"serve", run_serve_command},
    {"style-docx", run_style_snapshot_command},
});

constexpr bool sorted_and_unique(std::span<const CliCommand> commands) {
  for (std::size_t i = 1; i < commands.size(); ++i) {
    if (!(commands[i - 1].name < commands[i].name)) return false;
  }
  return true;
}
static_assert(sorted_and_unique(kCommands), "command names must be unique and in byte order");

}  // namespace

std::span<const CliCommand> cli_command_table() { return kCommands; }

const CliCommand* find_cli_command(std::string_view name) {
  // Command names are ASCII, so bytes that are not UTF-8 can never match.
  auto it = std::lower_bound(kCommands.begin(), kCommands.end(), name,
                             [](const CliCommand& row, std::string_view key) { return row.name < key; });
  if (it == kCommands.end() || it->name != name) return nullptr;
  return &*it;
}

std::int32_t run_cli_command(std::vector<std::string> arguments, CliWriter& output, CliWriter& error) {
  if (arguments.size() < 2) {
    write_cli_usage_text(error);
    return kExitUsage;
  }
  const CliCommand* command = find_cli_command(arguments[1]);
  if (command == nullptr) {
    write_cli_usage_text(error);
    return kExitUsage;
  }
  return command->handler(RemainingArguments(std::move(arguments), 2), output, error);
}

}  // namespace penlark::cli
