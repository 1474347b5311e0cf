#include "platform/zip/zip.hpp"
#include "platform/text/utf8.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <functional>
#include <limits>

namespace platform::zip {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HasSubstr;

constexpr std::uint64_t kNoCap = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kEndSize = 22;

Bytes bytes_of(std::string_view text) {
  auto span = text::as_bytes(text);
  return {span.begin(), span.end()};
}

// Deterministic filler that deflate can only partly squeeze.
Bytes pseudo_random(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  for (auto& b : out) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>((seed >> 16) % 40 + 'A');
  }
  return out;
}

struct Item {
  std::string name;
  Bytes data;
  std::uint16_t method = 8;
  int level = ZipWriter::kDefaultDeflateLevel;
};

Bytes write_archive(const std::vector<Item>& items) {
  ZipWriter writer;
  for (const Item& item : items) {
    auto added = writer.add_entry(item.name, item.data, item.method, item.level);
    EXPECT_TRUE(added) << added.error().message;
  }
  auto archive = writer.finish();
  EXPECT_TRUE(archive) << archive.error().message;
  return archive.value_or(Bytes{});
}

std::uint16_t get16(const Bytes& b, std::size_t pos) { return static_cast<std::uint16_t>(b[pos] | (b[pos + 1] << 8)); }
std::uint32_t get32(const Bytes& b, std::size_t pos) { return get16(b, pos) | (std::uint32_t{get16(b, pos + 2)} << 16); }
void put16(Bytes& b, std::size_t pos, std::uint16_t v) {
  b[pos] = static_cast<std::uint8_t>(v);
  b[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t pos, std::uint32_t v) {
  put16(b, pos, static_cast<std::uint16_t>(v));
  put16(b, pos + 2, static_cast<std::uint16_t>(v >> 16));
}
void append16(Bytes& b, std::uint16_t v) { b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }
void append32(Bytes& b, std::uint32_t v) {
  append16(b, static_cast<std::uint16_t>(v));
  append16(b, static_cast<std::uint16_t>(v >> 16));
}

// Offsets into archives without an archive comment, as the writer makes them.
std::size_t end_record(const Bytes& b) { return b.size() - kEndSize; }
std::size_t central_header(const Bytes& b, std::size_t index) {
  std::size_t pos = get32(b, end_record(b) + 16);
  for (std::size_t i = 0; i < index; ++i) pos += 46 + get16(b, pos + 28) + get16(b, pos + 30) + get16(b, pos + 32);
  return pos;
}
std::size_t local_header(const Bytes& b, std::size_t index) { return get32(b, central_header(b, index) + 42); }
std::size_t entry_data(const Bytes& b, std::size_t index) {
  const std::size_t local = local_header(b, index);
  return local + 30 + get16(b, local + 26) + get16(b, local + 28);
}

// Raw deflate of `data`, taken from an archive the writer made.
Bytes deflated(const Bytes& data) {
  Bytes archive = write_archive({{"x", data}});
  const std::size_t start = entry_data(archive, 0);
  return {archive.begin() + start, archive.begin() + start + get32(archive, central_header(archive, 0) + 20)};
}

std::expected<Bytes, ZipError> read_entry(std::span<const std::uint8_t> archive_bytes, std::size_t index,
                                          std::uint64_t cap = kNoCap) {
  auto archive = ZipArchive::open(archive_bytes);
  if (!archive) return std::unexpected(archive.error());
  auto reader = archive->open_entry(index);
  if (!reader) return std::unexpected(reader.error());
  return reader->read_capped(cap);
}

// Entries laid out by hand, for what the writer never produces: data
// descriptors, extra fields, other systems.
struct RawEntry {
  std::string name;
  Bytes data;  // already compressed for method 8
  std::uint16_t method = 8;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  std::uint32_t uncompressed_size = 0;
  Bytes central_extra;
  bool data_descriptor = false;
};

Bytes build_archive(const std::vector<RawEntry>& entries) {
  Bytes out;
  std::vector<std::uint32_t> offsets;
  for (const RawEntry& e : entries) {
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    append32(out, 0x04034B50);
    append16(out, 20);
    append16(out, e.flags);
    append16(out, e.method);
    append32(out, 0x00210000);  // DOS time and date
    append32(out, e.data_descriptor ? 0 : e.crc);
    append32(out, e.data_descriptor ? 0 : static_cast<std::uint32_t>(e.data.size()));
    append32(out, e.data_descriptor ? 0 : e.uncompressed_size);
    append16(out, static_cast<std::uint16_t>(e.name.size()));
    append16(out, 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.data.begin(), e.data.end());
    if (e.data_descriptor) {
      append32(out, 0x08074B50);
      append32(out, e.crc);
      append32(out, static_cast<std::uint32_t>(e.data.size()));
      append32(out, e.uncompressed_size);
    }
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RawEntry& e = entries[i];
    append32(out, 0x02014B50);
    append16(out, 20);
    append16(out, 20);
    append16(out, e.flags);
    append16(out, e.method);
    append32(out, 0x00210000);
    append32(out, e.crc);
    append32(out, static_cast<std::uint32_t>(e.data.size()));
    append32(out, e.uncompressed_size);
    append16(out, static_cast<std::uint16_t>(e.name.size()));
    append16(out, static_cast<std::uint16_t>(e.central_extra.size()));
    append16(out, 0);
    append16(out, 0);
    append16(out, 0);
    append32(out, 0);
    append32(out, offsets[i]);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.central_extra.begin(), e.central_extra.end());
  }
  const auto directory_size = static_cast<std::uint32_t>(out.size() - directory_offset);
  append32(out, 0x06054B50);
  append32(out, 0);
  append16(out, static_cast<std::uint16_t>(entries.size()));
  append16(out, static_cast<std::uint16_t>(entries.size()));
  append32(out, directory_size);
  append32(out, directory_offset);
  append16(out, 0);
  return out;
}

