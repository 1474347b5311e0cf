// Debug forms of the canonical model records, generated from their key
// tables: the keys in table order, then the members kept only in memory. The
// tables list members in declaration order, which is part of the form.

#include "penlark-model/forms/debug_form.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "penlark-model/records/record_tables.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::model {

void append_debug(std::string& out, std::string_view text) { out += platform::text::debug_quoted(text); }

namespace detail {

void append_debug_signed(std::string& out, std::int64_t value) { fmt::format_to(std::back_inserter(out), "{}", value); }
void append_debug_unsigned(std::string& out, std::uint64_t value) {
  fmt::format_to(std::back_inserter(out), "{}", value);
}

}  // namespace detail

namespace {

template <class E, std::size_t N>
std::string_view name_of(E value, const std::string_view (&names)[N]) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view{};
}

}  // namespace

std::string_view debug_name(TabAlignment value) {
  static constexpr std::string_view names[] = {"Left", "Center", "Right", "Char"};
  return name_of(value, names);
}
std::string_view debug_name(PositionalTabRelativeTo value) {
  static constexpr std::string_view names[] = {"Margin", "Indent"};
  return name_of(value, names);
}
std::string_view debug_name(ParagraphDirectionality value) {
  static constexpr std::string_view names[] = {"RtlExplicitDirect", "LtrExplicitDirect"};
  return name_of(value, names);
}
std::string_view debug_name(RunDirectionality value) {
  static constexpr std::string_view names[] = {"RtlExplicitRunProperties", "LtrExplicitRunProperties"};
  return name_of(value, names);
}
std::string_view debug_name(StyleParagraphDirectionality value) {
  static constexpr std::string_view names[] = {"RtlExplicitStyleDefinition", "LtrExplicitStyleDefinition"};
  return name_of(value, names);
}

namespace {

// `Name { key: value, ... }` from the record's key table.
template <class T>
void append_record(std::string& out, const T& value) {
  using Traits = platform::json::RecordTraits<T>;
  DebugStruct form(out, Traits::name);
  const auto members = [&](const auto&... f) { (form.field(f.key, value.*(f.member)), ...); };
  if constexpr (requires { Traits::fields; }) Traits::fields.apply(members);
  if constexpr (requires { Traits::memory_fields; }) Traits::memory_fields.apply(members);
  form.finish();
}

}  // namespace

#define PENLARK_MODEL_DEBUG_FORM(T) \
  void append_debug(std::string& out, const T& value) { append_record(out, value); }
PENLARK_MODEL_RECORDS(PENLARK_MODEL_DEBUG_FORM)
PENLARK_MODEL_DEBUG_FORM(DocumentStyleParagraphFormat)
#undef PENLARK_MODEL_DEBUG_FORM

namespace {

// While one block is rendered without the blocks nested in it, the nested
// blocks it meets are cut out: each with the offset where its text belongs.
struct NestedBlockCuts {
  std::vector<std::pair<std::size_t, const DocumentBlock*>> at;
};
thread_local NestedBlockCuts* active_cuts = nullptr;

void append_block_shallow(std::string& out, const DocumentBlock& block, NestedBlockCuts& cuts) {
  static constexpr std::string_view names[] = {"Paragraph(", "Table(", "Unsupported("};
  struct Activate {
    explicit Activate(NestedBlockCuts& cuts) { active_cuts = &cuts; }
    ~Activate() { active_cuts = nullptr; }
  } activate(cuts);
  out += names[block.index()];
  std::visit([&out](const auto& record) { append_debug(out, record); },
             static_cast<const DocumentBlock::variant&>(block));
  out += ')';
}

}  // namespace

// Tables nest to any depth, so blocks are rendered one level at a time with
// an explicit stack instead of recursing once per level.
void append_debug(std::string& out, const DocumentBlock& value) {
  if (active_cuts) {
    active_cuts->at.emplace_back(out.size(), &value);
    return;
  }
  // Work still to write, the next piece last: a rendered text, or a block.
  struct Piece {
    std::string text;
    const DocumentBlock* block = nullptr;
  };
  std::vector<Piece> pending;
  pending.push_back({{}, &value});
  std::string rendered;
  NestedBlockCuts cuts;
  while (!pending.empty()) {
    Piece piece = std::move(pending.back());
    pending.pop_back();
    if (!piece.block) {
      out += piece.text;
      continue;
    }
    rendered.clear();
    cuts.at.clear();
    append_block_shallow(rendered, *piece.block, cuts);
    std::size_t end = rendered.size();
    for (auto cut = cuts.at.rbegin(); cut != cuts.at.rend(); ++cut) {
      pending.push_back({rendered.substr(cut->first, end - cut->first), nullptr});
      pending.push_back({{}, cut->second});
      end = cut->first;
    }
    out.append(rendered, 0, end);
  }
}

}  // namespace penlark::model
