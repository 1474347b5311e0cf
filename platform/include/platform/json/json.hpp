#pragma once
// The engine's JSON: one value tree, whose objects keep their keys in byte
// order (or, as content buffered for decoders, as received), a strict reader with fixed messages and line/column positions, a
// pull reader over text for typed decoders, and the writers every record uses
// (compact, readable, canonical with byte-ordered keys, value tree, FNV-1a 64
// hash of the compact bytes) behind one writer interface.
//
// The reader accepts exactly one JSON value surrounded by blanks (space, tab,
// line feed, carriage return), refuses the 128th nested array or object,
// checks strings for UTF-8 and paired surrogates, and never recurses on input
// depth. Writers escape only `"`, `\` and bytes below 0x20, and write every
// float in its shortest round-trip form (non-finite floats as null).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::json {

// ---------------------------------------------------------------- errors

struct Position {
  std::size_t line = 1;    // counted from 1
  std::size_t column = 0;  // bytes since the last line feed
  bool operator==(const Position&) const = default;
};

// A reader fault: its fixed message and where reading stopped.
class Error {
 public:
  Error(std::string message, Position position) : message_(std::move(message)), position_(position) {}
  const std::string& message() const { return message_; }
  Position position() const { return position_; }
  // "{message} at line {L} column {C}".
  std::string display() const;

 private:
  std::string message_;
  Position position_;
};

// Line and column of byte `index` of `text`.
Position position_of(std::string_view text, std::size_t index);

// ---------------------------------------------------------------- values

enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Array, Object };

// One value tree for every use; `Map` is how its objects hold their members
// (a `key` and a `value` each). The value tree proper (`Value`) keeps them in
// byte order of their keys, each key once; content buffered while decoding
// (`Content`, decode.hpp) keeps them as received, repeats included, which is
// what duplicate-key and first-error checks need.
template <class Map>
class BasicValue;

template <class V>
struct BasicMember {
  std::string key;
  V value;
  bool operator==(const BasicMember&) const = default;
};

template <class Map_>
class BasicValue {
 public:
  using Array = std::vector<BasicValue>;
  using Map = Map_;

  BasicValue() = default;
  BasicValue(std::nullptr_t) {}
  BasicValue(bool b) : data_(b) {}
  // Non-negative integers are held as unsigned, negative ones as signed.
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
  BasicValue(I i) {
    if constexpr (std::is_signed_v<I>) {
      if (i < 0) {
        data_ = static_cast<std::int64_t>(i);
        return;
      }
    }
    data_ = static_cast<std::uint64_t>(i);
  }
  BasicValue(double d) : data_(d) {}
  BasicValue(std::string s) : data_(std::move(s)) {}
  BasicValue(std::string_view s) : data_(std::string(s)) {}
  BasicValue(const char* s) : data_(std::string(s)) {}
  BasicValue(Array a) : data_(std::move(a)) {}
  BasicValue(Map m) : data_(std::move(m)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  const bool* if_bool() const { return std::get_if<bool>(&data_); }
  const std::uint64_t* if_unsigned() const { return std::get_if<std::uint64_t>(&data_); }
  const std::int64_t* if_signed() const { return std::get_if<std::int64_t>(&data_); }
  const double* if_float() const { return std::get_if<double>(&data_); }
  const std::string* if_string() const { return std::get_if<std::string>(&data_); }
  const Array* if_array() const { return std::get_if<Array>(&data_); }
  const Map* if_object() const { return std::get_if<Map>(&data_); }
  std::string* if_string() { return std::get_if<std::string>(&data_); }
  Array* if_array() { return std::get_if<Array>(&data_); }
  Map* if_object() { return std::get_if<Map>(&data_); }

  bool operator==(const BasicValue& other) const { return data_ == other.data_; }

 private:
  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Map> data_;
};

class Object;
using Value = BasicValue<Object>;
using Member = BasicMember<Value>;
using Array = std::vector<Value>;

// Members in ascending byte order of their keys, each key once.
class Object {
 public:
  Object();
  Object(const Object&);
  Object(Object&&) noexcept;
  Object& operator=(const Object&);
  Object& operator=(Object&&) noexcept;
  ~Object();
  // Takes members in any order; of equal keys the last one stays.
  explicit Object(std::vector<Member> members);

  std::size_t size() const;
  bool empty() const;
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Inserts in key order, replacing the value of a key already there.
  void set(std::string key, Value value);
  const std::vector<Member>& members() const { return members_; }
  std::vector<Member>::const_iterator begin() const;
  std::vector<Member>::const_iterator end() const;
  bool operator==(const Object& other) const;

