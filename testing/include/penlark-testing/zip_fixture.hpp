#pragma once
// Archives built in tests, with helpers to patch central-directory fields so
// that hostile shapes can be made from honest archives.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.hpp"
#include "platform/zip/zip.hpp"

namespace penlark::fixtures {

struct Part {
  std::string name;
  std::string bytes;
  std::uint16_t method = 8;
};

inline std::vector<std::uint8_t> build_zip(std::span<const Part> parts) {
  platform::zip::ZipWriter writer;
  for (const Part& part : parts) {
    auto added = writer.add_entry(part.name, platform::text::as_bytes(part.bytes), part.method);
    if (!added) std::abort();
  }
  auto bytes = writer.finish();
  if (!bytes) std::abort();
  return std::move(*bytes);
}
inline std::vector<std::uint8_t> build_zip(std::initializer_list<Part> parts) {
  return build_zip(std::span<const Part>(parts.begin(), parts.size()));
}

// A minimal package: content types, package relationships, a main document.
inline std::vector<Part> minimal_docx_parts() {
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
       "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Hello</w:t>"
       "</w:r></w:p></w:body></w:document>"},
  };
}

inline std::uint32_t get_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
inline void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = value & 0xFF;
  bytes[at + 1] = value >> 8;
}
inline void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (value >> (8 * i)) & 0xFF;
}

// Offset of the end-of-central-directory record (archives without comment).
inline std::size_t end_record(const std::vector<std::uint8_t>& zip) { return zip.size() - 22; }

// Offset of the central-directory header of entry `index`.
inline std::size_t central_header(const std::vector<std::uint8_t>& zip, std::size_t index) {
  std::size_t at = get_u32(zip, end_record(zip) + 16);
  for (std::size_t i = 0; i < index; ++i) {
    std::size_t name = zip[at + 28] | zip[at + 29] << 8;
    std::size_t extra = zip[at + 30] | zip[at + 31] << 8;
    std::size_t comment = zip[at + 32] | zip[at + 33] << 8;
    at += 46 + name + extra + comment;
  }
  return at;
}

// Central-directory field offsets.
inline constexpr std::size_t kMethod = 10;
inline constexpr std::size_t kCrc = 16;
inline constexpr std::size_t kCompressedSize = 20;
inline constexpr std::size_t kUncompressedSize = 24;

}  // namespace penlark::fixtures
