#pragma once
// Small synthetic fonts for tests: just the tables a case needs, built with
// the engine's own sfnt writer.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/utf8.hpp"
#include "sfnt/big_endian.hpp"
#include "sfnt/font_bytes.hpp"
#include "sfnt/sfnt_writer.hpp"

namespace penlark::style::testing {

inline void push16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
inline void push32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  push16(out, static_cast<std::uint16_t>(v >> 16));
  push16(out, static_cast<std::uint16_t>(v));
}
inline void set16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  if (out.size() < at + 2) out.resize(at + 2);
  put_u16(out.data() + at, v);
}

struct NameSpec {
  std::uint16_t platform = 3;
  std::uint16_t encoding = 1;
  std::uint16_t language = 0x0409;
  std::uint16_t name_id = 1;
  std::string text;  // ASCII or UTF-8 (encoded as UTF-16BE, or as bytes for platform 1)
};

struct GlyphSpec {
  std::uint16_t advance = 500;
  std::optional<std::array<std::int16_t, 4>> box;  // xMin, yMin, xMax, yMax of a one-point outline
};

struct SyntheticFont {
  std::uint16_t units_per_em = 1000;
  std::int16_t hhea_ascender = 800;
  std::int16_t hhea_descender = -200;
  std::int16_t hhea_line_gap = 0;
  std::vector<GlyphSpec> glyphs = {GlyphSpec{}};  // glyph 0 is .notdef
  std::vector<std::pair<char32_t, std::uint16_t>> cmap;  // ascending characters (format 12)
  std::optional<std::vector<std::uint8_t>> os2;
  std::vector<NameSpec> names;
  bool glyf = true;

