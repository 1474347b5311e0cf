// JSON writers: escaping, float and integer text, the readable, canonical and
// value-tree writers, value-tree output and the FNV-1a 64 feeders. The compact
// writer lives in the header as a template over its byte sink.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "platform/json/json.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::json {

// ---------------------------------------------------------------- errors

std::string Error::display() const {
  return fmt::format("{} at line {} column {}", message_, position_.line, position_.column);
}

Position position_of(std::string_view text, std::size_t index) {
  index = std::min(index, text.size());
  Position pos;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (text[i] == '\n') {
      ++pos.line;
      line_start = i + 1;
    }
  }
  pos.column = index - line_start;
  return pos;
}

// ---------------------------------------------------------------- objects

namespace {

bool key_less(const Member& a, const Member& b) { return a.key < b.key; }

// Stable order by key bytes; of a run of equal keys only the last stays.
void sort_members(std::vector<Member>& members) {
  if (members.size() < 2) return;
  bool strictly_sorted = true;
  for (std::size_t i = 1; i < members.size(); ++i) {
    if (!(members[i - 1].key < members[i].key)) {
      strictly_sorted = false;
      break;
    }
  }
  if (strictly_sorted) return;
  std::stable_sort(members.begin(), members.end(), key_less);
  std::size_t out = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].key == members[i].key) continue;
    if (out != i) members[out] = std::move(members[i]);
    ++out;
  }
  members.resize(out);
}

}  // namespace

Object::Object(std::vector<Member> members) : members_(std::move(members)) { sort_members(members_); }

const Value* Object::find(std::string_view key) const {
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.key) < k; });
  if (it == members_.end() || it->key != key) return nullptr;
  return &it->value;
}

Value* Object::find(std::string_view key) {
  return const_cast<Value*>(static_cast<const Object*>(this)->find(key));
}

void Object::set(std::string key, Value value) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.key) < k; });
  if (it != members_.end() && it->key == key) {
    it->value = std::move(value);
    return;
  }
  members_.insert(it, Member{std::move(key), std::move(value)});
}

// ---------------------------------------------------------------- scalars

namespace detail {

const std::uint8_t kEscapeNeeded[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
};

std::size_t escape_sequence(unsigned char c, char* buf) {
  static constexpr char kHex[] = "0123456789abcdef";
  buf[0] = '\\';
  switch (c) {
    case '"': buf[1] = '"'; return 2;
    case '\\': buf[1] = '\\'; return 2;
    case 0x08: buf[1] = 'b'; return 2;
    case 0x09: buf[1] = 't'; return 2;
    case 0x0A: buf[1] = 'n'; return 2;
    case 0x0C: buf[1] = 'f'; return 2;
    case 0x0D: buf[1] = 'r'; return 2;
    default:
      buf[1] = 'u';
      buf[2] = '0';
      buf[3] = '0';
      buf[4] = kHex[c >> 4];
      buf[5] = kHex[c & 0xF];
      return 6;
  }
}

void append_escape_of(std::string& out, unsigned char c) {
  char buf[8];
  out.append(buf, escape_sequence(c, buf));
}

std::size_t find_escape(const char* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i controls = _mm_set1_epi8(0x1F);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(x, controls), controls);
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)), low);
    if (const int mask = _mm_movemask_epi8(hit)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i)
    if (kEscapeNeeded[static_cast<unsigned char>(p[i])]) return i;
  return n;
}

std::size_t format_unsigned(std::uint64_t u, char* out) {
  return static_cast<std::size_t>(std::to_chars(out, out + 24, u).ptr - out);
}

std::size_t format_signed(std::int64_t i, char* out) {
  return static_cast<std::size_t>(std::to_chars(out, out + 24, i).ptr - out);
}

}  // namespace detail

