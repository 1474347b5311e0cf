// model-docx: its argument handling, its three output forms over a model
// handed in, and its answers to files that are not readable DOCX packages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_fixtures.hpp"
#include "inspect/model_docx_command.hpp"
#include "inspect/inspection_commands.hpp"
#include "inspect/model_reports.hpp"
#include "core/package_input.hpp"
#include "core/usage.hpp"
#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-model/forms/canonical_report.hpp"
#include "platform/json/json.hpp"
#include "platform/text/utf8.hpp"
#include "platform/zip/zip.hpp"
#include "penlark-testing/sample_model.hpp"

namespace penlark::cli {
namespace {

using fixture::TempDir;
using fixture::usage_text;
using testing::HasSubstr;
using testing::StartsWith;

// Runs model-docx with a builder that hands back `document` and counts its
// calls; the package is still read from the path given.
struct FakeModelRun {
  model::CanonicalDocument document = model::sample::make_sample_document();
  int builds = 0;

  fixture::Outcome run(std::vector<std::string> arguments) {
    BufferWriter output;
    BufferWriter error;
    fixture::Outcome outcome;
    outcome.code = run_model_docx_with_builder(RemainingArguments(std::move(arguments)), output, error,
                                               [&](const ooxml::DocxPackage&) {
                                                 ++builds;
                                                 return std::expected<model::CanonicalDocument, std::string>(document);
                                               });
    outcome.output = output.take();
    outcome.error = error.take();
    return outcome;
  }
};

class ModelDocx : public testing::Test {
 protected:
  TempDir dir;
  std::string docx = dir.write("doc.docx", fixture::minimal_docx());
  FakeModelRun fake;
};

// ---------------------------------------------------------------- arguments

TEST_F(ModelDocx, RejectsBadArgumentsWithUsage) {
  struct Case {
    std::string_view label;
    std::vector<std::string> arguments;
    std::string parser_line;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no arguments", {}, ""},
           {"only compact", {"--compact-json"}, ""},
           {"only a format", {"--format", "json"}, ""},
           {"format value missing", {docx, "--format"}, "missing value for --format\n"},
           {"format swallows compact", {docx, "--format", "--compact-json"},
            "unsupported output format: --compact-json\n"},
           {"format not UTF-8", {docx, "--format", "\xff"}, "output format must be valid UTF-8\n"},
           {"unknown format", {docx, "--format", "yaml"}, "unsupported output format: yaml\n"},
           {"unknown option", {docx, "--pretty"}, "unsupported option: --pretty\n"},
           {"compact with a value", {docx, "--compact-json=true"}, "unsupported option: --compact-json=true\n"},
           {"two dashes", {"--", docx}, "unsupported option: --\n"},
           {"two paths", {docx, docx}, "unexpected extra positional argument\n"},
       }) {
    SCOPED_TRACE(c.label);
    auto outcome = fake.run(c.arguments);
    EXPECT_EQ(outcome.code, kExitUsage);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, c.parser_line + "model-docx requires a DOCX path\n" + usage_text());
  }
  EXPECT_EQ(fake.builds, 0);
}

TEST_F(ModelDocx, CompactWithoutJsonIsRefusedBeforeTheFileIsOpened) {
  const std::string missing = dir.path("missing.docx");
  for (const std::vector<std::string>& arguments : std::initializer_list<std::vector<std::string>>{
           {missing, "--compact-json"},
           {"--compact-json", missing, "--format", "text"},
           {"--format", "json", missing, "--format", "text", "--compact-json"},
       }) {
    auto outcome = fake.run(arguments);
    EXPECT_EQ(outcome.code, kExitUsage);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, "--compact-json requires --format json\n");
  }
  EXPECT_EQ(fake.builds, 0);
}

// ---------------------------------------------------------------- outputs

TEST_F(ModelDocx, TextIsTheReportAndTheDefault) {
  const std::string expected = model::render_canonical_document_report(fake.document) + "\n";
  for (const std::vector<std::string>& arguments : std::initializer_list<std::vector<std::string>>{
           {docx},
           {docx, "--format", "text"},
           {"--format", "json", "--format", "text", docx},
       }) {
    auto outcome = fake.run(arguments);
    EXPECT_EQ(outcome.code, kExitSuccess);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, expected);
  }
  EXPECT_THAT(expected, StartsWith("Penlark D1 Canonical Document\n"));
}

TEST_F(ModelDocx, JsonIsTheReadableModel) {
  auto outcome = fake.run({"--format", "json", docx});
  EXPECT_EQ(outcome.code, kExitSuccess);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.output, model::write_canonical_document_json(fake.document) + "\n");
  EXPECT_THAT(outcome.output, StartsWith("{\n  \"model_version\": "));
}

