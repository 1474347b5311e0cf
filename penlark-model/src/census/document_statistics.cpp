// The track-revisions state marker.

#include "penlark-model/census/document_statistics.hpp"

#include <utility>

namespace penlark::model {

DocumentSupportMarker build_track_revisions_marker(bool enabled, std::string location) {
  if (enabled) {
    return {.kind = "track-revisions-enabled",
            .location = std::move(location),
            .detail = "DOCX w:trackRevisions state is enabled"};
  }
  return {.kind = "track-revisions-default-off",
          .location = std::move(location),
          .detail = "DOCX track revisions recording state is absent or explicitly disabled"};
}

}  // namespace penlark::model
