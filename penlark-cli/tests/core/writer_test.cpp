// The command writers and the bounded reading of an input file.

#include "penlark-cli/core/writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli_fixtures.hpp"
#include "core/package_input.hpp"

namespace penlark::cli {
namespace {

using testing::ElementsAre;

TEST(OsErrorText, NamesTheErrorAndItsNumber) {
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(EISDIR), "Is a directory (os error 21)");
}

TEST(MessageLines, EscapeControlsAndStayBounded) {
  struct Case {
    std::string_view message, line;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain text", "plain text"},
           {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
           {"\x1b[31mred", "\\u{1b}[31mred"},
           {"del\x7f c1\xc2\x85", "del\\u{7f} c1\\u{85}"},
           {"bad \xff byte", "bad \xef\xbf\xbd byte"},
           {"caf\xc3\xa9", "caf\xc3\xa9"},
       }) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(printable_message_line(c.message), c.line);
  }
  const std::string huge = "expected `</a>` but " + std::string(1'000'000, 'x');
  const std::string line = printable_message_line(huge);
  EXPECT_EQ(line.size(), kMessageLineMaxBytes + 3);
  EXPECT_TRUE(line.ends_with("x..."));
  // A cut never splits a character.
  const std::string accents = printable_message_line(std::string(5000, 'a').replace(4095, 2, "\xc3\xa9"));
  EXPECT_TRUE(accents.ends_with("a...")) << accents.substr(accents.size() - 8);

  BufferWriter error;
  write_error_line(error, "x\ny");
  EXPECT_EQ(error.bytes(), "x\\ny\n");
}

TEST(BufferedWriter, HandsOnFullBuffersOnly) {
  fixture::RecordingWriter inner;
  {
    BufferedCliWriter buffered(inner, 4);
    ASSERT_TRUE(buffered.write("ab"));
    ASSERT_TRUE(buffered.write("c"));
    EXPECT_TRUE(inner.pieces().empty());
    ASSERT_TRUE(buffered.write("def"));
    EXPECT_THAT(inner.pieces(), ElementsAre("abcd"));
    ASSERT_TRUE(buffered.write("gh"));
    EXPECT_THAT(inner.pieces(), ElementsAre("abcd", "efgh"));
    // A long write that meets an empty buffer goes on in whole buffers.
    ASSERT_TRUE(buffered.write("ijklmnopq"));
    EXPECT_THAT(inner.pieces(), ElementsAre("abcd", "efgh", "ijklmnop"));
    ASSERT_TRUE(buffered.flush());
    EXPECT_THAT(inner.pieces(), ElementsAre("abcd", "efgh", "ijklmnop", "q"));
    EXPECT_EQ(inner.flushes(), 1u);
    ASSERT_TRUE(buffered.write("rs"));
  }
  // Released with "rs" still held: written then, without a flush.
  EXPECT_EQ(inner.bytes(), "abcdefghijklmnopqrs");
  EXPECT_EQ(inner.flushes(), 1u);
}

TEST(BufferedWriter, ReportsAFailedDrainAndNeverRepeatsIt) {
  fixture::RecordingWriter inner({0});
  {
    BufferedCliWriter buffered(inner, 4);
    ASSERT_TRUE(buffered.write("ab"));
    auto written = buffered.write("cd");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "refused");
    ASSERT_TRUE(buffered.write("ef"));
  }
  // "abcd" was refused and is gone; what came after arrives once.
  EXPECT_EQ(inner.bytes(), "ef");
  EXPECT_EQ(inner.attempts(), 2u);
}

TEST(BufferedWriter, FlushReportsTheInnerFlush) {
  fixture::RecordingWriter inner({}, true);
  BufferedCliWriter buffered(inner, 16);
  ASSERT_TRUE(buffered.write("x"));
  auto flushed = buffered.flush();
  ASSERT_FALSE(flushed);
  EXPECT_EQ(flushed.error(), "flush refused");
  EXPECT_EQ(inner.bytes(), "x");
}

TEST(FileDescriptorWriter, WritesEverythingOrNamesTheFailure) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    FileDescriptorWriter writer(fds[1]);
    ASSERT_TRUE(writer.write("model\n"));
    ASSERT_TRUE(writer.write(""));
  }
  ::close(fds[1]);
  char buffer[32] = {};
  EXPECT_EQ(::read(fds[0], buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string_view(buffer, 6), "model\n");
  ::close(fds[0]);

  FileDescriptorWriter closed(-1);
  auto written = closed.write("x");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "Bad file descriptor (os error 9)");
}

TEST(PackageInput, ReadsAtMostOneByteBeyondTheLimit) {
  fixture::TempDir dir;
  const std::string path = dir.write("ten.bin", "0123456789");
  struct Case {
    std::uint64_t max_bytes;
    std::string_view read;
  };
  for (const Case& c : std::initializer_list<Case>{
           {100, "0123456789"},
           {10, "0123456789"},
           {9, "0123456789"},
           {4, "01234"},
           {0, "0"},
       }) {
    SCOPED_TRACE(c.max_bytes);
    auto bytes = read_package_file_bounded(path, c.max_bytes);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.read);
  }
}

TEST(PackageInput, FailuresToOpenAreIoErrors) {
  fixture::TempDir dir;
  for (const std::string& path : {dir.path("absent"), dir.path(""), std::string()}) {
    SCOPED_TRACE(path);
    auto bytes = read_package_file_bounded(path, 100);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().kind, opc::PackageErrorKind::Io);
    EXPECT_THAT(bytes.error().message_text(), testing::StartsWith("I/O error while opening DOCX package: "));
  }
}

TEST(PackageInput, NeverCreatesTheFile) {
  fixture::TempDir dir;
  const std::string path = dir.path("not-there.docx");
  EXPECT_FALSE(open_docx_package_file_copy(path));
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST(PackageInput, OpensAPackage) {
  fixture::TempDir dir;
  auto package = open_docx_package_file_copy(dir.write("doc.docx", fixture::minimal_docx()));
  ASSERT_TRUE(package) << package.error().message_text();
  EXPECT_EQ((*package)->parts().size(), 3u);
}

}  // namespace
}  // namespace penlark::cli
