#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-model/forms/debug_form.hpp"
#include "penlark-model/records/record_tables.hpp"

namespace penlark::model {
namespace {

DocumentParagraph paragraph(std::uint64_t block_index, std::string text) {
  DocumentParagraph p{.block_index = block_index, .text = text};
  p.tab_stops = {TabStop{.position_twips = 720}, TabStop{.position_twips = 1440, .alignment = TabAlignment::Right}};
  p.runs = {DocumentRun{.run_index = 0, .text = std::move(text)}};
  p.support_markers = {DocumentSupportMarker{"bookmark", "word/document.xml:p[0]", "name=a"}};
  return p;
}

// A table whose one cell holds a paragraph and a table nested inside it.
DocumentTable table_with_nested(std::string inner_text) {
  DocumentTableCell inner_cell{.cell_index = 0};
  inner_cell.blocks = {paragraph(0, std::move(inner_text))};
  DocumentTable inner{.block_index = 1};
  inner.rows = {DocumentTableRow{.row_index = 0, .cells = {inner_cell}}};
  DocumentTableCell cell{.cell_index = 0};
  cell.blocks = {paragraph(0, "outer"), inner};
  DocumentTable table{.block_index = 3};
  table.rows = {DocumentTableRow{.row_index = 0, .cells = {cell}}};
  return table;
}

TEST(ModelEquality, BlocksCompareEveryPartExactly) {
  struct Case {
    std::string_view name;
    DocumentBlock left, right;
    bool equal;
  };
  DocumentParagraph coloured = paragraph(0, "a");
  coloured.runs[0].direct_format.font_color_rgb = "000000";
  DocumentParagraph other_detail = paragraph(0, "a");
  other_detail.support_markers[0].detail = "name=b";
  DocumentParagraph reordered_stops = paragraph(0, "a");
  std::swap(reordered_stops.tab_stops[0], reordered_stops.tab_stops[1]);
  DocumentParagraph moved_run = paragraph(0, "a");
  moved_run.runs[0].run_index = 1;
  for (const Case& c : std::initializer_list<Case>{
           {"equal copies", paragraph(0, "a"), paragraph(0, "a"), true},
           {"same content at another block index", paragraph(0, "a"), paragraph(1, "a"), false},
           {"detail of one support marker", paragraph(0, "a"), other_detail, false},
           {"absent against present default colour", paragraph(0, "a"), coloured, false},
           {"tab stops in another order", paragraph(0, "a"), reordered_stops, false},
           {"run index alone", paragraph(0, "a"), moved_run, false},
           {"trailing space", paragraph(0, "a"), paragraph(0, "a "), false},
           {"letter case", paragraph(0, "a"), paragraph(0, "A"), false},
           {"composed against decomposed", paragraph(0, "\xc3\xa9"), paragraph(0, "e\xcc\x81"), false},
           {"equal nested tables", table_with_nested("x"), table_with_nested("x"), true},
           {"one nested block differs", table_with_nested("x"), table_with_nested("y"), false},
           {"table against paragraph", DocumentTable{}, DocumentParagraph{}, false},
           {"paragraph against unsupported", DocumentParagraph{}, DocumentUnsupportedBlock{}, false},
           {"table against unsupported", DocumentTable{}, DocumentUnsupportedBlock{}, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.right == c.left, c.equal);
  }
}

// Changes one member away from what it holds: a flag flipped, a number
// stepped, a text lengthened, an absent value made present and empty (a
// present one absent), a list made longer, a record changed in its first
// member.
template <class M>
void vary(M& value) {
  using platform::json::RecordTraits;
  if constexpr (std::is_same_v<M, bool>) {
    value = !value;
  } else if constexpr (std::is_arithmetic_v<M>) {
    value = static_cast<M>(value + 1);
  } else if constexpr (std::is_same_v<M, std::string>) {
    value += 'x';
  } else if constexpr (std::is_enum_v<M>) {
    value = static_cast<M>((static_cast<std::size_t>(value) + 1) % platform::json::EnumTraits<M>::names.size());
  } else if constexpr (requires { value.has_value(); }) {
    if (value)
      value.reset();
    else
      value.emplace();
  } else if constexpr (requires { value.emplace_back(); }) {
    value.emplace_back();
  } else if constexpr (requires { RecordTraits<M>::fields; }) {
    vary(value.*(platform::json::get_field<0>(RecordTraits<M>::fields).member));
  } else {
    vary(value.*(platform::json::get_field<0>(RecordTraits<M>::memory_fields).member));
  }
}

// Every member of R, with a key or kept only in memory, takes part in ==,
// in the debug form and, when written, in the canonical JSON.
template <class R>
void check_every_member(std::vector<std::string>& faults) {
  using Traits = platform::json::RecordTraits<R>;
  const R base{};
  const std::string base_debug = debug_text(base);
  std::string base_json;
  if constexpr (requires { Traits::fields; }) base_json = write_record_canonical(base);
  const auto check = [&](bool keyed, const auto& f) {
    R changed = base;
    vary(changed.*(f.member));
    const std::string name = std::string(Traits::name) + "." + std::string(f.key);
    if (changed == base || !(R(changed) == changed)) faults.push_back(name + ": equality");
    if (debug_text(changed) == base_debug) faults.push_back(name + ": debug form");
    if constexpr (requires { Traits::fields; }) {
      const bool written = !(f.omit_if && f.omit_if(changed.*(f.member)));
      if (keyed && written && write_record_canonical(changed) == base_json) faults.push_back(name + ": JSON");
    }
  };
  if constexpr (requires { Traits::fields; })
    Traits::fields.apply([&](const auto&... f) { (check(true, f), ...); });
  if constexpr (requires { Traits::memory_fields; })
    Traits::memory_fields.apply([&](const auto&... f) { (check(false, f), ...); });
}

TEST(ModelEquality, EveryMemberOfEveryRecordCounts) {
  std::vector<std::string> faults;
#define PENLARK_CHECK_EVERY_MEMBER(T) check_every_member<T>(faults);
  PENLARK_MODEL_RECORDS(PENLARK_CHECK_EVERY_MEMBER)
  PENLARK_CHECK_EVERY_MEMBER(DocumentStyleParagraphFormat)
#undef PENLARK_CHECK_EVERY_MEMBER
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

}  // namespace
}  // namespace penlark::model
