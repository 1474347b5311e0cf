// Support-marker kinds that do not block editing, the unmodelled-child
// markers passed over, and the content-control wrapper detail.

#include "penlark-model/records/checkpoint_markers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "records/unsigned_decimal.hpp"

namespace penlark::model {
namespace {

// Comparing string_views checks the length before any byte, so a scan of
// these short tables costs a few length compares and one memcmp at most.
constexpr std::array<std::string_view, 22> kBenignRunKinds{
    "tab-present",
    "run-rtl-present",
    "sym-glyph-mapped",
    "line-break-present",
    "page-break-present",
    "soft-hyphen-present",
    "column-break-present",
    "hyperlink-run-member",
    "smart-tag-run-member",
    "revision-insertion-run",
    "carriage-return-present",
    "revision-property-target",
    "nonbreaking-hyphen-present",
    "content-control-run-member",
    "field-boundary-run-modeled",
    "rendered-page-break-present",
    "field-checkbox-state-modeled",
    "field-dropdown-state-modeled",
    "comment-reference-run-modeled",
    "field-instruction-run-modeled",
    "revision-property-prior-ooxml",
    "revision-property-current-ooxml",
};

constexpr std::array<std::string_view, 18> kBenignParagraphKinds{
    "paragraph-bidi-present",
    "hyperlink-field-code-parts",
    "numbering-removed-by-zero-id",
    "paragraph-style-borders-applied",
    "paragraph-style-shading-applied",
    "paragraph-frame-alignment-mapped",
    "hyperlink-visible-text-flattened",
    "paragraph-style-numbering-applied",
    "paragraph-style-alignment-applied",
    "paragraph-frame-position-deferred",
    "page-number-frame-alignment-modeled",
    "content-control-showing-placeholder",
    "paragraph-alignment-taken-from-frame",
    "paragraph-mark-direct-format-preserved",
    "content-control-visible-text-flattened",
    "page-number-text-anchor-no-wrap-modeled",
    "content-control-placeholder-run-properties",
    "tracked-insertion-visible-in-document-model",
};

constexpr std::string_view kUnmodeledParagraphChild = "unmodeled-paragraph-child";

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& kinds, std::string_view kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

bool is_benign_run_marker_kind(std::string_view kind) { return contains(kBenignRunKinds, kind); }

bool is_benign_support_marker_kind(std::string_view kind) { return contains(kBenignParagraphKinds, kind); }

bool is_proof_err_unmodeled_child_marker(const DocumentSupportMarker& marker) {
  return marker.kind == kUnmodeledParagraphChild && marker.detail.find("<proofErr>") != std::string::npos;
}

bool is_fld_simple_inventory_marker(const DocumentSupportMarker& marker) {
  return marker.kind == kUnmodeledParagraphChild &&
         marker.detail.starts_with("paragraph child <fldSimple> is recorded as field inventory");
}

std::string format_wrapper_marker_detail(const WrapperMarkerDetail& detail) {
  return fmt::format("wrapper={};open_len={};{}{}", detail.wrapper, detail.opening.size(), detail.opening,
                     detail.remainder);
}

std::optional<WrapperMarkerDetail> parse_wrapper_marker_detail(std::string_view text) {
  constexpr std::string_view kWrapper = "wrapper=";
  constexpr std::string_view kOpenLength = "open_len=";
  if (!text.starts_with(kWrapper)) return std::nullopt;
  std::string_view rest = text.substr(kWrapper.size());

  std::size_t semicolon = rest.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const auto wrapper = detail::parse_unsigned_decimal(rest.substr(0, semicolon));
  if (!wrapper) return std::nullopt;
  rest.remove_prefix(semicolon + 1);

  if (!rest.starts_with(kOpenLength)) return std::nullopt;
  rest.remove_prefix(kOpenLength.size());
  semicolon = rest.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const auto length = detail::parse_unsigned_decimal(rest.substr(0, semicolon));
  if (!length) return std::nullopt;
  rest.remove_prefix(semicolon + 1);

  // Only the first two ";" separate; the opening is taken by length.
  if (rest.size() < *length || detail::is_utf8_continuation_at(rest, *length)) return std::nullopt;
  const auto cut = static_cast<std::size_t>(*length);
  return WrapperMarkerDetail{std::string(rest.substr(0, cut)), std::string(rest.substr(cut)), *wrapper};
}

}  // namespace penlark::model
