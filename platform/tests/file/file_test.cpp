#include "platform/file/file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace platform::file {
namespace {

namespace fs = std::filesystem;

class FileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("platform-file-test-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }
  fs::path dir_;
};

TEST_F(FileTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  const fs::path target = dir_ / "settings.json";
  ASSERT_TRUE(write_file_atomically(target, bytes("old")));
  ASSERT_TRUE(write_file_atomically(target, bytes("new contents")));
  auto read = read_file(target, 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), "new contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileTest, AtomicWriteIntoMissingFolderFailsAndCreatesNothing) {
  auto written = write_file_atomically(dir_ / "missing" / "file", bytes("x"));
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().message.find("missing"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(FileTest, ReadsAreBoundedAndExact) {
  const fs::path target = dir_ / "data";
  ASSERT_TRUE(write_file_atomically(target, bytes("0123456789")));
  EXPECT_FALSE(read_file(target, 9));
  EXPECT_TRUE(read_file(target, 10));

  auto file = ReadOnlyFile::open(target);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 10u);
  std::uint8_t four[4];
  ASSERT_TRUE(file->read_at(6, four));
  EXPECT_EQ(std::string(four, four + 4), "6789");
  EXPECT_FALSE(file->read_at(7, four));
  EXPECT_FALSE(file->read_range(8, 3));
  EXPECT_FALSE(file->read_range(UINT64_MAX, 2));
}

TEST_F(FileTest, AtomicWriteKeepsTheModeAndWritesThroughLinks) {
  const fs::path target = dir_ / "doc.docx";
  ASSERT_TRUE(write_file_atomically(target, bytes("one")));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link to a link: both stay links, the file behind them changes.
  fs::create_symlink("doc.docx", dir_ / "inner");
  fs::create_symlink("inner", dir_ / "outer");
  ASSERT_TRUE(write_file_atomically(dir_ / "outer", bytes("two")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "outer"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "inner"));
  auto read = read_file(target, 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), "two");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);

  // A dangling link gets its target created.
  fs::create_symlink("later.docx", dir_ / "dangling");
  ASSERT_TRUE(write_file_atomically(dir_ / "dangling", bytes("new")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "later.docx"));
  // A link cycle is refused and leaves nothing.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  auto looped = write_file_atomically(dir_ / "loop-a", bytes("x"));
  ASSERT_FALSE(looped);
  EXPECT_EQ(looped.error().error_number, ELOOP);
}

TEST_F(FileTest, OpenRefusesFoldersPipesAndMissingFiles) {
  EXPECT_FALSE(ReadOnlyFile::open(dir_));
  EXPECT_FALSE(ReadOnlyFile::open(dir_ / "absent"));
  // A pipe without a writer is refused at once rather than waited on.
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto opened = ReadOnlyFile::open(pipe);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().reason, "not a regular file");
}

TEST_F(FileTest, UniqueFoldersAndNewFilesNeverReuseWhatExists) {
  auto folder = make_unique_directory(dir_, "spool-7-");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->filename().string().starts_with("spool-7-"));
  EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all);
  auto other = make_unique_directory(dir_, "spool-7-");
  ASSERT_TRUE(other);
  EXPECT_NE(*folder, *other);

  const fs::path file = *folder / "doc.docx";
  ASSERT_TRUE(create_new_file(file, bytes("abc")));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(create_new_file(file, bytes("def")));
  fs::create_symlink(dir_ / "elsewhere", *folder / "link.docx");
  EXPECT_FALSE(create_new_file(*folder / "link.docx", bytes("def")));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  auto read = read_file(file, 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), "abc");
}

TEST_F(FileTest, SiblingTemporaryFoldersAreDistinct) {
  auto a = make_sibling_temp_directory(dir_ / "cache");
  auto b = make_sibling_temp_directory(dir_ / "cache");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->parent_path(), dir_);
  EXPECT_TRUE(fs::is_directory(*a));
}

TEST_F(FileTest, PrivateWritesNeverWidenWhoCanRead) {
  struct Case {
    const char* name;
    std::optional<fs::perms> existing;
    fs::perms expected;
  };
  using P = fs::perms;
  for (const Case& c : std::initializer_list<Case>{
           {"new file", std::nullopt, P::owner_read | P::owner_write},
           {"existing 0644", P::owner_read | P::owner_write | P::group_read | P::others_read,
            P::owner_read | P::owner_write},
           {"existing 0400", P::owner_read, P::owner_read},
           {"existing 0600", P::owner_read | P::owner_write, P::owner_read | P::owner_write},
           {"existing 0700", P::owner_all, P::owner_read | P::owner_write},
       }) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir_ / "plain.docx";
    fs::remove(target);
    if (c.existing) {
      std::ofstream(target) << "old";
      fs::permissions(target, *c.existing);
    }
    ASSERT_TRUE(write_private_file_atomically(target, bytes("secret")));
    EXPECT_EQ(fs::status(target).permissions() & P::all, c.expected);
    fs::permissions(target, P::owner_read | P::owner_write);
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "secret");
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace platform::file
