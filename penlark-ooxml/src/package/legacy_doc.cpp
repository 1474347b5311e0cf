// Text of Word 97-2003 and Word 6.0/95 binary documents.

#include "penlark-ooxml/package/legacy_doc.hpp"

#include <fmt/format.h>

#include <optional>

#include "platform/cfb/compound_file.hpp"
#include "platform/text/byte_order.hpp"
#include "platform/text/encoding.hpp"
#include "platform/text/utf16.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::read_u16_le_at;
using platform::text::read_u32_le_at;
using Bytes = std::span<const std::uint8_t>;
using Kind = LegacyDocError::Kind;

constexpr std::uint16_t kWord97Ident = 0xA5EC;
constexpr std::uint16_t kWord6Ident = 0xA5DC;
constexpr std::uint16_t kFirstWord97Fib = 193;
constexpr std::uint16_t kFlagComplex = 1u << 2;
constexpr std::uint16_t kFlagEncrypted = 1u << 8;
constexpr std::uint16_t kFlagWhichTable = 1u << 9;
constexpr std::uint32_t kCompressedPiece = 0x40000000u;
constexpr std::uint32_t kPieceOffsetMask = 0x3FFFFFFFu;

std::unexpected<LegacyDocError> fail(Kind kind, std::uint16_t value = 0, std::string detail = {}) {
  return std::unexpected(LegacyDocError{kind, value, std::move(detail)});
}
std::unexpected<LegacyDocError> too_short() { return fail(Kind::MissingWordDocument); }
std::unexpected<LegacyDocError> malformed(std::string_view message) {
  return fail(Kind::MalformedPieceTable, 0, std::string(message));
}

void append_cp1252(std::string& out, Bytes bytes) {
  out += *platform::text::decode(platform::text::Encoding::Windows1252, bytes, platform::text::DecodeMode::Replacement);
}

void append_utf16(std::string& out, Bytes bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(platform::text::load_u16_le(bytes, 2 * i));
  out += platform::text::from_utf16_lossy(units);
}

// The piece table of a CLX: the PlcPcd after any property records.
std::expected<Bytes, LegacyDocError> find_piece_table(Bytes clx) {
  std::size_t pos = 0;
  while (true) {
    const std::uint8_t type = clx[pos];
    if (type == 1) {
      auto size = read_u16_le_at(clx, pos + 1);
      if (!size) return malformed("обрыв в записи свойств");
      pos += 3 + std::size_t{*size};
      if (pos >= clx.size()) return malformed("в CLX нет таблицы кусков");
    } else if (type == 2) {
      auto lcb = read_u32_le_at(clx, pos + 1);
      if (!lcb) return malformed("обрыв в записи таблицы");
      if (std::uint64_t{pos} + *lcb + 5 > clx.size()) return malformed("таблица кусков обрывается");
      if (*lcb < 12 || (*lcb - 4) % 12 != 0) return malformed("таблица кусков не той длины");
      return clx.subspan(pos + 5, *lcb);
    } else {
      return malformed("неизвестная запись CLX");
    }
  }
}

struct Piece {
  std::uint32_t cp_start, cp_end, fc;
};

// Calls `visit(piece)` for each piece whose end lies past its start, in
// order, until it returns false (or an error).
template <class Visit>
std::expected<void, LegacyDocError> walk_pieces(Bytes plc, std::size_t count, Visit visit) {
  const std::size_t descriptors = 4 * (count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    auto start = read_u32_le_at(plc, 4 * i);
    auto end = read_u32_le_at(plc, 4 * (i + 1));
    if (!start || !end) return malformed("обрыв в списке позиций");
    if (*end <= *start) continue;
    auto fc = read_u32_le_at(plc, descriptors + 8 * i + 2);
    if (!fc) return malformed("обрыв в описании куска");
    auto more = visit(Piece{*start, *end, *fc});
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
  }
  return {};
}

