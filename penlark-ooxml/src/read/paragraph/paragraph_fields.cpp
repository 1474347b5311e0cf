// Fields inside a paragraph: simple fields met by the children walk, and the
// passes after it over the paragraph's runs: MACROBUTTON labels projected
// into empty instruction runs, the white space before a closing PAGE field,
// and complex fields (begin, instruction, separate, result, end), nested or
// left open at the paragraph's end. Each field found goes to the inventory;
// unbalanced markup is never an error.

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "penlark-model/records/marker_details.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "read/fields/field_inventory.hpp"
#include "read/paragraph/paragraph_reading.hpp"
#include "read/run/run_content.hpp"
#include "read/run/run_form_fields.hpp"

namespace penlark::ooxml::detail {
namespace {

using platform::xml::kNoNode;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

std::string_view element_text(const XmlDocument& doc, NodeId element) {
  const NodeId first = doc.first_child(element);
  if (first == kNoNode || doc.kind(first) != platform::xml::NodeKind::Text) return {};
  return doc.text(first);
}

// A field being assembled from the runs' XML.
struct FieldFrame {
  std::string instruction;
  std::string result;
  std::optional<std::string> language;
  std::optional<std::string> dropdown_fallback;
  bool separated = false;
};

// A field being assembled from the run markers, for MACROBUTTON labels.
struct LabelFrame {
  std::string instruction;
  std::vector<std::size_t> instruction_runs;
  bool separated = false;
};

bool is_trailing_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && is_trailing_blank(text.back())) text.remove_suffix(1);
  return text;
}

void record(ParagraphReading& reading, FieldFrame frame, std::string_view source, bool nested) {
  record_document_field({.instruction_text = std::move(frame.instruction),
                         .result_text = std::move(frame.result),
                         .result_language = std::move(frame.language),
                         .paragraph_index = reading.record.block_index,
                         .paragraph_location = reading.location,
                         .source = source,
                         .is_terminal_paragraph_field = false,
                         .nested = nested},
                        reading.context);
}

// Step 3: a MACROBUTTON without a separator whose instruction run shows no
// text gets the label as its text.
void project_macrobutton_labels(ParagraphReading& reading) {
  std::vector<LabelFrame> stack;
  std::vector<std::pair<std::size_t, std::string>> labels;
  std::vector<model::DocumentRun>& runs = reading.record.runs;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (const model::DocumentSupportMarker& marker : runs[i].support_markers) {
      if (marker.kind == "field-boundary-run-modeled") {
        const std::optional<std::string> type = model::find_fld_char_type_in_detail(marker.detail);
        if (type == "begin") {
          stack.emplace_back();
        } else if (type == "separate") {
          if (!stack.empty()) stack.back().separated = true;
        } else if (type == "end" && !stack.empty()) {
          LabelFrame frame = std::move(stack.back());
          stack.pop_back();
          if (frame.separated || frame.instruction_runs.empty()) continue;
          if (auto label = macrobutton_display_text(frame.instruction))
            labels.emplace_back(frame.instruction_runs.front(), std::move(*label));
        }
      } else if (marker.kind == "field-instruction-run-modeled" && !stack.empty()) {
        const auto instruction = model::parse_element_marker_detail(marker.detail);
        if (!instruction) continue;
        LabelFrame& top = stack.back();
        top.instruction += instruction->text;
        if (std::ranges::find(top.instruction_runs, i) == top.instruction_runs.end()) top.instruction_runs.push_back(i);
      }
    }
  }
  std::uint64_t applied = 0;
  for (auto& [index, label] : labels) {
    if (index >= runs.size() || !runs[index].text.empty()) continue;
    const std::string location = fmt::format("{}.run[{}]", reading.location, index);
    runs[index].support_markers.push_back(make_support_marker(
        "macrobutton-display-text-projected", location,
        fmt::format("legacy MACROBUTTON label {} is visible on the canvas from its preserved field instruction; macro "
                    "execution and field editing are not claimed",
                    platform::text::debug_quoted(label))));
    runs[index].text = std::move(label);
    ++applied;
  }
  if (applied == 0) return;
  reading.record.text.clear();
  for (const model::DocumentRun& run : runs) reading.record.text += run.text;
  reading.mark("macrobutton-display-projection-active",
               fmt::format("projected {} MACROBUTTON display label(s) from complete no-separator field instructions "
                           "into visible paragraph runs; macros are not executed and field editing/writeback remains "
                           "protected",
                           applied));
}