TEST_F(ModelDocx, CompactJsonCarriesTheSameModelWithoutWhitespace) {
  const std::string readable = model::write_canonical_document_json(fake.document);
  for (const std::vector<std::string>& arguments : std::initializer_list<std::vector<std::string>>{
           {docx, "--format", "json", "--compact-json"},
           {"--compact-json", "--format", "json", docx},
           {"--compact-json", docx, "--compact-json", "--format", "json"},
       }) {
    auto outcome = fake.run(arguments);
    ASSERT_EQ(outcome.code, kExitSuccess);
    EXPECT_EQ(outcome.error, "");
    ASSERT_THAT(outcome.output, StartsWith("{\"model_version\":"));
    ASSERT_EQ(outcome.output.back(), '\n');
    const std::string_view compact(outcome.output.data(), outcome.output.size() - 1);
    EXPECT_EQ(compact.find('\n'), std::string_view::npos);
    EXPECT_EQ(compact, model::write_record_compact(fake.document));
    // Same members, same order, same values as the readable form.
    auto compact_value = platform::json::parse(compact);
    auto readable_value = platform::json::parse(readable);
    ASSERT_TRUE(compact_value && readable_value);
    EXPECT_TRUE(*compact_value == *readable_value);
  }
}

// A body of many paragraphs makes the compact text span several buffers.
model::CanonicalDocument large_document() {
  model::CanonicalDocument document = model::sample::make_sample_document();
  for (std::uint64_t i = 0; i < 400; ++i) {
    document.body.blocks.push_back(model::sample::plain_paragraph(i + 5, "Paragraph with a little text"));
  }
  return document;
}

TEST(ModelDocxCompact, StreamsInBufferSizedWritesAndFlushes) {
  const model::CanonicalDocument document = large_document();
  fixture::RecordingWriter output;
  BufferWriter error;
  EXPECT_EQ(write_model_docx_report(document, ReportFormat::Json, true, output, error), kExitSuccess);
  EXPECT_EQ(error.bytes(), "");
  EXPECT_EQ(output.bytes(), model::write_record_compact(document) + "\n");
  ASSERT_GT(output.pieces().size(), 2u);
  for (const std::string& piece : output.pieces()) EXPECT_LE(piece.size(), 8192u);
  EXPECT_EQ(output.flushes(), 1u);
}

TEST(ModelDocxCompact, ReportsWhereTheStreamBroke) {
  const model::CanonicalDocument small;  // far less than one buffer of compact JSON
  const model::CanonicalDocument large = large_document();
  ASSERT_LT(model::write_record_compact(small).size(), 8192u);
  ASSERT_GT(model::write_record_compact(large).size(), 8192u);
  struct Case {
    std::string_view label;
    const model::CanonicalDocument* document;
    std::vector<std::size_t> refused_writes;
    bool refuse_flush;
    std::string error;
  };
  for (const Case& c : std::initializer_list<Case>{
           // The first full buffer cannot be handed on while the model is written.
           {"write during the model", &large, {0}, false,
            "unable to render compact JSON document model: refused\n"},
           // A small model sits in the buffer until the final line feed is flushed.
           {"write of the last buffer", &small, {0}, false,
            "unable to finish compact JSON document model: refused\n"},
           {"flush of the output", &small, {}, true, "unable to finish compact JSON document model: flush refused\n"},
       }) {
    SCOPED_TRACE(c.label);
    fixture::RecordingWriter output(c.refused_writes, c.refuse_flush);
    BufferWriter error;
    EXPECT_EQ(write_model_docx_report(*c.document, ReportFormat::Json, true, output, error), kExitFailure);
    EXPECT_EQ(error.bytes(), c.error);
  }
}

TEST(ModelDocxCompact, StopsWritingAtTheFirstFailure) {
  const model::CanonicalDocument document = large_document();
  fixture::CappedWriter output(10000);
  auto written = write_canonical_model_compact_json(document, output);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "No space left on device");
  EXPECT_LE(output.bytes().size(), 10000u);
  EXPECT_EQ(output.bytes(), model::write_record_compact(document).substr(0, output.bytes().size()));
}

TEST(ModelDocxReport, IgnoresAFailedWriteOfTheReport) {
  const model::CanonicalDocument document = model::sample::make_sample_document();
  for (ReportFormat format : {ReportFormat::Text, ReportFormat::Json}) {
    fixture::RecordingWriter output({0});
    BufferWriter error;
    EXPECT_EQ(write_model_docx_report(document, format, false, output, error), kExitSuccess);
    EXPECT_EQ(output.attempts(), 1u);
    EXPECT_EQ(error.bytes(), "");
  }
}

