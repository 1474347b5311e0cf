// The run content reader: one pass over a run's element children in document
// order. Each child adds its characters to the run text, its records to the
// run, its objects to the build context, and names itself in a support marker.
// The marker kinds and details are a contract: later stages find runs by the
// kinds and parse the structured details back.

#include "read/run/run_content.hpp"

#include <fmt/format.h>

#include "penlark-model/records/marker_details.hpp"
#include "read/run/run_anchors.hpp"
#include "read/run/run_form_fields.hpp"
#include "read/run/run_properties.hpp"
#include "xml/run_symbols.hpp"
#include "xml/run_textbox_text.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentRun;
using platform::xml::kNoNode;

constexpr std::string_view kTabDetail =
    "tab marker is represented in D1 text as U+0009 while exact tab-stop expansion remains owned by paragraph "
    "composition tiles";
constexpr std::string_view kCarriageReturnDetail =
    "run carriage return <w:cr/> is represented in D1 text as U+000A for editor nonprinting mark rendering";
constexpr std::string_view kSoftHyphenDetail =
    "optional hyphen <w:softHyphen/> is represented in D1 text as U+00AD for nonprinting mark rendering without "
    "visible advance unless hyphenation activates";
constexpr std::string_view kNonBreakingHyphenDetail =
    "nonbreaking hyphen <w:noBreakHyphen/> is represented in D1 text as U+2011 so wrapping cannot treat it as a "
    "break opportunity";
constexpr std::string_view kPositionalTabDetail =
    "positional tab <w:ptab/> retains U+0009 and valid typed alignment/reference metadata in D1; unsupported "
    "contexts remain deferred to their owning tab-stop layout lane";
constexpr std::string_view kRenderedPageBreakDetail = "lastRenderedPageBreak marker is preserved as a support marker in D1";
constexpr std::string_view kDrawingTextboxFlattenedDetail =
    "textbox (w:txbxContent) visible text is flattened into paragraph text for bounded canvas rendering; exact "
    "in-shape positioning and wrapping remain unclaimed";
constexpr std::string_view kVmlTextboxFlattenedDetail =
    "VML textbox (v:textbox/w:txbxContent) visible text is flattened into paragraph text for bounded canvas "
    "rendering; exact in-shape positioning and wrapping remain unclaimed";
constexpr std::string_view kDrawingModeledDetail =
    "run holds a drawing that is modeled in the document object inventory; the run itself carries no text and its "
    "bytes are returned verbatim by the checkpoint";
constexpr std::string_view kPictModeledDetail =
    "run holds a VML picture modeled in the object inventory; its bytes are returned verbatim by the checkpoint";
constexpr std::string_view kObjectModeledDetail =
    "run holds an embedded object that is modeled in the document object inventory; the run itself carries no text "
    "and its bytes are returned verbatim by the checkpoint";
constexpr std::string_view kAlternateContentModeledDetail =
    "run holds an mc:AlternateContent whose Choice content is modeled; the run bytes are returned verbatim by the "
    "checkpoint";

// The state of one run being read.
class RunReader {
 public:
  RunReader(const PartReadContext& part, const XmlDocument& doc, NodeId run, std::string_view paragraph_location,
            std::uint64_t run_index, ModelBuildContext& context)
      : part_(part), doc_(doc), run_element_(run), context_(context),
        location_(fmt::format("{}.run[{}]", paragraph_location, run_index)) {
    run_.run_index = run_index;
  }

  DocumentRun read() {
    multi_drawing_ = count_drawings() >= 2;
    for (NodeId child = doc_.first_child(run_element_); child != kNoNode; child = doc_.next_sibling(child)) {
      if (!doc_.is_element(child)) continue;
      const std::size_t objects_before = context_.objects.size();
      const std::uint64_t offset_before = scalar_count_;
      read_child(child);
      for (std::size_t i = objects_before; i < context_.objects.size(); ++i) {
        auto& object = context_.objects[i];
        if (!object.run_text_offset) object.run_text_offset = offset_before;
      }
    }
    return std::move(run_);
  }

 private:
  const RunObjectReaders* readers() const { return context_.object_readers; }
  bool has_drawing_reader() const { return readers() && readers()->read_drawing_object; }
  bool has_object_readers() const {
    return readers() && readers()->read_embedded_ole_object && readers()->read_activex_control;
  }
  bool has_pict_readers() const { return readers() && readers()->read_activex_control && readers()->read_vml_picture; }

