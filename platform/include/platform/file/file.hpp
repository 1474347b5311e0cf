#pragma once
// Files read and written without surprises: reads are bounded and use read
// and pread only (a file truncated while it is mapped would kill the process
// with SIGBUS, so nothing here maps files); writes go to a temporary file in
// the target's folder, are synced and renamed into place, so a reader sees
// the old file or the new one, never a part of either.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::file {

struct FileError {
  std::string message;  // "{operation} {path}: {reason}"
  int error_number = 0;
  std::string reason;  // the system's message, or what was wrong with the file
};

// A regular file opened read-only (close-on-exec), with its size taken once.
class ReadOnlyFile {
 public:
  // Refuses what is not a regular file (after following links), without
  // waiting on a pipe or a device.
  static std::expected<ReadOnlyFile, FileError> open(const std::filesystem::path& path);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  std::uint64_t size() const { return size_; }
  // Fills `out` from `offset`; false when the file ends before `out` is full
  // or reading fails.
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) const;
  // `length` bytes from `offset`, or an error when they are not all there.
  std::expected<std::vector<std::uint8_t>, FileError> read_range(std::uint64_t offset, std::uint64_t length) const;

 private:
  ReadOnlyFile(int fd, std::uint64_t size, std::string path) : fd_(fd), size_(size), path_(std::move(path)) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string path_;
};

// The whole regular file; refused when it is larger than `max_size` bytes.
std::expected<std::vector<std::uint8_t>, FileError> read_file(const std::filesystem::path& path,
                                                             std::uint64_t max_size);

// Replaces `path` with `bytes`: a new file in the same folder (never
// following a link), written, synced, renamed over `path`, then the folder
// synced. When `path` is a symbolic link the file it leads to is replaced and
// the link stays; a file replaced keeps its permission bits, a new one gets
// 0666 before the umask. On failure `path` is untouched and the temporary
// file is removed.
std::expected<void, FileError> write_file_atomically(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> bytes);

// The same for contents that must stay private, such as a decrypted
// document: the temporary file is created with mode 0600, and the result
// keeps the mode of an existing regular file at `path` only when that grants
// nothing beyond 0600 (0400, 0600); otherwise it is 0600.
std::expected<void, FileError> write_private_file_atomically(const std::filesystem::path& path,
                                                             std::span<const std::uint8_t> bytes);

// Syncs a folder's entries (after a rename into it).
std::expected<void, FileError> sync_directory(const std::filesystem::path& path);

// A new folder `parent`/`prefix` followed by a random suffix, created with
// `mode`; never one that already exists.
std::expected<std::filesystem::path, FileError> make_unique_directory(const std::filesystem::path& parent,
                                                                      std::string_view prefix, unsigned mode = 0700);

// Creates `path` with `bytes`; refused when anything (a link included)
// already stands there. On failure nothing is left behind.
std::expected<void, FileError> create_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                               unsigned mode = 0600);

// A unique new folder next to `near` (its parent, named after it with a
// random suffix), mode 0700; for building a tree that is then renamed into
// place.
std::expected<std::filesystem::path, FileError> make_sibling_temp_directory(const std::filesystem::path& near);

}  // namespace platform::file
