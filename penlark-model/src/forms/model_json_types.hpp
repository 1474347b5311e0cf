#pragma once
// The types that have JSON forms, listed once for the translation units that
// instantiate the writers and readers of canonical_json.hpp: X(T) for each.

#include <vector>

#include "penlark-model/records/canonical_document.hpp"

#define PENLARK_MODEL_JSON_TYPES(X) \
  X(penlark::model::CanonicalDocument) \
  X(penlark::model::DocumentBody) \
  X(penlark::model::DocumentBlock) \
  X(penlark::model::DocumentParagraph) \
  X(penlark::model::DocumentTable) \
  X(penlark::model::DocumentUnsupportedBlock) \
  X(penlark::model::DocumentRun) \
  X(penlark::model::DocumentRunDirectFormat) \
  X(penlark::model::DocumentRunTextBorder) \
  X(penlark::model::DocumentPositionalTab) \
  X(penlark::model::DocumentStyleRef) \
  X(penlark::model::DocumentNumberingRef) \
  X(penlark::model::DocumentNoteReference) \
  X(penlark::model::DocumentParagraphMarkFormat) \
  X(penlark::model::TabStop) \
  X(penlark::model::DocumentTableRow) \
  X(penlark::model::DocumentTableCell) \
  X(penlark::model::DocumentTableCellBorder) \
  X(penlark::model::DocumentTableCellMargins) \
  X(penlark::model::DocumentTableFloatingPlacement) \
  X(penlark::model::DocumentTableConditionalFormatting) \
  X(penlark::model::DocumentTableStyleLook) \
  X(penlark::model::DocumentTableGridModel) \
  X(penlark::model::DocumentTableGridColumn) \
  X(penlark::model::DocumentSection) \
  X(penlark::model::SectionReference) \
  X(penlark::model::DocumentPageBorder) \
  X(penlark::model::DocumentNoteProperties) \
  X(penlark::model::DocumentHeader) \
  X(penlark::model::DocumentFooter) \
  X(penlark::model::DocumentNote) \
  X(penlark::model::DocumentComment) \
  X(penlark::model::DocumentTrackedChange) \
  X(penlark::model::DocumentObject) \
  X(penlark::model::DocumentDrawingTextboxParagraph) \
  X(penlark::model::DocumentDrawingTextboxTextSpan) \
  X(penlark::model::DocumentDrawingTextboxTable) \
  X(penlark::model::DocumentDrawingTextboxTableRow) \
  X(penlark::model::DocumentDrawingTextboxTableCell) \
  X(penlark::model::DocumentField) \
  X(penlark::model::DocumentStyleDefinition) \
  X(penlark::model::NumberingDefinition) \
  X(penlark::model::NumberingLevelDefinition) \
  X(penlark::model::DocumentProtection) \
  X(penlark::model::DocumentProtectionPasswordMetadata) \
  X(penlark::model::DocumentPermissionRange) \
  X(penlark::model::DocumentBibliography) \
  X(penlark::model::DocumentBibliographySource) \
  X(penlark::model::DocumentSupportMarker) \
  X(penlark::model::DocumentDesign) \
  X(penlark::model::DocumentWatermark) \
  X(std::vector<penlark::model::DocumentSupportMarker>) \
  X(std::vector<penlark::model::DocumentTableCellBorder>)
