#pragma once
// The JSON form of the deck records, written into value trees whose objects
// keep their keys in byte order. Floats stay floats (a whole value is written
// with ".0"), a float that is not finite becomes null, integers stay
// integers. Writing cannot fail.

#include <functional>
#include <string>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-model/records/deck.hpp"

namespace q7::model {

platform::json::Value deck_to_json_value(const Deck& deck);
platform::json::Value slide_to_json_value(const Slide& slide);
platform::json::Value layout_to_json_value(const Layout& layout);
platform::json::Value master_to_json_value(const Master& master);
platform::json::Value theme_to_json_value(const Theme& theme);
platform::json::Value element_to_json_value(const Element& element);
platform::json::Value section_to_json_value(const Section& section);
platform::json::Value placeholder_to_json_value(const Placeholder& placeholder);
platform::json::Value page_size_to_json_value(const PageSize& size);
platform::json::Value animation_to_json_value(const Animation& animation);

platform::json::Value layouts_to_json_value(const std::vector<Layout>& layouts);
platform::json::Value masters_to_json_value(const std::vector<Master>& masters);
platform::json::Value sections_to_json_value(const std::vector<Section>& sections);
platform::json::Value placeholders_to_json_value(const std::vector<Placeholder>& placeholders);
platform::json::Value animations_to_json_value(const std::vector<Animation>& animations);
platform::json::Value table_styles_to_json_value(const std::vector<TableStyle>& styles);

// Compact JSON text of deck records, keys in byte order, written straight
// from the records without a value tree.
std::string deck_to_compact_text(const Deck& deck);
// The same with one more member of the deck object, put in its place among
// the sorted keys; `write_extra` writes its value.
std::string deck_to_compact_text(const Deck& deck, std::string_view extra_key,
                                 const std::function<void(platform::json::Writer&)>& write_extra);
std::string layout_to_compact_text(const Layout& layout);
std::string master_to_compact_text(const Master& master);
std::string theme_to_compact_text(const Theme& theme);
std::string page_size_to_compact_text(const PageSize& size);
std::string table_styles_to_compact_text(const std::vector<TableStyle>& styles);
// A slide without its "notes", "comments", "animations", "transition" and
// "hidden": what its picture depends on.
std::string slide_picture_to_compact_text(const Slide& slide);

// Compact JSON text of a value: no blanks, keys in byte order, floats in
// their shortest round-trip form, non-finite floats as null.
std::string compact_json_text(const platform::json::Value& value);

}  // namespace q7::model
