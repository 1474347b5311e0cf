#pragma once
// Records described once, written and read in every JSON form.
//
// A record type T gets one key table:
//
//   template <> struct RecordTraits<Foo> {
//     static constexpr std::string_view name = "Foo";
//     static constexpr auto fields = Fields{
//         field("id", &Foo::id).identifier(),
//         field("size", &Foo::size, Absent::Null),
//         field("marks", &Foo::marks, Absent::OmitEmpty)};
//     static constexpr bool closed = true;  // optional; unknown keys rejected
//   };
//
// The table drives the readable, compact and canonical text, the value tree,
// the FNV-1a 64 hash of the canonical bytes, and decoding from text or from a
// value tree. Value kinds follow the member types: std::string, bool,
// integers of each width, double, std::optional, std::vector, nested records,
// enumerations with an EnumTraits name table (written as plain strings), and
// std::variant of records (or a class derived from one) with a VariantTraits
// tag description (internally tagged by a key, or externally tagged
// {"Name": payload}). Members missing from the table are never written or
// read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/json.hpp"
#include "platform/json/decode.hpp"

namespace platform::json {

// Absence rules; every form applies the same one.
enum class Absent : std::uint8_t {
  Always,     // always written (an absent optional as null)
  Null,       // written as null when absent
  Omit,       // left out when absent
  OmitEmpty,  // left out when the list (or text) is empty
  OmitFalse,  // left out when false
  OmitIf,     // left out when the field's predicate says so
};

template <class T>
struct RecordTraits;  // name, fields, optional `closed`, optional `unit`
template <class E>
struct EnumTraits;  // names: one per enumerator value 0..N-1
template <class V>
struct VariantTraits;  // name, tagging, tag (internal), names per alternative,
                       // optional record_names for messages
// Optional: `template <class W> static void write(W&, const T&)` takes over
// writing every T (for example to walk deep nesting with an explicit stack);
// it must write what write_json would.
template <class T>
struct WriteOverride;

// Members read by the lenient readers of decode.hpp: they accept a value of
// any kind, and an absent key leaves them at their default. They are read
// only, never written.
struct TextFromAny {
  std::optional<std::string> value;
  bool operator==(const TextFromAny&) const = default;
};
struct ListFromAny {
  std::vector<Value> values;
  bool operator==(const ListFromAny&) const = default;
};
struct UnsignedFromAny {
  std::uint64_t value = 0;
  bool operator==(const UnsignedFromAny&) const = default;
};

enum class Tagging : std::uint8_t { Internal, External };

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
  Absent absent = Absent::Always;
  Presence presence = Presence::Required;
  bool (*omit_if)(const M&) = nullptr;
  bool is_identifier = false;  // a text that must not be empty
  bool is_usize = false;       // an index or count: "usize" in messages

  constexpr Field identifier() const {
    Field f = *this;
    f.is_identifier = true;
    return f;
  }
  constexpr Field usize() const {
    Field f = *this;
    f.is_usize = true;
    return f;
  }
  constexpr Field defaulted() const {
    Field f = *this;
    f.presence = Presence::Defaulted;
    return f;
  }
  constexpr Field required() const {
    Field f = *this;
    f.presence = Presence::Required;
    return f;
  }
};

namespace detail {
template <std::size_t I, class F>
struct FieldSlot {
  F field;
};
template <class Indices, class... F>
struct FieldSlots;
template <std::size_t... I, class... F>
struct FieldSlots<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {
  constexpr explicit FieldSlots(const F&... f) : FieldSlot<I, F>{f}... {}
  template <class Fn>
  constexpr decltype(auto) apply(Fn&& fn) const {
    return fn(static_cast<const FieldSlot<I, F>&>(*this).field...);
  }
};
template <std::size_t I, class F>
constexpr const F& slot_field(const FieldSlot<I, F>& slot) {
  return slot.field;
}
}  // namespace detail

// A key table: the fields in order, held flat, so that reaching one by its
// index costs the same in a table of 3 keys as in one of 150 (a std::tuple
// nests one level per element, which makes long tables slow to compile).
template <class... F>
struct Fields : detail::FieldSlots<std::index_sequence_for<F...>, F...> {
  static constexpr std::size_t size = sizeof...(F);
  constexpr Fields(const F&... f) : detail::FieldSlots<std::index_sequence_for<F...>, F...>(f...) {}
};
template <class... F>
Fields(F...) -> Fields<F...>;

