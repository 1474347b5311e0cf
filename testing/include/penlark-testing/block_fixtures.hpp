#pragma once
// Small block builders for the counter, word count and assembly tests, and a
// chain of tables nested thousands deep with a teardown that does not recurse
// (the records' own destructors recurse once per level of nesting).

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"

namespace penlark::model::fixtures {

inline DocumentSupportMarker marker(std::string kind, std::string detail = {}) {
  return {.kind = std::move(kind), .location = "loc", .detail = std::move(detail)};
}

inline std::vector<DocumentSupportMarker> markers(std::size_t n) {
  return std::vector<DocumentSupportMarker>(n, marker("m"));
}

inline DocumentRun run(std::string text, std::size_t marker_count = 0) {
  DocumentRun result;
  result.text = std::move(text);
  result.support_markers = markers(marker_count);
  return result;
}

inline DocumentRun hidden_run(std::string text) {
  DocumentRun result = run(std::move(text));
  result.direct_format.font_hidden = true;
  return result;
}

inline DocumentParagraph paragraph(std::vector<DocumentRun> runs, std::size_t marker_count = 0) {
  DocumentParagraph result;
  for (const DocumentRun& r : runs) result.text += r.text;
  result.runs = std::move(runs);
  result.support_markers = markers(marker_count);
  return result;
}

// A paragraph of one run holding `text`.
inline DocumentParagraph text_paragraph(std::string text) { return paragraph({run(std::move(text))}); }

inline DocumentUnsupportedBlock unsupported(std::size_t marker_count = 0) {
  return {.element_name = "customXml", .support_markers = markers(marker_count)};
}

inline DocumentTableCell cell(std::vector<DocumentBlock> blocks, std::size_t marker_count = 0) {
  DocumentTableCell result;
  result.blocks = std::move(blocks);
  result.support_markers = markers(marker_count);
  return result;
}

inline DocumentTableRow row(std::vector<DocumentTableCell> cells, std::size_t marker_count = 0) {
  DocumentTableRow result;
  result.cells = std::move(cells);
  result.support_markers = markers(marker_count);
  return result;
}

inline DocumentTable table(std::vector<DocumentTableRow> rows, std::size_t marker_count = 0) {
  DocumentTable result;
  result.rows = std::move(rows);
  result.support_markers = markers(marker_count);
  return result;
}

// Destroys blocks level by level: each table's cell lists are moved out
// before the table dies, so no destructor meets nesting.
inline void destroy_iteratively(std::vector<DocumentBlock>& blocks) {
  std::vector<std::vector<DocumentBlock>> pending;
  pending.push_back(std::move(blocks));
  blocks.clear();
  while (!pending.empty()) {
    std::vector<DocumentBlock> list = std::move(pending.back());
    pending.pop_back();
    for (DocumentBlock& block : list) {
      auto* nested = std::get_if<DocumentTable>(&block);
      if (nested == nullptr) continue;
      for (DocumentTableRow& r : nested->rows) {
        for (DocumentTableCell& c : r.cells) pending.push_back(std::move(c.blocks));
      }
    }
  }
}

// Wraps `inner` as the first block of the single cell of a new table and
// follows it there with `after`; one marker on the table, row and cell.
// Moves only: an initializer list would copy, and copying recurses.
inline DocumentTable wrap_in_table(DocumentTable inner, DocumentParagraph after) {
  DocumentTableCell only_cell;
  only_cell.blocks.emplace_back(std::move(inner));
  only_cell.blocks.emplace_back(std::move(after));
  only_cell.support_markers = markers(1);
  DocumentTableRow only_row;
  only_row.cells.push_back(std::move(only_cell));
  only_row.support_markers = markers(1);
  DocumentTable outer;
  outer.rows.push_back(std::move(only_row));
  outer.support_markers = markers(1);
  return outer;
}

// `depth` tables, each alone in the single cell of its parent and followed
// there by a paragraph: "word" in one run with one marker, the paragraph with
// one marker, and one marker on every table, row and cell. Only the
// innermost level's run carries a proofing language, `innermost_language`.
inline DocumentTable deep_table(std::size_t depth, std::optional<std::string> innermost_language = {}) {
  DocumentRun innermost_run = run("word", 1);
  innermost_run.direct_format.proofing_language = std::move(innermost_language);
  DocumentTable current = table({row({cell({paragraph({std::move(innermost_run)}, 1)}, 1)}, 1)}, 1);
  for (std::size_t level = 1; level < depth; ++level) {
    current = wrap_in_table(std::move(current), paragraph({run("word", 1)}, 1));
  }
  return current;
}

// Runs `work` on a thread with a 256 KiB stack and waits for it. A walk that
// recursed once per level of a `kDeepNesting` chain would overflow it.
inline void run_on_small_stack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  const auto body = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const int started = pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work));
  pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
}

// Plain destruction of a chain like `deep_table` overflows an 8 MiB stack
// somewhere between 16,000 and 18,000 levels under the sanitizers at -O1;
// the deep tests stay well below and tear down with `destroy_iteratively`.
inline constexpr std::size_t kDeepNesting = 10'000;

}  // namespace penlark::model::fixtures
