#include "opc/part_names.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace opc {
namespace {

TEST(PartNames, RefusesUnsafeNames) {
  struct Case {
    std::string_view name, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", "part name is empty"},
           {"/word/document.xml", "absolute part paths are forbidden"},
           {"\\word\\document.xml", "absolute part paths are forbidden"},
           {"word\\document.xml", "backslash separators are ambiguous and forbidden"},
           {"word/a#b.xml", "query and fragment delimiters are forbidden in part names"},
           {"word/a?b.xml", "query and fragment delimiters are forbidden in part names"},
           {"word/a b.xml", "control and raw whitespace characters are forbidden"},
           {std::string_view("word/a\0.xml", 11), "control and raw whitespace characters are forbidden"},
           {"word/a\x7F.xml", "control and raw whitespace characters are forbidden"},
           {"c:/x.xml", "URI schemes and drive-prefixed paths are forbidden"},
           {"urn:x/y.xml", "URI schemes and drive-prefixed paths are forbidden"},
           {"word//document.xml", "empty path segments are forbidden"},
           {"word/", "empty path segments are forbidden"},
           {"word/%4", "part name contains an incomplete percent escape"},
           {"word/%zz.xml", "part name contains an invalid percent escape"},
           {"word/%41.xml", "percent-encoded unreserved characters create an ambiguous part URI"},
           {"word/a%2Fb.xml", "percent-encoded separators or NUL bytes are forbidden"},
           {"word/a%5cb.xml", "percent-encoded separators or NUL bytes are forbidden"},
           {"word/a%00b.xml", "percent-encoded separators or NUL bytes are forbidden"},
           {"word/../x.xml", "dot traversal segments are forbidden"},
           {"./x.xml", "dot traversal segments are forbidden"},
           {"word/x.", "part-name segments ending in a dot are forbidden"},
           {"word/.../x", "part-name segments ending in a dot are forbidden"},
           {"word/%2E%2E/x", "percent-encoded unreserved characters create an ambiguous part URI"},
       }) {
    SCOPED_TRACE(c.name);
    auto result = validate_part_name(c.name);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, PackageErrorKind::UnsafePartName);
    EXPECT_EQ(result.error().part_name, c.name);
    EXPECT_EQ(result.error().message, c.message);
  }
}

TEST(PartNames, AcceptsSafeNames) {
  for (std::string_view name : {"word/document.xml", "[Content_Types].xml", "_rels/.rels", "word/c:x.xml",
                                "word/a:b.xml", "word/%20x.xml", "word/%C3%A9.xml", "word/a\x01.xml",
                                "word/\xC3\xA9.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(validate_part_name(name));
  }
}

TEST(PartNames, NormalisesAndBuildsKeys) {
  struct Case {
    std::string_view name, normalised, key;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word\\document.xml", "word/document.xml", "word/document.xml"},
           {"././a", "a", "a"},
           {"/./a", "./a", "./a"},
           {"../a", "../a", "../a"},
           {"//Word/Document.XML", "Word/Document.XML", "word/document.xml"},
           {"./WORD\\x.xml", "WORD/x.xml", "word/x.xml"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalize_part_name(c.name), c.normalised);
    EXPECT_EQ(normalize_part_name_key(c.name), c.key);
  }
}

TEST(PartNames, UnsafeMessageQuotesTheName) {
  auto result = validate_part_name("a\"b\n");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message_text(),
            "unsafe OOXML part name \"a\\\"b\\n\": control and raw whitespace characters are forbidden");
}

TEST(PartNames, CompressionMethods) {
  EXPECT_TRUE(check_part_compression_method("a.xml", 0));
  EXPECT_TRUE(check_part_compression_method("a.xml", 8));
  auto result = check_part_compression_method("word/a.xml", 14);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message_text(), "unsupported ZIP compression for OOXML part word/a.xml: Unsupported(14)");
}

