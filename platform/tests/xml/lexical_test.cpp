#include "platform/xml/lexical.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace platform::xml {
namespace {

constexpr std::uint64_t kNoLimit = UINT64_MAX;

// "ok:<result>" or the error message, so that tables can mix both.
template <class T, class Show>
std::string outcome(const std::expected<T, XmlLexicalError>& result, Show show) {
  if (!result) return result.error().message;
  return "ok:" + show(*result);
}

TEST(XmlCharClasses, FollowTheCharProductions) {
  struct Case {
    char32_t c;
    bool xml10, xml11, markup10, markup11;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0x0, false, false, false, false},
           {0x1, false, false, false, true},
           {0x9, true, true, true, true},
           {0xA, true, true, true, true},
           {0xB, false, false, false, true},
           {0xD, true, true, true, true},
           {0x1F, false, false, false, true},
           {0x20, true, true, true, true},
           {0x7E, true, true, true, true},
           {0x7F, true, false, true, true},
           {0x84, true, false, true, true},
           {0x85, true, true, true, true},
           {0x86, true, false, true, true},
           {0x9F, true, false, true, true},
           {0xA0, true, true, true, true},
           {0xD7FF, true, true, true, true},
           {0xD800, false, false, false, false},
           {0xDFFF, false, false, false, false},
           {0xE000, true, true, true, true},
           {0xFFFD, true, true, true, true},
           {0xFFFE, false, false, false, false},
           {0xFFFF, false, false, false, false},
           {0x10000, true, true, true, true},
           {0x10FFFF, true, true, true, true},
           {0x110000, false, false, false, false},
       }) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
    EXPECT_EQ(is_xml_char(false, c.c), c.xml10);
    EXPECT_EQ(is_xml_char(true, c.c), c.xml11);
    EXPECT_EQ(is_xml_markup_char(false, c.c), c.markup10);
    EXPECT_EQ(is_xml_markup_char(true, c.c), c.markup11);
  }
}

TEST(XmlCharClasses, NameCharactersFollowTheFifthEdition) {
  struct Case {
    char32_t c;
    bool start, name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {':', true, true},      {'_', true, true},      {'A', true, true},      {'z', true, true},
           {'-', false, true},     {'.', false, true},     {'0', false, true},     {'9', false, true},
           {' ', false, false},    {'#', false, false},    {0xB7, false, true},    {0xC0, true, true},
           {0xD7, false, false},   {0xD8, true, true},     {0xF7, false, false},   {0xF8, true, true},
           {0x2FF, true, true},    {0x300, false, true},   {0x36F, false, true},   {0x370, true, true},
           {0x37E, false, false},  {0x37F, true, true},    {0x1FFF, true, true},   {0x2000, false, false},
           {0x200C, true, true},   {0x200E, false, false}, {0x203F, false, true},  {0x2040, false, true},
           {0x2070, true, true},   {0x218F, true, true},   {0x2190, false, false}, {0x2C00, true, true},
           {0x2FEF, true, true},   {0x2FF0, false, false}, {0x3000, false, false}, {0x3001, true, true},
           {0xD7FF, true, true},   {0xF8FF, false, false}, {0xF900, true, true},   {0xFDCF, true, true},
           {0xFDD0, false, false}, {0xFDF0, true, true},   {0xFFFD, true, true},   {0xFFFE, false, false},
           {0x10000, true, true},  {0xEFFFF, true, true},  {0xF0000, false, false},
       }) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
    EXPECT_EQ(is_xml_name_start_char(c.c), c.start);
    EXPECT_EQ(is_xml_name_char(c.c), c.name);
  }
}

std::string show_qname(const XmlQualifiedName& name) {
  return (name.prefix.empty() ? std::string("-|") : std::string(name.prefix) + "|") + std::string(name.local);
}