TEST_F(ModelDocx, ReportsAModelThatCannotBeBuilt) {
  BufferWriter output;
  BufferWriter error;
  const auto code = run_model_docx_with_builder(RemainingArguments({docx, "--format", "json"}), output, error,
                                                [](const ooxml::DocxPackage&) {
                                                  return std::expected<model::CanonicalDocument, std::string>(
                                                      std::unexpected("main document part is missing"));
                                                });
  EXPECT_EQ(code, kExitFailure);
  EXPECT_EQ(output.bytes(), "");
  EXPECT_EQ(error.bytes(), "unable to build D1 document model: main document part is missing\n");
}

TEST_F(ModelDocx, OpensAPathThatIsNotUtf8Unchanged) {
  const std::string odd = dir.write("r\xe9sum\xe9.docx", fixture::minimal_docx());
  auto outcome = fake.run({odd, "--format", "json"});
  EXPECT_EQ(outcome.code, kExitSuccess);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(fake.builds, 1);
}

// ---------------------------------------------------------------- hostile inputs

TEST_F(ModelDocx, RefusesFilesThatAreNotDocxPackages) {
  const std::vector<std::uint8_t> zip = fixture::minimal_docx();
  const std::string whole(zip.begin(), zip.end());
  struct Case {
    std::string_view label;
    std::string path;
    std::string error_start;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"missing file", dir.path("absent.docx"),
            "unable to analyze DOCX package: I/O error while opening DOCX package: No such file or directory"},
           {"a directory", dir.path(""), "unable to analyze DOCX package: I/O error while opening DOCX package: "},
           {"empty file", dir.write("empty.docx", ""), "unable to analyze DOCX package: ZIP error"},
           {"plain text", dir.write("text.docx", "just some words\n"), "unable to analyze DOCX package: ZIP error"},
           {"first half of an archive", dir.write("half.docx", whole.substr(0, whole.size() / 2)),
            "unable to analyze DOCX package: ZIP error"},
           {"archive without its last bytes", dir.write("cut.docx", whole.substr(0, whole.size() - 7)),
            "unable to analyze DOCX package: ZIP error"},
           {"compound file", dir.write("old.doc", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + "rest"),
            "unable to analyze DOCX package: "},
       }) {
    SCOPED_TRACE(c.label);
    auto outcome = fake.run({c.path});
    EXPECT_EQ(outcome.code, kExitFailure);
    EXPECT_EQ(outcome.output, "");
    EXPECT_THAT(outcome.error, StartsWith(c.error_start));
    // Exactly one line.
    EXPECT_EQ(outcome.error.find('\n'), outcome.error.size() - 1);
  }
  EXPECT_EQ(fake.builds, 0);
}

TEST_F(ModelDocx, ThePackageBuilderAnswersEveryHostileFileWithOneLine) {
  // Through the real opener and builder: no crash, exit 1, one line, nothing
  // on the output.
  const std::vector<std::uint8_t> zip = fixture::minimal_docx();
  const std::string whole(zip.begin(), zip.end());
  const std::string other_main =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/other.xml\"/></Relationships>";
  struct Case {
    std::string_view label;
    std::string path;
    std::string error_start;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"missing file", dir.path("absent.docx"),
            "unable to analyze DOCX package: I/O error while opening DOCX package: No such file or directory"},
           {"local header only", dir.write("text.docx", "PK\x03\x04 but not really"),
            "unable to analyze DOCX package: ZIP error while reading DOCX package: "},
           {"truncated archive", dir.write("half.docx", whole.substr(0, whole.size() / 2)),
            "unable to analyze DOCX package: ZIP error while reading DOCX package: "},
           {"compound file", dir.write("old.doc", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + "rest"),
            "unable to analyze DOCX package: "},
           {"main document elsewhere while word/document.xml exists",
            dir.write("shadow.docx",
                      fixture::build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                                          {"_rels/.rels", other_main},
                                          {"word/other.xml", fixture::document_xml("<w:p/>")},
                                          {"word/document.xml", fixture::document_xml("<w:p/>")}})),
            "unable to analyze DOCX package: "},
           {"no main document",
            dir.write("nodoc.docx", fixture::build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                                                        {"notes.txt", "nothing here"}})),
            "unable to build D1 document model: missing word/document.xml while building D1 model"},
           {"main document not XML",
            dir.write("badxml.docx",
                      fixture::build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                                          {"_rels/.rels", std::string(fixture::kPackageRelationships)},
                                          {"word/document.xml", "<w:document><w:body><w:p>"}})),
            "unable to "},
           {"main document not UTF-8",
            dir.write("latin1.docx",
                      fixture::build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                                          {"_rels/.rels", std::string(fixture::kPackageRelationships)},
                                          {"word/document.xml", fixture::document_xml("<w:p><w:r><w:t>caf\xe9</w:t>"
                                                                                      "</w:r></w:p>")}})),
            "unable to "},
       }) {
    SCOPED_TRACE(c.label);
    auto outcome = fixture::run_cli({"model-docx", c.path, "--format", "json"});
    EXPECT_EQ(outcome.code, kExitFailure);
    EXPECT_EQ(outcome.output, "");
    EXPECT_THAT(outcome.error, StartsWith(c.error_start));
    EXPECT_EQ(outcome.error.find('\n'), outcome.error.size() - 1);
  }
}

