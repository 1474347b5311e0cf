#pragma once
// The package checks, split by what they look at: structure (structure_checks)
// and content (numbering_field_note_checks). check_package_consistency runs
// them in order over one shared context.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/analysis/analysis.hpp"

namespace penlark::ooxml::checks {

struct CheckContext {
  std::span<const opc::PartInventoryEntry> inventory;
  std::span<const opc::PackageRelationship> relationships;
  std::span<const opc::PackagePartEntry> parts;
  const PartSourceFactsMap& facts;
  std::string_view main_document_part_name;
  const SourceFacts* main_document;  // null unless the main document facts are parsed
  FindingSet& findings;

  void add(std::string_view code, std::string_view part, std::string_view message) const {
    record_package_finding(findings, code, part, message);
  }
};

void check_numbering_part(const CheckContext& context);
void check_numbering_references(const CheckContext& context);
void check_footer_simple_fields(const CheckContext& context);
void check_field_instructions(const CheckContext& context);
void check_field_cross_references(const CheckContext& context);
void check_duplicate_bookmarks(const CheckContext& context);
void check_bibliography_sources(const CheckContext& context);
void check_notes(const CheckContext& context);

// The words of a field instruction: pieces between runs of white space, each
// stripped at both ends of quotes and braces (a word can end up empty).
std::vector<std::string_view> instruction_words(std::string_view instruction);
bool is_malformed_field_instruction(std::string_view instruction);
bool is_well_formed_external_target(std::string_view target);

}  // namespace penlark::ooxml::checks
