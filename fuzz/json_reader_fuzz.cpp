// Parses the input as JSON. When it parses, the compact text must parse back
// to an equal tree and write the same bytes again, the canonical writer fed
// from the tree must give the same bytes, and the pull reader's skip must
// accept the text too.

#include "platform/json/json.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace json = platform::json;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = json::parse(text);
  json::TextReader reader(text);
  auto skipped = reader.skip_value();
  if (skipped) skipped = reader.finish();
  check(static_cast<bool>(value) == static_cast<bool>(skipped));
  if (!value) {
    check(value.error().display() == skipped.error().display());
    return 0;
  }
  const std::string compact = json::to_compact(*value);
  auto again = json::parse(compact);
  check(again.has_value());
  check(*again == *value);
  check(json::to_compact(*again) == compact);
  std::string canonical;
  {
    json::CanonicalWriter writer(canonical);
    json::write_value(writer, *value);
  }
  check(canonical == compact);
  auto from_pretty = json::parse(json::to_pretty(*value));
  check(from_pretty.has_value() && *from_pretty == *value);
  return 0;
}
