// The content checks of the package analysis: the numbering part and the
// numbering references of the main document, simple fields of footers, field
// instructions and their bookmark targets, duplicate bookmark ids, the
// bibliography sources behind citation fields, and the note parts with their
// references, separators and settings. They read source facts only, except
// the bibliography check, which scans a customXml part that has no facts.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "analysis/analysis_checks.hpp"
#include "scan/analysis_text.hpp"
#include "penlark-ooxml/analysis/analysis.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

using analysis_text::quote;
using checks::CheckContext;

constexpr std::string_view kDocumentPart = "word/document.xml";
constexpr std::string_view kNumberingPart = "word/numbering.xml";
constexpr std::string_view kSettingsPart = "word/settings.xml";
constexpr std::string_view kDocumentRelationshipsPart = "word/_rels/document.xml.rels";

bool is_reference_keyword(std::string_view upper) {
  return upper == "REF" || upper == "NOTEREF" || upper == "PAGEREF";
}
bool is_target_keyword(std::string_view upper) { return is_reference_keyword(upper) || upper == "SEQ"; }

// A word that cannot name a bookmark: empty, a switch or a lone asterisk.
bool is_missing_argument(std::string_view word) { return word.empty() || word.starts_with('\\') || word == "*"; }

// Strips quotes and braces, the typographic double quotes included.
std::string_view strip_word(std::string_view word) {
  auto strippable_at_start = [&]() -> std::size_t {
    if (word.empty()) return 0;
    const char c = word.front();
    if (c == '"' || c == '\'' || c == '{' || c == '}') return 1;
    if (word.starts_with("\u201C") || word.starts_with("\u201D")) return 3;
    return 0;
  };
  auto strippable_at_end = [&]() -> std::size_t {
    if (word.empty()) return 0;
    const char c = word.back();
    if (c == '"' || c == '\'' || c == '{' || c == '}') return 1;
    if (word.ends_with("\u201C") || word.ends_with("\u201D")) return 3;
    return 0;
  };
  while (std::size_t n = strippable_at_start()) word.remove_prefix(n);
  while (std::size_t n = strippable_at_end()) word.remove_suffix(n);
  return word;
}

// A switch marker `\*` or `\#` followed by nothing or by a backslash.
bool has_dangling_switch(std::string_view text, std::string_view marker) {
  for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
    const std::size_t next = at + marker.size();
    if (next == text.size() || text[next] == '\\') return true;
  }
  return false;
}

std::string upper(std::string_view word) { return platform::text::ascii_uppercase_copy(word); }

}  // namespace