RawEntry deflate_raw_entry(std::string name, std::string_view text) {
  Bytes plain = bytes_of(text);
  return {std::move(name), deflated(plain), 8, 0, crc32(plain), static_cast<std::uint32_t>(plain.size())};
}

TEST(Zip, Crc32KnownVectors) {
  EXPECT_EQ(crc32({}), 0u);
  EXPECT_EQ(crc32(text::as_bytes("123456789")), 0xCBF43926u);
  // Continuing from a state gives the CRC of the concatenation.
  EXPECT_EQ(crc32(text::as_bytes("56789"), crc32(text::as_bytes("1234"))), 0xCBF43926u);
}

TEST(Zip, RoundTripsEntries) {
  Bytes binary(256 * 40);
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  const std::vector<Item> items = {
      {"empty-stored", {}, 0},
      {"empty-deflate", {}, 8},
      {"hello.txt", bytes_of("hello"), 0},
      {"word/document.xml", bytes_of(std::string(5000, 'a') + "<w:p/>"), 8},
      {"binary-stored.bin", binary, 0},
      {"binary-deflate.bin", binary, 8},
      {"large.txt", pseudo_random(300'000, 7), 8},
      {"level-0.txt", pseudo_random(2000, 1), 8, 0},
      {"level-9.txt", pseudo_random(2000, 2), 8, 9},
      {"w\xC3\xB6rd/d\xC3\xB6""c.xml", bytes_of("<x/>"), 8},
  };
  const Bytes archive_bytes = write_archive(items);
  auto archive = ZipArchive::open(archive_bytes);
  ASSERT_TRUE(archive) << archive.error().message;
  ASSERT_EQ(archive->entries().size(), items.size());

  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const ZipEntry& entry = archive->entries()[i];
    SCOPED_TRACE(item.name);
    EXPECT_EQ(entry.raw_name, item.name);
    EXPECT_EQ(entry.method, item.method);
    EXPECT_EQ(entry.flags, i + 1 == items.size() ? 0x0800 : 0);  // UTF-8 flag only for the non-ASCII name
    EXPECT_EQ(entry.version_made_by, 20);
    EXPECT_EQ(entry.external_attributes, 0u);
    EXPECT_EQ(entry.crc32, crc32(item.data));
    EXPECT_EQ(entry.uncompressed_size, item.data.size());
    if (item.method == 0) {
      EXPECT_EQ(entry.compressed_size, item.data.size());
    }
    EXPECT_EQ(entry.local_header_offset, local_header(archive_bytes, i));
    EXPECT_FALSE(entry.unix_mode());

    // Fixed fields of the local header: version 20, DOS time 0, date 1980-01-01.
    const std::size_t local = local_header(archive_bytes, i);
    EXPECT_EQ(get16(archive_bytes, local + 4), 20);
    EXPECT_EQ(get16(archive_bytes, local + 10), 0);
    EXPECT_EQ(get16(archive_bytes, local + 12), 0x0021);

    auto whole = archive->open_entry(i);
    ASSERT_TRUE(whole) << whole.error().message;
    auto data = whole->read_capped(kNoCap);
    ASSERT_TRUE(data) << data.error().message;
    EXPECT_EQ(*data, item.data);

    // Streaming in small pieces gives the same bytes and then stays at the end.
    auto stream = archive->open_entry(i);
    ASSERT_TRUE(stream);
    Bytes streamed;
    std::uint8_t piece[7];
    for (;;) {
      auto got = stream->read(piece);
      ASSERT_TRUE(got) << got.error().message;
      if (*got == 0) break;
      streamed.insert(streamed.end(), piece, piece + *got);
    }
    EXPECT_EQ(streamed, item.data);
    EXPECT_EQ(stream->read(piece).value_or(99), 0u);
  }
}

TEST(Zip, EmptyArchiveIsAnEndRecordAlone) {
  const Bytes archive_bytes = write_archive({});
  Bytes expected = {0x50, 0x4B, 0x05, 0x06};
  expected.resize(kEndSize, 0);
  EXPECT_EQ(archive_bytes, expected);
  auto archive = ZipArchive::open(archive_bytes);
  ASSERT_TRUE(archive) << archive.error().message;
  EXPECT_TRUE(archive->entries().empty());
}

TEST(Zip, EqualEntryListsGiveEqualBytes) {
  const std::vector<Item> items = {{"a.xml", pseudo_random(50'000, 3)}, {"b.bin", bytes_of("stored"), 0}};
  const Bytes first = write_archive(items);
  EXPECT_EQ(write_archive(items), first);

  // finish() leaves the writer empty: the next archive starts from nothing.
  ZipWriter writer;
  for (int round = 0; round < 2; ++round) {
    for (const Item& item : items) ASSERT_TRUE(writer.add_entry(item.name, item.data, item.method));
    EXPECT_EQ(writer.finish().value_or(Bytes{}), first);
  }
}

TEST(Zip, DuplicateNamesAreBothWrittenAndFindTakesTheFirst) {
  const Bytes archive_bytes = write_archive({{"a.xml", bytes_of("first")}, {"b.xml", bytes_of("other")},
                                             {"a.xml", bytes_of("second"), 0}});
  auto archive = ZipArchive::open(archive_bytes);
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->entries().size(), 3u);
  EXPECT_EQ(archive->find("a.xml"), 0u);
  EXPECT_EQ(archive->find("b.xml"), 1u);
  EXPECT_EQ(read_entry(archive_bytes, 2).value_or(Bytes{}), bytes_of("second"));
}

TEST(Zip, FindMatchesExactNameBytes) {
  const Bytes archive_bytes = write_archive({{"word/document.xml", bytes_of("x")}, {"Word/Styles.xml", bytes_of("y")}});
  auto archive = ZipArchive::open(archive_bytes);
  ASSERT_TRUE(archive);
  struct Case {
    std::string_view name;
    std::optional<std::size_t> index;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/document.xml", 0},
           {"Word/Styles.xml", 1},
           {"Word/Document.xml", std::nullopt},
           {"word/styles.xml", std::nullopt},
           {"/word/document.xml", std::nullopt},
           {"word/document", std::nullopt},
           {"", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(archive->find(c.name), c.index);
  }
}

TEST(Zip, DirectoriesAndUnixModes) {
  Bytes archive_bytes = write_archive({{"dir/", {}, 0}, {"win\\", {}, 0}, {"file", bytes_of("x"), 0}});
  // Mark the third entry as made on Unix with mode 0100644.
  put16(archive_bytes, central_header(archive_bytes, 2) + 4, 0x0314);
  put32(archive_bytes, central_header(archive_bytes, 2) + 38, 0100644u << 16);
  auto archive = ZipArchive::open(archive_bytes);
  ASSERT_TRUE(archive);
  const auto& entries = archive->entries();
  EXPECT_TRUE(entries[0].is_directory());
  EXPECT_TRUE(entries[1].is_directory());
  EXPECT_FALSE(entries[2].is_directory());
  EXPECT_EQ(entries[2].unix_mode(), 0100644u);
  EXPECT_FALSE(entries[0].unix_mode());
}

TEST(Zip, ReadsEntriesWithDataDescriptors) {
  const std::string text = "<w:document>" + std::string(3000, 'x') + "</w:document>";
  RawEntry described = deflate_raw_entry("word/document.xml", text);
  described.flags = 0x0008;
  described.data_descriptor = true;
  RawEntry plain = deflate_raw_entry("b.xml", "<b/>");
  const Bytes archive_bytes = build_archive({described, plain});
  EXPECT_EQ(read_entry(archive_bytes, 0).value_or(Bytes{}), bytes_of(text));
  EXPECT_EQ(read_entry(archive_bytes, 1).value_or(Bytes{}), bytes_of("<b/>"));
}

TEST(Zip, FindsTheEndRecordBehindAComment) {
  // The end record may be followed by at most 65535 bytes of comment.
  Bytes archive_bytes = write_archive({{"a", bytes_of("x")}});
  archive_bytes.resize(archive_bytes.size() + 0xFFFF, ' ');
  EXPECT_TRUE(ZipArchive::open(archive_bytes));
  archive_bytes.push_back(' ');
  EXPECT_FALSE(ZipArchive::open(archive_bytes));
}

using Patch = std::function<void(Bytes&)>;

TEST(Zip, OpenRefusesBrokenOrUnsupportedDirectories) {
  struct Case {
    std::string_view label;
    Patch patch;
    std::string_view message;
  };
  const auto end = [](const Bytes& b) { return end_record(b); };
  const std::vector<Case> cases = {
      {"empty input", [](Bytes& b) { b.clear(); }, "invalid Zip archive: could not find central directory end"},
      {"shorter than an end record", [](Bytes& b) { b.resize(21); },
       "invalid Zip archive: could not find central directory end"},
      {"end record cut", [](Bytes& b) { b.erase(b.end() - 5, b.end()); },
       "invalid Zip archive: could not find central directory end"},
      {"end record signature damaged", [&](Bytes& b) { b[end(b) + 3] = 0x07; },
       "invalid Zip archive: could not find central directory end"},
      {"zip64 entry count", [&](Bytes& b) { put16(b, end(b) + 10, 0xFFFF); }, "Zip64 archives are unsupported"},
      {"zip64 disk entry count", [&](Bytes& b) { put16(b, end(b) + 8, 0xFFFF); }, "Zip64 archives are unsupported"},
      {"zip64 directory size", [&](Bytes& b) { put32(b, end(b) + 12, 0xFFFFFFFF); }, "Zip64 archives are unsupported"},
      {"zip64 directory offset", [&](Bytes& b) { put32(b, end(b) + 16, 0xFFFFFFFF); },
       "Zip64 archives are unsupported"},
      {"zip64 locator before the end record",
       [&](Bytes& b) {
         Bytes locator = {0x50, 0x4B, 0x06, 0x07};
         locator.resize(20, 0);
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(end(b)), locator.begin(), locator.end());
       },
       "Zip64 archives are unsupported"},
      {"second disk", [&](Bytes& b) { put16(b, end(b) + 4, 1); }, "multi-disk archives are unsupported"},
      {"directory on another disk", [&](Bytes& b) { put16(b, end(b) + 6, 1); }, "multi-disk archives are unsupported"},
      {"entries split over disks", [&](Bytes& b) { put16(b, end(b) + 8, 1); }, "multi-disk archives are unsupported"},
      {"directory starts past the end record", [&](Bytes& b) { put32(b, end(b) + 16, static_cast<std::uint32_t>(b.size())); },
       "invalid Zip archive: central directory lies outside the archive"},
      {"directory runs into the end record", [&](Bytes& b) { put32(b, end(b) + 12, get32(b, end(b) + 12) + 1); },
       "invalid Zip archive: central directory lies outside the archive"},
      {"directory far outside the bytes", [&](Bytes& b) { put32(b, end(b) + 16, 0xFFFFFF00); },
       "invalid Zip archive: central directory lies outside the archive"},
      {"count larger than the directory holds",
       [&](Bytes& b) {
         put16(b, end(b) + 8, 60000);
         put16(b, end(b) + 10, 60000);
       },
       "invalid Zip archive: entry count does not fit the central directory"},
      {"truncated directory", [&](Bytes& b) { put32(b, end(b) + 12, get32(b, end(b) + 12) - 3); },
       "invalid Zip archive: central directory header runs past the directory"},
      {"name runs past the directory", [&](Bytes& b) { put16(b, central_header(b, 1) + 28, 200); },
       "invalid Zip archive: central directory header runs past the directory"},
      {"damaged header signature", [&](Bytes& b) { b[central_header(b, 1)] = 0; },
       "invalid Zip archive: invalid central directory header signature"},
      {"fewer entries declared than present",
       [&](Bytes& b) {
         put16(b, end(b) + 8, 1);
         put16(b, end(b) + 10, 1);
       },
       "invalid Zip archive: central directory holds more entries than declared"},
  };
  const Bytes good = write_archive({{"a.xml", bytes_of("hello hello hello")}, {"b.bin", bytes_of("stored"), 0}});
  ASSERT_TRUE(ZipArchive::open(good));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes bytes = good;
    c.patch(bytes);
    auto archive = ZipArchive::open(bytes);
    ASSERT_FALSE(archive);
    EXPECT_EQ(archive.error().message, c.message);
  }
}

TEST(Zip, OpenEntryRefusesWhatItCannotRead) {
  struct Case {
    std::string_view label;
    Patch patch;
    std::string_view message;
  };
  const auto central = [](const Bytes& b) { return central_header(b, 0); };
  const auto local = [](const Bytes& b) { return local_header(b, 0); };
  const std::vector<Case> cases = {
      {"zip64 compressed size", [&](Bytes& b) { put32(b, central(b) + 20, 0xFFFFFFFF); },
       "Zip64 entries are unsupported"},
      {"zip64 uncompressed size", [&](Bytes& b) { put32(b, central(b) + 24, 0xFFFFFFFF); },
       "Zip64 entries are unsupported"},
      {"zip64 local header offset", [&](Bytes& b) { put32(b, central(b) + 42, 0xFFFFFFFF); },
       "Zip64 entries are unsupported"},
      {"zip64 extra field",
       [](Bytes& b) {
         RawEntry entry = deflate_raw_entry("a.xml", "hello hello hello");
         entry.central_extra = {0x55, 0x54, 0x01, 0x00, 0x00,  // another field first
                                0x01, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
         b = build_archive({entry});
       },
       "Zip64 entries are unsupported"},
      {"encrypted", [&](Bytes& b) { put16(b, central(b) + 8, 0x0001); }, "encrypted entries are unsupported"},
      {"local header past the end",
       [&](Bytes& b) { put32(b, central(b) + 42, static_cast<std::uint32_t>(b.size() - 10)); },
       "invalid Zip archive: local file header lies outside the archive"},
      {"local header far outside", [&](Bytes& b) { put32(b, central(b) + 42, 0xF0000000); },
       "invalid Zip archive: local file header lies outside the archive"},
      {"local header signature damaged", [&](Bytes& b) { b[local(b) + 2] = 0x01; },
       "invalid Zip archive: invalid local file header signature"},
      {"local header offset points elsewhere", [&](Bytes& b) { put32(b, central(b) + 42, 1); },
       "invalid Zip archive: invalid local file header signature"},
      {"compressed size past the end", [&](Bytes& b) { put32(b, central(b) + 20, static_cast<std::uint32_t>(b.size())); },
       "invalid Zip archive: entry data lies outside the archive"},
      {"local extra field past the end", [&](Bytes& b) { put16(b, local(b) + 28, 0xFFFF); },
       "invalid Zip archive: entry data lies outside the archive"},
  };
  const Bytes good = write_archive({{"a.xml", bytes_of("hello hello hello")}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes bytes = good;
    c.patch(bytes);
    auto archive = ZipArchive::open(bytes);
    ASSERT_TRUE(archive) << archive.error().message;  // the listing itself stays readable
    auto reader = archive->open_entry(0);
    ASSERT_FALSE(reader);
    EXPECT_EQ(reader.error().message, c.message);
  }

  auto archive = ZipArchive::open(good);
  ASSERT_TRUE(archive);
  auto reader = archive->open_entry(1);
  ASSERT_FALSE(reader);
  EXPECT_EQ(reader.error().message, "entry index 1 is out of range");
}

TEST(Zip, UnknownMethodsOpenButRefuseTheFirstRead) {
  const Bytes good = write_archive({{"a.xml", bytes_of("hello hello hello")}});
  for (std::uint16_t method : {12, 14}) {
    SCOPED_TRACE(method);
    Bytes bytes = good;
    put16(bytes, central_header(bytes, 0) + 10, method);
    auto archive = ZipArchive::open(bytes);
    ASSERT_TRUE(archive);
    auto reader = archive->open_entry(0);
    ASSERT_TRUE(reader) << reader.error().message;
    auto data = reader->read_capped(100);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().message, "unsupported compression method " + std::to_string(method));
  }
  // The local header is checked before the method.
  Bytes both = good;
  put16(both, central_header(both, 0) + 10, 14);
  both[local_header(both, 0) + 2] = 0x01;
  auto archive = ZipArchive::open(both);
  ASSERT_TRUE(archive);
  auto reader = archive->open_entry(0);
  ASSERT_FALSE(reader);
  EXPECT_EQ(reader.error().message, "invalid Zip archive: invalid local file header signature");
}

TEST(Zip, ReadingChecksSizeChecksumAndStream) {
  struct Case {
    std::string_view label;
    std::uint16_t method;
    Patch patch;
    std::string_view message;
  };
  const auto central = [](const Bytes& b) { return central_header(b, 0); };
  const std::vector<Case> cases = {
      {"checksum, deflate", 8, [&](Bytes& b) { put32(b, central(b) + 16, get32(b, central(b) + 16) ^ 1); },
       "invalid checksum"},
      {"checksum, stored", 0, [&](Bytes& b) { put32(b, central(b) + 16, get32(b, central(b) + 16) ^ 1); },
       "invalid checksum"},
      {"declared size too large, deflate", 8, [&](Bytes& b) { put32(b, central(b) + 24, get32(b, central(b) + 24) + 1); },
       "entry data is shorter than its declared size"},
      {"declared size too small, deflate", 8,
       [&](Bytes& b) { put32(b, central(b) + 24, get32(b, central(b) + 24) - 1); },
       "entry data is longer than its declared size"},
      {"declared size zero, deflate", 8, [&](Bytes& b) { put32(b, central(b) + 24, 0); },
       "entry data is longer than its declared size"},
      {"declared size too large, stored", 0, [&](Bytes& b) { put32(b, central(b) + 24, get32(b, central(b) + 24) + 1); },
       "entry data is shorter than its declared size"},
      {"declared size too small, stored", 0,
       [&](Bytes& b) { put32(b, central(b) + 24, get32(b, central(b) + 24) - 1); },
       "entry data is longer than its declared size"},
      {"compressed data cut short", 8, [&](Bytes& b) { put32(b, central(b) + 20, get32(b, central(b) + 20) - 4); },
       "unexpected end of compressed data"},
      {"compressed data empty", 8, [&](Bytes& b) { put32(b, central(b) + 20, 0); },
       "unexpected end of compressed data"},
      {"invalid block type", 8, [&](Bytes& b) { b[entry_data(b, 0)] = 0x07; }, "corrupt deflate stream"},
  };
  const Bytes text = pseudo_random(5000, 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes bytes = write_archive({{"a.xml", text, c.method}});
    c.patch(bytes);
    auto archive = ZipArchive::open(bytes);
    ASSERT_TRUE(archive);
    auto reader = archive->open_entry(0);
    ASSERT_TRUE(reader) << reader.error().message;
    auto data = reader->read_capped(kNoCap);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().message, c.message);
    // Errors are final.
    std::uint8_t byte;
    auto again = reader->read({&byte, 1});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, c.message);
  }
}

TEST(Zip, ReadingToTheEndChecksTheEntry) {
  const Bytes text = pseudo_random(1000, 5);
  for (std::uint16_t method : {0, 8}) {
    SCOPED_TRACE(method);
    Bytes bytes = write_archive({{"a.xml", text, method}});
    put32(bytes, central_header(bytes, 0) + 16, crc32(text) ^ 1);
    auto archive = ZipArchive::open(bytes);
    ASSERT_TRUE(archive);
    auto reader = archive->open_entry(0);
    ASSERT_TRUE(reader);
    auto data = reader->read_capped(text.size() + 1);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().message, "invalid checksum");
  }
}

