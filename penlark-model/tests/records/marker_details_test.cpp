#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/marker_details.hpp"

namespace penlark::model {
namespace {

using std::nullopt;
using Text = std::optional<std::string>;

TEST(MarkerDetailWriters, WriteEachForm) {
  EXPECT_EQ(format_fld_char_detail("begin"), "fldCharType=begin");
  EXPECT_EQ(format_fld_char_detail("unknown"), "fldCharType=unknown");
  EXPECT_EQ(format_field_instruction_detail("instrText", " PAGE "), "element=instrText;text= PAGE ");
  EXPECT_EQ(format_symbol_glyph_detail(0xF020, "<w:sym/>"), "unicode=F020;raw=<w:sym/>");
  EXPECT_EQ(format_symbol_glyph_detail(0x41, "r"), "unicode=0041;raw=r");
  EXPECT_EQ(format_symbol_glyph_detail(0x1F600, "r"), "unicode=1F600;raw=r");
  EXPECT_EQ(format_symbol_glyph_detail(0xab, "r"), "unicode=00AB;raw=r");
  EXPECT_EQ(format_checkbox_detail(true, "<w:ffData/>"), "checked=true;ff_data=<w:ffData/>");
  EXPECT_EQ(format_checkbox_detail(false, ""), "checked=false;ff_data=");
  // The length counts UTF-8 bytes: é is two.
  EXPECT_EQ(format_dropdown_detail("caf\u00e9", "d"), "selected_len=5;selected=caf\u00e9;ff_data=d");
  EXPECT_EQ(format_hyperlink_wrapper_detail({}), "wrapper=0");
  EXPECT_EQ(format_hyperlink_wrapper_detail({"rId5", "a;b", "1", "c\\d", 2}),
            "wrapper=2;r:id=rId5;anchor=a\\;b;history=1;tooltip=c\\\\d");
  EXPECT_EQ(format_hyperlink_wrapper_detail({nullopt, "x", nullopt, "", 1}), "wrapper=1;anchor=x;tooltip=");
  EXPECT_EQ(format_smart_tag_wrapper_detail(4, "urn:a;b", "place"), "wrapper=4;uri=urn:a\\;b;element=place");
  EXPECT_EQ(format_smart_tag_wrapper_detail(0, nullopt, "place"), "wrapper=0;element=place");
}

TEST(MarkerDetailEscapes, EscapeAndSplit) {
  EXPECT_EQ(escape_marker_detail_value("plain"), "plain");
  EXPECT_EQ(escape_marker_detail_value("a;b"), "a\\;b");
  EXPECT_EQ(escape_marker_detail_value("c\\d"), "c\\\\d");

  struct Case {
    std::string_view detail;
    std::vector<std::string> segments;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", {""}},
           {"a\\", {"a"}},
           {"x;;y", {"x", "", "y"}},
           {"x;", {"x", ""}},
           {"a\\;b;c\\\\d", {"a;b", "c\\d"}},
           {"\\q\\\u00e9", {"q\u00e9"}},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(split_escaped_marker_detail(c.detail), c.segments);
  }
}

TEST(MarkerDetailParsers, FieldCharacterType) {
  struct Case {
    std::string_view detail;
    Text type;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"fldCharType=begin", "begin"},
           {"a;fldCharType=end;x", "end"},
           {"fldCharType=", nullopt},
           {"fldCharType=unknown", nullopt},
           {"fldCharType=UNKNOWN", "UNKNOWN"},
           {"fldCharTypeX=begin", nullopt},
           {"fldCharType=;fldCharType=end", nullopt},
           {"x=1;fldCharType=separate;fldCharType=end", "separate"},
           {"", nullopt},
           {";", nullopt},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(find_fld_char_type_in_detail(c.detail), c.type);
  }
}

TEST(MarkerDetailParsers, FieldInstruction) {
  struct Case {
    std::string_view detail;
    std::optional<FieldInstructionDetail> parsed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"element=instrText;text=PAGE;text=x", FieldInstructionDetail{"instrText", "PAGE;text=x"}},
           {"element=delInstrText;text=", FieldInstructionDetail{"delInstrText", ""}},
           {"element=;text=x", nullopt},
           {"element=instrText", nullopt},
           {"Element=instrText;text=x", nullopt},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(parse_element_marker_detail(c.detail), c.parsed);
  }
}

TEST(MarkerDetailParsers, SymbolGlyph) {
  struct Case {
    std::string_view detail;
    std::optional<SymbolGlyphDetail> parsed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"unicode=F020;raw=<w:sym w:char=\"F020\"/>", SymbolGlyphDetail{0xF020, "<w:sym w:char=\"F020\"/>"}},
           {"unicode=0041;raw=", SymbolGlyphDetail{0x41, ""}},
           {"unicode=+41;raw=x", SymbolGlyphDetail{0x41, "x"}},
           {"unicode=1f600;raw=x;raw=y", SymbolGlyphDetail{0x1F600, "x;raw=y"}},
           {"unicode=10FFFF;raw=x", SymbolGlyphDetail{0x10FFFF, "x"}},
           {"unicode=d800;raw=x", nullopt},
           {"unicode=DFFF;raw=x", nullopt},
           {"unicode=110000;raw=x", nullopt},
           {"unicode=100000000;raw=x", nullopt},
           {"unicode=;raw=x", nullopt},
           {"unicode=+;raw=x", nullopt},
           {"unicode=-41;raw=x", nullopt},
           {"unicode=0x41;raw=x", nullopt},
           {"unicode=41", nullopt},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(parse_symbol_glyph_detail(c.detail), c.parsed);
  }
}

