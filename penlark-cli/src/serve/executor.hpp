#pragma once
// The command executor: runs one decoded command against the session and
// yields the reply's result or its error text. Every command but "ping" and
// "open" needs an open document ("no document is open in this session").

#include <expected>
#include <string>
#include <variant>

#include "penlark-cli/core/writer.hpp"
#include "penlark-cli/serve/session.hpp"
#include "platform/json/json.hpp"
#include "protocol/session_command.hpp"

namespace penlark::cli {

// A result written straight as canonical JSON text (keys of every object in
// byte order), as a reply embeds it.
struct CanonicalJson {
  std::string text;
};
using CommandValue = std::variant<platform::json::Value, CanonicalJson>;
using CommandResult = std::expected<CommandValue, std::string>;

// Diagnostics (the signature warning of "open") go to `diagnostics`.
CommandResult execute_session_command(DocumentSession& session, SessionCommand command, CliWriter& diagnostics);

// The handlers of the individual commands.
CommandResult run_open_command(DocumentSession& session, OpenCommand command, CliWriter& diagnostics);
CommandResult run_save_command(OpenDocumentState& open, SaveCommand command);
platform::json::Value build_status_report(OpenDocumentState& open, const layout::LayoutContext& layout_context);

// The file name of a request ("unable to ... {path}: ..."), refused when it
// holds a NUL byte, which a file system call would cut short.
inline constexpr std::string_view kPathWithNul = "path contains a NUL byte";

}  // namespace penlark::cli
