#include "scan/empty_body.hpp"

#include <fmt/format.h>

#include <variant>

#include "penlark-ooxml/xml/attribute_values.hpp"
#include "platform/xml/stream.hpp"
#include "scan/raw_tag_scanner.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;

bool is_block_name(std::string_view local) {
  return local == "p" || local == "tbl" || local == "sdt" || local == "altChunk";
}

std::string_view raw_prefix(const RawTag& tag) {
  const std::size_t name_start = tag.kind == RawTagKind::End ? 2 : 1;
  const std::size_t local_start = static_cast<std::size_t>(tag.local_name.data() - tag.text.data());
  return local_start > name_start ? tag.text.substr(name_start, local_start - 1 - name_start) : std::string_view();
}

// The raw value the tag declares for `prefix`, if it declares one.
std::optional<std::string_view> raw_declaration(const RawTag& tag, std::string_view prefix) {
  std::optional<std::string_view> found;
  for_each_raw_attribute(tag.text, [&](std::string_view key, std::string_view value) {
    if (prefix.empty() ? key == "xmlns" : key.starts_with("xmlns:") && key.substr(6) == prefix) found = value;
  });
  return found;
}

// True for the ordinary shape: the root, its body and a first block in the
// body's prefix, that prefix bound to a main namespace on the root or the
// body and not declared again on the block.
bool body_certainly_has_block(std::string_view text) {
  RawTagScanner tags(text);
  const auto root = tags.next();
  if (!root || root->kind != RawTagKind::Start) return false;
  const auto body = tags.next();
  if (!body || body->kind != RawTagKind::Start || body->local_name != "body") return false;
  const auto first = tags.next();
  if (!first || first->kind == RawTagKind::End || !is_block_name(first->local_name)) return false;
  const std::string_view prefix = raw_prefix(*body);
  if (raw_prefix(*first) != prefix || first->text.find("xmlns") != std::string_view::npos) return false;
  std::optional<std::string_view> uri = raw_declaration(*body, prefix);
  if (!uri) uri = raw_declaration(*root, prefix);
  return is_wordprocessing_main_namespace(uri);
}

// The careful check, over the tokenizer's events.
class EmptyBodyScan {
 public:
  void operator()(const event::StartElement& start) {
    ++depth_;
    if (finished_) return;
    const bool main = is_wordprocessing_main_namespace(start.name.namespace_uri);
    if (!body_depth_) {
      if (depth_ == 2 && main && start.name.local == "body") {
        body_depth_ = depth_;
        prefix_ = start.name.prefix.value_or("");
      }
      return;
    }
    if (main && is_block_name(start.name.local)) {
      finished_ = true;
    } else if (main && depth_ == *body_depth_ + 1 && start.name.local == "sectPr") {
      gap_offset_ = start.start;
      finished_ = true;
    }
  }
  void operator()(const event::EndElement& end) {
    if (!finished_ && body_depth_ && depth_ == *body_depth_) {
      // An empty-element body has no end tag to write before.
      if (end.end_tag_start != end.end_tag_end) gap_offset_ = end.end_tag_start;
      finished_ = true;
    }
    --depth_;
  }
  void operator()(const event::Text&) {}
  void operator()(const event::CommentOrInstruction&) {}

  std::optional<EmptyBodyGap> gap() const {
    if (!gap_offset_) return std::nullopt;
    return EmptyBodyGap{*gap_offset_, prefix_.empty() ? std::string("<p/>") : fmt::format("<{}:p/>", prefix_)};
  }

 private:
  std::uint64_t depth_ = 0;
  std::optional<std::uint64_t> body_depth_;
  std::optional<std::uint64_t> gap_offset_;
  std::string prefix_;
  bool finished_ = false;
};

}  // namespace

std::optional<EmptyBodyGap> find_empty_main_body(std::string_view text) {
  if (body_certainly_has_block(text)) return std::nullopt;
  EmptyBodyScan scan;
  auto scanned = xml::stream_xml_events(text, xml::XmlLimits{},
                                        [&scan](const xml::XmlStreamEvent& e) { std::visit(scan, e); });
  if (!scanned) return std::nullopt;
  return scan.gap();
}

}  // namespace penlark::ooxml
