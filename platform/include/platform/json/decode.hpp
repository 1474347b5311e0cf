#pragma once
// Typed decoding over JSON: buffered content, the decoding error with its
// optional position, and the readers that records, tagged records,
// enumerations, lists, optionals, integers, floats, booleans and texts are
// decoded with, each with its fixed messages and check order.
//
// Two roads reach a record. From buffered content (built from a parsed value,
// keys ascending and unique, or from text, keys in document order with
// repeats kept) errors carry no position. Straight from text (TextReader)
// errors carry the reader's position; an error without one that passes up
// through a container read from text takes the position where that reader
// stopped. Records are read through their descriptions (RecordShape plus a
// RecordTarget that reads one key's value), never by hand-written walkers.
// Room reserved from an announced count never exceeds 1 MiB.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/json.hpp"

namespace platform::json {

// ---------------------------------------------------------------- errors

class DecodeError {
 public:
  explicit DecodeError(std::string message, std::optional<Position> position = std::nullopt)
      : message_(std::move(message)), position_(position) {}
  explicit DecodeError(const Error& error) : message_(error.message()), position_(error.position()) {}

  const std::string& message() const { return message_; }
  const std::optional<Position>& position() const { return position_; }
  // The message, and " at line L column C" when there is a position.
  std::string display() const;
  // Gives the error a position unless it has one.
  DecodeError& place(Position position) {
    if (!position_) position_ = position;
    return *this;
  }

 private:
  std::string message_;
  std::optional<Position> position_;
};

template <class T>
using Decoded = std::expected<T, DecodeError>;

// ---------------------------------------------------------------- content

// Content (json.hpp) is one JSON value buffered before the record it belongs
// to is known: the value tree with its objects' pairs in the order received.

// From a value tree: map pairs in ascending key order, no repeats.
Content content_from_value(const Value& value);
// Back to a value tree (a repeated key keeps its last value).
Value content_to_value(const Content& content);
// One value read from text, maps in document order with repeats.
Decoded<Content> read_content(TextReader& reader);

// ---------------------------------------------------------------- messages

// "null", "boolean `true`", "integer `42`", "floating point `1.5`",
// "string \"...\"", "sequence", "map".
std::string describe(const Content& content);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_names(std::span<const std::string_view> names);

DecodeError invalid_type(std::string_view found, std::string_view expected);
DecodeError invalid_value(std::string_view found, std::string_view expected);
DecodeError invalid_length(std::size_t length, std::string_view expected);
DecodeError missing_field(std::string_view key);
DecodeError duplicate_field(std::string_view key);
DecodeError unknown_field(std::string_view key, std::span<const std::string_view> keys);
DecodeError unknown_variant(std::string_view name, std::span<const std::string_view> names);
// "{key} must not be empty" (no position of its own).
DecodeError empty_identifier(std::string_view key);

// ---------------------------------------------------------------- scalars

struct IntegerType {
  std::string_view name;  // the expecting text: "u8", "u16", ..., "usize", "i64"
  bool is_signed;
  std::int64_t min;  // signed types
  std::uint64_t max;
};
inline constexpr IntegerType kU8{"u8", false, 0, 0xFF};
inline constexpr IntegerType kU16{"u16", false, 0, 0xFFFF};
inline constexpr IntegerType kU32{"u32", false, 0, 0xFFFFFFFFull};
inline constexpr IntegerType kU64{"u64", false, 0, UINT64_MAX};
inline constexpr IntegerType kUsize{"usize", false, 0, UINT64_MAX};
inline constexpr IntegerType kI16{"i16", true, INT16_MIN, INT16_MAX};
inline constexpr IntegerType kI32{"i32", true, INT32_MIN, INT32_MAX};
inline constexpr IntegerType kI64{"i64", true, INT64_MIN, INT64_MAX};

// Any integer within the type's range, whichever kind holds it; a float is
// refused even when whole.
Decoded<std::uint64_t> read_unsigned(const Content& content, const IntegerType& type);
Decoded<std::int64_t> read_signed(const Content& content, const IntegerType& type);
Decoded<double> read_f64(const Content& content);
Decoded<bool> read_boolean(const Content& content);
Decoded<std::string> read_text(Content&& content);
// A text that must not be empty; `key` names it in the message.
Decoded<std::string> read_identifier(Content&& content, std::string_view key);

Decoded<std::uint64_t> read_unsigned(TextReader& reader, const IntegerType& type);
Decoded<std::int64_t> read_signed(TextReader& reader, const IntegerType& type);
Decoded<double> read_f64(TextReader& reader);
Decoded<bool> read_boolean(TextReader& reader);
Decoded<std::string> read_text(TextReader& reader);
Decoded<std::string> read_identifier(TextReader& reader, std::string_view key);

// Lenient readers: a value of any kind is taken and none of them fails on
// it. A string gives its text, anything else none; an array gives its
// elements as unchecked values, anything else the empty list; a
// non-negative integer gives its value, anything else 0 (a negative or
// fractional number included).
std::optional<std::string> read_text_from_any(Content&& content);
std::vector<Value> read_list_from_any(const Content& content);
std::uint64_t read_unsigned_from_any(const Content& content);

// The invalid-type error for the value at the reader (the value is read to
// name it; "expected value" when nothing valid starts there).
DecodeError invalid_type_at(TextReader& reader, std::string_view expected);

// ---------------------------------------------------------------- records

enum class Presence : std::uint8_t {
  Required,   // absent: "missing field `k`"
  Optional,   // absent or null: no value; the array form still needs an element
  Defaulted,  // absent: the default; may be left off the end of the array form
};

struct KeySpec {
  std::string_view key;
  Presence presence = Presence::Required;
};

struct RecordShape {
  std::string_view name;  // "X", or "T::V" for a keyed variant
  std::span<const KeySpec> keys;
  std::span<const std::string_view> key_names;  // the same keys, for messages
  bool closed = false;                          // unknown keys rejected
  bool variant = false;                         // "struct variant T::V"
};

// Reads the value of key `index` into the record being decoded.
class RecordTarget {
 public:
  virtual Decoded<void> read(std::size_t index, Content&& value) = 0;
  virtual Decoded<void> read(std::size_t index, TextReader& reader) = 0;

