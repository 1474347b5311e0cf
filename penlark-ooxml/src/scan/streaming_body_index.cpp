// The streaming body index: one forward pass over the main document part,
// without a tree, that records every top-level block by byte range and
// ordinal, the sections that the section breaks close, the page background
// and the body text profile. Memory is the element stack (bounded by the
// tokenizer's depth limit), the records and the fragments; namespace
// declaration texts are shared and copied only where an element declares
// namespaces.

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <variant>

#include "penlark-ooxml/scan/streaming_body_index.hpp"
#include "platform/text/ascii.hpp"
#include "scan/raw_tag_scanner.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;

constexpr std::string_view kPartName = "word/document.xml";

DocumentModelError part_error(std::string message) {
  return DocumentModelError::part_unparsable(std::string(kPartName), std::move(message));
}

struct OpenEntry {
  std::optional<std::pair<std::uint64_t, std::uint64_t>> captured_section;
  std::string name;
  // Worked out only when a block or section below needs it: declarations
  // inside paragraphs then cost nothing.
  SharedNamespaceText namespace_context;
  std::uint64_t start = 0;
  std::uint64_t tag_end = 0;  // just past the start tag
  bool may_declare = false;   // the start tag mentions xmlns
  bool children_are_blocks = false;
  bool is_block_content_control = false;
  bool is_block = false;
};

