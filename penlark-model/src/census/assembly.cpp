// Document assembly, language derivation and the support-marker census.
//
// The summary counts are taken story by story with the table counters; the
// census walks the same places on its own, so that right after assembly the
// two agree and each checks the other.

#include "penlark-model/census/assembly.hpp"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>

#include "penlark-model/records/block_walk.hpp"
#include "penlark-model/census/table_counters.hpp"
#include "penlark-model/census/word_count.hpp"
#include "platform/text/ascii.hpp"
#include "census/unicode_text.hpp"

namespace penlark::model {
namespace {

using detail::saturating_add;

// Paragraphs, runs, tables, rows, cells and markers of one story's blocks.
struct StoryCounts {
  std::uint64_t paragraphs = 0;
  std::uint64_t runs = 0;
  std::uint64_t tables = 0;
  std::uint64_t rows = 0;
  std::uint64_t cells = 0;
  std::uint64_t support_markers = 0;

  void add_blocks(std::span<const DocumentBlock> blocks) {
    for (const DocumentBlock& block : blocks) {
      if (const auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
        paragraphs = saturating_add(paragraphs, 1);
        runs = saturating_add(runs, paragraph->runs.size());
        add_markers(paragraph->support_markers.size());
        for (const DocumentRun& run : paragraph->runs) add_markers(run.support_markers.size());
      } else if (const auto* table = std::get_if<DocumentTable>(&block)) {
        const TableCounts inside = count_table(*table);
        paragraphs = saturating_add(paragraphs, inside.paragraphs);
        runs = saturating_add(runs, inside.runs);
        tables = saturating_add(tables, inside.tables);
        rows = saturating_add(rows, inside.rows);
        cells = saturating_add(cells, inside.cells);
        add_markers(inside.support_markers);
      } else if (const auto* other = std::get_if<DocumentUnsupportedBlock>(&block)) {
        add_markers(other->support_markers.size());
      }
    }
  }
  void add_markers(std::uint64_t n) { support_markers = saturating_add(support_markers, n); }
  void add_markers(const std::optional<DocumentNoteProperties>& properties) {
    if (properties) add_markers(properties->support_markers.size());
  }
};

// Notes that only separate or continue the note area are not counted.
std::uint64_t count_real_notes(std::span<const DocumentNote> notes) {
  return static_cast<std::uint64_t>(std::ranges::count_if(notes, [](const DocumentNote& note) {
    return note.note_type != "separator" && note.note_type != "continuationSeparator" &&
           note.note_type != "continuationNotice";
  }));
}

void compute_counts(CanonicalDocument& document) {
  StoryCounts stories;
  stories.add_blocks(document.body.blocks);
  for (const DocumentHeader& header : document.headers) {
    stories.add_blocks(header.blocks);
    stories.add_markers(header.support_markers.size());
  }
  for (const DocumentFooter& footer : document.footers) {
    stories.add_blocks(footer.blocks);
    stories.add_markers(footer.support_markers.size());
  }
  for (const auto* notes : {&document.footnotes, &document.endnotes}) {
    for (const DocumentNote& note : *notes) {
      stories.add_blocks(note.blocks);
      stories.add_markers(note.support_markers.size());
    }
  }
  for (const DocumentComment& comment : document.comments) {
    stories.add_blocks(comment.blocks);
    stories.add_markers(comment.support_markers.size());
  }

  // Markers outside the stories.
  stories.add_markers(document.support_markers.size());
  for (const DocumentSection& section : document.sections) {
    stories.add_markers(section.support_markers.size());
    stories.add_markers(section.footnote_properties);
    stories.add_markers(section.endnote_properties);
  }
  stories.add_markers(document.footnote_properties);
  stories.add_markers(document.endnote_properties);
  for (const DocumentTrackedChange& change : document.tracked_changes) {
    stories.add_markers(change.support_markers.size());
  }
  for (const DocumentObject& object : document.objects) stories.add_markers(object.support_markers.size());
  for (const DocumentField& field : document.fields) stories.add_markers(field.support_markers.size());

  document.block_count = document.body.blocks.size();
  document.paragraph_count = stories.paragraphs;
  document.run_count = stories.runs;
  document.section_count = document.sections.size();
  document.table_count = stories.tables;
  document.table_row_count = stories.rows;
  document.table_cell_count = stories.cells;
  document.body_word_count = compute_body_word_count(document.body.blocks, document.objects,
                                                     document.numbering_definitions, document.fields);
  document.header_count = document.headers.size();
  document.footer_count = document.footers.size();
  document.footnote_count = count_real_notes(document.footnotes);
  document.endnote_count = count_real_notes(document.endnotes);
  document.field_count = document.fields.size();
  document.comment_count = document.comments.size();
  document.tracked_change_count = document.tracked_changes.size();
  document.object_count = document.objects.size();
  document.style_definition_count = document.style_definitions.size();
  document.numbering_definition_count = document.numbering_definitions.size();
  document.support_marker_count = stories.support_markers;
}

// Hands every marker list of the blocks to `sink`, in document order.
template <class Sink>
struct BlockMarkerVisitor : detail::BlockVisitor {
  Sink* sink;

