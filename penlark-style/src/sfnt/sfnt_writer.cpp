#include "sfnt/sfnt_writer.hpp"

#include <algorithm>
#include <cstring>

namespace penlark::style {
namespace {

constexpr std::uint32_t kTagCvt = make_tag("cvt ");
constexpr std::uint32_t kTagFpgm = make_tag("fpgm");
constexpr std::uint32_t kTagPrep = make_tag("prep");

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  put_u32(out.data() + at, v);
}

}  // namespace

std::uint32_t sfnt_checksum(Bytes bytes) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) sum += u32_at(bytes, i);
  if (i < bytes.size()) {
    std::uint8_t last[4] = {0, 0, 0, 0};
    std::memcpy(last, bytes.data() + i, bytes.size() - i);
    sum += u32_at(Bytes(last, 4), 0);
  }
  return sum;
}

std::vector<std::uint8_t> write_sfnt_font(const TableMap& tables) {
  std::vector<std::uint8_t> out;
  detail::write_sfnt_header(out, 0x00010000, static_cast<std::uint16_t>(tables.size()));
  out.resize(12 + 16 * tables.size(), 0);
  std::optional<std::size_t> head_offset;
  std::size_t i = 0;
  for (const auto& [tag, table] : tables) {
    detail::pad4(out);
    const std::size_t offset = out.size();
    std::vector<std::uint8_t> bytes = table;
    if (tag == kTagHead && bytes.size() >= 12) {
      put_u32(bytes.data() + 8, 0);
      head_offset = offset;
    }
    std::uint8_t* entry = out.data() + 12 + 16 * i;
    put_u32(entry, tag);
    put_u32(entry + 4, sfnt_checksum(bytes));
    put_u32(entry + 8, static_cast<std::uint32_t>(offset));
    put_u32(entry + 12, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    ++i;
  }
  detail::pad4(out);
  if (head_offset) put_u32(out.data() + *head_offset + 8, 0xB1B0AFBAu - sfnt_checksum(out));
  return out;
}

std::optional<std::vector<std::uint32_t>> read_loca_offsets(Bytes loca, bool long_format, std::uint16_t num_glyphs) {
  std::vector<std::uint32_t> offsets;
  offsets.reserve(std::size_t{num_glyphs} + 1);
  for (std::uint32_t i = 0; i <= num_glyphs; ++i) {
    if (long_format) {
      const auto v = try_u32(loca, 4 * std::uint64_t{i});
      if (!v) return std::nullopt;
      offsets.push_back(*v);
    } else {
      const auto v = try_u16(loca, 2 * std::uint64_t{i});
      if (!v) return std::nullopt;
      offsets.push_back(std::uint32_t{*v} * 2);
    }
  }
  return offsets;
}

std::vector<std::pair<std::size_t, std::uint16_t>> composite_glyph_components(Bytes glyph) {
  std::vector<std::pair<std::size_t, std::uint16_t>> out;
  if (glyph.size() < 10 || i16_at(glyph, 0) >= 0) return out;
  std::size_t p = 10;
  while (fits(glyph, p, 4)) {
    const std::uint16_t flags = u16_at(glyph, p) & 0xFF;
    out.emplace_back(p + 2, u16_at(glyph, p + 2));
    p += 6;
    if (flags & 0x0001) p += 2;
    if (flags & 0x0008)
      p += 2;
    else if (flags & 0x0040)
      p += 4;
    else if (flags & 0x0080)
      p += 8;
    if (!(flags & 0x0020)) break;
  }
  return out;
}

std::optional<TruetypeSubset> subset_truetype_font(Bytes font, const std::set<std::uint16_t>& used) {
  if (font.size() < 12 || u32_at(font, 0) == kTagTtcf) return std::nullopt;
  const std::uint16_t count = u16_at(font, 4);
  std::map<std::uint32_t, Bytes> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = 12 + 16 * std::uint64_t{i};
    if (!fits(font, at, 16)) return std::nullopt;
    const std::uint64_t offset = u32_at(font, at + 8);
    const std::uint64_t length = u32_at(font, at + 12);
    if (!fits(font, offset, length)) return std::nullopt;
    tables[u32_at(font, at)] = font.subspan(offset, length);
  }
  auto get = [&](std::uint32_t tag) -> const Bytes* {
    auto it = tables.find(tag);
    return it == tables.end() ? nullptr : &it->second;
  };
  const Bytes* glyf = get(kTagGlyf);
  const Bytes* loca = get(kTagLoca);
  const Bytes* head = get(kTagHead);
  const Bytes* hhea = get(kTagHhea);
  const Bytes* hmtx = get(kTagHmtx);
  const Bytes* maxp = get(kTagMaxp);
  if (!glyf || !loca || !head || !hhea || !hmtx || !maxp || maxp->size() < 6 || head->size() < 52)
    return std::nullopt;
  const std::uint16_t num_glyphs = u16_at(*maxp, 4);
  const auto offsets = read_loca_offsets(*loca, u16_at(*head, 50) == 1, num_glyphs);
  if (!offsets) return std::nullopt;

  auto glyph_bytes = [&](std::uint16_t id) -> std::optional<Bytes> {
    if (std::size_t{id} + 1 >= offsets->size()) return std::nullopt;
    const std::uint32_t start = (*offsets)[id];
    const std::uint32_t end = std::max(start, (*offsets)[id + 1]);
    if (!fits(*glyf, start, end - start)) return std::nullopt;
    return glyf->subspan(start, end - start);
  };

  std::set<std::uint16_t> kept;
  std::vector<std::uint16_t> stack(used.begin(), used.end());
  stack.push_back(0);
  while (!stack.empty()) {
    const std::uint16_t id = stack.back();
    stack.pop_back();
    if (id >= num_glyphs || !kept.insert(id).second) continue;
    if (const auto bytes = glyph_bytes(id))
      for (const auto& [offset, component] : composite_glyph_components(*bytes)) stack.push_back(component);
  }

  TruetypeSubset subset;
  std::uint16_t next = 0;
  for (const std::uint16_t id : kept) subset.glyph_map[id] = next++;

  std::vector<std::uint8_t> new_glyf, new_loca;
  for (const std::uint16_t id : kept) {
    append_u32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
    const auto bytes = glyph_bytes(id);
    if (!bytes) return std::nullopt;
    std::vector<std::uint8_t> copy(bytes->begin(), bytes->end());
    for (const auto& [offset, component] : composite_glyph_components(*bytes)) {
      const auto mapped = subset.glyph_map.find(component);
      if (mapped == subset.glyph_map.end()) return std::nullopt;
      put_u16(copy.data() + offset, mapped->second);
    }
    new_glyf.insert(new_glyf.end(), copy.begin(), copy.end());
    detail::pad4(new_glyf);
  }
  append_u32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));

  if (hhea->size() < 36) return std::nullopt;
  const std::uint16_t h = u16_at(*hhea, 34);
  std::vector<std::uint8_t> new_hmtx;
  new_hmtx.reserve(4 * kept.size());
  for (const std::uint16_t id : kept) {
    const std::uint64_t advance_at = h == 0 ? 0 : 4 * std::uint64_t{std::min<std::uint16_t>(id, h - 1)};
    const std::uint64_t bearing_at = id < h ? 4 * std::uint64_t{id} + 2 : 4 * std::uint64_t{h} + 2 * (id - h);
    if (!fits(*hmtx, advance_at, 2) || !fits(*hmtx, bearing_at, 2)) return std::nullopt;
    new_hmtx.insert(new_hmtx.end(), hmtx->begin() + advance_at, hmtx->begin() + advance_at + 2);
    new_hmtx.insert(new_hmtx.end(), hmtx->begin() + bearing_at, hmtx->begin() + bearing_at + 2);
  }

  const auto kept_count = static_cast<std::uint16_t>(kept.size());
  std::vector<std::uint8_t> new_hhea(hhea->begin(), hhea->end());
  put_u16(new_hhea.data() + 34, kept_count);
  std::vector<std::uint8_t> new_maxp(maxp->begin(), maxp->end());
  put_u16(new_maxp.data() + 4, kept_count);
  std::vector<std::uint8_t> new_head(head->begin(), head->end());
  put_u16(new_head.data() + 50, 1);

  TableMap out;
  out[kTagGlyf] = std::move(new_glyf);
  out[kTagLoca] = std::move(new_loca);
  out[kTagHmtx] = std::move(new_hmtx);
  out[kTagHhea] = std::move(new_hhea);
  out[kTagMaxp] = std::move(new_maxp);
  out[kTagHead] = std::move(new_head);
  for (const std::uint32_t tag : {kTagCvt, kTagFpgm, kTagPrep})
    if (const Bytes* table = get(tag)) out[tag] = std::vector<std::uint8_t>(table->begin(), table->end());
  subset.data = write_sfnt_font(out);
  return subset;
}

std::optional<std::vector<std::uint8_t>> extract_face_as_sfnt(Bytes font, std::uint32_t index) {
  if (font.size() < 12) return std::nullopt;
  if (u32_at(font, 0) != kTagTtcf) {
    if (index != 0 || font.size() > kMaxStandaloneFaceBytes) return std::nullopt;
    return std::vector<std::uint8_t>(font.begin(), font.end());
  }
  if (!fits(font, 0, 16 + 4 * std::uint64_t{index}) || index >= u32_at(font, 8)) return std::nullopt;
  const std::uint64_t o = u32_at(font, 12 + 4 * std::uint64_t{index});
  std::uint32_t version = 0;
  const auto records = read_table_directory(font, o, &version);
  if (!records) return std::nullopt;
  for (const TableRecord& record : *records)
    if (!fits(font, record.offset, record.length)) return std::nullopt;
  return assemble_standalone_face(
      version, *records,
      [&](std::uint64_t offset, std::uint32_t length, std::span<std::uint8_t> out) {
        std::memcpy(out.data(), font.data() + offset, length);
        return true;
      },
      [](std::uint32_t) { return true; });
}

}  // namespace penlark::style
