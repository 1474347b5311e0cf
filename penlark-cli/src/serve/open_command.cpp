// "open": the file read once (refused when it is not a regular file or is
// larger than a package may be, before anything is read), the package opened
// from memory, the document state built and installed in place of the
// previous document. Every failure leaves the previous document open.

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "penlark-ooxml/package/docx_package.hpp"
#include "platform/file/file.hpp"
#include "serve/executor.hpp"
#include "serve/history_report.hpp"
#include "serve/open_document.hpp"
#include "serve/session_clock.hpp"

namespace penlark::cli {
namespace {

namespace json = platform::json;

std::expected<std::vector<std::uint8_t>, std::string> read_docx_file(const std::string& path) {
  auto read_error = [&](std::string_view reason) {
    return std::unexpected(fmt::format("unable to read DOCX file {}: {}", path, reason));
  };
  if (path.find('\0') != std::string::npos) return read_error(kPathWithNul);
  auto file = platform::file::ReadOnlyFile::open(path);
  if (!file) return read_error(file.error().reason);
  const std::uint64_t limit = ooxml::docx_package_limits().max_compressed_bytes;
  if (file->size() > limit) {
    const auto refused = opc::PackageError::unpack_limit_exceeded(
        opc::kArchivePartName, fmt::format("compressed package exceeds the limit of {} bytes", limit));
    return std::unexpected(fmt::format("unable to open DOCX package: {}", refused.message_text()));
  }
  auto bytes = file->read_range(0, file->size());
  if (!bytes) return read_error(bytes.error().reason);
  return std::move(*bytes);
}

json::Value finite_or_null(double ms) { return std::isfinite(ms) ? json::Value(ms) : json::Value(nullptr); }

}  // namespace

CommandResult run_open_command(DocumentSession& session, OpenCommand command, CliWriter& diagnostics) {
  auto bytes = read_docx_file(command.path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));

  const MonotonicClock clock;
  auto package = ooxml::open_docx_package_from_cursor(*bytes);
  if (!package) return std::unexpected(fmt::format("unable to open DOCX package: {}", package.error().message_text()));
  const double parse_ms = clock.elapsed_ms();

  auto document = build_document_package_state(std::move(*bytes), std::move(*package), command.path, parse_ms);
  if (!document) return std::unexpected(std::move(document.error()));
  if (command.document_id.value && command.document_id.value->empty())
    return std::unexpected(std::string("document_id must not be empty"));
  (*document)->document_id = std::move(command.document_id.value);

  auto package_bytes = document_package_bytes(**document);
  if (!package_bytes) return std::unexpected(std::move(package_bytes.error()));
  const std::uint64_t byte_count = package_bytes->get().size();

  const bool signed_package = ooxml::package_has_signature_parts(*(*document)->package);
  if (signed_package)
    write_error_line(diagnostics, fmt::format("warning: '{}' carries a digital signature; editing and saving will invalidate it",
                                        command.path));
  const double construction_ms = (*document)->construction_ms;

  auto open = build_open_document_state(std::move(*document));
  if (!open) return std::unexpected(std::move(open.error()));
  json::Object history = build_history_report(**open, true);
  session.open_document = std::move(*open);

  auto copied = [&](std::string_view key) {
    const json::Value* value = history.find(key);
    return value ? *value : json::Value(nullptr);
  };
  json::Object reply;
  reply.set("accepted_revision", copied("accepted_revision"));
  reply.set("byte_count", byte_count);
  reply.set("digital_signature_present", signed_package);
  reply.set("dirty", copied("dirty"));
  reply.set("document_id", copied("document_id"));
  json::Object timings;
  timings.set("document_model_construction", finite_or_null(construction_ms));
  timings.set("ooxml_parse", finite_or_null(parse_ms));
  reply.set("open_stage_timings_ms", std::move(timings));
  reply.set("opened", command.path);
  reply.set("revision", copied("accepted_revision"));
  reply.set("session_id", copied("session_id"));
  reply.set("history", std::move(history));
  return json::Value(std::move(reply));
}

}  // namespace penlark::cli
