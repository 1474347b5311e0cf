#pragma once
// A check, driven by the key tables, that every member of a record takes
// part in equality, the debug form and (when written) the canonical JSON.
// Its uses are spread over two test units, each compiling half the records.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-model/forms/debug_form.hpp"
#include "penlark-model/records/record_tables.hpp"

namespace penlark::model::member_checks {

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
    value = M(value.size() + 1);
  } else if constexpr (requires { RecordTraits<M>::fields; }) {
    vary(value.*(platform::json::get_field<0>(RecordTraits<M>::fields).member));
  } else {
    vary(value.*(platform::json::get_field<0>(RecordTraits<M>::memory_fields).member));
  }
}

// Member I of a table of R changed by vary; true when the JSON forms write
// it after the change.
template <class R, const auto& Table, std::size_t I>
bool change_member(R& record) {
  constexpr const auto& f = platform::json::get_field<I>(Table);
  vary(record.*(f.member));
  return !(f.omit_if && f.omit_if(record.*(f.member)));
}

template <class R>
struct MemberChange {
  std::string_view key;
  bool keyed;
  bool (*change)(R&);
};

template <class R, const auto& Table, std::size_t... I>
void add_changes(std::vector<MemberChange<R>>& out, bool keyed, std::index_sequence<I...>) {
  (out.push_back({platform::json::get_field<I>(Table).key, keyed, &change_member<R, Table, I>}), ...);
}

// Every member of R, with a key or kept only in memory, takes part in ==,
// in the debug form and, when written, in the canonical JSON. The members
// are changed through a table of small functions, so the checks themselves
// are compiled once per record.
template <class R>
void check_every_member(std::vector<std::string>& faults) {
  using Traits = platform::json::RecordTraits<R>;
  std::vector<MemberChange<R>> changes;
  if constexpr (requires { Traits::fields; })
    add_changes<R, Traits::fields>(changes, true, std::make_index_sequence<Traits::fields.size>{});
  if constexpr (requires { Traits::memory_fields; })
    add_changes<R, Traits::memory_fields>(changes, false, std::make_index_sequence<Traits::memory_fields.size>{});

  const R base{};
  const std::string base_debug = debug_text(base);
  std::string base_json;
  if constexpr (requires { Traits::fields; }) base_json = write_record_canonical(base);
  for (const MemberChange<R>& c : changes) {
    R changed = base;
    const bool written = c.change(changed);
    const std::string name = std::string(Traits::name) + "." + std::string(c.key);
    if (changed == base || !(R(changed) == changed)) faults.push_back(name + ": equality");
    if (debug_text(changed) == base_debug) faults.push_back(name + ": debug form");
    if constexpr (requires { Traits::fields; }) {
      if (c.keyed && written && write_record_canonical(changed) == base_json) faults.push_back(name + ": JSON");
    }
  }
}

}  // namespace penlark::model::member_checks
