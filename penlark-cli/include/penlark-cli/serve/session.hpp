#pragma once
// The session protocol "penlark.session-serve.v1": one session object that
// keeps at most one open DOCX document, and the single entry that answers one
// request text with one reply. Every transport (the JSON-lines loop, the C
// ABI) goes through `dispatch_session_command`, which never fails and never
// lets a fault of a command escape: malformed requests, unknown commands,
// failing commands and internal faults all come back as a reply with "ok"
// false and an error text, and the session stays usable.
//
// A session belongs to one thread at a time and takes no lock.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "penlark-cli/core/writer.hpp"
#include "penlark-layout/context/layout_context.hpp"
#include "platform/json/json.hpp"

namespace penlark::cli {

inline constexpr std::string_view kSessionServeSchema = "penlark.session-serve.v1";

// Session kinds the transports announce in their ready descriptor.
inline constexpr std::string_view kStdioSessionKind = "jsonl-stdio-document-session-prototype";
inline constexpr std::string_view kNativeLibrarySessionKind = "native-mobile-library-document-session";

// The 44 command names in the order of the ready descriptor, from "ping" to
// "shutdown".
std::span<const std::string_view> supported_session_commands();

struct OpenDocumentState;  // open_document.hpp

class DocumentSession {
 public:
  // A fresh layout context and no open document.
  DocumentSession();
  ~DocumentSession();
  DocumentSession(const DocumentSession&) = delete;
  DocumentSession& operator=(const DocumentSession&) = delete;

  layout::LayoutContext layout_context;
  // Absent while no document is open; replaced by each successful "open".
  std::unique_ptr<OpenDocumentState> open_document;
  // Where diagnostics go (the signature warning of "open"); standard error
  // when null.
  CliWriter* diagnostics = nullptr;
};

// One reply: the envelope's members in a map (keys in byte order), and the
// result when a command wrote it straight as canonical JSON text (keys of
// every object in byte order) rather than as a value tree.
struct DispatchResult {
  platform::json::Object reply;
  std::optional<std::string> canonical_result;
  bool shutdown = false;  // the reply to "shutdown"
};

// Answers one request text; see the top of this file.
DispatchResult dispatch_session_command(DocumentSession& session, std::string_view request);

// The reply as one compact JSON object, members in byte order of their keys.
std::string serialize_dispatch_result(const DispatchResult& result);

// `dispatch_session_command` and `serialize_dispatch_result` in one step.
std::string execute_session_request(DocumentSession& session, std::string_view request);

// {"ready":true,"schema":...,"session_kind":kind,"stage_id":"D7","supported_commands":[...]}.
platform::json::Object build_session_ready_descriptor(std::string_view session_kind);

}  // namespace penlark::cli
