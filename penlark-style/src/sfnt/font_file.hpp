#pragma once
// Faces read from font files with pread, never mapped: a file that shrinks
// while it is read gives a failed read, not a SIGBUS. A face is read as a
// standalone in-memory font (face index 0) holding only the tables asked for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/file/file.hpp"
#include "sfnt/font_bytes.hpp"
#include "sfnt/sfnt_face.hpp"

namespace penlark::style {

// Font files above this size are skipped everywhere.
inline constexpr std::uint64_t kMaxFontFileBytes = 256ull << 20;

// Opens a regular file of at most kMaxFontFileBytes.
std::optional<platform::file::ReadOnlyFile> open_font_file(const std::filesystem::path& path);

// Faces in the file (see count_faces); 0 when its header cannot be read.
std::uint32_t count_file_faces(const platform::file::ReadOnlyFile& file);

struct FileFaceDirectory {
  std::uint32_t sfnt_version = 0;
  std::vector<TableRecord> records;  // those that lie inside the file, in stored order
  bool has(std::uint32_t tag) const {
    for (const TableRecord& record : records)
      if (record.tag == tag) return true;
    return false;
  }
};

// The table directory of face `index`; none when it cannot be read.
std::optional<FileFaceDirectory> read_file_face_directory(const platform::file::ReadOnlyFile& file,
                                                          std::uint32_t index);

// Face `index` as a standalone font with the tables whose tags are listed
// (every table when `tags` is empty); tables whose records point outside the
// file are left out. None when the header or directory cannot be read or the
// result would exceed `max_bytes`.
std::optional<FontBytes> read_face_from_file(const platform::file::ReadOnlyFile& file, std::uint32_t index,
                                             std::span<const std::uint32_t> tags,
                                             std::uint64_t max_bytes = kMaxFontFileBytes);

}  // namespace penlark::style
