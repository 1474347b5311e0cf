#include "package/package_part_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::ooxml {
namespace {

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

DocxPackage package_of(std::vector<opc::PackagePartEntry> parts) { return DocxPackage({}, {}, std::move(parts)); }

TEST(PackagePartText, FindsThePartIgnoringCase) {
  const DocxPackage package = package_of({entry("word/styles.xml", "<w:styles/>"), entry("Word/Document.xml", "<d/>")});
  struct Case {
    std::string_view name, text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/styles.xml", "<w:styles/>"},
           {"WORD/STYLES.XML", "<w:styles/>"},
           {"word/document.xml", "<d/>"},
       }) {
    SCOPED_TRACE(c.name);
    const auto text = require_package_part_text(package, c.name);
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_EQ(*text, c.text);
  }
}

TEST(PackagePartText, MissingOrUndecodablePartsAreModelErrors) {
  opc::PackagePartEntry not_utf8 = entry("word/numbering.xml", "<w:numbering/>");
  not_utf8.bytes.push_back(0xC3);
  const DocxPackage package = package_of({entry("word/styles.xml", "<w:styles/>"), not_utf8});
  struct Case {
    std::string_view name;
    DocumentModelErrorKind kind;
    std::string_view part, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/document.xml", DocumentModelErrorKind::MissingMainDocument, "",
            "missing word/document.xml while building D1 model"},
           // Only the exact default name is the missing main document.
           {"Word/document.xml", DocumentModelErrorKind::PartUnparsable, "Word/document.xml",
            "unable to parse OOXML part Word/document.xml while building D1 model: part is missing from package"},
           {"word/main.xml", DocumentModelErrorKind::PartUnparsable, "word/main.xml",
            "unable to parse OOXML part word/main.xml while building D1 model: part is missing from package"},
           {"word/numbering.xml", DocumentModelErrorKind::PartNotUtf8, "word/numbering.xml",
            "unable to decode OOXML part word/numbering.xml as UTF-8 while building D1 model: "},
       }) {
    SCOPED_TRACE(c.name);
    const auto text = require_package_part_text(package, c.name);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind, c.kind);
    EXPECT_EQ(text.error().part_name, c.part);
    if (c.kind == DocumentModelErrorKind::PartNotUtf8) {
      EXPECT_TRUE(text.error().message().starts_with(c.message)) << text.error().message();
      EXPECT_FALSE(text.error().detail.empty());
    } else {
      EXPECT_EQ(text.error().message(), c.message);
    }
  }
}

}  // namespace
}  // namespace penlark::ooxml
