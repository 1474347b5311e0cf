// Paragraph frames: the three bounded cases the model keeps (drop caps, a
// frame's horizontal alignment, text-anchored page-number frames) and a
// marker recording the geometry of every other frame, which stays in flow.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <vector>

#include "read/paragraph/paragraph_reading.hpp"
#include "read/paragraph/paragraph_reader.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"
#include "xml/run_text_rules.hpp"

namespace penlark::ooxml {
namespace {

// The first white-space-delimited word of an instruction is PAGE, in any
// letter case.
bool is_page_instruction(std::string_view instruction) {
  std::size_t pos = 0;
  while (pos < instruction.size()) {
    const auto scalar = detail::scalar_at(instruction, pos);
    if (!detail::is_unicode_white_space(scalar.value)) break;
    pos += scalar.length;
  }
  const std::size_t start = pos;
  while (pos < instruction.size()) {
    const auto scalar = detail::scalar_at(instruction, pos);
    if (detail::is_unicode_white_space(scalar.value)) break;
    pos += scalar.length;
  }
  return platform::text::equals_ascii_case_insensitive(instruction.substr(start, pos - start), "PAGE");
}

bool is_page_number_frame(detail::ParagraphReading& reading, NodeId frame_pr) {
  const XmlDocument& doc = reading.doc;
  const auto attr = [&](std::string_view name) { return get_attr_by_local_name(doc, frame_pr, name); };
  const auto x_align = attr("xAlign");
  const auto y = attr("y");
  if (attr("wrap") != "none" || attr("vAnchor") != "text" || attr("hAnchor") != "margin") return false;
  if (!x_align || !(*x_align == "left" || *x_align == "right" || *x_align == "center" || *x_align == "inside" ||
                    *x_align == "outside")) {
    return false;
  }
  if (!(y == "0" || y == "1")) return false;
  for (const auto& attribute : doc.attributes(frame_pr)) {
    const std::string_view name = attribute.local;
    if (name != "y" && name != "wrap" && name != "xAlign" && name != "vAnchor" && name != "hAnchor") return false;
  }
  return reading.has_page_field();
}

void read_drop_cap(detail::ParagraphReading& reading, NodeId frame_pr, std::string_view drop_cap) {
  if (drop_cap == "drop" || drop_cap == "margin") {
    reading.record.drop_cap_kind = std::string(drop_cap);
    const auto lines = get_attr_by_local_name(reading.doc, frame_pr, "lines");
    reading.record.drop_cap_lines = lines ? parse_plain_u32_text(*lines) : std::nullopt;
    reading.mark("paragraph-drop-cap-modeled",
                 fmt::format("paragraph framePr dropCap={} is modeled as a bounded Insert > Drop Cap visual/writeback "
                             "route; exact Word multi-line wrap and pixel parity remain outside this tile",
                             drop_cap));
  } else if (drop_cap == "none") {
    reading.mark("paragraph-drop-cap-none-modeled",
                 "paragraph framePr dropCap=none is treated as no active drop cap for bounded Insert > Drop Cap "
                 "visual state");
  } else {
    reading.mark("paragraph-drop-cap-unsupported",
                 fmt::format("paragraph framePr dropCap={} is present but outside the bounded drop/margin/none Drop "
                             "Cap route",
                             drop_cap));
  }
}

void read_frame_alignment(detail::ParagraphReading& reading, std::string_view x_align) {
  const auto mapped = normalize_frame_alignment(x_align);
  if (mapped && !reading.record.alignment_mode) {
    reading.record.alignment_mode = std::string(*mapped);
    reading.frame_alignment = std::string(*mapped);
  }
  const bool page_field = reading.has_page_field();
  if (mapped && page_field) {
    reading.mark("page-number-frame-alignment-modeled",
                 fmt::format("paragraph framePr xAlign={} is modeled as bounded D36 page-number alignment for Word UI "
                             "footer PAGE fields",
                             x_align));
  } else if (mapped) {
    reading.mark("paragraph-frame-alignment-mapped",
                 "paragraph framePr xAlign is mapped to bounded paragraph alignment for header/footer page-number "
                 "placement; full frame geometry remains deferred");
  } else {
    reading.mark(page_field ? "page-number-frame-alignment-unsupported" : "paragraph-frame-alignment-unsupported",
                 "paragraph framePr xAlign is present but its value is outside the bounded "
                 "left/center/right/inside/outside model");
  }
}

void mark_deferred_frame(detail::ParagraphReading& reading, NodeId frame_pr) {
  const XmlDocument& doc = reading.doc;
  std::vector<std::string> items;
  for (const auto& attribute : doc.attributes(frame_pr)) {
    // An attribute repeated in another namespace shows the first value.
    items.push_back(fmt::format("{}={}", attribute.local, get_attr_by_local_name(doc, frame_pr, attribute.local).value_or("")));
  }
  std::sort(items.begin(), items.end());
  reading.mark("paragraph-frame-position-deferred",
               fmt::format("paragraph framePr ({}) positions the paragraph by its own frame geometry, but D1 keeps "
                           "general frames outside its bounded dropCap/xAlign routes, so the paragraph stays in "
                           "ordinary flow and its frame offsets are recorded as blocked_currently_unsupported instead "
                           "of being applied silently; table-cell frames are excluded because Word ignores them there",
                           fmt::join(items, " ")));
}

}  // namespace

bool paragraph_has_page_field(const XmlDocument& doc, NodeId paragraph) {
  for (NodeId node = paragraph + 1; node < doc.subtree_end(paragraph); ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "instrText" || name == "delInstrText") {
      if (is_page_instruction(doc.text(node))) return true;
    } else if (name == "fldSimple") {
      const auto instruction = get_attr_by_local_name(doc, node, "instr");
      if (instruction && is_page_instruction(*instruction)) return true;
    }
  }
  return false;
}

namespace detail {

void read_paragraph_frame(ParagraphReading& reading, NodeId frame_pr) {
  const XmlDocument& doc = reading.doc;
  if (is_page_number_frame(reading, frame_pr)) {
    reading.mark("page-number-text-anchor-no-wrap-modeled",
                 fmt::format("y_twips={}", get_attr_by_local_name(doc, frame_pr, "y").value_or("")));
  }
  const auto drop_cap = get_attr_by_local_name(doc, frame_pr, "dropCap");
  if (drop_cap) read_drop_cap(reading, frame_pr, *drop_cap);
  const auto x_align = get_attr_by_local_name(doc, frame_pr, "xAlign");
  if (x_align) read_frame_alignment(reading, *x_align);
  if (!drop_cap && !x_align && reading.location.find(".cell[") == std::string::npos) mark_deferred_frame(reading, frame_pr);
}

}  // namespace detail
}  // namespace penlark::ooxml