std::size_t format_float(double value, char* out) {
  if (!std::isfinite(value)) {
    std::memcpy(out, "null", 4);
    return 4;
  }
  // Shortest digits in scientific form "-d.ddde-XX", then laid out again.
  char sci[40];
  const char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
  const char* p = sci;
  std::size_t n = 0;
  if (*p == '-') {
    out[n++] = '-';
    ++p;
  }
  char digits[24];
  std::size_t count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  if (count == 1 && digits[0] == '0') exponent = 0;

  if (exponent >= -5 && exponent < 16) {
    if (exponent >= 0) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      for (std::size_t k = 0; k < whole; ++k) out[n++] = k < count ? digits[k] : '0';
      out[n++] = '.';
      if (count > whole) {
        for (std::size_t k = whole; k < count; ++k) out[n++] = digits[k];
      } else {
        out[n++] = '0';
      }
    } else {
      out[n++] = '0';
      out[n++] = '.';
      for (int k = -1; k > exponent; --k) out[n++] = '0';
      for (std::size_t k = 0; k < count; ++k) out[n++] = digits[k];
    }
    return n;
  }
  out[n++] = digits[0];
  if (count > 1) {
    out[n++] = '.';
    for (std::size_t k = 1; k < count; ++k) out[n++] = digits[k];
  }
  out[n++] = 'e';
  n += static_cast<std::size_t>(std::to_chars(out + n, out + 32, exponent).ptr - (out + n));
  return n;
}

std::string format_float(double value) {
  char buf[32];
  return std::string(buf, format_float(value, buf));
}

// ---------------------------------------------------------------- readable form

void PrettyWriter::indent() { out_->append(2 * depth_, ' '); }

void PrettyWriter::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (depth_ == 0) return;
  if (need_comma_) out_->push_back(',');
  out_->push_back('\n');
  indent();
}

void PrettyWriter::open(char c) {
  separate();
  out_->push_back(c);
  ++depth_;
  need_comma_ = false;
}

void PrettyWriter::close(char c) {
  --depth_;
  if (need_comma_) {  // the container has members
    out_->push_back('\n');
    indent();
  }
  out_->push_back(c);
  need_comma_ = true;
}

void PrettyWriter::key(std::string_view key) {
  separate();
  out_->push_back('"');
  StringSink sink{out_};
  append_escaped(sink, key);
  out_->append("\": ");
  after_key_ = true;
}

void PrettyWriter::null() {
  separate();
  out_->append("null");
  need_comma_ = true;
}

void PrettyWriter::boolean(bool b) {
  separate();
  out_->append(b ? "true" : "false");
  need_comma_ = true;
}

void PrettyWriter::unsigned_integer(std::uint64_t u) {
  separate();
  char buf[24];
  out_->append(buf, detail::format_unsigned(u, buf));
  need_comma_ = true;
}

void PrettyWriter::signed_integer(std::int64_t i) {
  separate();
  char buf[24];
  out_->append(buf, detail::format_signed(i, buf));
  need_comma_ = true;
}

void PrettyWriter::floating(double d) {
  separate();
  char buf[32];
  out_->append(buf, format_float(d, buf));
  need_comma_ = true;
}

void PrettyWriter::string(std::string_view s) {
  separate();
  out_->push_back('"');
  StringSink sink{out_};
  append_escaped(sink, s);
  out_->push_back('"');
  need_comma_ = true;
}

// ---------------------------------------------------------------- canonical form

