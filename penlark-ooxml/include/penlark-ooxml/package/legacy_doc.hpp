#pragma once
// The plain text of legacy binary word-processing documents (Word 97-2003,
// and the older Word 6.0/95 format): the compound file's WordDocument stream,
// its File Information Block and piece table, each piece decoded (8-bit
// pieces as Windows-1252, the others as UTF-16LE), then split into
// paragraphs with field codes dropped and field results kept. For Word 97
// and later only the main story is read. Formatting, tables, pictures and
// other stories are not. Every offset and count read from the file is
// checked against the stream before it is used.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::ooxml {

struct LegacyDocText {
  // Without paragraph marks; trailing empty or blank paragraphs removed.
  std::vector<std::string> paragraphs;
  std::uint64_t piece_count = 0;
  std::uint64_t compressed_piece_count = 0;  // 8-bit pieces decoded
  std::uint16_t nfib = 0;
};

struct LegacyDocError {
  enum class Kind : std::uint8_t {
    NotCompoundFile,
    MissingWordDocument,
    BadFibSignature,
    UnsupportedFibVersion,
    Encrypted,
    MissingTableStream,
    MalformedPieceTable,
  };
  Kind kind = Kind::NotCompoundFile;
  std::uint16_t value = 0;  // BadFibSignature: wIdent; UnsupportedFibVersion: nFib
  std::string detail;       // MissingTableStream: the stream; MalformedPieceTable: the message

  // The display text (Russian), e.g. "в контейнере нет потока WordDocument".
  std::string message() const;
  bool operator==(const LegacyDocError&) const = default;
};

std::expected<LegacyDocText, LegacyDocError> extract_legacy_doc_text(std::span<const std::uint8_t> bytes);

// Paragraphs of decoded document text (UTF-8): paragraph and cell marks
// split, field codes dropped, special characters mapped or dropped.
std::vector<std::string> split_legacy_doc_paragraphs(std::string_view text);

// A Windows-1252 byte; the five bytes the code page leaves undefined keep
// their own value.
char32_t decode_cp1252_byte(std::uint8_t byte);

// Each 2-byte pair, little-endian; an odd last byte is ignored.
std::vector<std::uint16_t> collect_utf16_units(std::span<const std::uint8_t> bytes);

}  // namespace penlark::ooxml
