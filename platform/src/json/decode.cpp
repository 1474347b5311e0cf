// The decoding layer: buffered content, decoding messages, and the readers
// of records, tagged records, enumerations and scalars on both roads.

#include <algorithm>

#include <fmt/format.h>

#include "platform/json/decode.hpp"
#include "platform/text/utf8.hpp"

namespace platform::json {

// ---------------------------------------------------------------- errors

std::string DecodeError::display() const {
  if (!position_) return message_;
  return fmt::format("{} at line {} column {}", message_, position_->line, position_->column);
}

// ---------------------------------------------------------------- content

Content content_from_value(const Value& value) {
  ContentBuilder builder;
  write_value(builder, value);
  return builder.take();
}

Value content_to_value(const Content& content) {
  ValueBuilder builder;
  write_value(builder, content);
  return builder.take();
}

Decoded<Content> read_content(TextReader& reader) {
  ContentBuilder builder;
  if (auto r = reader.parse_into(builder); !r) return std::unexpected(DecodeError(r.error()));
  return builder.take();
}

// ---------------------------------------------------------------- messages

namespace {

std::string describe_string(std::string_view text) { return "string " + text::debug_quoted(text); }

std::string describe_number(const Number& number) {
  switch (number.kind) {
    case Kind::Unsigned: return fmt::format("integer `{}`", number.u);
    case Kind::Signed: return fmt::format("integer `{}`", number.i);
    default: return fmt::format("floating point `{}`", format_float(number.f));
  }
}

}  // namespace

std::string describe(const Content& content) {
  switch (content.kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return *content.if_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::Unsigned: return fmt::format("integer `{}`", *content.if_unsigned());
    case Kind::Signed: return fmt::format("integer `{}`", *content.if_signed());
    case Kind::Float: return fmt::format("floating point `{}`", format_float(*content.if_float()));
    case Kind::String: return describe_string(*content.if_string());
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
  }
  return "null";
}

std::string expected_names(std::span<const std::string_view> names) {
  if (names.size() == 1) return fmt::format("`{}`", names[0]);
  if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += fmt::format("`{}`", names[i]);
  }
  return out;
}

DecodeError invalid_type(std::string_view found, std::string_view expected) {
  return DecodeError(fmt::format("invalid type: {}, expected {}", found, expected));
}

DecodeError invalid_value(std::string_view found, std::string_view expected) {
  return DecodeError(fmt::format("invalid value: {}, expected {}", found, expected));
}

DecodeError invalid_length(std::size_t length, std::string_view expected) {
  return DecodeError(fmt::format("invalid length {}, expected {}", length, expected));
}

DecodeError missing_field(std::string_view key) { return DecodeError(fmt::format("missing field `{}`", key)); }

DecodeError duplicate_field(std::string_view key) { return DecodeError(fmt::format("duplicate field `{}`", key)); }

DecodeError unknown_field(std::string_view key, std::span<const std::string_view> keys) {
  if (keys.empty()) return DecodeError(fmt::format("unknown field `{}`, there are no fields", key));
  return DecodeError(fmt::format("unknown field `{}`, expected {}", key, expected_names(keys)));
}

DecodeError unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  if (names.empty()) return DecodeError(fmt::format("unknown variant `{}`, there are no variants", name));
  return DecodeError(fmt::format("unknown variant `{}`, expected {}", name, expected_names(names)));
}

DecodeError empty_identifier(std::string_view key) { return DecodeError(fmt::format("{} must not be empty", key)); }

namespace {

std::string elements_in_sequence(std::size_t n) {
  return n == 1 ? std::string("1 element in sequence") : fmt::format("{} elements in sequence", n);
}

std::string record_expecting(const RecordShape& shape) {
  return fmt::format("{} {}", shape.variant ? "struct variant" : "struct", shape.name);
}

std::string record_expecting_elements(const RecordShape& shape) {
  const std::size_t n = shape.keys.size();
  return fmt::format("{} with {} {}", record_expecting(shape), n, n == 1 ? "element" : "elements");
}

std::optional<std::size_t> match_name(std::string_view name, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].size() == name.size() && names[i] == name) return i;
  return std::nullopt;
}

// The position where the reader stands.
Position here(const TextReader& reader) { return position_of(reader.text(), reader.index()); }

