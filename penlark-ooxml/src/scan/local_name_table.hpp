#pragma once
// A constant table from local names to tags, grouped by name length so a
// lookup compares only names of the right length: the common names a scan
// ignores cost one or two compares. Exact and case-sensitive.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace penlark::ooxml {

template <class Tag>
struct NamedTag {
  std::string_view name;
  Tag tag;
};

template <class Tag, std::size_t Count>
class LocalNameTable {
 public:
  static constexpr std::size_t kLongest = 24;

  // Every name at most kLongest bytes long.
  consteval explicit LocalNameTable(const std::array<NamedTag<Tag>, Count>& names) {
    std::size_t at = 0;
    for (std::size_t length = 0; length <= kLongest; ++length) {
      first_[length] = static_cast<std::uint8_t>(at);
      for (const NamedTag<Tag>& named : names)
        if (named.name.size() == length) by_length_[at++] = named;
    }
    first_[kLongest + 1] = static_cast<std::uint8_t>(at);
    if (at != Count) throw "a name is longer than the table allows";
  }

  // The tag of `name`, or `none`.
  constexpr Tag find(std::string_view name, Tag none) const {
    if (name.size() > kLongest) return none;
    for (std::size_t i = first_[name.size()]; i < first_[name.size() + 1]; ++i)
      if (std::memcmp(by_length_[i].name.data(), name.data(), name.size()) == 0) return by_length_[i].tag;
    return none;
  }

 private:
  std::array<NamedTag<Tag>, Count> by_length_{};
  std::array<std::uint8_t, kLongest + 2> first_{};
};

}  // namespace penlark::ooxml
