#include "sfnt/sfnt_face.hpp"

#include <hb.h>

#include <memory>

#include "platform/text/encoding.hpp"

namespace penlark::style {
namespace {

constexpr std::uint32_t kMaxTables = 4096;

}  // namespace

std::uint32_t count_faces(Bytes data) {
  const auto tag = try_u32(data, 0);
  if (!tag) return 0;
  if (*tag != kTagTtcf) return data.size() >= 12 ? 1 : 0;
  const std::uint32_t declared = u32_at(data, 8);
  if (data.size() < 12) return 0;
  const std::uint64_t room = (data.size() - 12) / 4;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(declared, room));
}

std::optional<std::uint64_t> face_directory_offset(Bytes data, std::uint32_t index) {
  const auto tag = try_u32(data, 0);
  if (!tag) return std::nullopt;
  if (*tag != kTagTtcf) {
    if (index != 0) return std::nullopt;
    return 0;
  }
  if (index >= count_faces(data)) return std::nullopt;
  return try_u32(data, 12 + 4 * static_cast<std::uint64_t>(index));
}

std::optional<std::vector<TableRecord>> read_table_directory(Bytes data, std::uint64_t offset,
                                                             std::uint32_t* sfnt_version) {
  if (!fits(data, offset, 12)) return std::nullopt;
  const std::uint16_t count = u16_at(data, offset + 4);
  if (count > kMaxTables || !fits(data, offset + 12, 16 * static_cast<std::uint64_t>(count))) return std::nullopt;
  if (sfnt_version) *sfnt_version = u32_at(data, offset);
  std::vector<TableRecord> records;
  records.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + 12 + 16 * static_cast<std::uint64_t>(i);
    records.push_back({u32_at(data, at), u32_at(data, at + 4), u32_at(data, at + 8), u32_at(data, at + 12)});
  }
  return records;
}

std::optional<std::string> decode_name(const NameEntry& entry) {
  using platform::text::DecodeMode;
  using platform::text::Encoding;
  const bool utf16 = entry.platform_id == 0 ||
                     (entry.platform_id == 3 && (entry.encoding_id == 0 || entry.encoding_id == 1 ||
                                                 entry.encoding_id == 10));
  if (utf16) {
    if (entry.bytes.size() % 2 != 0) return std::nullopt;
    auto text = platform::text::decode(Encoding::Utf16Be, entry.bytes, DecodeMode::Strict);
    if (!text) return std::nullopt;
    return std::move(*text);
  }
  if (entry.platform_id == 1 && entry.encoding_id == 0) {
    auto text = platform::text::decode(Encoding::Macintosh, entry.bytes, DecodeMode::Strict);
    if (!text) return std::nullopt;
    return std::move(*text);
  }
  return std::nullopt;
}

std::optional<SfntFace> SfntFace::parse(Bytes data, std::uint32_t face_index) {
  const auto offset = face_directory_offset(data, face_index);
  if (!offset) return std::nullopt;
  auto records = read_table_directory(data, *offset);
  if (!records) return std::nullopt;
  SfntFace face;
  face.data_ = data;
  face.face_index_ = face_index;
  face.tables_.reserve(records->size());
  for (const TableRecord& record : *records)
    if (fits(data, record.offset, record.length)) face.tables_.push_back(record);

  const auto head = face.table(kTagHead);
  const auto hhea = face.table(kTagHhea);
  const auto maxp = face.table(kTagMaxp);
  if (!head || head->size() < 54 || !hhea || hhea->size() < 36 || !maxp || maxp->size() < 6) return std::nullopt;
  face.head_ = *head;
  face.hhea_ = *hhea;
  face.maxp_ = *maxp;
  face.hmtx_ = face.table(kTagHmtx).value_or(Bytes{});
  face.os2_ = face.table(kTagOs2);

  if (const auto cmap = face.table(kTagCmap)) {
    const std::uint16_t count = u16_at(*cmap, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t at = 4 + 8 * static_cast<std::uint64_t>(i);
      if (!fits(*cmap, at, 8)) break;
      const std::uint16_t platform_id = u16_at(*cmap, at);
      const std::uint16_t encoding_id = u16_at(*cmap, at + 2);
      const std::uint32_t sub_offset = u32_at(*cmap, at + 4);
      const auto format = try_u16(*cmap, sub_offset);
      if (!format) continue;
      const bool unicode = platform_id == 0 || (platform_id == 3 && encoding_id == 1) ||
                           (platform_id == 3 && encoding_id == 10 && (*format == 12 || *format == 13));
      if (!unicode) continue;
      face.unicode_subtables_.push_back({*format, cmap->subspan(sub_offset)});
    }
  }
  return face;
}