DecodeError from(Error e) { return DecodeError(e); }

}  // namespace

// ---------------------------------------------------------------- scalars

namespace {

Decoded<std::uint64_t> check_unsigned(const Number& n, const IntegerType& type) {
  if (n.kind == Kind::Float) return std::unexpected(invalid_type(describe_number(n), type.name));
  if (n.kind == Kind::Signed || n.u > type.max) return std::unexpected(invalid_value(describe_number(n), type.name));
  return n.u;
}

Decoded<std::int64_t> check_signed(const Number& n, const IntegerType& type) {
  if (n.kind == Kind::Float) return std::unexpected(invalid_type(describe_number(n), type.name));
  if (n.kind == Kind::Unsigned) {
    if (n.u > static_cast<std::uint64_t>(type.max)) return std::unexpected(invalid_value(describe_number(n), type.name));
    return static_cast<std::int64_t>(n.u);
  }
  if (n.i < type.min) return std::unexpected(invalid_value(describe_number(n), type.name));
  return n.i;
}

std::optional<Number> number_of(const Content& content) {
  Number n;
  if (const auto* u = content.if_unsigned()) {
    n.kind = Kind::Unsigned;
    n.u = *u;
  } else if (const auto* i = content.if_signed()) {
    n.kind = Kind::Signed;
    n.i = *i;
  } else if (const auto* f = content.if_float()) {
    n.kind = Kind::Float;
    n.f = *f;
  } else {
    return std::nullopt;
  }
  return n;
}

double to_double(const Number& n) {
  switch (n.kind) {
    case Kind::Unsigned: return static_cast<double>(n.u);
    case Kind::Signed: return static_cast<double>(n.i);
    default: return n.f;
  }
}

}  // namespace

Decoded<std::uint64_t> read_unsigned(const Content& content, const IntegerType& type) {
  auto n = number_of(content);
  if (!n) return std::unexpected(invalid_type(describe(content), type.name));
  return check_unsigned(*n, type);
}

Decoded<std::int64_t> read_signed(const Content& content, const IntegerType& type) {
  auto n = number_of(content);
  if (!n) return std::unexpected(invalid_type(describe(content), type.name));
  return check_signed(*n, type);
}

Decoded<double> read_f64(const Content& content) {
  auto n = number_of(content);
  if (!n) return std::unexpected(invalid_type(describe(content), "f64"));
  return to_double(*n);
}

Decoded<bool> read_boolean(const Content& content) {
  if (const bool* b = content.if_bool()) return *b;
  return std::unexpected(invalid_type(describe(content), "a boolean"));
}

Decoded<std::string> read_text(Content&& content) {
  if (std::string* s = content.if_string()) return std::move(*s);
  return std::unexpected(invalid_type(describe(content), "a string"));
}

Decoded<std::string> read_identifier(Content&& content, std::string_view key) {
  auto text = read_text(std::move(content));
  if (text && text->empty()) return std::unexpected(empty_identifier(key));
  return text;
}

std::optional<std::string> read_text_from_any(Content&& content) {
  if (std::string* s = content.if_string()) return std::move(*s);
  return std::nullopt;
}

std::vector<Value> read_list_from_any(const Content& content) {
  std::vector<Value> out;
  if (const Content::Array* list = content.if_array()) {
    out.reserve(list->size());
    for (const Content& element : *list) out.push_back(content_to_value(element));
  }
  return out;
}

std::uint64_t read_unsigned_from_any(const Content& content) {
  const std::uint64_t* u = content.if_unsigned();
  return u ? *u : 0;
}

DecodeError invalid_type_at(TextReader& reader, std::string_view expected) {
  const int c = reader.peek();
  std::string found;
  switch (c) {
    case 'n':
    case 't':
    case 'f': {
      reader.advance();
      const std::string_view rest = c == 'n' ? "ull" : c == 't' ? "rue" : "alse";
      if (auto r = reader.parse_ident(rest); !r) return from(r.error());
      found = c == 'n' ? "null" : c == 't' ? "boolean `true`" : "boolean `false`";
      break;
    }
    case '"': {
      std::string text;
      if (auto r = reader.parse_string(text); !r) return from(r.error());
      found = describe_string(text);
      break;
    }
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    default: {
      if (c == '-' || (c >= '0' && c <= '9')) {
        auto n = reader.parse_number();
        if (!n) return from(n.error());
        found = describe_number(*n);
        break;
      }
      if (c < 0) return from(reader.peek_error("EOF while parsing a value"));
      return from(reader.peek_error("expected value"));
    }
  }
  return invalid_type(found, expected).place(here(reader));
}

