#pragma once
// The single entry of the command library: an argument vector shaped like a
// process's (program name, command name, the command's own arguments) selects
// one command by its exact name and runs its handler.
//
// The program name is never looked at. A missing command, or one that names
// no command byte for byte (other case, a prefix, blanks, "=value", bytes
// that are not UTF-8), writes the usage text to the error writer and returns
// 2; nothing goes to the output writer. Otherwise the handler's exit code is
// returned unchanged. There is no help or version command of any spelling.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-cli/core/arguments.hpp"
#include "penlark-cli/core/writer.hpp"

namespace penlark::cli {

// One row of the command table. A handler may stand under several names.
struct CliCommand {
  std::string_view name;
  CommandHandler handler;
};

// The commands this build offers, in ascending byte order of their names.
std::span<const CliCommand> cli_command_table();

// The row named exactly `name`, or none.
const CliCommand* find_cli_command(std::string_view name);

// Runs the command named by element 1 of `arguments` with elements 2 and
// later; see above.
std::int32_t run_cli_command(std::vector<std::string> arguments, CliWriter& output, CliWriter& error);

}  // namespace penlark::cli
