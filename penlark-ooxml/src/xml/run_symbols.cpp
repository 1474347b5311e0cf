// Symbol-font characters: a fixed table of the symbols documents use most,
// keyed by font name and the low byte of the character code.

#include "xml/run_symbols.hpp"

#include <array>
#include <cstdint>

#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml {
namespace {

struct SymbolEntry {
  std::string_view font;
  std::uint8_t code;
  char32_t scalar;
};

constexpr std::array kSymbolTable{
    SymbolEntry{"Symbol", 0x2D, 0x2212},
    SymbolEntry{"Symbol", 0x9C, 0x25A1},
    SymbolEntry{"Symbol", 0xA0, 0x2610},
    SymbolEntry{"Symbol", 0xF0, 0x2610},
    SymbolEntry{"Symbol", 0xA3, 0x2264},
    SymbolEntry{"Symbol", 0xAF, 0x2193},
    SymbolEntry{"Symbol", 0xB0, 0x00B0},
    SymbolEntry{"Symbol", 0xB1, 0x00B1},
    SymbolEntry{"Symbol", 0xB3, 0x2265},
    SymbolEntry{"Symbol", 0xB4, 0x00D7},
    SymbolEntry{"Symbol", 0xB7, 0x2022},
    SymbolEntry{"Symbol", 0xB8, 0x00F7},
    SymbolEntry{"Symbol", 0xB9, 0x2260},
    SymbolEntry{"Symbol", 0xBB, 0x2248},
    SymbolEntry{"Symbol", 0xD2, 0x00AE},
    SymbolEntry{"Symbol", 0xD3, 0x00A9},
    SymbolEntry{"Symbol", 0xD4, 0x2122},
    SymbolEntry{"Symbol", 0xD6, 0x221A},
    SymbolEntry{"Webdings", 0x20, 0x0020},
    SymbolEntry{"Webdings", 0x61, 0x2713},
    SymbolEntry{"Webdings", 0x63, 0x2610},
    SymbolEntry{"Wingdings", 0x6C, 0x25CF},
    SymbolEntry{"Wingdings", 0x6E, 0x25A0},
    SymbolEntry{"Wingdings", 0x6F, 0x2610},
    SymbolEntry{"Wingdings", 0x71, 0x2610},
    SymbolEntry{"Wingdings", 0x72, 0x2610},
    SymbolEntry{"Wingdings", 0xA8, 0x2610},
    SymbolEntry{"Wingdings", 0x78, 0x2717},
    SymbolEntry{"Wingdings", 0xA7, 0x25AA},
    SymbolEntry{"Wingdings", 0xDF, 0x2190},
    SymbolEntry{"Wingdings", 0xE0, 0x2192},
    SymbolEntry{"Wingdings", 0xFC, 0x2714},
    SymbolEntry{"Wingdings", 0xFD, 0x2718},
    SymbolEntry{"Wingdings", 0xFE, 0x2611},
    SymbolEntry{"Wingdings 2", 0x50, 0x2713},
    SymbolEntry{"Wingdings 2", 0x52, 0x2611},
    SymbolEntry{"Wingdings 2", 0xA2, 0x25A0},
    SymbolEntry{"Wingdings 2", 0xA3, 0x2610},
    SymbolEntry{"Wingdings 3", 0xDB, 0x2191},
    SymbolEntry{"WP IconicSymbolsA", 0x39, 0x0039},
    SymbolEntry{"WP TypographicSymbols", 0x27, 0x0027},
    SymbolEntry{"WP TypographicSymbols", 0x3D, 0x003D},
    SymbolEntry{"WP TypographicSymbols", 0x40, 0x0040},
    SymbolEntry{"WP TypographicSymbols", 0x41, 0x0041},
};

std::optional<std::uint32_t> parse_hex_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return platform::text::parse_unsigned_hex(text);
}

}  // namespace

std::optional<char32_t> map_symbol_font_char(std::optional<std::string_view> font, std::string_view code) {
  std::string_view digits = trim_unicode_white_space(code);
  while (digits.starts_with("0x")) digits.remove_prefix(2);
  while (digits.starts_with("0X")) digits.remove_prefix(2);
  const std::optional<std::uint32_t> value = parse_hex_u32(digits);
  if (!value || !font) return std::nullopt;
  const auto low = static_cast<std::uint8_t>(*value & 0xFFu);
  for (const SymbolEntry& entry : kSymbolTable) {
    if (entry.code == low && platform::text::equals_ascii_case_insensitive(entry.font, *font)) return entry.scalar;
  }
  return std::nullopt;
}

}  // namespace penlark::ooxml