 private:
  std::vector<Member> members_;
};

inline Object::Object() = default;
inline Object::Object(const Object&) = default;
inline Object::Object(Object&&) noexcept = default;
inline Object& Object::operator=(const Object&) = default;
inline Object& Object::operator=(Object&&) noexcept = default;
inline Object::~Object() = default;
inline bool Object::operator==(const Object& other) const { return members_ == other.members_; }
inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline std::vector<Member>::const_iterator Object::begin() const { return members_.begin(); }
inline std::vector<Member>::const_iterator Object::end() const { return members_.end(); }

// Buffered content: the same tree, objects as the pairs received.
struct ContentMap : std::vector<BasicMember<BasicValue<ContentMap>>> {
  using vector::vector;
};
using Content = BasicValue<ContentMap>;
using ContentPair = BasicMember<Content>;

// ---------------------------------------------------------------- writing

// Shortest round-trip text of a finite float: positional when
// 1e-5 <= |x| < 1e16 (a whole value ends in ".0"), otherwise digits with an
// exponent (1e16, 1.5e-7, 1e300). Returns the length written into `out`,
// which must hold 32 bytes. Non-finite values give "null".
std::size_t format_float(double value, char* out);
std::string format_float(double value);

// Appends `text` escaped as a JSON string body (no quotes): `"` and `\`
// get a backslash, \b \t \n \f \r their short forms, other bytes below 0x20
// \u00XX; every other byte is copied. Runs needing no escape are copied whole.
template <class Sink>
void append_escaped(Sink& sink, std::string_view text);

// Byte sinks for the compact writer.
struct StringSink {
  std::string* out;
  void append(const char* p, std::size_t n) { out->append(p, n); }
  void put(char c) { out->push_back(c); }
};
struct Fnv1a64Sink {
  std::uint64_t state = 0xCBF29CE484222325ull;
  void append(const char* p, std::size_t n) {
    std::uint64_t s = state;
    for (std::size_t i = 0; i < n; ++i) s = (s ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
    state = s;
  }
  void put(char c) { state = (state ^ static_cast<unsigned char>(c)) * 0x100000001B3ull; }
};

// One interface for every form. A writer receives one value: scalars, or a
// container opened, filled (objects take key() before each member value)
// and closed. Writing into memory cannot fail.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual void begin_object() = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void key(std::string_view key) = 0;
  virtual void null() = 0;
  virtual void boolean(bool b) = 0;
  virtual void unsigned_integer(std::uint64_t u) = 0;
  virtual void signed_integer(std::int64_t i) = 0;
  virtual void floating(double d) = 0;
  virtual void string(std::string_view s) = 0;
  // {"name": <object>}: the payload object of an externally tagged variant.
  // Call begin_variant, write the payload object, then end_variant.
  virtual void begin_variant(std::string_view name) {
    begin_object();
    key(name);
  }
  virtual void end_variant() { end_object(); }
};

// No whitespace, members in the order given. Feeds any byte sink.
template <class Sink>
class BasicCompactWriter final : public Writer {
 public:
  explicit BasicCompactWriter(Sink sink) : sink_(std::move(sink)) {}
  Sink& sink() { return sink_; }

  void begin_object() override {
    separate();
    sink_.put('{');
    need_comma_ = false;
  }
  void end_object() override {
    sink_.put('}');
    need_comma_ = true;
  }
  void begin_array() override {
    separate();
    sink_.put('[');
    need_comma_ = false;
  }
  void end_array() override {
    sink_.put(']');
    need_comma_ = true;
  }
  void key(std::string_view key) override {
    if (need_comma_) sink_.put(',');
    sink_.put('"');
    append_escaped(sink_, key);
    sink_.append("\":", 2);
    after_key_ = true;
  }
  void null() override {
    separate();
    sink_.append("null", 4);
    need_comma_ = true;
  }
  void boolean(bool b) override {
    separate();
    if (b)
      sink_.append("true", 4);
    else
      sink_.append("false", 5);
    need_comma_ = true;
  }
  void unsigned_integer(std::uint64_t u) override;
  void signed_integer(std::int64_t i) override;
  void floating(double d) override {
    separate();
    char buf[32];
    sink_.append(buf, format_float(d, buf));
    need_comma_ = true;
  }
  void string(std::string_view s) override {
    separate();
    sink_.put('"');
    append_escaped(sink_, s);
    sink_.put('"');
    need_comma_ = true;
  }
  // Text that already is one complete compact JSON value, copied as it is.
  void raw_value(std::string_view json) {
    separate();
    sink_.append(json.data(), json.size());
    need_comma_ = true;
  }

