// Element text replacement with formatting carried over.

#include "slides-model/text/element_text.hpp"

#include "slides-model/text/paragraphs.hpp"
#include "slides-model/text/runs.hpp"

namespace q7::model {

const std::string* element_text(const Element& element) {
  if (const auto* shape = std::get_if<ShapeElement>(&element)) return &shape->text;
  if (const auto* text = std::get_if<TextElement>(&element)) return &text->text;
  return nullptr;
}

std::optional<std::pair<std::string, std::string>> element_id_and_text(const Element& element) {
  const std::string* text = element_text(element);
  if (!text) return std::nullopt;
  return std::pair{element_id(element), *text};
}

void replace_element_text(Element& element, std::string_view new_text) {
  if (auto* shape = std::get_if<ShapeElement>(&element)) {
    shape->runs = remap_runs_after_text_edit(shape->text, shape->runs, new_text);
    shape->text = std::string(new_text);
    return;
  }
  if (auto* text = std::get_if<TextElement>(&element)) {
    text->paragraphs = remap_paragraphs_after_edit(text->text, text->paragraphs, new_text);
    text->runs = remap_runs_after_text_edit(text->text, text->runs, new_text);
    text->text = std::string(new_text);
    refit_element_paragraphs(*text);
  }
}

void pin_text_font_run(TextElement& element, std::string_view inherited_family) {
  if (element.style.fontFamily == inherited_family || !element.runs.empty()) return;
  TextRun run;
  run.text = element.text;
  run.font = element.style.fontFamily;
  element.runs.push_back(std::move(run));
}

}  // namespace q7::model
