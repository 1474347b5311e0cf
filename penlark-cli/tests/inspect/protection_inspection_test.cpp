#include "inspect/protection_inspection.hpp"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "cli_fixtures.hpp"
#include "inspect/protection_metadata.hpp"
#include "penlark-testing/encrypted_package_fixture.hpp"
#include "platform/json/json.hpp"

namespace penlark::cli {
namespace {

using fixture::build_zip;
using fixture::run_cli;
using fixture::TempDir;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::string_view kPassword = "s3cret-pass";
constexpr std::string_view kSettings =
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" w:hashValue=\"aGFzaA==\" "
    "w:saltValue=\"c2FsdA==\"/></w:settings>";
constexpr std::string_view kRanges =
    "<w:p><w:permStart w:id=\"1\" w:ed=\"user@example.test\"/><w:r><w:t>a</w:t></w:r><w:permEnd w:id=\"1\"/></w:p>";

std::vector<std::uint8_t> docx(std::string_view body, std::string settings_name = "word/settings.xml",
                               std::string_view settings = kSettings) {
  return build_zip({{"[Content_Types].xml", std::string(fixture::kContentTypes)},
                    {"_rels/.rels", std::string(fixture::kPackageRelationships)},
                    {"word/document.xml", fixture::document_xml(body)},
                    {settings_name, std::string(settings)}});
}

std::vector<std::uint8_t> encrypted(const std::vector<std::uint8_t>& plain, bool integrity = true) {
  penlark::fixtures::AgileOptions options;
  options.spin_count = 10;
  options.integrity = integrity;
  return penlark::fixtures::agile_encrypt(plain, kPassword, options).container();
}

// Read access to a parsed report: a missing member or element reads as null.
class Json {
 public:
  explicit Json(const platform::json::Value* value) : value_(value) {}
  Json operator[](std::string_view key) const {
    const auto* object = value_ ? value_->if_object() : nullptr;
    return Json(object ? object->find(key) : nullptr);
  }
  Json operator[](std::size_t index) const {
    const auto* array = value_ ? value_->if_array() : nullptr;
    return Json(array && index < array->size() ? &(*array)[index] : nullptr);
  }
  std::string as_string() const {
    const auto* text = value_ ? value_->if_string() : nullptr;
    return text ? *text : "<not a string>";
  }
  std::uint64_t as_u64() const {
    const auto* number = value_ ? value_->if_unsigned() : nullptr;
    return number ? *number : UINT64_MAX;
  }
  bool as_bool() const {
    const auto* flag = value_ ? value_->if_bool() : nullptr;
    return flag && *flag;
  }
  std::size_t size() const {
    const auto* array = value_ ? value_->if_array() : nullptr;
    return array ? array->size() : 0;
  }
  bool contains(std::string_view key) const { return (*this)[key].value_ != nullptr; }