TEST(MarkerDetailParsers, CheckboxAndDropdown) {
  struct CheckboxCase {
    std::string_view detail;
    std::optional<CheckboxDetail> parsed;
  };
  for (const CheckboxCase& c : std::initializer_list<CheckboxCase>{
           {"checked=true;ff_data=x", CheckboxDetail{true, "x"}},
           {"checked=True;ff_data=x", CheckboxDetail{false, "x"}},
           {"checked=;ff_data=", CheckboxDetail{false, ""}},
           {"checked=false;ff_data=a;ff_data=b", CheckboxDetail{false, "a;ff_data=b"}},
           {"checked=true", nullopt},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(parse_checkbox_marker_detail(c.detail), c.parsed);
  }

  struct DropdownCase {
    std::string_view detail;
    std::optional<DropdownDetail> parsed;
  };
  for (const DropdownCase& c : std::initializer_list<DropdownCase>{
           {"selected_len=5;selected=a;b=c;ff_data=z", DropdownDetail{"a;b=c", "z"}},
           {"selected_len=0;selected=;ff_data=", DropdownDetail{"", ""}},
           {"selected_len=+2;selected=ab;ff_data=q", DropdownDetail{"ab", "q"}},
           {"selected_len=9;selected=;ff_data=;ff_data=z", DropdownDetail{";ff_data=", "z"}},
           {"selected_len=2;selected=\u00e9;ff_data=z", DropdownDetail{"\u00e9", "z"}},
           // The length ends inside the two-byte é.
           {"selected_len=1;selected=\u00e9;ff_data=z", nullopt},
           {"selected_len=3;selected=abc;ff_dat", nullopt},
           {"selected_len=4;selected=abc;ff_data=z", nullopt},
           {"selected_len=9;selected=abc", nullopt},
           {"selected_len=;selected=;ff_data=", nullopt},
           {"selected_len=-0;selected=;ff_data=", nullopt},
           {"selected_len=18446744073709551616;selected=;ff_data=", nullopt},
           {"selected_len=3;selectd=abc;ff_data=z", nullopt},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(parse_dropdown_marker_detail(c.detail), c.parsed);
  }
}

TEST(MarkerDetailParsers, HyperlinkWrapper) {
  struct Case {
    std::string_view detail;
    std::optional<HyperlinkWrapperDetail> parsed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"wrapper=2;r:id=rId5;anchor=a\\;b", HyperlinkWrapperDetail{"rId5", "a;b", nullopt, nullopt, 2}},
           {"tooltip=1;tooltip=2;wrapper=0", HyperlinkWrapperDetail{nullopt, nullopt, nullopt, "2", 0}},
           {"wrapper=1;wrapper=+3;history=;junk;other=x", HyperlinkWrapperDetail{nullopt, nullopt, "", nullopt, 3}},
           {"wrapper=0;tooltip=a=b", HyperlinkWrapperDetail{nullopt, nullopt, nullopt, "a=b", 0}},
           {"r:id=rId5;anchor=a", nullopt},
           {"wrapper=x;r:id=rId5", nullopt},
           {"wrapper=1;wrapper=-1", nullopt},
           {"wrapper=", nullopt},
           {"", nullopt},
       }) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(parse_hyperlink_marker_detail(c.detail), c.parsed);
  }
}

TEST(MarkerDetailParsers, ReadBackWhatTheWritersWrite) {
  for (const HyperlinkWrapperDetail& detail : std::initializer_list<HyperlinkWrapperDetail>{
           {"rId1", "x;y\\z", "1", "tip;", 7},
           {nullopt, nullopt, nullopt, nullopt, UINT64_MAX},
           {"", "", "", "", 0},
       }) {
    const auto text = format_hyperlink_wrapper_detail(detail);
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_hyperlink_marker_detail(text), detail);
  }
  EXPECT_EQ(parse_symbol_glyph_detail(format_symbol_glyph_detail(0x1F600, "a;raw=b")),
            (SymbolGlyphDetail{0x1F600, "a;raw=b"}));
  EXPECT_EQ(parse_dropdown_marker_detail(format_dropdown_detail("\u00e9;ff_data=", "<d/>")),
            (DropdownDetail{"\u00e9;ff_data=", "<d/>"}));
  EXPECT_EQ(parse_checkbox_marker_detail(format_checkbox_detail(true, "x")), (CheckboxDetail{true, "x"}));
  EXPECT_EQ(parse_element_marker_detail(format_field_instruction_detail("instrText", "a;text=b")),
            (FieldInstructionDetail{"instrText", "a;text=b"}));
  EXPECT_EQ(find_fld_char_type_in_detail(format_fld_char_detail("end")), "end");
}

}  // namespace
}  // namespace penlark::model
