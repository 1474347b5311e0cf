// The canonical document report and the statistics report.

#include "penlark-model/forms/canonical_report.hpp"

#include <fmt/format.h>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "penlark-model/census/assembly.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::model {
namespace {

std::string_view or_dash(const std::optional<std::string>& text) { return text ? std::string_view(*text) : "-"; }

// Quoted text: `"` and `\` escaped, control characters, combining marks and
// characters that do not print as escapes.
std::string quoted(std::string_view text) { return platform::text::debug_quoted(text); }

std::string indent_of(std::size_t depth) { return std::string(2 * depth, ' '); }

void append_line(std::string& out, std::string_view line) {
  out.append(line);
  out.push_back('\n');
}

std::string_view directionality_text(const std::optional<StyleParagraphDirectionality>& value) {
  if (!value) return "-";
  return enum_json_name(*value);
}

// One step of the block walk: a block, or a row or cell line of a table
// whose own line was already written.
struct BlockStep {
  const DocumentBlock* block;
  std::size_t depth;
};
struct RowStep {
  const DocumentTableRow* row;
  std::size_t depth;  // of the table
};
struct CellStep {
  const DocumentTableCell* cell;
  std::size_t depth;  // of the table
};
using Step = std::variant<BlockStep, RowStep, CellStep>;

void push_blocks(std::vector<Step>& stack, const std::vector<DocumentBlock>& blocks, std::size_t depth) {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) stack.push_back(BlockStep{&*it, depth});
}

void render_block_line(std::string& out, std::vector<Step>& stack, const BlockStep& step) {
  const std::string indent = indent_of(step.depth);
  if (const auto* paragraph = std::get_if<DocumentParagraph>(step.block)) {
    const std::string numbering = paragraph->numbering_ref ? fmt::format("{}:{}", paragraph->numbering_ref->num_id,
                                                                         paragraph->numbering_ref->ilvl)
                                                           : std::string("-");
    append_line(out, fmt::format("{}- paragraph[{}] runs={} style={} numbering={} text={}", indent,
                                 paragraph->block_index, paragraph->runs.size(),
                                 paragraph->style_ref ? std::string_view(paragraph->style_ref->style_id) : "-",
                                 numbering, quoted(paragraph->text)));
    return;
  }
  if (const auto* unsupported = std::get_if<DocumentUnsupportedBlock>(step.block)) {
    append_line(out, fmt::format("{}- unsupported[{}] element=<{}> markers={}", indent, unsupported->block_index,
                                 unsupported->element_name, unsupported->support_markers.size()));
    return;
  }
  const auto& table = std::get<DocumentTable>(*step.block);
  std::size_t cells = 0;
  for (const DocumentTableRow& row : table.rows) cells += row.cells.size();
  append_line(out, fmt::format("{}- table[{}] rows={} cells={} markers={}", indent, table.block_index,
                               table.rows.size(), cells, table.support_markers.size()));
  for (auto it = table.rows.rbegin(); it != table.rows.rend(); ++it) stack.push_back(RowStep{&*it, step.depth});
}

void render_blocks_from(std::string& out, std::vector<Step> stack) {
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (const auto* block = std::get_if<BlockStep>(&step)) {
      render_block_line(out, stack, *block);
    } else if (const auto* row = std::get_if<RowStep>(&step)) {
      append_line(out, fmt::format("{}  - row[{}] cells={} markers={}", indent_of(row->depth), row->row->row_index,
                                   row->row->cells.size(), row->row->support_markers.size()));
      const auto& cells = row->row->cells;
      for (auto it = cells.rbegin(); it != cells.rend(); ++it) stack.push_back(CellStep{&*it, row->depth});
    } else {
      const auto& cell = std::get<CellStep>(step);
      append_line(out, fmt::format("{}    - cell[{}] blocks={} markers={}", indent_of(cell.depth),
                                   cell.cell->cell_index, cell.cell->blocks.size(), cell.cell->support_markers.size()));
      push_blocks(stack, cell.cell->blocks, cell.depth + 3);
    }
  }
}