  void append_text(std::string_view text) {
    run_.text += text;
    scalar_count_ += platform::text::count_scalars(text);
  }
  void append_char(char32_t c) {
    platform::text::append_utf8(run_.text, c);
    ++scalar_count_;
  }
  void mark(std::string_view kind, std::string detail) {
    run_.support_markers.push_back(make_support_marker(kind, location_, std::move(detail)));
  }
  void mark_unmodeled(std::string_view name) {
    mark("unmodeled-run-child", fmt::format("run child <{}> is present but not modeled in D1", name));
  }

  std::size_t count_drawings() const {
    std::size_t count = 0;
    for (NodeId child = doc_.first_child(run_element_); child != kNoNode; child = doc_.next_sibling(child)) {
      if (!doc_.is_element(child)) continue;
      const std::string_view name = doc_.local_name(child);
      if (name == "drawing") {
        ++count;
      } else if (name == "AlternateContent") {
        const NodeId choice = find_child_element_by_local_name(doc_, child, "Choice");
        for (NodeId inner = doc_.first_child(choice); inner != kNoNode; inner = doc_.next_sibling(inner)) {
          if (doc_.is_element(inner) && doc_.local_name(inner) == "drawing") ++count;
        }
      }
    }
    return count;
  }

  void read_child(NodeId child) {
    const std::string_view name = doc_.local_name(child);
    if (name == "t" || name == "delText") {
      append_text(doc_.text(child));
    } else if (name == "tab") {
      append_char(U'\t');
      mark("tab-present", std::string(kTabDetail));
    } else if (name == "cr") {
      append_char(U'\n');
      mark("carriage-return-present", std::string(kCarriageReturnDetail));
    } else if (name == "br") {
      read_break(child);
    } else if (name == "softHyphen") {
      append_char(U'\u00AD');
      mark("soft-hyphen-present", std::string(kSoftHyphenDetail));
    } else if (name == "noBreakHyphen") {
      append_char(U'\u2011');
      mark("nonbreaking-hyphen-present", std::string(kNonBreakingHyphenDetail));
    } else if (name == "ptab") {
      read_positional_tab(child);
    } else if (name == "sym") {
      read_symbol(child);
    } else if (name == "lastRenderedPageBreak") {
      mark("rendered-page-break-present", std::string(kRenderedPageBreakDetail));
    } else if (name == "footnoteRef" || name == "endnoteRef") {
      mark("note-reference-mark-run", fmt::format("run holds <w:{}/>: Word draws the note mark here", name));
    } else if (name == "footnoteReference") {
      read_note_reference(doc_, child, "footnote", location_, run_.note_references, run_.support_markers);
    } else if (name == "endnoteReference") {
      read_note_reference(doc_, child, "endnote", location_, run_.note_references, run_.support_markers);
    } else if (name == "commentReference") {
      record_element_id_location(doc_, child, location_, context_);
      if (const auto id = parse_attr_i32(doc_, child, "id")) mark("comment-reference-run-modeled", fmt::format("id={}", *id));
    } else if (name == "instrText" || name == "delInstrText") {
      mark("field-instruction-run-modeled", model::format_field_instruction_detail(name, doc_.text(child)));
    } else if (name == "fldChar") {
      read_field_character(child);
    } else if (name == "rPr") {
      read_properties(child);
    } else if (name == "drawing") {
      read_drawing(child);
      mark("drawing-object-run-modeled", std::string(kDrawingModeledDetail));
    } else if (name == "pict") {
      read_pict(child);
    } else if (name == "object") {
      read_object(child);
      mark("drawing-object-run-modeled", std::string(kObjectModeledDetail));
    } else if (name == "AlternateContent") {
      read_alternate_content(child);
    } else {
      mark_unmodeled(name);
    }
  }

  void read_break(NodeId br) {
    const std::string_view type = get_attr_by_local_name(doc_, br, "type").value_or("textWrapping");
    const std::uint64_t offset = scalar_count_;
    std::string_view kind = "line-break-present";
    if (type == "page") {
      kind = "page-break-present";
    } else if (type == "column") {
      kind = "column-break-present";
    } else {
      append_char(U'\n');
    }
    mark(kind, fmt::format("run break element type {} is represented in D1 text as a formatting-control character "
                           "for editor nonprinting mark rendering; text_offset_chars={}",
                           type, offset));
  }

