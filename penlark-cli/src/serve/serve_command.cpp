// The arguments of "serve".

#include "serve/serve_command.hpp"

#include <string>

#include "core/cli_text.hpp"

namespace penlark::cli {
namespace {

constexpr std::string_view kServeUsage = "usage: penlark-cli serve [--ws <port>] [--token <token>]";

std::int32_t refuse(CliWriter& error, std::string message) {
  write_error_line(error, message);
  write_line(error, std::string(kServeUsage));
  return kExitUsage;
}

}  // namespace

std::int32_t run_serve_command(RemainingArguments arguments, CliWriter& output, CliWriter& error) {
  if (arguments.empty()) return run_stdio_session(0, output, error) ? kExitFailure : kExitSuccess;
  while (auto option = arguments.next()) {
    if (!text::is_utf8(*option)) return refuse(error, "serve arguments must be valid UTF-8");
    if (*option == "--token") {
      const auto token = arguments.next();
      if (!token || !text::is_utf8(*token) || token->empty())
        return refuse(error, "serve --token requires a non-empty token");
      continue;
    }
    // "--ws" joins the options with the WebSocket server.
    return refuse(error, "unknown serve argument: " + *option);
  }
  return refuse(error, "serve arguments require --ws <port>");
}

}  // namespace penlark::cli