 private:
  const platform::json::Value* value_;
};

struct ParsedReport {
  platform::json::Value value;
  Json operator[](std::string_view key) const { return Json(&value)[key]; }
  bool contains(std::string_view key) const { return Json(&value).contains(key); }
};

ParsedReport json_of(const fixture::Outcome& outcome) {
  auto value = platform::json::parse(outcome.output);
  EXPECT_TRUE(value) << outcome.output;
  return {value ? std::move(*value) : platform::json::Value()};
}

TEST(ProtectionInspection, ReportsAZipPackage) {
  TempDir dir;
  const std::string path = dir.write("memo.docx", docx(kRanges));
  const auto outcome = run_cli({"inspect-protection", path, "--format", "json"});
  ASSERT_EQ(outcome.code, 0) << outcome.error;
  const auto report = json_of(outcome);
  EXPECT_EQ(report["open_status"].as_string(), "inspectable_zip_ooxml");
  EXPECT_EQ(report["package_container_kind"].as_string(), "zip-ooxml");
  EXPECT_EQ(report["package_kind"].as_string(), "docx");
  EXPECT_EQ(report["package_part_count"].as_u64(), 4u);
  EXPECT_TRUE(report["document_protection"]["present"].as_bool());
  EXPECT_EQ(report["document_protection"]["password_metadata_kind"].as_string(), "hash-value-salt-value");
  EXPECT_EQ(report["permission_range_start_count"].as_u64(), 1u);
  EXPECT_EQ(report["permission_range_end_count"].as_u64(), 1u);
  EXPECT_EQ(report["permission_ranges"][0]["user"].as_string(), "user@example.test");
  EXPECT_EQ(report["blocked_statuses"].size(), 0u);
  EXPECT_EQ(report["support_markers"].size(), 5u);
  EXPECT_TRUE(report["source_unchanged"].as_bool());
  EXPECT_THAT(report["source_fingerprint_before"].as_string(), testing::MatchesRegex("fnv1a64:[0-9a-f]{16}"));
  EXPECT_TRUE(report["claims"]["document_protection_detected"].as_bool());
  EXPECT_TRUE(report["claims"]["ldap_user_exception_detected"].as_bool());
  EXPECT_FALSE(report["claims"]["ldap_lookup_performed"].as_bool());
  EXPECT_FALSE(report.contains("signatures"));
  // The members stand in their fixed order.
  EXPECT_LT(outcome.output.find("\"schema\""), outcome.output.find("\"backlog_id\""));
  EXPECT_LT(outcome.output.find("\"claims\""), outcome.output.find("\"support_markers\""));
}

TEST(ProtectionInspection, OutcomesOfEachKindOfSource) {
  struct Case {
    const char* name;
    std::string file_name;
    std::function<std::vector<std::uint8_t>()> bytes;
    std::vector<std::string> arguments;
    std::string open_status;
    bool candidate;
    std::string third_marker;  // of the compound-file markers; empty for a ZIP package
  };
  const std::vector<std::uint8_t> plain = docx(kRanges);
  const std::vector<Case> cases = {
      {"encrypted, no password", "report.docx", [&] { return encrypted(plain); }, {},
       "blocked_password_encrypted_ooxml_candidate", true, "password-decryption-blocked-by-design"},
      {"encrypted, named .doc", "report.doc", [&] { return encrypted(plain); }, {}, "blocked_ole_compound_container",
       false, "password-decryption-blocked-by-design"},
      {"wrong password", "report.docx", [&] { return encrypted(plain); }, {"--password", "nope"},
       "blocked_wrong_password", true, "password-decryption-refused-wrong-password"},
      {"right password", "report.docx", [&] { return encrypted(plain); }, {"--password", std::string(kPassword)},
       "opened_with_password", true, "password-decryption-succeeded"},
      {"damaged HMAC", "report.docx",
       [&] {
         auto f = penlark::fixtures::agile_encrypt(plain, kPassword, {.spin_count = 10});
         f.encrypted_package[40] ^= 1;
         return f.container();
       },
       {"--password", std::string(kPassword)}, "blocked_decrypted_integrity_failed", true,
       "password-decryption-refused-integrity"},
      {"standard encryption", "report.docx",
       [&] {
         auto f = penlark::fixtures::agile_encrypt(plain, kPassword, {.spin_count = 10});
         f.version_major = 3, f.version_minor = 2;
         return f.container();
       },
       {"--password", std::string(kPassword)},
       "blocked_unsupported_encryption: encrypted or password-protected Office package is unsupported", true,
       "password-decryption-unsupported-scheme"},
      {"password on a ZIP package", "report.docx", [&] { return plain; }, {"--password", "x"},
       "inspectable_zip_ooxml", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.write(c.file_name, c.bytes());
    std::vector<std::string> arguments{"inspect-protection", path, "--format", "json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto outcome = run_cli(arguments);
    ASSERT_EQ(outcome.code, 0) << outcome.error;
    EXPECT_THAT(outcome.output + outcome.error, testing::Not(HasSubstr(kPassword)));
    const auto report = json_of(outcome);
    EXPECT_EQ(report["open_status"].as_string(), c.open_status);
    EXPECT_EQ(report["encrypted_ooxml_candidate"].as_bool(), c.candidate);
    if (c.third_marker.empty()) continue;
    EXPECT_EQ(report["package_container_kind"].as_string(), "ole-compound-file");
    EXPECT_EQ(report["support_markers"][2].as_string(), c.third_marker);
    const bool opened = c.open_status == "opened_with_password";
    EXPECT_EQ(report["claims"]["encryption_or_signature_validation_performed"].as_bool(), opened);
    EXPECT_EQ(report["claims"]["password_prompt_or_decryption_performed"].as_bool(), !c.arguments.empty());
    EXPECT_EQ(report["document_protection"]["present"].as_bool(), opened);
    EXPECT_EQ(report["permission_range_start_count"].as_u64(), opened ? 1u : 0u);
    EXPECT_EQ(report["package_part_count"].as_u64(), opened ? 4u : 0u);
    EXPECT_EQ(report["covered_backlog_ids"].size(), 2u);
  }
}

TEST(ProtectionInspection, PartNamesAndTextsDifferBetweenZipAndDecryptedPackages) {
  TempDir dir;
  // Another letter case: absent in the ZIP reading, found in the decrypted package.
  const auto cased = docx("", "Word/Settings.xml");
  auto zip = run_cli({"inspect-protection", dir.write("a.docx", cased), "--format", "json"});
  ASSERT_EQ(zip.code, 0);
  EXPECT_FALSE(json_of(zip)["settings_part_present"].as_bool());
  auto opened = run_cli({"inspect-protection", dir.write("b.docx", encrypted(cased)), "--format", "json", "--password",
                         std::string(kPassword)});
  ASSERT_EQ(opened.code, 0) << opened.error;
  EXPECT_TRUE(json_of(opened)["settings_part_present"].as_bool());

  // A main document stored as UTF-16 ends the ZIP inspection.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string_view("<w:document/>")) utf16 += std::string{c, '\0'};
  const auto wide = build_zip({{"word/document.xml", utf16}});
  auto refused = run_cli({"inspect-protection", dir.write("c.docx", wide)});
  EXPECT_EQ(refused.code, 1);
  EXPECT_THAT(refused.error,
              StartsWith("unable to inspect DOCX protection: unable to read word/document.xml as UTF-8 XML: "));
}

TEST(ProtectionInspection, UnmatchedRangesAndBlankUsers) {
  TempDir dir;
  const auto bytes = docx("<w:p><w:permStart w:id=\"3\" w:ed=\"   \"/></w:p>");
  const auto outcome = run_cli({"inspect-protection", dir.write("d.docx", bytes), "--format", "json"});
  ASSERT_EQ(outcome.code, 0);
  const auto report = json_of(outcome);
  EXPECT_EQ(report["blocked_statuses"][0].as_string(), "blocked_unmatched_permission_range_end");
  EXPECT_FALSE(report["permission_ranges"][0]["matching_end_present"].as_bool());
  EXPECT_EQ(report["permission_range_end_count"].as_u64(), 0u);
  EXPECT_FALSE(report["claims"]["ldap_user_exception_detected"].as_bool());
}

TEST(ProtectionInspection, TextForm) {
  TempDir dir;
  const std::string settings =
      "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:documentProtection w:enforcement=\"off\"/></w:settings>";
  const auto outcome = run_cli({"inspect-protection", dir.write("e.docx", docx("", "word/settings.xml", settings))});
  ASSERT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.output,
            "Penlark TEXT-272 Protection Inspection\nSource: " + dir.path("e.docx") +
                "\nOpen Status: inspectable_zip_ooxml\nContainer: zip-ooxml\nEncrypted OOXML Candidate: false\n"
                "Document Protection: present\nEnforcement: false\nPassword Metadata: absent\n"
                "Permission Range Starts: 0\nLDAP Lookup Performed: false\nPermissions Modified: false\n"
                "Source DOCX Mutated: false\n\n");
}

TEST(ProtectionInspection, ArgumentAndInputFaults) {
  TempDir dir;
  const std::string zip = dir.write("f.docx", docx(""));
  const std::string usage = fixture::usage_text();
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"inspect-protection", zip, "--password"}, 2,
       "missing value for --password\ninspect-protection requires a DOCX path\n" + usage},
      {{"inspect-protection"}, 2, "inspect-protection requires a DOCX path\n" + usage},
      {{"inspect-protection", zip, "--format", "xml"}, 2,
       "unsupported output format: xml\ninspect-protection requires a DOCX path\n" + usage},
      {{"inspect-protection", zip, "--verbose"}, 2,
       "unsupported option: --verbose\ninspect-protection requires a DOCX path\n" + usage},
      {{"inspect-protection", zip, zip}, 2,
       "unexpected extra positional argument\ninspect-protection requires a DOCX path\n" + usage},
      {{"inspect-protection", zip, "--password", "x", "--decrypt-to", dir.path("out.docx")}, 1,
       "unable to decrypt with the given password: encrypted or password-protected Office package is unsupported\n"},
      {{"inspect-protection", dir.write("tiny.docx", "PK\x03")}, 1, "unable to inspect DOCX protection: "},
      {{"inspect-protection", dir.path("missing.docx")}, 1, "unable to inspect DOCX protection: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const auto outcome = run_cli(c.arguments);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_THAT(outcome.error, StartsWith(c.error));
    EXPECT_TRUE(outcome.output.empty());
  }
}

TEST(ProtectionInspection, DecryptsToAPrivateFile) {
  TempDir dir;
  const auto plain = docx(kRanges);
  const std::string source = dir.write("g.docx", encrypted(plain));
  const std::string target = dir.write("plain.docx", "previous contents");
  ::chmod(target.c_str(), 0644);
  const auto outcome =
      run_cli({"inspect-protection", source, "--password", std::string(kPassword), "--decrypt-to", target});
  ASSERT_EQ(outcome.code, 0) << outcome.error;
  std::ifstream in(target, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, plain);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_THAT(outcome.output, HasSubstr("Open Status: opened_with_password"));
}

TEST(ProtectionMetadata, SettingsProtection) {
  auto settings = [](std::string_view attributes) {
    return "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:documentProtection " + std::string(attributes) + "/><w:documentProtection w:edit=\"second\"/>"
           "</w:settings>";
  };
  auto all = read_settings_protection(
      settings("w:edit=\"forms\" w:hash=\"h\" w:salt=\"s\" w:hashValue=\"h\" w:saltValue=\"s\" w:password=\"p\""));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->edit, "forms");
  EXPECT_EQ(all->password_metadata_kind, "legacy-hash-salt+hash-value-salt-value+legacy-password-hash");
  EXPECT_EQ(all->raw_attribute_count, 6u);
  EXPECT_TRUE(all->salt_present && all->hash_present);
  auto only_password = read_settings_protection(settings("w:password=\"p\""));
  ASSERT_TRUE(only_password);
  EXPECT_EQ(only_password->password_metadata_kind, "legacy-password-hash");
  EXPECT_FALSE(only_password->salt_present || only_password->hash_present);
  EXPECT_EQ(read_settings_protection(settings("w:hash=\"h\" w:hashValue=\"h\" w:saltValue=\"s\"")).error(),
            "word/settings.xml protection metadata requires w:hash and w:salt together");
  EXPECT_EQ(read_settings_protection(settings("w:saltValue=\"s\"")).error(),
            "word/settings.xml protection metadata requires w:hashValue and w:saltValue together");
  auto none = read_settings_protection("<w:settings xmlns:w=\"urn:w\"/>");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->present);
  EXPECT_EQ(none->part_name, std::nullopt);
  EXPECT_EQ(none->enforcement, std::nullopt);
  EXPECT_THAT(read_settings_protection("<!DOCTYPE x><x/>").error(),
              StartsWith("word/settings.xml malformed while reading protection: "));
}