TEST(ModelDocxSamples, EveryFormOfEverySampleDocument) {
  for (std::string_view name : {"report.docx", "notes.docx"}) {
    const std::string path = std::string(PENLARK_TESTDATA_DIR) + "/docx/" + std::string(name);
    SCOPED_TRACE(path);
    auto text = fixture::run_cli({"model-docx", path});
    auto json = fixture::run_cli({"model-docx", path, "--format", "json"});
    auto compact = fixture::run_cli({"model-docx", "--compact-json", path, "--format", "json"});
    for (const fixture::Outcome* outcome : {&text, &json, &compact}) {
      EXPECT_EQ(outcome->code, kExitSuccess);
      EXPECT_EQ(outcome->error, "");
    }
    EXPECT_THAT(text.output, StartsWith("Penlark D1 Canonical Document\n"));
    auto readable = platform::json::parse(json.output);
    auto streamed = platform::json::parse(compact.output);
    ASSERT_TRUE(readable && streamed);
    EXPECT_TRUE(*readable == *streamed);
    EXPECT_EQ(std::count(compact.output.begin(), compact.output.end(), '\n'), 1);
  }
}

// The sample's parts, with the main document replaced by `main_document`
// (or left out when none), as a new archive.
std::vector<std::uint8_t> sample_with_main_document(const ooxml::DocxPackage& sample,
                                                    const std::string* main_document) {
  platform::zip::ZipWriter writer;
  for (const opc::PackagePartEntry& part : sample.parts()) {
    std::span<const std::uint8_t> bytes = part.bytes;
    if (part.name == "word/document.xml") {
      if (main_document == nullptr) continue;
      bytes = platform::text::as_bytes(*main_document);
    }
    if (!writer.add_entry(part.name, bytes, 8)) ADD_FAILURE() << part.name;
  }
  auto archive = writer.finish();
  if (!archive) ADD_FAILURE();
  return archive ? std::move(*archive) : std::vector<std::uint8_t>{};
}

TEST(ModelDocxSamples, DamagedMainDocumentsEndInOneLineOrAModel) {
  // Cuts and byte changes all through the main document of a sample: every
  // run ends with a model (exit 0) or with one line on the error writer
  // (exit 1), never with a crash or a partial output.
  auto sample = open_docx_package_file_copy(std::string(PENLARK_TESTDATA_DIR) + "/docx/notes.docx");
  ASSERT_TRUE(sample);
  const opc::PackagePartEntry* main_part = nullptr;
  for (const auto& part : (*sample)->parts()) {
    if (part.name == "word/document.xml") main_part = &part;
  }
  ASSERT_NE(main_part, nullptr);
  const std::string original(main_part->bytes.begin(), main_part->bytes.end());

  std::vector<std::string> variants;
  for (std::size_t cut = 0; cut < original.size(); cut += 151) variants.push_back(original.substr(0, cut));
  for (std::size_t at = 7; at < original.size(); at += 173) {
    for (char replacement : {'<', '>', '"', '&', '\0', '\xff'}) {
      std::string changed = original;
      changed[at] = replacement;
      variants.push_back(std::move(changed));
    }
  }
  TempDir dir;
  std::size_t models = 0;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = dir.write("damaged.docx", sample_with_main_document(**sample, &variants[i]));
    auto outcome = fixture::run_cli({"model-docx", path, "--format", "json", "--compact-json"});
    if (outcome.code == kExitSuccess) {
      ++models;
      EXPECT_EQ(outcome.error, "");
      EXPECT_TRUE(platform::json::parse(outcome.output));
    } else {
      EXPECT_EQ(outcome.code, kExitFailure);
      EXPECT_EQ(outcome.output, "");
      EXPECT_THAT(outcome.error, StartsWith("unable to "));
      EXPECT_EQ(outcome.error.find('\n'), outcome.error.size() - 1);
    }
  }
  // Some changes land in text, where the document stays well-formed.
  EXPECT_GT(models, 0u);
  EXPECT_LT(models, variants.size());

  const std::string path = dir.write("nomain.docx", sample_with_main_document(**sample, nullptr));
  auto outcome = fixture::run_cli({"model-docx", path});
  EXPECT_EQ(outcome.code, kExitFailure);
  EXPECT_EQ(outcome.error, "unable to build D1 document model: missing word/document.xml while building D1 model\n");
}

}  // namespace
}  // namespace penlark::cli