TEST(XmlQualifiedNames, SplitAndCheck) {
  struct Case {
    std::string_view name;
    std::uint64_t limit;
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a", kNoLimit, "ok:-|a"},
           {"w:p", kNoLimit, "ok:w|p"},
           {"a:1", kNoLimit, "ok:a|1"},
           {"a-b.c_d", kNoLimit, "ok:-|a-b.c_d"},
           {"\xC3\xA9t\xC3\xA9:\xC3\xA0", kNoLimit, "ok:\xC3\xA9t\xC3\xA9|\xC3\xA0"},
           {"", kNoLimit, "empty XML name"},
           {":a", kNoLimit, "invalid XML name \":a\""},
           {"a:", kNoLimit, "invalid XML name \"a:\""},
           {"a:b:c", kNoLimit, "invalid XML name \"a:b:c\""},
           {"1a", kNoLimit, "invalid XML name \"1a\""},
           {"-a", kNoLimit, "invalid XML name \"-a\""},
           {"a b", kNoLimit, "invalid XML name \"a b\""},
           {"a\"b", kNoLimit, "invalid XML name \"a\\\"b\""},
           {"a\xC2\xB7", kNoLimit, "ok:-|a\xC2\xB7"},
           {"\xC2\xB7" "a", kNoLimit, "invalid XML name \"\xC2\xB7" "a\""},
           // The limit is checked before each character against the bytes
           // already walked: four characters pass a limit of 3, five fail.
           {"abcd", 3, "ok:-|abcd"},
           {"abcde", 3, "XML name exceeds the configured limit"},
           {"ab:d", 3, "ok:ab|d"},
           {"1bcde", 3, "invalid XML name \"1bcde\""},
           {"abcd1:", 3, "XML name exceeds the configured limit"},
           {"\xC3\xA9\xC3\xA9", 2, "ok:-|\xC3\xA9\xC3\xA9"},
           {"\xC3\xA9\xC3\xA9" "a", 2, "XML name exceeds the configured limit"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome(parse_xml_qualified_name(c.name, c.limit), show_qname), c.expected);
  }
}

std::string show_char(char32_t c) {
  std::string out;
  out += std::to_string(static_cast<std::uint32_t>(c));
  return out;
}

TEST(XmlReferences, DecodeOrFail) {
  struct Case {
    std::string_view text;  // just after the '&'
    bool xml11;
    std::string_view expected;
    std::size_t cursor_after = 0;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"lt;", false, "ok:60", 3},
           {"gt;", false, "ok:62", 3},
           {"amp;rest", false, "ok:38", 4},
           {"apos;", false, "ok:39", 5},
           {"quot;", false, "ok:34", 5},
           {"#65;", false, "ok:65", 4},
           {"#x41;", false, "ok:65", 5},
           {"#x6a;", false, "ok:106", 5},
           {"#x6A;", false, "ok:106", 5},
           {"#9;", false, "ok:9", 3},
           {"#x10FFFF;", false, "ok:1114111", 9},
           {"#1;", true, "ok:1", 3},
           {"#x7F;", true, "ok:127", 5},
           {"#000000065;", false, "ok:65", 11},
           {"#X41;", false, "invalid numeric XML reference \"#X41\""},
           {"#xZZ;", false, "invalid numeric XML reference \"#xZZ\""},
           {"#;", false, "invalid numeric XML reference \"#\""},
           {"#x;", false, "invalid numeric XML reference \"#x\""},
           {"#12a;", false, "invalid numeric XML reference \"#12a\""},
           {"#4294967296;", false, "invalid numeric XML reference \"#4294967296\""},
           {"#4294967295;", false, "invalid XML character reference 4294967295"},
           {"#1;", false, "invalid XML character reference 1"},
           {"#0;", true, "invalid XML character reference 0"},
           {"#xD800;", false, "invalid XML character reference 55296"},
           {"#xFFFE;", false, "invalid XML character reference 65534"},
           {"#x110000;", true, "invalid XML character reference 1114112"},
           {";", false, "empty XML reference"},
           {"nbsp;", false, "unexpected XML entity \"nbsp\""},
           {"LT;", false, "unexpected XML entity \"LT\""},
           {"a:b;", false, "unexpected XML entity \"a:b\""},
           {"amp", false, "unterminated XML reference"},
           {"", false, "unterminated XML reference"},
           {"a b;", false, "unexpected character ' ' in XML reference"},
           {"1;", false, "unexpected character '1' in XML reference"},
           {"a#;", false, "unexpected character '#' in XML reference"},
           {"\t;", false, "unexpected character '\\t' in XML reference"},
           {"'a;", false, "unexpected character '\\'' in XML reference"},
       }) {
    SCOPED_TRACE(c.text);
    std::size_t cursor = 0;
    auto result = decode_xml_reference(c.text, cursor, c.xml11);
    EXPECT_EQ(outcome(result, show_char), c.expected);
    if (result) {
      EXPECT_EQ(cursor, c.cursor_after);
    }
  }
}