TEST(Zip, CappedReadsStopWithoutInflatingTheRest) {
  const Bytes zeros(10 * 1024 * 1024, 0);
  const Bytes good = write_archive({{"bomb.xml", zeros}});
  const std::uint32_t compressed = get32(good, central_header(good, 0) + 20);
  ASSERT_LT(compressed, 100'000u);

  for (std::uint64_t cap : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1001}, std::uint64_t{1} << 20}) {
    SCOPED_TRACE(cap);
    auto data = read_entry(good, 0, cap);
    ASSERT_TRUE(data) << data.error().message;
    EXPECT_EQ(data->size(), cap);
    EXPECT_TRUE(std::all_of(data->begin(), data->end(), [](std::uint8_t b) { return b == 0; }));
  }

  // With the tail of its compressed data cut off, a capped read still succeeds
  // while a full read meets the cut: the capped read never went that far.
  Bytes cut = good;
  put32(cut, central_header(cut, 0) + 20, compressed / 2);
  EXPECT_EQ(read_entry(cut, 0, 1001).value_or(Bytes{}).size(), 1001u);
  auto full = read_entry(cut, 0);
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().message, "unexpected end of compressed data");

  // A bomb that understates its size still yields data up to the cap, so the
  // caller refuses it by its own limit; read to the end it is refused here.
  Bytes lying = good;
  put32(lying, central_header(lying, 0) + 24, 100);
  EXPECT_EQ(read_entry(lying, 0, 1001).value_or(Bytes{}).size(), 1001u);
  // One byte past the declared size, asked for with a cap of declared + 1:
  // the caller gets its extra byte instead of the end-of-entry fault.
  for (std::uint16_t method : {0, 8}) {
    SCOPED_TRACE(method);
    const Bytes text = pseudo_random(101, 9);
    Bytes over = write_archive({{"a.xml", text, method}});
    put32(over, central_header(over, 0) + 24, 100);
    EXPECT_EQ(read_entry(over, 0, 101).value_or(Bytes{}).size(), 101u);
    auto exact = read_entry(over, 0, 100);
    EXPECT_EQ(exact.value_or(Bytes{}).size(), 100u);
  }
  auto lie = read_entry(lying, 0);
  ASSERT_FALSE(lie);
  EXPECT_EQ(lie.error().message, "entry data is longer than its declared size");
}

