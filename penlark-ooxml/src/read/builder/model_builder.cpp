// The canonical document builder: the stages from the main part to the
// assembled document. Each stage either fills the build context or the
// document's parts; the first failing stage ends the build and nothing of
// it survives.

#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "settings/settings_notes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <variant>

#include "penlark-model/census/assembly.hpp"
#include "penlark-model/census/document_statistics.hpp"
#include "penlark-ooxml/read/builder/body_numbering_index.hpp"
#include "read/fields/bookmark_names.hpp"
#include "read/section/section_reader.hpp"
#include "read/stories/stories.hpp"
#include "settings/document_protection.hpp"
#include "read/fields/field_inventory.hpp"
#include "styles/numbering_definitions.hpp"
#include "penlark-ooxml/styles/numbering_index.hpp"
#include "package/package_part_text.hpp"
#include "settings/settings_statistics.hpp"
#include "styles/styles_definitions.hpp"
#include "styles/styles_part.hpp"
#include "styles/styles_table_styles.hpp"
#include "styles/theme_colour_map.hpp"
#include "penlark-ooxml/settings/track_revisions_state.hpp"
#include "xml/value_rules.hpp"
#include "xml/xml_lookups.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/lexical.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentSupportMarker;
using platform::xml::NodeId;
using platform::xml::XmlDocument;

constexpr std::string_view kDefaultMainPart = "word/document.xml";
constexpr std::string_view kSettingsPart = "word/settings.xml";

// What the body is read from: the block records, the sections and the page
// background. In the reads other than `Full`, the blocks may be borrowed
// from an index the package already holds.
struct BodySource {
  std::vector<BodyIndexBlock> own_blocks;
  std::optional<StreamingBodyIndex> own_index;
  const StreamingBodyIndex* package_index = nullptr;
  std::vector<model::DocumentSection> sections;
  std::optional<std::string> background_color;
  std::optional<model::DocumentProtection> protection;  // read in `Full` only

  std::span<const BodyIndexBlock> blocks() const {
    if (package_index != nullptr) return package_index->blocks;
    if (own_index) return own_index->blocks;
    return own_blocks;
  }
};

// What a protection state that cannot be established stands for: read-only
// and enforced, so nothing is edited on a guess.
model::DocumentProtection unreadable_protection() {
  return model::DocumentProtection{
      .edit = "readOnly",
      .enforcement = true,
      .formatting = false,
      .password_metadata = {},
      .permission_ranges = {},
      .permission_ranges_balanced = false,
      .signature_parts_present = false,
      .signature_state = "not-signed",
  };
}

// The package's protection, given the main part's markers from the source
// pass; absent when neither the settings nor any story part declare any.
std::optional<model::DocumentProtection> read_model_protection(const DocxPackage& package,
                                                               std::span<const PermissionMarkerEvent> main_markers) {
  auto truth = read_document_protection_state(package, main_markers);
  if (!truth) return unreadable_protection();
  if (!truth->settings_protection_present && truth->protection.permission_ranges.empty()) return std::nullopt;
  return std::move(truth->protection);
}

std::expected<BodySource, DocumentModelError> read_full_body_source(const DocxPackage& package,
                                                                    const PartReadContext& part,
                                                                    std::string_view main_text,
                                                                    const std::string& main_part,
                                                                    ModelBuildContext& context) {
  auto pass = build_body_source_index(part, main_text, main_part, context);
  if (!pass) return std::unexpected(std::move(pass.error()));
  // Fields whose result spans paragraphs are the builder's to record; the
  // paragraph reader skips them by their keys.
  for (MultiParagraphField& field : pass->multi_paragraph_fields)
    record_document_field({.instruction_text = std::move(field.instruction),
                           .result_text = std::move(field.result_text),
                           .paragraph_index = field.placement_block_index,
                           .paragraph_location = field.location,
                           .source = kFieldSourceMultiParagraph},
                          context);
  std::optional<model::DocumentProtection> protection = read_model_protection(package, pass->scan.permission_markers);
  // The scan's facts of the main part serve the package analysis later.
  package.store_main_document_facts(std::move(pass->scan.facts));
  BodySource source;
  source.own_blocks = std::move(pass->blocks);
  source.sections = std::move(pass->sections);
  source.background_color = std::move(pass->background_color);
  source.protection = std::move(protection);
  return source;
}