void render_blocks(std::string& out, const std::vector<DocumentBlock>& blocks, std::size_t depth) {
  std::vector<Step> stack;
  push_blocks(stack, blocks, depth);
  render_blocks_from(out, std::move(stack));
}

void begin_section(std::string& out, std::string_view heading) {
  out.push_back('\n');
  append_line(out, heading);
}

// A heading with "- none" under it when there is nothing to list.
template <class T, class Render>
void render_list(std::string& out, std::string_view heading, const std::vector<T>& items, Render render) {
  begin_section(out, heading);
  if (items.empty()) {
    append_line(out, "- none");
    return;
  }
  for (const T& item : items) render(item);
}

std::string field_bookmark(const DocumentField& field) {
  if (field.field_argument) return *field.field_argument;
  if (field.target_bookmark) return *field.target_bookmark;
  return "-";
}

std::string field_target(const DocumentField& field) {
  if (!field.target_note_id) return "-";
  return fmt::format("{}:{}", field.target_note_kind ? std::string_view(*field.target_note_kind) : "note",
                     *field.target_note_id);
}

}  // namespace

void render_report_block(std::string& out, const DocumentBlock& block, std::size_t depth) {
  render_blocks_from(out, {BlockStep{&block, depth}});
}

std::string render_canonical_document_report(const CanonicalDocument& d) {
  std::string out;
  append_line(out, "Penlark D1 Canonical Document");
  append_line(out, fmt::format("Stage: {} \u2014 {}", d.stage_id, d.stage_name));
  append_line(out, fmt::format("Blocks: {}", d.block_count));
  append_line(out, fmt::format("Paragraphs: {}", d.paragraph_count));
  append_line(out, fmt::format("Runs: {}", d.run_count));
  append_line(out, fmt::format("Sections: {}", d.section_count));
  append_line(out, fmt::format("Tables: {}", d.table_count));
  append_line(out, fmt::format("Table Rows: {}", d.table_row_count));
  append_line(out, fmt::format("Table Cells: {}", d.table_cell_count));
  append_line(out, fmt::format("Body Words: {} ({})", d.body_word_count, d.word_count_source));
  append_line(out, fmt::format("Headers: {}", d.header_count));
  append_line(out, fmt::format("Footers: {}", d.footer_count));
  append_line(out, fmt::format("Footnotes: {}", d.footnote_count));
  append_line(out, fmt::format("Endnotes: {}", d.endnote_count));
  append_line(out, fmt::format("Fields: {}", d.field_count));
  append_line(out, fmt::format("Comments: {}", d.comment_count));
  append_line(out, fmt::format("Tracked Changes: {}", d.tracked_change_count));
  append_line(out, fmt::format("Objects: {}", d.object_count));
  append_line(out, fmt::format("Style Definitions: {}", d.style_definition_count));
  append_line(out, fmt::format("Numbering Definitions: {}", d.numbering_definition_count));
  append_line(out, fmt::format("Support Markers: {}", d.support_marker_count));

  begin_section(out, "Body");
  render_blocks(out, d.body.blocks, 0);

  begin_section(out, "Sections");
  for (const DocumentSection& section : d.sections) {
    append_line(out, fmt::format("- section[{}] blocks={}..{} type={} headers={} footers={}", section.section_index,
                                 section.block_range_start, section.block_range_end,
                                 section.section_type ? std::string_view(*section.section_type) : "default",
                                 section.header_references.size(), section.footer_references.size()));
  }

  render_list(out, "Headers", d.headers, [&](const DocumentHeader& header) {
    append_line(out, fmt::format("- header part={} blocks={} markers={}", header.part_name, header.blocks.size(),
                                 header.support_markers.size()));
    render_blocks(out, header.blocks, 1);
  });
  render_list(out, "Footers", d.footers, [&](const DocumentFooter& footer) {
    append_line(out, fmt::format("- footer part={} blocks={} markers={}", footer.part_name, footer.blocks.size(),
                                 footer.support_markers.size()));
    render_blocks(out, footer.blocks, 1);
  });
  render_list(out, "Footnotes", d.footnotes, [&](const DocumentNote& note) {
    append_line(out, fmt::format("- footnote id={} type={} blocks={} markers={}", note.note_id, note.note_type,
                                 note.blocks.size(), note.support_markers.size()));
    render_blocks(out, note.blocks, 1);
  });
  render_list(out, "Endnotes", d.endnotes, [&](const DocumentNote& note) {
    append_line(out, fmt::format("- endnote id={} type={} blocks={} markers={}", note.note_id, note.note_type,
                                 note.blocks.size(), note.support_markers.size()));
    render_blocks(out, note.blocks, 1);
  });
  render_list(out, "Fields", d.fields, [&](const DocumentField& field) {
    append_line(out, fmt::format("- field[{}] kind={} paragraph={} bookmark={} target={} result={} instruction={}",
                                 field.field_index, field.field_kind, field.paragraph_index, field_bookmark(field),
                                 field_target(field), quoted(field.result_text), quoted(field.instruction_text)));
  });
  render_list(out, "Comments", d.comments, [&](const DocumentComment& comment) {
    append_line(out, fmt::format("- comment id={} author={} anchors={} blocks={} markers={}", comment.comment_id,
                                 or_dash(comment.author), comment.anchor_locations.size(), comment.blocks.size(),
                                 comment.support_markers.size()));
    render_blocks(out, comment.blocks, 1);
  });
  render_list(out, "Tracked Changes", d.tracked_changes, [&](const DocumentTrackedChange& change) {
    append_line(out, fmt::format("- change id={} kind={} location={} text={}",
                                 change.change_id ? fmt::to_string(*change.change_id) : std::string("-"),
                                 change.change_kind, change.location, quoted(change.text)));
  });
  render_list(out, "Objects", d.objects, [&](const DocumentObject& object) {
    append_line(out, fmt::format("- object kind={} rel={} target={} location={} title={} name={} descr={}",
                                 object.object_kind, object.relationship_id, or_dash(object.target_part_name),
                                 object.source_location ? *object.source_location : object.location,
                                 or_dash(object.title), or_dash(object.display_name), or_dash(object.description)));
  });
  render_list(out, "Style Definitions", d.style_definitions, [&](const DocumentStyleDefinition& style) {
    append_line(out, fmt::format("- styleId={} type={} name={} basedOn={} next={} linked={} default={} "
                                 "styleParagraphDirectionality={}",
                                 style.style_id, style.style_type, or_dash(style.name), or_dash(style.based_on),
                                 or_dash(style.next), or_dash(style.linked), style.is_default,
                                 directionality_text(style.style_paragraph_directionality)));
  });
  render_list(out, "Numbering Definitions", d.numbering_definitions, [&](const NumberingDefinition& numbering) {
    append_line(out, fmt::format("- numId={} abstractNumId={} levels={}", numbering.num_id,
                                 numbering.abstract_num_id, numbering.levels.size()));
  });
  render_list(out, "Support Markers", collect_document_support_markers(d), [&](const DocumentSupportMarker& marker) {
    append_line(out, fmt::format("- {} | {} | {}", marker.kind, marker.location, marker.detail));
  });
  return out;
}

