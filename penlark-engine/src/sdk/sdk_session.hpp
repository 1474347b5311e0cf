#pragma once
// The bridge between the j3 calls and the session engine: a document given as
// bytes is spooled to a file in a folder of the session's own and opened and
// saved through "open" and "save" requests; the handshake is the engine's
// ready descriptor with three members more; a request text becomes a reply
// text.
//
// The spool folder is made new for each session ("document-sdk-{pid}-
// {counter}-" and a random suffix, mode 0700) under TMPDIR when it is an
// absolute UTF-8 path, else /tmp; the document file in it is created new
// (never through a link, mode 0600). Releasing the session removes that
// folder and nothing outside it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-cli/serve/session.hpp"
#include "platform/json/json.hpp"

namespace penlark::engine {

struct SdkSession {
  SdkSession() = default;
  // Removes the spool folder (errors ignored), then the session.
  ~SdkSession();
  SdkSession(const SdkSession&) = delete;
  SdkSession& operator=(const SdkSession&) = delete;

  cli::DocumentSession session;
  std::optional<std::filesystem::path> temp_dir;
  std::optional<std::filesystem::path> document_path;
};

// A session holding the document `bytes` under the file name taken from
// `display_name`, or the error text ("open: ..."). A failure leaves no
// folder behind.
std::expected<std::unique_ptr<SdkSession>, std::string> open_sdk_session(std::span<const std::uint8_t> bytes,
                                                                         std::string_view display_name);

// The document saved to its spool file and read back.
std::expected<std::vector<std::uint8_t>, std::string> save_sdk_session(SdkSession& session);

// The ready descriptor of the native library session kind, with
// "documentOpen" (whether the session holds a spooled document), "engine":
// "j3" and "kind": "j3_session_ready".
std::string build_sdk_handshake(const SdkSession& session);

// The ready descriptor of the native library session kind, compact.
std::string build_native_ready_line();

// The bytes as text: a NULL pointer with a length is refused, a NULL pointer
// without one is the empty text, other bytes must be UTF-8.
std::expected<std::string_view, std::string> check_request_text(const char* data, std::size_t length);

// The spool file name of a document: the last path component of
// `display_name` when it is neither empty, "." nor "..", else
// "document.docx"; "\\" and NUL become "_".
std::string spool_file_name(std::string_view display_name);

// The spool folder's parent: TMPDIR when it is set to an absolute UTF-8 path,
// else /tmp.
std::filesystem::path spool_base_directory();

// Runs one request built by the bridge; the reply when its "ok" is true,
// else "{cmd}: {error}".
std::expected<platform::json::Object, std::string> run_sdk_request(cli::DocumentSession& session,
                                                                   const platform::json::Object& request);

}  // namespace penlark::engine
