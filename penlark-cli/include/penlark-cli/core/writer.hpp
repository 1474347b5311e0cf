#pragma once
// The byte sinks a command writes to: the output writer and the error writer.
// Commands ignore the outcome of their writes unless their contract says
// otherwise; a failure is still reported here, with the operating system's
// text, for the few that stream a result and must say when it did not finish.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace penlark::cli {

// The text of a failed write or flush.
using WriteResult = std::expected<void, std::string>;

class CliWriter {
 public:
  virtual ~CliWriter() = default;
  // Writes all of `bytes`, or fails.
  virtual WriteResult write(std::string_view bytes) = 0;
  virtual WriteResult flush() { return {}; }
};

// Longest message a command writes as one line, in bytes before the ellipsis.
inline constexpr std::size_t kMessageLineMaxBytes = 4096;

// A message as one safe line: bytes that are not UTF-8 become U+FFFD, control
// characters (C0, DEL, C1) are spelled as \n, \t, \r or \u{hex}, and a text
// longer than kMessageLineMaxBytes is cut at a character boundary and ends
// in "...". Messages quote input (names, values, paths); this keeps a
// hostile file from writing terminal controls or megabytes to the error
// stream.
std::string printable_message_line(std::string_view message);

// Writes `line` and a line feed in one write, ignoring the outcome: the
// output of a command, as it was rendered.
inline void write_line(CliWriter& writer, std::string line) {
  line.push_back('\n');
  (void)writer.write(line);
}

// Writes a message to the error writer: `printable_message_line(message)`
// and a line feed in one write, ignoring the outcome.
inline void write_error_line(CliWriter& writer, std::string_view message) {
  write_line(writer, printable_message_line(message));
}

// Writes to a file descriptor (standard output or error), retrying short and
// interrupted writes. The descriptor stays open.
class FileDescriptorWriter final : public CliWriter {
 public:
  explicit FileDescriptorWriter(int fd) : fd_(fd) {}
  WriteResult write(std::string_view bytes) override;

 private:
  int fd_;
};

// Collects everything written, for hosts that run a command in process.
class BufferWriter final : public CliWriter {
 public:
  WriteResult write(std::string_view bytes) override {
    bytes_.append(bytes);
    return {};
  }
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Gathers writes in a buffer of fixed capacity and hands them to `inner` in
// full buffers. `flush` empties the buffer into `inner` and flushes `inner`.
// Whatever is still buffered when the writer is released is written then,
// and the outcome of that write is dropped.
class BufferedCliWriter final : public CliWriter {
 public:
  BufferedCliWriter(CliWriter& inner, std::size_t capacity);
  ~BufferedCliWriter() override;
  BufferedCliWriter(const BufferedCliWriter&) = delete;
  BufferedCliWriter& operator=(const BufferedCliWriter&) = delete;

  WriteResult write(std::string_view bytes) override;
  WriteResult flush() override;

 private:
  WriteResult drain();
  CliWriter& inner_;
  std::string buffer_;
  std::size_t capacity_;
};

// "<description> (os error <number>)" for an errno value.
std::string os_error_text(int error_number);

}  // namespace penlark::cli
