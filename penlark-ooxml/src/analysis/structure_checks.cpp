// The structure checks of the package analysis and the order in which every
// check runs: required parts, relationship targets, content types and their
// overrides, the main document's relationships part, the findings carried
// over from the main document, the section header and footer references and
// external targets. The content checks live in numbering_field_note_checks.
// Lookups that a hostile package could repeat are indexed once per call.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "analysis/analysis_checks.hpp"
#include "scan/analysis_text.hpp"
#include "penlark-ooxml/analysis/analysis.hpp"

namespace penlark::ooxml {
namespace {

using checks::CheckContext;

constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
constexpr std::string_view kDocumentPart = "word/document.xml";
constexpr std::string_view kDocumentRelationshipsPart = "word/_rels/document.xml.rels";
constexpr std::string_view kHeaderRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
constexpr std::string_view kFooterRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
constexpr std::array<std::string_view, 4> kMainDocumentContentTypes{
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
};
constexpr std::array<std::string_view, 1> kStylesContentType{
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"};
constexpr std::array<std::string_view, 1> kNumberingContentType{
    "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"};
constexpr std::array<std::string_view, 1> kHeaderContentType{
    "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"};
constexpr std::array<std::string_view, 1> kFooterContentType{
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"};

std::string relationship_location(const opc::PackageRelationship& relationship) {
  return relationship.relationship_part_name + "#" + relationship.relationship_id;
}

const opc::PartInventoryEntry* first_inventory_entry(std::span<const opc::PartInventoryEntry> inventory, std::string_view name) {
  for (const opc::PartInventoryEntry& entry : inventory)
    if (entry.name == name) return &entry;
  return nullptr;
}

bool is_present(const opc::PartInventoryEntry* entry) { return entry && !entry->missing; }

// At least 11 bytes, starting with `prefix` and ending with ".xml".
bool is_story_part_name(std::string_view name, std::string_view prefix) {
  return name.size() >= 11 && name.starts_with(prefix) && name.ends_with(".xml");
}

void check_required_parts(const CheckContext& context) {
  for (const opc::PartInventoryEntry& entry : context.inventory)
    if (entry.missing) context.add("missing-required-part", entry.name, "required OOXML package part is missing");
}

void check_relationship_targets(const CheckContext& context) {
  for (const opc::PackageRelationship& relationship : context.relationships) {
    if (relationship.target_status == opc::RelationshipTargetStatus::InternalMissing) {
      context.add("relationship-target-missing", relationship_location(relationship),
                  fmt::format("internal relationship target {} resolves to missing package part {}",
                              relationship.target, relationship.resolved_target.value_or("<unresolved>")));
    } else if (relationship.target_status == opc::RelationshipTargetStatus::Invalid) {
      context.add("relationship-target-invalid", relationship_location(relationship),
                  fmt::format("internal relationship target {} cannot be resolved safely", relationship.target));
    }
  }
}

void check_content_types(const CheckContext& context) {
  const bool held = std::ranges::any_of(context.parts, [](const opc::PackagePartEntry& part) {
    return platform::text::equals_ascii_case_insensitive(part.name, kContentTypesPart);
  });
  const PartSourceFacts* facts = held ? find_part_facts(context.facts, kContentTypesPart) : nullptr;
  if (!facts) return;
  if (std::holds_alternative<part_facts::InvalidUtf8>(*facts)) {
    context.add("content-types-invalid-utf8", kContentTypesPart, "[Content_Types].xml cannot be decoded as UTF-8");
    return;
  }
  if (std::holds_alternative<part_facts::Malformed>(*facts)) {
    context.add("content-types-malformed-xml", kContentTypesPart, "[Content_Types].xml cannot be parsed as XML");
    return;
  }
  const SourceFacts& types = std::get<part_facts::Parsed>(*facts).facts;
  auto require = [&](std::string_view part_name, std::span<const std::string_view> allowed) {
    if (!has_required_content_type_override(types, part_name, allowed))
      context.add("content-type-override-missing", kContentTypesPart,
                  fmt::format("present package part {} is missing its required content type override", part_name));
  };
  const std::pair<std::string_view, std::span<const std::string_view>> required[] = {
      {context.main_document_part_name, kMainDocumentContentTypes},
      {"word/styles.xml", kStylesContentType},
      {"word/numbering.xml", kNumberingContentType},
  };
  for (const auto& [part_name, allowed] : required)
    if (is_present(first_inventory_entry(context.inventory, part_name))) require(part_name, allowed);
  for (const opc::PartInventoryEntry& entry : context.inventory) {
    if (entry.missing) continue;
    if (is_story_part_name(entry.name, "word/header")) require(entry.name, kHeaderContentType);
    if (is_story_part_name(entry.name, "word/footer")) require(entry.name, kFooterContentType);
  }
}

void check_main_document_relationships_part(const CheckContext& context) {
  const std::string_view main = context.main_document_part_name;
  if (!is_present(first_inventory_entry(context.inventory, main))) return;
  const std::size_t slash = main.rfind('/');
  const std::string expected = slash == std::string_view::npos
                                   ? fmt::format("_rels/{}.rels", main)
                                   : fmt::format("{}/_rels/{}.rels", main.substr(0, slash), main.substr(slash + 1));
  if (!is_present(first_inventory_entry(context.inventory, expected)))
    context.add("document-relationships-part-missing", expected,
                "main document relationships part is absent from the package");
}

void check_carried_findings(const CheckContext& context) {
  if (!context.main_document) return;
  for (const SourceFinding& finding : context.main_document->findings) context.findings.insert(finding);
  copy_note_restart_findings(context.main_document->findings, context.findings);
}

void check_section_references(const CheckContext& context) {
  if (!context.main_document || context.main_document->header_footer_references.empty()) return;
  // The first relationship of the main document's relationships part per id.
  std::unordered_map<std::string_view, const opc::PackageRelationship*> by_id;
  for (const opc::PackageRelationship& relationship : context.relationships)
    if (relationship.relationship_part_name == kDocumentRelationshipsPart)
      by_id.try_emplace(relationship.relationship_id, &relationship);

  for (const auto& [element, id] : context.main_document->header_footer_references) {
    std::string_view kind, type, prefix;
    if (element == "headerReference") {
      kind = "header", type = kHeaderRelationshipType, prefix = "word/header";
    } else if (element == "footerReference") {
      kind = "footer", type = kFooterRelationshipType, prefix = "word/footer";
    } else {
      continue;
    }
    if (!id) {
      context.add(fmt::format("section-{}-reference-malformed", kind), kDocumentPart,
                  fmt::format("{} reference is missing @r:id", kind));
      continue;
    }
    auto found = by_id.find(*id);
    if (found == by_id.end()) {
      context.add(fmt::format("section-{}-reference-relationship-missing", kind), kDocumentPart,
                  fmt::format("{} reference {} is missing from {}", kind, *id, kDocumentRelationshipsPart));
      continue;
    }
    const opc::PackageRelationship& relationship = *found->second;
    const std::string location = fmt::format("{}#{}", kDocumentRelationshipsPart, *id);
    const std::optional<std::string_view> resolved =
        relationship.resolved_target ? std::optional<std::string_view>(*relationship.resolved_target) : std::nullopt;
    if (relationship.relationship_type != type) {
      context.add(fmt::format("section-{}-reference-type-mismatch", kind), location,
                  fmt::format("{} reference {} points to unexpected relationship type {}", kind, *id,
                              relationship.relationship_type));
    } else if (relationship.target_status != opc::RelationshipTargetStatus::InternalPresent) {
      context.add(fmt::format("section-{}-reference-unresolved", kind), location,
                  fmt::format("{} reference {} resolves to {} with status {}", kind, *id,
                              analysis_text::quote_option(resolved), to_string(relationship.target_status)));
    } else if (!resolved || !is_story_part_name(*resolved, prefix)) {
      context.add(fmt::format("section-{}-reference-target-kind-mismatch", kind), location,
                  fmt::format("{} reference {} resolves to unexpected package part {}", kind, *id,
                              analysis_text::quote_option(resolved)));
    }
  }
}

void check_external_targets(const CheckContext& context) {
  for (const opc::PackageRelationship& relationship : context.relationships) {
    if (relationship.target_mode != opc::RelationshipTargetMode::External) continue;
    if (checks::is_well_formed_external_target(relationship.target)) continue;
    context.add("external-target-malformed", relationship_location(relationship),
                fmt::format("external relationship target {} is not a well-formed URI-like target",
                            analysis_text::quote(relationship.target)));
  }
}

}  // namespace

namespace checks {

bool is_well_formed_external_target(std::string_view target) {
  const std::string_view trimmed = analysis_text::trim_white_space(target);
  if (trimmed.empty()) return false;
  for (std::size_t pos = 0; pos < trimmed.size();) {
    analysis_text::Scalar scalar = analysis_text::scalar_at(trimmed, pos);
    const char32_t c = scalar.value;
    if (c == ' ' || c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c == '"' || c == '<' || c == '>' || c == '^' || c == '{' || c == '|' || c == '}') return false;
    pos += scalar.length;
  }
  const std::string_view head = trimmed.substr(0, trimmed.find_first_of("#/?"));
  const std::size_t colon = head.find(':');
  if (colon == std::string_view::npos) return true;
  const std::string_view scheme = head.substr(0, colon);
  auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (scheme.empty() || !is_letter(scheme[0])) return false;
  return std::ranges::all_of(scheme, [&](char c) {
    return is_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace checks

bool has_required_content_type_override(const SourceFacts& content_types, std::string_view part_name,
                                        std::span<const std::string_view> allowed) {
  std::string slashed(1, '/');
  slashed += part_name;
  const auto& overrides = content_types.content_type_overrides;
  for (auto at = overrides.lower_bound({slashed, std::string()}); at != overrides.end() && at->first == slashed; ++at)
    if (std::ranges::find(allowed, std::string_view(at->second)) != allowed.end()) return true;
  return false;
}

std::string_view resolve_main_document_part_name(std::span<const opc::PackageRelationship> relationships,
                                                 std::span<const opc::PartInventoryEntry> inventory) {
  std::optional<std::unordered_set<std::string>> present;  // lower-cased, built on the first candidate
  for (const opc::PackageRelationship& relationship : relationships) {
    if (relationship.relationship_part_name != "_rels/.rels" ||
        !relationship.relationship_type.ends_with("/officeDocument") || !relationship.resolved_target)
      continue;
    if (!present) {
      present.emplace();
      for (const opc::PartInventoryEntry& entry : inventory)
        if (!entry.missing) present->insert(platform::text::ascii_lowercase(entry.name));
    }
    if (present->contains(platform::text::ascii_lowercase(*relationship.resolved_target)))
      return *relationship.resolved_target;
  }
  return kDocumentPart;
}

void check_package_consistency(std::span<const opc::PartInventoryEntry> inventory,
                               std::span<const opc::PackageRelationship> relationships,
                               std::span<const opc::PackagePartEntry> parts, const PartSourceFactsMap& part_source_facts,
                               FindingSet& findings) {
  const std::string_view main = resolve_main_document_part_name(relationships, inventory);
  const CheckContext context{
      .inventory = inventory,
      .relationships = relationships,
      .parts = parts,
      .facts = part_source_facts,
      .main_document_part_name = main,
      .main_document = find_parsed_facts(part_source_facts, main),
      .findings = findings,
  };
  check_required_parts(context);
  check_relationship_targets(context);
  check_content_types(context);
  check_main_document_relationships_part(context);
  checks::check_numbering_part(context);
  checks::check_numbering_references(context);
  check_carried_findings(context);
  check_section_references(context);
  checks::check_footer_simple_fields(context);
  checks::check_field_instructions(context);
  checks::check_field_cross_references(context);
  checks::check_duplicate_bookmarks(context);
  checks::check_bibliography_sources(context);
  check_external_targets(context);
  checks::check_notes(context);
}

}  // namespace penlark::ooxml
