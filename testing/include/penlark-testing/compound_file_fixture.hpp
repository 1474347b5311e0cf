#pragma once
// Compound files built in tests: honest files with streams and storages laid
// out contiguously (FAT, DIFAT, directory, mini FAT, mini stream, then each
// large stream), with the offsets a test needs to patch hostile shapes in.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::fixtures {

struct CfbStream {
  std::string path;  // "Name" or "Storage/Name", storages created as needed
  std::vector<std::uint8_t> bytes;
};

struct CfbOptions {
  unsigned sector_shift = 9;  // 9 or 12
  std::uint32_t mini_stream_cutoff = 4096;
};

struct BuiltCfb {
  std::vector<std::uint8_t> bytes;
  std::uint32_t sector_size = 512;
  std::uint32_t fat_sectors = 0;
  std::uint32_t difat_sectors = 0;
  std::uint32_t first_directory_sector = 0;
  std::uint32_t first_mini_fat_sector = 0xFFFFFFFEu;
  std::size_t directory_offset = 0;  // byte offset of directory entry 0
  std::vector<std::uint32_t> entry_index;  // directory index of each stream, in input order
  std::vector<std::uint32_t> first_sector;  // first (mini) sector of each stream

  std::size_t entry_offset(std::uint32_t index) const { return directory_offset + std::size_t{index} * 128; }
  std::size_t sector_offset(std::uint32_t sector) const { return (std::size_t{sector} + 1) * sector_size; }
  // FAT sectors are the first ones, so entry n sits at a fixed place.
  std::size_t fat_entry_offset(std::uint32_t n) const { return sector_size + std::size_t{n} * 4; }
};