TEST(XmlAttributeValues, NormaliseAndDecode) {
  struct Case {
    std::string_view raw;
    bool xml11;
    std::uint64_t limit;
    std::string_view expected;
  };
  auto same = [](const std::string& s) { return s; };
  for (const Case& c : std::initializer_list<Case>{
           {"plain", false, kNoLimit, "ok:plain"},
           {"a\tb\nc", false, kNoLimit, "ok:a b c"},
           {"a\rb", false, kNoLimit, "ok:a\rb"},
           {"x&#9;y", false, kNoLimit, "ok:x\ty"},
           {"&lt;&gt;&amp;&apos;&quot;", false, kNoLimit, "ok:<>&'\""},
           {"caf\xC3\xA9 \xE2\x82\xAC", false, kNoLimit, "ok:caf\xC3\xA9 \xE2\x82\xAC"},
           {"&#x1F600;", false, kNoLimit, "ok:\xF0\x9F\x98\x80"},
           {"a<b", false, kNoLimit, "'<' is not allowed in an XML attribute value"},
           {"a\x01", false, kNoLimit, "invalid XML character 0x1"},
           {"a\x01", true, kNoLimit, "invalid XML character 0x1"},
           {"a\x7F", true, kNoLimit, "invalid XML character 0x7f"},
           {"a\xC2\x80", true, kNoLimit, "invalid XML character 0x80"},
           {"a\xC2\x85", true, kNoLimit, "ok:a\xC2\x85"},
           {"a\xEF\xBF\xBE", false, kNoLimit, "invalid XML character 0xfffe"},
           {"\xEF\xBB\xBF", false, kNoLimit, "ok:\xEF\xBB\xBF"},
           {"&#1;", true, kNoLimit, "ok:\x01"},
           {"&nbsp;", false, kNoLimit, "unexpected XML entity \"nbsp\""},
           {"&;", false, kNoLimit, "empty XML reference"},
           {"&#X41;", false, kNoLimit, "invalid numeric XML reference \"#X41\""},
           {"a&b", false, kNoLimit, "unterminated XML reference"},
           // A value fails only when a character is added to more bytes than
           // the limit: five bytes pass a limit of 4, six fail.
           {"abcd", false, 4, "ok:abcd"},
           {"abcde", false, 4, "ok:abcde"},
           {"abcdef", false, 4, "XML attribute value exceeds the configured limit"},
           {"abcd&amp;", false, 4, "ok:abcd&"},
           {"abcde&amp;", false, 4, "XML attribute value exceeds the configured limit"},
       }) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(outcome(decode_xml_attribute_value(c.raw, c.xml11, c.limit), same), c.expected);
  }
}

TEST(XmlAttributeValues, AppendToTheBuffer) {
  std::string out = "prefix:";
  ASSERT_TRUE(decode_xml_attribute_value("a\tb", false, 3, out));
  EXPECT_EQ(out, "prefix:a b");
}

std::string show_tag(const XmlStartTag& tag) {
  std::string out = show_qname(tag.name);
  for (const XmlRawAttribute& attribute : tag.attributes) {
    out += " " + show_qname({attribute.prefix, attribute.local}) + "=[" + std::string(attribute.value) + "]";
  }
  return out;
}

std::string parse_tag(std::string_view text, XmlStartTag& tag, std::uint64_t name_limit = kNoLimit,
                      std::uint64_t text_limit = kNoLimit, bool xml11 = false) {
  auto parsed = parse_xml_start_tag(text, xml11, name_limit, text_limit, tag);
  if (!parsed) return parsed.error().message;
  return "ok:" + show_tag(tag);
}

