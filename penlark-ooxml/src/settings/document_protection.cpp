// The protection state reader: settings first (one tree, first
// `documentProtection` only), then every story part's markers paired per
// part by id. Every value is checked before it is kept; the first refusal
// ends the read.

#include "settings/document_protection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "scan/analysis_text.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"  // kWordprocessingMainNamespace
#include "penlark-ooxml/package/docx_package.hpp"
#include "opc/relationships.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"  // owned_text
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
using analysis_text::quote;
using analysis_text::trim_white_space;
using Error = ProtectionTruthError;

constexpr std::string_view kSettingsRelationshipsPart = "word/_rels/document.xml.rels";
constexpr std::string_view kDefaultSettingsPart = "word/settings.xml";

// The first attribute of `element` with that local name, whatever its
// namespace.
std::optional<std::string_view> protection_attribute_by_local_name(const xml::XmlDocument& doc, xml::NodeId element,
                                                                   std::string_view local) {
  if (!doc.is_element(element)) return std::nullopt;
  for (const xml::XmlAttribute& attribute : doc.attributes(element))
    if (attribute.local == local) return attribute.value;
  return std::nullopt;
}

std::optional<std::string_view> marker_attribute_by_local_name(const PermissionMarkerEvent& marker,
                                                               std::string_view local) {
  for (const PermissionMarkerAttribute& attribute : marker.attributes)
    if (attribute.local == local) return attribute.value;
  return std::nullopt;
}

std::optional<std::string_view> marker_main_namespace_attribute(const PermissionMarkerEvent& marker,
                                                                std::string_view local) {
  for (const PermissionMarkerAttribute& attribute : marker.attributes)
    if (attribute.local == local && attribute.namespace_uri == kWordprocessingMainNamespace) return attribute.value;
  return std::nullopt;
}

Error make_invalid_attribute_error(std::string_view part_name, std::string message) {
  return Error::invalid_attribute(std::string(part_name), std::move(message));
}

std::expected<std::optional<bool>, Error> read_boolean_protection_attribute(std::optional<std::string_view> value,
                                                                            std::string_view local,
                                                                            std::string_view part_name) {
  if (!value) return std::nullopt;
  const std::string lowered = platform::text::ascii_lowercase(trim_white_space(*value));
  if (lowered == "1" || lowered == "true" || lowered == "on") return true;
  if (lowered == "0" || lowered == "false" || lowered == "off") return false;
  return std::unexpected(
      make_invalid_attribute_error(part_name, fmt::format("w:{} has non-boolean value {}", local, quote(*value))));
}