// Field I of a table.
template <std::size_t I, class Table>
constexpr const auto& get_field(const Table& fields) {
  return detail::slot_field<I>(fields);
}

namespace detail {
template <class M>
struct is_optional : std::false_type {};
template <class M>
struct is_optional<std::optional<M>> : std::true_type {};
template <class M>
struct is_vector : std::false_type {};
template <class M, class A>
struct is_vector<std::vector<M, A>> : std::true_type {};
// A std::variant, or a class derived from one (its alternatives are the
// base's, and it takes the base's constructors).
template <class... A>
std::variant<A...> variant_base_of(const std::variant<A...>&);
template <class M>
struct is_variant : std::bool_constant<requires(const M& m) { variant_base_of(m); }> {};
template <class V>
using variant_base_t = decltype(variant_base_of(std::declval<const V&>()));
template <class V>
inline constexpr std::size_t variant_size_v = std::variant_size_v<variant_base_t<V>>;
template <std::size_t I, class V>
using variant_alternative_t = std::variant_alternative_t<I, variant_base_t<V>>;

template <class M>
inline constexpr bool is_lenient =
    std::is_same_v<M, TextFromAny> || std::is_same_v<M, ListFromAny> || std::is_same_v<M, UnsignedFromAny>;

template <class M>
constexpr Presence default_presence(Absent absent) {
  if (absent == Absent::OmitEmpty || absent == Absent::OmitFalse || absent == Absent::OmitIf || is_lenient<M>)
    return Presence::Defaulted;
  if constexpr (is_optional<M>::value) return Presence::Optional;
  return Presence::Required;
}

template <class T>
concept Record = requires { RecordTraits<T>::fields; };

template <class T>
constexpr bool is_unit() {
  if constexpr (requires { RecordTraits<T>::unit; })
    return RecordTraits<T>::unit;
  else
    return false;
}

template <class T>
constexpr bool is_closed() {
  if constexpr (requires { RecordTraits<T>::closed; })
    return RecordTraits<T>::closed;
  else
    return false;
}
}  // namespace detail

// A key of a record's table. The presence rule for reading follows the
// absence rule: optional members may be absent or null, members left out
// when empty, false or by predicate are defaulted, everything else required.
template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member, Absent absent = Absent::Always) {
  return Field<T, M>{key, member, absent, detail::default_presence<M>(absent), nullptr, false, false};
}

// A key left out when `omit(value)` holds, such as a nested record none of
// whose fields is set.
template <class T, class M>
constexpr Field<T, M> field_if(std::string_view key, M T::*member, bool (*omit)(const M&)) {
  return Field<T, M>{key, member, Absent::OmitIf, Presence::Defaulted, omit, false, false};
}

// ---------------------------------------------------------------- writing

template <class W, class M>
void write_json(W& w, const M& value);