namespace {

// A number at the reader, or the invalid-type error expecting `expected`.
Decoded<Number> number_at(TextReader& reader, std::string_view expected) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c == '-' || (c >= '0' && c <= '9')) {
    auto n = reader.parse_number();
    if (!n) return std::unexpected(from(n.error()));
    return *n;
  }
  return std::unexpected(invalid_type_at(reader, expected));
}

}  // namespace

Decoded<std::uint64_t> read_unsigned(TextReader& reader, const IntegerType& type) {
  auto n = number_at(reader, type.name);
  if (!n) return std::unexpected(std::move(n.error()));
  auto v = check_unsigned(*n, type);
  if (!v) v.error().place(here(reader));
  return v;
}

Decoded<std::int64_t> read_signed(TextReader& reader, const IntegerType& type) {
  auto n = number_at(reader, type.name);
  if (!n) return std::unexpected(std::move(n.error()));
  auto v = check_signed(*n, type);
  if (!v) v.error().place(here(reader));
  return v;
}

Decoded<double> read_f64(TextReader& reader) {
  auto n = number_at(reader, "f64");
  if (!n) return std::unexpected(std::move(n.error()));
  return to_double(*n);
}

Decoded<bool> read_boolean(TextReader& reader) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c == 't' || c == 'f') {
    reader.advance();
    if (auto r = reader.parse_ident(c == 't' ? "rue" : "alse"); !r) return std::unexpected(from(r.error()));
    return c == 't';
  }
  return std::unexpected(invalid_type_at(reader, "a boolean"));
}

Decoded<std::string> read_text(TextReader& reader) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c != '"') return std::unexpected(invalid_type_at(reader, "a string"));
  std::string out;
  if (auto r = reader.parse_string(out); !r) return std::unexpected(from(r.error()));
  return out;
}

Decoded<std::string> read_identifier(TextReader& reader, std::string_view key) {
  auto text = read_text(reader);
  if (text && text->empty()) return std::unexpected(empty_identifier(key));
  return text;
}

// ---------------------------------------------------------------- records

namespace {

Decoded<void> check_missing(const RecordShape& shape, const std::vector<bool>& seen) {
  for (std::size_t i = 0; i < shape.keys.size(); ++i)
    if (!seen[i] && shape.keys[i].presence == Presence::Required)
      return std::unexpected(missing_field(shape.keys[i].key));
  return {};
}

std::optional<std::size_t> match_key(const RecordShape& shape, std::string_view key) {
  return match_name(key, shape.key_names);
}

}  // namespace

Decoded<void> read_record(Content&& content, const RecordShape& shape, RecordTarget& target) {
  if (Content::Map* map = content.if_object()) {
    std::vector<bool> seen(shape.keys.size());
    for (ContentPair& pair : *map) {
      const auto index = match_key(shape, pair.key);
      if (!index) {
        if (shape.closed) return std::unexpected(unknown_field(pair.key, shape.key_names));
        continue;
      }
      if (seen[*index]) return std::unexpected(duplicate_field(pair.key));
      seen[*index] = true;
      if (auto r = target.read(*index, std::move(pair.value)); !r) return r;
    }
    return check_missing(shape, seen);
  }
  if (Content::Array* list = content.if_array()) {
    const std::size_t n = list->size();
    for (std::size_t i = 0; i < shape.keys.size(); ++i) {
      if (i < n) {
        if (auto r = target.read(i, std::move((*list)[i])); !r) return r;
        continue;
      }
      if (shape.keys[i].presence != Presence::Defaulted)
        return std::unexpected(invalid_length(i, record_expecting_elements(shape)));
    }
    if (n > shape.keys.size())
      return std::unexpected(invalid_length(n, elements_in_sequence(shape.keys.size())));
    return {};
  }
  return std::unexpected(invalid_type(describe(content), record_expecting(shape)));
}