std::string_view trim_ascii_white_space(std::string_view text) {
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The root's attributes verbatim: " {attributes}" or empty.
std::string root_namespace_context(std::string_view start_tag) {
  std::size_t at = start_tag.empty() ? 0 : 1;
  while (at < start_tag.size() && start_tag[at] != '>' && unicode_white_space_length(start_tag, at) == 0) ++at;
  std::string_view rest = trim_ascii_white_space(start_tag.substr(at));
  while (!rest.empty() && rest.back() == '>') rest.remove_suffix(1);
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  rest = trim_ascii_white_space(rest);
  return rest.empty() ? std::string() : fmt::format(" {}", rest);
}

bool is_namespace_declaration(std::string_view key) { return key == "xmlns" || key.starts_with("xmlns:"); }

// `context` without the attributes whose keys are in `keys`.
std::string without_attributes(std::string_view context, const std::vector<std::string_view>& keys) {
  std::string kept;
  std::size_t copied = 0;
  for_each_raw_attribute(context, [&](std::string_view key, std::string_view raw_value) {
    if (std::ranges::find(keys, key) == keys.end()) return;
    const std::size_t start = static_cast<std::size_t>(key.data() - context.data());
    const std::size_t end = static_cast<std::size_t>(raw_value.data() - context.data()) + raw_value.size() + 1;
    kept.append(context.substr(copied, start - copied));
    copied = std::min(end, context.size());
  });
  kept.append(context.substr(copied));
  while (!kept.empty() && is_raw_tag_space(kept.back())) kept.pop_back();
  return kept;
}

// The parent's context with this tag's own xmlns declarations appended. A
// prefix declared again replaces its earlier declaration: a wrapper start
// tag may not carry one attribute twice.
SharedNamespaceText element_namespace_context(const SharedNamespaceText& inherited, std::string_view start_tag) {
  std::vector<std::pair<std::string_view, std::string_view>> declarations;
  for_each_raw_attribute(start_tag, [&](std::string_view key, std::string_view raw_value) {
    if (is_namespace_declaration(key)) declarations.emplace_back(key, raw_value);
  });
  if (declarations.empty()) return inherited;
  std::vector<std::string_view> keys;
  for (const auto& declaration : declarations) keys.push_back(declaration.first);
  std::string extended = without_attributes(*inherited, keys);
  for (const auto& [key, raw_value] : declarations) {
    fmt::format_to(std::back_inserter(extended), " {}=\"", key);
    // A value that stood in single quotes may hold double ones.
    for (char c : raw_value) {
      if (c == '"') {
        extended += "&quot;";
      } else {
        extended += c;
      }
    }
    extended.push_back('"');
  }
  return std::make_shared<const std::string>(std::move(extended));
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

class StreamingIndexPass final : public xml::XmlStreamVisitor {
 public:
  StreamingIndexPass(std::string_view text, const BodyScanLimits& limits)
      : text_(text), root_context_(std::make_shared<const std::string>()),
        namespace_budget_(limits.namespace_text_bytes) {
    feed_.value_limit = limits.text_profile_value_bytes;
  }

  std::expected<void, std::string> visit(const xml::XmlStreamEvent& e) override {
    feed_text_profile_event(feed_, e);
    if (const auto* start = std::get_if<event::StartElement>(&e)) {
      on_start(*start);
      return {};
    }
    if (const auto* end = std::get_if<event::EndElement>(&e)) return on_end(*end);
    return {};
  }

  std::expected<StreamingBodyIndex, DocumentModelError> finish() {
    if (!stack_.empty()) return std::unexpected(part_error("streaming body index ended with open elements"));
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

 private:
  void on_start(const event::StartElement& start) {
    const std::string_view local = start.name.local;
    const OpenEntry* parent = stack_.empty() ? nullptr : &stack_.back();
    OpenEntry entry;
    entry.name.assign(local);
    entry.start = start.start;
    if (local == "body") {
      entry.children_are_blocks = true;
      if (!body_content_start_) body_content_start_ = start.end;
    } else if (local == "sdtContent") {
      entry.children_are_blocks = parent && parent->is_block_content_control;
    }
    if (local == "sdt") {
      entry.is_block_content_control = parent && parent->children_are_blocks;
    } else {
      entry.is_block = parent && parent->children_are_blocks;
    }
    entry.tag_end = start.end;
    const std::string_view start_tag = text_.substr(start.start, start.end - start.start);
    entry.may_declare = start_tag.find("xmlns") != std::string_view::npos;
    if (local == "document") {
      root_context_ = std::make_shared<const std::string>(root_namespace_context(start_tag));
      entry.namespace_context = root_context_;
    } else if (!parent) {
      entry.namespace_context = element_namespace_context(root_context_, start_tag);
    }
    if (local == "background") background_color_ = read_background_color(start);
    stack_.push_back(std::move(entry));
  }

  std::expected<void, std::string> on_end(const event::EndElement& end) {
    if (stack_.empty()) return fail(fmt::format("streaming body index saw unmatched </{}>", end.name.local));
    if (stack_.back().name != end.name.local)
      return fail(fmt::format("streaming body index expected </{}>, saw </{}>", stack_.back().name, end.name.local));
    const bool records = stack_.back().is_block && stack_.back().name != "moveToRangeEnd" &&
                         stack_.back().name != "moveFromRangeEnd";
    if (records) {
      auto context = context_of_top();
      if (!context) return fail(std::move(context.error()));
    }
    OpenEntry popped = std::move(stack_.back());
    stack_.pop_back();
    if (popped.name == "sectPr" && !popped.is_block) capture_section(popped.start, end.element_end);
    if (!records) return {};
    if (popped.name == "sectPr") {
      close_section(popped.namespace_context, popped.start, end.element_end);
      has_body_section_properties_ = true;
      return {};
    }
    record_block(std::move(popped), end.element_end);
    return {};
  }

  // The namespace context of the innermost open element, worked out from the
  // nearest ancestor that has one.
  std::expected<SharedNamespaceText, std::string> context_of_top() {
    std::size_t known = stack_.size();
    while (known > 0 && !stack_[known - 1].namespace_context) --known;
    // The bottom entry always has its context.
    SharedNamespaceText context = stack_[known - 1].namespace_context;
    for (std::size_t k = known; k < stack_.size(); ++k) {
      if (stack_[k].may_declare) {
        SharedNamespaceText derived =
            element_namespace_context(context, text_.substr(stack_[k].start, stack_[k].tag_end - stack_[k].start));
        if (derived != context) {
          context_bytes_ += derived->size();
          if (context_bytes_ > namespace_budget_)
            return std::unexpected(fmt::format("streaming body index namespace declarations exceed {} bytes",
                                               namespace_budget_));
          context = std::move(derived);
        }
      }
      stack_[k].namespace_context = context;
    }
    return context;
  }

  std::expected<void, std::string> fail(std::string message) {
    failure_ = message;
    return std::unexpected(std::move(message));
  }

  // The last sectPr to close inside a block paragraph is that paragraph's.
  void capture_section(std::uint64_t start, std::uint64_t end) {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (it->is_block && it->name == "p") {
        it->captured_section.emplace(start, end);
        return;
      }
    }
  }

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

  void record_block(OpenEntry popped, std::uint64_t end) {
    BodyIndexBlock block;
    block.element_name = std::move(popped.name);
    block.namespace_context = popped.namespace_context;
    block.source_start = popped.start;
    block.source_end = end;
    block.block_ordinal = counted_;
    if (block.element_name == "p") {
      const std::string_view source = text_.substr(popped.start, end - popped.start);
      block.paragraph_mark_moved_from = paragraph_mark_is_moved_from(source);
      block.has_page_break = paragraph_has_page_break(source);
      block.content_control_wrapper = innermost_wrapper();
    }
    const bool moved = block.paragraph_mark_moved_from;
    blocks_.push_back(std::move(block));
    cut_source_fragment(feed_, blocks_.size(), end, text_);
    if (!moved) ++counted_;
    if (popped.captured_section)
      close_section(popped.namespace_context, popped.captured_section->first, popped.captured_section->second);
  }

  std::optional<std::string> innermost_wrapper() const {
    for (std::size_t i = stack_.size(); i-- > 0;) {
      if (!stack_[i].is_block_content_control) continue;
      if (i + 1 >= stack_.size()) return std::nullopt;
      return content_control_wrapper_prefix(text_, stack_[i].start, stack_[i + 1].start);
    }
    return std::nullopt;
  }

  std::string_view text_;
  SharedNamespaceText root_context_;
  std::vector<OpenEntry> stack_;
  std::vector<BodyIndexBlock> blocks_;
  std::vector<BodyIndexSection> sections_;
  std::optional<std::string> background_color_;
  std::optional<std::uint64_t> body_content_start_;
  TextProfileFeed feed_;
  std::uint64_t counted_ = 0;
  std::uint64_t section_start_ = 0;
  bool has_body_section_properties_ = false;
  std::uint64_t context_bytes_ = 0;
  std::uint64_t namespace_budget_ = 0;

 public:
  std::optional<std::string> failure_;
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
  StreamingIndexPass pass(text, limits);
  xml::XmlLimits xml_limits;
  // Long texts only drop the profile; the text cannot outgrow the part.
  xml_limits.max_xml_text_bytes = std::numeric_limits<std::uint64_t>::max();
  auto scanned = xml::stream_xml_events(text, xml_limits, static_cast<xml::XmlStreamVisitor&>(pass));
  if (!scanned) {
    if (pass.failure_) return std::unexpected(part_error(*pass.failure_));
    return std::unexpected(part_error(fmt::format("streaming body index failed: {}", scanned.error())));
  }
  return pass.finish();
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
