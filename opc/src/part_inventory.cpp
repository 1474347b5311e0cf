#include "opc/part_inventory.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

#include "entry_names.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"
#include "platform/zip/zip.hpp"

namespace opc {
namespace {

constexpr std::array<std::string_view, 3> kRequiredParts = {"[Content_Types].xml", "_rels/.rels",
                                                            "word/document.xml"};

std::uint32_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return read_u16(bytes, at) | read_u16(bytes, at + 2) << 16;
}

void add_missing_and_sort(std::vector<PartInventoryEntry>& entries, const EntryNameChecker& names) {
  for (std::string_view required : kRequiredParts) {
    if (names.seen(required)) continue;
    entries.push_back({.name = std::string(required), .missing = true,
                       .support_state = PartSupportState::missing_required});
  }
  std::ranges::sort(entries, {}, &PartInventoryEntry::name);
}

}  // namespace

std::span<const std::string_view> required_part_names() { return kRequiredParts; }

std::expected<void, PackageError> check_zip_duplicate_part_names(std::span<const std::uint8_t> archive) {
  const std::size_t length = archive.size();
  if (length < 22) return {};
  static constexpr std::uint8_t kEndSignature[] = {0x50, 0x4B, 0x05, 0x06};
  std::size_t lowest = length > 65557 ? length - 65557 : 0;
  std::optional<std::size_t> end_record;
  for (std::size_t at = length - 22 + 1; at-- > lowest;) {
    if (std::memcmp(archive.data() + at, kEndSignature, 4) == 0) {
      end_record = at;
      break;
    }
  }
  if (!end_record) return {};
  std::uint32_t entry_count = read_u16(archive, *end_record + 10);
  std::uint32_t directory_size = read_u32(archive, *end_record + 12);
  std::uint32_t directory_offset = read_u32(archive, *end_record + 16);
  if (entry_count == 0xFFFF || directory_size == 0xFFFFFFFFu || directory_offset == 0xFFFFFFFFu) {
    return std::unexpected(PackageError::unpack_limit_exceeded(
        kArchivePartName, "Zip64 packages are unsupported at the bounded duplicate-part boundary"));
  }
  if (std::uint64_t{directory_offset} + 46 > length) return {};

  static constexpr std::uint8_t kHeaderSignature[] = {0x50, 0x4B, 0x01, 0x02};
  std::unordered_set<std::string> keys;
  std::size_t at = directory_offset;
  while (length - at >= 46 && std::memcmp(archive.data() + at, kHeaderSignature, 4) == 0) {
    std::size_t name_length = read_u16(archive, at + 28);
    std::size_t extra_length = read_u16(archive, at + 30);
    std::size_t comment_length = read_u16(archive, at + 32);
    if (name_length > length - at - 46) break;
    std::string_view name = platform::text::as_text(archive.subspan(at + 46, name_length));
    if (platform::text::validate_utf8(name) && !name.ends_with('/')) {
      std::string key = normalize_part_name_key(name);
      if (!key.empty() && !keys.insert(std::move(key)).second)
        return std::unexpected(PackageError::duplicate_part_name(normalize_part_name(name)));
    }
    std::size_t step = 46 + name_length + extra_length + comment_length;
    if (step > length - at) break;
    at += step;
  }
  return {};
}

std::expected<std::vector<PartInventoryEntry>, PackageError> inventory_package_archive(
    std::span<const std::uint8_t> archive) {
  auto zip = platform::zip::ZipArchive::open(archive);
  if (!zip) return std::unexpected(PackageError::zip(zip.error().message));
  std::vector<PartInventoryEntry> entries;
  entries.reserve(zip->entries().size() + kRequiredParts.size());
  EntryNameChecker names;
  for (const platform::zip::ZipEntry& entry : zip->entries()) {
    if (entry.is_directory()) continue;
    auto name = names.check(entry);
    if (!name) return std::unexpected(name.error());
    PartSupportState state = classify_docx_part_name(*name);
    entries.push_back({.compressed_size = entry.compressed_size,
                       .uncompressed_size = entry.uncompressed_size,
                       .name = std::move(*name),
                       .crc32 = entry.crc32,
                       .support_state = state});
  }
  add_missing_and_sort(entries, names);
  return entries;
}

std::expected<std::vector<PartInventoryEntry>, PackageError> inventory_package_parts(
    std::span<const PackagePartEntry> parts) {
  std::vector<PartInventoryEntry> entries;
  entries.reserve(parts.size() + kRequiredParts.size());
  EntryNameChecker names;
  for (const PackagePartEntry& part : parts) {
    platform::zip::ZipEntry entry;
    entry.raw_name = part.name;
    entry.method = static_cast<std::uint16_t>(part.compression);
    auto name = names.check(entry);
    if (!name) return std::unexpected(name.error());
    PartSupportState state = classify_docx_part_name(*name);
    entries.push_back({.uncompressed_size = part.bytes.size(), .name = std::move(*name), .support_state = state});
  }
  add_missing_and_sort(entries, names);
  return entries;
}

std::optional<std::string> lookup_part_content_type(std::span<const PackagePartEntry> parts,
                                                    std::string_view part_name) {
  auto types = std::ranges::find_if(parts, [](const PackagePartEntry& part) {
    return part.name.size() == 19 && equals_ascii_case_insensitive(part.name, "[Content_Types].xml");
  });
  if (types == parts.end()) return std::nullopt;
  auto text = platform::text::validate_utf8(types->bytes);
  if (!text) return std::nullopt;
  auto tree = platform::xml::parse_xml_tree(*text);
  if (!tree) return std::nullopt;

  std::string_view bare = part_name;
  while (bare.starts_with('/')) bare.remove_prefix(1);
  std::string target(1, '/');
  target.append(bare);
  const platform::xml::NodeId end = tree->subtree_end(tree->document());
  for (platform::xml::NodeId node = 0; node < end; ++node) {
    if (!tree->is_element(node) || tree->local_name(node) != "Override") continue;
    if (tree->attribute(node, "PartName") != std::string_view(target)) continue;
    if (auto type = tree->attribute(node, "ContentType")) return std::string(*type);
  }
  std::size_t dot = part_name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view extension = part_name.substr(dot + 1);
  for (platform::xml::NodeId node = 0; node < end; ++node) {
    if (!tree->is_element(node) || tree->local_name(node) != "Default") continue;
    auto declared = tree->attribute(node, "Extension");
    if (!declared || !equals_ascii_case_insensitive(*declared, extension)) continue;
    if (auto type = tree->attribute(node, "ContentType")) return std::string(*type);
  }
  return std::nullopt;
}

}  // namespace opc