namespace detail {

template <class W, class T, class F>
void write_field(W& w, const T& record, const F& f) {
  const auto& v = record.*(f.member);
  using M = std::remove_cvref_t<decltype(v)>;
  switch (f.absent) {
    case Absent::Always:
    case Absent::Null: break;
    case Absent::Omit:
      if constexpr (is_optional<M>::value) {
        if (!v) return;
      }
      break;
    case Absent::OmitEmpty:
      if constexpr (requires { v.empty(); }) {
        if (v.empty()) return;
      }
      break;
    case Absent::OmitFalse:
      if constexpr (std::is_same_v<M, bool>) {
        if (!v) return;
      }
      break;
    case Absent::OmitIf:
      if (f.omit_if && f.omit_if(v)) return;
      break;
  }
  w.key(f.key);
  write_json(w, v);
}

template <class T>
constexpr std::size_t field_count() {
  return std::remove_cvref_t<decltype(RecordTraits<T>::fields)>::size;
}

// Positions of the record's keys in byte order of the keys, so the
// canonical writer receives them sorted and has nothing to reorder.
template <class T>
struct SortedKeys {
  static constexpr std::size_t size = field_count<T>();
  static constexpr std::array<std::size_t, size> order = [] {
    std::array<std::string_view, size> keys{};
    RecordTraits<T>::fields.apply([&](const auto&... f) { keys = {f.key...}; });
    std::array<std::size_t, size> out{};
    for (std::size_t i = 0; i < size; ++i) out[i] = i;
    for (std::size_t i = 1; i < size; ++i)
      for (std::size_t j = i; j > 0 && keys[out[j]] < keys[out[j - 1]]; --j) std::swap(out[j], out[j - 1]);
    return out;
  }();
  // How many keys sort before `key`.
  static constexpr std::size_t rank(std::string_view key) {
    std::size_t n = 0;
    RecordTraits<T>::fields.apply([&](const auto&... f) { ((n += f.key < key ? 1 : 0), ...); });
    return n;
  }
};

// The canonical writer, and writers declaring `static constexpr bool
// sorted_keys = true` (such as a compact writer that hashes the canonical
// bytes as they are made), receive every record's keys in byte order.
template <class W>
constexpr bool sorts_keys = std::is_same_v<W, CanonicalWriter> || requires { requires W::sorted_keys; };

// Members in declaration order, or in key order for the canonical writer,
// with an optional extra string member (a tag) at its place.
template <class W, class T, std::size_t... K>
void write_members_sorted(W& w, const T& record, std::string_view tag, std::string_view tag_value,
                          std::size_t tag_rank, std::index_sequence<K...>) {
  constexpr auto& order = SortedKeys<T>::order;
  auto write_tag = [&] {
    if (!tag.empty()) {
      w.key(tag);
      w.string(tag_value);
    }
  };
  ((K == tag_rank ? write_tag() : void(), write_field(w, record, get_field<order[K]>(RecordTraits<T>::fields))), ...);
  if (tag_rank == sizeof...(K)) write_tag();
}

template <class W, class T>
void write_members(W& w, const T& record, std::string_view tag = {}, std::string_view tag_value = {}) {
  if constexpr (sorts_keys<W>) {
    const std::size_t rank = tag.empty() ? SIZE_MAX : SortedKeys<T>::rank(tag);
    write_members_sorted(w, record, tag, tag_value, rank, std::make_index_sequence<field_count<T>()>{});
  } else {
    if (!tag.empty()) {
      w.key(tag);
      w.string(tag_value);
    }
    RecordTraits<T>::fields.apply([&](const auto&... f) { (write_field(w, record, f), ...); });
  }
}

template <class W, class V, std::size_t I>
void write_alternative(W& w, const V& variant) {
  using A = variant_alternative_t<I, V>;
  using Traits = VariantTraits<V>;
  const A& a = std::get<I>(variant);
  const std::string_view name = Traits::names[I];
  if constexpr (Traits::tagging == Tagging::Internal) {
    static_assert(Record<A>, "internally tagged alternatives are records");
    w.begin_object();
    write_members(w, a, Traits::tag, name);
    w.end_object();
  } else if constexpr (is_unit<A>()) {
    w.string(name);
  } else {
    w.begin_variant(name);
    write_json(w, a);
    w.end_variant();
  }
}

template <class W, class V, std::size_t... I>
void write_variant(W& w, const V& variant, std::index_sequence<I...>) {
  ((variant.index() == I ? write_alternative<W, V, I>(w, variant) : void()), ...);
}

}  // namespace detail

// Writes any described value through a writer.
template <class W, class M>
void write_json(W& w, const M& v) {
  if constexpr (requires { WriteOverride<M>::write(w, v); }) {
    WriteOverride<M>::write(w, v);
  } else if constexpr (std::is_same_v<M, bool>) {
    w.boolean(v);
  } else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::string_view>) {
    w.string(v);
  } else if constexpr (std::is_integral_v<M>) {
    if constexpr (std::is_signed_v<M>) {
      if (v < 0) {
        w.signed_integer(static_cast<std::int64_t>(v));
        return;
      }
    }
    w.unsigned_integer(static_cast<std::uint64_t>(v));
  } else if constexpr (std::is_floating_point_v<M>) {
    w.floating(static_cast<double>(v));
  } else if constexpr (detail::is_optional<M>::value) {
    if (v)
      write_json(w, *v);
    else
      w.null();
  } else if constexpr (detail::is_vector<M>::value) {
    w.begin_array();
    for (const auto& element : v) write_json(w, element);
    w.end_array();
  } else if constexpr (std::is_enum_v<M>) {
    w.string(EnumTraits<M>::names[static_cast<std::size_t>(v)]);
  } else if constexpr (detail::is_variant<M>::value) {
    detail::write_variant(w, v, std::make_index_sequence<detail::variant_size_v<M>>{});
  } else {
    static_assert(detail::Record<M>, "no JSON description for this type");
    w.begin_object();
    detail::write_members(w, v);
    w.end_object();
  }
}