TEST(XmlStartTags, SplitNameAndAttributes) {
  struct Case {
    std::string_view tag, expected;
  };
  XmlStartTag tag;
  for (const Case& c : std::initializer_list<Case>{
           {"a", "ok:-|a"},
           {"a ", "ok:-|a"},
           {"w:p w:rsidR=\"00A1\" xmlns:w='u'", "ok:w|p w|rsidR=[00A1] xmlns|w=[u]"},
           {"a b = '1' ", "ok:-|a -|b=[1]"},
           {"a\tb\n=\r\"1\"", "ok:-|a -|b=[1]"},
           {"a b='x>y' c=\"'\"", "ok:-|a -|b=[x>y] -|c=[']"},
           {"a b=\"x&#9;y\" c=\"x\ty\" d=\"x\ry\"", "ok:-|a -|b=[x\ty] -|c=[x y] -|d=[x\ry]"},
           {"a b=\"&lt;\"", "ok:-|a -|b=[<]"},
           {"a b=''", "ok:-|a -|b=[]"},
           {"a x='1' x='2'", "ok:-|a -|x=[1] -|x=[2]"},
           {"", "empty XML name"},
           {" a", "empty XML name"},
           {"a b=\"1\"c=\"2\"", "XML attributes must be separated by whitespace"},
           {"a b='1'/", "XML attributes must be separated by whitespace"},
           {"a b", "XML attribute without a value"},
           {"a b c='1'", "XML attribute without a value"},
           {"a b=1", "unquoted XML attribute value"},
           {"a b=", "unquoted XML attribute value"},
           {"a b='1", "unterminated XML attribute value"},
           {"a b=\"1'", "unterminated XML attribute value"},
           {"a ='1'", "empty XML name"},
           {":a", "invalid XML name \":a\""},
           {"a:", "invalid XML name \"a:\""},
           {"a:b:c", "invalid XML name \"a:b:c\""},
           {"a:1", "ok:a|1"},
           {"a b:='1'", "invalid XML name \"b:\""},
           {"a b=\"&nbsp;\"", "unexpected XML entity \"nbsp\""},
           {"a b=\"&;\"", "empty XML reference"},
           {"a b=\"&#X41;\"", "invalid numeric XML reference \"#X41\""},
           {"a b=\"&#x41;&#x6a;\"", "ok:-|a -|b=[Aj]"},
           {"a b=\"&#1;\"", "invalid XML character reference 1"},
           {"a b='<'", "'<' is not allowed in an XML attribute value"},
           {"a b='\x01'", "invalid XML character 0x1"},
           // A bad name is reported before a bad value that comes later.
           {"a 1='<'", "invalid XML name \"1\""},
       }) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(parse_tag(c.tag, tag), c.expected);
  }
}

// Names long and short, with colons anywhere, in tags long enough for the
// block-wise name walk and alone: both walks must agree with the name check.
TEST(XmlStartTags, NamesAgreeWithTheNameCheckAtEveryLength) {
  XmlStartTag tag;
  const std::string padding = " z='" + std::string(40, 'v') + "'";
  for (std::size_t prefix = 0; prefix <= 20; ++prefix) {
    for (std::size_t local = 0; local <= 20; ++local) {
      for (std::string_view tail : {"", ":", ":x", "$"}) {
        std::string name = std::string(prefix, 'p');
        if (prefix > 0) name += ':';
        name += std::string(local, 'l');
        name += tail;
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        auto alone = parse_xml_qualified_name(name, kNoLimit);
        const std::string expected = alone ? "ok:" + show_qname(*alone) : alone.error().message;
        const std::string z = " -|z=[" + std::string(40, 'v') + "]";
        EXPECT_EQ(parse_tag(name, tag), expected);
        EXPECT_EQ(parse_tag(name + padding, tag), alone ? expected + z : expected);
        // As an attribute name, followed by more of the tag or near its end.
        EXPECT_EQ(parse_tag("a " + name + "='1'" + padding, tag),
                  alone ? "ok:-|a " + show_qname(*alone) + "=[1]" + z : expected);
        const std::string element(16, 'e');
        EXPECT_EQ(parse_tag(element + " " + name + "='1'", tag),
                  alone ? "ok:-|" + element + " " + show_qname(*alone) + "=[1]" : expected);
      }
    }
  }
}

TEST(XmlStartTags, ReferencesFollowTheDocumentVersion) {
  XmlStartTag tag;
  EXPECT_EQ(parse_tag("a b='&#1;'", tag, kNoLimit, kNoLimit, true), "ok:-|a -|b=[\x01]");
  EXPECT_EQ(parse_tag("a b='\x01'", tag, kNoLimit, kNoLimit, true), "invalid XML character 0x1");
}

TEST(XmlStartTags, LimitNamesAndValues) {
  XmlStartTag tag;
  // Names by the name limit, values by the larger of the two limits.
  EXPECT_EQ(parse_tag("abcd b='1'", tag, 3, 0), "ok:-|abcd -|b=[1]");
  EXPECT_EQ(parse_tag("abcde", tag, 3, 0), "XML name exceeds the configured limit");
  EXPECT_EQ(parse_tag("a bcdef='1'", tag, 3, 0), "XML name exceeds the configured limit");
  EXPECT_EQ(parse_tag("a b='abcd'", tag, 3, 0), "ok:-|a -|b=[abcd]");
  EXPECT_EQ(parse_tag("a b='abcde'", tag, 3, 0), "XML attribute value exceeds the configured limit");
  EXPECT_EQ(parse_tag("a b='abcdef'", tag, 3, 5), "ok:-|a -|b=[abcdef]");
  EXPECT_EQ(parse_tag("a b='abcdefg'", tag, 3, 5), "XML attribute value exceeds the configured limit");
}

