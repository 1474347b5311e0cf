#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "serve/open_document.hpp"
#include "serve/session_fixture.hpp"

namespace penlark::cli {
namespace {

namespace fs = std::filesystem;
namespace json = platform::json;
using fixture::error_of;
using fixture::member;
using fixture::open_request;
using fixture::result_of;
using fixture::send;

std::string save_request(std::string_view path) { return R"({"cmd":"save","path":)" + fixture::json_text(path) + "}"; }

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> signed_docx() {
  return fixture::build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                             {"_rels/.rels", std::string(fixture::kPackageRelationships)},
                             {"word/document.xml", fixture::document_xml("<w:p/>")},
                             {"_xmlsignatures/sig1.xml", "<Signature/>"}});
}

TEST(SessionOpen, Refusals) {
  fixture::TempDir dir;
  const std::string text = dir.write("notes.txt", "plain text, not a package");
  const std::string pipe = dir.path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = dir.path("huge.docx");
  fs::resize_file(dir.write("huge.docx", ""), ooxml::kDocxPackageMaxCompressedBytes + 1);
  struct Case {
    std::string path;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {dir.path("absent.docx"), "unable to read DOCX file " + dir.path("absent.docx") + ": No such file or directory"},
           {dir.path(""), "unable to read DOCX file " + dir.path("") + ": Is a directory"},
           {pipe, "unable to read DOCX file " + pipe + ": not a regular file"},
           {text, "unable to open DOCX package: ZIP error while reading DOCX package: "},
           {huge, "unable to open DOCX package: unpack limit exceeded at part <archive>: compressed package exceeds "
                  "the limit of 536870912 bytes"},
           {text + std::string(1, '\0') + "x", "unable to read DOCX file " + text + std::string(1, '\0') +
                                                   "x: path contains a NUL byte"},
       }) {
    SCOPED_TRACE(c.path);
    DocumentSession session;
    const json::Object reply = send(session, open_request(c.path));
    EXPECT_THAT(error_of(reply), testing::StartsWith(c.message));
    EXPECT_FALSE(session.open_document);
  }
}

TEST(SessionOpen, ReplyStatusAndReplacement) {
  fixture::TempDir dir;
  const std::vector<std::uint8_t> bytes = fixture::minimal_docx();
  const std::string first = dir.write("first.docx", bytes);
  const std::string second = dir.write("second.docx", signed_docx());
  BufferWriter diagnostics;
  DocumentSession session;
  session.diagnostics = &diagnostics;

  const json::Object opened = result_of(send(session, R"({"cmd":"open","path":)" + fixture::json_text(first) +
                                                          R"(,"document_id":"doc-1"})"));
  EXPECT_EQ(member(opened, "opened"), json::Value(first));
  EXPECT_EQ(member(opened, "byte_count"), json::Value(bytes.size()));
  EXPECT_EQ(member(opened, "digital_signature_present"), json::Value(false));
  EXPECT_EQ(member(opened, "document_id"), json::Value("doc-1"));
  EXPECT_EQ(member(opened, "revision"), json::Value(0));
  EXPECT_EQ(member(opened, "accepted_revision"), json::Value(0));
  EXPECT_EQ(member(opened, "dirty"), json::Value(false));
  const json::Object* timings = member(opened, "open_stage_timings_ms").if_object();
  ASSERT_TRUE(timings);
  EXPECT_TRUE(member(*timings, "ooxml_parse").if_float());
  EXPECT_TRUE(member(*timings, "document_model_construction").if_float());
  const std::string* session_id = member(opened, "session_id").if_string();
  ASSERT_TRUE(session_id);
  EXPECT_THAT(*session_id, testing::MatchesRegex("penlark-session-" + std::to_string(::getpid()) + "-[0-9]+"));
  EXPECT_EQ(diagnostics.bytes(), "");

  // status right after open; twice the same.
  const json::Object status = result_of(send(session, R"({"cmd":"status"})"));
  EXPECT_EQ(status, result_of(send(session, R"({"cmd":"status"})")));
  EXPECT_EQ(member(status, "byte_count"), json::Value(bytes.size()));
  EXPECT_EQ(member(status, "path"), json::Value(first));
  EXPECT_EQ(member(status, "model_cached"), json::Value(false));
  EXPECT_EQ(member(status, "undo_bytes"), json::Value(0));
  EXPECT_EQ(member(status, "canon_journal"), json::Value(json::Object{}));
  EXPECT_EQ(member(status, "model_hash"), member(result_of(send(session, R"({"cmd":"model-hash"})")), "model_hash"));

  // An empty document id fails and keeps the document.
  EXPECT_EQ(error_of(send(session, R"({"cmd":"open","path":)" + fixture::json_text(second) + R"(,"document_id":""})")),
            "document_id must not be empty");
  EXPECT_EQ(member(result_of(send(session, R"({"cmd":"status"})")), "path"), json::Value(first));

  // A second open replaces the first; the signature warning is written once.
  const json::Object reopened = result_of(send(session, open_request(second)));
  EXPECT_EQ(member(reopened, "digital_signature_present"), json::Value(true));
  EXPECT_EQ(member(reopened, "document_id"), json::Value(nullptr));
  EXPECT_EQ(diagnostics.bytes(),
            "warning: '" + second + "' carries a digital signature; editing and saving will invalidate it\n");
  const std::string* next_id = member(reopened, "session_id").if_string();
  ASSERT_TRUE(next_id);
  EXPECT_NE(*next_id, *session_id);
  EXPECT_EQ(next_id->substr(0, next_id->rfind('-')), session_id->substr(0, session_id->rfind('-')));
  EXPECT_EQ(member(result_of(send(session, R"({"cmd":"status"})")), "path"), json::Value(second));
}