namespace {

Decoded<void> read_record_object(TextReader& reader, const RecordShape& shape, RecordTarget& target) {
  std::vector<bool> seen(shape.keys.size());
  std::string key;
  bool first = true;
  while (true) {
    auto more = reader.next_key(first, key);
    if (!more) return std::unexpected(from(more.error()));
    if (!*more) break;
    const auto index = match_key(shape, key);
    if (!index) {
      if (shape.closed) return std::unexpected(unknown_field(key, shape.key_names));
      if (auto r = reader.colon(); !r) return std::unexpected(from(r.error()));
      if (auto r = reader.skip_value(); !r) return std::unexpected(from(r.error()));
      continue;
    }
    if (seen[*index]) return std::unexpected(duplicate_field(key));
    seen[*index] = true;
    if (auto r = reader.colon(); !r) return std::unexpected(from(r.error()));
    if (auto r = target.read(*index, reader); !r) return r;
  }
  return check_missing(shape, seen);
}

Decoded<void> read_record_array(TextReader& reader, const RecordShape& shape, RecordTarget& target) {
  bool first = true;
  for (std::size_t i = 0; i < shape.keys.size(); ++i) {
    auto more = reader.next_element(first);
    if (!more) return std::unexpected(from(more.error()));
    if (!*more) {
      if (shape.keys[i].presence == Presence::Defaulted) continue;
      return std::unexpected(invalid_length(i, record_expecting_elements(shape)));
    }
    if (auto r = target.read(i, reader); !r) return r;
  }
  return {};
}

// Opens a container read from text, runs `body`, closes it, and places an
// error without a position where reading stopped.
template <class Body>
Decoded<void> in_container(TextReader& reader, bool object, Body&& body) {
  if (auto r = reader.enter(); !r) return std::unexpected(from(r.error()));
  reader.advance();
  Decoded<void> result = body();
  if (result) {
    auto end = object ? reader.end_object() : reader.end_array();
    if (!end) result = std::unexpected(from(end.error()));
  } else if (object) {
    reader.settle_after_object_error();
  } else {
    reader.settle_after_array_error();
  }
  reader.leave();
  if (!result) result.error().place(here(reader));
  return result;
}

}  // namespace

Decoded<void> read_record(TextReader& reader, const RecordShape& shape, RecordTarget& target) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c == '{') return in_container(reader, true, [&] { return read_record_object(reader, shape, target); });
  if (c == '[') return in_container(reader, false, [&] { return read_record_array(reader, shape, target); });
  return std::unexpected(invalid_type_at(reader, record_expecting(shape)));
}

namespace detail {

Decoded<void> begin_list(TextReader& reader) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c != '[') return std::unexpected(invalid_type_at(reader, "a sequence"));
  if (auto r = reader.enter(); !r) return std::unexpected(from(r.error()));
  reader.advance();
  return {};
}

Decoded<void> end_list(TextReader& reader, Decoded<void> result) {
  if (result) {
    if (auto end = reader.end_array(); !end) result = std::unexpected(from(end.error()));
  } else {
    reader.settle_after_array_error();
  }
  reader.leave();
  if (!result) result.error().place(here(reader));
  return result;
}

}  // namespace detail

// ---------------------------------------------------------------- tagged records

Decoded<std::size_t> read_variant_identifier(const Content& content, std::span<const std::string_view> names,
                                             bool index_allowed) {
  if (const std::string* name = content.if_string()) {
    if (auto index = match_name(*name, names)) return *index;
    return std::unexpected(unknown_variant(*name, names));
  }
  if (const std::uint64_t* u = content.if_unsigned(); u && index_allowed) {
    if (*u < names.size()) return static_cast<std::size_t>(*u);
    return std::unexpected(
        invalid_value(describe(content), fmt::format("variant index 0 <= i < {}", names.size())));
  }
  return std::unexpected(invalid_type(describe(content), "variant identifier"));
}

