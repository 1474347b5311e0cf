// Settings of an opened package.

#include "penlark-ooxml/facade/package_settings.hpp"

namespace penlark::ooxml {

TrackRevisionsStateRecord track_revisions_state_of_package(const DocxPackage& package) {
  return read_track_revisions_state(package.parts());
}

}  // namespace penlark::ooxml
