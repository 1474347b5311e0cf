#pragma once
// The D2 style and font snapshot of a DOCX package: every style with its
// resolved fonts, every run of every story with its style facts, font
// candidates, fallback chain, host font lookup and native metrics, the
// declared font-table families, the theme fonts and colours, and the
// support markers of what failed to resolve. Two roads lead to it: from the
// package alone (resolve_document_run_fonts, which the style command
// prints), and from the package together with its canonical model
// (build_style_snapshot, which layout measures from). Only a part that is
// not UTF-8 or does not parse fails a build.

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-style/lib/style_snapshot.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"

namespace penlark::ooxml {

class DocxPackage;

enum class StyleSnapshotReadErrorKind : std::uint8_t { Decode, Parse };

// A part that is not UTF-8 (detail: the decoder's message) or whose XML does
// not parse or lacks its root (detail: the parser's message or the fixed
// "missing <...> root" text).
struct StyleSnapshotReadError {
  StyleSnapshotReadErrorKind kind = StyleSnapshotReadErrorKind::Parse;
  std::string part_name;
  std::string detail;

  // "unable to decode OOXML part {} as UTF-8 while building D2 style
  // snapshot: {}" or "unable to parse OOXML part {} while building D2 style
  // snapshot: {}".
  std::string message() const;

  bool operator==(const StyleSnapshotReadError&) const = default;
};

// The package intake measured against a fresh measurement context, with one
// measurement request per measured run.
std::expected<style::StyleSnapshot, StyleSnapshotReadError> resolve_document_run_fonts(const DocxPackage& package);

// The snapshot of a package and its canonical model. With a window, only the
// body blocks whose indexes it holds are collected; `skip_story_intake`
// leaves the story parts unread and resolves run fonts from the model.
std::expected<style::StyleSnapshot, StyleSnapshotReadError> build_style_snapshot(
    const DocxPackage& package, const model::CanonicalDocument& model, style::TextMeasurementContext& context,
    const std::optional<std::set<std::uint64_t>>& window, bool skip_story_intake);

// The snapshot of a canonical model alone, its runs measured.
style::StyleSnapshot build_measured_model_style_snapshot(const model::CanonicalDocument& model);

}  // namespace penlark::ooxml