 private:
  void separate() {
    if (after_key_)
      after_key_ = false;
    else if (need_comma_)
      sink_.put(',');
  }
  Sink sink_;
  bool need_comma_ = false;
  bool after_key_ = false;
};

using CompactWriter = BasicCompactWriter<StringSink>;
using HashWriter = BasicCompactWriter<Fnv1a64Sink>;

// Readable form: two spaces per level, ": " after keys, one member or
// element per line, empty containers as {} and [], no final line break.
class PrettyWriter final : public Writer {
 public:
  explicit PrettyWriter(std::string& out) : out_(&out) {}
  void begin_object() override { open('{'); }
  void end_object() override { close('}'); }
  void begin_array() override { open('['); }
  void end_array() override { close(']'); }
  void key(std::string_view key) override;
  void null() override;
  void boolean(bool b) override;
  void unsigned_integer(std::uint64_t u) override;
  void signed_integer(std::int64_t i) override;
  void floating(double d) override;
  void string(std::string_view s) override;

 private:
  void separate();
  void open(char c);
  void close(char c);
  void indent();
  std::string* out_;
  std::size_t depth_ = 0;
  bool need_comma_ = false;
  bool after_key_ = false;
};

namespace detail {
// One member of an open canonical object: offsets into the key arena and
// the value's byte range.
struct CanonicalEntry {
  std::uint32_t key_start;
  std::uint32_t key_size;
  std::size_t value_start;
  std::size_t value_end;
};
// The storage of one open canonical object (key arena, entries, sort order,
// and the value buffer a rebuilt object is copied into); kept with its
// capacity in the thread's pool between objects.
struct CanonicalPair {
  std::string values;
  std::string keys;
  std::vector<CanonicalEntry> entries;
  std::vector<std::uint32_t> order;
};
}  // namespace detail

// Canonical form: no whitespace, the members of every object in ascending
// byte order of their keys (stable; of equal keys only the last added is
// written), arrays in order. Members are written straight to `out` while
// each open object collects its entries (key, value range) in storage
// borrowed from a per-thread pool; an object whose keys did not arrive in
// strictly ascending order is rebuilt in sorted order when it closes. The
// pool keeps the storage, capacity included, for the next object.
class CanonicalWriter final : public Writer {
 public:
  explicit CanonicalWriter(std::string& out) : out_(&out) {}
  ~CanonicalWriter() override;
  CanonicalWriter(const CanonicalWriter&) = delete;
  CanonicalWriter& operator=(const CanonicalWriter&) = delete;

  void begin_object() override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  void key(std::string_view key) override;
  void null() override;
  void boolean(bool b) override;
  void unsigned_integer(std::uint64_t u) override;
  void signed_integer(std::int64_t i) override;
  void floating(double d) override;
  void string(std::string_view s) override;
  void begin_variant(std::string_view name) override;
  void end_variant() override;

  struct Frame {
    detail::CanonicalPair* pair;  // objects: borrowed from the pool; arrays: null
    std::size_t body_start;       // objects: offset of the opening brace in out
    bool need_comma;              // arrays: an element was written
    bool key_pending;
    bool has_variant;
    bool sorted;  // keys so far strictly ascending
  };

 private:
  void before_value();
  void after_value();
  void open_object(std::string_view variant_name, bool has_variant);
  void wrap_pending_variant();
  std::string* out_;
  std::vector<Frame> frames_;
  std::string pending_variant_;
  bool variant_pending_ = false;
  std::vector<bool> variant_wrapped_;
};

// Builds a value tree of either kind. Into a `Value` a repeated key keeps
// the value set last; into `Content` every pair stays, in order.
template <class Tree>
class BasicValueBuilder final : public Writer {
 public:
  void begin_object() override { frames_.push_back(Frame{values_.size(), keys_.size()}); }
  void end_object() override;
  void begin_array() override { frames_.push_back(Frame{values_.size(), keys_.size()}); }
  void end_array() override;
  void key(std::string_view key) override { keys_.emplace_back(key); }
  void null() override { push(nullptr); }
  void boolean(bool b) override { push(b); }
  void unsigned_integer(std::uint64_t u) override { push(u); }
  void signed_integer(std::int64_t i) override { push(i); }
  void floating(double d) override { push(d); }
  void string(std::string_view s) override { push(std::string(s)); }
  // The value written; null when nothing was.
  Tree take() { return std::move(result_); }