TEST(Zip, WriterRefusesWhatNeedsZip64OrIsUnsupported) {
  struct Case {
    std::string_view label;
    std::string name;
    std::uint16_t method;
    int level;
    std::string_view message;
  };
  const Bytes data = bytes_of("data");
  for (const Case& c : std::initializer_list<Case>{
           {"method 14", "a", 14, 6, "unsupported compression method 14"},
           {"method 12", "a", 12, 6, "unsupported compression method 12"},
           {"level 10", "a", 8, 10, "invalid deflate level 10"},
           {"level -2", "a", 8, -2, "invalid deflate level -2"},
           {"name of 65536 bytes", std::string(65536, 'n'), 0, 6, "entry name is longer than 65535 bytes"},
       }) {
    SCOPED_TRACE(c.label);
    ZipWriter writer;
    ASSERT_TRUE(writer.add_entry("first", data, 8));
    auto added = writer.add_entry(c.name, data, c.method, c.level);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().message, c.message);
    // The refused entry left nothing behind.
    EXPECT_EQ(writer.finish().value_or(Bytes{}), write_archive({{"first", data}}));
  }

  ZipWriter writer;
  EXPECT_TRUE(writer.add_entry(std::string(65535, 'n'), data, 0));
}

TEST(Zip, WriterRefusesEntriesOf4GiB) {
  // Address space only: the size is refused before a byte is read.
  constexpr std::size_t kSize = std::size_t{1} << 32;
  void* memory = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  const std::span<const std::uint8_t> huge(static_cast<const std::uint8_t*>(memory), kSize);
  for (std::size_t size : {kSize, kSize - 1}) {
    for (std::uint16_t method : {0, 8}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, method " << method);
      ZipWriter writer;
      auto added = writer.add_entry("big", huge.first(size), method);
      ASSERT_FALSE(added);
      EXPECT_EQ(added.error().message, "entry is too large: 4 GiB or more needs Zip64");
    }
  }
  munmap(memory, kSize);
}

TEST(Zip, WriterRefusesTheEntryCountZip64Marks) {
  ZipWriter writer;
  for (int i = 0; i < 0xFFFE; ++i) ASSERT_TRUE(writer.add_entry("e", {}, 0));
  auto added = writer.add_entry("e", {}, 0);
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error().message, "too many entries: 65535 or more need Zip64");
  auto bytes = writer.finish();
  ASSERT_TRUE(bytes);
  auto archive = ZipArchive::open(*bytes);
  ASSERT_TRUE(archive) << archive.error().message;
  EXPECT_EQ(archive->entries().size(), 0xFFFEu);
}

}  // namespace
}  // namespace platform::zip