TEST(XmlStartTags, ValuesViewTheTagUnlessDecoded) {
  XmlStartTag tag;
  std::string text = "a plain='abc' tab='a\tb' ref='&amp;x' crlf='1\r\n2'";
  ASSERT_TRUE(parse_xml_start_tag(text, false, kNoLimit, kNoLimit, tag));
  ASSERT_EQ(tag.attributes.size(), 4u);
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  EXPECT_TRUE(tag.attributes[0].value.data() >= begin && tag.attributes[0].value.data() < end);
  EXPECT_EQ(tag.attributes[1].value, "a b");
  EXPECT_EQ(tag.attributes[2].value, "&x");
  EXPECT_EQ(tag.attributes[3].value, "1\r 2");
  // Reuse: the next parse replaces everything.
  ASSERT_TRUE(parse_xml_start_tag("b x='&lt;'", false, kNoLimit, kNoLimit, tag));
  EXPECT_EQ(show_tag(tag), "-|b -|x=[<]");
}

TEST(XmlStartTags, KeepsOnlyTheRequestedRegularAttributes) {
  XmlStartTag tag;
  ASSERT_TRUE(parse_xml_start_tag("a x='1' xmlns='u' y='2' xmlns:p='v' z='3'", false, kNoLimit, kNoLimit, tag, 2));
  EXPECT_EQ(show_tag(tag), "-|a -|x=[1] -|xmlns=[u] -|y=[2] xmlns|p=[v]");
  // Attributes past the kept ones are still checked.
  auto late_fault = parse_xml_start_tag("a x='1' y='2' z='&bad;'", false, kNoLimit, kNoLimit, tag, 1);
  ASSERT_FALSE(late_fault);
  EXPECT_EQ(late_fault.error().message, "unexpected XML entity \"bad\"");
}

TEST(XmlDeclarations, CheckVersionEncodingStandalone) {
  struct Case {
    std::string_view content, expected;
  };
  auto show = [](bool xml11) { return std::string(xml11 ? "1.1" : "1.0"); };
  for (const Case& c : std::initializer_list<Case>{
           {" version='1.0'", "ok:1.0"},
           {" version=\"1.1\"", "ok:1.1"},
           {" version = '1.0' ", "ok:1.0"},
           {" version='1.0' encoding='UTF-8' standalone='yes'", "ok:1.0"},
           {" version='1.0' encoding='utf8'", "ok:1.0"},
           {" version='1.0' encoding='utf'", "ok:1.0"},
           {" version='1.0' encoding=''", "ok:1.0"},
           {" version='1.0' standalone='no'", "ok:1.0"},
           {" version='1.0' encoding='utf-16'", "unsupported XML encoding \"utf-16\""},
           {" version='1.0' encoding='ISO-8859-1'", "unsupported XML encoding \"ISO-8859-1\""},
           {" version='1.0' standalone='true'", "invalid XML standalone value \"true\""},
           {" version='1.0' standalone=\"yes\" encoding=\"utf-8\"", "malformed XML declaration"},
           {" version='1.0' foo='bar'", "malformed XML declaration"},
           {" version='1.0' version='1.0'", "malformed XML declaration"},
           {" version='1.0' encoding='utf-8' standalone='no' x='y'", "malformed XML declaration"},
           {" encoding=\"utf-8\"", "XML declaration must start with a version"},
           {"", "XML declaration must start with a version"},
           {" ", "XML declaration must start with a version"},
           {" version='2.0'", "unexpected XML version \"2.0\""},
           {" version='1.0\t'", "unexpected XML version \"1.0 \""},
           {" version", "malformed XML declaration"},
           {" version=1.0", "malformed XML declaration"},
           {" version='1.0", "malformed XML declaration"},
           {" version='1.0'encoding='utf-8'", "malformed XML declaration"},
           {"version='1.0'", "malformed XML declaration"},
           // Shape faults anywhere come before the checks of the values.
           {" encoding='x' junk", "malformed XML declaration"},
           {" version='&#49;.0'", "ok:1.0"},
           {" version='1.0' encoding='&bad;'", "unexpected XML entity \"bad\""},
           {" version='<'", "'<' is not allowed in an XML attribute value"},
           // The value rules are those of XML 1.0 whatever the version.
           {" version='1.1' encoding='&#1;'", "invalid XML character reference 1"},
       }) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(outcome(parse_xml_declaration(c.content, kNoLimit, kNoLimit), show), c.expected);
  }
}

