#pragma once
// TrueType files written by the engine: the sfnt container writer, the glyph
// subsetter used to embed fonts, and the extraction of one face of a font or
// collection as a standalone file. All numbers written are big-endian; every
// table starts on a 4-byte boundary. Malformed input gives none, never a
// partial file.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "sfnt/big_endian.hpp"
#include "sfnt/sfnt_face.hpp"

namespace penlark::style {

// Tables by tag, in the byte order of their tags (the directory's order).
using TableMap = std::map<std::uint32_t, std::vector<std::uint8_t>>;

struct TruetypeSubset {
  std::vector<std::uint8_t> data;
  std::map<std::uint16_t, std::uint16_t> glyph_map;  // old glyph id -> new glyph id
};

// Standalone files larger than this are never produced.
inline constexpr std::uint64_t kMaxStandaloneFaceBytes = 64ull << 20;

// The sum modulo 2^32 of the bytes as big-endian words (last word padded).
std::uint32_t sfnt_checksum(Bytes bytes);

// Header, directory and tables in tag order; sets head.checkSumAdjustment
// when a head table of at least 12 bytes is present.
std::vector<std::uint8_t> write_sfnt_font(const TableMap& tables);

// numGlyphs + 1 offsets into glyf; none when loca is too short.
std::optional<std::vector<std::uint32_t>> read_loca_offsets(Bytes loca, bool long_format, std::uint16_t num_glyphs);

// (byte offset of the component's glyph index within the glyph, component
// glyph id) for each component of a composite glyph.
std::vector<std::pair<std::size_t, std::uint16_t>> composite_glyph_components(Bytes glyph);

// The font cut down to the used glyphs (plus .notdef and every component they
// pull in), renumbered densely; none when the font cannot be subset (a
// collection, missing or short tables, glyphs outside glyf).
std::optional<TruetypeSubset> subset_truetype_font(Bytes font, const std::set<std::uint16_t>& used);

// Face `index` as a standalone file: a copy of a single font for index 0, a
// member of a collection rebuilt with its tables in record order (checksums
// kept). None for bad indices, records outside the data, or a result above
// kMaxStandaloneFaceBytes (summed before anything is allocated).
std::optional<std::vector<std::uint8_t>> extract_face_as_sfnt(Bytes font, std::uint32_t index);

// Builds a standalone file from a member's directory, reading each table with
// `read(offset, length, out)`; shared by extraction from memory and from
// files. `keep(tag)` selects tables; the total is capped like extraction.
template <class Read, class Keep>
std::optional<std::vector<std::uint8_t>> assemble_standalone_face(std::uint32_t sfnt_version,
                                                                  std::span<const TableRecord> records,
                                                                  Read&& read, Keep&& keep,
                                                                  std::uint64_t max_bytes = kMaxStandaloneFaceBytes);

namespace detail {
inline void write_sfnt_header(std::vector<std::uint8_t>& out, std::uint32_t version, std::uint16_t count) {
  std::uint16_t power = 1, log = 0;
  while (count > 0 && power * 2u <= count) {
    power = static_cast<std::uint16_t>(power * 2);
    ++log;
  }
  const std::uint16_t search_range = count == 0 ? 0 : static_cast<std::uint16_t>(16 * power);
  out.resize(12);
  put_u32(out.data(), version);
  put_u16(out.data() + 4, count);
  put_u16(out.data() + 6, search_range);
  put_u16(out.data() + 8, count == 0 ? 0 : log);
  put_u16(out.data() + 10, static_cast<std::uint16_t>(16 * count - search_range));
}
inline void pad4(std::vector<std::uint8_t>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}
}  // namespace detail

template <class Read, class Keep>
std::optional<std::vector<std::uint8_t>> assemble_standalone_face(std::uint32_t sfnt_version,
                                                                  std::span<const TableRecord> records,
                                                                  Read&& read, Keep&& keep,
                                                                  std::uint64_t max_bytes) {
  std::vector<const TableRecord*> kept;
  std::uint64_t total = 12;
  for (const TableRecord& record : records) {
    if (!keep(record.tag)) continue;
    kept.push_back(&record);
    total += 16 + ((std::uint64_t{record.length} + 3) & ~std::uint64_t{3});
    if (total > max_bytes) return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(total));
  detail::write_sfnt_header(out, sfnt_version, static_cast<std::uint16_t>(kept.size()));
  out.resize(12 + 16 * kept.size(), 0);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    detail::pad4(out);
    const std::size_t offset = out.size();
    const TableRecord& record = *kept[i];
    std::uint8_t* entry = out.data() + 12 + 16 * i;
    put_u32(entry, record.tag);
    put_u32(entry + 4, record.checksum);
    put_u32(entry + 8, static_cast<std::uint32_t>(offset));
    put_u32(entry + 12, record.length);
    out.resize(offset + record.length);
    if (!read(record.offset, record.length, std::span<std::uint8_t>(out.data() + offset, record.length)))
      return std::nullopt;
  }
  detail::pad4(out);
  return out;
}

}  // namespace penlark::style
