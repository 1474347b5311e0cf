#pragma once
// The engine's font database: face records read from font files, folders and
// in-memory font data, addressed by slot ids, and queried by family name,
// weight, stretch and style with the CSS Fonts matching rules. Families are
// the typographic names (name ID 16, else 1); weight, width and style come
// from OS/2 (fsSelection bit 0 italic, bit 9 oblique), falling back to
// head.macStyle. Face records are immutable and shared between copies, so a
// copy of a database costs one pointer per face. Files are read with pread
// (a few tables per face), never mapped; files above 256 MiB are skipped.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-style/font_search/face_id.hpp"
#include "sfnt/font_bytes.hpp"
#include "sfnt/sfnt_face.hpp"

namespace penlark::style {

enum class FaceStyle : std::uint8_t { Normal = 0, Italic = 1, Oblique = 2 };

struct FamilyName {
  std::string name;
  std::uint16_t language = 0;  // Windows LCID; 0x0409 is English (United States)
  bool operator==(const FamilyName&) const = default;
};

// The legacy names of a face's naming table (name ID 1) and whether its
// subfamily (name ID 2) says italic or oblique.
struct LegacyFamilies {
  std::vector<std::string> names;
  bool subfamily_italic = false;
};

struct FaceRecord {
  std::vector<FamilyName> families;
  std::string post_script_name;
  std::optional<std::filesystem::path> path;  // faces loaded from a file
  FontBytes data;                             // faces held in memory
  std::uint32_t index = 0;                    // the face's index in its file or data
  std::uint16_t weight = 400;
  FaceStyle style = FaceStyle::Normal;
  std::uint8_t stretch = 5;  // 1 ultra-condensed .. 9 ultra-expanded
  LegacyFamilies legacy;     // read with the face, so nothing is parsed twice

  bool has_family(std::string_view name) const {
    for (const FamilyName& family : families)
      if (family.name == name) return true;
    return false;
  }
};

// The face record of a parsed face (no source set).
FaceRecord describe_face(const SfntFace& face);

// Folders already walked, by device and inode, so links cannot loop.
using VisitedDirectories = std::set<std::pair<std::uint64_t, std::uint64_t>>;

class FontDatabase {
 public:
  // Font trees are walked at most this deep below their root.
  static constexpr int kMaxTreeDepth = 8;

  FaceId push(FaceRecord face);
  const FaceRecord* face(FaceId id) const;
  bool remove(FaceId id);
  std::size_t face_count() const { return live_; }
  // Live faces in slot order.
  std::vector<FaceId> face_ids() const;
  template <class F>
  void for_each_face(F&& f) const {
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
      if (slots_[slot].face) f(FaceId{slots_[slot].version, slot}, *slots_[slot].face);
  }

  // The best face of the family (byte equality, any language) by the CSS
  // Fonts rules for stretch, then style, then weight; ties go to the first
  // face in slot order.
  std::optional<FaceId> query(std::string_view family, std::uint16_t weight, std::uint8_t stretch,
                              FaceStyle style) const;

  // Every face of the data (each member of a collection); the faces share it.
  std::size_t load_font_data(const FontBytes& data);
  // Every face of the file; 0 when it cannot be read.
  std::size_t load_font_file(const std::filesystem::path& path);
  // Every file of the tree whose extension is ttf, ttc, otf or otc (any
  // case), in name order, following links but never into a folder twice.
  void load_directory_tree(const std::filesystem::path& root, VisitedDirectories* visited = nullptr);

 private:
  std::size_t push_face(FaceRecord record, std::uint32_t index);
  struct Slot {
    std::uint32_t version = 0;
    std::shared_ptr<const FaceRecord> face;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::size_t live_ = 0;
};

}  // namespace penlark::style
