// The analysis of an opened package, computed once per package.

#include "penlark-ooxml/analysis/analysis.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace penlark::ooxml {

const PackageAnalysisOutcome& package_analysis(const DocxPackage& package) {
  if (const auto* stored = package.derived().get<PackageAnalysisOutcome>()) return *stored;
  const std::string main_part = main_document_part_name(package);
  PackageAnalysisInput input{
      .inventory = package.inventory(),
      .relationships = package.relationships(),
      .parts = package.parts(),
      .main_document_part_name = main_part,
  };
  // The builder's source pass may already hold the main part's facts.
  if (const SourceFacts* facts = package.main_document_facts_slot()) input.main_document_facts = *facts;
  return package.derived().store(analyse_package(std::move(input)));
}

}  // namespace penlark::ooxml