std::expected<BodySource, DocumentModelError> read_indexed_body_source(const DocxPackage& package,
                                                                       const PartReadContext& part,
                                                                       std::string_view main_text,
                                                                       const model::CanonicalDocument* reference,
                                                                       ModelBuildContext& context) {
  BodySource source;
  // The block numbering index's copy, else the package's own body index.
  if (const BodyNumberingIndex* bundle = package.derived().get<BodyNumberingIndex>())
    source.package_index = bundle->body_index.get();
  if (source.package_index == nullptr) source.package_index = package.body_index_slot();
  if (source.package_index == nullptr) {
    // Built for this read only: the package's slot is not ours to fill.
    auto built = build_streaming_body_index(main_text);
    if (!built) return std::unexpected(std::move(built.error()));
    source.own_index.emplace(std::move(*built));
  }
  const StreamingBodyIndex* index = source.package_index ? source.package_index : &*source.own_index;
  source.background_color = index->background_color;
  if (reference != nullptr) {
    source.sections = reference->sections;
  } else {
    auto sections = read_index_sections(part, main_text, *index, context);
    if (!sections) return std::unexpected(std::move(sections.error()));
    source.sections = std::move(*sections);
  }
  return source;
}

// The first main-namespace evenAndOddHeaders element of a settings part,
// whatever prefix binds the namespace, read as an on/off value by the
// track-revisions rule.
bool even_and_odd_headers_enabled(std::string_view settings) {
  std::optional<bool> enabled;
  auto scanned = platform::xml::stream_xml_events(
      settings, platform::xml::XmlLimits{}, [&enabled](const platform::xml::XmlStreamEvent& event) {
        const auto* start = std::get_if<platform::xml::stream_event::StartElement>(&event);
        if (enabled || !start || start->name.local != "evenAndOddHeaders" ||
            !is_wordprocessing_main_namespace(start->name.namespace_uri))
          return;
        const auto value = std::ranges::find(start->attributes, "val", &platform::xml::XmlStreamAttribute::local);
        if (value == start->attributes.end() || value->value.empty()) {
          enabled = true;
          return;
        }
        const std::string lowered = platform::text::ascii_lowercase(value->value);
        enabled = lowered != "false" && lowered != "off" && lowered != "0";
      });
  return scanned && enabled.value_or(false);
}

void append_even_and_odd_headers_marker(const DocxPackage& package, std::vector<DocumentSupportMarker>& markers) {
  const opc::PackagePartEntry* settings = nullptr;
  for (const opc::PackagePartEntry& entry : package.parts()) {
    if (platform::text::equals_ascii_case_insensitive(entry.name, kSettingsPart)) {
      settings = &entry;
      break;
    }
  }
  if (settings == nullptr) return;
  auto text = platform::text::validate_utf8(settings->bytes);
  if (!text || !even_and_odd_headers_enabled(*text)) return;
  markers.push_back({"even-and-odd-headers-enabled", std::string(kSettingsPart),
                     "DOCX w:evenAndOddHeaders state is enabled"});
}

// The language of the styles part's run defaults, when usable.
std::optional<std::string> read_styles_default_language(const StylesPartTree* styles) {
  if (styles == nullptr) return std::nullopt;
  const XmlDocument& doc = styles->document;
  NodeId node = doc.root_element();
  for (std::string_view name : {"docDefaults", "rPrDefault", "rPr", "lang"}) {
    node = find_child_element(doc, node, name);
    if (node == platform::xml::kNoNode) return std::nullopt;
  }
  const std::optional<std::string_view> value = get_attr_by_local_name(doc, node, "val");
  if (!value) return std::nullopt;
  return model::normalize_language_tag(*value);
}

