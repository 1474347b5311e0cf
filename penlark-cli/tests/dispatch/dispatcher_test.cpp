// Dispatch by exact command name, and the usage text it falls back to.

#include "penlark-cli/dispatch/dispatcher.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli_fixtures.hpp"
#include "core/usage.hpp"

namespace penlark::cli {
namespace {

using fixture::run_cli;
using fixture::usage_text;
using testing::HasSubstr;
using testing::StartsWith;

// ---------------------------------------------------------------- usage text

TEST(UsageText, HasItsFixedShape) {
  const auto lines = cli_usage_lines();
  ASSERT_EQ(lines.size(), 115u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const std::string_view line = lines[i];
    EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
    if (i == 0) {
      EXPECT_THAT(line, StartsWith("Usage: penlark-cli "));
    } else if (i < 60) {
      EXPECT_THAT(line, StartsWith("usage: penlark-cli "));
    } else {
      EXPECT_THAT(line, StartsWith("       "));
      EXPECT_NE(line[7], ' ');
    }
  }
}

TEST(UsageText, HoldsTheLinesOthersQuote) {
  struct Case {
    std::size_t number;  // from 1
    std::string_view line;
  };
  const auto lines = cli_usage_lines();
  for (const Case& c : std::initializer_list<Case>{
           {1, "Usage: penlark-cli model-odt <path-to-odt> [--format json|text]"},
           {3, "usage: penlark-cli stats-docx <path-to-docx> [--format json|text]"},
           {16, "usage: penlark-cli paragraph-format-docx <path-to-docx> [--format json|text]  (ParagraphFormat "
                "каждого абзаца тела — тем же каскадом, которым отвечает VBA)"},
           {60, "usage: penlark-cli <report-docx|model-docx|review-docx|style-docx|compose-docx|paginate-docx|"
                "print-docx|print-window-docx|mutate-docx|outline-master-docx|set-bibliography-style-docx|"
                "insert-toc-docx|update-toc-docx|remove-toc-docx|insert-table-of-figures-docx|"
                "update-table-of-figures-docx> <path-to-docx> [--format json|text]"},
           {61, "       penlark-cli model-docx <path-to-docx> --format json --compact-json  (same complete model, no "
                "indentation; streamed to stdout)"},
           {71, "       penlark-cli inspect-vba <path-to-docm> [--format json|text]"},
           {95, "       D33 cross-reference: --insert-cross-reference-kind <REF|PAGEREF|NOTEREF> "
                "--insert-cross-reference-target <bookmark> --insert-cross-reference-result <text>"},
           {98, "       D36 current paragraph line numbers: --set-paragraph-suppress-line-numbers "
                "<true|false|on|off|1|0>"},
           {112, "       penlark-cli table-docx <path-to-docx> --fit-table-width-to-window --body-block-index <n> "
                 "[--writeback-out <path-to-docx>] [--format json|text]"},
           {115, "       penlark-cli table-docx <path-to-docx> --create-nested-simple-table --body-block-index <n> "
                 "--row-index <n> --column-index <n> --row-count <n> --column-count <n> [--writeback-out "
                 "<path-to-docx>] [--format json|text]"},
       }) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(lines[c.number - 1], c.line);
  }
}

TEST(UsageText, IsWrittenOneLineAtATime) {
  fixture::RecordingWriter writer;
  write_cli_usage_text(writer);
  const auto lines = cli_usage_lines();
  ASSERT_EQ(writer.pieces().size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(writer.pieces()[i], std::string(lines[i]) + "\n");
}

TEST(UsageText, KeepsWritingAfterAFailedWrite) {
  fixture::RecordingWriter writer({0, 57});
  write_cli_usage_text(writer);
  EXPECT_EQ(writer.attempts(), 115u);
  ASSERT_EQ(writer.pieces().size(), 113u);
  EXPECT_EQ(writer.pieces().front(), std::string(cli_usage_lines()[1]) + "\n");
  EXPECT_EQ(writer.pieces().back(), std::string(cli_usage_lines()[114]) + "\n");
}

// ---------------------------------------------------------------- dispatch

TEST(Dispatcher, WithoutACommandWritesUsage) {
  const std::string usage = usage_text();
  for (const std::vector<std::string>& arguments : std::initializer_list<std::vector<std::string>>{
           {},
           {"penlark-cli"},
           {""},
       }) {
    SCOPED_TRACE(arguments.size());
    BufferWriter output;
    BufferWriter error;
    EXPECT_EQ(run_cli_command(arguments, output, error), kExitUsage);
    EXPECT_EQ(output.bytes(), "");
    EXPECT_EQ(error.bytes(), usage);
  }
}

TEST(Dispatcher, MatchesNamesByExactBytesOnly) {
  const std::string usage = usage_text();
  for (std::string_view name : {"help", "--help", "-h", "MODEL-DOCX", "Model-docx", "model-docx ", " model-docx",
                                "model-docx=json", "model-doc", "model-docxx", "model_docx", "model-docx\xff", "",
                                "-", "\xff\xfe"}) {
    SCOPED_TRACE(name);
    auto outcome = run_cli({std::string(name), "doc.docx"});
    EXPECT_EQ(outcome.code, kExitUsage);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, usage);
  }
}

TEST(Dispatcher, NeverLooksAtTheProgramName) {
  std::vector<std::string> outcomes;
  for (std::string_view program : {"penlark-cli", "", "model-docx", "/usr/bin/other\xff"}) {
    BufferWriter output;
    BufferWriter error;
    const auto code =
        run_cli_command({std::string(program), "model-docx", "/nonexistent/penlark/a.docx"}, output, error);
    outcomes.push_back(std::to_string(code) + "|" + output.bytes() + "|" + error.bytes());
  }
  for (const std::string& outcome : outcomes) EXPECT_EQ(outcome, outcomes.front());
  EXPECT_THAT(outcomes.front(), StartsWith("1||unable to analyze DOCX package: "));
}

TEST(Dispatcher, HandsTheRemainingArgumentsOverInOrder) {
  // The handler sees "a.docx" first, so "b.docx" is the extra one; the
  // command name itself is not among the arguments.
  auto outcome = run_cli({"model-docx", "a.docx", "b.docx"});
  EXPECT_EQ(outcome.code, kExitUsage);
  EXPECT_EQ(outcome.error,
            "unexpected extra positional argument\nmodel-docx requires a DOCX path\n" + usage_text());

  outcome = run_cli({"model-docx", "/nonexistent/penlark/only.docx"});
  EXPECT_EQ(outcome.code, kExitFailure);
  EXPECT_THAT(outcome.error, HasSubstr("I/O error while opening DOCX package: "));
}

TEST(Dispatcher, PassesTheHandlersExitCodeThrough) {
  EXPECT_EQ(run_cli({"model-docx", PENLARK_TESTDATA_DIR "/docx/report.docx"}).code, kExitSuccess);
  EXPECT_EQ(run_cli({"model-docx"}).code, kExitUsage);
  EXPECT_EQ(run_cli({"model-docx", "/nonexistent/penlark/a.docx"}).code, kExitFailure);
}

TEST(CommandTable, NamesAreSortedKebabCase) {
  const auto table = cli_command_table();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view name = table[i].name;
    SCOPED_TRACE(name);
    EXPECT_GE(name.size(), 5u);
    EXPECT_LE(name.size(), 38u);
    for (char c : name) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
    }
    EXPECT_NE(name.front(), '-');
    EXPECT_NE(name.back(), '-');
    EXPECT_NE(table[i].handler, nullptr);
    if (i > 0) {
      EXPECT_LT(table[i - 1].name, name);
    }
    EXPECT_EQ(find_cli_command(name), &table[i]);
  }
  EXPECT_NE(find_cli_command("model-docx"), nullptr);
  EXPECT_EQ(find_cli_command("model-docx "), nullptr);
  EXPECT_EQ(find_cli_command("a"), nullptr);
  EXPECT_EQ(find_cli_command("zzzzzz"), nullptr);
}

}  // namespace
}  // namespace penlark::cli