namespace checks {

std::vector<std::string_view> instruction_words(std::string_view instruction) {
  std::vector<std::string_view> words = analysis_text::split_white_space(instruction);
  for (std::string_view& word : words) word = strip_word(word);
  return words;
}

bool is_malformed_field_instruction(std::string_view instruction) {
  const std::string replaced = replace_predefined_entities(instruction);
  const std::string_view text = analysis_text::trim_white_space(replaced);
  if (text.empty()) return true;
  if (std::ranges::count(text, '"') % 2 != 0) return true;
  if (text.ends_with('\\')) return true;
  if (has_dangling_switch(text, "\\*") || has_dangling_switch(text, "\\#")) return true;
  const std::string again = replace_predefined_entities(text);
  const std::vector<std::string_view> words = instruction_words(again);
  if (words.empty() || !is_target_keyword(upper(words[0]))) return false;
  return words.size() < 2 || is_missing_argument(words[1]);
}

void check_numbering_part(const CheckContext& context) {
  const bool held = std::ranges::any_of(context.parts, [](const opc::PackagePartEntry& part) {
    return platform::text::equals_ascii_case_insensitive(part.name, kNumberingPart);
  });
  const PartSourceFacts* facts = held ? find_part_facts(context.facts, kNumberingPart) : nullptr;
  if (!facts) return;
  if (const auto* invalid = std::get_if<part_facts::InvalidUtf8>(facts)) {
    context.add("numbering-part-invalid-utf8", kNumberingPart,
                fmt::format("numbering part cannot be decoded as UTF-8: {}", invalid->error.describe()));
    return;
  }
  if (const auto* malformed = std::get_if<part_facts::Malformed>(facts)) {
    context.add("numbering-part-malformed-xml", kNumberingPart,
                fmt::format("numbering part cannot be parsed as XML: {}", malformed->message));
    return;
  }
  const SourceFacts& numbering = std::get<part_facts::Parsed>(*facts).facts;

  std::map<std::string_view, const TextSet*> levels_by_abstract;  // a later definition replaces an earlier one
  for (const AbstractNumberingFact& abstract : numbering.abstract_numberings)
    levels_by_abstract.insert_or_assign(abstract.abstract_num_id, &abstract.level_ids);

  TextSet seen_num_ids;
  for (const NumberingInstanceFact& instance : numbering.numbering_instances) {
    if (!seen_num_ids.insert(instance.num_id).second)
      context.add("numbering-definition-duplicate-num-id", kNumberingPart,
                  fmt::format("numbering definition contains duplicate numId {}", instance.num_id));
    if (!instance.abstract_num_id.declared || !instance.abstract_num_id.value) continue;
    const std::string& abstract_id = *instance.abstract_num_id.value;
    auto levels = levels_by_abstract.find(abstract_id);
    if (levels == levels_by_abstract.end()) {
      context.add("numbering-abstract-num-reference-unresolved", kNumberingPart,
                  fmt::format("numbering definition numId {} references missing abstractNumId {}", instance.num_id,
                              abstract_id));
      continue;
    }
    for (const LevelOverrideFact& level : instance.level_overrides) {
      if (!level.ilvl) {
        context.add("numbering-level-override-malformed", kNumberingPart,
                    fmt::format("numbering definition numId {} has level override without numeric ilvl attribute",
                                instance.num_id));
        continue;
      }
      if (!levels->second->contains(*level.ilvl))
        context.add("numbering-level-override-unresolved-ilvl", kNumberingPart,
                    fmt::format("numbering definition numId {} references override ilvl {}, but abstractNumId {} has "
                                "no matching level",
                                instance.num_id, *level.ilvl, abstract_id));
      const DeclaredValue& start = level.start_override;
      if (start.declared && (!start.value || !analysis_text::is_u32_decimal(*start.value)))
        context.add("numbering-level-override-malformed", kNumberingPart,
                    fmt::format("numbering definition numId {} override ilvl {} has non-numeric startOverride",
                                instance.num_id, *level.ilvl));
    }
  }
}

void check_numbering_references(const CheckContext& context) {
  if (!context.main_document || context.main_document->referenced_num_ids.empty()) return;
  const SourceFacts* numbering = find_parsed_facts(context.facts, kNumberingPart);
  TextSet known;
  if (numbering)
    for (const NumberingInstanceFact& instance : numbering->numbering_instances) known.insert(instance.num_id);
  for (const std::string& id : context.main_document->referenced_num_ids) {
    if (id == "0" || known.contains(id)) continue;
    context.add("numbering-reference-unresolved", kDocumentPart,
                fmt::format("paragraph references numbering id {}, but no matching numbering definition is present",
                            id));
  }
}

void check_footer_simple_fields(const CheckContext& context) {
  for (const opc::PackagePartEntry& part : context.parts) {
    if (part.name.size() < 11 || !part.name.starts_with("word/footer") || !part.name.ends_with(".xml")) continue;
    const SourceFacts* facts = find_parsed_facts(context.facts, part.name);
    if (facts && facts->has_simple_field_without_instruction)
      context.add("footer-field-instruction-missing", part.name,
                  "footer simple field <w:fldSimple> is missing non-empty @w:instr");
  }
}

void check_field_instructions(const CheckContext& context) {
  if (!context.main_document) return;
  for (const std::string& instruction : context.main_document->field_instructions)
    if (is_malformed_field_instruction(instruction))
      context.add("field-instruction-malformed", kDocumentPart,
                  fmt::format("field instruction {} appears malformed", quote(instruction)));
}

void check_field_cross_references(const CheckContext& context) {
  if (!context.main_document) return;
  const TextSet& bookmarks = context.main_document->bookmark_names;
  for (const std::string& instruction : context.main_document->field_instructions) {
    const std::string replaced = replace_predefined_entities(instruction);
    const std::vector<std::string_view> words = instruction_words(replaced);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      const std::string keyword = upper(words[i]);
      const std::string_view argument = words[i + 1];
      if (!is_reference_keyword(keyword) || is_missing_argument(argument) || is_target_keyword(upper(argument)))
        continue;
      if (bookmarks.contains(argument)) continue;
      const std::string quoted = quote(argument);
      context.add("field-cross-reference-target-unresolved", kDocumentPart,
                  fmt::format("{} field target {} does not resolve to any <w:bookmarkStart @w:name> in "
                              "word/document.xml",
                              keyword, quoted));
      context.add("field-reference-unresolved", kDocumentPart,
                  fmt::format("{} target {} does not match any bookmarkStart name in the document", keyword, quoted));
    }
  }
}