std::expected<LegacyDocText, LegacyDocError> read_word97(const platform::cfb::CompoundContainer& container, Bytes doc) {
  const std::size_t length = doc.size();
  if (length < 4) return too_short();
  LegacyDocText result;
  result.nfib = platform::text::load_u16_le(doc, 2);
  if (result.nfib < kFirstWord97Fib) return fail(Kind::UnsupportedFibVersion, result.nfib);
  if (length < 12) return too_short();
  const std::uint16_t flags = platform::text::load_u16_le(doc, 10);
  if (flags & kFlagEncrypted) return fail(Kind::Encrypted);
  const std::string table_name = (flags & kFlagWhichTable) ? "1Table" : "0Table";
  auto table = platform::cfb::read_compound_stream(container, table_name);
  if (!table) return fail(Kind::MissingTableStream, 0, table_name);

  if (length < 34) return too_short();
  const std::size_t csw = platform::text::load_u16_le(doc, 32);
  if (length <= 35 + 2 * csw) return too_short();
  const std::size_t cslw = platform::text::load_u16_le(doc, 34 + 2 * csw);
  if (cslw < 4) return malformed("в FIB нет длины основной истории ccpText");
  auto ccp_text = read_u32_le_at(doc, 48 + 2 * csw);
  if (!ccp_text) return malformed("ccpText за краем FIB");
  const std::size_t fc_base = 2 * csw + 4 * cslw;
  if (length <= 37 + fc_base) return too_short();
  if (platform::text::load_u16_le(doc, 36 + fc_base) < 34) return malformed("в FIB нет поля fcClx");
  auto fc_clx = read_u32_le_at(doc, 302 + fc_base);
  if (!fc_clx) return malformed("fcClx за краем");
  auto lcb_clx = read_u32_le_at(doc, 306 + fc_base);
  if (!lcb_clx) return malformed("lcbClx за краем");
  if (*lcb_clx == 0 || std::uint64_t{*fc_clx} + *lcb_clx > table->size()) {
    return malformed("таблица кусков вне потока таблицы");
  }

  auto plc = find_piece_table(std::span(*table).subspan(*fc_clx, *lcb_clx));
  if (!plc) return std::unexpected(std::move(plc.error()));
  const std::size_t count = (plc->size() - 4) / 12;
  result.piece_count = count;
  std::string text;
  auto walked = walk_pieces(*plc, count, [&](const Piece& piece) -> std::expected<bool, LegacyDocError> {
    if (piece.cp_start >= *ccp_text) return false;
    const std::uint64_t characters = std::min(piece.cp_end, *ccp_text) - piece.cp_start;
    if (piece.fc & kCompressedPiece) {
      const std::uint64_t offset = (piece.fc & kPieceOffsetMask) / 2;
      if (offset + characters > length) return malformed("кусок текста вне потока документа");
      append_cp1252(text, doc.subspan(offset, characters));
      ++result.compressed_piece_count;
    } else {
      const std::uint64_t offset = piece.fc & kPieceOffsetMask;
      if (offset + 2 * characters > length) return malformed("кусок текста вне потока документа");
      append_utf16(text, doc.subspan(offset, 2 * characters));
    }
    return true;
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  result.paragraphs = split_legacy_doc_paragraphs(text);
  return result;
}

std::expected<LegacyDocText, LegacyDocError> read_word6(Bytes doc) {
  const std::size_t length = doc.size();
  if (length < 12) return too_short();
  LegacyDocText result;
  result.nfib = platform::text::load_u16_le(doc, 2);
  const std::uint16_t flags = platform::text::load_u16_le(doc, 10);
  if (flags & kFlagEncrypted) return fail(Kind::Encrypted);
  std::string text;

  if (flags & kFlagComplex) {
    if (length < 360) return too_short();
    const std::uint32_t fc_clx = platform::text::load_u32_le(doc, 352);
    const std::uint32_t lcb_clx = platform::text::load_u32_le(doc, 356);
    if (lcb_clx == 0 || std::uint64_t{fc_clx} + lcb_clx > length) return malformed("таблица кусков вне потока документа");
    auto plc = find_piece_table(doc.subspan(fc_clx, lcb_clx));
    if (!plc) return std::unexpected(std::move(plc.error()));
    const std::size_t count = (plc->size() - 4) / 12;
    result.piece_count = result.compressed_piece_count = count;
    auto walked = walk_pieces(*plc, count, [&](const Piece& piece) -> std::expected<bool, LegacyDocError> {
      const std::uint32_t characters = piece.cp_end - piece.cp_start;
      if (piece.fc > UINT32_MAX - characters) return malformed("переполнение адреса куска");
      if (std::uint64_t{piece.fc} + characters > length) return malformed("кусок текста вне потока документа");
      append_cp1252(text, doc.subspan(piece.fc, characters));
      return true;
    });
    if (!walked) return std::unexpected(std::move(walked.error()));
  } else {
    if (length < 56) return too_short();
    const std::uint64_t fc_min = platform::text::load_u32_le(doc, 24);
    const std::uint64_t ccp_text = platform::text::load_u32_le(doc, 52);
    const std::uint64_t end = std::min<std::uint64_t>(fc_min + ccp_text, length);
    if (fc_min == 0 || fc_min >= end) return malformed("границы текста вне потока документа");
    append_cp1252(text, doc.subspan(fc_min, end - fc_min));
    result.piece_count = result.compressed_piece_count = 1;
  }
  result.paragraphs = split_legacy_doc_paragraphs(text);
  return result;
}

bool is_blank(std::string_view paragraph) {
  for (std::size_t pos = 0; pos < paragraph.size();) {
    if (!platform::text::is_unicode_white_space(platform::text::next_scalar(paragraph, pos))) return false;
  }
  return true;
}

}  // namespace

std::string LegacyDocError::message() const {
  switch (kind) {
    case Kind::NotCompoundFile: return "файл не является контейнером OLE (.doc Word 97–2003)";
    case Kind::MissingWordDocument: return "в контейнере нет потока WordDocument";
    case Kind::BadFibSignature: return fmt::format("подпись FIB не совпала: ждали 0xA5EC, встретили 0x{:04X}", value);
    case Kind::UnsupportedFibVersion: return fmt::format("формат старше Word 97 (nFib {}) не читается", value);
    case Kind::Encrypted: return "документ зашифрован";
    case Kind::MissingTableStream: return fmt::format("нет потока таблицы {}", detail);
    case Kind::MalformedPieceTable: return fmt::format("таблица кусков не разбирается: {}", detail);
  }
  return {};
}

char32_t decode_cp1252_byte(std::uint8_t byte) {
  const std::string decoded = *platform::text::decode(platform::text::Encoding::Windows1252, std::span(&byte, 1),
                                                      platform::text::DecodeMode::Replacement);
  std::size_t pos = 0;
  return platform::text::next_scalar(decoded, pos);
}

std::vector<std::uint16_t> collect_utf16_units(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint16_t> units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(platform::text::load_u16_le(bytes, i));
  return units;
}

std::vector<std::string> split_legacy_doc_paragraphs(std::string_view text) {
  std::vector<std::string> paragraphs;
  std::string current;
  // One flag per open field: false while in its code, true after its separator.
  std::vector<bool> fields;
  std::size_t open_codes = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = platform::text::next_scalar(text, pos);
    switch (c) {
      case 0x13:
        fields.push_back(false);
        ++open_codes;
        continue;
      case 0x14:
        if (!fields.empty() && !fields.back()) {
          fields.back() = true;
          --open_codes;
        }
        continue;
      case 0x15:
        if (!fields.empty()) {
          if (!fields.back()) --open_codes;
          fields.pop_back();
        }
        continue;
      default: break;
    }
    if (open_codes > 0) continue;
    switch (c) {
      case 0x07:
      case 0x0D:
        paragraphs.push_back(std::move(current));
        current.clear();
        continue;
      case 0x09:
      case 0x0A: current += static_cast<char>(c); continue;
      case 0x0B: current += '\n'; continue;
      case 0x1E: current += '-'; continue;
      default: break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    platform::text::append_utf8(current, c);
  }
  if (!current.empty()) paragraphs.push_back(std::move(current));
  while (!paragraphs.empty() && is_blank(paragraphs.back())) paragraphs.pop_back();
  return paragraphs;
}

std::expected<LegacyDocText, LegacyDocError> extract_legacy_doc_text(std::span<const std::uint8_t> bytes) {
  auto container = platform::cfb::read_compound_file(bytes);
  if (!container) return fail(Kind::NotCompoundFile);
  auto doc = platform::cfb::read_compound_stream(*container, "WordDocument");
  if (!doc) return fail(Kind::MissingWordDocument);
  auto ident = read_u16_le_at(*doc, 0);
  if (!ident) return too_short();
  if (*ident == kWord97Ident) return read_word97(*container, *doc);
  if (*ident == kWord6Ident) return read_word6(*doc);
  return fail(Kind::BadFibSignature, *ident);
}

}  // namespace penlark::ooxml
