// The streaming body index: a visitor of one body scan pass over the main
// document part, without a tree, that records every top-level block (as the
// body structure finds them) by byte range and ordinal, the sections that
// the section breaks close, the page background and the body text profile.
// Memory is the open blocks (bounded by the tokenizer's depth limit), the
// records and the fragments; a block's namespace text is the one shared text
// of its scope.

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <variant>

#include "penlark-ooxml/scan/streaming_body_index.hpp"
#include "platform/text/ascii.hpp"
#include "penlark-ooxml/scan/body_structure.hpp"
#include "scan/raw_tag_scanner.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;

constexpr std::string_view kPartName = "word/document.xml";

DocumentModelError part_error(std::string message) {
  return DocumentModelError::part_unparsable(std::string(kPartName), std::move(message));
}

std::optional<std::string> read_background_color(const event::StartElement& start) {
  auto color = xml::find_attribute_named_color(start);
  if (!color) return std::nullopt;
  std::string_view value = color->value;
  while (!value.empty() && value.front() == '#') value.remove_prefix(1);
  const auto scalars =
      std::ranges::count_if(value, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  if (scalars != 6) return std::nullopt;
  return platform::text::ascii_uppercase_copy(value);
}

// A block of the body, open.
struct OpenBlock {
  SharedNamespaceText namespace_context;
  bool paragraph = false;
  // The last sectPr to close inside a paragraph is that paragraph's.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> captured_section;
};

class StreamingIndexPass final : public BodyScanVisitor {
 public:
  StreamingIndexPass(std::string_view text, const BodyScanLimits& limits)
      : text_(text), namespaces_(limits.namespace_text_bytes) {
    feed_.value_limit = limits.text_profile_value_bytes;
  }

  std::expected<void, std::string> on(const xml::XmlStreamEvent& event, const BodyStructure& body) override {
    feed_text_profile_event(feed_, event, body);
    if (const auto* start = std::get_if<event::StartElement>(&event)) return start_element(*start, body);
    if (const auto* end = std::get_if<event::EndElement>(&event)) end_element(*end, body);
    return {};
  }

  std::expected<void, std::string> start_element(const event::StartElement& start, const BodyStructure& body) {
    const BodyFrame& frame = body.top();
    if (frame.has(BodyFrame::BodyRole)) body_content_start_ = start.end;
    if (frame.name == BodyName::Background) background_color_ = read_background_color(start);
    if (!frame.has(BodyFrame::Block)) return {};
    auto context = namespaces_.text_of(*start.scope);
    if (!context) {
      failure_ = fmt::format("streaming body index namespace declarations exceed {} bytes", namespaces_.budget());
      return std::unexpected(*failure_);
    }
    open_blocks_.push_back({std::move(*context), frame.name == BodyName::P, std::nullopt});
    return {};
  }

  void end_element(const event::EndElement& end, const BodyStructure& body) {
    const BodyFrame& frame = body.top();
    if (!frame.has(BodyFrame::Block)) {
      if (frame.name == BodyName::SectPr && !open_blocks_.empty() && open_blocks_.back().paragraph)
        open_blocks_.back().captured_section.emplace(frame.start, end.element_end);
      return;
    }
    OpenBlock block = std::move(open_blocks_.back());
    open_blocks_.pop_back();
    // A content control with content is no block: its content's are.
    if (frame.name == BodyName::Sdt && frame.has(BodyFrame::ContentSeen)) return;
    if (frame.name == BodyName::SectPr) {
      close_section(std::move(block.namespace_context), frame.start, end.element_end);
      has_body_section_properties_ = true;
      return;
    }
    record_block(body, frame, end, std::move(block));
  }

  StreamingBodyIndex finish() {
    StreamingBodyIndex index;
    if (feed_.profile && feed_.fragments) {
      cut_tail_source_fragment(feed_, text_);
      index.text_profile = merge_fragment_text_profiles(*feed_.fragments);
      index.source_fragments = std::move(feed_.fragments);
    } else if (feed_.profile) {
      index.text_profile = finish_text_profile(std::move(*feed_.profile));
    }
    index.blocks = std::move(blocks_);
    index.sections = std::move(sections_);
    index.background_color = std::move(background_color_);
    index.counted_block_count = counted_;
    index.body_content_start = body_content_start_;
    index.has_body_section_properties = has_body_section_properties_;
    return index;
  }

  std::optional<std::string> failure_;

 private:
  std::uint64_t last_counted_ordinal() const { return counted_ == 0 ? 0 : counted_ - 1; }

  void close_section(SharedNamespaceText context, std::uint64_t start, std::uint64_t end) {
    sections_.push_back({
        .namespace_context = std::move(context),
        .sect_pr_start = start,
        .sect_pr_end = end,
        .first_block_ordinal = section_start_,
        .last_block_ordinal = last_counted_ordinal(),
    });
    section_start_ = counted_;
  }

  void record_block(const BodyStructure& body, const BodyFrame& frame, const event::EndElement& end_element,
                    OpenBlock open) {
    const std::uint64_t end = end_element.element_end;
    BodyIndexBlock block;
    block.element_name = std::string(end_element.name.local);
    block.namespace_context = open.namespace_context;
    block.source_start = frame.start;
    block.source_end = end;
    block.block_ordinal = counted_;
    if (frame.name == BodyName::P) {
      const std::string_view source = text_.substr(frame.start, end - frame.start);
      block.paragraph_mark_moved_from = paragraph_mark_is_moved_from(source);
      block.has_page_break = paragraph_has_page_break(source);
      block.content_control_wrapper = innermost_wrapper(body);
    }
    const bool moved = block.paragraph_mark_moved_from;
    blocks_.push_back(std::move(block));
    cut_source_fragment(feed_, blocks_.size(), end, text_);
    if (!moved) ++counted_;
    if (open.captured_section)
      close_section(open.namespace_context, open.captured_section->first, open.captured_section->second);
  }

  std::optional<std::string> innermost_wrapper(const BodyStructure& body) const {
    for (std::size_t i = body.depth(); i-- > 0;) {
      if (!body.frame(i).has(BodyFrame::BlockControl)) continue;
      if (i + 1 >= body.depth()) return std::nullopt;
      return content_control_wrapper_prefix(text_, body.frame(i).start, body.frame(i + 1).start);
    }
    return std::nullopt;
  }

  std::string_view text_;
  NamespaceTexts namespaces_;
  std::vector<OpenBlock> open_blocks_;
  std::vector<BodyIndexBlock> blocks_;
  std::vector<BodyIndexSection> sections_;
  std::optional<std::string> background_color_;
  std::optional<std::uint64_t> body_content_start_;
  TextProfileFeed feed_;
  std::uint64_t counted_ = 0;
  std::uint64_t section_start_ = 0;
  bool has_body_section_properties_ = false;
};

// The scanners of one paragraph's source: a tag walk with a stack of local
// names, the source having passed the tokenizer with the whole part.
template <class Test>
bool any_start_tag(std::string_view source, Test test) {
  std::vector<std::string_view> open;
  RawTagScanner scanner(source);
  while (auto tag = scanner.next()) {
    if (tag->kind == RawTagKind::End) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (test(*tag, open)) return true;
    if (tag->kind == RawTagKind::Start) open.push_back(tag->local_name);
  }
  return false;
}

}  // namespace

