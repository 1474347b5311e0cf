#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "penlark-model/records/checkpoint_markers.hpp"

namespace penlark::model {
namespace {

using std::nullopt;

constexpr std::string_view kRunKinds[] = {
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

constexpr std::string_view kParagraphKinds[] = {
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

TEST(BenignMarkerKinds, EachSetIsClosedAndDisjoint) {
  for (const std::string_view kind : kRunKinds) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(is_benign_run_marker_kind(kind));
    EXPECT_FALSE(is_benign_support_marker_kind(kind));
  }
  for (const std::string_view kind : kParagraphKinds) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(is_benign_support_marker_kind(kind));
    EXPECT_FALSE(is_benign_run_marker_kind(kind));
  }
  for (const std::string_view kind : {
           "", "Tab-present", "tab-present ", " tab-present", "tab-presen", "tab-presenT",
           "unmodeled-run-child", "drawing-object-run-modeled", "unmodeled-paragraph-child",
           "PARAGRAPH-BIDI-PRESENT",
       }) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(is_benign_run_marker_kind(kind));
    EXPECT_FALSE(is_benign_support_marker_kind(kind));
  }
}

TEST(UnmodeledChildMarkers, ProofErrorAndSimpleFieldInventory) {
  const std::string inventory =
      "paragraph child <fldSimple> is recorded as field inventory, while field layout/update behavior "
      "remains deferred in this D-line";
  ASSERT_EQ(inventory.size(), 126u);
  const std::string stem = "paragraph child <fldSimple> is recorded as field inventory";
  ASSERT_EQ(stem.size(), 58u);

  struct Case {
    std::string kind, detail;
    bool proof_err, fld_simple;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"unmodeled-paragraph-child", "paragraph child <proofErr> is present but not modeled in D1", true, false},
           {"unmodeled-paragraph-child", "<proofErr>", true, false},
           {"unmodeled-paragraph-child", "x<proofErr>y", true, false},
           {"unmodeled-paragraph-child", "paragraph child <proofErr/> is present", false, false},
           {"unmodeled-paragraph-child", "paragraph child <w:proofErr> is present", false, false},
           {"unmodeled-paragraph-child", "<proofErr", false, false},
           {"unmodeled-paragraph-child", inventory, false, true},
           {"unmodeled-paragraph-child", stem, false, true},
           {"unmodeled-paragraph-child", stem.substr(0, 57), false, false},
           {"unmodeled-paragraph-child", " " + stem, false, false},
           {"unmodeled-paragraph-child", "", false, false},
           {"Unmodeled-paragraph-child", "<proofErr>", false, false},
           {"unmodeled-paragraph-child ", "<proofErr>", false, false},
           {"unmodeled-paragraph-child ", inventory, false, false},
           {"unmodeled-run-child", inventory + "<proofErr>", false, false},
       }) {
    SCOPED_TRACE(c.kind + " | " + c.detail);
    // Neither predicate looks at the location.
    const DocumentSupportMarker marker{c.kind, "body.block[0]", c.detail};
    EXPECT_EQ(is_proof_err_unmodeled_child_marker(marker), c.proof_err);
    EXPECT_EQ(is_fld_simple_inventory_marker(marker), c.fld_simple);
  }
}

TEST(WrapperMarkerDetails, ParseWellFormedDetails) {
  struct Case {
    std::string_view text;
    std::optional<WrapperMarkerDetail> parsed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"wrapper=3;open_len=3;ab;xyz", WrapperMarkerDetail{"ab;", "xyz", 3}},
           {"wrapper=0;open_len=0;", WrapperMarkerDetail{"", "", 0}},
           {"wrapper=+7;open_len=1;x", WrapperMarkerDetail{"x", "", 7}},
           {"wrapper=1;open_len=+2;\u00e9;=", WrapperMarkerDetail{"\u00e9", ";=", 1}},
           {"wrapper=18446744073709551615;open_len=0;r", WrapperMarkerDetail{"", "r", UINT64_MAX}},
           {"wrapper=2;open_len=5;abc", nullopt},
           {"wrapper=1;open_len=1;\u00e9", nullopt},
           {"wrapper=1;xopen_len=1;a", nullopt},
           {"wrapper=-1;open_len=0;", nullopt},
           {"wrapper=+;open_len=0;", nullopt},
           {"wrapper=;open_len=0;", nullopt},
           {"wrapper=1;open_len=;", nullopt},
           {"wrapper=1;open_len=-0;", nullopt},
           {"wrapper=1;open_len=0", nullopt},
           {"wrapper=1", nullopt},
           {"wrapper=", nullopt},
           {"wrapper=18446744073709551616;open_len=0;", nullopt},
           {"Wrapper=1;open_len=0;", nullopt},
           {"", nullopt},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_wrapper_marker_detail(c.text), c.parsed);
  }
}

TEST(WrapperMarkerDetails, WriteAndReadBack) {
  EXPECT_EQ(format_wrapper_marker_detail({"ab;", "xyz", 3}), "wrapper=3;open_len=3;ab;xyz");
  for (const WrapperMarkerDetail& detail : std::initializer_list<WrapperMarkerDetail>{
           {"", "", 0},
           {"<w:sdt><w:sdtPr><w:showingPlcHdr/></w:sdtPr>", ";open_len=4;", 12},
           {"caf\u00e9;", "\u00e9", UINT64_MAX},
       }) {
    const auto text = format_wrapper_marker_detail(detail);
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_wrapper_marker_detail(text), detail);
  }
}

}  // namespace
}  // namespace penlark::model
