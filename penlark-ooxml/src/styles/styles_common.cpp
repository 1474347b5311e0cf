// The read error of the style snapshot readers renders its one message here.

#include "styles/styles_common.hpp"

namespace penlark::ooxml {

std::string StyleSnapshotReadError::message() const {
  if (kind == StyleSnapshotReadErrorKind::Decode)
    return "unable to decode OOXML part " + part_name + " as UTF-8 while building D2 style snapshot: " + detail;
  return "unable to parse OOXML part " + part_name + " while building D2 style snapshot: " + detail;
}

}  // namespace penlark::ooxml
