#pragma once
// Writers and small files for the command tests: a writer that records every
// write and can refuse chosen ones, a command runner over in-memory writers,
// temporary files, and ZIP archives built in the test.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-cli/dispatch/dispatcher.hpp"
#include "core/usage.hpp"
#include "penlark-cli/core/writer.hpp"
#include "platform/text/utf8.hpp"
#include "platform/zip/zip.hpp"

namespace penlark::cli::fixture {

// Keeps every write as its own piece; writes (and flushes) whose ordinal is
// in the refused set fail with "refused", and nothing of them is kept.
class RecordingWriter final : public CliWriter {
 public:
  RecordingWriter() = default;
  explicit RecordingWriter(std::vector<std::size_t> refused_writes, bool refuse_flush = false)
      : refused_(std::move(refused_writes)), refuse_flush_(refuse_flush) {}

  WriteResult write(std::string_view bytes) override {
    const std::size_t ordinal = attempts_++;
    for (std::size_t r : refused_) {
      if (r == ordinal) return std::unexpected(std::string("refused"));
    }
    pieces_.emplace_back(bytes);
    return {};
  }
  WriteResult flush() override {
    ++flushes_;
    if (refuse_flush_) return std::unexpected(std::string("flush refused"));
    return {};
  }

  std::size_t attempts() const { return attempts_; }
  std::size_t flushes() const { return flushes_; }
  const std::vector<std::string>& pieces() const { return pieces_; }
  std::string bytes() const {
    std::string all;
    for (const std::string& piece : pieces_) all += piece;
    return all;
  }

 private:
  std::vector<std::size_t> refused_;
  bool refuse_flush_ = false;
  std::size_t attempts_ = 0;
  std::size_t flushes_ = 0;
  std::vector<std::string> pieces_;
};

// Refuses every write after the first `accepted` bytes, keeping what fits.
class CappedWriter final : public CliWriter {
 public:
  explicit CappedWriter(std::size_t accepted) : accepted_(accepted) {}
  WriteResult write(std::string_view bytes) override {
    if (bytes_.size() + bytes.size() > accepted_) return std::unexpected(std::string("No space left on device"));
    bytes_.append(bytes);
    return {};
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::size_t accepted_;
  std::string bytes_;
};

struct Outcome {
  std::int32_t code = -1;
  std::string output;
  std::string error;
};

// The usage text, as the commands write it after a usage fault.
inline std::string usage_text() {
  BufferWriter writer;
  write_cli_usage_text(writer);
  return writer.take();
}

// Runs the dispatcher with "penlark-cli" and `arguments`.
inline Outcome run_cli(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "penlark-cli");
  BufferWriter output;
  BufferWriter error;
  Outcome outcome;
  outcome.code = run_cli_command(std::move(arguments), output, error);
  outcome.output = output.take();
  outcome.error = error.take();
  return outcome;
}

// A directory of its own under the system's temporary directory, removed
// with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "penlark-cli-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes `bytes` to `name` inside the directory and returns its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
    return file.string();
  }
  std::string write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string path(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct ZipPart {
  std::string name;
  std::string bytes;
};

inline std::vector<std::uint8_t> build_zip(std::initializer_list<ZipPart> parts) {
  platform::zip::ZipWriter writer;
  for (const ZipPart& part : parts) {
    if (!writer.add_entry(part.name, platform::text::as_bytes(part.bytes), 8)) std::abort();
  }
  auto bytes = writer.finish();
  if (!bytes) std::abort();
  return std::move(*bytes);
}

inline constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
    "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";

inline constexpr std::string_view kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// A main document whose body holds `body_xml`.
inline std::string document_xml(std::string_view body_xml) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
         std::string(body_xml) + "</w:body></w:document>";
}

// The smallest package: content types, package relationships and a main
// document with the paragraph "Hello".
inline std::vector<std::uint8_t> minimal_docx() {
  return build_zip({{"[Content_Types].xml", std::string(kContentTypes)},
                    {"_rels/.rels", std::string(kPackageRelationships)},
                    {"word/document.xml", document_xml("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>")}});
}

}  // namespace penlark::cli::fixture
