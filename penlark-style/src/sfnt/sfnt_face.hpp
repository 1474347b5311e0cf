#pragma once
// The engine's own reader of TrueType and OpenType fonts (single fonts and
// "ttcf" collections). It reads the tables measurement and the font database
// need: head, hhea, maxp, hmtx, cmap, OS/2, name, and glyph bounding boxes
// (glyf here, CFF and CFF2 through HarfBuzz). Every offset, count and length
// comes from untrusted bytes and is checked against them before it is used;
// a table whose record points outside the data is treated as missing.
// Variable fonts are read at their default instance.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sfnt/big_endian.hpp"

namespace penlark::style {

inline constexpr std::uint32_t kTagTtcf = make_tag("ttcf");
inline constexpr std::uint32_t kTagHead = make_tag("head");
inline constexpr std::uint32_t kTagHhea = make_tag("hhea");
inline constexpr std::uint32_t kTagMaxp = make_tag("maxp");
inline constexpr std::uint32_t kTagHmtx = make_tag("hmtx");
inline constexpr std::uint32_t kTagCmap = make_tag("cmap");
inline constexpr std::uint32_t kTagOs2 = make_tag("OS/2");
inline constexpr std::uint32_t kTagName = make_tag("name");
inline constexpr std::uint32_t kTagPost = make_tag("post");
inline constexpr std::uint32_t kTagGlyf = make_tag("glyf");
inline constexpr std::uint32_t kTagLoca = make_tag("loca");
inline constexpr std::uint32_t kTagCff = make_tag("CFF ");
inline constexpr std::uint32_t kTagCff2 = make_tag("CFF2");

// One record of a table directory; the offset is from the start of the data.
struct TableRecord {
  std::uint32_t tag = 0;
  std::uint32_t checksum = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// One record of the naming table with its raw string bytes.
struct NameEntry {
  std::uint16_t platform_id = 0;
  std::uint16_t encoding_id = 0;
  std::uint16_t language_id = 0;
  std::uint16_t name_id = 0;
  Bytes bytes;
};

struct VerticalMetrics {
  std::int16_t ascender = 0;
  std::int16_t descender = 0;
  std::int16_t line_gap = 0;
};

struct GlyphBox {
  std::int32_t x_min = 0;
  std::int32_t y_min = 0;
  std::int32_t x_max = 0;
  std::int32_t y_max = 0;
};

// Faces in font data: numFonts of a collection (only as many as the data can
// hold offsets for), 1 for a single font, 0 for data that is neither.
std::uint32_t count_faces(Bytes data);

// Where the table directory of face `index` starts: 0 for a single font and
// index 0, the collection's offset for a member; none otherwise.
std::optional<std::uint64_t> face_directory_offset(Bytes data, std::uint32_t index);

// The records of the directory at `offset`, in stored order; none when the
// header or the directory does not fit the data. Records are not checked.
std::optional<std::vector<TableRecord>> read_table_directory(Bytes data, std::uint64_t offset,
                                                             std::uint32_t* sfnt_version = nullptr);

// Decodes a naming-table string: UTF-16BE for platform 0 and for platform 3
// with encodings 0, 1 and 10, Mac Roman for platform 1 with encoding 0; none
// for other encodings and for bytes that do not decode.
std::optional<std::string> decode_name(const NameEntry& entry);

class SfntFace {
 public:
  // Parses face `face_index` of `data`, which must outlive the face. Needs
  // head (54 bytes or more), hhea (36 or more) and maxp (6 or more).
  static std::optional<SfntFace> parse(Bytes data, std::uint32_t face_index);

  Bytes data() const { return data_; }
  std::uint32_t face_index() const { return face_index_; }
  const std::vector<TableRecord>& tables() const { return tables_; }
  std::optional<Bytes> table(std::uint32_t tag) const;
  bool has_table(std::uint32_t tag) const { return table(tag).has_value(); }

  std::uint16_t units_per_em() const { return u16_at(head_, 18); }
  std::uint16_t number_of_glyphs() const { return u16_at(maxp_, 4); }
  std::uint16_t number_of_h_metrics() const { return u16_at(hhea_, 34); }
  std::int16_t hhea_ascender() const { return i16_at(hhea_, 4); }
  std::int16_t hhea_descender() const { return i16_at(hhea_, 6); }
  std::int16_t hhea_line_gap() const { return i16_at(hhea_, 8); }
  std::uint16_t mac_style() const { return u16_at(head_, 44); }

  // The glyph of the first Unicode character map (platform 0; platform 3 with
  // encoding 1; platform 3 with encoding 10 in format 12 or 13) that maps `c`
  // to a glyph other than 0.
  std::optional<std::uint16_t> glyph_for(char32_t c) const;
  // advanceWidth from hmtx (the last long metric for glyphs past
  // numberOfHMetrics); none past the glyph count or the table's end.
  std::optional<std::uint16_t> advance(std::uint16_t glyph) const;

  // Ascender, descender and line gap by the engine's rules (OS/2 typographic
  // values under USE_TYPO_METRICS, else hhea, else OS/2).
  VerticalMetrics vertical_metrics() const;

  // The raw OS/2 table.
  std::optional<Bytes> os2() const { return os2_; }
  std::vector<NameEntry> name_entries() const;
  // The outline's bounding box; none when the glyph has no outline.
  std::optional<GlyphBox> glyph_box(std::uint16_t glyph) const;

 private:
  struct Subtable {
    std::uint16_t format;
    Bytes bytes;  // from the subtable's start to the end of cmap
  };
  static std::optional<std::uint16_t> lookup(const Subtable& subtable, char32_t c);

  Bytes data_;
  std::uint32_t face_index_ = 0;
  std::vector<TableRecord> tables_;
  Bytes head_, hhea_, maxp_, hmtx_;
  std::optional<Bytes> os2_;
  std::vector<Subtable> unicode_subtables_;
};

}  // namespace penlark::style