// Readable form: two-space indentation, keys in declaration order.
template <class T>
std::string write_readable(const T& value) {
  std::string out;
  out.reserve(128);
  PrettyWriter w(out);
  write_json(w, value);
  return out;
}

// Compact form: no whitespace, keys in declaration order.
template <class T>
std::string write_compact(const T& value) {
  std::string out;
  CompactWriter w(StringSink{&out});
  write_json(w, value);
  return out;
}

// Canonical form: no whitespace, keys of every object in byte order.
template <class T>
void write_canonical(std::string& out, const T& value) {
  CanonicalWriter w(out);
  write_json(w, value);
}
template <class T>
std::string write_canonical(const T& value) {
  std::string out;
  write_canonical(out, value);
  return out;
}

// Value form: a tree whose objects keep their keys in byte order.
template <class T>
Value to_value(const T& value) {
  ValueBuilder builder;
  write_json(builder, value);
  return builder.take();
}

// Compact bytes straight into an FNV-1a 64 state, every record's keys
// arriving in byte order: the canonical form of records, hashed as it is
// made, without holding the text.
class CanonicalHashWriter {
 public:
  static constexpr bool sorted_keys = true;

  explicit CanonicalHashWriter(std::uint64_t state = kFnv1a64Offset) : inner_(Fnv1a64Sink{state}) {}
  std::uint64_t state() { return inner_.sink().state; }

  void begin_object() { inner_.begin_object(); }
  void end_object() { inner_.end_object(); }
  void begin_array() { inner_.begin_array(); }
  void end_array() { inner_.end_array(); }
  void key(std::string_view key) { inner_.key(key); }
  void null() { inner_.null(); }
  void boolean(bool b) { inner_.boolean(b); }
  void unsigned_integer(std::uint64_t u) { inner_.unsigned_integer(u); }
  void signed_integer(std::int64_t i) { inner_.signed_integer(i); }
  void floating(double d) { inner_.floating(d); }
  void string(std::string_view s) { inner_.string(s); }
  void begin_variant(std::string_view name) { inner_.begin_variant(name); }
  void end_variant() { inner_.end_variant(); }

 private:
  HashWriter inner_;
};

// FNV-1a 64 of the canonical bytes, fed into `state`.
template <class T>
std::uint64_t hash_fnv1a64(const T& value, std::uint64_t state = kFnv1a64Offset) {
  thread_local std::string scratch;
  scratch.clear();
  write_canonical(scratch, value);
  Fnv1a64Sink sink{state};
  sink.append(scratch.data(), scratch.size());
  return sink.state;
}

// ---------------------------------------------------------------- reading

