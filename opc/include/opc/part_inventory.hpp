#pragma once
// The archive-level view of a package before anything is inflated: the raw
// directory scan that refuses Zip64 archives and colliding part names, the part
// inventory with each part's support state, and content-type lookup.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "opc/part_names.hpp"

namespace opc {

struct PartInventoryEntry {
  std::optional<std::uint64_t> compressed_size;
  std::optional<std::uint64_t> uncompressed_size;
  std::string name;  // normalised
  std::optional<std::uint32_t> crc32;
  bool missing = false;  // added for a required part the package lacks
  PartSupportState support_state = PartSupportState::supported;

  bool operator==(const PartInventoryEntry&) const = default;
};

// "[Content_Types].xml", "_rels/.rels", "word/document.xml".
std::span<const std::string_view> required_part_names();

// Scans the central directory of raw archive bytes, trusting nothing but
// bounds: refuses Zip64 end records and two names with equal keys. Malformed
// directories pass; the ZIP reader reports them later.
std::expected<void, PackageError> check_zip_duplicate_part_names(std::span<const std::uint8_t> archive);

// The inventory of a ZIP archive from its directory, sorted by name, with
// entries added for missing required parts. Nothing is inflated.
std::expected<std::vector<PartInventoryEntry>, PackageError> inventory_package_archive(
    std::span<const std::uint8_t> archive);
// The same inventory from parts already in memory.
std::expected<std::vector<PartInventoryEntry>, PackageError> inventory_package_parts(
    std::span<const PackagePartEntry> parts);

// The content type of `part_name` from "[Content_Types].xml": an Override
// matched exactly, else a Default matched by extension without case. Any
// problem with the content types part gives nothing.
std::optional<std::string> lookup_part_content_type(std::span<const PackagePartEntry> parts,
                                                    std::string_view part_name);

}  // namespace opc
