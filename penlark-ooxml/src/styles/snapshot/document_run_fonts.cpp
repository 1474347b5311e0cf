// The short road to a measured style snapshot: the package intake with its
// story walk, every run resolved and measured in a fresh measurement context,
// and the measurement requests rebuilt from the runs.

#include "penlark-ooxml/styles/style_snapshot.hpp"
#include "styles/snapshot/run_font_metrics.hpp"
#include "styles/snapshot/style_intake.hpp"

namespace penlark::ooxml {

std::expected<style::StyleSnapshot, StyleSnapshotReadError> resolve_document_run_fonts(const DocxPackage& package) {
  style::TextMeasurementContext context = style::new_text_measurement_context();
  auto snapshot = read_style_snapshot_intake(package, nullptr, true, true);
  if (!snapshot) return std::unexpected(std::move(snapshot.error()));
  resolve_run_fonts_and_metrics(snapshot->run_snapshots, context);
  snapshot->measurement_requests = measurement_requests_of(snapshot->run_snapshots);
  style::refresh_style_snapshot_counts(*snapshot);
  return snapshot;
}

}  // namespace penlark::ooxml