TEST(PartNames, ClassifiesDocxParts) {
  struct Case {
    std::string_view name;
    PartSupportState state;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/document.xml", PartSupportState::supported},
           {"word/fontTable.xml", PartSupportState::supported},
           {"[Content_Types].xml", PartSupportState::supported},
           {"word/header3.xml", PartSupportState::supported},
           {"word/_rels/document.xml.rels", PartSupportState::supported},
           {"docProps/core.xml", PartSupportState::supported},
           {"word/media/image1.png", PartSupportState::supported},
           {"word/vbaProject.bin", PartSupportState::detected_warning},
           {"word/charts/chart1.xml", PartSupportState::detected_warning},
           {"_xmlsignatures/sig1.xml", PartSupportState::unsupported_blocked},
           {"customXml/item1.xml", PartSupportState::preserved_opaque},
           {"word/glossary/document.xml", PartSupportState::preserved_opaque},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classify_docx_part_name(c.name), c.state);
  }
  EXPECT_TRUE(is_relationships_part_name("_RELS/.RELS"));
  EXPECT_TRUE(is_relationships_part_name("word/_rels/document.xml.rels"));
  EXPECT_FALSE(is_relationships_part_name("_rels/x.rels"));
  EXPECT_FALSE(is_relationships_part_name(""));
}

TEST(PackageErrors, MessagesAndDebugForms) {
  struct Case {
    PackageError error;
    std::string_view message, debug;
  };
  for (const Case& c : std::initializer_list<Case>{
           {PackageError::io("disk gone"), "I/O error while opening DOCX package: disk gone", "Io(\"disk gone\")"},
           {PackageError::zip("bad"), "ZIP error while reading DOCX package: bad", "Zip(\"bad\")"},
           {PackageError::duplicate_part_name("a.xml"), "duplicate OOXML part discovered in package inventory: a.xml",
            "DuplicatePartName(\"a.xml\")"},
           {PackageError::invalid_xml_part("a.xml", "m"), "invalid XML part a.xml: m",
            "InvalidXmlPart { part_name: \"a.xml\", message: \"m\" }"},
           {PackageError::unsupported_compression("a.xml", "Unsupported(1)"),
            "unsupported ZIP compression for OOXML part a.xml: Unsupported(1)",
            "UnsupportedCompression { part_name: \"a.xml\", method: \"Unsupported(1)\" }"},
           {PackageError::of(PackageErrorKind::EncryptedPackageUnsupported),
            "encrypted or password-protected Office package is unsupported", "EncryptedPackageUnsupported"},
           {PackageError::of(PackageErrorKind::PasswordRequired),
            "password-protected Office package requires a password to open", "PasswordRequired"},
           {PackageError::of(PackageErrorKind::WrongPassword), "incorrect password for the encrypted Office package",
            "WrongPassword"},
           {PackageError::of(PackageErrorKind::DecryptedIntegrityFailed),
            "decrypted Office package failed its integrity check", "DecryptedIntegrityFailed"},
           {PackageError::malformed_relationship_part("_rels/.rels", "m"), "malformed relationship part _rels/.rels: m",
            "MalformedRelationshipPart { part_name: \"_rels/.rels\", message: \"m\" }"},
           {PackageError::unpack_limit_exceeded("<archive>", "m"), "unpack limit exceeded at part <archive>: m",
            "UnpackLimitExceeded { part_name: \"<archive>\", message: \"m\" }"},
       }) {
    EXPECT_EQ(c.error.message_text(), c.message);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(UnpackLimits, Profiles) {
  UnpackLimits docx = docx_unpack_limits();
  EXPECT_EQ(docx.max_total_bytes, 2147483648u);
  EXPECT_EQ(docx.max_xml_text_bytes, 67108864u);
  UnpackLimits source = odt_export_source_unpack_limits();
  EXPECT_EQ(source.max_entries, 4096u);
  EXPECT_EQ(source.compression_ratio_min_bytes, 1048576u);
  EXPECT_EQ(source.max_xml_depth, 1000u);
  UnpackLimits odt = odt_package_unpack_limits();
  EXPECT_EQ(odt.compression_ratio_min_bytes, 65536u);
  EXPECT_EQ(odt.max_xml_name_bytes, 262144u);
}

}  // namespace
}  // namespace opc