bool first_word_is_page(std::string_view instruction) {
  const auto word = split_first_word(instruction);
  return word && word->first.size() == 4 && platform::text::equals_ascii_case_insensitive(word->first, "page");
}

// Step 4: a closing PAGE simple field takes the blanks a run before it ends
// with, unless that text preserves its spaces.
void trim_blanks_before_closing_page_field(ParagraphReading& reading) {
  const XmlDocument& doc = reading.doc;
  // The last child that is not pPr, and the last run before it.
  NodeId last = kNoNode;
  NodeId run = kNoNode;
  NodeId run_before_last = kNoNode;
  for (NodeId child = doc.first_child(reading.paragraph); child != kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child) || doc.local_name(child) == "pPr") continue;
    last = child;
    run_before_last = run;
    if (doc.local_name(child) == "r") run = child;
  }
  if (last == kNoNode || doc.local_name(last) != "fldSimple") return;
  if (!first_word_is_page(get_attr_by_local_name(doc, last, "instr").value_or(""))) return;
  run = run_before_last;
  if (run == kNoNode) return;
  NodeId text = kNoNode;
  for (NodeId child = doc.first_child(run); child != kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child) && (doc.local_name(child) == "t" || doc.local_name(child) == "delText")) text = child;
  }
  if (text == kNoNode) return;
  for (const platform::xml::XmlAttribute attribute : doc.attributes(text)) {
    if (attribute.local == "space" && attribute.namespace_uri == kXmlNamespace && attribute.value == "preserve") return;
  }
  const std::string_view content = element_text(doc, text);
  if (content.empty() || !is_trailing_blank(content.back())) return;

  std::string field_text;
  const NodeId end = doc.subtree_end(last);
  for (NodeId node = last + 1; node < end; ++node) {
    if (doc.is_element(node) && (doc.local_name(node) == "t" || doc.local_name(node) == "delText"))
      field_text += element_text(doc, node);
  }
  std::string& paragraph_text = reading.record.text;
  if (!std::string_view(paragraph_text).ends_with(field_text)) return;
  const std::string_view before =
      trim_trailing_blanks(std::string_view(paragraph_text).substr(0, paragraph_text.size() - field_text.size()));
  paragraph_text = std::string(before) + field_text;
  // The run that gave up its blanks is the last one with text before the
  // field's own result runs, so that the runs still spell the paragraph.
  const std::uint64_t field_index = reading.simple_field_count - 1;
  for (auto it = reading.record.runs.rbegin(); it != reading.record.runs.rend(); ++it) {
    if (it->text.empty() || it->simple_field_child_index == field_index) continue;
    it->text.resize(trim_trailing_blanks(it->text).size());
    break;
  }
}

// Step 5.1: the runs whose XML the complex-field pass reads, in document
// order: the paragraph's own, and those inside hyperlinks, insertions and
// content controls at any depth of these wrappers.
std::vector<NodeId> collect_field_runs(const XmlDocument& doc, NodeId paragraph) {
  std::vector<NodeId> runs;
  std::vector<NodeId> pending{doc.first_child(paragraph)};
  while (!pending.empty()) {
    const NodeId node = pending.back();
    pending.pop_back();
    if (node == kNoNode) continue;
    pending.push_back(doc.next_sibling(node));
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "r") {
      runs.push_back(node);
    } else if (name == "hyperlink" || name == "ins") {
      pending.push_back(doc.first_child(node));
    } else if (name == "sdt") {
      const NodeId content = find_child_element_by_local_name(doc, node, "sdtContent");
      if (content != kNoNode) pending.push_back(doc.first_child(content));
    }
  }
  return runs;
}

void append_to_separated(std::vector<FieldFrame>& stack, std::string_view text) {
  for (FieldFrame& frame : stack)
    if (frame.separated) frame.result += text;
}

