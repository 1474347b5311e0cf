#include "penlark-ooxml/package/archive_reader.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "opc/package_parts.hpp"
#include "platform/hash/hash.hpp"

namespace penlark::ooxml {

bool has_compound_file_signature(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return bytes.size() >= 8 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

std::expected<DocxArchive, opc::PackageError> read_docx_archive(std::span<const std::uint8_t> bytes,
                                                           const opc::UnpackLimits& limits) {
  if (bytes.size() > limits.max_compressed_bytes) {
    return std::unexpected(opc::PackageError::unpack_limit_exceeded(
        opc::kArchivePartName, fmt::format("compressed package exceeds the limit of {} bytes", limits.max_compressed_bytes)));
  }
  // Encrypted packages are compound files; they open only with a password.
  if (has_compound_file_signature(bytes)) return std::unexpected(opc::PackageError::of(opc::PackageErrorKind::PasswordRequired));
  if (auto unique = opc::check_zip_duplicate_part_names(bytes); !unique) return std::unexpected(unique.error());

  DocxArchive archive;
  archive.archive_digest = platform::hash::sha256_hex(bytes);
  auto inventory = opc::inventory_package_archive(bytes);
  if (!inventory) return std::unexpected(inventory.error());
  archive.inventory = std::move(*inventory);
  auto parts = opc::read_package_parts_bounded(bytes, limits);
  if (!parts) return std::unexpected(parts.error());
  archive.parts = std::move(*parts);
  auto relationships = opc::read_relationship_parts_bounded(bytes, archive.inventory, limits.max_part_bytes);
  if (!relationships) return std::unexpected(relationships.error());
  archive.relationships = std::move(*relationships);
  return archive;
}

}  // namespace penlark::ooxml