Decoded<TaggedContent> read_internally_tagged_content(Content&& content, std::string_view tag_key,
                                                      std::string_view expecting,
                                                      std::span<const std::string_view> names,
                                                      bool index_allowed) {
  if (Content::Map* map = content.if_object()) {
    std::optional<std::size_t> tag;
    Content::Map rest;
    rest.reserve(std::min(map->size(), detail::kReserveBytes / sizeof(ContentPair)));
    for (ContentPair& pair : *map) {
      if (pair.key != tag_key) {
        rest.push_back(std::move(pair));
        continue;
      }
      if (tag) return std::unexpected(duplicate_field(tag_key));
      auto index = read_variant_identifier(pair.value, names, index_allowed);
      if (!index) return std::unexpected(std::move(index.error()));
      tag = *index;
    }
    if (!tag) return std::unexpected(missing_field(tag_key));
    return TaggedContent{*tag, Content(std::move(rest))};
  }
  if (Content::Array* list = content.if_array()) {
    if (list->empty()) return std::unexpected(missing_field(tag_key));
    auto index = read_variant_identifier(list->front(), names, index_allowed);
    if (!index) return std::unexpected(std::move(index.error()));
    Content::Array rest(std::make_move_iterator(list->begin() + 1), std::make_move_iterator(list->end()));
    return TaggedContent{*index, Content(std::move(rest))};
  }
  return std::unexpected(invalid_type(describe(content), expecting));
}

namespace {

// A tag or variant name straight from text: a JSON string only.
Decoded<std::size_t> variant_identifier_at(TextReader& reader, std::span<const std::string_view> names) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c != '"') return std::unexpected(invalid_type_at(reader, "variant identifier"));
  std::string name;
  if (auto r = reader.parse_string(name); !r) return std::unexpected(from(r.error()));
  if (auto index = match_name(name, names)) return *index;
  return std::unexpected(unknown_variant(name, names).place(here(reader)));
}

}  // namespace

Decoded<TaggedContent> read_internally_tagged_text(TextReader& reader, std::string_view tag_key,
                                                   std::string_view expecting,
                                                   std::span<const std::string_view> names) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  std::optional<std::size_t> tag;
  Content::Map rest_map;
  Content::Array rest_list;
  Decoded<void> result;
  if (c == '{') {
    result = in_container(reader, true, [&]() -> Decoded<void> {
      std::string key;
      bool first = true;
      while (true) {
        auto more = reader.next_key(first, key);
        if (!more) return std::unexpected(from(more.error()));
        if (!*more) break;
        if (key == tag_key) {
          if (tag) return std::unexpected(duplicate_field(tag_key));
          if (auto r = reader.colon(); !r) return std::unexpected(from(r.error()));
          auto index = variant_identifier_at(reader, names);
          if (!index) return std::unexpected(std::move(index.error()));
          tag = *index;
          continue;
        }
        if (auto r = reader.colon(); !r) return std::unexpected(from(r.error()));
        auto value = read_content(reader);
        if (!value) return std::unexpected(std::move(value.error()));
        rest_map.push_back(ContentPair{std::move(key), std::move(*value)});
      }
      if (!tag) return std::unexpected(missing_field(tag_key));
      return {};
    });
  } else if (c == '[') {
    result = in_container(reader, false, [&]() -> Decoded<void> {
      bool first = true;
      auto more = reader.next_element(first);
      if (!more) return std::unexpected(from(more.error()));
      if (!*more) return std::unexpected(missing_field(tag_key));
      auto index = variant_identifier_at(reader, names);
      if (!index) return std::unexpected(std::move(index.error()));
      tag = *index;
      while (true) {
        more = reader.next_element(first);
        if (!more) return std::unexpected(from(more.error()));
        if (!*more) return {};
        auto value = read_content(reader);
        if (!value) return std::unexpected(std::move(value.error()));
        rest_list.push_back(std::move(*value));
      }
    });
  } else {
    return std::unexpected(invalid_type_at(reader, expecting));
  }
  if (!result) return std::unexpected(std::move(result.error()));
  if (c == '{') return TaggedContent{*tag, Content(std::move(rest_map))};
  return TaggedContent{*tag, Content(std::move(rest_list))};
}

Decoded<void> read_unit_variant(Content&& rest, std::string_view type_name, std::string_view variant_name) {
  if (rest.if_object()) return {};
  if (const Content::Array* list = rest.if_array()) {
    if (list->empty()) return {};
    return std::unexpected(invalid_length(list->size(), elements_in_sequence(0)));
  }
  return std::unexpected(invalid_type(describe(rest), fmt::format("unit variant {}::{}", type_name, variant_name)));
}

