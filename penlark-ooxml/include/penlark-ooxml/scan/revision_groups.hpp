#pragma once
// Revision groups of a main document: revisions of one kind by one author
// whose character ranges touch or overlap form one group, named by the id of
// its first member. One streaming pass records paragraph starts and lengths
// and the range of every revision element; grouping runs afterwards.
//
// Positions count characters (Unicode scalars) of text elements, one for each
// one-character element (tab, break, ...) and one per paragraph mark. The
// paragraphs a revision is attributed to are capped at the outermost
// `kMaxEnclosingParagraphs`, so hostile nesting cannot multiply the items.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/scan/body_structure.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

enum class RevisionKind : std::uint8_t { insertion = 0, deletion = 1, property_change = 2 };

// Revision id -> group id.
using RevisionGroupMap = std::map<std::uint32_t, std::uint32_t>;

inline constexpr std::size_t kMaxEnclosingParagraphs = 8;

struct RevisionItem {
  std::string author;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint32_t id = 0;
  RevisionKind kind = RevisionKind::insertion;

  bool operator==(const RevisionItem&) const = default;
};

// The pass state, a visitor of a body scan pass. Its frames hold each open
// element's character offsets.
struct RevisionGroupScan final : BodyScanVisitor {
  struct Frame {
    std::uint64_t paragraph_index = 0;
    std::vector<std::size_t> attached;  // revision elements whose range is this frame's
    std::uint64_t start_offset = 0;
    std::uint64_t own_count = 0;
    bool is_paragraph = false;
    bool is_run = false;
    bool is_paragraph_properties = false;
    bool is_text = false;
    bool has_content = false;
  };
  struct Paragraph {
    std::uint64_t start_offset = 0;
    std::uint64_t length = 0;
  };
  struct Element {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range;  // (start, length)
    std::string author;
    std::vector<std::uint64_t> enclosing_paragraphs;  // outermost first
    std::uint64_t position = 0;
    std::uint32_t id = 0;
    bool in_paragraph_properties = false;
    RevisionKind kind = RevisionKind::insertion;
  };

  std::vector<Frame> frames;
  std::vector<Paragraph> paragraphs;
  std::vector<Element> elements;
  std::uint64_t running_offset = 0;
  // Indexes of the open paragraphs and of the open run frames, and the
  // number of open frames with the paragraph-properties flag.
  std::vector<std::uint64_t> open_paragraphs;
  std::vector<std::size_t> open_runs;
  std::uint64_t open_paragraph_properties = 0;

  std::expected<void, std::string> on(const platform::xml::XmlStreamEvent& event, const BodyStructure& body) override;
};

// The revision items of a finished pass, in document character positions.
std::vector<RevisionItem> collect_revision_group_spans(const RevisionGroupScan& scan);
RevisionGroupMap build_revision_group_map(const std::vector<RevisionItem>& items);

// The whole pass over a main document text; any failure gives an empty map.
RevisionGroupMap scan_revision_groups(std::string_view text);

}  // namespace penlark::ooxml
