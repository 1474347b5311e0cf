#include "opc/relationships.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"
#include "platform/zip/zip.hpp"

namespace opc {
namespace {

using platform::xml::NodeId;
using platform::xml::XmlDocument;

// Keys of the parts that exist, for InternalPresent versus InternalMissing.
class PresentParts {
 public:
  explicit PresentParts(std::span<const PartInventoryEntry> inventory) {
    keys_.reserve(inventory.size());
    for (const PartInventoryEntry& entry : inventory)
      if (!entry.missing) keys_.insert(ascii_lowercase(entry.name));
  }
  bool contains(std::string_view name) const { return keys_.contains(ascii_lowercase(name)); }

 private:
  std::unordered_set<std::string> keys_;
};

PackageError malformed(std::string_view part_name, std::string message) {
  return PackageError::malformed_relationship_part(std::string(part_name), std::move(message));
}

std::expected<std::string, PackageError> require_relationship_attribute(std::string_view part_name,
                                                                        const XmlDocument& tree, NodeId element,
                                                                        std::string_view attribute) {
  auto value = tree.attribute(element, attribute);
  if (!value || value->empty())
    return std::unexpected(malformed(part_name, fmt::format("relationship entry is missing required attribute {}", attribute)));
  return std::string(*value);
}

// The part name an internal target resolves to, or nothing when it cannot be
// resolved to a safe name.
std::optional<std::string> resolve_internal_target(std::string_view owner, std::string_view target) {
  std::string_view t = target.substr(0, target.find('#'));
  if (t.empty() || t.find_first_of("?\\") != std::string_view::npos) return std::nullopt;
  std::string_view bare = t;
  while (bare.starts_with('/')) bare.remove_prefix(1);
  if (bare.substr(0, bare.find('/')).find(':') != std::string_view::npos) return std::nullopt;

  std::vector<std::string_view> segments;
  if (!t.starts_with('/') && owner != "/") {
    std::size_t start = 0;
    for (std::size_t slash; (slash = owner.find('/', start)) != std::string_view::npos; start = slash + 1)
      segments.push_back(owner.substr(start, slash - start));
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = t.find('/', start);
    std::string_view segment = t.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (segments.empty()) return std::nullopt;
  std::string joined;
  for (std::string_view segment : segments) {
    if (!joined.empty()) joined.push_back('/');
    joined.append(segment);
  }
  std::string name = normalize_part_name(joined);
  if (!validate_part_name(name)) return std::nullopt;
  return name;
}

std::expected<void, PackageError> parse_relationships(std::string_view part_name, std::string_view owner,
                                                      std::span<const std::uint8_t> bytes, const PresentParts& present,
                                                      std::vector<PackageRelationship>& out) {
  auto text = platform::text::validate_utf8(bytes);
  if (!text)
    return std::unexpected(malformed(part_name, "unable to decode relationship XML as UTF-8: " + text.error().describe()));
  auto tree = platform::xml::parse_xml_tree(*text);
  if (!tree) return std::unexpected(malformed(part_name, tree.error().describe()));
  NodeId root = tree->root_element();
  std::string_view root_namespace = tree->namespace_uri(root);
  if (tree->local_name(root) != "Relationships" ||
      (!root_namespace.empty() && root_namespace != kOpcRelationshipsNamespace))
    return std::unexpected(malformed(part_name, "relationship root has the wrong local name or namespace"));

  const NodeId end = tree->subtree_end(tree->document());
  std::vector<NodeId> relationships;
  for (NodeId node = 0; node < end; ++node) {
    if (!tree->is_element(node) || tree->local_name(node) != "Relationship") continue;
    if (tree->namespace_uri(node) != root_namespace)
      return std::unexpected(malformed(part_name, "Relationship element uses a confusing non-OPC namespace"));
    if (node > root && node < tree->subtree_end(root)) relationships.push_back(node);
  }
  for (NodeId node : relationships) {
    PackageRelationship record;
    record.relationship_part_name = part_name;
    record.owner_part_name = owner;
    auto mode = tree->attribute(node, "TargetMode");
    for (auto [field, name] : {std::pair{&record.relationship_id, "Id"}, std::pair{&record.relationship_type, "Type"},
                               std::pair{&record.target, "Target"}}) {
      // An external target may be an empty URI reference: emptied hyperlinks
      // are saved that way, and refusing them would lose the document.
      if (field == &record.target && mode == "External") {
        if (auto target = tree->attribute(node, name)) {
          *field = std::string(*target);
          continue;
        }
      }
      auto value = require_relationship_attribute(part_name, *tree, node, name);
      if (!value) return std::unexpected(value.error());
      *field = std::move(*value);
    }
    if (!mode || *mode == "Internal") {
      record.target_mode = RelationshipTargetMode::Internal;
      record.resolved_target = resolve_internal_target(owner, record.target);
      if (!record.resolved_target) {
        record.target_status = RelationshipTargetStatus::Invalid;
      } else {
        record.target_status = present.contains(*record.resolved_target) ? RelationshipTargetStatus::InternalPresent
                                                                         : RelationshipTargetStatus::InternalMissing;
      }
    } else if (*mode == "External") {
      record.target_mode = RelationshipTargetMode::External;
      record.target_status = RelationshipTargetStatus::External;
    } else {
      return std::unexpected(malformed(part_name, fmt::format("unsupported TargetMode value {}", *mode)));
    }
    out.push_back(std::move(record));
  }
  return {};
}

std::uint64_t saturating_increment(std::uint64_t value) { return value == UINT64_MAX ? value : value + 1; }

}  // namespace

std::expected<void, PackageError> parse_relationships_part(std::string_view relationship_part_name,
                                                           std::string_view owner_part_name,
                                                           std::span<const std::uint8_t> bytes,
                                                           std::span<const PartInventoryEntry> inventory,
                                                           std::vector<PackageRelationship>& out) {
  return parse_relationships(relationship_part_name, owner_part_name, bytes, PresentParts(inventory), out);
}

std::expected<std::vector<PackageRelationship>, PackageError> read_relationship_parts_bounded(
    std::span<const std::uint8_t> archive, std::span<const PartInventoryEntry> inventory,
    std::uint64_t per_part_limit) {
  auto zip = platform::zip::ZipArchive::open(archive);
  if (!zip) return std::unexpected(PackageError::zip(zip.error().message));
  PresentParts present(inventory);
  std::vector<PackageRelationship> relationships;
  const auto& entries = zip->entries();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const platform::zip::ZipEntry& entry = entries[index];
    if (entry.is_directory()) continue;
    std::string name = normalize_part_name(platform::text::decode_utf8_lossy(platform::text::as_bytes(entry.raw_name)));
    auto owner = owner_of_relationships_part(name);
    if (!owner) continue;
    auto reader = zip->open_entry(index);
    if (!reader) return std::unexpected(PackageError::zip(reader.error().message));
    if (entry.uncompressed_size > per_part_limit) {
      return std::unexpected(PackageError::unpack_limit_exceeded(
          name, fmt::format("relationship part declares {} bytes, per-part limit is {}", entry.uncompressed_size,
                            per_part_limit)));
    }
    auto bytes = reader->read_capped(saturating_increment(per_part_limit));
    if (!bytes) return std::unexpected(PackageError::io(bytes.error().message));
    if (bytes->size() > per_part_limit) {
      return std::unexpected(PackageError::unpack_limit_exceeded(
          name, fmt::format("relationship part inflates past the per-part limit of {} bytes", per_part_limit)));
    }
    if (auto parsed = parse_relationships(name, *owner, *bytes, present, relationships); !parsed)
      return std::unexpected(parsed.error());
  }
  std::ranges::sort(relationships, [](const PackageRelationship& a, const PackageRelationship& b) {
    return std::tie(a.relationship_part_name, a.relationship_id, a.target, a.relationship_type) <
           std::tie(b.relationship_part_name, b.relationship_id, b.target, b.relationship_type);
  });
  return relationships;
}

std::optional<std::string> owner_of_relationships_part(std::string_view part_name) {
  if (!is_relationships_part_name(part_name)) return std::nullopt;
  return derive_source_part_of_rels_part(part_name);
}

std::optional<std::string> derive_source_part_of_rels_part(std::string_view part_name) {
  if (equals_ascii_case_insensitive(part_name, "_rels/.rels")) return std::string("/");
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = part_name.find('/', start);
    segments.push_back(part_name.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (segments.size() < 2) return std::nullopt;
  std::string_view folder = segments[segments.size() - 2];
  std::string_view file = segments.back();
  if (!equals_ascii_case_insensitive(folder, "_rels") || file.size() <= 5 ||
      !equals_ascii_case_insensitive(file.substr(file.size() - 5), ".rels"))
    return std::nullopt;
  std::string_view owner_file = file.substr(0, file.size() - 5);
  if (segments.size() == 2) return std::string(owner_file);
  std::string owner;
  for (std::size_t i = 0; i + 2 < segments.size(); ++i) {
    if (i > 0) owner.push_back('/');
    owner.append(segments[i]);
  }
  owner.push_back('/');
  owner.append(owner_file);
  return owner;
}

const PackageRelationship* find_relationship_in_rels_part(std::span<const PackageRelationship> relationships,
                                                          std::string_view relationship_part_name,
                                                          std::string_view relationship_id) {
  for (const PackageRelationship& relationship : relationships)
    if (relationship.relationship_part_name == relationship_part_name &&
        relationship.relationship_id == relationship_id)
      return &relationship;
  return nullptr;
}

std::string_view to_string(RelationshipTargetMode mode) {
  return mode == RelationshipTargetMode::Internal ? "Internal" : "External";
}

std::string_view to_string(RelationshipTargetStatus status) {
  switch (status) {
    case RelationshipTargetStatus::InternalPresent: return "InternalPresent";
    case RelationshipTargetStatus::InternalMissing: return "InternalMissing";
    case RelationshipTargetStatus::External: return "External";
    case RelationshipTargetStatus::Invalid: return "Invalid";
  }
  return {};
}

}  // namespace opc