void check_duplicate_bookmarks(const CheckContext& context) {
  if (!context.main_document) return;
  for (const std::string& id : context.main_document->duplicate_bookmark_ids)
    context.add("bookmark-id-duplicate", kDocumentPart, fmt::format("duplicate bookmarkStart @w:id={} detected", id));
}

void check_bibliography_sources(const CheckContext& context) {
  if (!context.main_document) return;
  const bool cites = std::ranges::any_of(context.main_document->field_instructions, [](const std::string& instruction) {
    const std::string replaced = replace_predefined_entities(instruction);
    const std::vector<std::string_view> words = instruction_words(replaced);
    if (words.empty()) return false;
    const std::string keyword = upper(words[0]);
    return keyword == "CITATION" || keyword == "BIBLIOGRAPHY";
  });
  if (!cites) return;

  // The first part per lower-cased name, built once for every relationship.
  std::unordered_map<std::string, const opc::PackagePartEntry*> parts_by_key;
  for (const opc::PackagePartEntry& part : context.parts)
    parts_by_key.try_emplace(platform::text::ascii_lowercase(part.name), &part);

  // Facts scanned here, per part: many relationships may name one part.
  std::unordered_map<const opc::PackagePartEntry*, PartSourceFacts> scanned;
  for (const opc::PackageRelationship& relationship : context.relationships) {
    if (relationship.relationship_part_name != kDocumentRelationshipsPart ||
        relationship.relationship_type.size() < 10 || !relationship.relationship_type.ends_with("/customXml") ||
        relationship.target_status != opc::RelationshipTargetStatus::InternalPresent || !relationship.resolved_target)
      continue;
    const std::string& target = *relationship.resolved_target;
    auto found = parts_by_key.find(platform::text::ascii_lowercase(target));
    if (found == parts_by_key.end()) continue;
    const PartSourceFacts* facts = find_part_facts(context.facts, target);
    if (!facts) {
      auto [entry, inserted] = scanned.try_emplace(found->second);
      if (inserted) entry->second = compute_part_source_facts(found->second->bytes);
      facts = &entry->second;
    }
    if (std::holds_alternative<part_facts::InvalidUtf8>(*facts)) {
      context.add("bibliography-part-invalid-utf8", target, "bibliography customXml part cannot be decoded as UTF-8");
    } else if (std::holds_alternative<part_facts::Malformed>(*facts)) {
      context.add("bibliography-part-malformed-xml", target, "bibliography customXml part cannot be parsed as XML");
    }
  }
}

void check_notes(const CheckContext& context) {
  if (!context.main_document) return;
  const NotePartSummary footnotes =
      summarise_note_part(context.facts, "word/footnotes.xml", "footnote", context.findings);
  const NotePartSummary endnotes = summarise_note_part(context.facts, "word/endnotes.xml", "endnote", context.findings);
  check_note_references(*context.main_document, "footnoteReference", "footnote", footnotes, context.findings);
  check_note_references(*context.main_document, "endnoteReference", "endnote", endnotes, context.findings);
  check_note_separators("footnote", footnotes, context.findings);
  check_note_separators("endnote", endnotes, context.findings);

  const PartSourceFacts* settings = find_part_facts(context.facts, kSettingsPart);
  if (!settings || std::holds_alternative<part_facts::InvalidUtf8>(*settings)) return;
  if (const auto* malformed = std::get_if<part_facts::Malformed>(settings)) {
    context.add("note-settings-part-malformed-xml", kSettingsPart,
                fmt::format("settings part cannot be parsed while reading note settings: {}", malformed->message));
    return;
  }
  for (const NotePropertiesFact& properties : std::get<part_facts::Parsed>(*settings).facts.note_properties) {
    const NotePartSummary* summary = properties.kind == "footnote" ? &footnotes
                                     : properties.kind == "endnote" ? &endnotes
                                                                    : nullptr;
    if (!summary) continue;
    const std::string_view kind = properties.kind;
    for (const auto& [name, value] : properties.entries) {
      if (name == "numFmt") {
        if (!value || analysis_text::trim_white_space(*value).empty())
          context.add("note-numbering-format-missing", kSettingsPart,
                      fmt::format("{} numbering format entry <w:numFmt> is missing @w:val", kind));
      } else if (name == "numStart") {
        if (!value || !analysis_text::is_positive_i32_decimal(*value))
          context.add("note-numbering-start-invalid", kSettingsPart,
                      fmt::format("{} numbering start must be a positive integer; found {}", kind,
                                  quote(value.value_or(""))));
      } else if (name == kind) {
        if (!value) {
          context.add("note-settings-reference-id-missing", kSettingsPart,
                      fmt::format("{} settings reference <w:{}> is missing @w:id", kind, kind));
        } else if (summary->present && summary->parsed && !summary->ids.contains(*value)) {
          context.add("note-settings-reference-unresolved", kSettingsPart,
                      fmt::format("{} settings reference id {} does not resolve in {}", kind, *value,
                                  summary->part_name));
        }
      }
    }
  }
}

}  // namespace checks

