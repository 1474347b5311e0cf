#include "platform/file/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

namespace platform::file {
namespace {

FileError error_of(std::string_view operation, const std::filesystem::path& path, int error_number,
                   std::string reason = {}) {
  if (reason.empty()) reason = std::strerror(error_number);
  return {std::string(operation) + " " + path.string() + ": " + reason, error_number, std::move(reason)};
}

// Symbolic links followed at most this many times, as the kernel does.
constexpr int kMaxLinkHops = 40;

// `path` with every symbolic link at its end followed; the last target need
// not exist.
std::expected<std::filesystem::path, FileError> follow_links(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return current;
      return std::unexpected(error_of("stat", current, errno));
    }
    if (!S_ISLNK(st.st_mode)) return current;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) return std::unexpected(error_of("readlink", current, ec.value()));
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::unexpected(error_of("resolve", path, ELOOP));
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

std::string random_suffix() {
  static std::atomic<std::uint64_t> counter{0};
  std::random_device device;
  const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                              (static_cast<std::uint64_t>(::getpid()) << 16) ^ counter.fetch_add(1);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) out.push_back(kDigits[(value >> (4 * i)) & 0xF]);
  return out;
}

}  // namespace

std::expected<ReadOnlyFile, FileError> ReadOnlyFile::open(const std::filesystem::path& path) {
  int fd;
  do {
    // Non-blocking, so that a pipe without a writer is refused, not waited on.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(error_of("open", path, errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int saved = errno;
    ::close(fd);
    return std::unexpected(error_of("stat", path, saved));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) return std::unexpected(error_of("open", path, EISDIR));
    return std::unexpected(error_of("open", path, EINVAL, "not a regular file"));
  }
  return ReadOnlyFile(fd, static_cast<std::uint64_t>(st.st_size), path.string());
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    path_ = std::move(other.path_);
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
  while (!out.empty()) {
    const ssize_t n = ::pread(fd_, out.data(), out.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    out = out.subspan(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

std::expected<std::vector<std::uint8_t>, FileError> ReadOnlyFile::read_range(std::uint64_t offset,
                                                                           std::uint64_t length) const {
  if (offset > size_ || length > size_ - offset) return std::unexpected(error_of("read", path_, EIO));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
  if (!read_at(offset, out)) return std::unexpected(error_of("read", path_, errno != 0 ? errno : EIO));
  return out;
}

std::expected<std::vector<std::uint8_t>, FileError> read_file(const std::filesystem::path& path,
                                                             std::uint64_t max_size) {
  auto file = ReadOnlyFile::open(path);
  if (!file) return std::unexpected(std::move(file.error()));
  if (file->size() > max_size) return std::unexpected(error_of("read", path, EFBIG));
  // The size may change under us: read what was announced and no more.
  return file->read_range(0, file->size());
}

std::expected<void, FileError> sync_directory(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(error_of("open", path, errno));
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  const int saved = errno;
  ::close(fd);
  if (!ok) return std::unexpected(error_of("sync", path, saved));
  return {};
}

namespace {

// The temporary file is created with `mode`; `final_mode`, when given, is
// set on it before the rename.
std::expected<void, FileError> write_through_temporary(const std::filesystem::path& path,
                                                       std::span<const std::uint8_t> bytes, mode_t mode,
                                                       std::optional<mode_t> final_mode) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".tmp-" + random_suffix());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return std::unexpected(error_of("create", temp, errno));
  }
  if (fd < 0) return std::unexpected(error_of("create", temp, EEXIST));
  auto fail = [&](std::string_view operation) {
    const int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(error_of(operation, temp, saved));
  };
  if (final_mode && ::fchmod(fd, *final_mode) != 0) return fail("chmod");
  if (!write_all(fd, bytes)) return fail("write");
  if (::fsync(fd) != 0) return fail("sync");
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    return std::unexpected(error_of("close", temp, saved));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    return std::unexpected(error_of("rename", path, saved));
  }
  return sync_directory(folder);
}

}  // namespace

std::expected<void, FileError> write_file_atomically(const std::filesystem::path& requested,
                                                     std::span<const std::uint8_t> bytes) {
  auto path = follow_links(requested);
  if (!path) return std::unexpected(std::move(path.error()));
  std::optional<mode_t> kept_mode;
  if (struct stat st {}; ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode)) kept_mode = st.st_mode & 07777;
  return write_through_temporary(*path, bytes, 0666, kept_mode);
}

std::expected<void, FileError> write_private_file_atomically(const std::filesystem::path& path,
                                                             std::span<const std::uint8_t> bytes) {
  std::optional<mode_t> kept;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777 & ~mode_t{0600}) == 0) {
    kept = info.st_mode & 07777;
  }
  return write_through_temporary(path, bytes, 0600, kept.value_or(0600));
}

std::expected<std::filesystem::path, FileError> make_unique_directory(const std::filesystem::path& parent,
                                                                      std::string_view prefix, unsigned mode) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path candidate = parent / (std::string(prefix) + random_suffix());
    if (::mkdir(candidate.c_str(), static_cast<mode_t>(mode)) == 0) return candidate;
    if (errno != EEXIST) return std::unexpected(error_of("create", candidate, errno));
  }
  return std::unexpected(error_of("create", parent / std::string(prefix), EEXIST));
}

std::expected<void, FileError> create_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                               unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(error_of("create", path, errno));
  const bool written = write_all(fd, bytes);
  const int saved = errno;
  if (::close(fd) != 0 || !written) {
    const int error_number = written ? errno : saved;
    ::unlink(path.c_str());
    return std::unexpected(error_of(written ? "close" : "write", path, error_number));
  }
  return {};
}

std::expected<std::filesystem::path, FileError> make_sibling_temp_directory(const std::filesystem::path& near) {
  const std::filesystem::path folder = near.has_parent_path() ? near.parent_path() : std::filesystem::path(".");
  return make_unique_directory(folder, "." + near.filename().string() + ".tmp-");
}

}  // namespace platform::file