std::string render_statistics_report(const DocumentStatisticsSnapshot& s) {
  std::string out;
  append_line(out, "Penlark TEXT-245 Document Statistics");
  append_line(out, fmt::format("Stage: {} - {}", s.stage_id, s.stage_name));
  append_line(out, fmt::format("Scope: {}", s.count_scope));
  append_line(out, fmt::format("Pages: {} ({})", s.page_count, s.page_count_source));
  append_line(out, fmt::format("Paragraphs: {} ({})", s.paragraph_count, s.paragraph_count_source));
  append_line(out, fmt::format("Lines: {} ({})", s.line_count, s.line_count_source));
  append_line(out, fmt::format("Words: {} ({})", s.word_count, s.word_count_source));
  append_line(out, fmt::format("Body Paragraphs: {}", s.body_paragraph_count));
  append_line(out, fmt::format("Body Words: {}", s.body_word_count));
  append_line(out, fmt::format("Non-Body Paragraphs: {}", s.non_body_paragraph_count));
  append_line(out, fmt::format("Non-Body Words: {}", s.non_body_word_count));
  append_line(out, fmt::format("Tables: {}", s.table_count));
  append_line(out, fmt::format("Images: {}", s.image_count));
  append_line(out, fmt::format("Footnotes: {}", s.footnote_count));
  append_line(out, fmt::format("Endnotes: {}", s.endnote_count));
  append_line(out, fmt::format("Comments: {}", s.comment_count));
  append_line(out, fmt::format("Fields: {}", s.field_count));
  append_line(out, fmt::format("Tracked Changes: {}", s.tracked_change_count));
  append_line(out, fmt::format("Objects: {}", s.object_count));
  append_line(out, fmt::format("Support Markers: {}", s.support_marker_count));
  append_line(out, fmt::format("Word Surface Identity Accepted: {}", s.claims.word_surface_identity));
  append_line(out, fmt::format("Word Page Count Parity Accepted: {}", s.claims.word_page_count_parity));
  append_line(out, fmt::format("Word Line Count Parity Accepted: {}", s.claims.word_line_count_parity));
  append_line(out, fmt::format("Word Word Count Parity Accepted: {}", s.claims.word_word_count_parity));
  append_line(out, fmt::format("Shell Status Bar UI Accepted: {}", s.claims.shell_status_bar_ui));
  return out;
}