namespace {

using detail::CanonicalEntry;
using detail::CanonicalPair;

// Spare pairs of this thread, each empty with the capacity it grew to.
std::vector<std::unique_ptr<CanonicalPair>>& canonical_buffer_pool() {
  thread_local std::vector<std::unique_ptr<CanonicalPair>> pool;
  return pool;
}

CanonicalPair* acquire_pair() {
  auto& pool = canonical_buffer_pool();
  if (pool.empty()) return new CanonicalPair();
  CanonicalPair* pair = pool.back().release();
  pool.pop_back();
  return pair;
}

void release_pair(CanonicalPair* pair) {
  pair->values.clear();
  pair->keys.clear();
  pair->entries.clear();
  pair->order.clear();
  canonical_buffer_pool().emplace_back(pair);
}

bool plain_key(std::string_view key) {
  for (unsigned char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Keys of letters, digits, `_` and `-` need no escape scan.
void append_json_string(std::string& out, std::string_view s) {
  out.push_back('"');
  if (plain_key(s)) {
    out.append(s);
  } else {
    StringSink sink{&out};
    append_escaped(sink, s);
  }
  out.push_back('"');
}

}  // namespace

CanonicalWriter::~CanonicalWriter() {
  for (auto& frame : frames_)
    if (frame.pair) release_pair(frame.pair);
}

void CanonicalWriter::before_value() {
  if (variant_pending_) wrap_pending_variant();
  if (frames_.empty()) return;
  Frame& top = frames_.back();
  if (!top.pair) {
    if (top.need_comma) out_->push_back(',');
    top.need_comma = true;
  }
}

void CanonicalWriter::after_value() {
  if (frames_.empty()) return;
  Frame& top = frames_.back();
  if (!top.key_pending) return;
  top.pair->entries.back().value_end = out_->size();
  top.key_pending = false;
}

void CanonicalWriter::key(std::string_view key) {
  Frame& top = frames_.back();
  CanonicalPair& pair = *top.pair;
  std::string& out = *out_;
  if (!pair.entries.empty()) {
    out.push_back(',');
    const CanonicalEntry& last = pair.entries.back();
    if (top.sorted && !(std::string_view(pair.keys).substr(last.key_start, last.key_size) < key)) top.sorted = false;
  }
  const auto key_start = static_cast<std::uint32_t>(pair.keys.size());
  pair.keys.append(key);
  append_json_string(out, key);
  out.push_back(':');
  pair.entries.push_back(CanonicalEntry{key_start, static_cast<std::uint32_t>(key.size()), out.size(), 0});
  top.key_pending = true;
}

void CanonicalWriter::open_object(std::string_view variant_name, bool has_variant) {
  before_value();
  std::string& out = *out_;
  if (has_variant) {
    out.push_back('{');
    append_json_string(out, variant_name);
    out.push_back(':');
  }
  const std::size_t body_start = out.size();
  out.push_back('{');
  frames_.push_back(Frame{acquire_pair(), body_start, false, false, has_variant, true});
}

void CanonicalWriter::begin_object() {
  if (variant_pending_) {
    variant_pending_ = false;
    open_object(pending_variant_, true);
    return;
  }
  open_object({}, false);
}

// The payload object carries the variant name and closes the wrapper with
// its own brace. A payload that is no object gets an ordinary one-member
// object.
void CanonicalWriter::begin_variant(std::string_view name) {
  pending_variant_.assign(name);
  variant_pending_ = true;
  variant_wrapped_.push_back(false);
}

void CanonicalWriter::end_variant() {
  const bool wrapped = variant_wrapped_.back();
  variant_wrapped_.pop_back();
  if (wrapped) end_object();
}

void CanonicalWriter::wrap_pending_variant() {
  variant_pending_ = false;
  variant_wrapped_.back() = true;
  open_object({}, false);
  key(pending_variant_);
}

void CanonicalWriter::end_object() {
  const Frame frame = frames_.back();
  frames_.pop_back();
  CanonicalPair& pair = *frame.pair;
  std::string& out = *out_;
  if (!frame.sorted) {
    // Rebuild: move the members aside, then write them back in key order.
    pair.values.assign(out, frame.body_start, std::string::npos);
    out.resize(frame.body_start);
    auto key_of = [&pair](std::uint32_t e) {
      const CanonicalEntry& entry = pair.entries[e];
      return std::string_view(pair.keys).substr(entry.key_start, entry.key_size);
    };
    auto& order = pair.order;
    order.resize(pair.entries.size());
    for (std::uint32_t e = 0; e < order.size(); ++e) order[e] = e;
    auto less = [&key_of](std::uint32_t a, std::uint32_t b) { return key_of(a) < key_of(b); };
    // Stable: insertion for short lists, merge sort beyond.
    if (order.size() <= 20) {
      for (std::size_t i = 1; i < order.size(); ++i) {
        const std::uint32_t e = order[i];
        std::size_t j = i;
        for (; j > 0 && less(e, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = e;
      }
    } else {
      std::stable_sort(order.begin(), order.end(), less);
    }
    out.push_back('{');
    bool first = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i + 1 < order.size() && key_of(order[i + 1]) == key_of(order[i])) continue;  // the later one wins
      if (!first) out.push_back(',');
      first = false;
      append_json_string(out, key_of(order[i]));
      out.push_back(':');
      const CanonicalEntry& entry = pair.entries[order[i]];
      out.append(pair.values, entry.value_start - frame.body_start, entry.value_end - entry.value_start);
    }
  }
  out.push_back('}');
  if (frame.has_variant) out.push_back('}');
  release_pair(frame.pair);
  after_value();
}

void CanonicalWriter::begin_array() {
  before_value();
  out_->push_back('[');
  frames_.push_back(Frame{nullptr, 0, false, false, false, true});
}

void CanonicalWriter::end_array() {
  frames_.pop_back();
  out_->push_back(']');
  after_value();
}

void CanonicalWriter::null() {
  before_value();
  out_->append("null");
  after_value();
}

void CanonicalWriter::boolean(bool b) {
  before_value();
  out_->append(b ? "true" : "false");
  after_value();
}

void CanonicalWriter::unsigned_integer(std::uint64_t u) {
  before_value();
  char buf[24];
  out_->append(buf, detail::format_unsigned(u, buf));
  after_value();
}

void CanonicalWriter::signed_integer(std::int64_t i) {
  before_value();
  char buf[24];
  out_->append(buf, detail::format_signed(i, buf));
  after_value();
}

void CanonicalWriter::floating(double d) {
  before_value();
  char buf[32];
  out_->append(buf, format_float(d, buf));
  after_value();
}

void CanonicalWriter::string(std::string_view s) {
  before_value();
  std::string& out = *out_;
  out.push_back('"');
  StringSink sink{&out};
  append_escaped(sink, s);
  out.push_back('"');
  after_value();
}

// ---------------------------------------------------------------- value tree

template <class Tree>
void BasicValueBuilder<Tree>::end_object() {
  const Frame frame = frames_.back();
  frames_.pop_back();
  // A value tree sorts its members when they are complete; content keeps them.
  using Members = std::conditional_t<std::is_same_v<Tree, Value>, std::vector<Member>, ContentMap>;
  Members members;
  const std::size_t count = values_.size() - frame.value_start;
  members.reserve(count);
  for (std::size_t k = 0; k < count; ++k)
    members.push_back({std::move(keys_[frame.key_start + k]), std::move(values_[frame.value_start + k])});
  values_.resize(frame.value_start);
  keys_.resize(frame.key_start);
  push(typename Tree::Map(std::move(members)));
}

template <class Tree>
void BasicValueBuilder<Tree>::end_array() {
  const Frame frame = frames_.back();
  frames_.pop_back();
  typename Tree::Array elements(
      std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(frame.value_start)),
      std::make_move_iterator(values_.end()));
  values_.resize(frame.value_start);
  push(std::move(elements));
}

template class BasicValueBuilder<Value>;
template class BasicValueBuilder<Content>;

std::string to_compact(const Value& value) {
  std::string out;
  CompactWriter writer(StringSink{&out});
  write_value(writer, value);
  return out;
}

std::string to_pretty(const Value& value) {
  std::string out;
  PrettyWriter writer(out);
  write_value(writer, value);
  return out;
}

// ---------------------------------------------------------------- hashing

std::uint64_t hash_json_value(std::uint64_t state, const Value& value) {
  HashWriter writer(Fnv1a64Sink{state});
  write_value(writer, value);
  return writer.sink().state;
}

std::uint64_t hash_json_string(std::uint64_t state, std::string_view text) {
  HashWriter writer(Fnv1a64Sink{state});
  writer.string(text);
  return writer.sink().state;
}

std::uint64_t hash_json_number(std::uint64_t state, std::uint64_t number) {
  HashWriter writer(Fnv1a64Sink{state});
  writer.unsigned_integer(number);
  return writer.sink().state;
}

std::uint64_t hash_json_number(std::uint64_t state, std::int64_t number) {
  HashWriter writer(Fnv1a64Sink{state});
  writer.signed_integer(number);
  return writer.sink().state;
}

std::uint64_t hash_json_number(std::uint64_t state, double number) {
  HashWriter writer(Fnv1a64Sink{state});
  writer.floating(number);
  return writer.sink().state;
}

std::string format_model_hash(std::uint64_t state) { return fmt::format("fnv1a64:{:016x}", state); }

}  // namespace platform::json