  void paragraph(const DocumentParagraph& paragraph, std::size_t) {
    (*sink)(paragraph.support_markers);
    for (const DocumentRun& run : paragraph.runs) (*sink)(run.support_markers);
  }
  void table(const DocumentTable& table, std::size_t) { (*sink)(table.support_markers); }
  void unsupported(const DocumentUnsupportedBlock& block, std::size_t) { (*sink)(block.support_markers); }
  void row(const DocumentTableRow& row, std::size_t) { (*sink)(row.support_markers); }
  void enter_cell(const DocumentTableCell& cell, std::size_t, std::size_t) { (*sink)(cell.support_markers); }
};

template <class Sink>
void for_each_block_marker_list(std::span<const DocumentBlock> blocks, Sink& sink) {
  BlockMarkerVisitor<Sink> visitor;
  visitor.sink = &sink;
  detail::walk_blocks(blocks, visitor);
}

// Hands every marker list of the document to `sink`, in census order.
template <class Sink>
void for_each_document_marker_list(const CanonicalDocument& document, Sink& sink) {
  const auto properties = [&](const std::optional<DocumentNoteProperties>& p) {
    if (p) sink(p->support_markers);
  };
  sink(document.support_markers);
  for_each_block_marker_list(document.body.blocks, sink);
  for (const DocumentSection& section : document.sections) {
    sink(section.support_markers);
    properties(section.footnote_properties);
    properties(section.endnote_properties);
  }
  for (const DocumentHeader& header : document.headers) {
    sink(header.support_markers);
    for_each_block_marker_list(header.blocks, sink);
  }
  for (const DocumentFooter& footer : document.footers) {
    sink(footer.support_markers);
    for_each_block_marker_list(footer.blocks, sink);
  }
  for (const auto* notes : {&document.footnotes, &document.endnotes}) {
    for (const DocumentNote& note : *notes) {
      sink(note.support_markers);
      for_each_block_marker_list(note.blocks, sink);
    }
  }
  properties(document.footnote_properties);
  properties(document.endnote_properties);
  for (const DocumentComment& comment : document.comments) {
    sink(comment.support_markers);
    for_each_block_marker_list(comment.blocks, sink);
  }
  for (const DocumentTrackedChange& change : document.tracked_changes) sink(change.support_markers);
  for (const DocumentObject& object : document.objects) sink(object.support_markers);
  for (const DocumentField& field : document.fields) sink(field.support_markers);
}

struct MarkerCopier {
  std::vector<DocumentSupportMarker>* out;
  void operator()(const std::vector<DocumentSupportMarker>& markers) const {
    out->insert(out->end(), markers.begin(), markers.end());
  }
};

struct MarkerCounter {
  std::uint64_t count = 0;
  void operator()(const std::vector<DocumentSupportMarker>& markers) {
    count = saturating_add(count, markers.size());
  }
};

struct RunCollector : detail::BlockVisitor {
  std::vector<const DocumentRun*> runs;
  void paragraph(const DocumentParagraph& paragraph, std::size_t) {
    for (const DocumentRun& run : paragraph.runs) runs.push_back(&run);
  }
};

// Of the entries, the one with the highest count; an equal count replaces the
// best so far, so of equal counts the last entry wins.
template <class Entry>
const Entry* select_most_frequent_entry(const std::vector<Entry>& entries) {
  const Entry* best = nullptr;
  for (const Entry& entry : entries) {
    if (best == nullptr || entry.second >= best->second) best = &entry;
  }
  return best;
}

}  // namespace

CanonicalDocument assemble_canonical_document(CanonicalDocument document) {
  document.model_version = kModelVersion;
  document.stage_id = kStageId;
  document.stage_name = kStageName;
  document.word_count_source = kWordCountSource;
  compute_counts(document);
  return document;
}

std::optional<std::string> normalize_language_tag(std::string_view tag) {
  const std::string_view trimmed = detail::trim_white_space(tag);
  if (trimmed.empty() || platform::text::equals_ascii_case_insensitive(trimmed, "zxx") ||
      platform::text::equals_ascii_case_insensitive(trimmed, "x-none")) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

std::vector<const DocumentRun*> collect_body_runs(std::span<const DocumentBlock> body_blocks) {
  RunCollector collector;
  detail::walk_blocks(body_blocks, collector);
  return std::move(collector.runs);
}

std::optional<std::string> derive_document_language(const CanonicalDocument& document) {
  const auto usable = [](const std::optional<std::string>& tag) -> std::optional<std::string> {
    return tag ? normalize_language_tag(*tag) : std::nullopt;
  };

  const std::vector<const DocumentRun*> runs = collect_body_runs(document.body.blocks);
  // Only the first run with text is asked; if it has no usable tag, later
  // runs are left to the tally below.
  const auto first_with_text = std::ranges::find_if(runs, [](const DocumentRun* run) { return !run->text.empty(); });
  if (first_with_text != runs.end()) {
    if (auto language = usable((*first_with_text)->direct_format.proofing_language)) return language;
  }
  if (auto language = usable(document.document_default_language)) return language;

  std::vector<std::pair<std::string, std::uint64_t>> tallies;
  std::unordered_map<std::string, std::size_t> tally_index;
  for (const DocumentRun* run : runs) {
    auto language = usable(run->direct_format.proofing_language);
    if (!language) continue;
    const auto [it, inserted] = tally_index.try_emplace(*language, tallies.size());
    if (inserted) {
      tallies.emplace_back(std::move(*language), 1);
    } else {
      ++tallies[it->second].second;
    }
  }
  const auto* best = select_most_frequent_entry(tallies);
  if (best == nullptr) return std::nullopt;
  return best->first;
}

void collect_block_support_markers(const DocumentBlock& block, std::vector<DocumentSupportMarker>& markers) {
  MarkerCopier copier{&markers};
  for_each_block_marker_list(std::span<const DocumentBlock>(&block, 1), copier);
}

std::vector<DocumentSupportMarker> collect_document_support_markers(const CanonicalDocument& document) {
  std::vector<DocumentSupportMarker> markers;
  markers.reserve(count_document_support_markers(document));
  MarkerCopier copier{&markers};
  for_each_document_marker_list(document, copier);
  std::ranges::stable_sort(markers, [](const DocumentSupportMarker& a, const DocumentSupportMarker& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  });
  return markers;
}

std::uint64_t count_document_support_markers(const CanonicalDocument& document) {
  MarkerCounter counter;
  for_each_document_marker_list(document, counter);
  return counter.count;
}

std::uint64_t reconcile_support_marker_count(CanonicalDocument& document, std::uint64_t census_before) {
  const std::uint64_t stored = document.support_marker_count;
  const std::uint64_t census_now = count_document_support_markers(document);
  document.support_marker_count =
      stored >= census_before ? saturating_add(census_now, stored - census_before) : census_now;
  return document.support_marker_count;
}

}  // namespace penlark::model
