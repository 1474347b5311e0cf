// Building the package-backed document of a session: the model hash (or, in
// bounded mode, the package digest and the pagination skeleton), the session
// id and the track-revisions flags, each computed once at open.

#include <unistd.h>

#include <atomic>
#include <chrono>

#include <fmt/format.h>

#include "opc/package_parts.hpp"
#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/facade/package_settings.hpp"
#include "penlark-ooxml/read/builder/body_window.hpp"
#include "serve/open_document.hpp"
#include "serve/session_clock.hpp"

namespace penlark::cli {
namespace {

// Numbers the documents built in this process, from 1.
std::atomic<std::uint64_t> construction_counter{1};

constexpr std::string_view kSessionIdPrefix = "penlark-session-";

bool main_part_is_bounded(const ooxml::DocxPackage& package) {
  const opc::PackagePartEntry* main = ooxml::find_package_part_by_name(package, ooxml::main_document_part_name(package));
  return main != nullptr && main->bytes.size() > kBoundedModeMainPartBytes;
}

}  // namespace

std::expected<std::unique_ptr<DocumentPackageState>, std::string> build_document_package_state(
    std::optional<std::vector<std::uint8_t>> bytes, std::unique_ptr<ooxml::DocxPackage> package,
    std::optional<std::string> path, double package_parse_ms) {
  const MonotonicClock clock;
  auto state = std::make_unique<DocumentPackageState>();
  if (main_part_is_bounded(*package)) {
    if (auto index = ooxml::package_body_index(*package); !index)
      return std::unexpected(fmt::format("unable to index bounded main story: {}", index.error().message()));
    auto skeleton = ooxml::build_pagination_skeleton(*package);
    if (!skeleton) return std::unexpected(ooxml::pagination_skeleton_failure(skeleton.error()));
    state->bounded_pagination_skeleton = std::make_shared<const model::CanonicalDocument>(std::move(*skeleton));
    state->current_model_hash = std::string(kBoundedModelHashPrefix) + ooxml::package_digest_hex(*package);
  } else {
    auto document = ooxml::package_document_model(*package);
    if (!document) return std::unexpected(fmt::format("unable to build canonical model hash: {}", document.error().message()));
    auto hash = model::hash_canonical_document(document->get());
    if (!hash) return std::unexpected(fmt::format("unable to hash canonical model projection: {}", hash.error().detail()));
    state->current_model_hash = std::move(*hash);
  }
  state->construction_ms = clock.elapsed_ms();
  state->session_id = fmt::format("{}{}-{}", kSessionIdPrefix, ::getpid(), construction_counter.fetch_add(1));
  state->track_revisions_current = ooxml::track_revisions_state_of_package(*package).track_revisions_enabled;
  state->track_revisions_baseline = state->track_revisions_current;
  state->baseline_model_hash = state->current_model_hash;
  state->package = std::move(package);
  state->cached_package_bytes = std::move(bytes);
  state->path = std::move(path);
  state->package_parse_ms = package_parse_ms;
  return state;
}

std::expected<std::reference_wrapper<const std::vector<std::uint8_t>>, std::string> document_package_bytes(
    DocumentPackageState& document) {
  if (!document.cached_package_bytes) {
    auto written = opc::write_package_parts_to_zip_bytes(document.package->parts());
    if (!written) return std::unexpected(fmt::format("unable to write package bytes: {}", written.error().message_text()));
    document.cached_package_bytes = std::move(*written);
  }
  return std::cref(*document.cached_package_bytes);
}

}  // namespace penlark::cli
