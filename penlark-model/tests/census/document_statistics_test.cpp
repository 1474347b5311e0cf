#include "penlark-model/census/document_statistics.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace penlark::model {
namespace {

TEST(TrackRevisionsMarker, NamesTheState) {
  struct Case {
    bool enabled;
    std::string_view kind, detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {true, "track-revisions-enabled", "DOCX w:trackRevisions state is enabled"},
           {false, "track-revisions-default-off",
            "DOCX track revisions recording state is absent or explicitly disabled"},
       }) {
    SCOPED_TRACE(c.kind);
    const DocumentSupportMarker marker = build_track_revisions_marker(c.enabled, "word/settings.xml");
    EXPECT_EQ(marker.kind, c.kind);
    EXPECT_EQ(marker.location, "word/settings.xml");
    EXPECT_EQ(marker.detail, c.detail);
  }
}

}  // namespace
}  // namespace penlark::model
