// Deck records into value trees and compact text, driven by the key tables.
// The writers hand every record's keys over in byte order, so the value
// tree's objects are built already sorted.

#include "slides-model/records/deck_json.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "slides-model/records/record_tables.hpp"

namespace q7::model {
namespace {

namespace json = platform::json;

// Forwards to an inner writer, announcing that record keys arrive in byte
// order; floats that are not finite become null (the compact writer's float
// text already says null for them).
template <class Inner>
class SortedWriter final : public json::Writer {
 public:
  static constexpr bool sorted_keys = true;
  template <class... A>
  explicit SortedWriter(A&&... args) : inner_(std::forward<A>(args)...) {}
  void begin_object() override { inner_.begin_object(); }
  void end_object() override { inner_.end_object(); }
  void begin_array() override { inner_.begin_array(); }
  void end_array() override { inner_.end_array(); }
  void key(std::string_view key) override { inner_.key(key); }
  void null() override { inner_.null(); }
  void boolean(bool b) override { inner_.boolean(b); }
  void unsigned_integer(std::uint64_t u) override { inner_.unsigned_integer(u); }
  void signed_integer(std::int64_t i) override { inner_.signed_integer(i); }
  void floating(double d) override {
    if (std::isfinite(d))
      inner_.floating(d);
    else
      inner_.null();
  }
  void string(std::string_view s) override { inner_.string(s); }
  Inner& inner() { return inner_; }

 private:
  Inner inner_;
};

using SortedValueWriter = SortedWriter<json::ValueBuilder>;
using SortedCompactWriter = SortedWriter<json::CompactWriter>;

// Compact text of a record whose outermost object leaves out chosen keys
// and may take one more member, put in its place among the sorted keys.
class TopLevelEditor final : public json::Writer {
 public:
  static constexpr bool sorted_keys = true;
  using Extra = std::function<void(json::Writer&)>;
  TopLevelEditor(std::string& out, std::span<const std::string_view> skipped, std::string_view extra_key = {},
                 Extra extra = {})
      : inner_(json::StringSink{&out}), skipped_(skipped), extra_key_(extra_key), extra_(std::move(extra)) {}
  void begin_object() override { open([&] { inner_.begin_object(); }); }
  void end_object() override {
    if (depth_ == 1 && !skipping_) write_extra();
    close([&] { inner_.end_object(); });
  }
  void begin_array() override { open([&] { inner_.begin_array(); }); }
  void end_array() override { close([&] { inner_.end_array(); }); }
  void key(std::string_view key) override {
    if (skip_depth_ == 0 && depth_ == 1) {
      for (std::string_view s : skipped_)
        if (s == key) {
          skipping_ = true;
          return;
        }
      if (extra_key_ < key) write_extra();
    }
    if (!skipping_) inner_.key(key);
  }
  void null() override { scalar([&] { inner_.null(); }); }
  void boolean(bool b) override { scalar([&] { inner_.boolean(b); }); }
  void unsigned_integer(std::uint64_t u) override { scalar([&] { inner_.unsigned_integer(u); }); }
  void signed_integer(std::int64_t i) override { scalar([&] { inner_.signed_integer(i); }); }
  void floating(double d) override { scalar([&] { inner_.floating(d); }); }
  void string(std::string_view s) override { scalar([&] { inner_.string(s); }); }

 private:
  void write_extra() {
    if (!extra_) return;
    Extra extra = std::move(extra_);
    extra_ = nullptr;
    inner_.key(extra_key_);
    extra(inner_);
  }
  template <class F>
  void open(F write) {
    ++depth_;
    if (skipping_)
      ++skip_depth_;
    else
      write();
  }
  template <class F>
  void close(F write) {
    --depth_;
    if (!skipping_) {
      write();
      return;
    }
    if (--skip_depth_ == 0) skipping_ = false;
  }
  template <class F>
  void scalar(F write) {
    if (!skipping_)
      write();
    else if (skip_depth_ == 0)
      skipping_ = false;
  }
  json::CompactWriter inner_;
  std::span<const std::string_view> skipped_;
  std::string_view extra_key_;
  Extra extra_;
  std::size_t depth_ = 0;
  std::size_t skip_depth_ = 0;
  bool skipping_ = false;
};

template <class T>
std::string to_text(const T& record) {
  std::string out;
  SortedCompactWriter writer(json::StringSink{&out});
  json::write_json(writer, record);
  return out;
}

template <class T>
json::Value to_value(const T& record) {
  SortedValueWriter writer;
  json::write_json(writer, record);
  return writer.inner().take();
}

}  // namespace

json::Value deck_to_json_value(const Deck& deck) { return to_value(deck); }
json::Value slide_to_json_value(const Slide& slide) { return to_value(slide); }
json::Value layout_to_json_value(const Layout& layout) { return to_value(layout); }
json::Value master_to_json_value(const Master& master) { return to_value(master); }
json::Value theme_to_json_value(const Theme& theme) { return to_value(theme); }
json::Value element_to_json_value(const Element& element) { return to_value(element); }
json::Value section_to_json_value(const Section& section) { return to_value(section); }
json::Value placeholder_to_json_value(const Placeholder& placeholder) { return to_value(placeholder); }
json::Value page_size_to_json_value(const PageSize& size) { return to_value(size); }
json::Value animation_to_json_value(const Animation& animation) { return to_value(animation); }
json::Value layouts_to_json_value(const std::vector<Layout>& layouts) { return to_value(layouts); }
json::Value masters_to_json_value(const std::vector<Master>& masters) { return to_value(masters); }
json::Value sections_to_json_value(const std::vector<Section>& sections) { return to_value(sections); }
json::Value placeholders_to_json_value(const std::vector<Placeholder>& placeholders) { return to_value(placeholders); }
json::Value animations_to_json_value(const std::vector<Animation>& animations) { return to_value(animations); }
json::Value table_styles_to_json_value(const std::vector<TableStyle>& styles) { return to_value(styles); }

std::string deck_to_compact_text(const Deck& deck) { return to_text(deck); }

std::string deck_to_compact_text(const Deck& deck, std::string_view extra_key,
                                 const std::function<void(json::Writer&)>& write_extra) {
  // Room for as much as the last deck of this thread took, so a large deck
  // is written without growing its text again and again.
  thread_local std::size_t last_size = 1 << 16;
  std::string out;
  out.reserve(last_size + last_size / 8);
  TopLevelEditor writer(out, {}, extra_key, write_extra);
  json::write_json(writer, deck);
  last_size = out.size();
  return out;
}
std::string layout_to_compact_text(const Layout& layout) { return to_text(layout); }
std::string master_to_compact_text(const Master& master) { return to_text(master); }
std::string theme_to_compact_text(const Theme& theme) { return to_text(theme); }
std::string page_size_to_compact_text(const PageSize& size) { return to_text(size); }
std::string table_styles_to_compact_text(const std::vector<TableStyle>& styles) { return to_text(styles); }

std::string slide_picture_to_compact_text(const Slide& slide) {
  std::string out;
  static constexpr std::array<std::string_view, 5> kSkipped{"notes", "comments", "animations", "transition", "hidden"};
  TopLevelEditor writer(out, kSkipped);
  json::write_json(writer, slide);
  return out;
}

std::string compact_json_text(const json::Value& value) { return json::to_compact(value); }

}  // namespace q7::model
