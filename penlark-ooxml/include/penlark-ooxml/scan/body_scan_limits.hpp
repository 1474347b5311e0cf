#pragma once
// The byte budgets of the streaming body scans, beside the tokenizer's own
// XML limits. Each bounds memory that would otherwise grow with the product
// of two input sizes; the defaults are the engine's, and tests pass small
// ones to prove the same bounds quickly.

#include <cstdint>

namespace penlark::ooxml {

struct BodyScanLimits {
  // Namespace declaration text one pass may create: every block carries the
  // declarations in scope at its place, so a part that redeclares a large
  // scope on many blocks would grow memory by their product.
  std::uint64_t namespace_text_bytes = 134217728;
  // Permission marker location text one tracker may hold: every marker
  // keeps a path that grows with the table nesting.
  std::uint64_t permission_location_bytes = 67108864;
  // Decoded text and attribute values longer than this drop the body text
  // profile (the index goes on without it).
  std::uint64_t text_profile_value_bytes = 67108864;
};

}  // namespace penlark::ooxml
