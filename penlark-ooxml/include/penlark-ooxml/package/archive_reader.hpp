#pragma once
// The reading steps every DOCX opener runs on archive bytes, in order: the
// compressed-size limit, the compound-file refusal, the raw duplicate-name
// scan, the archive digest, the inventory, the bounded part reading and the
// relationship parts. The first failure ends the read.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "opc/package_error.hpp"
#include "opc/part_inventory.hpp"
#include "opc/relationships.hpp"

namespace penlark::ooxml {

struct DocxArchive {
  std::vector<opc::PartInventoryEntry> inventory;
  std::vector<opc::PackagePartEntry> parts;  // sorted by name
  std::vector<opc::PackageRelationship> relationships;
  std::string archive_digest;  // SHA-256 of the archive bytes, lowercase hex
};

// True for bytes that begin with the compound-file signature.
bool has_compound_file_signature(std::span<const std::uint8_t> bytes);

std::expected<DocxArchive, opc::PackageError> read_docx_archive(std::span<const std::uint8_t> bytes,
                                                           const opc::UnpackLimits& limits = {});

}  // namespace penlark::ooxml
