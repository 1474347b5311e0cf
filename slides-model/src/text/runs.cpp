// Run normalisation and the carrying of runs across a text edit.

#include "slides-model/text/runs.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/text/utf16.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::model {
namespace {

using platform::text::is_high_surrogate;
using platform::text::is_low_surrogate;

}  // namespace

TextRun run_with_text(const TextRun& run, std::string text) {
  TextRun out = run;
  out.text = std::move(text);
  return out;
}

std::vector<TextRun> slice_runs_to_range(const std::vector<TextRun>& runs, std::size_t from, std::size_t to) {
  std::vector<TextRun> out;
  std::size_t start = 0;
  for (const TextRun& run : runs) {
    const std::u16string units = platform::text::to_utf16(run.text);
    const std::size_t end = start + units.size();
    const std::size_t a = std::max(start, from), b = std::min(end, to);
    if (a < b)
      out.push_back(
          run_with_text(run, platform::text::from_utf16_lossy(std::u16string_view(units).substr(a - start, b - a))));
    start = end;
  }
  return out;
}

std::vector<TextRun> insert_field_run(const std::vector<TextRun>& runs, std::size_t position, std::string text,
                                      std::string field) {
  // Split the run that strictly holds the position.
  std::vector<TextRun> split;
  split.reserve(runs.size() + 2);
  std::size_t start = 0;
  for (const TextRun& run : runs) {
    const std::u16string units = platform::text::to_utf16(run.text);
    const std::size_t end = start + units.size();
    if (start < position && position < end) {
      const std::u16string_view view(units);
      split.push_back(run_with_text(run, platform::text::from_utf16_lossy(view.substr(0, position - start))));
      split.push_back(run_with_text(run, platform::text::from_utf16_lossy(view.substr(position - start))));
    } else {
      split.push_back(run);
    }
    start = end;
  }
  // The formatting of the last non-empty run ending at or before the
  // position, else of the first run; the new run goes before the first run
  // that ends after the position.
  const TextRun* source = split.empty() ? nullptr : &split.front();
  std::size_t insert_at = split.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < split.size(); ++i) {
    end += platform::text::utf16_length(split[i].text);
    if (end > position) {
      insert_at = i;
      break;
    }
    if (!split[i].text.empty()) source = &split[i];
  }
  TextRun inserted = source ? run_with_text(*source, std::move(text)) : TextRun{};
  if (!source) inserted.text = std::move(text);
  inserted.field = std::move(field);
  split.insert(split.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(inserted));
  return split;
}

bool same_run_formatting(const TextRun& a, const TextRun& b) {
  if (a.field || b.field) return false;
  TextRun x = a, y = b;
  x.text.clear();
  y.text.clear();
  return x == y;
}

bool run_has_formatting(const TextRun& run) {
  TextRun plain;
  plain.text = run.text;
  return !(run == plain);
}

void tidy_run_line_styles(TextRun& run) {
  if (!(run.underline == true) || run.underlineStyle == "sng") run.underlineStyle.reset();
  if (!(run.strike == true) || run.strikeStyle == "sngStrike") run.strikeStyle.reset();
}

std::vector<TextRun> normalize_text_runs(std::string_view text, std::vector<TextRun> runs) {
  std::vector<TextRun> out;
  if (text.empty()) {
    TextRun run = runs.empty() ? TextRun{} : std::move(runs.front());
    run.text.clear();
    tidy_run_line_styles(run);
    if (run_has_formatting(run)) out.push_back(std::move(run));
    return out;
  }
  out.reserve(runs.size());
  for (TextRun& run : runs) {
    if (run.text.empty()) continue;
    tidy_run_line_styles(run);
    if (!out.empty() && same_run_formatting(out.back(), run))
      out.back().text += run.text;
    else
      out.push_back(std::move(run));
  }
  if (std::none_of(out.begin(), out.end(), run_has_formatting)) out.clear();
  return out;
}

std::vector<TextRun> text_runs_or_plain_run(std::string_view text, const std::vector<TextRun>& runs) {
  if (!runs.empty()) return runs;
  TextRun run;
  run.text = std::string(text);
  return {std::move(run)};
}

std::vector<TextRun> remap_runs_after_text_edit(std::string_view old_text, const std::vector<TextRun>& runs,
                                     std::string_view new_text) {
  if (runs.empty()) return {};
  const std::u16string a = platform::text::to_utf16(old_text);
  const std::u16string b = platform::text::to_utf16(new_text);
  const std::size_t l0 = a.size(), l1 = b.size();
  auto [c, d] = utf16_affixes(a, b, true);
  if (d > 0 && ((l0 - d > 0 && is_high_surrogate(a[l0 - d - 1]) && is_low_surrogate(a[l0 - d])) ||
                (l1 - d > 0 && is_high_surrogate(b[l1 - d - 1]) && is_low_surrogate(b[l1 - d]))))
    --d;

  // The formatting of the run that holds old position c - 1 (0 at the start).
  const std::vector<TextRun> working = text_runs_or_plain_run(old_text, runs);
  const std::size_t probe = c == 0 ? 0 : c - 1;
  const TextRun* source = &working.back();
  std::size_t start = 0;
  for (const TextRun& run : working) {
    const std::size_t end = start + platform::text::utf16_length(run.text);
    if (probe >= start && probe < end) {
      source = &run;
      break;
    }
    start = end;
  }
  TextRun middle = run_with_text(*source, platform::text::from_utf16_lossy(std::u16string_view(b).substr(c, l1 - d - c)));
  middle.field.reset();

  std::vector<TextRun> out = slice_runs_to_range(runs, 0, c);
  out.push_back(std::move(middle));
  auto tail = slice_runs_to_range(runs, l0 - d, l0);
  std::move(tail.begin(), tail.end(), std::back_inserter(out));
  return normalize_text_runs(new_text, std::move(out));
}

}  // namespace q7::model
