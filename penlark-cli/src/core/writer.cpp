// Writers over file descriptors and the fixed-capacity write buffer.

#include "penlark-cli/core/writer.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace penlark::cli {

std::string os_error_text(int error_number) {
  // The GNU strerror_r: thread-safe, returns the text (possibly not `buffer`).
  char buffer[256];
  const char* text = ::strerror_r(error_number, buffer, sizeof buffer);
  return fmt::format("{} (os error {})", text, error_number);
}

WriteResult FileDescriptorWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error_text(errno));
    }
    if (written == 0) return std::unexpected(os_error_text(EIO));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

BufferedCliWriter::BufferedCliWriter(CliWriter& inner, std::size_t capacity)
    : inner_(inner), capacity_(capacity == 0 ? 1 : capacity) {
  buffer_.reserve(capacity_);
}

BufferedCliWriter::~BufferedCliWriter() { (void)drain(); }

WriteResult BufferedCliWriter::drain() {
  if (buffer_.empty()) return {};
  // The buffer is emptied even when the write fails, so a failed chunk is
  // never written twice.
  std::string chunk;
  chunk.swap(buffer_);
  buffer_.reserve(capacity_);
  return inner_.write(chunk);
}

WriteResult BufferedCliWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (buffer_.empty() && bytes.size() >= capacity_) {
      // Large writes bypass the buffer in whole multiples of its capacity.
      const std::size_t direct = bytes.size() - bytes.size() % capacity_;
      if (auto written = inner_.write(bytes.substr(0, direct)); !written) return written;
      bytes.remove_prefix(direct);
      continue;
    }
    const std::size_t room = capacity_ - buffer_.size();
    const std::size_t take = bytes.size() < room ? bytes.size() : room;
    buffer_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (buffer_.size() == capacity_) {
      if (auto drained = drain(); !drained) return drained;
    }
  }
  return {};
}

WriteResult BufferedCliWriter::flush() {
  if (auto drained = drain(); !drained) return drained;
  return inner_.flush();
}

}  // namespace penlark::cli
