#pragma once
// The root of the canonical document model and its document-wide records:
// design and watermarks, protection with its password metadata and permission
// ranges, and the bibliography summary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/definitions.hpp"
#include "penlark-model/records/objects.hpp"
#include "penlark-model/records/sections.hpp"
#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/stories.hpp"

namespace penlark::model {

// A text or picture watermark held in a header part.
struct DocumentWatermark {
  std::string watermark_kind;
  std::string header_part_name;
  std::optional<std::string> text;
  std::optional<std::string> font_family;
  std::optional<std::uint32_t> font_size_points;
  std::optional<std::string> color_rgb;
  std::optional<std::uint8_t> transparency_percent;
  std::optional<std::string> orientation;
  std::optional<std::string> relationship_id;
  std::optional<std::string> media_part_name;
  std::optional<std::uint32_t> scale_percent;
  std::optional<bool> washout;

  bool operator==(const DocumentWatermark&) const = default;
};

// Document-wide design choices.
struct DocumentDesign {
  std::optional<std::string> style_set_name;
  std::optional<std::string> theme_name;
  std::optional<std::string> color_scheme_name;
  std::optional<std::string> font_scheme_name;
  std::optional<std::string> effect_scheme_name;
  std::optional<std::string> paragraph_spacing_kind;
  std::optional<std::string> page_background_color_rgb;
  std::optional<std::uint32_t> compatibility_mode;
  std::optional<std::string> default_run_font_family;
  std::optional<std::uint32_t> default_run_size_half_points;
  std::optional<std::string> automatic_color_rgb;
  std::vector<DocumentWatermark> watermarks;

  bool operator==(const DocumentDesign&) const = default;
};

// The password hash attributes of the protection settings, exactly as read;
// nothing here is decoded or checked.
struct DocumentProtectionPasswordMetadata {
  std::optional<std::string> crypt_provider_type;
  std::optional<std::string> crypt_algorithm_class;
  std::optional<std::string> crypt_algorithm_type;
  std::optional<std::uint32_t> crypt_algorithm_sid;
  std::optional<std::uint32_t> crypt_spin_count;
  std::optional<std::string> hash;
  std::optional<std::string> salt;
  std::optional<std::string> legacy_password_hash;
  std::optional<std::string> algorithm_name;
  std::optional<std::string> hash_value;
  std::optional<std::string> salt_value;

  bool operator==(const DocumentProtectionPasswordMetadata&) const = default;
};

// An editable range of a protected document.
struct DocumentPermissionRange {
  std::string part_name;
  std::string id;
  std::optional<std::string> editor_group;
  std::optional<std::string> user;
  std::optional<std::uint32_t> column_first;
  std::optional<std::uint32_t> column_last;
  std::uint64_t start_ordinal = 0;
  std::uint64_t end_ordinal = 0;
  std::string start_location;
  std::string end_location;

  bool operator==(const DocumentPermissionRange&) const = default;
};

// The document's protection state.
struct DocumentProtection {
  std::optional<std::string> edit;
  bool enforcement = false;
  std::optional<bool> formatting;
  // Always present, possibly with every field absent.
  DocumentProtectionPasswordMetadata password_metadata;
  std::vector<DocumentPermissionRange> permission_ranges;
  bool permission_ranges_balanced = false;
  bool signature_parts_present = false;
  std::string signature_state;

  bool operator==(const DocumentProtection&) const = default;
};

// One citation source.
struct DocumentBibliographySource {
  std::uint64_t source_index = 0;
  std::string part_name;
  std::optional<std::string> tag;
  std::optional<std::string> source_type;
  std::optional<std::string> title;
  std::optional<std::string> year;
  std::optional<std::string> author_text;

  bool operator==(const DocumentBibliographySource&) const = default;
};

// The bibliography summary.
struct DocumentBibliography {
  std::optional<std::string> selected_style;
  // As read; never derived from `sources`.
  std::uint64_t source_count = 0;
  std::vector<std::string> source_part_names;
  std::vector<DocumentBibliographySource> sources;

  bool operator==(const DocumentBibliography&) const = default;
};

// Identification texts that assembly puts into every document.
inline constexpr std::string_view kModelVersion = "penlark-d1-document-model-v1";
inline constexpr std::string_view kStageId = "D1";
inline constexpr std::string_view kStageName = "Document Model Substrate";
inline constexpr std::string_view kWordCountSource =
    "penlark-word-like-body-visible-result-numbering-structural-glyph-run-count-v6";

// The root of the canonical document model. Counts are set by assembly and
// written as stored.
struct CanonicalDocument {
  // Identification: kModelVersion, kStageId and kStageName, set by assembly.
  std::string model_version;
  std::string stage_id;
  std::string stage_name;

  // Summary counts.
  std::uint64_t block_count = 0;
  std::uint64_t paragraph_count = 0;
  std::uint64_t run_count = 0;
  std::uint64_t section_count = 0;
  std::uint64_t table_count = 0;
  std::uint64_t table_row_count = 0;
  std::uint64_t table_cell_count = 0;
  std::uint64_t body_word_count = 0;
  // kWordCountSource, set by assembly.
  std::string word_count_source;
  std::uint64_t header_count = 0;
  std::uint64_t footer_count = 0;
  std::uint64_t footnote_count = 0;
  std::uint64_t endnote_count = 0;
  std::uint64_t field_count = 0;
  std::uint64_t comment_count = 0;
  std::uint64_t tracked_change_count = 0;
  std::uint64_t object_count = 0;
  std::uint64_t style_definition_count = 0;
  std::uint64_t numbering_definition_count = 0;
  std::uint64_t support_marker_count = 0;

  // Document-wide records.
  std::optional<DocumentProtection> document_protection;
  std::optional<std::string> document_language;
  // Not written in any JSON form; the reader of the JSON form still accepts it.
  std::optional<std::string> document_default_language;
  DocumentDesign document_design;

  // Stories and the records beside them.
  DocumentBody body;
  std::vector<DocumentSection> sections;
  std::vector<DocumentHeader> headers;
  std::vector<DocumentFooter> footers;
  std::vector<DocumentNote> footnotes;
  std::vector<DocumentNote> endnotes;
  std::optional<DocumentNoteProperties> footnote_properties;
  std::optional<DocumentNoteProperties> endnote_properties;
  std::optional<DocumentBibliography> bibliography;
  std::vector<DocumentField> fields;
  std::vector<DocumentComment> comments;
  std::vector<DocumentTrackedChange> tracked_changes;
  std::vector<DocumentObject> objects;
  std::vector<DocumentStyleDefinition> style_definitions;
  std::vector<NumberingDefinition> numbering_definitions;

  std::vector<DocumentSupportMarker> support_markers;

  bool operator==(const CanonicalDocument&) const = default;
};

}  // namespace penlark::model