namespace detail {

struct Hints {
  std::string_view key;
  bool identifier = false;
  bool usize = false;
};

template <class M>
constexpr const IntegerType& integer_type(bool usize) {
  if constexpr (std::is_signed_v<M>) {
    if constexpr (sizeof(M) <= 2) return kI16;
    else if constexpr (sizeof(M) == 4) return kI32;
    else return kI64;
  } else {
    if (usize) return kUsize;
    if constexpr (sizeof(M) == 1) return kU8;
    else if constexpr (sizeof(M) == 2) return kU16;
    else if constexpr (sizeof(M) == 4) return kU32;
    else return kU64;
  }
}

template <class M, class Source>
Decoded<M> decode(Source&& source, Hints hints);

template <class T>
struct Shape {
  static constexpr std::size_t size = field_count<T>();
  static constexpr std::array<KeySpec, size> keys = RecordTraits<T>::fields.apply(
      [](const auto&... f) { return std::array<KeySpec, size>{KeySpec{f.key, f.presence}...}; });
  static constexpr std::array<std::string_view, size> names = RecordTraits<T>::fields.apply(
      [](const auto&... f) { return std::array<std::string_view, size>{f.key...}; });
};

template <class T, std::size_t I, class Source>
Decoded<void> read_field(T& out, Source&& source) {
  constexpr const auto& f = get_field<I>(RecordTraits<T>::fields);
  using M = std::remove_cvref_t<decltype(out.*(f.member))>;
  auto value = decode<M>(std::forward<Source>(source), Hints{f.key, f.is_identifier, f.is_usize});
  if (!value) return std::unexpected(std::move(value.error()));
  out.*(f.member) = std::move(*value);
  return {};
}

// Reads the keys of a T on one road, `Content` or `TextReader`: a record is
// read on one road throughout, so the other road's entry is never taken, and
// each road of a record can be compiled on its own.
template <class T, class Road>
class RecordDecoder final : public RecordTarget {
 public:
  explicit RecordDecoder(T& out) : out_(&out) {}
  Decoded<void> read(std::size_t index, Content&& value) override {
    if constexpr (std::is_same_v<Road, Content>)
      return dispatch(index, std::move(value), std::make_index_sequence<Shape<T>::size>{});
    else
      return other_road();
  }
  Decoded<void> read(std::size_t index, TextReader& reader) override {
    if constexpr (std::is_same_v<Road, TextReader>)
      return dispatch(index, reader, std::make_index_sequence<Shape<T>::size>{});
    else
      return other_road();
  }

 private:
  static Decoded<void> other_road() { return std::unexpected(DecodeError("record read on another road")); }
  // One reader per key, reached through a table: a record with many keys
  // gets one small function per key rather than one that holds them all.
  template <class Source, std::size_t... I>
  Decoded<void> dispatch(std::size_t index, Source&& source, std::index_sequence<I...>) {
    using Fn = Decoded<void> (*)(T&, Source&&);
    static constexpr std::array<Fn, sizeof...(I)> table{&read_field<T, I, Source>...};
    return table[index](*out_, std::forward<Source>(source));
  }
  T* out_;
};

template <class T>
RecordShape shape_of(std::string_view name, bool variant) {
  return RecordShape{name, Shape<T>::keys, Shape<T>::names, is_closed<T>(), variant};
}

template <class T, class Source>
Decoded<T> decode_record(Source&& source, std::string_view name, bool variant) {
  T out{};
  RecordDecoder<T, std::remove_cvref_t<Source>> target(out);
  const RecordShape shape = shape_of<T>(name, variant);
  if (auto r = read_record(std::forward<Source>(source), shape, target); !r)
    return std::unexpected(std::move(r.error()));
  return out;
}

// The name an alternative gives itself in messages ("T::V"): V is the tag
// value, or the alternative's entry in `record_names` when the traits have
// one (tags in kebab case, records in camel case).
template <class V>
std::string_view alternative_name(std::size_t index) {
  if constexpr (requires { VariantTraits<V>::record_names; })
    return VariantTraits<V>::record_names[index];
  else
    return VariantTraits<V>::names[index];
}

template <class V>
std::string variant_record_name(std::size_t index) {
  return std::string(VariantTraits<V>::name) + "::" + std::string(alternative_name<V>(index));
}

// Builds alternative I of V from the rest of an internally tagged record.
template <class V, std::size_t I>
Decoded<V> decode_internal_alternative(Content&& rest) {
  using A = variant_alternative_t<I, V>;
  if constexpr (is_unit<A>()) {
    if (auto r = read_unit_variant(std::move(rest), VariantTraits<V>::name, alternative_name<V>(I)); !r)
      return std::unexpected(std::move(r.error()));
    return V(std::in_place_index<I>);
  } else {
    auto a = decode_record<A>(std::move(rest), variant_record_name<V>(I), true);
    if (!a) return std::unexpected(std::move(a.error()));
    return V(std::in_place_index<I>, std::move(*a));
  }
}

template <class V, std::size_t... I>
Decoded<V> decode_internal(TaggedContent&& tagged, std::index_sequence<I...>) {
  using Fn = Decoded<V> (*)(Content&&);
  static constexpr std::array<Fn, sizeof...(I)> table{&decode_internal_alternative<V, I>...};
  return table[tagged.index](std::move(tagged.rest));
}

template <class V>
Decoded<V> decode_internally_tagged(Decoded<TaggedContent> tagged) {
  if (!tagged) return std::unexpected(std::move(tagged.error()));
  return decode_internal<V>(std::move(*tagged), std::make_index_sequence<variant_size_v<V>>{});
}

template <class V>
std::string internal_expecting() {
  return "internally tagged enum " + std::string(VariantTraits<V>::name);
}

// Reads the payloads of an externally tagged V.
template <class V>
class ExternalDecoder final : public VariantTarget {
 public:
  PayloadKind payload(std::size_t index) const override { return kinds(std::make_index_sequence<N>{})[index]; }
  Decoded<void> read(std::size_t index, Content&& payload) override { return read_any(index, std::move(payload)); }
  Decoded<void> read(std::size_t index, TextReader& reader) override { return read_any(index, reader); }
  std::optional<V> value;