const opc::PackagePartEntry* find_package_entry_ignore_case(std::span<const opc::PackagePartEntry> parts,
                                                       std::string_view name) {
  for (const opc::PackagePartEntry& part : parts)
    if (platform::text::equals_ascii_case_insensitive(part.name, name)) return &part;
  return nullptr;
}

NotePartSummary summarise_note_part(const PartSourceFactsMap& part_source_facts, std::string_view part_name,
                                    std::string_view kind, FindingSet& findings) {
  NotePartSummary summary;
  summary.part_name = part_name;
  const PartSourceFacts* facts = find_part_facts(part_source_facts, part_name);
  if (!facts || std::holds_alternative<part_facts::InvalidUtf8>(*facts)) return summary;
  summary.present = true;
  if (const auto* malformed = std::get_if<part_facts::Malformed>(facts)) {
    record_package_finding(findings, "note-part-malformed-xml", part_name,
                           fmt::format("note package part {} cannot be parsed as XML: {}", part_name,
                                       malformed->message));
    return summary;
  }
  summary.parsed = true;
  const SourceFacts& parsed = std::get<part_facts::Parsed>(*facts).facts;
  auto notes = parsed.notes.find(kind);
  if (notes == parsed.notes.end()) return summary;
  const NoteFacts& note_facts = notes->second;
  if (note_facts.has_note_without_id)
    record_package_finding(findings, "note-id-missing", part_name,
                           fmt::format("note element <{}> is missing required w:id attribute", kind));
  for (const std::string& id : note_facts.duplicate_ids)
    record_package_finding(findings, "note-id-duplicate", part_name, fmt::format("duplicate {} id {} is present", kind, id));
  summary.ids = note_facts.ids;
  summary.has_separator = note_facts.has_separator;
  summary.has_continuation_separator = note_facts.has_continuation_separator;
  return summary;
}

void check_note_references(const SourceFacts& main_document, std::string_view element_name, std::string_view kind,
                           const NotePartSummary& summary, FindingSet& findings) {
  if (!summary.present || !summary.parsed) return;
  auto references = main_document.note_references.find(element_name);
  if (references == main_document.note_references.end()) return;
  for (const std::optional<std::string>& id : references->second) {
    if (!id) {
      record_package_finding(findings, "note-reference-id-missing", kDocumentPart,
                             fmt::format("{} reference element <{}> is missing w:id", kind, element_name));
    } else if (!summary.ids.contains(*id)) {
      record_package_finding(findings, "note-reference-unresolved", kDocumentPart,
                             fmt::format("{} reference id {} does not resolve in {}", kind, *id, summary.part_name));
    }
  }
}

void check_note_separators(std::string_view kind, const NotePartSummary& summary, FindingSet& findings) {
  if (!summary.present || !summary.parsed) return;
  if (!summary.has_separator)
    record_package_finding(findings, "note-separator-missing", summary.part_name,
                           fmt::format("{} part is missing required separator note (w:type=\"separator\")", kind));
  if (!summary.has_continuation_separator)
    record_package_finding(
        findings, "note-continuation-separator-missing", summary.part_name,
        fmt::format("{} part is missing required continuation separator note (w:type=\"continuationSeparator\")", kind));
}

}  // namespace penlark::ooxml
