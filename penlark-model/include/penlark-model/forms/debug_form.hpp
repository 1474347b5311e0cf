#pragma once
// Debug forms of the canonical model records: one line per record with its
// type name and every field, memory-only fields included, in declaration
// order, e.g. `DocumentSupportMarker { kind: "a", location: "b", detail: "" }`.
// The form is fixed to the character because the checkpoint writeback quotes
// it in difference messages and sorts tracked changes by it (byte order).
//
// Texts are quoted by platform::text::debug_quoted, the escape the text
// reports use too, so equal texts give equal debug texts and different texts
// different ones. Optionals print None or Some(..), lists [a, b], a block
// Paragraph(..), Table(..) or Unsupported(..). Tables nested in cells are
// rendered one level at a time from an explicit stack, so the depth of
// nesting costs heap, not call stack.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"

namespace penlark::model {

// ---------------------------------------------------------------- values

// A text between double quotes, escaped.
void append_debug(std::string& out, std::string_view text);

// true or false.
template <std::same_as<bool> B>
void append_debug(std::string& out, B value) {
  out += value ? "true" : "false";
}

namespace detail {
void append_debug_signed(std::string& out, std::int64_t value);
void append_debug_unsigned(std::string& out, std::uint64_t value);
}  // namespace detail

// Decimal, "-" before negatives.
template <std::integral I>
  requires(!std::same_as<I, bool>)
void append_debug(std::string& out, I value) {
  if constexpr (std::is_signed_v<I>)
    detail::append_debug_signed(out, value);
  else
    detail::append_debug_unsigned(out, value);
}

// The member names, which differ from the JSON strings: "RtlExplicitDirect",
// "LtrExplicitRunProperties", "Margin", "Char" and so on.
std::string_view debug_name(TabAlignment value);
std::string_view debug_name(PositionalTabRelativeTo value);
std::string_view debug_name(ParagraphDirectionality value);
std::string_view debug_name(RunDirectionality value);
std::string_view debug_name(StyleParagraphDirectionality value);

template <class E>
  requires std::is_enum_v<E> && requires(E e) { debug_name(e); }
void append_debug(std::string& out, E value) {
  out += debug_name(value);
}

template <class T>
void append_debug(std::string& out, const std::vector<T>& list);

// None, or Some(value).
template <class T>
void append_debug(std::string& out, const std::optional<T>& value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  append_debug(out, *value);
  out += ')';
}

// [a, b, c]; [] when empty.
template <class T>
void append_debug(std::string& out, const std::vector<T>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    append_debug(out, list[i]);
  }
  out += ']';
}

// Writes a record as `Name { a: 1, b: "x" }`; records of other components
// print themselves in the same form with it.
class DebugStruct {
 public:
  DebugStruct(std::string& out, std::string_view name) : out_(&out) { out += name; }

  template <class V>
  DebugStruct& field(std::string_view name, const V& value) {
    *out_ += fields_ ? ", " : " { ";
    ++fields_;
    *out_ += name;
    *out_ += ": ";
    append_debug(*out_, value);
    return *this;
  }
  void finish() {
    if (fields_) *out_ += " }";
  }

 private:
  std::string* out_;
  std::size_t fields_ = 0;
};

// ---------------------------------------------------------------- records

void append_debug(std::string& out, const DocumentSupportMarker& value);
void append_debug(std::string& out, const DocumentStyleRef& value);
void append_debug(std::string& out, const DocumentNumberingRef& value);
void append_debug(std::string& out, const DocumentRunTextBorder& value);
void append_debug(std::string& out, const DocumentRunDirectFormat& value);
void append_debug(std::string& out, const DocumentPositionalTab& value);
void append_debug(std::string& out, const DocumentNoteReference& value);
void append_debug(std::string& out, const DocumentRun& value);
void append_debug(std::string& out, const DocumentParagraphMarkFormat& value);
void append_debug(std::string& out, const TabStop& value);
void append_debug(std::string& out, const DocumentTableCellBorder& value);
void append_debug(std::string& out, const DocumentTableCellMargins& value);
void append_debug(std::string& out, const DocumentTableFloatingPlacement& value);
void append_debug(std::string& out, const DocumentTableConditionalFormatting& value);
void append_debug(std::string& out, const DocumentTableStyleLook& value);
void append_debug(std::string& out, const DocumentTableGridColumn& value);
void append_debug(std::string& out, const DocumentTableGridModel& value);
void append_debug(std::string& out, const DocumentParagraph& value);
void append_debug(std::string& out, const DocumentTableCell& value);
void append_debug(std::string& out, const DocumentTableRow& value);
void append_debug(std::string& out, const DocumentTable& value);
void append_debug(std::string& out, const DocumentUnsupportedBlock& value);
void append_debug(std::string& out, const DocumentBlock& value);
void append_debug(std::string& out, const DocumentBody& value);
void append_debug(std::string& out, const SectionReference& value);
void append_debug(std::string& out, const DocumentPageBorder& value);
void append_debug(std::string& out, const DocumentNoteProperties& value);
void append_debug(std::string& out, const DocumentSection& value);
void append_debug(std::string& out, const DocumentHeader& value);
void append_debug(std::string& out, const DocumentFooter& value);
void append_debug(std::string& out, const DocumentNote& value);
void append_debug(std::string& out, const DocumentComment& value);
void append_debug(std::string& out, const DocumentTrackedChange& value);
void append_debug(std::string& out, const DocumentField& value);
void append_debug(std::string& out, const DocumentDrawingTextboxTextSpan& value);
void append_debug(std::string& out, const DocumentDrawingTextboxParagraph& value);
void append_debug(std::string& out, const DocumentDrawingTextboxTableCell& value);
void append_debug(std::string& out, const DocumentDrawingTextboxTableRow& value);
void append_debug(std::string& out, const DocumentDrawingTextboxTable& value);
void append_debug(std::string& out, const DocumentObject& value);
void append_debug(std::string& out, const DocumentStyleParagraphFormat& value);
void append_debug(std::string& out, const DocumentStyleDefinition& value);
void append_debug(std::string& out, const NumberingLevelDefinition& value);
void append_debug(std::string& out, const NumberingDefinition& value);
void append_debug(std::string& out, const DocumentWatermark& value);
void append_debug(std::string& out, const DocumentDesign& value);
void append_debug(std::string& out, const DocumentProtectionPasswordMetadata& value);
void append_debug(std::string& out, const DocumentPermissionRange& value);
void append_debug(std::string& out, const DocumentProtection& value);
void append_debug(std::string& out, const DocumentBibliographySource& value);
void append_debug(std::string& out, const DocumentBibliography& value);
void append_debug(std::string& out, const CanonicalDocument& value);

// The debug text of any value above.
template <class T>
std::string debug_text(const T& value) {
  std::string out;
  append_debug(out, value);
  return out;
}

}  // namespace penlark::model
