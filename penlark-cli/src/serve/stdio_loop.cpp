// The JSON-lines loop over a file descriptor.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/cli_text.hpp"
#include "penlark-cli/serve/session.hpp"
#include "platform/text/utf8.hpp"
#include "serve/serve_command.hpp"

namespace penlark::cli {
namespace {

// Splits the input into lines at line feeds, reading in blocks.
class LineReader {
 public:
  enum class Status { Line, Oversized, End, Error };

  explicit LineReader(int fd) : fd_(fd), buffer_(kBlockBytes) {}

  // The next line without its line feed (and a carriage return before it).
  // A line over the limit is read to its end and reported as Oversized.
  Status next(std::string& line) {
    line.clear();
    bool oversized = false;
    bool started = false;
    while (true) {
      if (position_ == end_) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0) {
          if (errno == EINTR) continue;
          error_number_ = errno;
          return Status::Error;
        }
        if (got == 0) {
          if (!started) return Status::End;
          return oversized || line.size() > kMaxRequestLineBytes ? Status::Oversized : Status::Line;
        }
        position_ = 0;
        end_ = static_cast<std::size_t>(got);
      }
      started = true;
      const char* begin = buffer_.data() + position_;
      const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', end_ - position_));
      const std::size_t take = feed ? static_cast<std::size_t>(feed - begin) : end_ - position_;
      if (!oversized && line.size() + take > kMaxRequestLineBytes + 1) {
        oversized = true;
        line.clear();
        line.shrink_to_fit();
      }
      if (!oversized) line.append(begin, take);
      position_ += take;
      if (feed) {
        ++position_;
        if (!oversized && !line.empty() && line.back() == '\r') line.pop_back();
        if (!oversized && line.size() > kMaxRequestLineBytes) oversized = true;
        return oversized ? Status::Oversized : Status::Line;
      }
    }
  }

  int error_number() const { return error_number_; }

 private:
  static constexpr std::size_t kBlockBytes = 1 << 16;
  int fd_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  int error_number_ = 0;
};

void write_reply(CliWriter& out, std::string line) {
  line.push_back('\n');
  (void)out.write(line);
  (void)out.flush();
}

}  // namespace

bool run_stdio_session(int input_fd, CliWriter& out, CliWriter& err) {
  DocumentSession session;
  session.diagnostics = &err;
  write_reply(out, platform::json::to_compact(build_session_ready_descriptor(kStdioSessionKind)));

  LineReader reader(input_fd);
  std::string line;
  while (true) {
    const LineReader::Status status = reader.next(line);
    if (status == LineReader::Status::End) return false;
    if (status == LineReader::Status::Error) {
      write_error_line(err, "session stdin read error: " + os_error_text(reader.error_number()));
      (void)err.flush();
      return true;
    }
    if (status == LineReader::Status::Oversized) {
      // Answered as a request that is not a JSON object.
      write_reply(out, execute_session_request(session, ""));
      continue;
    }
    if (!text::is_utf8(line)) {
      write_error_line(err, "session stdin read error: stream did not contain valid UTF-8");
      (void)err.flush();
      return true;
    }
    if (text::trim_white_space(line).empty()) continue;
    DispatchResult result = dispatch_session_command(session, line);
    write_reply(out, serialize_dispatch_result(result));
    if (result.shutdown) return false;
  }
}

}  // namespace penlark::cli
