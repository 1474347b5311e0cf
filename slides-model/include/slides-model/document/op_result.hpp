#pragma once
// The two answers of every deck operation: a JSON object that carries the
// deck revision, or an `OpError` with a fixed kebab-case code and a reason.
// Also how a parameter value is shown inside a reason (`js_display`) and the
// member lookups over a params value that is not always an object.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json.hpp"

namespace q7::model {

struct OpError {
  std::string_view code;  // one of the fixed refusal codes
  std::string reason;
  std::optional<std::uint64_t> rev;   // filled by the session, never by handlers
  std::optional<std::uint64_t> step;  // the failing step of a batch
};

// The success answer: a JSON object, and, for answers that carry the deck,
// the deck rendered as JSON text once, straight from the model (it is the
// largest member by far and never needs to be a value tree).
struct Reply : platform::json::Object {
  Reply() = default;
  Reply(platform::json::Object object) : platform::json::Object(std::move(object)) {}
  // Set by a handler whose answer carries the deck; the apply step renders
  // it under "deck" with the slide revisions.
  bool include_deck = false;
  // Members given as JSON text, each under a key the object does not hold.
  std::vector<std::pair<std::string, std::string>> rendered;
  const std::string* rendered_member(std::string_view key) const {
    for (const auto& [k, text] : rendered)
      if (k == key) return &text;
    return nullptr;
  }
};

using OpResult = std::expected<Reply, OpError>;

inline std::unexpected<OpError> op_error(std::string_view code, std::string reason) {
  return std::unexpected(OpError{code, std::move(reason), std::nullopt, std::nullopt});
}

// {"rev": rev} with the members of `value` added when it is an object (its
// own "rev" wins); any other value adds nothing.
OpResult op_result_with_rev(std::uint64_t rev, platform::json::Value value);
OpResult op_result_with_rev(std::uint64_t rev, platform::json::Object value = {});
OpResult op_result_with_rev(std::uint64_t rev, Reply value);

// A parameter value as reasons show it: "undefined" when absent, a string
// bare, null as "null", array items joined with "," (null items empty), an
// object as "[object Object]", numbers and booleans as their JSON text.
std::string js_display(const platform::json::Value* value);

// The member `key` of a params value; null when absent or when params is no
// object.
const platform::json::Value* member(const platform::json::Value& params, std::string_view key);
// The string a value holds, or null.
const std::string* as_string(const platform::json::Value* value);

// A JSON number read as a double, whatever its stored form.
std::optional<double> as_number(const platform::json::Value* value);
// A number equal to its truncation and within [lo, hi].
std::optional<std::int64_t> as_whole_number(const platform::json::Value* value, double lo, double hi);
// A number written as an integer (no fraction, no exponent) within u64.
std::optional<std::uint64_t> as_unsigned_literal(const platform::json::Value* value);
// A number written as an integer within i64.
std::optional<std::int64_t> as_integer_literal(const platform::json::Value* value);

}  // namespace q7::model