inline void put_u16(std::vector<std::uint8_t>& out, std::size_t pos, std::uint16_t v) {
  out[pos] = static_cast<std::uint8_t>(v);
  out[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_u32(std::vector<std::uint8_t>& out, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void put_u64(std::vector<std::uint8_t>& out, std::size_t pos, std::uint64_t v) {
  put_u32(out, pos, static_cast<std::uint32_t>(v));
  put_u32(out, pos + 4, static_cast<std::uint32_t>(v >> 32));
}

inline BuiltCfb build_compound_file(std::span<const CfbStream> streams, CfbOptions options = {}) {
  constexpr std::uint32_t kEnd = 0xFFFFFFFEu, kFree = 0xFFFFFFFFu, kNone = 0xFFFFFFFFu;
  BuiltCfb built;
  const std::uint32_t ss = 1u << options.sector_shift;
  built.sector_size = ss;

  // Directory: root, then storages and streams in order of first mention.
  struct Entry {
    std::string name;
    std::uint8_t type;
    std::uint32_t parent;
    std::vector<std::uint32_t> children;
    std::uint32_t start = kEnd;
    std::uint64_t size = 0;
  };
  std::vector<Entry> entries{{"Root Entry", 5, kNone, {}}};
  std::map<std::string, std::uint32_t> storages{{"", 0}};
  for (const CfbStream& stream : streams) {
    std::uint32_t parent = 0;
    std::string prefix;
    std::string_view rest = stream.path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1)) {
      prefix += std::string(rest.substr(0, slash)) + "/";
      auto [it, fresh] = storages.emplace(prefix, static_cast<std::uint32_t>(entries.size()));
      if (fresh) {
        entries.push_back({std::string(rest.substr(0, slash)), 1, parent, {}});
        entries[parent].children.push_back(it->second);
      }
      parent = it->second;
    }
    built.entry_index.push_back(static_cast<std::uint32_t>(entries.size()));
    entries.push_back({std::string(rest), 2, parent, {}});
    entries[parent].children.push_back(built.entry_index.back());
  }

  // Sizes in sectors.
  auto sectors_for = [ss](std::size_t bytes) { return static_cast<std::uint32_t>((bytes + ss - 1) / ss); };
  std::uint32_t mini_sectors = 0;
  std::uint32_t big_sectors = 0;
  for (const CfbStream& stream : streams) {
    if (stream.bytes.size() < options.mini_stream_cutoff) {
      mini_sectors += static_cast<std::uint32_t>((stream.bytes.size() + 63) / 64);
    } else {
      big_sectors += sectors_for(stream.bytes.size());
    }
  }
  const std::uint32_t dir_sectors = sectors_for(entries.size() * 128);
  const std::uint32_t mini_fat_sectors = sectors_for(std::size_t{mini_sectors} * 4);
  const std::uint32_t mini_stream_sectors = sectors_for(std::size_t{mini_sectors} * 64);
  const std::uint32_t other = dir_sectors + mini_fat_sectors + mini_stream_sectors + big_sectors;
  std::uint32_t fat = 1, difat = 0;
  while (true) {
    const std::uint32_t need_difat = fat > 109 ? (fat - 109 + ss / 4 - 2) / (ss / 4 - 1) : 0;
    const std::uint32_t total = other + fat + need_difat;
    if (std::uint64_t{fat} * (ss / 4) >= total && need_difat == difat) break;
    if (std::uint64_t{fat} * (ss / 4) < total) ++fat;
    difat = need_difat;
  }
  built.fat_sectors = fat;
  built.difat_sectors = difat;
  const std::uint32_t total = other + fat + difat;
  built.bytes.assign((std::size_t{total} + 1) * ss, 0);
  auto& out = built.bytes;

  std::vector<std::uint32_t> table(std::size_t{fat} * (ss / 4), kFree);
  std::uint32_t next = 0;
  for (std::uint32_t i = 0; i < fat; ++i) table[next++] = 0xFFFFFFFDu;
  const std::uint32_t first_difat = next;
  for (std::uint32_t i = 0; i < difat; ++i) table[next++] = 0xFFFFFFFCu;
  auto chain = [&](std::uint32_t count) {
    if (count == 0) return kEnd;
    const std::uint32_t first = next;
    for (std::uint32_t i = 0; i < count; ++i, ++next) table[next] = i + 1 == count ? kEnd : next + 1;
    return first;
  };
  built.first_directory_sector = chain(dir_sectors);
  built.directory_offset = built.sector_offset(built.first_directory_sector);
  const std::uint32_t mini_fat_start = chain(mini_fat_sectors);
  built.first_mini_fat_sector = mini_fat_start;
  const std::uint32_t mini_stream_start = chain(mini_stream_sectors);

  // Stream contents.
  std::vector<std::uint32_t> mini_fat;
  std::vector<std::uint8_t> mini_stream;
  for (std::size_t s = 0; s < streams.size(); ++s) {
    const auto& bytes = streams[s].bytes;
    Entry& entry = entries[built.entry_index[s]];
    entry.size = bytes.size();
    if (bytes.empty()) {
      built.first_sector.push_back(kEnd);
      continue;
    }
    if (bytes.size() < options.mini_stream_cutoff) {
      const auto first = static_cast<std::uint32_t>(mini_fat.size());
      const auto count = static_cast<std::uint32_t>((bytes.size() + 63) / 64);
      for (std::uint32_t i = 0; i < count; ++i) mini_fat.push_back(i + 1 == count ? kEnd : first + i + 1);
      mini_stream.insert(mini_stream.end(), bytes.begin(), bytes.end());
      mini_stream.resize(std::size_t{count + first} * 64, 0);
      entry.start = first;
    } else {
      entry.start = chain(sectors_for(bytes.size()));
      std::memcpy(out.data() + built.sector_offset(entry.start), bytes.data(), bytes.size());
    }
    built.first_sector.push_back(entry.start);
  }
  if (!mini_stream.empty()) {
    std::memcpy(out.data() + built.sector_offset(mini_stream_start), mini_stream.data(), mini_stream.size());
    for (std::size_t i = 0; i < mini_fat.size(); ++i) put_u32(out, built.sector_offset(mini_fat_start) + 4 * i, mini_fat[i]);
    for (std::size_t i = mini_fat.size(); i < std::size_t{mini_fat_sectors} * ss / 4; ++i) {
      put_u32(out, built.sector_offset(mini_fat_start) + 4 * i, kFree);
    }
    entries[0].start = mini_stream_start;
    entries[0].size = mini_stream.size();
  }

  // Directory records; each storage's children hang off its child link as a
  // chain of right siblings.
  for (std::size_t i = 0; i < std::size_t{dir_sectors} * ss / 128; ++i) {
    const std::size_t at = built.entry_offset(static_cast<std::uint32_t>(i));
    put_u32(out, at + 68, kNone);
    put_u32(out, at + 72, kNone);
    put_u32(out, at + 76, kNone);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    const std::size_t at = built.entry_offset(static_cast<std::uint32_t>(i));
    for (std::size_t c = 0; c < entry.name.size() && c < 31; ++c) {
      put_u16(out, at + 2 * c, static_cast<unsigned char>(entry.name[c]));
    }
    put_u16(out, at + 64, static_cast<std::uint16_t>((std::min<std::size_t>(entry.name.size(), 31) + 1) * 2));
    out[at + 66] = entry.type;
    out[at + 67] = 1;  // black
    if (!entry.children.empty()) put_u32(out, at + 76, entry.children.front());
    for (std::size_t c = 0; c + 1 < entry.children.size(); ++c) {
      put_u32(out, built.entry_offset(entry.children[c]) + 72, entry.children[c + 1]);
    }
    put_u32(out, at + 116, entry.start);
    put_u64(out, at + 120, entry.size);
  }

  // FAT and DIFAT.
  for (std::uint32_t i = 0; i < table.size(); ++i) put_u32(out, built.fat_entry_offset(i), table[i]);
  for (std::uint32_t i = 0; i < 109; ++i) put_u32(out, 76 + 4 * i, i < fat ? i : kFree);
  for (std::uint32_t d = 0; d < difat; ++d) {
    const std::size_t at = built.sector_offset(first_difat + d);
    for (std::uint32_t e = 0; e < ss / 4 - 1; ++e) {
      const std::uint32_t fat_index = 109 + d * (ss / 4 - 1) + e;
      put_u32(out, at + 4 * e, fat_index < fat ? fat_index : kFree);
    }
    put_u32(out, at + ss - 4, d + 1 == difat ? kEnd : first_difat + d + 1);
  }

  // Header.
  static constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(out.data(), kSignature, 8);
  put_u16(out, 24, 0x3E);
  put_u16(out, 26, options.sector_shift == 12 ? 4 : 3);
  put_u16(out, 28, 0xFFFE);
  put_u16(out, 30, static_cast<std::uint16_t>(options.sector_shift));
  put_u16(out, 32, 6);
  put_u32(out, 40, options.sector_shift == 12 ? dir_sectors : 0);
  put_u32(out, 44, fat);
  put_u32(out, 48, built.first_directory_sector);
  put_u32(out, 56, options.mini_stream_cutoff);
  put_u32(out, 60, mini_fat_sectors ? mini_fat_start : kEnd);
  put_u32(out, 64, mini_fat_sectors);
  put_u32(out, 68, difat ? first_difat : kEnd);
  put_u32(out, 72, difat);
  return built;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace penlark::fixtures