TEST(SessionViews, ModelAndHashMatchTheCommandLineOnEverySample) {
  for (const std::string& path : fixture::sample_documents()) {
    SCOPED_TRACE(path);
    DocumentSession session;
    ASSERT_EQ(member(send(session, open_request(path)), "ok"), json::Value(true));
    EXPECT_EQ(member(result_of(send(session, R"({"cmd":"status"})")), "model_cached"), json::Value(false));
    const json::Object reply = send(session, R"({"cmd":"model"})");
    EXPECT_EQ(member(result_of(send(session, R"({"cmd":"status"})")), "model_cached"), json::Value(true));

    const fixture::Outcome command = fixture::run_cli({"model-docx", path, "--format", "json", "--compact-json"});
    ASSERT_EQ(command.code, 0) << command.error;
    auto expected = json::parse(command.output);
    ASSERT_TRUE(expected);
    EXPECT_EQ(member(reply, "result"), *expected);

    auto bytes = file_bytes(path);
    auto opened = ooxml::open_docx_package_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(opened);
    auto model = ooxml::package_document_model(**opened);
    ASSERT_TRUE(model);
    EXPECT_EQ(member(result_of(send(session, R"({"cmd":"model-hash"})")), "model_hash"),
              json::Value(*model::hash_canonical_document(model->get())));
  }
}

TEST(SessionViews, ReportAndTrackRevisionsState) {
  DocumentSession session;
  ASSERT_EQ(member(send(session, open_request(fixture::testdata("docx/report.docx"))), "ok"), json::Value(true));
  const json::Object report = result_of(send(session, R"({"cmd":"report"})"));
  EXPECT_EQ(member(report, "report_version"), json::Value("penlark-d0-report-v1"));
  EXPECT_EQ(member(report, "stage_id"), json::Value("D0"));
  ASSERT_TRUE(member(report, "parts").if_array());
  EXPECT_EQ(member(report, "part_count"), json::Value(member(report, "parts").if_array()->size()));
  EXPECT_EQ(report, result_of(send(session, R"({"cmd":"report"})")));

  const json::Object state = result_of(send(session, R"({"cmd":"track-revisions-state"})"));
  EXPECT_EQ(member(state, "stage_id"), json::Value("D7"));
  EXPECT_EQ(member(state, "track_revisions_enabled"), json::Value(false));
  EXPECT_EQ(state.size(), 9u);
}

TEST(SessionSave, WritesAtomicallyAndComparesPathsAsTexts) {
  fixture::TempDir dir;
  const std::vector<std::uint8_t> bytes = fixture::minimal_docx();
  const std::string own = dir.write("own.docx", bytes);
  DocumentSession session;
  ASSERT_EQ(member(send(session, open_request(own)), "ok"), json::Value(true));

  // A new path: the same bytes, not the document itself.
  const json::Object copy = result_of(send(session, save_request(dir.path("copy.docx"))));
  EXPECT_EQ(member(copy, "saved_document_itself"), json::Value(false));
  EXPECT_EQ(member(copy, "byte_count"), json::Value(bytes.size()));
  EXPECT_EQ(member(copy, "history_preserved"), json::Value(true));
  EXPECT_EQ(file_bytes(dir.path("copy.docx")), std::string(bytes.begin(), bytes.end()));
  // The own path spelled differently is another text.
  const std::string dotted = dir.path("./own.docx");
  EXPECT_EQ(member(result_of(send(session, save_request(dotted))), "saved_document_itself"), json::Value(false));
  // Without a path: the document's own file.
  const json::Object itself = result_of(send(session, R"({"cmd":"save"})"));
  EXPECT_EQ(member(itself, "save"), json::Value(own));
  EXPECT_EQ(member(itself, "saved_document_itself"), json::Value(true));
  EXPECT_EQ(session.open_document->published_model_hash, session.open_document->legacy_document->current_model_hash);

  // A link stays a link, and a replaced file keeps its mode.
  fs::permissions(dir.path("copy.docx"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("copy.docx", dir.path("link.docx"));
  ASSERT_EQ(member(send(session, save_request(dir.path("link.docx"))), "ok"), json::Value(true));
  EXPECT_TRUE(fs::is_symlink(dir.path("link.docx")));
  EXPECT_EQ(fs::status(dir.path("copy.docx")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // Failures leave the target and the folder as they were.
  const auto before = std::distance(fs::directory_iterator(dir.path("")), fs::directory_iterator());
  const std::string missing = dir.path("missing/out.docx");
  EXPECT_THAT(error_of(send(session, save_request(missing))),
              testing::StartsWith("unable to save DOCX to " + missing + ": No such file or directory"));
  const std::string nul_path = dir.path("out.docx") + std::string(1, '\0');
  EXPECT_EQ(error_of(send(session, save_request(nul_path))),
            "unable to save DOCX to " + nul_path + ": path contains a NUL byte");
  fs::create_directory(dir.path("locked"));
  const std::string locked = dir.write("locked/doc.docx", "old");
  fs::permissions(dir.path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(dir.path("locked").c_str(), W_OK) != 0) {  // not when running as root
    EXPECT_THAT(error_of(send(session, save_request(locked))),
                testing::StartsWith("unable to save DOCX to " + locked + ": Permission denied"));
    EXPECT_EQ(file_bytes(locked), "old");
  }
  fs::permissions(dir.path("locked"), fs::perms::owner_all);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("")), fs::directory_iterator()), before + 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("locked")), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace penlark::cli