// An optional "+" and decimal digits below 2^32, taken untrimmed.
std::optional<std::uint32_t> parse_unsigned_protection_attribute(std::string_view value) {
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (number > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

// Empty and blank values count as absent.
std::expected<std::optional<std::uint32_t>, Error> read_unsigned_protection_attribute(
    std::optional<std::string_view> value, std::string_view local, std::string_view part_name) {
  if (!value || trim_white_space(*value).empty()) return std::nullopt;
  if (auto number = parse_unsigned_protection_attribute(*value)) return *number;
  return std::unexpected(
      make_invalid_attribute_error(part_name, fmt::format("w:{} is not an unsigned integer", local)));
}

std::expected<std::string_view, Error> read_required_permission_id(const PermissionMarkerEvent& marker,
                                                                   std::string_view part_name) {
  const std::optional<std::string_view> id = marker_attribute_by_local_name(marker, "id");
  if (!id || trim_white_space(*id).empty())
    return std::unexpected(make_invalid_attribute_error(part_name, "missing w:id"));
  return *id;
}

// What the settings part says.
struct SettingsProtection {
  std::optional<std::string> edit;
  bool enforcement = false;
  std::optional<bool> formatting;
  model::DocumentProtectionPasswordMetadata password_metadata;
  bool present = false;
};

std::string settings_part_name(const DocxPackage& package) {
  for (const opc::PackageRelationship& relationship : package.relationships()) {
    if (relationship.relationship_part_name != kSettingsRelationshipsPart) continue;
    if (!relationship.relationship_type.ends_with("/settings")) continue;
    return relationship.resolved_target.value_or(std::string(kDefaultSettingsPart));
  }
  return std::string(kDefaultSettingsPart);
}

std::expected<SettingsProtection, Error> read_protection_element(const xml::XmlDocument& doc, xml::NodeId element,
                                                                 std::string_view part) {
  auto attribute = [&](std::string_view local) { return protection_attribute_by_local_name(doc, element, local); };
  SettingsProtection settings;
  settings.present = true;

  if (const auto edit = attribute("edit")) {
    static constexpr std::string_view kAccepted[] = {"none", "forms", "readOnly", "comments", "trackedChanges"};
    if (std::ranges::find(kAccepted, *edit) == std::end(kAccepted))
      return std::unexpected(make_invalid_attribute_error(part, "unsupported w:edit value " + quote(*edit)));
    settings.edit = std::string(*edit);
  }
  auto enforcement = read_boolean_protection_attribute(attribute("enforcement"), "enforcement", part);
  if (!enforcement) return std::unexpected(std::move(enforcement.error()));
  settings.enforcement = enforcement->value_or(false);
  auto formatting = read_boolean_protection_attribute(attribute("formatting"), "formatting", part);
  if (!formatting) return std::unexpected(std::move(formatting.error()));
  settings.formatting = *formatting;

  model::DocumentProtectionPasswordMetadata& metadata = settings.password_metadata;
  auto sid = read_unsigned_protection_attribute(attribute("cryptAlgorithmSid"), "cryptAlgorithmSid", part);
  if (!sid) return std::unexpected(std::move(sid.error()));
  metadata.crypt_algorithm_sid = *sid;
  auto spin = read_unsigned_protection_attribute(attribute("cryptSpinCount"), "cryptSpinCount", part);
  if (!spin) return std::unexpected(std::move(spin.error()));
  metadata.crypt_spin_count = *spin;

  metadata.hash = owned_text(attribute("hash"));
  metadata.salt = owned_text(attribute("salt"));
  metadata.hash_value = owned_text(attribute("hashValue"));
  metadata.salt_value = owned_text(attribute("saltValue"));
  if (metadata.hash.has_value() != metadata.salt.has_value())
    return std::unexpected(make_invalid_attribute_error(part, "w:hash and w:salt must be present together"));
  if (metadata.hash_value.has_value() != metadata.salt_value.has_value())
    return std::unexpected(make_invalid_attribute_error(part, "w:hashValue and w:saltValue must be present together"));

  metadata.crypt_provider_type = owned_text(attribute("cryptProviderType"));
  metadata.crypt_algorithm_class = owned_text(attribute("cryptAlgorithmClass"));
  metadata.crypt_algorithm_type = owned_text(attribute("cryptAlgorithmType"));
  metadata.legacy_password_hash = owned_text(attribute("password"));
  metadata.algorithm_name = owned_text(attribute("algorithmName"));
  return settings;
}

std::expected<SettingsProtection, Error> read_settings_protection(const DocxPackage& package) {
  const std::string name = settings_part_name(package);
  const opc::PackagePartEntry* part = find_package_part_by_name(package, name);
  if (part == nullptr) return SettingsProtection{};
  auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return std::unexpected(Error::invalid_utf8(name));
  auto doc = xml::parse_xml_tree(*text, xml::XmlParseOptions{});
  if (!doc) return std::unexpected(Error::malformed_xml(name, doc.error().describe()));
  // Node ids run in document order.
  for (xml::NodeId node = 0; node < doc->node_count(); ++node) {
    if (doc->is_element(node) && doc->local_name(node) == "documentProtection")
      return read_protection_element(*doc, node, name);
  }
  return SettingsProtection{};
}

bool is_story_part(std::string_view name, std::string_view main_part_name) {
  if (name == main_part_name) return true;
  if (name == "word/footnotes.xml" || name == "word/endnotes.xml" || name == "word/comments.xml") return true;
  return (name.starts_with("word/header") || name.starts_with("word/footer")) && name.ends_with(".xml");
}

bool mentions_permission_markup(std::string_view text) {
  return text.find("permStart") != std::string_view::npos || text.find("permEnd") != std::string_view::npos;
}

// The body index the package already holds, if any; never built here.
const StreamingBodyIndex* held_body_index(const DocxPackage& package) { return package.body_index_slot(); }

// Whether the main part may hold markers: per indexed block when the package
// holds its body index, else anywhere in the text.
bool main_part_may_hold_markers(const DocxPackage& package, std::string_view text) {
  const StreamingBodyIndex* index = held_body_index(package);
  if (index == nullptr) return mentions_permission_markup(text);
  return std::ranges::any_of(index->blocks, [&](const BodyIndexBlock& block) {
    if (block.source_start >= text.size() || block.source_end <= block.source_start) return false;
    const std::uint64_t end = std::min<std::uint64_t>(block.source_end, text.size());
    return mentions_permission_markup(text.substr(block.source_start, end - block.source_start));
  });
}

struct ActiveStart {
  std::optional<std::string> editor_group;
  std::optional<std::string> user;
  std::optional<std::uint32_t> column_first;
  std::optional<std::uint32_t> column_last;
  std::uint64_t ordinal = 0;
  std::string location;
};

// Pairs one part's markers in order; ranges are appended to `truth`.
std::expected<void, Error> pair_part_markers(std::string_view part, std::span<const PermissionMarkerEvent> markers,
                                             ProtectionTruth& truth) {
  std::map<std::string, ActiveStart, std::less<>> active;  // ids by exact bytes
  std::uint64_t ordinal = 0;
  for (const PermissionMarkerEvent& marker : markers) {
    const bool is_start = marker.name == "permStart";
    if (!is_start && marker.name != "permEnd") continue;
    auto id = read_required_permission_id(marker, part);
    if (!id) return std::unexpected(std::move(id.error()));

    if (is_start) {
      if (active.contains(*id))
        return std::unexpected(
            Error::unbalanced_permission_range(std::string(part), "duplicate active w:permStart id " + quote(*id)));
      auto first =
          read_unsigned_protection_attribute(marker_attribute_by_local_name(marker, "colFirst"), "colFirst", part);
      if (!first) return std::unexpected(std::move(first.error()));
      auto last =
          read_unsigned_protection_attribute(marker_attribute_by_local_name(marker, "colLast"), "colLast", part);
      if (!last) return std::unexpected(std::move(last.error()));
      if (first->has_value() != last->has_value())
        return std::unexpected(make_invalid_attribute_error(
            part, fmt::format("permission range {} must pair colFirst and colLast", quote(*id))));
      std::optional<std::string_view> user = marker_main_namespace_attribute(marker, "ed");
      if (!user) user = marker_main_namespace_attribute(marker, "user");
      active.emplace(std::string(*id),
                     ActiveStart{.editor_group = owned_text(marker_attribute_by_local_name(marker, "edGrp")),
                                 .user = owned_text(user),
                                 .column_first = *first,
                                 .column_last = *last,
                                 .ordinal = ++ordinal,
                                 .location = marker.location});
      ++truth.permission_range_start_count;
      continue;
    }

    auto start = active.find(*id);
    if (start == active.end())
      return std::unexpected(
          Error::unbalanced_permission_range(std::string(part), "w:permEnd id " + quote(*id) + " has no active start"));
    ActiveStart opened = std::move(start->second);
    active.erase(start);
    truth.protection.permission_ranges.push_back(model::DocumentPermissionRange{
        .part_name = std::string(part),
        .id = std::string(*id),
        .editor_group = std::move(opened.editor_group),
        .user = std::move(opened.user),
        .column_first = opened.column_first,
        .column_last = opened.column_last,
        .start_ordinal = opened.ordinal,
        .end_ordinal = ++ordinal,
        .start_location = std::move(opened.location),
        .end_location = marker.location,
    });
    ++truth.permission_range_end_count;
  }
  if (!active.empty()) {
    std::string ids;
    for (const auto& [id, start] : active) {  // the map keeps byte order
      if (!ids.empty()) ids += ',';
      ids += id;
    }
    return std::unexpected(Error::unbalanced_permission_range(std::string(part), "missing w:permEnd for ids " + ids));
  }
  return {};
}

std::expected<void, Error> read_story_ranges(const DocxPackage& package,
                                             std::optional<std::span<const PermissionMarkerEvent>> main_part_markers,
                                             ProtectionTruth& truth) {
  const std::string main_part = main_document_part_name(package);
  std::vector<std::string_view> names;
  for (const opc::PackagePartEntry& part : package.parts())
    if (is_story_part(part.name, main_part)) names.push_back(part.name);
  std::ranges::sort(names);
  names.erase(std::ranges::unique(names).begin(), names.end());

  for (const std::string_view name : names) {
    auto text = read_package_part_text(package, name);
    if (!text) continue;  // listed by the package itself, so never missing
    if (!*text) return std::unexpected(Error::invalid_utf8(std::string(name)));

    std::vector<PermissionMarkerEvent> scanned;
    std::span<const PermissionMarkerEvent> markers;
    const bool is_main = name == main_part;
    if (is_main && main_part_markers) {
      markers = *main_part_markers;
    } else if (!is_main || main_part_may_hold_markers(package, **text)) {
      auto scan = scan_part_permission_markers(**text, name, main_part);
      if (!scan) return std::unexpected(Error::malformed_xml(std::string(name), std::move(scan.error().message)));
      scanned = std::move(*scan);
      markers = scanned;
    }
    if (auto paired = pair_part_markers(name, markers, truth); !paired) return paired;
  }
  std::ranges::stable_sort(truth.protection.permission_ranges, [](const auto& a, const auto& b) {
    return std::tie(a.part_name, a.start_ordinal) < std::tie(b.part_name, b.start_ordinal);
  });
  return {};
}

}  // namespace

ProtectionTruthError ProtectionTruthError::invalid_utf8(std::string part) {
  return {ProtectionTruthErrorKind::InvalidUtf8, std::move(part), {}};
}
ProtectionTruthError ProtectionTruthError::malformed_xml(std::string part, std::string message) {
  return {ProtectionTruthErrorKind::MalformedXml, std::move(part), std::move(message)};
}
ProtectionTruthError ProtectionTruthError::invalid_attribute(std::string part, std::string message) {
  return {ProtectionTruthErrorKind::InvalidAttribute, std::move(part), std::move(message)};
}
ProtectionTruthError ProtectionTruthError::unbalanced_permission_range(std::string part, std::string message) {
  return {ProtectionTruthErrorKind::UnbalancedPermissionRange, std::move(part), std::move(message)};
}

std::string ProtectionTruthError::message() const {
  switch (kind) {
    case ProtectionTruthErrorKind::InvalidUtf8:
      return fmt::format("{} is not valid UTF-8 protection truth", part_name);
    case ProtectionTruthErrorKind::MalformedXml:
      return fmt::format("malformed {} protection truth: {}", part_name, detail);
    case ProtectionTruthErrorKind::InvalidAttribute:
      return fmt::format("invalid {} protection attribute: {}", part_name, detail);
    case ProtectionTruthErrorKind::UnbalancedPermissionRange:
      return fmt::format("unbalanced permission range in {}: {}", part_name, detail);
  }
  return fmt::format("malformed {} protection truth: {}", part_name, detail);
}

std::vector<std::string> collect_signature_part_names(std::span<const opc::PackagePartEntry> parts) {
  std::vector<std::string> names;
  for (const opc::PackagePartEntry& part : parts) {
    if (part.name.starts_with("_xmlsignatures/") || part.name.starts_with("package/services/digital-signature/"))
      names.push_back(part.name);
  }
  return names;
}

std::expected<ProtectionTruth, ProtectionTruthError> read_document_protection_state(
    const DocxPackage& package, std::optional<std::span<const PermissionMarkerEvent>> main_part_markers) {
  ProtectionTruth truth;
  truth.signature_part_names = collect_signature_part_names(package.parts());

  auto settings = read_settings_protection(package);
  if (!settings) return std::unexpected(std::move(settings.error()));
  truth.protection.edit = std::move(settings->edit);
  truth.protection.enforcement = settings->enforcement;
  truth.protection.formatting = settings->formatting;
  truth.protection.password_metadata = std::move(settings->password_metadata);
  truth.settings_protection_present = settings->present;

  if (auto ranges = read_story_ranges(package, main_part_markers, truth); !ranges)
    return std::unexpected(std::move(ranges.error()));

  truth.protection.permission_ranges_balanced = true;
  truth.protection.signature_parts_present = !truth.signature_part_names.empty();
  truth.protection.signature_state =
      truth.protection.signature_parts_present ? "signature-present-unmodified" : "not-signed";
  truth.schema = std::string(kDocumentProtectionSchema);
  return truth;
}

std::expected<ProtectionTruth, ProtectionTruthError> read_document_protection_state_of_package(
    const DocxPackage& package) {
  return read_document_protection_state(package, std::nullopt);
}

}  // namespace penlark::ooxml
