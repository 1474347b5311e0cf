// style-docx: its messages and exit codes, and its JSON and text reports of
// the sample documents against recorded copies, measured with the fixture
// fonts only. After an intended change of the snapshot, the recorded copies
// are rewritten by running the tests with PENLARK_UPDATE_GOLDEN set.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli_fixtures.hpp"
#include "penlark-testing/environment_fixture.hpp"

namespace penlark::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class StyleDocx : public ::testing::Test {
 protected:
  void SetUp() override {
    penlark::testing::use_fixture_fonts_only(env_, PENLARK_TESTDATA_DIR);
  }
  penlark::testing::ScopedEnvironment env_;
  fixture::TempDir dir_;
};

TEST_F(StyleDocx, UsageAndPackageFaults) {
  const std::string usage = fixture::usage_text();
  struct Case {
    std::vector<std::string> arguments;
    std::int32_t code;
    std::string error_start;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{"style-docx"}, 2, "style-docx requires a DOCX path\n" + usage},
           {{"style-docx", "doc.docx", "--format"}, 2, "missing value for --format\nstyle-docx requires a DOCX path\n"},
           {{"style-docx", "doc.docx", "--format", "xml"}, 2, "unsupported output format: xml\n"},
           {{"style-docx", "/nonexistent/doc.docx"}, 1,
            "unable to analyze DOCX package: I/O error while opening DOCX package: "},
       }) {
    SCOPED_TRACE(c.arguments.back());
    const auto outcome = fixture::run_cli(c.arguments);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_THAT(outcome.error, StartsWith(c.error_start));
    EXPECT_EQ(outcome.output, "");
  }
  const std::string broken = dir_.write(
      "broken.docx", fixture::build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                                         {"_rels/.rels", std::string(fixture::kPackageRelationships)},
                                         {"word/document.xml", fixture::document_xml("<w:p>")}}));
  const auto outcome = fixture::run_cli({"style-docx", broken});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_THAT(outcome.error, StartsWith("unable to "));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST_F(StyleDocx, ReportsMatchTheRecordedCopies) {
  struct Report {
    std::string name, format;
  };
  for (const auto& [name, format] :
       {Report{"report", "json"}, Report{"lo-scripts", "json"}, Report{"lo-scripts", "text"}}) {
    {
      SCOPED_TRACE(name + " " + format);
      const auto outcome = fixture::run_cli(
          {"style-docx", std::string(PENLARK_TESTDATA_DIR) + "/docx/" + name + ".docx", "--format", format});
      ASSERT_EQ(outcome.code, 0) << outcome.error;
      const std::string golden =
          std::string(PENLARK_TESTDATA_DIR) + "/d2/" + name + ".style." + (format == "json" ? "json" : "txt");
      if (std::getenv("PENLARK_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << outcome.output;
      EXPECT_EQ(outcome.output, read_file(golden));
    }
  }
}

}  // namespace
}  // namespace penlark::cli
