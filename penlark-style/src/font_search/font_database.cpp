#include "font_search/font_database.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "font_search/face_names.hpp"
#include "font_source/font_paths.hpp"
#include "sfnt/font_file.hpp"

namespace penlark::style {
namespace {

namespace fs = std::filesystem;

// The tables a face's record is read from.
constexpr std::array<std::uint32_t, 5> kDescriptionTables = {kTagHead, kTagHhea, kTagMaxp, kTagOs2, kTagName};

struct Candidate {
  FaceId id;
  const FaceRecord* face;
};

template <class Pred>
std::vector<Candidate> keep_if(const std::vector<Candidate>& in, Pred pred) {
  std::vector<Candidate> out;
  for (const Candidate& c : in)
    if (pred(*c.face)) out.push_back(c);
  return out;
}

enum class Side : std::uint8_t { Lower, Higher };

// The desired value when present, else the nearest value on the preferred
// side, else the nearest on the other side. `in` is never empty.
template <class ValueOf>
int choose_nearest(const std::vector<Candidate>& in, ValueOf value_of, int desired, Side prefer) {
  std::optional<int> below, above;
  for (const Candidate& c : in) {
    const int v = value_of(*c.face);
    if (v == desired) return desired;
    if (v < desired && (!below || v > *below)) below = v;
    if (v > desired && (!above || v < *above)) above = v;
  }
  if (prefer == Side::Lower) return below ? *below : *above;
  return above ? *above : *below;
}

}  // namespace

FaceRecord describe_face(const SfntFace& face) {
  FaceRecord record;
  const std::vector<NameEntry> names = face.name_entries();
  record.families = read_typographic_families(names);
  record.post_script_name = read_post_script_name(names);
  record.legacy = read_legacy_families(names);
  if (const auto os2 = face.os2(); os2 && os2->size() >= 8) {
    const std::uint16_t weight = u16_at(*os2, 4);
    record.weight = weight == 0 ? 400 : std::min<std::uint16_t>(weight, 1000);
    const std::uint16_t width = u16_at(*os2, 6);
    record.stretch = width >= 1 && width <= 9 ? static_cast<std::uint8_t>(width) : 5;
    const std::uint16_t selection = u16_at(*os2, 62);
    record.style = (selection & 0x0001)   ? FaceStyle::Italic
                   : (selection & 0x0200) ? FaceStyle::Oblique
                                          : FaceStyle::Normal;
  } else {
    record.weight = (face.mac_style() & 0x1) ? 700 : 400;
    record.style = (face.mac_style() & 0x2) ? FaceStyle::Italic : FaceStyle::Normal;
  }
  return record;
}

FaceId FontDatabase::push(FaceRecord face) {
  std::uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  ++s.version;
  if (s.version == 0) s.version = 1;
  s.face = std::make_shared<const FaceRecord>(std::move(face));
  ++live_;
  return {s.version, slot};
}

const FaceRecord* FontDatabase::face(FaceId id) const {
  if (id.slot >= slots_.size() || id.version == 0) return nullptr;
  const Slot& s = slots_[id.slot];
  if (s.version != id.version || !s.face) return nullptr;
  return s.face.get();
}

bool FontDatabase::remove(FaceId id) {
  if (face(id) == nullptr) return false;
  slots_[id.slot].face.reset();
  free_slots_.push_back(id.slot);
  --live_;
  return true;
}

std::vector<FaceId> FontDatabase::face_ids() const {
  std::vector<FaceId> ids;
  ids.reserve(live_);
  for_each_face([&](FaceId id, const FaceRecord&) { ids.push_back(id); });
  return ids;
}

std::optional<FaceId> FontDatabase::query(std::string_view family, std::uint16_t weight, std::uint8_t stretch,
                                          FaceStyle style) const {
  std::vector<Candidate> candidates;
  for_each_face([&](FaceId id, const FaceRecord& face) {
    if (face.has_family(family)) candidates.push_back({id, &face});
  });
  if (candidates.empty()) return std::nullopt;

  // Stretch: the exact width, else the nearest on the preferred side (narrower
  // for normal and narrower requests), else the nearest on the other side.
  const int chosen_stretch = choose_nearest(candidates, [](const FaceRecord& f) { return int{f.stretch}; }, stretch,
                                            stretch <= 5 ? Side::Lower : Side::Higher);
  candidates = keep_if(candidates, [&](const FaceRecord& f) { return f.stretch == chosen_stretch; });

  const std::array<FaceStyle, 3> order =
      style == FaceStyle::Italic    ? std::array{FaceStyle::Italic, FaceStyle::Oblique, FaceStyle::Normal}
      : style == FaceStyle::Oblique ? std::array{FaceStyle::Oblique, FaceStyle::Italic, FaceStyle::Normal}
                                    : std::array{FaceStyle::Normal, FaceStyle::Oblique, FaceStyle::Italic};
  for (const FaceStyle s : order) {
    auto same = keep_if(candidates, [&](const FaceRecord& f) { return f.style == s; });
    if (!same.empty()) {
      candidates = std::move(same);
      break;
    }
  }

  // Weight: the exact weight; from 400 to 500 first the heavier weights up to
  // 500, then lighter ones, then heavier; below 400 lighter first; above 500
  // heavier first.
  const auto weight_of = [](const FaceRecord& f) { return int{f.weight}; };
  int chosen_weight;
  if (weight >= 400 && weight <= 500) {
    auto up_to_500 = keep_if(candidates, [&](const FaceRecord& f) { return f.weight >= weight && f.weight <= 500; });
    chosen_weight = !up_to_500.empty() ? choose_nearest(up_to_500, weight_of, weight, Side::Higher)
                                       : choose_nearest(candidates, weight_of, weight, Side::Lower);
  } else {
    chosen_weight = choose_nearest(candidates, weight_of, weight, weight < 400 ? Side::Lower : Side::Higher);
  }
  for (const Candidate& c : candidates)
    if (c.face->weight == chosen_weight) return c.id;
  return std::nullopt;
}

std::size_t FontDatabase::push_face(FaceRecord record, std::uint32_t index) {
  record.index = index;
  push(std::move(record));
  return 1;
}

std::size_t FontDatabase::load_font_data(const FontBytes& data) {
  std::size_t loaded = 0;
  const std::uint32_t count = count_faces(data.span());
  for (std::uint32_t index = 0; index < count; ++index) {
    const auto parsed = SfntFace::parse(data.span(), index);
    if (!parsed) continue;
    FaceRecord record = describe_face(*parsed);
    record.data = data;
    loaded += push_face(std::move(record), index);
  }
  return loaded;
}

std::size_t FontDatabase::load_font_file(const fs::path& path) {
  const auto file = open_font_file(path);
  if (!file) return 0;
  std::size_t loaded = 0;
  const std::uint32_t count = count_file_faces(*file);
  for (std::uint32_t index = 0; index < count; ++index) {
    const auto bytes = read_face_from_file(*file, index, kDescriptionTables);
    if (!bytes) continue;
    const auto parsed = SfntFace::parse(bytes->span(), 0);
    if (!parsed) continue;
    FaceRecord record = describe_face(*parsed);
    record.path = path;
    loaded += push_face(std::move(record), index);
  }
  return loaded;
}

void FontDatabase::load_directory_tree(const fs::path& root, VisitedDirectories* visited) {
  VisitedDirectories own;
  if (visited == nullptr) visited = &own;
  struct Pending {
    fs::path path;
    int depth;
  };
  std::vector<Pending> stack{{root, 0}};
  while (!stack.empty()) {
    Pending dir = std::move(stack.back());
    stack.pop_back();
    struct stat st {};
    if (::stat(dir.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (!visited->emplace(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)).second)
      continue;
    std::error_code ec;
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(dir.path, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& entry = it->path();
      std::error_code type_ec;
      const auto status = it->status(type_ec);  // follows links
      if (type_ec) continue;
      if (fs::is_directory(status)) {
        if (dir.depth < kMaxTreeDepth) folders.push_back(entry);
      } else if (fs::is_regular_file(status) && is_font_file_extension(path_extension(entry.native()))) {
        files.push_back(entry);
      }
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& file : files) load_font_file(file);
    // Folders in name order: pushed in reverse so the first is walked first.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) stack.push_back({*it, dir.depth + 1});
  }
}

}  // namespace penlark::style