 private:
  struct Frame {
    std::size_t value_start;
    std::size_t key_start;
  };
  template <class T>
  void push(T&& v) {
    if (frames_.empty())
      result_ = Tree(std::forward<T>(v));
    else
      values_.emplace_back(std::forward<T>(v));
  }
  std::vector<Tree> values_;
  std::vector<std::string> keys_;
  std::vector<Frame> frames_;
  Tree result_;
};

using ValueBuilder = BasicValueBuilder<Value>;
using ContentBuilder = BasicValueBuilder<Content>;
extern template class BasicValueBuilder<Value>;
extern template class BasicValueBuilder<Content>;

// Writes a value tree into any writer (objects in the order they hold),
// walking it with an explicit stack.
template <class W, class Map>
void write_value(W& writer, const BasicValue<Map>& value);

std::string to_compact(const Value& value);
std::string to_pretty(const Value& value);

// Compact bytes of a value, a string or a number fed into an FNV-1a 64 state.
std::uint64_t hash_json_value(std::uint64_t state, const Value& value);
std::uint64_t hash_json_string(std::uint64_t state, std::string_view text);
std::uint64_t hash_json_number(std::uint64_t state, std::uint64_t number);
std::uint64_t hash_json_number(std::uint64_t state, std::int64_t number);
std::uint64_t hash_json_number(std::uint64_t state, double number);

inline constexpr std::uint64_t kFnv1a64Offset = 0xCBF29CE484222325ull;
// "fnv1a64:" and 16 lower-case hexadecimal digits.
std::string format_model_hash(std::uint64_t state);

// ---------------------------------------------------------------- reading

// A number as read: unsigned when written without fraction or exponent, not
// negative and within 64 bits; signed when negative and within 64 bits;
// float otherwise.
struct Number {
  Kind kind = Kind::Unsigned;  // Unsigned, Signed or Float
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};

// Pull reader over one text, for decoders that read records straight from
// text. It keeps the byte index and the nesting budget (128; entering takes
// one, and a container that would bring it to 0 is refused). Errors raised on
// a byte only looked at report the position just after it; others report the
// position where reading stands.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }
  std::size_t index() const { return index_; }

  // Error at the current index, or just after the byte being looked at.
  Error error(std::string_view message) const;
  Error peek_error(std::string_view message) const;

  // Skips blanks; the next byte (not consumed), or -1 at the end.
  int peek();
  void advance() { ++index_; }

  // Takes one from the nesting budget before a container is opened (the
  // bracket still unread); refused with "recursion limit exceeded".
  std::expected<void, Error> enter();
  void leave() { ++remaining_depth_; }

  // Object walk, after `{` is consumed: reads the next key into `key` (with
  // the separating comma) or returns false at `}` (left unread).
  std::expected<bool, Error> next_key(bool& first, std::string& key);
  // The colon between a key and its value.
  std::expected<void, Error> colon();
  // After the last member: consumes `}`.
  std::expected<void, Error> end_object();
  // Array walk, after `[` is consumed: true when an element follows (its
  // comma consumed), false at `]` (left unread).
  std::expected<bool, Error> next_element(bool& first);
  // After the last element a reader takes: consumes `]`; "trailing comma"
  // or "trailing characters" when more follows.
  std::expected<void, Error> end_array();
  // Bookkeeping after a failed container: moves past blanks and a closing
  // `}` (or `]`, or `,` and blanks), so the error takes the position where
  // reading stopped.
  void settle_after_object_error();
  void settle_after_array_error();

  // Scalars: `parse_ident` after the first letter, `parse_number` at `-` or
  // a digit, `parse_string` at the opening quote.
  std::expected<void, Error> parse_ident(std::string_view rest);
  std::expected<Number, Error> parse_number();
  std::expected<void, Error> parse_string(std::string& out);

  // A whole value from the current position into a writer (ValueBuilder
  // gives the tree); `skip_value` checks one without keeping it.
  std::expected<void, Error> parse_into(Writer& writer);
  std::expected<Value, Error> parse_value();
  std::expected<void, Error> skip_value();

  // How values under keys a record does not know are skipped: checked like
  // any value (nesting budget, escapes decoded), or only scanned for
  // well-formed syntax, without the budget and without decoding escapes.
  enum class SkipMode : std::uint8_t { Checked, Scan };
  void set_skip_mode(SkipMode mode) { skip_mode_ = mode; }