 private:
  static constexpr std::size_t N = variant_size_v<V>;
  template <std::size_t... I>
  static constexpr std::array<PayloadKind, N> kinds(std::index_sequence<I...>) {
    return {kind_of<variant_alternative_t<I, V>>()...};
  }
  template <class A>
  static constexpr PayloadKind kind_of() {
    if constexpr (Record<A>) return is_unit<A>() ? PayloadKind::Unit : PayloadKind::Struct;
    return PayloadKind::Newtype;
  }
  template <std::size_t I, class Source>
  Decoded<void> read_one(Source&& source) {
    using A = variant_alternative_t<I, V>;
    Decoded<A> a = [&]() -> Decoded<A> {
      if constexpr (Record<A>)
        return decode_record<A>(std::forward<Source>(source), variant_record_name<V>(I), true);
      else
        return decode<A>(std::forward<Source>(source), Hints{});
    }();
    if (!a) return std::unexpected(std::move(a.error()));
    value.emplace(std::in_place_index<I>, std::move(*a));
    return {};
  }
  template <class Source>
  Decoded<void> read_any(std::size_t index, Source&& source) {
    return dispatch(index, std::forward<Source>(source), std::make_index_sequence<N>{});
  }
  template <class Source, std::size_t... I>
  Decoded<void> dispatch(std::size_t index, Source&& source, std::index_sequence<I...>) {
    Decoded<void> result;
    (void)((index == I ? (result = read_one<I>(std::forward<Source>(source)), true) : false) || ...);
    return result;
  }
};

template <class V, std::size_t... I>
V unit_alternative(std::size_t index, std::index_sequence<I...>) {
  V out;
  (void)((index == I ? (out.template emplace<I>(), true) : false) || ...);
  return out;
}

template <class V>
Decoded<std::size_t> read_external(Content&& content, ExternalDecoder<V>& target) {
  return read_externally_tagged(std::move(content), VariantTraits<V>::names, target);
}
template <class V>
Decoded<std::size_t> read_external(TextReader& reader, ExternalDecoder<V>& target) {
  return read_externally_tagged(reader, VariantTraits<V>::names, target);
}

template <class V, class Source>
Decoded<V> decode_externally_tagged(Source&& source) {
  ExternalDecoder<V> target;
  auto index = read_external(std::forward<Source>(source), target);
  if (!index) return std::unexpected(std::move(index.error()));
  if (target.value) return std::move(*target.value);
  return unit_alternative<V>(*index, std::make_index_sequence<variant_size_v<V>>{});
}

template <class M>
M read_lenient(Content&& content) {
  if constexpr (std::is_same_v<M, TextFromAny>)
    return M{read_text_from_any(std::move(content))};
  else if constexpr (std::is_same_v<M, ListFromAny>)
    return M{read_list_from_any(content)};
  else
    return M{read_unsigned_from_any(content)};
}

template <class M, class Source>
Decoded<M> decode(Source&& source, Hints hints) {
  constexpr bool from_text = std::is_same_v<std::remove_cvref_t<Source>, TextReader>;
  if constexpr (is_lenient<M>) {
    if constexpr (from_text) {
      auto content = read_content(source);
      if (!content) return std::unexpected(std::move(content.error()));
      return read_lenient<M>(std::move(*content));
    } else {
      return read_lenient<M>(std::move(source));
    }
  } else if constexpr (std::is_same_v<M, bool>) {
    return read_boolean(source);
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (hints.identifier) return read_identifier(std::forward<Source>(source), hints.key);
    if constexpr (from_text)
      return read_text(source);
    else
      return read_text(std::move(source));
  } else if constexpr (std::is_integral_v<M>) {
    const IntegerType& type = integer_type<M>(hints.usize);
    if constexpr (std::is_signed_v<M>) {
      auto v = read_signed(source, type);
      if (!v) return std::unexpected(std::move(v.error()));
      return static_cast<M>(*v);
    } else {
      auto v = read_unsigned(source, type);
      if (!v) return std::unexpected(std::move(v.error()));
      return static_cast<M>(*v);
    }
  } else if constexpr (std::is_floating_point_v<M>) {
    auto v = read_f64(source);
    if (!v) return std::unexpected(std::move(v.error()));
    return static_cast<M>(*v);
  } else if constexpr (is_optional<M>::value) {
    using Inner = typename M::value_type;
    return read_optional<Inner>(std::forward<Source>(source),
                                [hints](auto&& inner) { return decode<Inner>(std::forward<decltype(inner)>(inner), hints); });
  } else if constexpr (is_vector<M>::value) {
    using Element = typename M::value_type;
    return read_list<Element>(std::forward<Source>(source), [hints](auto&& element) {
      return decode<Element>(std::forward<decltype(element)>(element), hints);
    });
  } else if constexpr (std::is_enum_v<M>) {
    auto index = read_value_enumeration(std::forward<Source>(source), EnumTraits<M>::names);
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<M>(*index);
  } else if constexpr (is_variant<M>::value) {
    if constexpr (VariantTraits<M>::tagging == Tagging::Internal) {
      const std::string expecting = internal_expecting<M>();
      if constexpr (from_text)
        return decode_internally_tagged<M>(
            read_internally_tagged_text(source, VariantTraits<M>::tag, expecting, VariantTraits<M>::names));
      else
        return decode_internally_tagged<M>(read_internally_tagged_content(
            std::move(source), VariantTraits<M>::tag, expecting, VariantTraits<M>::names));
    } else {
      return decode_externally_tagged<M>(std::forward<Source>(source));
    }
  } else {
    static_assert(Record<M>, "no JSON description for this type");
    return decode_record<M>(std::forward<Source>(source), RecordTraits<M>::name, false);
  }
}

}  // namespace detail

