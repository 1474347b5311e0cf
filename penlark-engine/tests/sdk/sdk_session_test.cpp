#include "sdk/sdk_session.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// The C header compiles as C++ too.
#include "penlark-engine/penlark_engine.h"
#include "penlark-testing/zip_fixture.hpp"

namespace penlark::engine {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(EngineBuffer) == sizeof(void*) + sizeof(size_t));

class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const char* value) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    if (value)
      ::setenv("TMPDIR", value, 1);
    else
      ::unsetenv("TMPDIR");
  }
  ~ScopedTmpdir() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> old_;
};

// A fresh folder used as TMPDIR for the life of the object.
class SpoolRoot {
 public:
  SpoolRoot() {
    std::string pattern = (fs::temp_directory_path() / "penlark-sdk-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    tmpdir_.emplace(root_.c_str());
  }
  ~SpoolRoot() {
    tmpdir_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& path() const { return root_; }
  std::vector<fs::path> folders() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(root_)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  fs::path root_;
  std::optional<ScopedTmpdir> tmpdir_;
};

std::vector<std::uint8_t> docx_bytes() {
  const std::vector<fixtures::Part> parts = fixtures::minimal_docx_parts();
  return fixtures::build_zip(parts);
}

TEST(SdkSpool, FileNames) {
  struct Case {
    std::string_view display_name, file_name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"reports/q3.docx", "q3.docx"},
           {"a\\b.docx", "a_b.docx"},
           {"./x.docx", "x.docx"},
           {"dir//y.docx/", "y.docx"},
           {"", "document.docx"},
           {".", "document.docx"},
           {"..", "document.docx"},
           {"/", "document.docx"},
           {"dir/..", "document.docx"},
           {std::string_view("nul\0in.docx", 11), "nul_in.docx"},
       }) {
    SCOPED_TRACE(c.display_name);
    EXPECT_EQ(spool_file_name(c.display_name), c.file_name);
  }
}

TEST(SdkSpool, BaseFolderIsAnAbsoluteUtf8Tmpdir) {
  struct Case {
    const char* tmpdir;
    fs::path base;
  };
  for (const Case& c : std::initializer_list<Case>{
           {nullptr, "/tmp"}, {"", "/tmp"}, {"relative/dir", "/tmp"}, {"/var/spool", "/var/spool"}, {"/t\xFF", "/tmp"}}) {
    ScopedTmpdir tmpdir(c.tmpdir);
    EXPECT_EQ(spool_base_directory(), c.base) << (c.tmpdir ? c.tmpdir : "(unset)");
  }
}

TEST(SdkSpool, EachOpenMakesItsOwnPrivateFolderAndFreeRemovesIt) {
  SpoolRoot root;
  const std::vector<std::uint8_t> bytes = docx_bytes();
  // A folder already standing where a predictable name would go is never used.
  const std::string pid = std::to_string(::getpid());
  fs::create_directory(root.path() / ("document-sdk-" + pid + "-0"));

  auto refused = open_sdk_session(std::span<const std::uint8_t>(), "empty.docx");
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error(), testing::StartsWith("open: unable to open DOCX package: "));
  EXPECT_EQ(root.folders().size(), 1u);

  auto first = open_sdk_session(bytes, "dir/one.docx");
  auto second = open_sdk_session(bytes, "one.docx");
  ASSERT_TRUE(first && second);
  ASSERT_TRUE((*first)->temp_dir && (*second)->temp_dir);
  EXPECT_NE(*(*first)->temp_dir, *(*second)->temp_dir);
  // Counters go on from the refused open.
  EXPECT_THAT((*first)->temp_dir->filename().string(), testing::MatchesRegex("document-sdk-" + pid + "-[0-9]+-.+"));
  for (const auto* sdk : {&**first, &**second}) {
    struct stat info {};
    ASSERT_EQ(::stat(sdk->temp_dir->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat(sdk->document_path->c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(sdk->document_path->filename(), "one.docx");
  }
  EXPECT_EQ(root.folders().size(), 3u);

  // The saved bytes are the document's; the host's extra files go with the folder.
  auto saved = save_sdk_session(**first);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, bytes);
  std::ofstream(*(*first)->temp_dir / "host-note.txt") << "x";
  fs::create_symlink(root.path(), *(*first)->temp_dir / "link-out");
  first->reset();
  second->reset();
  EXPECT_EQ(root.folders().size(), 1u);  // the folder that stood there before
}

TEST(SdkSpool, HandshakeAndReadyLine) {
  SdkSession fresh;
  const std::string handshake = build_sdk_handshake(fresh);
  EXPECT_THAT(handshake, testing::StartsWith(
                             R"({"documentOpen":false,"engine":"j3","kind":"j3_session_ready","ready":true,)"));
  EXPECT_THAT(build_native_ready_line(),
              testing::StartsWith(R"({"ready":true,"schema":"penlark.session-serve.v1","session_kind":"native-mobile-library-document-session",)"));
  auto saved = save_sdk_session(fresh);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "no-document: в сеансе нет открытого документа");
}

TEST(SdkSpool, RequestTexts) {
  EXPECT_EQ(check_request_text(nullptr, 0), std::string_view());
  EXPECT_EQ(check_request_text(nullptr, 5).error(), "NULL-указатель при ненулевой длине");
  EXPECT_EQ(check_request_text("ab\xC3", 3).error(), "строка не UTF-8: incomplete utf-8 byte sequence from index 2");
  EXPECT_EQ(check_request_text("{}", 2), std::string_view("{}"));
}

}  // namespace
}  // namespace penlark::engine
