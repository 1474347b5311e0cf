#pragma once
// Story parts beside the body: the part of a header or footer read into
// blocks with the body's block reader, the block elements of a story
// container, and the relationships part of a story part. A story part that
// is missing, does not parse or holds no root of the expected name becomes
// an empty story with one marker; only bytes that are not UTF-8 stop the
// model build.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/blocks.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/read/read_context.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// The blocks of one story and the story's own markers.
struct StoryReading {
  std::vector<model::DocumentBlock> blocks;
  std::vector<model::DocumentSupportMarker> support_markers;
};

// "_rels/.rels" for "/"; "{folder}/_rels/{file}.rels" for a name with a
// folder (leading "/" removed); "_rels/{name}.rels" otherwise.
std::string relationships_part_name_of(std::string_view part_name);

// The "p" and "tbl" children of `container` in document order; an "sdt"
// child contributes the blocks of each of its "sdtContent" children, to any
// depth. Names are local names.
std::vector<NodeId> collect_story_block_elements(const XmlDocument& doc, NodeId container);

// Reads the blocks of one story part with the body's block reader: while it
// lives, the story part is the part read and its relationships part is the
// context's current one; the previous one is restored when it ends.
class StoryBlockReader {
 public:
  StoryBlockReader(const DocxPackage& package, std::string_view part_name, std::string_view text,
                   ModelBuildContext& context);
  ~StoryBlockReader();
  StoryBlockReader(const StoryBlockReader&) = delete;
  StoryBlockReader& operator=(const StoryBlockReader&) = delete;

  // One block element at "{location_prefix}.block[{block_index}]".
  model::DocumentBlock read(const XmlDocument& doc, NodeId element, std::uint64_t block_index,
                            std::string_view location_prefix);

 private:
  PartReadContext part_;
  ModelBuildContext& context_;
  std::string previous_relationships_part_;
};

// The header ("hdr", "header") or footer ("ftr", "footer") story of
// `part_name`, at "{label}[{part}]". A missing part gives
// "{label}-reference-unresolved"; a part that does not parse or lacks the
// root gives "{label}-reference-target-kind-mismatch"; text that is not
// UTF-8 is the error.
std::expected<StoryReading, DocumentModelError> read_header_footer_story_part(const DocxPackage& package,
                                                                              std::string_view part_name,
                                                                              std::string_view root_name,
                                                                              std::string_view label,
                                                                              ModelBuildContext& context);

// The part parsed for the model build, with DTDs refused: the text (owned by
// the package) and its tree.
struct ParsedStoryPart {
  std::string_view text;
  platform::xml::XmlDocument tree;
};

// `require_package_part_text`, then a parse whose failure is the parse error
// of `part_name` with the reader's message.
std::expected<ParsedStoryPart, DocumentModelError> parse_required_story_part(const DocxPackage& package,
                                                                             std::string_view part_name);

}  // namespace penlark::ooxml
