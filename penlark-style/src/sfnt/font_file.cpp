#include "sfnt/font_file.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "sfnt/sfnt_face.hpp"
#include "sfnt/sfnt_writer.hpp"

namespace penlark::style {

std::optional<platform::file::ReadOnlyFile> open_font_file(const std::filesystem::path& path) {
  auto file = platform::file::ReadOnlyFile::open(path);
  if (!file || file->size() > kMaxFontFileBytes) return std::nullopt;
  return std::move(*file);
}

std::uint32_t count_file_faces(const platform::file::ReadOnlyFile& file) {
  std::array<std::uint8_t, 12> header{};
  if (!file.read_at(0, header)) return 0;
  if (u32_at(header, 0) != kTagTtcf) return 1;
  const std::uint64_t room = (file.size() - 12) / 4;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(u32_at(header, 8), room));
}

std::optional<FileFaceDirectory> read_file_face_directory(const platform::file::ReadOnlyFile& file,
                                                          std::uint32_t index) {
  std::array<std::uint8_t, 12> header{};
  if (!file.read_at(0, header)) return std::nullopt;
  std::uint64_t directory = 0;
  if (u32_at(header, 0) == kTagTtcf) {
    if (index >= count_file_faces(file)) return std::nullopt;
    std::array<std::uint8_t, 4> offset{};
    if (!file.read_at(12 + 4 * std::uint64_t{index}, offset)) return std::nullopt;
    directory = u32_at(offset, 0);
    if (!file.read_at(directory, header)) return std::nullopt;
  } else if (index != 0) {
    return std::nullopt;
  }
  const std::uint16_t count = u16_at(header, 4);
  std::vector<std::uint8_t> raw(16 * std::size_t{count});
  if (!file.read_at(directory + 12, raw)) return std::nullopt;
  FileFaceDirectory out;
  out.sfnt_version = u32_at(header, 0);
  out.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TableRecord record{u32_at(raw, 16 * i), u32_at(raw, 16 * i + 4), u32_at(raw, 16 * i + 8),
                             u32_at(raw, 16 * i + 12)};
    if (std::uint64_t{record.offset} + record.length <= file.size()) out.records.push_back(record);
  }
  return out;
}

std::optional<FontBytes> read_face_from_file(const platform::file::ReadOnlyFile& file, std::uint32_t index,
                                             std::span<const std::uint32_t> tags, std::uint64_t max_bytes) {
  const auto directory = read_file_face_directory(file, index);
  if (!directory) return std::nullopt;
  auto bytes = assemble_standalone_face(
      directory->sfnt_version, directory->records,
      [&](std::uint64_t offset, std::uint32_t length, std::span<std::uint8_t> out) {
        return file.read_at(offset, out.first(length));
      },
      [&](std::uint32_t tag) { return tags.empty() || std::find(tags.begin(), tags.end(), tag) != tags.end(); },
      max_bytes);
  if (!bytes) return std::nullopt;
  return FontBytes::adopt(std::move(*bytes));
}

}  // namespace penlark::style
