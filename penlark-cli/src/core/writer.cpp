// Writers over file descriptors and the fixed-capacity write buffer.

#include "penlark-cli/core/writer.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text/utf8.hpp"

namespace penlark::cli {

std::string printable_message_line(std::string_view message) {
  const std::string text = platform::text::decode_utf8_lossy(platform::text::as_bytes(message));
  std::string line;
  line.reserve(std::min(text.size(), kMessageLineMaxBytes) + 8);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const char32_t c = platform::text::next_scalar(text, at);
    std::string piece;
    if (c == '\n') {
      piece = "\\n";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      piece = fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    }
    const std::size_t length = piece.empty() ? at - start : piece.size();
    if (line.size() + length > kMessageLineMaxBytes) {
      line += "...";
      break;
    }
    if (piece.empty()) {
      line.append(text, start, at - start);
    } else {
      line += piece;
    }
  }
  return line;
}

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