TEST(ProtectionMetadata, Flags) {
  for (const auto& [value, flag] : std::initializer_list<std::pair<std::string_view, bool>>{
           {"On", true}, {" 1 ", true}, {"TRUE", true}, {"off", false}, {"0", false}, {"yes", false}, {"", false}}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(parse_protection_flag(value), flag);
  }
}

TEST(ProtectionMetadata, PermissionRanges) {
  const std::string document = fixture::document_xml(
      "<w:p><w:permStart w:id=\"7\" w:ed=\"a\" w:user=\"b\" w:colFirst=\"1\" w:colLast=\"2\"/>"
      "<w:permStart w:id=\"8\" x:ed=\"c\" w:user=\"d\" w:edGrp=\"everyone\" xmlns:x=\"urn:x\"/>"
      "<w:permStart/><w:permEnd w:id=\"7\"/><w:permEnd/></w:p>");
  auto ranges = read_permission_ranges(document);
  ASSERT_TRUE(ranges);
  ASSERT_EQ(ranges->size(), 3u);
  EXPECT_EQ((*ranges)[0].user, "a");
  EXPECT_EQ((*ranges)[0].column_first, "1");
  EXPECT_TRUE((*ranges)[0].matching_end_present);
  EXPECT_EQ((*ranges)[1].user, "d");
  EXPECT_EQ((*ranges)[1].editor_group, "everyone");
  EXPECT_FALSE((*ranges)[1].matching_end_present);
  EXPECT_EQ((*ranges)[2].id, std::nullopt);
  EXPECT_EQ((*ranges)[2].index, 3u);
  EXPECT_EQ((*ranges)[2].location, "word/document.xml:permStart[2]");
  EXPECT_EQ(count_permission_range_ends(document), 2u);
  EXPECT_THAT(count_permission_range_ends("<a").error(),
              StartsWith("word/document.xml malformed while counting permission ends: "));
}

}  // namespace
}  // namespace penlark::cli
