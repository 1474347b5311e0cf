// Reading the model's records from JSON text: straight from the text, with
// the position where reading stopped in every error.

#include <string_view>

#include "forms/model_json_types.hpp"
#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-model/records/record_tables.hpp"
#include "platform/json/record.hpp"

namespace penlark::model {

namespace json = platform::json;

template <class T>
json::Decoded<T> read_record_json(std::string_view text) {
  // Keys a record does not have are passed over with a scan: their values
  // must be well formed but are neither decoded nor held to the nesting limit.
  return json::decode_from_text<T>(text, json::TextReader::SkipMode::Scan);
}

#define PENLARK_MODEL_JSON_READ_TEXT(T) template json::Decoded<T> read_record_json<T>(std::string_view);

PENLARK_MODEL_JSON_TYPES(PENLARK_MODEL_JSON_READ_TEXT)

}  // namespace penlark::model
