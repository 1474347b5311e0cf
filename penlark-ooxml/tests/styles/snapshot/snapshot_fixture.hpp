#pragma once
// Packages for the style snapshot tests: a main document body over one
// styles part (Liberation Serif 11 pt defaults, Normal, Heading1 in Carlito,
// a character style with caps, and a table style with first-row, first-column
// and band conditions), plus any extra parts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/package/docx_package.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml::snapshot_fixture {

inline constexpr std::string_view kStyles = R"(
    <w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/>
      <w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>
    <w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
    <w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>
      <w:rPr><w:rFonts w:ascii="Carlito" w:hAnsi="Carlito"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>
    <w:style w:type="character" w:styleId="Caps"><w:rPr><w:caps/></w:rPr></w:style>
    <w:style w:type="table" w:styleId="Grid"><w:rPr><w:i/></w:rPr>
      <w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>
      <w:tblStylePr w:type="firstCol"><w:rPr><w:u/></w:rPr></w:tblStylePr>
      <w:tblStylePr w:type="band1Horz"><w:rPr><w:color w:val="00FF00"/></w:rPr></w:tblStylePr></w:style>)";

inline std::unique_ptr<DocxPackage> package_of(std::string_view body, std::vector<opc::PackagePartEntry> extra = {}) {
  std::vector<opc::PackagePartEntry> parts = styles_fixture::parts({
      {"word/document.xml", "<w:document" + std::string(styles_fixture::kWordNs) + "><w:body>" + std::string(body) +
                                "</w:body></w:document>"},
      {"word/styles.xml", styles_fixture::styles_xml(kStyles)},
  });
  for (auto& part : extra) parts.push_back(std::move(part));
  auto package = open_package_from_parts(std::move(parts));
  EXPECT_TRUE(package);
  return package ? std::move(*package) : nullptr;
}

}  // namespace penlark::ooxml::snapshot_fixture