  void read_positional_tab(NodeId ptab) {
    const std::uint64_t offset = scalar_count_;
    const auto alignment = get_attr_by_local_name(doc_, ptab, "alignment");
    const auto relative_to = get_attr_by_local_name(doc_, ptab, "relativeTo");
    std::optional<model::TabAlignment> typed_alignment;
    if (alignment == "left") typed_alignment = model::TabAlignment::Left;
    if (alignment == "center") typed_alignment = model::TabAlignment::Center;
    if (alignment == "right") typed_alignment = model::TabAlignment::Right;
    std::optional<model::PositionalTabRelativeTo> typed_relative_to;
    if (relative_to == "margin") typed_relative_to = model::PositionalTabRelativeTo::Margin;
    if (relative_to == "indent") typed_relative_to = model::PositionalTabRelativeTo::Indent;
    if (typed_alignment && typed_relative_to) {
      model::DocumentPositionalTab tab;
      tab.char_offset = offset;
      tab.alignment = *typed_alignment;
      tab.relative_to = *typed_relative_to;
      if (const auto leader = get_attr_by_local_name(doc_, ptab, "leader")) tab.leader = std::string(*leader);
      run_.positional_tabs.push_back(std::move(tab));
    }
    append_char(U'\t');
    mark("positional-tab-present", std::string(kPositionalTabDetail));
  }

  void read_symbol(NodeId sym) {
    const auto font = get_attr_by_local_name(doc_, sym, "font");
    const auto code = get_attr_by_local_name(doc_, sym, "char");
    if (code) {
      if (const auto mapped = map_symbol_font_char(font, *code)) {
        append_char(*mapped);
        mark("sym-glyph-mapped", model::format_symbol_glyph_detail(*mapped, doc_.source(sym)));
        return;
      }
    }
    mark("unmodeled-run-child", fmt::format("run child <sym> font={} char={} is present but has no D1 Unicode mapping",
                                            font.value_or(""), code.value_or("")));
  }

  void read_field_character(NodeId fld_char) {
    const std::string_view type = get_attr_by_local_name(doc_, fld_char, "fldCharType").value_or("unknown");
    const bool begin = type == "begin";
    const NodeId ff_data = find_child_element_by_local_name(doc_, fld_char, "ffData");
    std::string detail = model::format_fld_char_detail(type);
    if (begin) {
      const NodeId enabled = find_child_element_by_local_name(doc_, ff_data, "enabled");
      const auto value = get_attr_by_local_name(doc_, enabled, "val");
      if (value == "false" || value == "0") detail += ";enabled=0";
    }
    mark("field-boundary-run-modeled", std::move(detail));
    if (!begin) return;

    const NodeId check_box = find_child_element_by_local_name(doc_, ff_data, "checkBox");
    if (check_box != kNoNode) {
      NodeId state = find_child_element_by_local_name(doc_, check_box, "checked");
      if (state == kNoNode) state = find_child_element_by_local_name(doc_, check_box, "default");
      const bool checked = state != kNoNode && is_on_off_element_enabled(doc_, state);
      mark("field-checkbox-state-modeled", model::format_checkbox_detail(checked, doc_.source(ff_data)));
    }
    if (const auto selection = read_dropdown_form_state(doc_, fld_char)) {
      mark("field-dropdown-state-modeled", model::format_dropdown_detail(selection->selected, selection->ff_data));
    }
  }

  void read_properties(NodeId rpr) {
    RunPropertiesReading reading = read_run_properties(doc_, rpr, location_, context_);
    if (reading.style_ref) run_.style_ref = model::DocumentStyleRef{std::move(*reading.style_ref)};
    if (reading.direction) run_.run_directionality = reading.direction;
    run_.direct_format = std::move(reading.direct_format);
    for (auto& marker : reading.support_markers) run_.support_markers.push_back(std::move(marker));
    if (!run_.style_ref) return;
    const auto style = context_.style_run_formats.find(run_.style_ref->style_id);
    if (style != context_.style_run_formats.end()) merge_style_run_format(run_.direct_format, style->second);
  }

  // A drawing without its marker: objects, then the text box text when the
  // text box is not drawn with its shape.
  void read_drawing(NodeId drawing) {
    const std::size_t objects_before = context_.objects.size();
    const std::string drawing_location =
        multi_drawing_ ? fmt::format("word/document.xml:{}.drawing[{}]", location_, drawing_counter_)
                       : fmt::format("word/document.xml:{}.drawing", location_);
    if (has_drawing_reader()) {
      readers()->read_drawing_object(part_, doc_, drawing, location_, drawing_location, context_);
    }
    if (drawing_counter_ != std::numeric_limits<std::uint64_t>::max()) ++drawing_counter_;

    NodeId textbox = kNoNode;
    for (NodeId node = drawing + 1; node < doc_.subtree_end(drawing) && textbox == kNoNode; ++node) {
      if (doc_.is_element(node) && doc_.local_name(node) == "txbx") textbox = node;
    }
    if (textbox == kNoNode || has_anchor_descendant(doc_, drawing) || is_visible_sized_drawing(doc_, drawing)) return;
    for (std::size_t i = objects_before; i < context_.objects.size(); ++i) {
      if (is_drawn_textbox(context_.objects[i])) return;
    }
    flatten_textbox(drawing, kDrawingTextboxFlattenedDetail);
  }

