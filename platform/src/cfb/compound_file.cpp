// Compound-file header, DIFAT, FAT, mini FAT and chains.

#include "platform/cfb/compound_file.hpp"

#include <algorithm>

#include "cfb/chains.hpp"
#include "platform/text/byte_order.hpp"

namespace platform::cfb {
namespace {

using text::load_u32_le;

constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kHeaderDifatOffset = 76;

bool is_chain_value(std::uint32_t value) { return value < kEndOfChain; }

// Visited marks over sector numbers, sized lazily to the largest one seen.
class VisitedSectors {
 public:
  explicit VisitedSectors(std::size_t count) : marks_(count, false) {}
  // False when the sector was already marked.
  bool mark(std::uint32_t sector) {
    if (sector >= marks_.size()) marks_.resize(std::size_t{sector} + 1, false);
    if (marks_[sector]) return false;
    marks_[sector] = true;
    return true;
  }

 private:
  std::vector<bool> marks_;
};

// The byte offset of sector `n` when the whole sector lies inside the input.
std::optional<std::size_t> sector_offset(std::span<const std::uint8_t> input, std::uint32_t sector_size,
                                         std::uint32_t n) {
  const std::uint64_t offset = (std::uint64_t{n} + 1) * sector_size;
  if (offset > input.size() || input.size() - offset < sector_size) return std::nullopt;
  return static_cast<std::size_t>(offset);
}

// Sectors that a table needs to describe every sector of the input; entries
// past that could only name sectors beyond the end, which read as nothing.
std::size_t useful_fat_entries(std::size_t input_size, std::uint32_t sector_size) {
  const std::size_t sectors = input_size / sector_size;
  const std::size_t per_sector = sector_size / 4;
  return (sectors + per_sector - 1) / per_sector * per_sector;
}

// The header's 109 entries, then the DIFAT chain.
std::optional<std::vector<std::uint32_t>> read_difat(std::span<const std::uint8_t> input, std::uint32_t sector_size) {
  std::vector<std::uint32_t> difat;
  difat.reserve(kHeaderDifatEntries);
  for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) difat.push_back(load_u32_le(input, kHeaderDifatOffset + 4 * i));

  std::uint32_t next = load_u32_le(input, 68);
  if (!is_chain_value(next)) return difat;
  const std::uint32_t declared_sectors = load_u32_le(input, 72);
  const std::uint64_t product = std::uint64_t{declared_sectors} * (sector_size / 4);
  const std::uint64_t entry_limit = product > 0xFFFFFFFFu ? UINT64_MAX : product + 110;
  const std::size_t per_sector = sector_size / 4 - 1;
  VisitedSectors visited(input.size() / sector_size);
  std::uint64_t sectors_read = 0;
  while (true) {
    const auto offset = sector_offset(input, sector_size, next);
    if (!offset) return std::nullopt;
    if (!visited.mark(next)) break;  // a cycle: what it would repeat is already in
    for (std::size_t i = 0; i < per_sector; ++i) difat.push_back(load_u32_le(input, *offset + 4 * i));
    next = load_u32_le(input, *offset + 4 * per_sector);
    ++sectors_read;
    if (!is_chain_value(next) || difat.size() > entry_limit || sectors_read >= kMaxDifatSectors) break;
  }
  return difat;
}

}  // namespace

bool has_cfb_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

namespace detail {

std::vector<std::uint8_t> read_sector_chain(const CompoundContainer& container, std::uint32_t start,
                                            std::uint64_t max_bytes) {
  std::vector<std::uint8_t> out;
  const auto& fat = container.fat;
  if (!is_chain_value(start) || start >= fat.size()) return out;
  const std::uint32_t size = container.sector_size;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(max_bytes, container.input.size())));
  VisitedSectors visited(fat.size());
  std::uint32_t current = start;
  for (std::uint64_t count = 0; count < kMaxChainSectors && out.size() < max_bytes; ++count) {
    const auto offset = sector_offset(container.input, size, current);
    if (!offset || !visited.mark(current)) break;
    out.insert(out.end(), container.input.begin() + *offset, container.input.begin() + *offset + size);
    const std::uint32_t next = fat[current];
    if (!is_chain_value(next) || next >= fat.size()) break;
    current = next;
  }
  return out;
}

std::vector<std::uint8_t> read_mini_chain(const CompoundContainer& container, std::uint32_t start,
                                          std::uint64_t max_bytes) {
  std::vector<std::uint8_t> out;
  const auto& mini_fat = container.mini_fat;
  const auto& stream = container.mini_stream;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(max_bytes, stream.size())));
  VisitedSectors visited(mini_fat.size());
  std::uint32_t current = start;
  for (std::uint64_t count = 0; count < kMaxChainSectors && out.size() < max_bytes; ++count) {
    if (current > 0xFFFFFFFDu || current >= mini_fat.size()) break;
    const std::uint64_t offset = std::uint64_t{current} * kMiniSectorBytes;
    if (offset > stream.size() || stream.size() - offset < kMiniSectorBytes) break;
    if (!visited.mark(current)) break;
    out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(offset),
               stream.begin() + static_cast<std::ptrdiff_t>(offset + kMiniSectorBytes));
    current = mini_fat[current];
  }
  return out;
}

}  // namespace detail

std::optional<CompoundContainer> read_compound_file(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes || !has_cfb_signature(bytes)) return std::nullopt;
  const unsigned shift = text::load_u16_le(bytes, 30) & 0x3F;
  if (shift != 9 && shift != 12) return std::nullopt;

  CompoundContainer container;
  container.input = bytes;
  container.sector_size = 1u << shift;
  container.mini_stream_cutoff = load_u32_le(bytes, 56);
  const std::uint32_t sector_size = container.sector_size;

  auto difat = read_difat(bytes, sector_size);
  if (!difat) return std::nullopt;
  const std::size_t fat_cap = useful_fat_entries(bytes.size(), sector_size);
  for (const std::uint32_t sector : *difat) {
    if (!is_chain_value(sector)) continue;
    const auto offset = sector_offset(bytes, sector_size, sector);
    if (!offset) return std::nullopt;
    if (container.fat.size() >= fat_cap) continue;
    for (std::size_t i = 0; i < sector_size / 4; ++i) container.fat.push_back(load_u32_le(bytes, *offset + 4 * i));
  }
  if (container.fat.empty()) return std::nullopt;

  container.directory = detail::read_sector_chain(container, load_u32_le(bytes, 48), UINT64_MAX);
  if (container.directory.size() < kDirectoryEntryBytes) return std::nullopt;

  const std::uint32_t mini_fat_start = load_u32_le(bytes, 60);
  if (load_u32_le(bytes, 64) != 0 && is_chain_value(mini_fat_start) && mini_fat_start < container.fat.size()) {
    const auto table = detail::read_sector_chain(container, mini_fat_start, UINT64_MAX);
    container.mini_fat.reserve(table.size() / 4);
    for (std::size_t pos = 0; pos + 4 <= table.size(); pos += 4) container.mini_fat.push_back(load_u32_le(table, pos));
  }

  const std::uint32_t root_start = load_u32_le(container.directory, 116);
  const std::uint64_t root_size = text::load_u64_le(container.directory, 120);
  container.mini_stream = detail::read_sector_chain(container, root_start, root_size);
  if (container.mini_stream.size() > root_size) container.mini_stream.resize(static_cast<std::size_t>(root_size));
  return container;
}

}  // namespace platform::cfb
