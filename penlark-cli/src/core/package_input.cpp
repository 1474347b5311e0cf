// Bounded reading of an input package file.

#include "core/package_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <fmt/format.h>

#include "opc/agile_encryption.hpp"
#include "penlark-cli/core/writer.hpp"
#include "penlark-ooxml/package/archive_reader.hpp"
#include "platform/cfb/compound_file.hpp"

namespace penlark::cli {
namespace {

// Closes the descriptor on every path out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

constexpr std::size_t kReadChunkBytes = 1 << 16;

}  // namespace

std::expected<std::vector<std::uint8_t>, opc::PackageError> read_package_file_bounded(const std::string& path,
                                                                                       std::uint64_t max_bytes) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(opc::PackageError::io(os_error_text(errno)));
  FileHandle file(fd);

  const std::uint64_t cap = max_bytes + 1;
  std::vector<std::uint8_t> bytes;
  // The size on disk is only a hint for the first reservation; the read
  // itself is what is bounded.
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), cap)));
  }
  while (bytes.size() < cap) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunkBytes, cap - bytes.size()));
    const std::size_t old_size = bytes.size();
    bytes.resize(old_size + want);
    const ssize_t got = ::read(file.get(), bytes.data() + old_size, want);
    if (got < 0) {
      const int error_number = errno;
      bytes.resize(old_size);
      if (error_number == EINTR) continue;
      return std::unexpected(opc::PackageError::io(os_error_text(error_number)));
    }
    bytes.resize(old_size + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return bytes;
}

std::expected<std::unique_ptr<ooxml::DocxPackage>, opc::PackageError> open_docx_package_file_copy(
    const std::string& path) {
  auto bytes = read_package_file_bounded(path, ooxml::docx_package_limits().max_compressed_bytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return ooxml::open_docx_package_bytes(std::move(*bytes));
}

std::expected<std::unique_ptr<ooxml::DocxPackage>, opc::PackageError> open_docx_package_with_password(
    std::span<const std::uint8_t> bytes, const opc::UnpackLimits& limits, const std::optional<std::string>& password) {
  if (bytes.size() > limits.max_compressed_bytes) {
    return std::unexpected(opc::PackageError::unpack_limit_exceeded(
        opc::kArchivePartName,
        fmt::format("compressed package exceeds the limit of {} bytes", limits.max_compressed_bytes)));
  }
  std::vector<std::uint8_t> decrypted;
  if (platform::cfb::has_cfb_signature(bytes)) {
    if (!password) return std::unexpected(opc::PackageError::of(opc::PackageErrorKind::PasswordRequired));
    auto plain = opc::decrypt_package_for_opening(bytes, *password, limits.max_compressed_bytes);
    if (!plain) return std::unexpected(std::move(plain.error()));
    decrypted = std::move(*plain);
    bytes = decrypted;
  }
  auto archive = ooxml::read_docx_archive(bytes, limits);
  if (!archive) return std::unexpected(std::move(archive.error()));
  return ooxml::open_docx_package_from_archive(std::move(*archive));
}

std::expected<std::vector<std::uint8_t>, opc::PackageError> decrypt_docx_package_bytes(
    std::span<const std::uint8_t> bytes, std::string_view password) {
  auto plain = opc::decrypt_agile_encrypted_package(bytes, password);
  if (!plain) return std::unexpected(opc::package_error_of(plain.error()));
  return std::move(*plain);
}

}  // namespace penlark::cli