  std::vector<std::uint8_t> build() const {
    TableMap tables;
    std::vector<std::uint8_t> head(54, 0);
    put_u32(head.data(), 0x00010000);
    put_u32(head.data() + 12, 0x5F0F3CF5);
    put_u16(head.data() + 18, units_per_em);
    put_u16(head.data() + 50, 1);  // long loca
    tables[make_tag("head")] = head;

    std::vector<std::uint8_t> hhea(36, 0);
    put_u32(hhea.data(), 0x00010000);
    put_u16(hhea.data() + 4, static_cast<std::uint16_t>(hhea_ascender));
    put_u16(hhea.data() + 6, static_cast<std::uint16_t>(hhea_descender));
    put_u16(hhea.data() + 8, static_cast<std::uint16_t>(hhea_line_gap));
    put_u16(hhea.data() + 34, static_cast<std::uint16_t>(glyphs.size()));
    tables[make_tag("hhea")] = hhea;

    std::vector<std::uint8_t> maxp;
    push32(maxp, 0x00005000);
    push16(maxp, static_cast<std::uint16_t>(glyphs.size()));
    tables[make_tag("maxp")] = maxp;

    std::vector<std::uint8_t> hmtx, glyf_table, loca;
    for (const GlyphSpec& g : glyphs) {
      push16(hmtx, g.advance);
      push16(hmtx, 0);
      push32(loca, static_cast<std::uint32_t>(glyf_table.size()));
      if (g.box) {
        push16(glyf_table, 1);  // one contour
        for (const std::int16_t v : *g.box) push16(glyf_table, static_cast<std::uint16_t>(v));
        push16(glyf_table, 0);  // endPtsOfContours
        push16(glyf_table, 0);  // instructionLength
        glyf_table.push_back(0x01);  // flags: on curve
        glyf_table.push_back(0);  // x (short form absent: 2-byte deltas)
        glyf_table.push_back(0);
        glyf_table.push_back(0);
        glyf_table.push_back(0);
        while (glyf_table.size() % 4) glyf_table.push_back(0);
      }
    }
    push32(loca, static_cast<std::uint32_t>(glyf_table.size()));
    tables[make_tag("hmtx")] = hmtx;
    if (glyf) {
      tables[make_tag("glyf")] = glyf_table;
      tables[make_tag("loca")] = loca;
    }

    std::vector<std::uint8_t> cmap_table;
    push16(cmap_table, 0);
    push16(cmap_table, 1);
    push16(cmap_table, 3);
    push16(cmap_table, 10);
    push32(cmap_table, 12);
    push16(cmap_table, 12);
    push16(cmap_table, 0);
    push32(cmap_table, static_cast<std::uint32_t>(16 + 12 * cmap.size()));
    push32(cmap_table, 0);
    push32(cmap_table, static_cast<std::uint32_t>(cmap.size()));
    for (const auto& [c, glyph] : cmap) {
      push32(cmap_table, c);
      push32(cmap_table, c);
      push32(cmap_table, glyph);
    }
    tables[make_tag("cmap")] = cmap_table;

    if (os2) tables[make_tag("OS/2")] = *os2;

    if (!names.empty()) {
      std::vector<std::uint8_t> storage, name;
      push16(name, 0);
      push16(name, static_cast<std::uint16_t>(names.size()));
      push16(name, static_cast<std::uint16_t>(6 + 12 * names.size()));
      for (const NameSpec& n : names) {
        std::vector<std::uint8_t> encoded;
        if (n.platform == 1) {
          encoded.assign(n.text.begin(), n.text.end());
        } else {
          for (std::size_t pos = 0; pos < n.text.size();) {
            const char32_t c = platform::text::next_scalar(n.text, pos);
            if (c >= 0x10000) {
              push16(encoded, static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
              push16(encoded, static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
              push16(encoded, static_cast<std::uint16_t>(c));
            }
          }
        }
        push16(name, n.platform);
        push16(name, n.encoding);
        push16(name, n.language);
        push16(name, n.name_id);
        push16(name, static_cast<std::uint16_t>(encoded.size()));
        push16(name, static_cast<std::uint16_t>(storage.size()));
        storage.insert(storage.end(), encoded.begin(), encoded.end());
      }
      name.insert(name.end(), storage.begin(), storage.end());
      tables[make_tag("name")] = name;
    }
    return write_sfnt_font(tables);
  }

  FontBytes bytes() const { return FontBytes::adopt(build()); }
};

// An OS/2 table of `length` bytes: version, weight, width and fsSelection
// set, the rest zero unless written with set16.
inline std::vector<std::uint8_t> os2_table(std::uint16_t version, std::size_t length, std::uint16_t weight = 400,
                                           std::uint16_t width = 5, std::uint16_t selection = 0) {
  std::vector<std::uint8_t> t(std::max<std::size_t>(length, 64), 0);
  put_u16(t.data(), version);
  put_u16(t.data() + 4, weight);
  put_u16(t.data() + 6, width);
  put_u16(t.data() + 62, selection);
  t.resize(length);
  return t;
}

// A family with the usual name records: family (1), subfamily (2), typographic
// family (16) when given, PostScript name (6).
inline std::vector<NameSpec> family_names(const std::string& family, const std::string& subfamily,
                                          const std::string& post_script, const std::string& typographic = {}) {
  std::vector<NameSpec> names = {{3, 1, 0x0409, 1, family}, {3, 1, 0x0409, 2, subfamily}, {3, 1, 0x0409, 6, post_script}};
  if (!typographic.empty()) names.push_back({3, 1, 0x0409, 16, typographic});
  return names;
}

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A collection of the given single fonts (each keeps its own tables).
inline std::vector<std::uint8_t> make_collection(const std::vector<std::vector<std::uint8_t>>& fonts) {
  std::vector<std::uint8_t> out;
  push32(out, make_tag("ttcf"));
  push32(out, 0x00010000);
  push32(out, static_cast<std::uint32_t>(fonts.size()));
  std::size_t header = 12 + 4 * fonts.size();
  std::vector<std::size_t> offsets;
  std::size_t at = header;
  for (const auto& font : fonts) {
    offsets.push_back(at);
    at += (font.size() + 3) & ~std::size_t{3};
  }
  for (std::size_t o : offsets) push32(out, static_cast<std::uint32_t>(o));
  for (const auto& font : fonts) {
    const std::size_t base = out.size();
    std::vector<std::uint8_t> copy = font;
    // Table offsets move with the font.
    const std::uint16_t count = u16_at(copy, 4);
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::size_t rec = 12 + 16 * std::size_t{i};
      put_u32(copy.data() + rec + 8, static_cast<std::uint32_t>(u32_at(copy, rec + 8) + base));
    }
    out.insert(out.end(), copy.begin(), copy.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

}  // namespace penlark::style::testing