// Steps 5 and 6.
void read_complex_fields(ParagraphReading& reading) {
  const XmlDocument& doc = reading.doc;
  std::vector<FieldFrame> stack;
  for (NodeId run : collect_field_runs(doc, reading.paragraph)) {
    const NodeId r_pr = find_child_element_by_local_name(doc, run, "rPr");
    if (const auto language = get_attr_by_local_name(doc, find_child_element_by_local_name(doc, r_pr, "lang"), "val")) {
      for (FieldFrame& frame : stack)
        if (frame.separated && !frame.language) frame.language = std::string(*language);
    }
    const NodeId end = doc.subtree_end(run);
    for (NodeId node = run + 1; node < end; ++node) {
      if (!doc.is_element(node)) continue;
      const std::string_view name = doc.local_name(node);
      if (name == "t" || name == "delText") {
        const std::string_view text = element_text(doc, node);
        if (!text.empty()) append_to_separated(stack, text);
      } else if (name == "br") {
        append_to_separated(stack, "\v");
      } else if (name == "cr") {
        append_to_separated(stack, "\r");
      } else if (name == "tab") {
        append_to_separated(stack, "\t");
      } else if (name == "instrText" || name == "delInstrText") {
        if (!stack.empty()) stack.back().instruction += element_text(doc, node);
      } else if (name == "fldChar") {
        const std::string_view type = get_attr_by_local_name(doc, node, "fldCharType").value_or("");
        if (type == "begin") {
          FieldFrame frame;
          if (auto selection = read_dropdown_form_field_selection(doc, node))
            frame.dropdown_fallback = std::move(selection->selected);
          stack.push_back(std::move(frame));
        } else if (type == "separate") {
          if (!stack.empty()) stack.back().separated = true;
        } else if (type == "end" && !stack.empty()) {
          FieldFrame frame = std::move(stack.back());
          stack.pop_back();
          std::string_view source = kFieldSourceComplexRuns;
          if (frame.result.empty() && frame.dropdown_fallback) {
            frame.result = std::move(*frame.dropdown_fallback);
            source = kFieldSourceLegacyDropdownFallback;
          }
          record(reading, std::move(frame), source, !stack.empty());
        }
      }
    }
  }
  for (std::size_t i = 0; i < stack.size(); ++i) {
    const std::pair<std::string, std::string> key{reading.location,
                                                  std::string(trim_unicode_white_space(stack[i].instruction))};
    if (reading.context.multi_paragraph_field_keys.contains(key)) continue;
    record(reading, std::move(stack[i]), kFieldSourceComplexRunsIncomplete, i > 0);
  }
}

}  // namespace

void read_simple_field(ParagraphReading& reading, NodeId field) {
  const XmlDocument& doc = reading.doc;
  reading.mark("unmodeled-paragraph-child",
               "paragraph child <fldSimple> is recorded as field inventory, while field layout/update behavior "
               "remains deferred in this D-line");
  std::string result;
  const NodeId end = doc.subtree_end(field);
  for (NodeId node = field + 1; node < end; ++node) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "t" || name == "delText") result += element_text(doc, node);
    if (name == "br") result += '\v';
    if (name == "cr") result += '\r';
    if (name == "tab") result += '\t';
  }
  std::optional<std::string> language;
  for (NodeId run = doc.first_child(field); run != kNoNode; run = doc.next_sibling(run)) {
    if (!doc.is_element(run) || doc.local_name(run) != "r") continue;
    if (find_child_element_by_local_name(doc, run, "t") == kNoNode &&
        find_child_element_by_local_name(doc, run, "delText") == kNoNode)
      continue;
    const NodeId r_pr = find_child_element_by_local_name(doc, run, "rPr");
    language = owned_text(get_attr_by_local_name(doc, find_child_element_by_local_name(doc, r_pr, "lang"), "val"));
    break;
  }
  bool terminal = true;
  for (NodeId next = doc.next_sibling(field); next != kNoNode && terminal; next = doc.next_sibling(next))
    terminal = !doc.is_element(next) || doc.local_name(next) == "pPr";
  record_document_field({.instruction_text = std::string(get_attr_by_local_name(doc, field, "instr").value_or("")),
                         .result_text = std::move(result),
                         .result_language = std::move(language),
                         .paragraph_index = reading.record.block_index,
                         .paragraph_location = reading.location,
                         .source = kFieldSourceSimple,
                         .is_terminal_paragraph_field = terminal,
                         .nested = false},
                        reading.context);
  for (NodeId run = doc.first_child(field); run != kNoNode; run = doc.next_sibling(run)) {
    if (!doc.is_element(run) || doc.local_name(run) != "r") continue;
    model::DocumentRun read = read_run_content(reading.part, doc, run, reading.location, reading.record.runs.size(),
                                               reading.context);
    read.simple_field_child_index = reading.simple_field_count;
    reading.record.text += read.text;
    reading.record.runs.push_back(std::move(read));
  }
  ++reading.simple_field_count;
}

void read_paragraph_field_passes(ParagraphReading& reading) {
  project_macrobutton_labels(reading);
  trim_blanks_before_closing_page_field(reading);
  read_complex_fields(reading);
}

}  // namespace penlark::ooxml::detail
