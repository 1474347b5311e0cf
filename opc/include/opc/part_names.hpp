#pragma once
// Part names: normalisation, the case-blind comparison key, the safety checks
// every name taken from an archive must pass, and the classification of DOCX
// part names by how far the engine supports them.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "opc/package_error.hpp"
#include "platform/text/ascii.hpp"

namespace opc {

// Backslashes become slashes; leading "./" and then leading slashes go.
std::string normalize_part_name(std::string_view name);
// normalize_part_name with ASCII letters lower-cased.
std::string normalize_part_name_key(std::string_view name);
// Refuses unsafe or ambiguous names with UnsafePartName carrying `name` as given.
std::expected<void, PackageError> validate_part_name(std::string_view name);
// Stored (0) and deflate (8) pass; anything else is UnsupportedCompression.
std::expected<void, PackageError> check_part_compression_method(std::string_view part_name, std::uint16_t method);

using platform::text::ascii_lowercase;
using platform::text::equals_ascii_case_insensitive;

enum class PartSupportState : std::uint8_t {
  supported,
  preserved_opaque,
  detected_warning,
  unsupported_blocked,
  missing_required,
};
std::string_view to_string(PartSupportState state);

// True for "_rels/.rels" and names holding "/_rels/" and ending in ".rels",
// compared without ASCII case.
bool is_relationships_part_name(std::string_view name);
// The first part whose name equals `name` without regard to ASCII case, or null.
const PackagePartEntry* find_part_by_name(std::span<const PackagePartEntry> parts, std::string_view name);

// The support state of an existing part; never missing_required.
PartSupportState classify_docx_part_name(std::string_view name);

}  // namespace opc
