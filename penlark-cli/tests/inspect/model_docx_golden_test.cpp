// model-docx on every sample document under testdata/docx: the exit code and
// the SHA-256 of standard output and error, for each output form, must equal
// the digests recorded in testdata/docx/model-digests.txt. Any change to what
// a reader produces for these files shows up here.
//
// After a deliberate change of output, PENLARK_UPDATE_DIGESTS=1 rewrites the
// file from the current build; review the diff before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixtures.hpp"
#include "platform/hash/hash.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::cli {
namespace {

namespace fs = std::filesystem;

struct Form {
  std::string_view name;
  std::vector<std::string> options;
};

const std::vector<Form>& output_forms() {
  static const std::vector<Form> forms = {
      {"text", {}},
      {"json", {"--format", "json"}},
      {"compact", {"--format", "json", "--compact-json"}},
  };
  return forms;
}

std::string digest(const std::string& bytes) { return platform::hash::sha256_hex(platform::text::as_bytes(bytes)); }

// One line per document and form: "<file> <form> <exit> <stdout sha256> <stderr sha256>".
std::string current_digests() {
  const fs::path folder = fs::path(PENLARK_TESTDATA_DIR) / "docx";
  std::vector<fs::path> documents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".docx") documents.push_back(entry.path());
  }
  std::sort(documents.begin(), documents.end());
  std::string lines;
  for (const fs::path& document : documents) {
    for (const Form& form : output_forms()) {
      std::vector<std::string> arguments = {"model-docx", document.string()};
      arguments.insert(arguments.end(), form.options.begin(), form.options.end());
      const fixture::Outcome outcome = fixture::run_cli(arguments);
      lines += document.filename().string() + " " + std::string(form.name) + " " + std::to_string(outcome.code) +
               " " + digest(outcome.output) + " " + digest(outcome.error) + "\n";
    }
  }
  return lines;
}

TEST(ModelDocxGolden, OutputOfEverySampleIsUnchanged) {
  const fs::path recorded_path = fs::path(PENLARK_TESTDATA_DIR) / "docx" / "model-digests.txt";
  const std::string current = current_digests();
  const char* update = std::getenv("PENLARK_UPDATE_DIGESTS");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(recorded_path, std::ios::binary) << current;
    GTEST_SKIP() << "digests rewritten";
  }
  std::ifstream in(recorded_path, std::ios::binary);
  ASSERT_TRUE(in) << recorded_path;
  std::stringstream recorded;
  recorded << in.rdbuf();
  EXPECT_EQ(recorded.str(), current);
}

}  // namespace
}  // namespace penlark::cli