 protected:
  ~RecordTarget() = default;
};

// Object form and array form; absent optional and defaulted keys keep the
// target's initial values.
Decoded<void> read_record(Content&& content, const RecordShape& shape, RecordTarget& target);
Decoded<void> read_record(TextReader& reader, const RecordShape& shape, RecordTarget& target);

// ---------------------------------------------------------------- tagged records

struct TaggedContent {
  std::size_t index;  // the variant
  Content rest;       // map without the tag pair, or list without the tag
};

// Tag values: a name, or (when `index_allowed`) a non-negative index.
Decoded<std::size_t> read_variant_identifier(const Content& content, std::span<const std::string_view> names,
                                             bool index_allowed = true);
// `expecting` is "internally tagged enum T". The session road reads the
// top-level tag with `index_allowed` false.
Decoded<TaggedContent> read_internally_tagged_content(Content&& content, std::string_view tag_key,
                                                      std::string_view expecting,
                                                      std::span<const std::string_view> names,
                                                      bool index_allowed = true);
// Text forms: the tag only as a string, every other member buffered.
Decoded<TaggedContent> read_internally_tagged_text(TextReader& reader, std::string_view tag_key,
                                                   std::string_view expecting,
                                                   std::span<const std::string_view> names);
// The rest of a unit variant: any map, or an empty list.
Decoded<void> read_unit_variant(Content&& rest, std::string_view type_name, std::string_view variant_name);

// ---------------------------------------------------------------- enumerations

enum class PayloadKind : std::uint8_t { Unit, Struct, Newtype };

// Reads the payload of an externally tagged variant.
class VariantTarget {
 public:
  virtual PayloadKind payload(std::size_t index) const = 0;
  virtual Decoded<void> read(std::size_t index, Content&& payload) = 0;
  virtual Decoded<void> read(std::size_t index, TextReader& reader) = 0;

 protected:
  ~VariantTarget() = default;
};

// A name as text, or an object of one member {name: payload}; a unit
// variant's payload is null (or an empty map in buffered content).
Decoded<std::size_t> read_externally_tagged(Content&& content, std::span<const std::string_view> names,
                                            VariantTarget& target);
Decoded<std::size_t> read_externally_tagged(TextReader& reader, std::span<const std::string_view> names,
                                            VariantTarget& target);
// Enumerations without payloads.
Decoded<std::size_t> read_value_enumeration(Content&& content, std::span<const std::string_view> names);
Decoded<std::size_t> read_value_enumeration(TextReader& reader, std::span<const std::string_view> names);

// ---------------------------------------------------------------- optional and lists

namespace detail {
inline constexpr std::size_t kReserveBytes = std::size_t{1} << 20;
// Opens an array read straight from text; false (with an error) otherwise.
Decoded<void> begin_list(TextReader& reader);
Decoded<void> end_list(TextReader& reader, Decoded<void> result);
}  // namespace detail

// Null gives none; anything else goes to `read`.
template <class T, class Read>
Decoded<std::optional<T>> read_optional(Content&& content, Read&& read) {
  if (content.is_null()) return std::optional<T>();
  auto inner = read(std::move(content));
  if (!inner) return std::unexpected(std::move(inner.error()));
  return std::optional<T>(std::move(*inner));
}

template <class T, class Read>
Decoded<std::optional<T>> read_optional(TextReader& reader, Read&& read) {
  if (reader.peek() == 'n') {
    reader.advance();
    if (auto r = reader.parse_ident("ull"); !r) return std::unexpected(DecodeError(r.error()));
    return std::optional<T>();
  }
  auto inner = read(reader);
  if (!inner) return std::unexpected(std::move(inner.error()));
  return std::optional<T>(std::move(*inner));
}

// Elements in order; the first failing element's error passes unchanged.
template <class T, class Read>
Decoded<std::vector<T>> read_list(Content&& content, Read&& read) {
  Content::Array* list = content.if_array();
  if (!list) return std::unexpected(invalid_type(describe(content), "a sequence"));
  std::vector<T> out;
  out.reserve(std::min(list->size(), detail::kReserveBytes / (sizeof(T) ? sizeof(T) : 1)));
  for (Content& element : *list) {
    auto value = read(std::move(element));
    if (!value) return std::unexpected(std::move(value.error()));
    out.push_back(std::move(*value));
  }
  return out;
}

template <class T, class Read>
Decoded<std::vector<T>> read_list(TextReader& reader, Read&& read) {
  if (auto r = detail::begin_list(reader); !r) return std::unexpected(std::move(r.error()));
  std::vector<T> out;
  auto result = [&]() -> Decoded<void> {
    bool first = true;
    while (true) {
      auto more = reader.next_element(first);
      if (!more) return std::unexpected(DecodeError(more.error()));
      if (!*more) return {};
      auto value = read(reader);
      if (!value) return std::unexpected(std::move(value.error()));
      out.push_back(std::move(*value));
    }
  }();
  if (auto r = detail::end_list(reader, std::move(result)); !r) return std::unexpected(std::move(r.error()));
  return out;
}

}  // namespace platform::json