TEST(XmlDeclarations, ValuesAreBoundedByTheLargerLimit) {
  auto ok = parse_xml_declaration(" version='1.0' encoding='utf-8'", 1, 4);
  EXPECT_TRUE(ok);
  auto too_long = parse_xml_declaration(" version='1.0' encoding='utf-8 '", 1, 4);
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().message, "XML attribute value exceeds the configured limit");
}

template <class T>
std::string check_result(const std::expected<T, XmlLexicalError>& result) {
  return result ? std::string("ok") : result.error().message;
}

TEST(XmlProcessingInstructions, CheckTargetAndContent) {
  struct Case {
    std::string_view content;
    bool xml11;
    std::uint64_t name_limit, text_limit;
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"pi", false, kNoLimit, kNoLimit, "ok"},
           {"xml-stylesheet href=\"a\"", false, kNoLimit, kNoLimit, "ok"},
           {"a:b:c data", false, kNoLimit, kNoLimit, "ok"},
           {":x", false, kNoLimit, kNoLimit, "ok"},
           {"xmlx", false, kNoLimit, kNoLimit, "ok"},
           {" x", false, kNoLimit, kNoLimit, "processing instruction without a name"},
           {"", false, kNoLimit, kNoLimit, "processing instruction without a name"},
           {"1pi", false, kNoLimit, kNoLimit, "invalid processing instruction name \"1pi\""},
           {"p\"i", false, kNoLimit, kNoLimit, "invalid processing instruction name \"p\\\"i\""},
           {"xml version='1.0'", false, kNoLimit, kNoLimit,
            "XML declaration is only allowed at the start of the document"},
           {"XML", false, kNoLimit, kNoLimit, "XML declaration is only allowed at the start of the document"},
           {"xMl x", false, kNoLimit, kNoLimit, "XML declaration is only allowed at the start of the document"},
           {"abcd", false, 3, kNoLimit, "ok"},
           {"abcde", false, 3, kNoLimit, "XML name exceeds the configured limit"},
           {"pi \x01", false, kNoLimit, kNoLimit, "invalid XML character 0x1"},
           {"pi \x01", true, kNoLimit, kNoLimit, "ok"},
           // The content bound counts from the end of the target, separator included.
           {"pi abc", false, kNoLimit, 3, "ok"},
           {"pi abcd", false, kNoLimit, 3, "XML markup exceeds the configured limit"},
       }) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(check_result(check_xml_processing_instruction(c.content, c.xml11, c.name_limit, c.text_limit)),
              c.expected);
  }
}

TEST(XmlMarkupContent, ChecksCharactersAndLength) {
  struct Case {
    std::string_view content;
    bool xml11;
    std::uint64_t limit;
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {" a comment ", false, kNoLimit, "ok"},
           {"tab\tcr\rlf\n", false, kNoLimit, "ok"},
           {"\x01", false, kNoLimit, "invalid XML character 0x1"},
           {"\x01", true, kNoLimit, "ok"},
           {std::string_view("\0", 1), true, kNoLimit, "invalid XML character 0x0"},
           {"\x7F\xC2\x80", false, kNoLimit, "ok"},
           {"\xEF\xBF\xBF", true, kNoLimit, "invalid XML character 0xffff"},
           {"\xF4\x8F\xBF\xBF", false, kNoLimit, "ok"},
           {"abcd", false, 3, "ok"},
           {"abcde", false, 3, "XML markup exceeds the configured limit"},
           {"ab", false, kNoLimit, "ok"},
       }) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(check_result(check_xml_markup_content(c.content, c.xml11, c.limit)), c.expected);
  }
}

