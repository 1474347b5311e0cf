// The D2 style snapshot of a package and its canonical model, in seven
// stages: the package intake (memoised per package, window and flags), the
// model's runs with synthesized heading styles, the model run and
// paragraph-mark indexes, the package style context (once per package), run
// re-binding, measurement and sorting. With PENLARK_STAGE_TRACE set, each
// stage writes its cumulative time to standard error.

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "penlark-ooxml/styles/style_snapshot.hpp"
#include "styles/snapshot/run_font_metrics.hpp"
#include "styles/snapshot/run_rebinding.hpp"

namespace penlark::ooxml {
namespace {

using Window = std::optional<std::set<std::uint64_t>>;

// One intake behind a mutex: looked up and stored under the lock, computed
// outside it.
struct StyleIntakeCache {
  struct Entry {
    Window window;
    bool walk_stories = false;
    bool include_package_markers = false;
    StyleSnapshot snapshot;
  };
  StyleIntakeCache() = default;
  // Only an empty cache is ever moved (into the package's slot).
  StyleIntakeCache(StyleIntakeCache&&) noexcept {}

  mutable std::mutex mutex;
  mutable std::optional<Entry> entry;
};

std::expected<StyleSnapshot, StyleSnapshotReadError> read_style_snapshot_intake_memoized(const DocxPackage& package,
                                                                                       const Window& window,
                                                                                       bool walk_stories,
                                                                                       bool include_package_markers) {
  const StyleIntakeCache* cache = package.derived().get<StyleIntakeCache>();
  if (cache == nullptr) cache = &package.derived().store(StyleIntakeCache{});
  {
    std::lock_guard lock(cache->mutex);
    const auto& e = cache->entry;
    if (e && e->window == window && e->walk_stories == walk_stories &&
        e->include_package_markers == include_package_markers)
      return e->snapshot;
  }
  auto snapshot = read_style_snapshot_intake(package, window ? &*window : nullptr, walk_stories, include_package_markers);
  if (!snapshot) return std::unexpected(std::move(snapshot.error()));
  std::lock_guard lock(cache->mutex);
  cache->entry = StyleIntakeCache::Entry{window, walk_stories, include_package_markers, *snapshot};
  return snapshot;
}

std::expected<std::reference_wrapper<const PackageStyleContext>, StyleSnapshotReadError> package_style_context(
    const DocxPackage& package) {
  if (const auto* stored = package.derived().get<PackageStyleContext>()) return std::cref(*stored);
  auto context = read_package_style_context(package);
  if (!context) return std::unexpected(std::move(context.error()));
  return std::cref(package.derived().store(std::move(*context)));
}

class StageTrace {
 public:
  void operator()(std::string_view label) const {
    if (std::getenv("PENLARK_STAGE_TRACE") == nullptr) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    std::fputs(fmt::format("[стиль   {:7.1f}ms] {}\n", ms, label).c_str(), stderr);
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

struct HeadingStyle {
  const model::DocumentStyleDefinition* style;
  std::string_view name;
  std::uint16_t size_half_points;
};

std::vector<HeadingStyle> find_undefined_heading_styles(const model::CanonicalDocument& model,
                                                        const std::vector<StyleDefinitionSnapshot>& records) {
  std::vector<HeadingStyle> out;
  for (const auto& style : model.style_definitions) {
    if (style.style_type != "paragraph") continue;
    const std::string_view id = style.style_id;
    const HeadingStyle heading = id == "Heading1"   ? HeadingStyle{&style, "heading 1", 28}
                                 : id == "Heading2" ? HeadingStyle{&style, "heading 2", 26}
                                 : id == "Heading3" ? HeadingStyle{&style, "heading 3", 24}
                                                    : HeadingStyle{nullptr, {}, 0};
    if (heading.style == nullptr) continue;
    const bool known = std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.style_id == id; });
    if (!known) out.push_back(heading);
  }
  return out;
}

bool taken_by_window(const model::DocumentBlock& block, const Window& window) {
  if (!window) return true;
  if (const auto* p = std::get_if<model::DocumentParagraph>(&block)) return window->contains(p->block_index);
  if (const auto* t = std::get_if<model::DocumentTable>(&block)) return window->contains(t->block_index);
  return true;
}

}  // namespace

std::expected<style::StyleSnapshot, StyleSnapshotReadError> build_style_snapshot(
    const DocxPackage& package, const model::CanonicalDocument& model, style::TextMeasurementContext& context,
    const Window& window, bool skip_story_intake) {
  const StageTrace trace;
  auto intake = read_style_snapshot_intake_memoized(package, window, !skip_story_intake, !skip_story_intake);
  if (!intake) return std::unexpected(std::move(intake.error()));
  trace("база (мемо)");

  std::vector<StyleDefinitionSnapshot> styles = std::move(intake->styles);
  if (const auto headings = find_undefined_heading_styles(model, styles); !headings.empty()) {
    auto paragraph = [&](bool root) {
      return std::find_if(styles.begin(), styles.end(),
                          [&](const auto& s) { return s.style_type == "paragraph" && (!root || !s.based_on); });
    };
    auto found = paragraph(true);
    if (found == styles.end()) found = paragraph(false);
    const StyleDefinitionSnapshot template_record = found == styles.end() ? StyleDefinitionSnapshot{} : *found;
    for (const HeadingStyle& heading : headings) {
      StyleDefinitionSnapshot record = template_record;
      record.style_id = heading.style->style_id;
      record.style_type = "paragraph";
      record.name = heading.style->name;
      record.based_on = heading.style->based_on;
      record.linked.reset();
      record.bold = true;
      record.measurement_plan.font_size_half_points = heading.size_half_points;
      styles.push_back(std::move(record));
    }
  }
  std::stable_sort(styles.begin(), styles.end(), [](const auto& a, const auto& b) { return a.style_id < b.style_id; });
  std::vector<StyleRunSnapshot> model_runs = build_model_style_snapshot(model, window).run_snapshots;
  trace("канонический снимок блоков");

  ModelRunIndex model_run_index;
  ParagraphMarkIndex paragraph_marks;
  constexpr std::string_view kBody = "word/document.xml:body";
  for (const model::DocumentBlock& block : model.body.blocks)
    if (taken_by_window(block, window)) index_canonical_runs_by_location(std::span(&block, 1), kBody, model_run_index);
  for (const model::DocumentBlock& block : model.body.blocks)
    if (taken_by_window(block, window)) collect_paragraph_mark_properties(std::span(&block, 1), kBody, paragraph_marks);
  trace("раны и знаки абзацев модели (блоки окна)");

  auto shared_context = package_style_context(package);
  if (!shared_context) return std::unexpected(std::move(shared_context.error()));
  const PackageStyleContext working = shared_context->get();
  trace("стили пакета");

  RunsByLocation by_location;
  RunsByKey by_key;
  for (const StyleRunSnapshot& run : intake->run_snapshots) {
    by_location.insert_or_assign(run.location, &run);
    by_key.insert_or_assign(RunKey{run.text, run.paragraph_style_id, run.character_style_id}, &run);
  }
  TableStyleIndex table_styles;
  for (const model::DocumentBlock& block : model.body.blocks)
    if (const auto* table = std::get_if<model::DocumentTable>(&block); table && table->style_id)
      table_styles.try_emplace(table->block_index, *table->style_id);
  StyleChainCache cache;
  std::vector<StyleRunSnapshot> runs = rebind_model_run_snapshots(
      std::move(model_runs), RebindInputs{by_location, by_key, intake->run_snapshots, model_run_index, paragraph_marks,
                                          styles, table_styles, working, cache, skip_story_intake});
  trace("перепривязка ранов");

  resolve_run_fonts_and_metrics(runs, context);
  trace("промер");
  sort_runs_by_location(runs);
  trace("сортировка");

  return style::new_style_snapshot(std::move(styles), std::move(runs), std::move(intake->font_table_families),
                                   std::move(intake->theme_fonts), std::move(intake->theme_colors), {},
                                   std::move(intake->support_markers));
}

style::StyleSnapshot build_measured_model_style_snapshot(const model::CanonicalDocument& model) {
  StyleSnapshot snapshot = build_model_style_snapshot(model, std::nullopt);
  style::TextMeasurementContext context = style::new_text_measurement_context();
  resolve_run_fonts_and_metrics(snapshot.run_snapshots, context);
  snapshot.measurement_requests.clear();
  for (const StyleRunSnapshot& run : snapshot.run_snapshots)
    if (auto request = measurement_request_from_run(run)) snapshot.measurement_requests.push_back(std::move(*request));
  style::refresh_style_snapshot_counts(snapshot);
  return snapshot;
}

}  // namespace penlark::ooxml
