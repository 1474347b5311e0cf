#include "opc/package_parts.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/text/utf8.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace opc {
namespace {

using platform::text::as_bytes;


std::string nested(std::size_t depth) {
  std::string xml;
  for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

TEST(NestingDepth, ScansTagsNotXml) {
  struct Case {
    std::string_view text;
    std::uint64_t start;
    NestingDepth expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a><b/></a>", 0, {0, 1}},
           {"<a x='>'>", 0, {1, 1}},
           {"</a></b>", 3, {1, 0}},
           {"</a></a></a>", 1, {0, 0}},
           {"<a><!-- <b> --><?pi <c> ?></a>", 0, {0, 1}},
           {"<a><b / ></a>", 0, {0, 1}},
           {"<a><b", 0, {2, 2}},
           {"<a><", 0, {1, 1}},
           {"", 5, {5, 0}},
           {"<a></", 0, {0, 1}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(measure_xml_nesting_depth(c.text, c.start), c.expected);
  }
}

TEST(CommonPrefixSuffix, FindsTheDifferingRegion) {
  struct Case {
    std::string a, b;
    CommonPrefixSuffix expected;
  };
  std::string big(10000, 'x');
  for (const Case& c : std::initializer_list<Case>{
           {"abcXdef", "abcYYdef", {3, 3}},
           {"same", "same", {4, 0}},
           {"aaa", "aaaa", {3, 0}},
           {"", "abc", {0, 0}},
           {big + "1" + big, big + "22" + big, {10000, 10000}},
           {big, big + big, {10000, 0}},
       }) {
    CommonPrefixSuffix got = measure_common_prefix_suffix(as_bytes(c.a), as_bytes(c.b));
    EXPECT_EQ(got, c.expected);
    EXPECT_LE(got.prefix + got.suffix, std::min(c.a.size(), c.b.size()));
  }
}

UnpackLimits small_limits() {
  UnpackLimits limits;
  limits.max_xml_attributes = 3;
  limits.max_xml_name_bytes = 40;
  limits.max_xml_text_bytes = 64;
  limits.max_xml_depth = 3;
  return limits;
}

std::string repeat(std::size_t n) { return std::string(n, 'v'); }

TEST(XmlPartChecks, RefusesWithTheLimitMessages) {
  struct Case {
    std::string_view name;
    std::string bytes;
    std::string_view message;  // empty: accepted
  };
  const std::string office = "xmlns:o='urn:schemas-microsoft-com:office:office'";
  for (const Case& c : std::initializer_list<Case>{
           {"a.xml", "<a><b><c/></b></a>", ""},
           {"a.xml", "<a><b><c><d></d></c></b></a>",
            "unpack limit exceeded at part a.xml: XML nesting depth 4 exceeds the limit of 3"},
           {"a.xml", "<!DOCTYPE a><a/>", "invalid XML part a.xml: DTD and entity declarations are forbidden"},
           {"a.xml", "<a><!-- <!ENTITY --></a>", "invalid XML part a.xml: DTD and entity declarations are forbidden"},
           {"a.xml", "<a>" + repeat(64) + "</a>", ""},
           {"a.xml", "<a>" + repeat(65) + "</a>",
            "unpack limit exceeded at part a.xml: XML text node exceeds the limit of 64 bytes"},
           {"a.xml", "<a x='1' y='2' z='3'/>", ""},
           {"a.xml", "<a x='1' y='2' z='3' w='4'/>",
            "unpack limit exceeded at part a.xml: XML element has more than 3 attribute assignments"},
           {"a.xml", "<" + repeat(40) + "/>", ""},
           {"a.xml", "<" + repeat(41) + "/>",
            "unpack limit exceeded at part a.xml: XML tag or attribute token exceeds the limit of 40 bytes"},
           {"a.xml", "<a x='" + repeat(39) + "'/>", ""},
           {"a.xml", "<a x='" + repeat(41) + "'/>",
            "unpack limit exceeded at part a.xml: XML attribute/quoted value exceeds the limit of 40 bytes"},
           // gfxdata values carry images: the text limit applies to them.
           {"a.xml", "<a o:gfxdata = '" + repeat(64) + "'/>", ""},
           {"a.xml", "<a o:gfxdata='" + repeat(65) + "'/>",
            "unpack limit exceeded at part a.xml: XML attribute/quoted value exceeds the limit of 64 bytes"},
           {"a.xml", "<a gfxdata='" + repeat(64) + "'/>",
            "unpack limit exceeded at part a.xml: XML attribute/quoted value exceeds the limit of 40 bytes"},
           // The tree pass measures local name plus value, and knows namespaces.
           {"a.xml", "<a abcd='" + repeat(37) + "'/>",
            "unpack limit exceeded at part a.xml: XML attribute exceeds the limit of 40 bytes"},
           {"a.xml", "<a " + office + " o:gfxdata='" + repeat(50) + "'/>", ""},
           {"a.xml", "<a xmlns:o='urn:other' o:gfxdata='" + repeat(50) + "'/>",
            "unpack limit exceeded at part a.xml: XML attribute exceeds the limit of 40 bytes"},
           {"a.xml", "<a><![CDATA[" + repeat(30) + "]]><![CDATA[" + repeat(30) + "]]></a>", ""},
           // Malformed XML is left to the readers.
           {"a.xml", "<a><b></a>", ""},
           {"a.XML", "<!DOCTYPE a>", ""},
           {"a.png", "<!DOCTYPE a>", ""},
           {"a.rels", "<!DOCTYPE a>", "invalid XML part a.rels: DTD and entity declarations are forbidden"},
           {"a.xml", "<a>caf\xE9</a>", "invalid XML part a.xml: XML is not valid UTF-8"},
           {"a.xml", "<?xml version='1.0' encoding='windows-1252'?><a>caf\xE9</a>", ""},
           {"a.xml", "<?xml version='1.0' encoding = 'windows-1252'?><a>caf\xE9</a>",
            "invalid XML part a.xml: XML is not valid UTF-8"},
           {"a.xml", "<?xml version='1.0' encoding='bogus'?><a>caf\xE9</a>",
            "invalid XML part a.xml: XML is not valid UTF-8"},
           {"a.xml", "<?xml version='1.0' encoding='iso-2022-kr'?><a>\xE9</a>",
            "invalid XML part a.xml: XML is not valid UTF-8"},
           {"a.xml", "<?xml version='1.0' encoding='shift_jis'?><a>\x82\xA0</a>", ""},
           {"a.xml", "<?xml version='1.0' encoding='shift_jis'?><a>\x82</a>",
            "invalid XML part a.xml: XML is not valid UTF-8"},
           {"a.xml", std::string("\xFF\xFE<\0a\0/\0>\0", 10), ""},
           {"a.xml", std::string("\xFE\xFF\0<\0a\0/\0>", 10), ""},
           {"a.xml", std::string("\xFF\xFE<\0a\0/\0>", 9), "invalid XML part a.xml: XML is not valid UTF-8"},
           {"a.xml", std::string("\xFF\xFE\x00\xD8<\0", 6), "invalid XML part a.xml: XML is not valid UTF-8"},
       }) {
    SCOPED_TRACE(c.bytes);
    auto result = validate_xml_part(c.name, as_bytes(c.bytes), small_limits());
    if (c.message.empty()) {
      EXPECT_TRUE(result) << result.error().message_text();
    } else {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().message_text(), c.message);
    }
  }
}

TEST(XmlPartChecks, DefaultProfileBoundaries) {
  UnpackLimits limits;
  EXPECT_TRUE(validate_xml_part("a.xml", as_bytes(nested(1000)), limits));
  auto deep = validate_xml_part("a.xml", as_bytes(nested(1001)), limits);
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().message, "XML nesting depth 1001 exceeds the limit of 1000");

  std::string value(2 * 1024 * 1024, 'A');
  std::string gfx = "<a xmlns:o='urn:schemas-microsoft-com:office:office' o:gfxdata='" + value + "'/>";
  EXPECT_TRUE(validate_xml_part("a.xml", as_bytes(gfx), limits));
  std::string other = "<a xmlns:o='urn:schemas-microsoft-com:office:office' o:other='" + value + "'/>";
  auto refused = validate_xml_part("a.xml", as_bytes(other), limits);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "XML attribute/quoted value exceeds the limit of 1048576 bytes");