TEST(XmlCharData, DecodesOrFails) {
  struct Case {
    std::string_view run;
    bool xml11;
    std::uint64_t limit;
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain text", false, kNoLimit, "ok:plain text"},
           {"", false, kNoLimit, "ok:"},
           {"a\tb\nc", false, kNoLimit, "ok:a\tb\nc"},
           {"a\r\nb", false, kNoLimit, "ok:a\r\nb"},
           {"a &amp; b &lt;&#x41;", false, kNoLimit, "ok:a & b <A"},
           {"&#1;", true, kNoLimit, "ok:\x01"},
           {"\xEF\xBB\xBF" "x", false, kNoLimit, "ok:\xEF\xBB\xBF" "x"},
           {"a]b]]c]", false, kNoLimit, "ok:a]b]]c]"},
           {"a]]>b", false, kNoLimit, "']]>' is not allowed in XML character data"},
           // "]]>" is looked for before anything else, even after a bad character.
           {"\x01]]>", false, kNoLimit, "']]>' is not allowed in XML character data"},
           {"&bad;]]>", false, kNoLimit, "']]>' is not allowed in XML character data"},
           {"]]]>", false, kNoLimit, "']]>' is not allowed in XML character data"},
           {"a\x01", false, kNoLimit, "invalid XML character 0x1"},
           {"a\x0B", true, kNoLimit, "invalid XML character 0xb"},
           {"\x7F", true, kNoLimit, "invalid XML character 0x7f"},
           {"\x7F", false, kNoLimit, "ok:\x7F"},
           {"\xEF\xBF\xBE", false, kNoLimit, "invalid XML character 0xfffe"},
           {"&#0;", false, kNoLimit, "invalid XML character reference 0"},
           {"&nbsp;", false, kNoLimit, "unexpected XML entity \"nbsp\""},
           {"& x;", false, kNoLimit, "unexpected character ' ' in XML reference"},
           // A run fails only when a character is added to a buffer already
           // longer than the limit: N + 1 bytes pass a limit of N, N + 2 fail.
           {"abcd", false, 4, "ok:abcd"},
           {"abcde", false, 4, "ok:abcde"},
           {"abcdef", false, 4, "XML text exceeds the configured limit"},
           {"abc\r", false, 4, "ok:abc\r"},
           {"abcd&amp;", false, 4, "ok:abcd&"},
           {"abcde&amp;", false, 4, "XML text exceeds the configured limit"},
           {"abcd\xC3\xA9", false, 4, "ok:abcd\xC3\xA9"},
           {"ab\xC3\xA9&amp;", false, 3, "XML text exceeds the configured limit"},
           {"ab\xC3\xA9&amp;", false, 4, "ok:ab\xC3\xA9&"},
           {"&amp;abcdefgh", false, 4, "XML text exceeds the configured limit"},
           {"&amp;abcd", false, 4, "ok:&abcd"},
           {"abcde", true, 4, "ok:abcde"},
           {"abcdef", true, 4, "XML text exceeds the configured limit"},
       }) {
    SCOPED_TRACE(c.run);
    std::string out;
    auto result = validate_xml_char_data(c.run, c.xml11, c.limit, out);
    EXPECT_EQ(result ? "ok:" + out : result.error().message, c.expected);
  }
}

TEST(XmlCharData, LimitCountsWhatTheBufferAlreadyHolds) {
  std::string out = "xy";
  ASSERT_TRUE(validate_xml_char_data("abc", false, 4, out));
  EXPECT_EQ(out, "xyabc");
  out = "xy";
  auto result = validate_xml_char_data("abcd", false, 4, out);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "XML text exceeds the configured limit");
}

TEST(XmlLexicalErrors, PointAtTheFaultInThePiece) {
  struct Case {
    std::string_view piece;
    std::size_t offset;
    std::string_view message;
  };
  auto tag_fault = [](std::string_view text) {
    XmlStartTag tag;
    auto parsed = parse_xml_start_tag(text, false, kNoLimit, kNoLimit, tag);
    return parsed ? XmlLexicalError{"ok", 0} : parsed.error();
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a:b:c", 3, "invalid XML name \"a:b:c\""},
           {"a b:='1'", 3, "invalid XML name \"b:\""},
           {"a b='1'c='2'", 7, "XML attributes must be separated by whitespace"},
           {"a b c='1'", 4, "XML attribute without a value"},
           {"a b=1", 4, "unquoted XML attribute value"},
           {"a b='1", 4, "unterminated XML attribute value"},
           {"a b='xy&bad;'", 7, "unexpected XML entity \"bad\""},
           {"a b='x\x01'", 6, "invalid XML character 0x1"},
       }) {
    SCOPED_TRACE(c.piece);
    XmlLexicalError error = tag_fault(c.piece);
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.offset, c.offset);
  }
  std::string out;
  auto text = validate_xml_char_data("abc &nbsp; x", false, kNoLimit, out);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error().offset, 4u);
  auto crossing = validate_xml_char_data("ab]]>", false, kNoLimit, out);
  ASSERT_FALSE(crossing);
  EXPECT_EQ(crossing.error().offset, 2u);
  auto comment = check_xml_markup_content("ok \xC3\xA9\x02", false, kNoLimit);
  ASSERT_FALSE(comment);
  EXPECT_EQ(comment.error().offset, 5u);
  auto pi = check_xml_processing_instruction("pi data\x01", false, kNoLimit, kNoLimit);
  ASSERT_FALSE(pi);
  EXPECT_EQ(pi.error().offset, 7u);
}

