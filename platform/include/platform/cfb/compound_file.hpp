#pragma once
// The compound-file (OLE structured storage) reader: a file held in memory is
// cut into its allocation tables, directory and mini stream once, and streams
// are then read from it by name or by path.
//
// Every count and chain read from the file is bounded before it is used: the
// DIFAT walk stops after 1,000,000 sectors, a chain after 10,000,000 sectors,
// and any chain (DIFAT, FAT or mini FAT) that comes back to a sector it has
// already visited ends there, so a damaged or hostile file can neither hang
// the reader nor make it hold more than a few times its own size. The
// allocation table is never kept longer than the file has sectors.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::cfb {

inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
inline constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
inline constexpr std::size_t kDirectoryEntryBytes = 128;
inline constexpr std::size_t kMiniSectorBytes = 64;
inline constexpr std::uint64_t kMaxChainSectors = 10'000'000;
inline constexpr std::uint64_t kMaxDifatSectors = 1'000'000;

// True when the input has at least 8 bytes and begins with D0 CF 11 E0 A1 B1
// 1A E1 (an encrypted Office package and a legacy binary document alike).
bool has_cfb_signature(std::span<const std::uint8_t> bytes);

// A compound file cut into its tables. It borrows the input bytes and must
// not outlive them.
struct CompoundContainer {
  std::vector<std::uint32_t> fat;       // in DIFAT order
  std::vector<std::uint32_t> mini_fat;  // empty when the file has none
  std::vector<std::uint8_t> mini_stream;
  std::vector<std::uint8_t> directory;  // 128-byte entries
  std::span<const std::uint8_t> input;
  std::uint32_t sector_size = 512;  // 512 or 4096
  std::uint32_t mini_stream_cutoff = 4096;
};

// None for an input under 512 bytes, without the signature, with a sector
// shift other than 9 or 12, with a DIFAT or FAT sector outside the input,
// with an empty FAT, or with a directory shorter than one entry.
std::optional<CompoundContainer> read_compound_file(std::span<const std::uint8_t> bytes);

enum class ObjectType : std::uint8_t { Empty = 0, Storage = 1, Stream = 2, Root = 5 };

// One 128-byte directory entry as stored.
struct DirectoryEntry {
  std::string name;             // UTF-8, see decode_directory_entry_name
  std::uint16_t name_length = 0;  // in bytes, the terminating NUL included
  std::uint8_t object_type = 0;
  std::uint32_t left_sibling = kNoEntry;
  std::uint32_t right_sibling = kNoEntry;
  std::uint32_t child = kNoEntry;
  std::uint32_t start_sector = kEndOfChain;
  std::uint64_t size = 0;
};

std::size_t directory_entry_count(const CompoundContainer& container);
// None past the last entry.
std::optional<DirectoryEntry> directory_entry(const CompoundContainer& container, std::uint32_t index);

// The name of a directory entry from its 64 name bytes and recorded length:
// the first (length rounded down to even, less 2) bytes as UTF-16LE code
// units, every surrogate code unit dropped. Empty for a length outside 2..64.
std::string decode_directory_entry_name(std::span<const std::uint8_t> name_bytes, std::uint16_t name_length);

// The bytes of an entry's stream: from the mini stream when the low 32 bits
// of its size are below the cutoff, else from its sector chain; cut to the
// recorded size, or shorter when the chain ends early.
std::vector<std::uint8_t> read_entry_stream(const CompoundContainer& container, const DirectoryEntry& entry);

// The stream of the first stream entry, in directory order, whose decoded
// name equals `name` exactly; none when there is no such entry. Entries with
// a name length outside 2..64 are skipped.
std::optional<std::vector<std::uint8_t>> read_compound_stream(const CompoundContainer& container,
                                                              std::string_view name);

// Failures of the directory tree walk.
struct CompoundError {
  std::string message;
};

enum class EntryKind : std::uint8_t { Root = 0, Storage = 1, Stream = 2 };

struct CompoundEntryInfo {
  std::string path;  // "/" for the root, else "/" joined names from the root
  EntryKind kind = EntryKind::Stream;
  std::uint64_t size = 0;  // stream length; 0 for storages and the root
  std::uint32_t index = 0;  // directory entry index
};

// Every storage and stream reachable from the root through the sibling trees
// and child links, the root first, then in walk order. Fails when a link
// points outside the directory or to an entry already reached (a cycle or a
// shared subtree), or when a reachable entry is neither storage nor stream.
std::expected<std::vector<CompoundEntryInfo>, CompoundError> list_compound_entries(const CompoundContainer& container);

// The stream at an absolute "/"-separated path, names compared without
// regard to ASCII case. Fails when the walk fails or no stream has the path.
std::expected<std::vector<std::uint8_t>, CompoundError> read_compound_stream_at_path(
    const CompoundContainer& container, std::string_view path);

}  // namespace platform::cfb
