#pragma once
// Run records that ask for native metrics get the face their family chain
// resolves to on the host and what they measure in it; a missing font and a
// legacy font-table substitute's whole-twip line register leave markers.

#include <optional>
#include <vector>

#include "penlark-style/native_measurement/text_measurement.hpp"
#include "styles/snapshot/snapshot_common.hpp"

namespace penlark::ooxml {

void resolve_run_fonts_and_metrics(std::vector<StyleRunSnapshot>& runs, style::TextMeasurementContext& context);

// Word's whole-twip line register: `milli_px` (at least 1) rounded up to a
// whole twip and back to milli-pixels.
std::int32_t whole_twip_line_height(std::int32_t milli_px);

// The measurement request of a run whose plan has a request id.
std::optional<MeasurementRequest> measurement_request_from_run(const StyleRunSnapshot& run);

// The requests of the runs, sorted by request id (bytes, stable).
std::vector<MeasurementRequest> measurement_requests_of(const std::vector<StyleRunSnapshot>& runs);

}  // namespace penlark::ooxml
