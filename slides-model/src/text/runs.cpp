// Run normalisation and the carrying of runs across a text edit.

#include "slides-model/text/runs.hpp"

#include <algorithm>
#include <string>

#include "platform/text/utf16.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::model {
namespace {

using platform::text::is_high_surrogate;
using platform::text::is_low_surrogate;

TextRun with_text(const TextRun& run, std::string text) {
  TextRun out = run;
  out.text = std::move(text);
  return out;
}

// Runs clipped to [from, to) of the joined run texts, in UTF-16 units.
void append_slice(std::vector<TextRun>& out, const std::vector<TextRun>& runs, std::size_t from, std::size_t to) {
  std::size_t start = 0;
  for (const TextRun& run : runs) {
    const std::u16string units = platform::text::to_utf16(run.text);
    const std::size_t end = start + units.size();
    const std::size_t a = std::max(start, from), b = std::min(end, to);
    if (a < b)
      out.push_back(with_text(run, platform::text::from_utf16_lossy(std::u16string_view(units).substr(a - start, b - a))));
    start = end;
  }
}

}  // namespace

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

std::vector<TextRun> remap_text_runs(std::string_view old_text, const std::vector<TextRun>& runs,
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
  TextRun middle = with_text(*source, platform::text::from_utf16_lossy(std::u16string_view(b).substr(c, l1 - d - c)));
  middle.field.reset();

  std::vector<TextRun> out;
  append_slice(out, runs, 0, c);
  out.push_back(std::move(middle));
  append_slice(out, runs, l0 - d, l0);
  return normalize_text_runs(new_text, std::move(out));
}

}  // namespace q7::model