  std::string tag = "<a";
  for (int i = 0; i < 4097; ++i) tag += " a=''";
  tag += "/>";
  auto assignments = validate_xml_part("a.xml", as_bytes(tag), limits);
  ASSERT_FALSE(assignments);
  EXPECT_EQ(assignments.error().message, "XML element has more than 4096 attribute assignments");
}

TEST(XmlPartChecks, TreePassOverTheWholeText) {
  UnpackLimits limits;
  limits.max_xml_attributes = 3;
  limits.max_xml_name_bytes = 8;
  // The scan text is an edited region; the tree pass reads the whole text.
  std::string_view region = "<b/>";
  std::string_view four = "<a x='1' y='2' z='3' w='4'/>";
  auto counted = check_xml_text_limits("a.xml", region, limits, four, four.size());
  ASSERT_FALSE(counted);
  EXPECT_EQ(counted.error().message, "XML element has 4 attributes, limit is 3");
  std::string_view declarations = "<a xmlns:p='u' xmlns:q='v' x='1' y='2' z='3'/>";
  EXPECT_TRUE(check_xml_text_limits("a.xml", region, limits, declarations, declarations.size()));
  // Past the tree-pass bound only the byte scan runs.
  std::string_view long_attribute = "<a abcdefgh='12345'/>";
  EXPECT_FALSE(check_xml_text_limits("a.xml", long_attribute, limits, std::nullopt, long_attribute.size()));
  EXPECT_TRUE(check_xml_text_limits("a.xml", long_attribute, limits, std::nullopt, kXmlTreePassMaxBytes + 1));
}

}  // namespace
}  // namespace opc