std::optional<Bytes> SfntFace::table(std::uint32_t tag) const {
  for (const TableRecord& record : tables_)
    if (record.tag == tag) return data_.subspan(record.offset, record.length);
  return std::nullopt;
}

std::optional<std::uint16_t> SfntFace::lookup(const Subtable& sub, char32_t c) {
  const Bytes b = sub.bytes;
  switch (sub.format) {
    case 0: {
      if (c >= 256) return std::nullopt;
      const auto glyph = fits(b, 6 + c, 1) ? std::optional<std::uint16_t>(b[6 + c]) : std::nullopt;
      return glyph;
    }
    case 4: {
      if (c > 0xFFFF) return std::nullopt;
      const std::uint32_t seg_count = u16_at(b, 6) / 2;
      if (seg_count == 0) return std::nullopt;
      const std::uint64_t ends = 14;
      const std::uint64_t starts = ends + 2 * static_cast<std::uint64_t>(seg_count) + 2;
      const std::uint64_t deltas = starts + 2 * static_cast<std::uint64_t>(seg_count);
      const std::uint64_t ranges = deltas + 2 * static_cast<std::uint64_t>(seg_count);
      if (!fits(b, ranges, 2 * static_cast<std::uint64_t>(seg_count))) return std::nullopt;
      // First segment whose end code is at least c.
      std::uint32_t lo = 0, hi = seg_count;
      while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (u16_at(b, ends + 2 * mid) < c)
          lo = mid + 1;
        else
          hi = mid;
      }
      if (lo == seg_count) return std::nullopt;
      const std::uint16_t start = u16_at(b, starts + 2 * lo);
      if (c < start) return std::nullopt;
      const std::uint16_t delta = u16_at(b, deltas + 2 * lo);
      const std::uint64_t range_at = ranges + 2 * lo;
      const std::uint16_t range_offset = u16_at(b, range_at);
      if (range_offset == 0) return static_cast<std::uint16_t>(c + delta);
      const auto raw = try_u16(b, range_at + range_offset + 2 * static_cast<std::uint64_t>(c - start));
      if (!raw || *raw == 0) return std::nullopt;
      return static_cast<std::uint16_t>(*raw + delta);
    }
    case 6: {
      const std::uint16_t first = u16_at(b, 6);
      const std::uint16_t count = u16_at(b, 8);
      if (c < first || c - first >= count) return std::nullopt;
      return try_u16(b, 10 + 2 * static_cast<std::uint64_t>(c - first));
    }
    case 10: {
      const std::uint32_t first = u32_at(b, 12);
      const std::uint32_t count = u32_at(b, 16);
      if (c < first || c - first >= count) return std::nullopt;
      return try_u16(b, 20 + 2 * static_cast<std::uint64_t>(c - first));
    }
    case 12:
    case 13: {
      const std::uint64_t groups = std::min<std::uint64_t>(u32_at(b, 12), b.size() < 16 ? 0 : (b.size() - 16) / 12);
      std::uint64_t lo = 0, hi = groups;
      while (lo < hi) {
        const std::uint64_t mid = (lo + hi) / 2;
        const std::uint64_t at = 16 + 12 * mid;
        const std::uint32_t start = u32_at(b, at);
        const std::uint32_t end = u32_at(b, at + 4);
        if (c < start) {
          hi = mid;
        } else if (c > end) {
          lo = mid + 1;
        } else {
          const std::uint64_t glyph = sub.format == 12 ? std::uint64_t{u32_at(b, at + 8)} + (c - start)
                                                       : std::uint64_t{u32_at(b, at + 8)};
          if (glyph > 0xFFFF) return std::nullopt;
          return static_cast<std::uint16_t>(glyph);
        }
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::uint16_t> SfntFace::glyph_for(char32_t c) const {
  for (const Subtable& sub : unicode_subtables_) {
    const auto glyph = lookup(sub, c);
    if (glyph && *glyph != 0) return glyph;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> SfntFace::advance(std::uint16_t glyph) const {
  const std::uint16_t metrics = number_of_h_metrics();
  if (metrics == 0 || glyph >= number_of_glyphs()) return std::nullopt;
  const std::uint32_t entry = glyph < metrics ? glyph : metrics - 1u;
  return try_u16(hmtx_, 4 * static_cast<std::uint64_t>(entry));
}

VerticalMetrics SfntFace::vertical_metrics() const {
  VerticalMetrics m;
  if (os2_ && u16_at(*os2_, 0) >= 4 && os2_->size() >= 64 && (u16_at(*os2_, 62) & 0x80) != 0) {
    const Bytes os2 = *os2_;
    m.ascender = os2.size() >= 70 ? i16_at(os2, 68) : 0;
    m.descender = os2.size() >= 72 ? i16_at(os2, 70) : 0;
    m.line_gap = os2.size() >= 74 ? i16_at(os2, 72) : 0;
    return m;
  }
  if (hhea_ascender() != 0) {
    m.ascender = hhea_ascender();
  } else if (os2_) {
    const Bytes os2 = *os2_;
    if (os2.size() >= 70) {
      const std::int16_t typo = i16_at(os2, 68);
      m.ascender = typo != 0 ? typo : (os2.size() >= 76 ? i16_at(os2, 74) : std::int16_t{0});
    }
  }
  if (hhea_descender() != 0) {
    m.descender = hhea_descender();
  } else if (os2_) {
    const Bytes os2 = *os2_;
    if (os2.size() >= 72) {
      const std::int16_t typo = i16_at(os2, 70);
      m.descender = typo != 0 ? typo
                              : (os2.size() >= 78 ? static_cast<std::int16_t>(-std::int32_t{u16_at(os2, 76)})
                                                  : std::int16_t{0});
    }
  }
  if (hhea_ascender() != 0 && hhea_descender() != 0) {
    m.line_gap = hhea_line_gap();
  } else if (os2_) {
    const Bytes os2 = *os2_;
    const std::int16_t typo_ascender = os2.size() >= 70 ? i16_at(os2, 68) : 0;
    const std::int16_t typo_descender = os2.size() >= 72 ? i16_at(os2, 70) : 0;
    if (typo_ascender != 0 || typo_descender != 0) m.line_gap = os2.size() >= 74 ? i16_at(os2, 72) : 0;
  } else {
    m.line_gap = hhea_line_gap();
  }
  return m;
}

std::vector<NameEntry> SfntFace::name_entries() const {
  std::vector<NameEntry> out;
  const auto name = table(kTagName);
  if (!name) return out;
  const std::uint16_t count = u16_at(*name, 2);
  const std::uint16_t storage = u16_at(*name, 4);
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = 6 + 12 * static_cast<std::uint64_t>(i);
    if (!fits(*name, at, 12)) break;
    const std::uint16_t length = u16_at(*name, at + 8);
    const std::uint64_t offset = std::uint64_t{storage} + u16_at(*name, at + 10);
    if (!fits(*name, offset, length)) continue;
    out.push_back({u16_at(*name, at), u16_at(*name, at + 2), u16_at(*name, at + 4), u16_at(*name, at + 6),
                   name->subspan(offset, length)});
  }
  return out;
}

std::optional<GlyphBox> SfntFace::glyph_box(std::uint16_t glyph) const {
  if (glyph >= number_of_glyphs()) return std::nullopt;
  const auto glyf = table(kTagGlyf);
  const auto loca = table(kTagLoca);
  if (glyf && loca) {
    const bool long_format = i16_at(head_, 50) == 1;
    std::uint64_t start, end;
    if (long_format) {
      start = u32_at(*loca, 4 * std::uint64_t{glyph});
      const auto next = try_u32(*loca, 4 * (std::uint64_t{glyph} + 1));
      if (!next) return std::nullopt;
      end = *next;
    } else {
      start = 2 * std::uint64_t{u16_at(*loca, 2 * std::uint64_t{glyph})};
      const auto next = try_u16(*loca, 2 * (std::uint64_t{glyph} + 1));
      if (!next) return std::nullopt;
      end = 2 * std::uint64_t{*next};
    }
    if (end <= start || end - start < 10 || !fits(*glyf, start, end - start)) return std::nullopt;
    const Bytes g = glyf->subspan(start, end - start);
    return GlyphBox{i16_at(g, 2), i16_at(g, 4), i16_at(g, 6), i16_at(g, 8)};
  }
  if (!has_table(kTagCff) && !has_table(kTagCff2)) return std::nullopt;
  // CFF charstrings are interpreted by HarfBuzz, over the same bytes.
  std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(
      hb_blob_create(reinterpret_cast<const char*>(data_.data()), static_cast<unsigned>(data_.size()),
                     HB_MEMORY_MODE_READONLY, nullptr, nullptr),
      hb_blob_destroy);
  std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face(hb_face_create(blob.get(), face_index_),
                                                              hb_face_destroy);
  std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)> font(hb_font_create(face.get()), hb_font_destroy);
  hb_font_set_scale(font.get(), static_cast<int>(units_per_em()), static_cast<int>(units_per_em()));
  hb_glyph_extents_t extents{};
  if (!hb_font_get_glyph_extents(font.get(), glyph, &extents)) return std::nullopt;
  if (extents.width == 0 && extents.height == 0) return std::nullopt;
  return GlyphBox{extents.x_bearing, extents.y_bearing + extents.height, extents.x_bearing + extents.width,
                  extents.y_bearing};
}

}  // namespace penlark::style
