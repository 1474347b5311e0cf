#pragma once
// The two contexts every document reader is handed: the part being read
// (`PartReadContext`, read-only, passed through unchanged) and the state of
// one model build (`ModelBuildContext`, borrowed mutably for each call). The
// readers append what they find beyond their own record here (tracked
// changes, objects, fields, anchors); the model builder fills the lookups
// before the first reader runs and moves the lists into the document at the
// end. Nothing here is shared between builds or threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "opc/package_error.hpp"
#include "opc/relationships.hpp"
#include "penlark-ooxml/styles/table_style.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

// The XML part being read: its name, the package's parts and every
// relationship of the package. Readers never change it.
struct PartReadContext {
  std::string_view part_name = "word/document.xml";
  std::span<const opc::PackagePartEntry> parts;
  std::span<const opc::PackageRelationship> relationships;
  // The part declares XML 1.1: fragments cut from it are parsed by its rules.
  bool xml11 = false;
};

// Where a bookmark that encloses a note reference points.
struct BookmarkNoteTarget {
  std::string note_kind;  // "footnote" or "endnote"
  std::string location;   // of the run that holds the reference
  std::int32_t note_id = 0;

  bool operator==(const BookmarkNoteTarget&) const = default;
};

struct ModelBuildContext;

// The readers of drawings and embedded objects inside runs. Each appends its
// `DocumentObject` records to `ModelBuildContext::objects`. A reader left
// unset is absent: the element then adds no object, while the run keeps its
// marker and its bytes stay verbatim in the part.
struct RunObjectReaders {
  using Document = platform::xml::XmlDocument;
  using Node = platform::xml::NodeId;

  // A `w:drawing`, with the run's location and the drawing's source location.
  void (*read_drawing_object)(const PartReadContext&, const Document&, Node drawing, std::string_view run_location,
                              std::string_view drawing_location, ModelBuildContext&) = nullptr;
  // The OLE object of a `w:object`.
  void (*read_embedded_ole_object)(const PartReadContext&, const Document&, Node object,
                                   std::string_view run_location, ModelBuildContext&) = nullptr;
  // The ActiveX controls of a `w:object` ("active-x-inline-control") or a
  // `w:pict` ("active-x-floating-control").
  void (*read_activex_control)(const PartReadContext&, const Document&, Node element, std::string_view run_location,
                               std::string_view object_kind, ModelBuildContext&) = nullptr;
  // The VML content of a `w:pict`, groups included.
  void (*read_vml_picture)(const PartReadContext&, const Document&, Node pict, std::string_view run_location,
                           ModelBuildContext&) = nullptr;
};

// The state of one model build, shared by the body, table, paragraph, run,
// story and comment readers.
struct ModelBuildContext {
  // Gathered while reading, in reading order.
  std::vector<model::DocumentTrackedChange> tracked_changes;
  std::vector<model::DocumentObject> objects;
  std::vector<model::DocumentField> fields;  // its length is the next field index
  std::vector<model::DocumentSupportMarker> document_support_markers;

  // w:id to the locations of comment references and comment range starts
  // and ends (the element-id location map), and to range starts and ends.
  std::map<std::int32_t, std::vector<std::string>> element_id_locations;
  std::map<std::int32_t, std::vector<std::string>> comment_range_start_locations;
  std::map<std::int32_t, std::vector<std::string>> comment_range_end_locations;
  // Bookmark name (exact) to the note reference it encloses; a later entry
  // for the same name replaces the earlier one.
  std::map<std::string, BookmarkNoteTarget, std::less<>> bookmark_note_targets;

  // Filled by the model builder before the body is read.
  // Start byte offset of a `moveFrom`/`moveTo` element in the part text to
  // the revision id it carries.
  std::map<std::size_t, std::uint32_t> move_revision_ids;
  // Id of a `moveToRangeStart` to the id it carries.
  std::map<std::uint32_t, std::uint32_t> move_range_ids;
  // (paragraph location, trimmed instruction) of complex fields that span
  // paragraphs; the paragraph reader leaves those to the builder.
  std::set<std::pair<std::string, std::string>, std::less<>> multi_paragraph_field_keys;
  // The relationships part of the story being read; story readers set it
  // and restore it afterwards.
  std::string current_relationships_part_name = "word/_rels/document.xml.rels";
  // Set while comment paragraphs are read: fields are then not recorded.
  bool comment_content = false;

  ThemeColorMap theme_colors;
  std::optional<std::string> default_paragraph_style_id;
  // Effective values of paragraph styles through their base chains, keyed
  // by the exact style id.
  std::map<std::string, model::DocumentNumberingRef, std::less<>> paragraph_style_numbering;
  std::map<std::string, std::string, std::less<>> paragraph_style_alignment;
  std::map<std::string, std::vector<model::DocumentTableCellBorder>, std::less<>> paragraph_style_borders;
  std::map<std::string, std::string, std::less<>> paragraph_style_shading;
  // Run formatting of styles by exact style id; runs naming a character
  // style take the fields they leave unset from here.
  std::map<std::string, model::DocumentRunDirectFormat, std::less<>> style_run_formats;
  std::vector<model::NumberingDefinition> numbering_definitions;
  // Table styles resolved through their basedOn chains, by exact style id,
  // and the document's default table style.
  ResolvedTableStyleMap table_styles;
  std::optional<std::string> default_table_style_id;

  // The drawing and embedded-object readers; null while none is available.
  const RunObjectReaders* object_readers = nullptr;
};

// The same build state under the names other readers use for it.
using DocumentReadContext = ModelBuildContext;
using DocumentModelBuilder = ModelBuildContext;

}  // namespace penlark::ooxml
