// The j3 session bridge.

#include "sdk/sdk_session.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <fmt/format.h>

#include "penlark-ooxml/package/docx_package.hpp"
#include "platform/file/file.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::engine {
namespace {

namespace json = platform::json;

// Numbers the spool folders of this process, from 0.
std::atomic<std::uint64_t> spool_counter{0};

constexpr std::string_view kDefaultDocumentName = "document.docx";

std::string string_member(const json::Object& object, std::string_view key, std::string_view fallback) {
  const json::Value* value = object.find(key);
  const std::string* text = value ? value->if_string() : nullptr;
  return text ? *text : std::string(fallback);
}

json::Object bridge_request(std::string_view id, std::string_view cmd, const std::filesystem::path& path) {
  json::Object request;
  request.set("cmd", cmd);
  request.set("id", id);
  request.set("path", path.string());
  return request;
}

}  // namespace

SdkSession::~SdkSession() {
  if (temp_dir) {
    std::error_code ignored;
    // remove_all deletes links, never what they lead to.
    std::filesystem::remove_all(*temp_dir, ignored);
  }
}

std::filesystem::path spool_base_directory() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/' && platform::text::validate_utf8(std::string_view(tmpdir)))
    return tmpdir;
  return "/tmp";
}

std::string spool_file_name(std::string_view display_name) {
  std::string_view last;
  std::string_view rest = display_name;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (!segment.empty() && segment != ".") last = segment;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  std::string name(last.empty() || last == ".." ? kDefaultDocumentName : last);
  for (char& c : name)
    if (c == '\\' || c == '\0') c = '_';
  return name;
}

std::expected<std::string_view, std::string> check_request_text(const char* data, std::size_t length) {
  if (data == nullptr && length > 0) return std::unexpected(std::string("NULL-указатель при ненулевой длине"));
  if (data == nullptr) return std::string_view();
  auto text = platform::text::validate_utf8(std::string_view(data, length));
  if (!text) return std::unexpected("строка не UTF-8: " + text.error().describe());
  return *text;
}

std::expected<json::Object, std::string> run_sdk_request(cli::DocumentSession& session, const json::Object& request) {
  const std::string reply_text = cli::execute_session_request(session, json::to_compact(json::Value(request)));
  auto reply = json::parse(reply_text);
  if (!reply) return std::unexpected(reply.error().display());
  json::Object* object = reply->if_object();
  const json::Value* ok = object ? object->find("ok") : nullptr;
  if (ok && ok->if_bool() && *ok->if_bool()) return std::move(*object);
  const json::Object empty;
  return std::unexpected(fmt::format("{}: {}", string_member(request, "cmd", "request"),
                                     string_member(object ? *object : empty, "error", "refused")));
}

std::expected<std::unique_ptr<SdkSession>, std::string> open_sdk_session(std::span<const std::uint8_t> bytes,
                                                                         std::string_view display_name) {
  auto sdk = std::make_unique<SdkSession>();
  const std::string prefix = fmt::format("document-sdk-{}-{}-", ::getpid(), spool_counter.fetch_add(1));
  auto folder = platform::file::make_unique_directory(spool_base_directory(), prefix, 0700);
  if (!folder) return std::unexpected("open: " + folder.error().message);
  sdk->temp_dir = *folder;
  const std::filesystem::path document = *folder / spool_file_name(display_name);
  if (auto written = platform::file::create_new_file(document, bytes, 0600); !written)
    return std::unexpected("open: " + written.error().message);
  if (auto opened = run_sdk_request(sdk->session, bridge_request("sdk-open", "open", document)); !opened)
    return std::unexpected(std::move(opened.error()));
  sdk->document_path = document;
  return sdk;
}

std::expected<std::vector<std::uint8_t>, std::string> save_sdk_session(SdkSession& sdk) {
  if (!sdk.document_path) return std::unexpected(std::string("no-document: в сеансе нет открытого документа"));
  if (auto saved = run_sdk_request(sdk.session, bridge_request("sdk-save", "save", *sdk.document_path)); !saved)
    return std::unexpected(std::move(saved.error()));
  auto bytes = platform::file::read_file(*sdk.document_path, ooxml::kDocxPackageMaxCompressedBytes);
  if (!bytes) return std::unexpected("save: " + bytes.error().message);
  return std::move(*bytes);
}

std::string build_native_ready_line() {
  return json::to_compact(json::Value(cli::build_session_ready_descriptor(cli::kNativeLibrarySessionKind)));
}

std::string build_sdk_handshake(const SdkSession& sdk) {
  json::Object handshake = cli::build_session_ready_descriptor(cli::kNativeLibrarySessionKind);
  handshake.set("documentOpen", sdk.document_path.has_value());
  handshake.set("engine", "j3");
  handshake.set("kind", "j3_session_ready");
  return json::to_compact(json::Value(std::move(handshake)));
}

}  // namespace penlark::engine