bool BodyIndexBlock::operator==(const BodyIndexBlock& other) const {
  return element_name == other.element_name && auxiliary_pairs == other.auxiliary_pairs &&
         content_control_wrapper == other.content_control_wrapper && namespace_text() == other.namespace_text() &&
         source_start == other.source_start && source_end == other.source_end &&
         block_ordinal == other.block_ordinal && paragraph_mark_moved_from == other.paragraph_mark_moved_from &&
         has_page_break == other.has_page_break;
}

bool BodyIndexSection::operator==(const BodyIndexSection& other) const {
  return namespace_text() == other.namespace_text() && sect_pr_start == other.sect_pr_start &&
         sect_pr_end == other.sect_pr_end && first_block_ordinal == other.first_block_ordinal &&
         last_block_ordinal == other.last_block_ordinal;
}

std::expected<StreamingBodyIndex, DocumentModelError> build_streaming_body_index(std::string_view text,
                                                                                 const BodyScanLimits& limits) {
  StreamingIndexPass index(text, limits);
  BodyScanPass pass({&index});
  xml::XmlLimits xml_limits;
  // Long texts only drop the profile; the text cannot outgrow the part.
  xml_limits.max_xml_text_bytes = std::numeric_limits<std::uint64_t>::max();
  auto scanned = xml::stream_xml_events(text, xml_limits, pass);
  if (!scanned) {
    if (index.failure_) return std::unexpected(part_error(*index.failure_));
    return std::unexpected(part_error(fmt::format("streaming body index failed: {}", scanned.error())));
  }
  return index.finish();
}

bool paragraph_mark_is_moved_from(std::string_view paragraph_source) {
  if (paragraph_source.find("moveFrom") == std::string_view::npos) return false;
  return any_start_tag(paragraph_source, [](const RawTag& tag, const std::vector<std::string_view>& open) {
    return tag.local_name == "moveFrom" && open.size() >= 2 && open[open.size() - 1] == "rPr" &&
           open[open.size() - 2] == "pPr";
  });
}

bool paragraph_has_page_break(std::string_view paragraph_source) {
  if (paragraph_source.find("\"page\"") == std::string_view::npos &&
      paragraph_source.find("'page'") == std::string_view::npos)
    return false;
  return any_start_tag(paragraph_source, [](const RawTag& tag, const std::vector<std::string_view>&) {
    if (tag.local_name != "br") return false;
    bool page = false;
    for_each_raw_attribute(tag.text, [&](std::string_view key, std::string_view raw_value) {
      const std::size_t colon = key.find(':');
      if ((colon == std::string_view::npos ? key : key.substr(colon + 1)) == "type" && raw_value == "page")
        page = true;
    });
    return page;
  });
}

std::optional<std::string> content_control_wrapper_prefix(std::string_view text, std::uint64_t control_start,
                                                          std::uint64_t child_start) {
  if (control_start > text.size() || child_start > text.size() || control_start > child_start) return std::nullopt;
  const std::size_t close = text.find('>', child_start);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(control_start, close + 1 - control_start));
}

}  // namespace penlark::ooxml
