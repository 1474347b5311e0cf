#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "serve/serve_command.hpp"
#include "serve/session_fixture.hpp"

namespace penlark::cli {
namespace {

struct Served {
  bool read_failed = false;
  std::vector<std::string> lines;  // after the ready descriptor
  std::string error;
};

Served serve_input(const std::string& input) {
  fixture::TempDir dir;
  const std::string path = dir.write("input.jsonl", input);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  BufferWriter out;
  BufferWriter err;
  Served served;
  served.read_failed = run_stdio_session(fd, out, err);
  ::close(fd);
  std::string text = out.take();
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    served.lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "output does not end with a line feed";
  EXPECT_FALSE(served.lines.empty());
  if (!served.lines.empty()) {
    EXPECT_THAT(served.lines.front(), testing::StartsWith(R"({"ready":true,"schema":"penlark.session-serve.v1",)"));
    served.lines.erase(served.lines.begin());
  }
  served.error = err.take();
  return served;
}

std::string without_elapsed(std::string line) {
  const std::size_t at = line.find("\"elapsed_ms\":");
  if (at == std::string::npos) return line;
  const std::size_t end = line.find(',', at);
  return line.erase(at, end - at + 1);
}

constexpr std::string_view kPong = R"({"cmd":"ping","id":1,"ok":true,"result":{"pong":true}})";
constexpr std::string_view kInvalid =
    R"({"error":"each request line must be a JSON object with a string cmd field","id":null,"ok":false})";

TEST(StdioSession, LinesAndReplies) {
  struct Case {
    std::string_view label;
    std::string input;
    std::vector<std::string> replies;
  };
  const std::string ping = R"({"cmd":"ping","id":1})";
  for (const Case& c : std::vector<Case>{
           {"empty input", "", {}},
           {"blank lines give nothing", "\n  \n\t\r\n" + ping + "\n\n", {std::string(kPong)}},
           {"carriage return before the line feed", ping + "\r\n" + ping + "\r\n",
            {std::string(kPong), std::string(kPong)}},
           {"leading spaces and no final line feed", "   " + ping, {std::string(kPong)}},
           {"not JSON", "hello\n" + ping + "\n", {std::string(kInvalid), std::string(kPong)}},
           {"shutdown stops reading", R"({"cmd":"shutdown","id":9,"path":"x"})" "\n" + ping + "\n",
            {R"({"id":9,"ok":true,"shutdown":true})"}},
       }) {
    SCOPED_TRACE(c.label);
    const Served served = serve_input(c.input);
    EXPECT_FALSE(served.read_failed);
    EXPECT_EQ(served.error, "");
    std::vector<std::string> replies;
    for (const std::string& line : served.lines) replies.push_back(without_elapsed(line));
    EXPECT_EQ(replies, c.replies);
  }
}

TEST(StdioSession, BadUtf8EndsTheLoopWithOneDiagnostic) {
  const Served served = serve_input("{\"cmd\":\"ping\",\"id\":1}\n{\"cmd\":\"\xFF\"}\n{\"cmd\":\"ping\",\"id\":1}\n");
  EXPECT_TRUE(served.read_failed);
  EXPECT_EQ(served.lines.size(), 1u);
  EXPECT_EQ(served.error, "session stdin read error: stream did not contain valid UTF-8\n");
}

TEST(StdioSession, OverlongLineIsDrainedAndAnswered) {
  std::string input(kMaxRequestLineBytes + 1, ' ');
  input += "\n{\"cmd\":\"ping\",\"id\":1}\n";
  const Served served = serve_input(input);
  EXPECT_FALSE(served.read_failed);
  ASSERT_EQ(served.lines.size(), 2u);
  EXPECT_EQ(served.lines[0], kInvalid);
  EXPECT_EQ(without_elapsed(served.lines[1]), kPong);
  // A line of exactly the limit is read as a request.
  std::string at_limit(kMaxRequestLineBytes - 22, ' ');
  at_limit += "{\"cmd\":\"ping\",\"id\":1}";
  ASSERT_EQ(at_limit.size(), kMaxRequestLineBytes - 1);
  const Served exact = serve_input(at_limit + " \r\n");
  ASSERT_EQ(exact.lines.size(), 1u);
  EXPECT_EQ(without_elapsed(exact.lines[0]), kPong);
}

TEST(ServeCommand, ArgumentRefusals) {
  const std::string usage = "usage: penlark-cli serve [--ws <port>] [--token <token>]\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"--ws", "0"}, "unknown serve argument: --ws"},
           {{"--verbose"}, "unknown serve argument: --verbose"},
           {{"--token"}, "serve --token requires a non-empty token"},
           {{"--token", ""}, "serve --token requires a non-empty token"},
           {{"--token", "\xFF"}, "serve --token requires a non-empty token"},
           {{"--token", "secret"}, "serve arguments require --ws <port>"},
           {{"\xFF"}, "serve arguments must be valid UTF-8"},
       }) {
    std::vector<std::string> arguments{"serve"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const fixture::Outcome outcome = fixture::run_cli(arguments);
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, c.message + "\n" + usage);
  }
}

}  // namespace
}  // namespace penlark::cli