void write_statistics_claims_json(const StatisticsClaims& claims, platform::json::Writer& w) {
  w.begin_object();
  w.key("shell_status_bar_ui");
  w.boolean(claims.shell_status_bar_ui);
  w.key("word_surface_identity");
  w.boolean(claims.word_surface_identity);
  w.key("word_page_count_parity");
  w.boolean(claims.word_page_count_parity);
  w.key("word_line_count_parity");
  w.boolean(claims.word_line_count_parity);
  w.key("word_word_count_parity");
  w.boolean(claims.word_word_count_parity);
  w.end_object();
}

std::string render_statistics_json(const DocumentStatisticsSnapshot& s) {
  std::string out;
  platform::json::PrettyWriter w(out);
  auto text = [&](std::string_view key, const std::string& value) {
    w.key(key);
    w.string(value);
  };
  auto count = [&](std::string_view key, std::uint64_t value) {
    w.key(key);
    w.unsigned_integer(value);
  };
  w.begin_object();
  text("schema", s.schema);
  text("model_version", s.model_version);
  text("stage_id", s.stage_id);
  text("stage_name", s.stage_name);
  text("backlog_id", s.backlog_id);
  text("statistics_kind", s.statistics_kind);
  text("count_scope", s.count_scope);
  count("page_count", s.page_count);
  text("page_count_source", s.page_count_source);
  count("paragraph_count", s.paragraph_count);
  text("paragraph_count_source", s.paragraph_count_source);
  count("line_count", s.line_count);
  text("line_count_source", s.line_count_source);
  count("word_count", s.word_count);
  text("word_count_source", s.word_count_source);
  count("body_paragraph_count", s.body_paragraph_count);
  count("body_word_count", s.body_word_count);
  count("non_body_paragraph_count", s.non_body_paragraph_count);
  count("non_body_word_count", s.non_body_word_count);
  count("table_count", s.table_count);
  count("image_count", s.image_count);
  count("footnote_count", s.footnote_count);
  count("endnote_count", s.endnote_count);
  count("comment_count", s.comment_count);
  count("field_count", s.field_count);
  count("tracked_change_count", s.tracked_change_count);
  count("object_count", s.object_count);
  count("support_marker_count", s.support_marker_count);
  count("document_support_marker_count", s.document_support_marker_count);
  count("layout_support_marker_count", s.layout_support_marker_count);
  w.key("claims");
  write_statistics_claims_json(s.claims, w);
  w.end_object();
  return out;
}

}  // namespace penlark::model
