// The fields every element kind carries.

#include "slides-model/records/elements.hpp"

namespace q7::model {

const Text& element_id(const Element& element) {
  return std::visit([](const auto& e) -> const Text& { return e.id; }, element);
}

const std::optional<Text>& element_group_id(const Element& element) {
  return std::visit([](const auto& e) -> const std::optional<Text>& { return e.groupId; }, element);
}

void set_element_id(Element& element, Text id) {
  std::visit([&](auto& e) { e.id = std::move(id); }, element);
}

void set_element_group_id(Element& element, std::optional<Text> group_id) {
  std::visit([&](auto& e) { e.groupId = std::move(group_id); }, element);
}

}  // namespace q7::model
