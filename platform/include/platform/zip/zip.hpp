#pragma once
// ZIP archives over byte spans: a reader of the central directory with capped,
// CRC-checked streaming inflate of single entries, and a writer that produces
// the same bytes for the same entry list. Zip64 archives and entries, multi-disk
// archives, encrypted entries and methods other than stored (0) and deflate (8)
// are refused. Every offset, length and count read from the archive is checked
// against the bytes before it is used.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

struct ZipError {
  std::string message;  // the reader's or writer's own text
};

struct ZipEntry {
  std::string raw_name;  // name bytes exactly as stored in the central directory
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint16_t version_made_by = 0;
  std::uint32_t crc32 = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint32_t external_attributes = 0;
  std::uint64_t local_header_offset = 0;

  // A name ending in '/' or '\'.
  bool is_directory() const;
  // The Unix mode (file type and permission bits) when the entry was made on
  // Unix, else absent.
  std::optional<std::uint32_t> unix_mode() const;
};

class ZipEntryReader;

class ZipArchive {
 public:
  // Reads the end record and the central directory. The bytes must outlive
  // the archive and every reader opened from it. Entries that need Zip64 are
  // listed (their size fields hold the raw 0xFFFFFFFF) and refused by
  // open_entry.
  static std::expected<ZipArchive, ZipError> open(std::span<const std::uint8_t> bytes);

  // Entries in central-directory order.
  const std::vector<ZipEntry>& entries() const { return entries_; }
  // First entry whose raw name equals `name` byte for byte.
  std::optional<std::size_t> find(std::string_view name) const;

  // Reads the entry's local header and positions a reader at its data.
  // Nothing is inflated until the reader is read. Refuses Zip64 entries,
  // encrypted entries and methods other than 0 and 8.
  std::expected<ZipEntryReader, ZipError> open_entry(std::size_t index) const;

 private:
  std::span<const std::uint8_t> bytes_;
  std::vector<ZipEntry> entries_;
  std::vector<bool> needs_zip64_;  // parallel to entries_
};

// Streams one entry's data, inflating deflate entries. Reading an entry to its
// end checks the size and CRC-32 the directory declares.
class ZipEntryReader {
 public:
  ZipEntryReader(ZipEntryReader&&) noexcept;
  ZipEntryReader& operator=(ZipEntryReader&&) noexcept;
  ~ZipEntryReader();

  // Fills `out` as far as data remains; 0 for a non-empty `out` means the end
  // of the entry. The size and CRC-32 are checked as soon as the declared size
  // has been produced, so an error may come with the last bytes. Errors are
  // final: every later call returns the same error.
  std::expected<std::size_t, ZipError> read(std::span<std::uint8_t> out);
  // Reads until the end of the entry or until `cap` bytes are held, whichever
  // comes first; a caller that needs to know whether more data follows asks
  // for one byte more than it accepts. An entry that yields `cap` bytes is
  // returned capped even when its end fails the size or CRC-32 check.
  std::expected<std::vector<std::uint8_t>, ZipError> read_capped(std::uint64_t cap);

 private:
  friend class ZipArchive;
  struct State;
  explicit ZipEntryReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Writes entries in the order they are added, each with the fixed DOS time
// 1980-01-01 00:00, no extra fields, comments, data descriptors or Zip64
// records. Equal entry lists give equal bytes.
class ZipWriter {
 public:
  static constexpr int kDefaultDeflateLevel = 6;

  // `method` is 0 (stored) or 8 (deflate); `level` is zlib's (-1 to 9). Names
  // are written as given, with the UTF-8 flag when they are not pure ASCII.
  // Sizes and offsets of 0xFFFFFFFF or more, names over 65535 bytes and more
  // than 65534 entries are refused (they would need Zip64); a refused entry
  // leaves the writer as it was.
  std::expected<void, ZipError> add_entry(std::string_view name, std::span<const std::uint8_t> data,
                                          std::uint16_t method, int level = kDefaultDeflateLevel);
  // Appends the central directory and end record and hands back the archive;
  // the writer is empty afterwards, whatever the outcome.
  std::expected<std::vector<std::uint8_t>, ZipError> finish();

 private:
  struct Written {
    std::string name;
    std::uint16_t flags;
    std::uint16_t method;
    std::uint32_t crc32;
    std::uint32_t compressed_size;
    std::uint32_t uncompressed_size;
    std::uint32_t local_header_offset;
  };
  std::vector<std::uint8_t> out_;
  std::vector<Written> written_;
};

// CRC-32 of `bytes` (zlib's).
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t state = 0);

}  // namespace platform::zip
