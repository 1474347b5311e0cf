#pragma once
// The "serve" command and the JSON-lines transport it runs: the ready
// descriptor as the first line, then one request per input line and one
// compact reply line per request, until end of input, a read error or
// "shutdown".

#include <cstddef>
#include <cstdint>

#include "penlark-cli/core/arguments.hpp"
#include "penlark-cli/core/writer.hpp"

namespace penlark::cli {

// Lines longer than this are read to their end, dropped and answered as an
// invalid request.
inline constexpr std::size_t kMaxRequestLineBytes = std::size_t{64} << 20;

// Serves one session reading request lines from `input_fd`. Returns true
// when reading failed (a read error, or a line that is not UTF-8, reported
// once on `err` as "session stdin read error: ..."), false at end of input
// or after "shutdown". Blank lines get no reply; output failures are ignored.
bool run_stdio_session(int input_fd, CliWriter& out, CliWriter& err);

// serve [--ws <port>] [--token <token>]: without arguments the JSON-lines
// loop over standard input and output (exit 0, or 1 after a read error).
// This build has no WebSocket server: "--ws" is an unknown argument.
std::int32_t run_serve_command(RemainingArguments arguments, CliWriter& output, CliWriter& error);

}  // namespace penlark::cli
