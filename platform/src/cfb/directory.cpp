// Directory entries, stream reading by name, and the storage tree walk.

#include <fmt/format.h>

#include <utility>

#include "cfb/chains.hpp"
#include "platform/cfb/compound_file.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/byte_order.hpp"
#include "platform/text/utf8.hpp"

namespace platform::cfb {
namespace {

using text::load_u16_le;
using text::load_u32_le;

constexpr std::size_t kNameBytes = 64;

bool valid_name_length(std::uint16_t length) { return length >= 2 && length <= kNameBytes; }

bool is_surrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

std::size_t directory_entry_count(const CompoundContainer& container) {
  return container.directory.size() / kDirectoryEntryBytes;
}

std::string decode_directory_entry_name(std::span<const std::uint8_t> name_bytes, std::uint16_t name_length) {
  std::string name;
  if (!valid_name_length(name_length) || name_bytes.size() < kNameBytes) return name;
  const std::size_t units = ((name_length & ~1u) - 2) / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t unit = load_u16_le(name_bytes, 2 * i);
    if (!is_surrogate(unit)) text::append_utf8(name, unit);
  }
  return name;
}

std::optional<DirectoryEntry> directory_entry(const CompoundContainer& container, std::uint32_t index) {
  if (index >= directory_entry_count(container)) return std::nullopt;
  const auto record = std::span(container.directory).subspan(std::size_t{index} * kDirectoryEntryBytes,
                                                             kDirectoryEntryBytes);
  DirectoryEntry entry;
  entry.name_length = load_u16_le(record, 64);
  entry.name = decode_directory_entry_name(record.first(kNameBytes), entry.name_length);
  entry.object_type = record[66];
  entry.left_sibling = load_u32_le(record, 68);
  entry.right_sibling = load_u32_le(record, 72);
  entry.child = load_u32_le(record, 76);
  entry.start_sector = load_u32_le(record, 116);
  entry.size = text::load_u64_le(record, 120);
  return entry;
}

std::vector<std::uint8_t> read_entry_stream(const CompoundContainer& container, const DirectoryEntry& entry) {
  const bool mini = static_cast<std::uint32_t>(entry.size) < container.mini_stream_cutoff;
  auto bytes = mini ? detail::read_mini_chain(container, entry.start_sector, entry.size)
                    : detail::read_sector_chain(container, entry.start_sector, entry.size);
  if (bytes.size() > entry.size) bytes.resize(static_cast<std::size_t>(entry.size));
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_compound_stream(const CompoundContainer& container,
                                                              std::string_view name) {
  const std::size_t count = directory_entry_count(container);
  for (std::uint32_t index = 0; index < count; ++index) {
    auto entry = directory_entry(container, index);
    if (!valid_name_length(entry->name_length)) continue;
    if (entry->name == name && entry->object_type == static_cast<std::uint8_t>(ObjectType::Stream)) {
      return read_entry_stream(container, *entry);
    }
  }
  return std::nullopt;
}

std::expected<std::vector<CompoundEntryInfo>, CompoundError> list_compound_entries(const CompoundContainer& container) {
  const std::size_t count = directory_entry_count(container);
  std::vector<bool> reached(count, false);
  std::vector<CompoundEntryInfo> entries;
  auto fail = [](std::string message) { return std::unexpected(CompoundError{std::move(message)}); };

  auto root = directory_entry(container, 0);
  if (!root || root->object_type != static_cast<std::uint8_t>(ObjectType::Root)) {
    return fail("compound file has no root entry");
  }
  reached[0] = true;
  entries.push_back({"/", EntryKind::Root, 0, 0});

  // Pending links: an entry index and the path of the storage that holds it.
  struct Pending {
    std::uint32_t index;
    std::size_t parent;  // into `entries`
  };
  std::vector<Pending> stack;
  if (root->child != kNoEntry) stack.push_back({root->child, 0});
  while (!stack.empty()) {
    const Pending link = stack.back();
    stack.pop_back();
    if (link.index >= count) return fail(fmt::format("compound file directory link {} is out of range", link.index));
    if (reached[link.index]) return fail(fmt::format("compound file directory reaches entry {} twice", link.index));
    reached[link.index] = true;
    auto entry = directory_entry(container, link.index);
    EntryKind kind;
    if (entry->object_type == static_cast<std::uint8_t>(ObjectType::Storage)) {
      kind = EntryKind::Storage;
    } else if (entry->object_type == static_cast<std::uint8_t>(ObjectType::Stream)) {
      kind = EntryKind::Stream;
    } else {
      return fail(fmt::format("compound file directory entry {} has object type {}", link.index, entry->object_type));
    }
    const std::string& parent_path = entries[link.parent].path;
    std::string path = parent_path == "/" ? "/" + entry->name : parent_path + "/" + entry->name;
    entries.push_back({std::move(path), kind, kind == EntryKind::Stream ? entry->size : 0, link.index});
    const std::size_t self = entries.size() - 1;
    if (entry->right_sibling != kNoEntry) stack.push_back({entry->right_sibling, link.parent});
    if (entry->left_sibling != kNoEntry) stack.push_back({entry->left_sibling, link.parent});
    if (kind == EntryKind::Storage && entry->child != kNoEntry) stack.push_back({entry->child, self});
  }
  return entries;
}

std::expected<std::vector<std::uint8_t>, CompoundError> read_compound_stream_at_path(
    const CompoundContainer& container, std::string_view path) {
  auto entries = list_compound_entries(container);
  if (!entries) return std::unexpected(std::move(entries.error()));
  for (const auto& info : *entries) {
    if (info.kind == EntryKind::Stream && text::equals_ascii_case_insensitive(info.path, path)) {
      return read_entry_stream(container, *directory_entry(container, info.index));
    }
  }
  return std::unexpected(CompoundError{fmt::format("compound file has no stream {}", path)});
}

}  // namespace platform::cfb