// ---------------------------------------------------------------- enumerations

namespace {

std::string_view payload_expecting(PayloadKind kind) {
  return kind == PayloadKind::Struct ? "struct variant" : "newtype variant";
}

}  // namespace

Decoded<std::size_t> read_externally_tagged(Content&& content, std::span<const std::string_view> names,
                                            VariantTarget& target) {
  std::string name;
  std::optional<Content> payload;
  if (Content::Map* map = content.if_object()) {
    if (map->size() != 1) return std::unexpected(invalid_value("map", "map with a single key"));
    name = std::move(map->front().key);
    payload = std::move(map->front().value);
  } else if (std::string* text = content.if_string()) {
    name = std::move(*text);
  } else {
    return std::unexpected(invalid_type(describe(content), "string or map"));
  }
  const auto index = match_name(name, names);
  if (!index) return std::unexpected(unknown_variant(name, names));
  const PayloadKind kind = target.payload(*index);
  if (kind == PayloadKind::Unit) {
    if (!payload || payload->is_null()) return *index;
    if (const Content::Map* m = payload->if_object(); m && m->empty()) return *index;
    return std::unexpected(invalid_type(describe(*payload), "unit"));
  }
  if (!payload) return std::unexpected(invalid_type("unit variant", payload_expecting(kind)));
  if (kind == PayloadKind::Struct && !payload->if_object() && !payload->if_array())
    return std::unexpected(invalid_type(describe(*payload), "struct variant"));
  if (auto r = target.read(*index, std::move(*payload)); !r) return std::unexpected(std::move(r.error()));
  return *index;
}

Decoded<std::size_t> read_externally_tagged(TextReader& reader, std::span<const std::string_view> names,
                                            VariantTarget& target) {
  const int c = reader.peek();
  if (c < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
  if (c == '"') {
    auto index = variant_identifier_at(reader, names);
    if (!index) return index;
    const PayloadKind kind = target.payload(*index);
    if (kind != PayloadKind::Unit) return std::unexpected(invalid_type("unit variant", payload_expecting(kind)));
    return index;
  }
  if (c != '{') return std::unexpected(from(reader.peek_error("expected value")));
  if (auto r = reader.enter(); !r) return std::unexpected(from(r.error()));
  reader.advance();
  auto body = [&]() -> Decoded<std::size_t> {
    auto index = variant_identifier_at(reader, names);
    if (!index) return index;
    if (auto r = reader.colon(); !r) return std::unexpected(from(r.error()));
    if (target.payload(*index) == PayloadKind::Unit) {
      const int v = reader.peek();
      if (v < 0) return std::unexpected(from(reader.peek_error("EOF while parsing a value")));
      if (v != 'n') return std::unexpected(invalid_type_at(reader, "unit"));
      reader.advance();
      if (auto r = reader.parse_ident("ull"); !r) return std::unexpected(from(r.error()));
      return index;
    }
    if (auto r = target.read(*index, reader); !r) return std::unexpected(std::move(r.error()));
    return index;
  };
  auto index = body();
  reader.leave();
  if (!index) return index;
  const int end = reader.peek();
  if (end == '}') {
    reader.advance();
    return index;
  }
  if (end < 0) return std::unexpected(from(reader.error("EOF while parsing an object")));
  return std::unexpected(from(reader.error("expected value")));
}

namespace {

struct UnitOnly final : VariantTarget {
  PayloadKind payload(std::size_t) const override { return PayloadKind::Unit; }
  Decoded<void> read(std::size_t, Content&&) override { return {}; }
  Decoded<void> read(std::size_t, TextReader&) override { return {}; }
};

}  // namespace

Decoded<std::size_t> read_value_enumeration(Content&& content, std::span<const std::string_view> names) {
  UnitOnly target;
  return read_externally_tagged(std::move(content), names, target);
}

Decoded<std::size_t> read_value_enumeration(TextReader& reader, std::span<const std::string_view> names) {
  UnitOnly target;
  return read_externally_tagged(reader, names, target);
}

}  // namespace platform::json
