// Protection metadata of the settings part and permission ranges of the
// main document part.

#include "inspect/protection_metadata.hpp"

#include <fmt/format.h>

#include <set>

#include "core/cli_text.hpp"
#include "platform/text/ascii.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::cli {
namespace {

using platform::xml::kNoNode;
using platform::xml::NodeId;
using platform::xml::XmlDocument;

constexpr std::string_view kWordprocessingNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The first attribute of that local name, in any namespace or none.
std::optional<std::string_view> attribute_by_local_name(const XmlDocument& document, NodeId element,
                                                        std::string_view local) {
  for (const auto attribute : document.attributes(element)) {
    if (attribute.local == local) return attribute.value;
  }
  return std::nullopt;
}

std::optional<std::string> owned(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  return std::string(*value);
}

}  // namespace

bool parse_protection_flag(std::string_view value) {
  const std::string folded = platform::text::ascii_lowercase(text::trim_white_space(value));
  return folded == "true" || folded == "on" || folded == "1";
}

std::expected<SettingsProtectionRecord, std::string> read_settings_protection(std::string_view settings_text) {
  auto document = platform::xml::parse_xml_tree(settings_text);
  if (!document) {
    return std::unexpected(
        fmt::format("word/settings.xml malformed while reading protection: {}", document.error().describe()));
  }
  NodeId element = kNoNode;
  for (NodeId node = 0; node < document->node_count() && element == kNoNode; ++node) {
    if (document->is_element(node) && document->local_name(node) == "documentProtection") element = node;
  }
  SettingsProtectionRecord record;
  if (element == kNoNode) return record;
  auto has = [&](std::string_view local) { return attribute_by_local_name(*document, element, local).has_value(); };
  const bool salt = has("salt"), hash = has("hash"), salt_value = has("saltValue"), hash_value = has("hashValue");
  const bool password = has("password");
  if (salt != hash) return std::unexpected("word/settings.xml protection metadata requires w:hash and w:salt together");
  if (salt_value != hash_value) {
    return std::unexpected("word/settings.xml protection metadata requires w:hashValue and w:saltValue together");
  }
  std::vector<std::string_view> kinds;
  if (hash && salt) kinds.push_back("legacy-hash-salt");
  if (hash_value && salt_value) kinds.push_back("hash-value-salt-value");
  if (password) kinds.push_back("legacy-password-hash");

  record.present = true;
  record.part_name = "word/settings.xml";
  record.edit = owned(attribute_by_local_name(*document, element, "edit"));
  if (auto value = attribute_by_local_name(*document, element, "enforcement")) {
    record.enforcement = parse_protection_flag(*value);
  }
  if (auto value = attribute_by_local_name(*document, element, "formatting")) {
    record.formatting = parse_protection_flag(*value);
  }
  record.crypt_provider_type = owned(attribute_by_local_name(*document, element, "cryptProviderType"));
  record.crypt_algorithm_class = owned(attribute_by_local_name(*document, element, "cryptAlgorithmClass"));
  record.crypt_algorithm_type = owned(attribute_by_local_name(*document, element, "cryptAlgorithmType"));
  record.crypt_algorithm_sid = owned(attribute_by_local_name(*document, element, "cryptAlgorithmSid"));
  record.salt_present = salt || salt_value;
  record.hash_present = hash || hash_value;
  record.legacy_salt_present = salt;
  record.legacy_hash_present = hash;
  record.salt_value_present = salt_value;
  record.hash_value_present = hash_value;
  record.legacy_password_hash_present = password;
  record.password_metadata_present = !kinds.empty();
  if (!kinds.empty()) {
    std::string joined;
    for (const std::string_view kind : kinds) {
      if (!joined.empty()) joined += '+';
      joined += kind;
    }
    record.password_metadata_kind = std::move(joined);
  }
  record.raw_attribute_count = document->attributes(element).size();
  return record;
}

std::expected<std::vector<PermissionRangeRecord>, std::string> read_permission_ranges(std::string_view document_text) {
  auto document = platform::xml::parse_xml_tree(document_text);
  if (!document) {
    return std::unexpected(
        fmt::format("word/document.xml malformed while reading permissions: {}", document.error().describe()));
  }
  std::set<std::string, std::less<>> end_ids;
  for (NodeId node = 0; node < document->node_count(); ++node) {
    if (!document->is_element(node) || document->local_name(node) != "permEnd") continue;
    if (auto id = attribute_by_local_name(*document, node, "id")) end_ids.emplace(*id);
  }
  std::vector<PermissionRangeRecord> ranges;
  for (NodeId node = 0; node < document->node_count(); ++node) {
    if (!document->is_element(node) || document->local_name(node) != "permStart") continue;
    PermissionRangeRecord record;
    record.index = ranges.size() + 1;
    record.location = fmt::format("word/document.xml:permStart[{}]", ranges.size());
    record.id = owned(attribute_by_local_name(*document, node, "id"));
    record.editor_group = owned(attribute_by_local_name(*document, node, "edGrp"));
    record.user = owned(document->attribute(node, kWordprocessingNamespace, "ed"));
    if (!record.user) record.user = owned(document->attribute(node, kWordprocessingNamespace, "user"));
    record.column_first = owned(attribute_by_local_name(*document, node, "colFirst"));
    record.column_last = owned(attribute_by_local_name(*document, node, "colLast"));
    record.matching_end_present = record.id && end_ids.contains(*record.id);
    ranges.push_back(std::move(record));
  }
  return ranges;
}

std::expected<std::uint64_t, std::string> count_permission_range_ends(std::string_view document_text) {
  auto document = platform::xml::parse_xml_tree(document_text);
  if (!document) {
    return std::unexpected(
        fmt::format("word/document.xml malformed while counting permission ends: {}", document.error().describe()));
  }
  std::uint64_t count = 0;
  for (NodeId node = 0; node < document->node_count(); ++node) {
    count += document->is_element(node) && document->local_name(node) == "permEnd";
  }
  return count;
}

}  // namespace penlark::cli