// Reads a T straight from text: one value, then only blanks. `skip` says how
// values under unknown keys are passed over.
template <class T>
Decoded<T> decode_from_text(std::string_view text, TextReader::SkipMode skip = TextReader::SkipMode::Checked) {
  TextReader reader(text);
  reader.set_skip_mode(skip);
  auto value = detail::decode<T>(reader, detail::Hints{});
  if (!value) return value;
  if (auto r = reader.finish(); !r) return std::unexpected(DecodeError(r.error()));
  return value;
}

// Reads a T from a parsed value: everything below the top is buffered
// content; an internally tagged T takes its tag only as a name.
template <class T>
Decoded<T> decode_from_value(const Value& value) {
  Content content = content_from_value(value);
  if constexpr (detail::is_variant<T>::value) {
    if constexpr (VariantTraits<T>::tagging == Tagging::Internal) {
      return detail::decode_internally_tagged<T>(read_internally_tagged_content(
          std::move(content), VariantTraits<T>::tag, detail::internal_expecting<T>(), VariantTraits<T>::names,
          false));
    }
  }
  return detail::decode<T>(std::move(content), detail::Hints{});
}

// Reads a T from buffered content.
template <class T>
Decoded<T> decode_from_content(Content&& content) {
  return detail::decode<T>(std::move(content), detail::Hints{});
}

}  // namespace platform::json
