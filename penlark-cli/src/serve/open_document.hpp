#pragma once
// What a session keeps about its open document: the package-backed document
// built by "open" (`DocumentPackageState`, with everything derived from the
// package once) and the session-level state around it (identities,
// publication, print invalidation). Until an editing session exists the
// package-backed document is the active one; this build has no editing
// session, so it always is.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace penlark::cli {

// One transaction of a package history: the bytes of the package on its far
// side and what the transition record reports.
struct PackageHistoryEntry {
  std::vector<std::uint8_t> snapshot_bytes;
  std::string transition_kind;
  std::uint64_t transaction_order = 0;
  std::string before_model_hash;
  std::string after_model_hash;
  std::optional<std::string> before_text;
  std::optional<std::string> after_text;
  std::optional<std::uint64_t> paragraph_index;
  std::optional<std::string> paragraph_owner;
  std::optional<std::uint64_t> before_caret_slot_index;
  std::optional<std::uint64_t> after_caret_slot_index;
  std::optional<std::uint64_t> before_selection_start_slot_index;
  std::optional<std::uint64_t> before_selection_end_slot_index;
  std::optional<std::string> request_id;
};

// Main document parts larger than this open in bounded mode: no model is
// built, the model hash is the package digest.
inline constexpr std::uint64_t kBoundedModeMainPartBytes = 15728640;
inline constexpr std::string_view kBoundedModelHashPrefix = "source-package-sha256:";

// One opened package and what the session derives from it once.
struct DocumentPackageState {
  std::string session_id;
  std::string baseline_model_hash;
  std::string current_model_hash;
  std::unique_ptr<ooxml::DocxPackage> package;
  std::vector<PackageHistoryEntry> undo_stack;
  std::vector<PackageHistoryEntry> redo_stack;
  // The package as ZIP bytes: the file as read after "open", else written
  // on first use (`document_package_bytes`).
  std::optional<std::vector<std::uint8_t>> cached_package_bytes;
  std::optional<std::string> document_id;
  // Bounded mode: the pagination skeleton (page-break paragraphs only).
  std::shared_ptr<const model::CanonicalDocument> bounded_pagination_skeleton;
  std::uint64_t revision = 0;
  std::uint64_t published_revision = 0;
  std::optional<std::string> path;
  std::uint64_t mutation_count = 0;
  std::uint64_t evicted_undo_count = 0;
  double package_parse_ms = 0;
  double construction_ms = 0;
  bool track_revisions_current = false;
  bool track_revisions_baseline = false;
  bool model_cached = false;
};

// Builds the state of `package` opened from `bytes` (kept as the cached
// package bytes) in normal or bounded mode, or the failing step's text.
std::expected<std::unique_ptr<DocumentPackageState>, std::string> build_document_package_state(
    std::optional<std::vector<std::uint8_t>> bytes, std::unique_ptr<ooxml::DocxPackage> package,
    std::optional<std::string> path, double package_parse_ms);

// The package as ZIP bytes, written from its parts and cached on first use;
// "unable to write package bytes: {}" when that fails.
std::expected<std::reference_wrapper<const std::vector<std::uint8_t>>, std::string> document_package_bytes(
    DocumentPackageState& document);

// The pending invalidation of incremental layout.
struct LayoutInvalidation {
  // First changed body block, removed count, inserted count.
  std::optional<std::array<std::uint64_t, 3>> delta;
  std::set<std::uint64_t> dirty_blocks;
  bool structural = false;
};

struct OpenDocumentState {
  std::optional<std::uint64_t> parity_sample_every;
  LayoutInvalidation invalidation;
  std::optional<std::string> structural_by;
  std::unique_ptr<DocumentPackageState> legacy_document;
  std::string session_id;
  std::optional<std::string> document_id;
  std::optional<std::string> path;
  std::string published_model_hash;
  bool published_review_mode = false;
  std::uint64_t published_revision = 0;
  std::uint64_t operation_baseline = 0;
};

// The session state around a freshly built document, or
// "invalid M9 session identity: ..." / "invalid M9 document identity: ...".
std::expected<std::unique_ptr<OpenDocumentState>, std::string> build_open_document_state(
    std::unique_ptr<DocumentPackageState> legacy_document);

// The active document; an inconsistent state is an internal fault.
DocumentPackageState& active_document(OpenDocumentState& open);

// Raises an internal fault ("internal error: entered unreachable code: " and
// `what`), which the dispatcher turns into an error reply.
[[noreturn]] void raise_unreachable(std::string_view what);

}  // namespace penlark::cli
