#pragma once
// Relationship parts: one flat list of every relationship of a package, each
// target resolved against the part that owns it and checked against the part
// inventory. An unresolvable target is kept with status Invalid, not refused.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "opc/part_inventory.hpp"

namespace opc {

inline constexpr std::string_view kOpcRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

enum class RelationshipTargetMode : std::uint8_t { Internal, External };
enum class RelationshipTargetStatus : std::uint8_t { InternalPresent, InternalMissing, External, Invalid };

struct PackageRelationship {
  std::string relationship_part_name;
  std::string owner_part_name;  // "/" for the package root
  std::string relationship_id;
  std::string relationship_type;
  std::string target;  // as written
  std::optional<std::string> resolved_target;
  RelationshipTargetMode target_mode = RelationshipTargetMode::Internal;
  RelationshipTargetStatus target_status = RelationshipTargetStatus::Invalid;

  bool operator==(const PackageRelationship&) const = default;
};

// Every relationships part of the archive, each read under `per_part_limit`,
// sorted by part name, Id, target and type.
std::expected<std::vector<PackageRelationship>, PackageError> read_relationship_parts_bounded(
    std::span<const std::uint8_t> archive, std::span<const PartInventoryEntry> inventory,
    std::uint64_t per_part_limit);

// Appends the relationships of one part in document order. On failure the
// records appended before it stay in `out`.
std::expected<void, PackageError> parse_relationships_part(std::string_view relationship_part_name,
                                                           std::string_view owner_part_name,
                                                           std::span<const std::uint8_t> bytes,
                                                           std::span<const PartInventoryEntry> inventory,
                                                           std::vector<PackageRelationship>& out);

// "_rels/.rels" gives "/"; "word/_rels/document.xml.rels" gives
// "word/document.xml"; other names give nothing.
std::optional<std::string> derive_source_part_of_rels_part(std::string_view part_name);
// The owner of a part that every package opener reads as relationships: one
// named as `is_relationships_part_name` requires, whose owner derives.
std::optional<std::string> owner_of_relationships_part(std::string_view part_name);

const PackageRelationship* find_relationship_in_rels_part(std::span<const PackageRelationship> relationships,
                                                          std::string_view relationship_part_name,
                                                          std::string_view relationship_id);

std::string_view to_string(RelationshipTargetMode mode);
std::string_view to_string(RelationshipTargetStatus status);

}  // namespace opc