void sort_document_lists(ModelBuildContext& context, std::vector<DocumentSupportMarker>& markers) {
  std::ranges::stable_sort(context.tracked_changes, [](const auto& a, const auto& b) {
    return compare_natural_order(a.location, b.location) < 0;
  });
  std::ranges::stable_sort(context.objects, [](const model::DocumentObject& a, const model::DocumentObject& b) {
    return a.source_location.value_or(std::string()) < b.source_location.value_or(std::string());
  });
  std::ranges::stable_sort(markers, [](const DocumentSupportMarker& a, const DocumentSupportMarker& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  });
}

void apply_style_lookups(StyleInheritanceLookups lookups, ModelBuildContext& context) {
  // Runs name character styles; the paragraph styles' run formats have no
  // reader yet.
  context.style_run_formats = std::move(lookups.character_style_run_formats);
  for (auto& [id, justification] : lookups.paragraph_style_justification)
    context.paragraph_style_alignment.insert_or_assign(id, std::move(justification));
  context.paragraph_style_shading = std::move(lookups.paragraph_style_shading);
}

}  // namespace

DocumentModelError make_part_error(std::string message) {
  return DocumentModelError::part_unparsable(std::string(kDefaultMainPart), std::move(message));
}

std::expected<model::CanonicalDocument, DocumentModelError> read_canonical_document_from_docx(
    const DocxPackage& package, const CanonicalReadOptions& options, const model::CanonicalDocument* reference) {
  // 1. Main part.
  const std::string main_part = main_document_part_name(package);
  auto main_text_or = require_package_part_text(package, main_part);
  if (!main_text_or) return std::unexpected(std::move(main_text_or.error()));
  const std::string_view main_text = *main_text_or;

  // 2. Context.
  ModelBuildContext context;
  const PartReadContext part{.part_name = main_part,
                             .parts = package.parts(),
                             .relationships = package.relationships(),
                             .xml11 = platform::xml::xml_text_declares_version_1_1(main_text)};
  const bool full = options.mode == CanonicalReadMode::Full;

  // 3. Body source.
  auto body = full ? read_full_body_source(package, part, main_text, main_part, context)
                   : read_indexed_body_source(package, part, main_text, reference, context);
  if (!body) return std::unexpected(std::move(body.error()));
  // Move positions reach the block readers through each block's own pairs.
  context.move_revision_ids.clear();

  // 4. Theme colours.
  context.theme_colors = read_theme_color_map(package.parts(), package.relationships());

  // 5. Styles part.
  const std::optional<StylesPartTree> styles = read_styles_part_tree(package.parts(), package.relationships());
  if (styles) {
    ResolvedTableStyles table_styles = read_resolved_table_styles(styles->document, context.theme_colors);
    context.table_styles = std::move(table_styles.table_styles);
    context.default_table_style_id = std::move(table_styles.default_table_style_id);
    StyleInheritanceLookups lookups;
    read_paragraph_style_borders(styles->document, context.theme_colors, lookups);
    context.default_paragraph_style_id = std::move(lookups.default_paragraph_style_id);
    context.paragraph_style_borders = std::move(lookups.paragraph_style_borders);
  }

  // 6. Document support markers.
  // A full read starts them with the settings' statistics markers.
  std::vector<DocumentSupportMarker> markers;
  if (full) markers = read_settings_statistics_markers(package.parts(), package.relationships());
  const TrackRevisionsStateRecord track_revisions = read_track_revisions_state(package.parts());
  markers.push_back(model::build_track_revisions_marker(track_revisions.track_revisions_enabled,
                                                        track_revisions.source_part));
  append_even_and_odd_headers_marker(package, markers);

  // 7. Definitions.
  auto style_reading = read_styles_part_definitions(package.parts(), styles ? &*styles : nullptr);
  if (!style_reading) return std::unexpected(std::move(style_reading.error()));
  auto numbering_reading = read_numbering_part_definitions(package.parts());
  if (!numbering_reading) return std::unexpected(std::move(numbering_reading.error()));
  std::vector<model::DocumentStyleDefinition> style_definitions = std::move(style_reading->style_definitions);
  std::vector<model::NumberingDefinition> numbering_definitions =
      std::move(numbering_reading->numbering_definitions);
  context.numbering_definitions = numbering_definitions;
  std::ranges::move(style_reading->support_markers, std::back_inserter(markers));
  std::ranges::move(numbering_reading->support_markers, std::back_inserter(markers));

  // 8. Style numbering.
  context.paragraph_style_numbering =
      build_style_numbering_map(styles ? &styles->document : nullptr, style_definitions);

  // 9. Style lookups.
  if (styles) {
    StyleInheritanceLookups lookups;
    read_style_format_lookups(styles->document, context.theme_colors, lookups);
    apply_style_lookups(std::move(lookups), context);
  }

  // 10. Body blocks.
  std::vector<model::DocumentBlock> blocks;
  BodyChunkReaders readers;
  readers.read_scoped_table = [&](const BodyIndexBlock& table, ModelBuildContext& build) {
    return read_scoped_table(table, main_text, package, build);
  };
  if (auto read = read_body_chunks(part, main_text, body->blocks(), options, readers, context, blocks); !read)
    return std::unexpected(std::move(read.error()));

  // 11. Stories and assembly.
  std::vector<model::DocumentSection> sections = std::move(body->sections);
  mark_implicit_header_footer_inheritance(sections);
  auto headers = read_header_stories(sections, package, context, markers);
  if (!headers) return std::unexpected(std::move(headers.error()));
  auto footers = read_footer_stories(sections, package, context, markers);
  if (!footers) return std::unexpected(std::move(footers.error()));
  auto footnote_properties =
      read_settings_note_properties(package.parts(), package.relationships(), "footnotePr", "footnote");
  if (!footnote_properties) return std::unexpected(std::move(footnote_properties.error()));
  auto endnote_properties =
      read_settings_note_properties(package.parts(), package.relationships(), "endnotePr", "endnote");
  if (!endnote_properties) return std::unexpected(std::move(endnote_properties.error()));
  auto footnotes = read_footnote_stories(package, context);
  if (!footnotes) return std::unexpected(std::move(footnotes.error()));
  auto endnotes = read_endnote_stories(package, context);
  if (!endnotes) return std::unexpected(std::move(endnotes.error()));
  auto comments = read_comments(package, context);
  if (!comments) return std::unexpected(std::move(comments.error()));
  sort_document_lists(context, markers);

  model::CanonicalDocument document = model::assemble_canonical_document({
      .document_protection = std::move(body->protection),
      .document_default_language = read_styles_default_language(styles ? &*styles : nullptr),
      .document_design = {.page_background_color_rgb = body->background_color},
      .body = {.blocks = std::move(blocks)},
      .sections = std::move(sections),
      .headers = std::move(*headers),
      .footers = std::move(*footers),
      .footnotes = std::move(*footnotes),
      .endnotes = std::move(*endnotes),
      .footnote_properties = std::move(*footnote_properties),
      .endnote_properties = std::move(*endnote_properties),
      .fields = std::move(context.fields),
      .comments = std::move(*comments),
      .tracked_changes = std::move(context.tracked_changes),
      .objects = std::move(context.objects),
      .style_definitions = std::move(style_definitions),
      .numbering_definitions = std::move(numbering_definitions),
      .support_markers = std::move(markers),
  });
  document.document_language = model::derive_document_language(document);
  name_bookmark_ends(document);
  return document;
}

std::expected<model::CanonicalDocument, DocumentModelError> read_canonical_document_default(
    const DocxPackage& package) {
  return read_canonical_document_from_docx(package, CanonicalReadOptions{});
}

std::expected<model::CanonicalDocument, DocumentModelError> build_canonical_document(const DocxArchive& archive) {
  auto package = open_docx_package_from_archive(archive);
  if (!package)
    return std::unexpected(DocumentModelError::part_unparsable(package.error().part_name, package.error().message_text()));
  return read_canonical_document_default(**package);
}

}  // namespace penlark::ooxml