TEST(XmlLineEnds, NormalisedInValuesAndText) {
  struct Case {
    std::string_view raw, attribute, text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a\r\nb", "a b", "a\nb"},
           {"a\rb", "a b", "a\nb"},
           {"a\r\rb", "a  b", "a\n\nb"},
           {"a\n\rb", "a  b", "a\n\nb"},
           {"\r", " ", "\n"},
           {"x&#13;\r\n", "x\r ", "x\r\n"},
       }) {
    SCOPED_TRACE(c.raw);
    std::string value;
    ASSERT_TRUE(decode_xml_attribute_value(c.raw, false, kNoLimit, value, XmlLineEnds::Normalize));
    EXPECT_EQ(value, c.attribute);
    std::string text = "kept:";
    auto decoded = decode_xml_char_data(c.raw, false, kNoLimit, XmlLineEnds::Normalize, text);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(*decoded);
    EXPECT_EQ(text, "kept:" + std::string(c.text));
    std::string line_ends;
    if (c.raw.find('&') == std::string_view::npos) {
      EXPECT_TRUE(normalize_xml_line_ends(c.raw, line_ends));
      EXPECT_EQ(line_ends, c.text);
    }
  }
  std::string untouched;
  EXPECT_FALSE(normalize_xml_line_ends("a\nb", untouched));
  EXPECT_EQ(untouched, "");
}

TEST(XmlCharData, PlainRunsStandForThemselves) {
  std::string out = "x";
  auto plain = decode_xml_char_data("plain \xC3\xA9 text ] ]]", false, kNoLimit, XmlLineEnds::Normalize, out);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(*plain);
  EXPECT_EQ(out, "x");
  // A plain run over the limit is decoded, so that it fails where the limit is crossed.
  auto over = decode_xml_char_data("abcdef", false, 4, XmlLineEnds::Keep, out);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().message, "XML text exceeds the configured limit");
}

TEST(XmlStartTags, ReportValueRangesAndNormaliseOnRequest) {
  XmlStartTag tag;
  std::string_view text = "w:p  a='1' w:b = \"x\r\ny\" c='&amp;'";
  ASSERT_TRUE(parse_xml_start_tag(text, false, kNoLimit, kNoLimit, tag, SIZE_MAX, XmlLineEnds::Normalize));
  ASSERT_EQ(tag.attributes.size(), 3u);
  std::vector<std::string> seen;
  for (const XmlRawAttribute& a : tag.attributes) {
    const char* name = (a.prefix.empty() ? a.local : a.prefix).data();
    seen.push_back(std::string(text.substr(name - text.data(), 1)) + "|" +
                   std::string(text.substr(a.value_begin, a.value_end - a.value_begin)) + "|" + std::string(a.value));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a|1|1", "w|x\r\ny|x y", "c|&amp;|&"}));
  ASSERT_TRUE(parse_xml_start_tag(text, false, kNoLimit, kNoLimit, tag));
  EXPECT_EQ(tag.attributes[1].value, "x\r y");
}

TEST(XmlDeclarations, FieldsForOtherChecks) {
  auto fields = read_xml_declaration(" version='1.5' encoding='windows-1252' standalone='maybe' x='y'", kNoLimit,
                                     kNoLimit);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->version, "1.5");
  EXPECT_EQ(fields->encoding, "windows-1252");
  EXPECT_EQ(fields->standalone, "maybe");
  EXPECT_TRUE(fields->others);
  auto reordered = read_xml_declaration(" version='1.0' standalone='no' encoding='utf-8'", kNoLimit, kNoLimit);
  ASSERT_TRUE(reordered);
  EXPECT_FALSE(reordered->encoding);
  EXPECT_EQ(reordered->standalone, "no");
  EXPECT_TRUE(reordered->others);
  auto target = check_xml_processing_instruction("xml-stylesheet href='a'", false, kNoLimit, kNoLimit);
  ASSERT_TRUE(target);
  EXPECT_EQ(*target, "xml-stylesheet");
}

}  // namespace
}  // namespace platform::xml
