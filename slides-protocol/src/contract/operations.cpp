// The operation table, the refusal codes and the protocol descriptor.

#include "slides-protocol/contract/operations.hpp"

#include <vector>

#include "slides-model/document/operations.hpp"

namespace q7::protocol {
namespace {

namespace json = platform::json;

constexpr OperationInfo read(std::string_view name) { return {name, false, false, false}; }
constexpr OperationInfo whole(std::string_view name) { return {name, true, false, false}; }
constexpr OperationInfo op(std::string_view name) { return {name, true, true, true}; }

constexpr std::array<OperationInfo, 131> kOperations{{
    whole("deck_new"),
    whole("deck_open"),
    read("deck_snapshot"),
    op("slide_add"),
    op("slide_remove"),
    op("slide_duplicate"),
    op("slide_reorder"),
    op("slide_paste"),
    op("section_add"),
    op("section_rename"),
    op("section_remove"),
    op("section_move"),
    op("element_insert"),
    op("picture_insert"),
    op("media_insert"),
    op("element_update"),
    op("elements_update"),
    op("element_remove"),
    op("table_insert"),
    op("chart_insert"),
    op("smartart_insert"),
    op("smartart_convert"),
    op("equation_insert"),
    op("table_row_insert"),
    op("table_column_insert"),
    op("table_style_options"),
    op("table_cell_format"),
    op("table_text_format"),
    op("table_cell_size"),
    op("table_distribute"),
    op("table_cells_merge"),
    op("table_cell_split"),
    op("element_paste"),
    op("elements_remove"),
    op("text_format"),
    op("paragraph_format"),
    op("text_body_set"),
    op("field_insert"),
    op("header_footer_set"),
    op("header_footer_notes"),
    op("notes_master_edit"),
    op("handout_master_edit"),
    whole("history_undo"),
    whole("history_redo"),
    {"history_batch", true, true, false},
    read("history_state"),
    op("comment_add"),
    op("comment_reply"),
    op("comment_delete"),
    op("comment_edit"),
    op("comment_resolve"),
    op("comments_clear"),
    read("notes_get"),
    op("notes_set"),
    read("layout_list"),
    read("master_list"),
    op("placeholder_update"),
    op("placeholder_insert"),
    op("placeholder_remove"),
    op("layout_insert"),
    op("layout_remove"),
    op("layout_rename"),
    op("layout_duplicate"),
    read("theme_list"),
    op("theme_apply"),
    op("theme_colors"),
    op("theme_fonts"),
    op("fonts_replace"),
    op("theme_variant_apply"),
    op("background_apply"),
    op("slide_apply_layout"),
    op("slide_reset"),
    op("slide_hide"),
    op("element_alt_text"),
    op("element_decorative"),
    op("element_visibility"),
    op("element_lock"),
    op("picture_compress"),
    op("picture_crop"),
    op("picture_transparency"),
    op("shape_fill_alpha"),
    op("shape_line_alpha"),
    op("shape_gradient_fill"),
    op("shape_style"),
    op("shape_gradient_line"),
    op("slide_background_gradient"),
    op("slide_background_alpha"),
    op("slide_background_picture"),
    op("shape_picture_fill"),
    op("shape_geometry"),
    op("slide_hide_master_shapes"),
    op("text_outline"),
    op("text_effects"),
    op("text_gradient_fill"),
    op("custom_shows_set"),
    op("master_preserve"),
    op("slide_set_background"),
    op("page_size_set"),
    op("document_protect"),
    op("slide_number_start"),
    op("page_orientation_set"),
    op("show_settings"),
    op("element_arrange"),
    op("element_group"),
    op("element_ungroup"),
    op("transition_set"),
    op("transition_options"),
    op("transition_duration"),
    op("transition_sound"),
    op("slide_advance"),
    op("transition_apply_all"),
    op("animation_add"),
    op("animation_remove"),
    op("animation_start"),
    op("animation_duration"),
    op("animation_reorder"),
    op("animation_options"),
    op("animation_trigger"),
    op("media_start"),
    op("media_options"),
    op("media_trim"),
    op("media_captions"),
    op("media_bookmark_add"),
    op("text_splice"),
    op("media_bookmark_remove"),
    read("animation_list"),
    read("media_get"),
    read("media_size"),
    read("macro_list"),
    whole("macro_run"),
    read("deck_save"),
}};

constexpr std::array<std::string_view, 66> kRefusalCodes{
    "unknown-operation",       "no-deck",
    "invalid-params",          "invalid-element",
    "slide-not-found",         "element-not-found",
    "layout-not-found",        "last-slide",
    "index-out-of-range",      "fill-not-applicable",
    "line-not-applicable",     "text-not-applicable",
    "link-not-applicable",     "effects-not-applicable",
    "picture-not-applicable",  "paragraph-not-modelled",
    "preset-not-found",        "preset-not-implemented",
    "nothing-to-undo",         "nothing-to-redo",
    "hidden-not-a-boolean",    "size-not-positive",
    "font-size-out-of-range",  "unknown-theme",
    "unknown-color-scheme",    "unknown-font-scheme",
    "unknown-theme-variant",   "unknown-background-style",
    "no-background-styles",    "unknown-shape-style",
    "no-shape-styles",         "unknown-transition",
    "unknown-transition-option", "unknown-sound",
    "unknown-animation-effect", "unknown-animation-trigger",
    "unknown-animation-direction", "animation-not-applicable",
    "animation-not-found",     "comment-not-found",
    "section-not-found",       "master-not-found",
    "placeholder-not-found",   "placeholder-exists",
    "layout-in-use",           "last-layout",
    "time-out-of-range",       "media-not-found",
    "media-too-large",         "picture-format-unknown",
    "media-format-unknown",    "open-unreadable",
    "open-not-pptx",           "open-too-large",
    "save-no-source",          "save-too-large",
    "save-failed",             "stale-revision",
    "undo-conflict",           "wasm-memory-envelope-exceeded",
    "no-macros",               "macro-not-found",
    "macro-not-granted",       "macro-failed",
    "invalid-request",         "operation-not-implemented",
};

}  // namespace

std::span<const OperationInfo> deck_operations() { return kOperations; }
std::span<const std::string_view> refusal_codes() { return kRefusalCodes; }

const OperationInfo* find_operation(std::string_view name) {
  for (const OperationInfo& info : kOperations)
    if (info.name == name) return &info;
  return nullptr;
}

bool is_known_operation(std::string_view name) { return find_operation(name) != nullptr; }

std::optional<model::OperationFlags> operation_flags(std::string_view name) {
  const OperationInfo* info = find_operation(name);
  if (!info) return std::nullopt;
  return model::OperationFlags{info->writes, info->replicable, info->batchable};
}

json::Value operation_info_to_json(const OperationInfo& info) {
  json::Object object;
  object.set("name", json::Value(info.name));
  object.set("kind", json::Value(info.writes ? "write" : "read"));
  object.set("expectsRevision", json::Value(info.writes));
  object.set("replicable", json::Value(info.replicable));
  object.set("batchable", json::Value(info.batchable));
  return json::Value(std::move(object));
}

json::Object build_deck_protocol_descriptor(std::span<const std::string_view> implemented) {
  json::Array operations, names, codes;
  for (const OperationInfo& info : kOperations) operations.push_back(operation_info_to_json(info));
  for (std::string_view name : implemented) names.emplace_back(name);
  for (std::string_view code : kRefusalCodes) codes.emplace_back(code);
  json::Object descriptor;
  descriptor.set("kind", json::Value("slides_session_ready"));
  descriptor.set("protocol", json::Value("jsonl-stdio"));
  descriptor.set("operations", json::Value(std::move(operations)));
  descriptor.set("implemented", json::Value(std::move(names)));
  descriptor.set("refusalCodes", json::Value(std::move(codes)));
  return descriptor;
}

std::span<const std::string_view> implemented_operation_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const OperationInfo& info : kOperations)
      if (model::model_operation_has_branch(info.name)) out.push_back(info.name);
    return out;
  }();
  return names;
}

}  // namespace q7::protocol