namespace opc {
namespace {

using penlark::fixtures::build_zip;
using penlark::fixtures::Part;

std::string message_of(std::span<const std::uint8_t> zip, const UnpackLimits& limits) {
  auto parts = read_package_parts_bounded(zip, limits);
  return parts ? "" : parts.error().message_text();
}

TEST(BoundedReading, ReadsAndSortsParts) {
  auto zip = build_zip({{"word/document.xml", "<w:document xmlns:w='u'/>"},
                        {"[Content_Types].xml", "<Types/>", 0},
                        {"docProps/", ""},
                        {"_rels/.rels", "<Relationships/>"}});
  auto parts = read_package_parts_bounded(zip, {});
  ASSERT_TRUE(parts) << parts.error().message_text();
  ASSERT_EQ(parts->size(), 3u);
  EXPECT_EQ((*parts)[0].name, "[Content_Types].xml");
  EXPECT_EQ((*parts)[0].compression, PartCompression::Stored);
  EXPECT_EQ((*parts)[1].name, "_rels/.rels");
  EXPECT_EQ((*parts)[2].compression, PartCompression::Deflate);
  EXPECT_EQ(std::string((*parts)[2].bytes.begin(), (*parts)[2].bytes.end()), "<w:document xmlns:w='u'/>");
}

TEST(PackageWriting, PartsRoundTripWithTheirCompression) {
  std::vector<PackagePartEntry> parts{
      {"[Content_Types].xml", {'<', 'T', '/', '>'}, PartCompression::Stored},
      {"word/document.xml", std::vector<std::uint8_t>(1000, 'x'), PartCompression::Deflate},
  };
  auto zip = write_package_parts_to_zip_bytes(parts);
  ASSERT_TRUE(zip) << zip.error().message_text();
  auto read = read_package_parts_bounded(*zip, {});
  ASSERT_TRUE(read) << read.error().message_text();
  EXPECT_EQ(*read, parts);
  // A name the writer refuses is a ZIP error.
  parts.push_back({std::string(70000, 'n'), {}, PartCompression::Stored});
  auto refused = write_package_parts_to_zip_bytes(parts);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, PackageErrorKind::Zip);
}

TEST(BoundedReading, EntryCountLimitIsInclusive) {
  UnpackLimits limits;
  limits.max_entries = 50;
  std::vector<Part> parts;
  for (int i = 0; i < 50; ++i) parts.push_back({"p" + std::to_string(i) + ".bin", "", 0});
  EXPECT_EQ(message_of(build_zip(parts), limits), "");
  parts.push_back({"one-more.bin", "", 0});
  EXPECT_EQ(message_of(build_zip(parts), limits),
            "unpack limit exceeded at part <archive>: archive declares 51 entries, limit is 50");
}

TEST(BoundedReading, DefaultProfileRefusesTenThousandAndOneEntries) {
  std::vector<Part> parts;
  for (int i = 0; i < 10001; ++i) parts.push_back({"p/" + std::to_string(i), "", 0});
  auto zip = build_zip(parts);
  EXPECT_EQ(message_of(zip, {}), "unpack limit exceeded at part <archive>: archive declares 10001 entries, limit is 10000");
  parts.pop_back();
  EXPECT_EQ(message_of(build_zip(parts), {}), "");
}

TEST(BoundedReading, RefusesHostileArchives) {
  const std::string zeros(2 * 1024 * 1024, '\0');
  auto bomb = build_zip({{"word/media/bomb.bin", zeros}});
  struct Case {
    std::string_view label;
    std::vector<std::uint8_t> zip;
    UnpackLimits limits;
    std::string_view message;
  };
  UnpackLimits ratio_limits;
  ratio_limits.max_compression_ratio = 100;
  UnpackLimits part_limits;
  part_limits.max_part_bytes = 1000;
  UnpackLimits total_limits;
  total_limits.max_total_bytes = 1500;

  auto understated = build_zip({{"word/media/big.bin", std::string(5000, 'x')}});
  penlark::fixtures::put_u32(understated, penlark::fixtures::central_header(understated, 0) + penlark::fixtures::kUncompressedSize, 10);
  auto overstated = build_zip({{"word/media/big.bin", "x"}});
  penlark::fixtures::put_u32(overstated, penlark::fixtures::central_header(overstated, 0) + penlark::fixtures::kUncompressedSize, 1001);
  auto bad_crc = build_zip({{"word/a.bin", "abc"}});
  penlark::fixtures::put_u32(bad_crc, penlark::fixtures::central_header(bad_crc, 0) + penlark::fixtures::kCrc, 1);
  auto method = build_zip({{"word/a.bin", "abc"}});
  penlark::fixtures::put_u16(method, penlark::fixtures::central_header(method, 0) + penlark::fixtures::kMethod, 14);
  auto doctype_bomb = build_zip({{"word/document.xml", "<!DOCTYPE a>" + std::string(2 * 1024 * 1024, ' ')}});

  for (const Case& c : std::initializer_list<Case>{
           {"ratio", bomb, ratio_limits, ""},
           {"declared size", overstated, part_limits,
            "unpack limit exceeded at part word/media/big.bin: part declares 1001 bytes, per-part limit is 1000"},
           {"understated size", understated, part_limits,
            "unpack limit exceeded at part word/media/big.bin: part inflates past the per-part limit of 1000 bytes"},
           {"total", build_zip({{"a.bin", std::string(1000, 'a')}, {"b.bin", std::string(501, 'b')}}), total_limits,
            "unpack limit exceeded at part b.bin: package inflates past the total limit of 1500 bytes"},
           {"crc", bad_crc, {}, "I/O error while opening DOCX package: invalid checksum"},
           {"method", method, {}, "unsupported ZIP compression for OOXML part word/a.bin: Unsupported(14)"},
           {"xml before ratio", doctype_bomb, ratio_limits,
            "invalid XML part word/document.xml: DTD and entity declarations are forbidden"},
           {"unsafe name", build_zip({{"word/../x.xml", ""}}), {},
            "unsafe OOXML part name \"word/../x.xml\": dot traversal segments are forbidden"},
           {"case-blind duplicate", build_zip({{"a.xml", "<a/>"}, {"A.XML", "<a/>"}}), {},
            "duplicate OOXML part discovered in package inventory: A.XML"},
           {"truncated", std::vector<std::uint8_t>(bomb.begin(), bomb.begin() + 40), {},
            "ZIP error while reading DOCX package: invalid Zip archive: could not find central directory end"},
       }) {
    SCOPED_TRACE(c.label);
    if (c.message.empty()) {
      // The ratio case: 2 MiB of zeros deflate about a thousandfold.
      std::string got = message_of(c.zip, c.limits);
      EXPECT_TRUE(got.starts_with("unpack limit exceeded at part word/media/bomb.bin: compression ratio ")) << got;
      EXPECT_TRUE(got.ends_with(" exceeds the limit of 100")) << got;
    } else {
      EXPECT_EQ(message_of(c.zip, c.limits), c.message);
    }
  }
}

TEST(BoundedReading, RatioIsCheckedOnlyAboveTheMinimumSize) {
  UnpackLimits limits;
  limits.max_compression_ratio = 100;
  EXPECT_EQ(message_of(build_zip({{"exact.bin", std::string(1048576, '\0')}}), limits), "");
  EXPECT_NE(message_of(build_zip({{"over.bin", std::string(1048577, '\0')}}), limits), "");
  // A compressed size of zero is never ratio-checked.
  auto zero = build_zip({{"over.bin", std::string(1048577, '\0')}, {"empty.bin", ""}});
  EXPECT_NE(message_of(zero, limits), "");
  EXPECT_EQ(message_of(build_zip({{"empty.bin", ""}}), limits), "");
}

}  // namespace
}  // namespace opc