  // Only blanks may follow; "trailing characters" otherwise.
  std::expected<void, Error> finish();

 private:
  template <class Sink>
  std::expected<void, Error> parse_events(Sink& sink);
  std::expected<void, Error> scan_value();
  std::expected<void, Error> scan_string();

  std::string_view text_;
  std::size_t index_ = 0;
  std::uint32_t remaining_depth_ = 128;
  SkipMode skip_mode_ = SkipMode::Checked;
  std::string scratch_;
};

// Parses one whole text (blanks allowed around the value).
std::expected<Value, Error> parse(std::string_view text);

// ---------------------------------------------------------------- inline

namespace detail {
// 1 for bytes that a JSON string cannot hold unescaped.
extern const std::uint8_t kEscapeNeeded[256];
void append_escape_of(std::string& out, unsigned char c);
// Escape sequence of byte c (below 0x20, `"` or `\`) into buf; length.
std::size_t escape_sequence(unsigned char c, char* buf);
// Index of the first byte in [from, n) that needs escaping; n when none.
std::size_t find_escape(const char* p, std::size_t from, std::size_t n);
std::size_t format_unsigned(std::uint64_t u, char* out);
std::size_t format_signed(std::int64_t i, char* out);
}  // namespace detail

template <class Sink>
void append_escaped(Sink& sink, std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t start = 0;
  while (true) {
    const std::size_t stop = detail::find_escape(p, start, n);
    if (stop > start) sink.append(p + start, stop - start);
    if (stop == n) return;
    char buf[8];
    sink.append(buf, detail::escape_sequence(static_cast<unsigned char>(p[stop]), buf));
    start = stop + 1;
  }
}

namespace detail {

// Walks a value tree into `writer` with an explicit stack. `elements_of(node)`
// gives an array's elements (null for an object), `members_of(node)` an
// object's members, each with a `key` and a `value`.
template <class W, class Node, class ElementsOf, class MembersOf>
void write_tree(W& writer, const Node& root, ElementsOf elements_of, MembersOf members_of) {
  struct Open {
    const Node* container;
    std::size_t next;
  };
  std::vector<Open> stack;
  auto emit = [&](const Node& v) {
    switch (v.kind()) {
      case Kind::Null: writer.null(); break;
      case Kind::Bool: writer.boolean(*v.if_bool()); break;
      case Kind::Unsigned: writer.unsigned_integer(*v.if_unsigned()); break;
      case Kind::Signed: writer.signed_integer(*v.if_signed()); break;
      case Kind::Float: writer.floating(*v.if_float()); break;
      case Kind::String: writer.string(*v.if_string()); break;
      case Kind::Array:
        writer.begin_array();
        stack.push_back({&v, 0});
        break;
      case Kind::Object:
        writer.begin_object();
        stack.push_back({&v, 0});
        break;
    }
  };
  emit(root);
  while (!stack.empty()) {
    Open& top = stack.back();
    if (const auto* elements = elements_of(*top.container)) {
      if (top.next == elements->size()) {
        stack.pop_back();
        writer.end_array();
        continue;
      }
      emit((*elements)[top.next++]);
    } else {
      const auto& members = members_of(*top.container);
      if (top.next == members.size()) {
        stack.pop_back();
        writer.end_object();
        continue;
      }
      const auto& member = members[top.next++];
      writer.key(member.key);
      emit(member.value);
    }
  }
}

}  // namespace detail

template <class W, class Map>
void write_value(W& writer, const BasicValue<Map>& root) {
  detail::write_tree(
      writer, root, [](const BasicValue<Map>& v) { return v.if_array(); },
      [](const BasicValue<Map>& v) -> const std::vector<BasicMember<BasicValue<Map>>>& {
        if constexpr (std::is_same_v<Map, Object>)
          return v.if_object()->members();
        else
          return *v.if_object();
      });
}

template <class Sink>
void BasicCompactWriter<Sink>::unsigned_integer(std::uint64_t u) {
  separate();
  char buf[24];
  sink_.append(buf, detail::format_unsigned(u, buf));
  need_comma_ = true;
}

template <class Sink>
void BasicCompactWriter<Sink>::signed_integer(std::int64_t i) {
  separate();
  char buf[24];
  sink_.append(buf, detail::format_signed(i, buf));
  need_comma_ = true;
}

}  // namespace platform::json
