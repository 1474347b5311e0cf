#pragma once
// Legacy binary documents built in tests: the WordDocument stream with a
// Word 97 or Word 6.0/95 File Information Block, the piece table (CLX) in
// the table stream or in WordDocument, and the text pieces after the FIB.
// The streams stay separate so a test can damage one before the container
// is built.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-testing/compound_file_fixture.hpp"

namespace penlark::fixtures {

struct DocPiece {
  std::vector<std::uint8_t> bytes;  // 8-bit text, or UTF-16LE units when not compressed
  bool compressed = true;
  std::uint32_t characters() const { return static_cast<std::uint32_t>(compressed ? bytes.size() : bytes.size() / 2); }
};

inline DocPiece ansi_piece(std::string_view text) { return {{text.begin(), text.end()}, true}; }
inline DocPiece utf16_piece(std::u16string_view text) {
  DocPiece piece{{}, false};
  for (const char16_t unit : text) {
    piece.bytes.push_back(static_cast<std::uint8_t>(unit));
    piece.bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return piece;
}

struct LegacyDocStreams {
  std::vector<std::uint8_t> word_document;
  std::vector<std::uint8_t> table;
  std::string table_name = "1Table";

  std::vector<std::uint8_t> container() const {
    std::vector<CfbStream> streams{{"WordDocument", word_document}};
    if (!table_name.empty()) streams.push_back({table_name, table});
    return build_compound_file(streams).bytes;
  }
};

struct Word97Options {
  std::uint16_t nfib = 0x00C1;
  std::uint16_t flags = 1u << 9;  // the table is 1Table
  std::optional<std::uint32_t> ccp_text;  // default: every character
  bool property_record = true;            // a Prc record before the piece table
};

// The CLX: an optional Prc record, then the Pcdt with the pieces placed one
// after another from `text_offset` in WordDocument.
inline std::vector<std::uint8_t> build_clx(const std::vector<DocPiece>& pieces, std::uint32_t text_offset,
                                           bool word97, bool property_record) {
  std::vector<std::uint8_t> clx;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) clx.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  if (property_record) {
    for (const std::uint8_t b : {1, 3, 0, 0xAA, 0xBB, 0xCC}) clx.push_back(b);
  }
  clx.push_back(2);
  put32(static_cast<std::uint32_t>(4 + 12 * pieces.size()));
  std::uint32_t cp = 0;
  put32(cp);
  for (const DocPiece& piece : pieces) put32(cp += piece.characters());
  std::uint32_t offset = text_offset;
  for (const DocPiece& piece : pieces) {
    clx.push_back(0);
    clx.push_back(0);
    std::uint32_t fc = offset;
    if (word97 && piece.compressed) fc = (offset * 2) | 0x40000000u;
    put32(fc);
    clx.push_back(0);
    clx.push_back(0);
    offset += static_cast<std::uint32_t>(piece.bytes.size());
  }
  return clx;
}

inline LegacyDocStreams build_word97_doc(const std::vector<DocPiece>& pieces, const Word97Options& options = {}) {
  constexpr std::uint32_t kTextOffset = 1024;
  LegacyDocStreams streams;
  auto& doc = streams.word_document;
  doc.assign(kTextOffset, 0);
  put_u16(doc, 0, 0xA5EC);
  put_u16(doc, 2, options.nfib);
  put_u16(doc, 10, options.flags);
  put_u16(doc, 32, 14);  // csw
  put_u16(doc, 62, 22);  // cslw
  std::uint32_t characters = 0;
  for (const DocPiece& piece : pieces) characters += piece.characters();
  put_u32(doc, 76, options.ccp_text.value_or(characters));
  put_u16(doc, 152, 93);  // cbRgFcLcb
  for (const DocPiece& piece : pieces) doc.insert(doc.end(), piece.bytes.begin(), piece.bytes.end());
  streams.table = build_clx(pieces, kTextOffset, true, options.property_record);
  put_u32(doc, 418, 0);  // fcClx
  put_u32(doc, 422, static_cast<std::uint32_t>(streams.table.size()));
  streams.table_name = (options.flags & (1u << 9)) ? "1Table" : "0Table";
  return streams;
}

// A Word 6.0/95 document: with pieces, a complex file whose CLX follows the
// text; without, the text from fcMin.
inline LegacyDocStreams build_word6_doc(const std::vector<DocPiece>& pieces, bool complex) {
  constexpr std::uint32_t kTextOffset = 512;
  LegacyDocStreams streams;
  streams.table_name.clear();
  auto& doc = streams.word_document;
  doc.assign(kTextOffset, 0);
  put_u16(doc, 0, 0xA5DC);
  put_u16(doc, 2, 0x0065);
  put_u16(doc, 10, complex ? (1u << 2) : 0);
  std::uint32_t characters = 0;
  for (const DocPiece& piece : pieces) {
    doc.insert(doc.end(), piece.bytes.begin(), piece.bytes.end());
    characters += piece.characters();
  }
  put_u32(doc, 24, kTextOffset);
  put_u32(doc, 52, characters);
  if (complex) {
    const auto clx = build_clx(pieces, kTextOffset, false, false);
    put_u32(doc, 352, static_cast<std::uint32_t>(doc.size()));
    put_u32(doc, 356, static_cast<std::uint32_t>(clx.size()));
    doc.insert(doc.end(), clx.begin(), clx.end());
  }
  return streams;
}

}  // namespace penlark::fixtures