  static bool is_drawn_textbox(const model::DocumentObject& object) {
    if (object.object_kind != "drawing-shape-textbox") return false;
    const bool has_text = (object.drawing_textbox_text && !trim_unicode_white_space(*object.drawing_textbox_text).empty()) ||
                          !object.drawing_textbox_tables.empty();
    const bool sized = object.drawing_extent_cx_emu && object.drawing_extent_cy_emu && *object.drawing_extent_cx_emu > 0 &&
                       *object.drawing_extent_cy_emu > 0;
    return has_text && sized && object.drawing_hidden != std::optional<bool>(true);
  }

  void flatten_textbox(NodeId element, std::string_view detail) {
    const std::string text = extract_textbox_text(doc_, element);
    if (text.empty()) return;
    append_text(text);
    mark("drawing-textbox-text-flattened", std::string(detail));
  }

  void read_pict(NodeId pict) {
    const std::size_t objects_before = context_.objects.size();
    if (has_pict_readers()) {
      readers()->read_activex_control(part_, doc_, pict, location_, "active-x-floating-control", context_);
      readers()->read_vml_picture(part_, doc_, pict, location_, context_);
    }
    bool textbox_object = false;
    for (std::size_t i = objects_before; i < context_.objects.size(); ++i) {
      if (context_.objects[i].object_kind == "drawing-shape-textbox") textbox_object = true;
    }
    bool has_textbox_content = false;
    for (NodeId node = pict + 1; node < doc_.subtree_end(pict) && !has_textbox_content; ++node) {
      has_textbox_content = doc_.is_element(node) && doc_.local_name(node) == "txbxContent";
    }
    if (!textbox_object && has_textbox_content) flatten_textbox(pict, kVmlTextboxFlattenedDetail);
    mark("drawing-object-run-modeled", std::string(kPictModeledDetail));
  }

  void read_object(NodeId object) {
    if (!has_object_readers()) return;
    readers()->read_embedded_ole_object(part_, doc_, object, location_, context_);
    readers()->read_activex_control(part_, doc_, object, location_, "active-x-inline-control", context_);
  }

  // Only the Choice branch is read; the Fallback repeats its content.
  void read_alternate_content(NodeId alternate) {
    const NodeId choice = find_child_element_by_local_name(doc_, alternate, "Choice");
    for (NodeId child = doc_.first_child(choice); child != kNoNode; child = doc_.next_sibling(child)) {
      if (!doc_.is_element(child)) continue;
      const std::string_view name = doc_.local_name(child);
      if (name == "object") {
        read_object(child);
      } else if (name == "drawing") {
        read_drawing(child);
      } else if (name == "t" || name == "delText") {
        append_text(doc_.text(child));
      }
    }
    mark("drawing-object-run-modeled", std::string(kAlternateContentModeledDetail));
  }

  const PartReadContext& part_;
  const XmlDocument& doc_;
  NodeId run_element_;
  ModelBuildContext& context_;
  std::string location_;
  DocumentRun run_;
  std::uint64_t scalar_count_ = 0;
  std::uint64_t drawing_counter_ = 0;
  bool multi_drawing_ = false;
};

}  // namespace

void merge_style_run_format(model::DocumentRunDirectFormat& direct, const model::DocumentRunDirectFormat& style) {
  const auto fill = [](auto& field, const auto& from) {
    if (!field) field = from;
  };
  fill(direct.bold, style.bold);
  fill(direct.bold_complex, style.bold_complex);
  fill(direct.italic, style.italic);
  fill(direct.italic_complex, style.italic_complex);
  fill(direct.font_all_caps, style.font_all_caps);
  fill(direct.font_small_caps, style.font_small_caps);
  fill(direct.font_color_rgb, style.font_color_rgb);
  fill(direct.text_highlight_color, style.text_highlight_color);
  fill(direct.font_strikethrough, style.font_strikethrough);
  fill(direct.vertical_alignment, style.vertical_alignment);
  fill(direct.font_family, style.font_family);
  fill(direct.font_size_half_points, style.font_size_half_points);
  fill(direct.font_size_complex_half_points, style.font_size_complex_half_points);
  if (!direct.font_underline) {
    direct.font_underline = style.font_underline;
    direct.font_underline_color_rgb = style.font_underline_color_rgb;
  }
}

model::DocumentRun read_run_content(const PartReadContext& part, const XmlDocument& doc, NodeId run,
                                    std::string_view paragraph_location, std::uint64_t run_index,
                                    ModelBuildContext& context) {
  return RunReader(part, doc, run, paragraph_location, run_index, context).read();
}

}  // namespace penlark::ooxml
