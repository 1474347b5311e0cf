#include "platform/xml/tree.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace platform::xml {
namespace {

using namespace std::literals;

XmlDocument parse_ok(std::string_view text, XmlParseOptions options = {}) {
  auto result = parse_xml_tree(text, options);
  EXPECT_TRUE(result) << result.error().describe();
  if (!result) return {};
  return std::move(*result);
}

// One line per node below the document: depth, kind and source bytes; text
// nodes also show their decoded text.
std::string outline(const XmlDocument& doc) {
  std::string out;
  for (NodeId id = 1; id < doc.node_count(); ++id) {
    int depth = 0;
    for (NodeId p = doc.parent(id); p != doc.document(); p = doc.parent(p)) ++depth;
    out += std::string(depth * 2, ' ');
    switch (doc.kind(id)) {
      case NodeKind::Element: out += "E "; break;
      case NodeKind::Text: out += doc.is_cdata(id) ? "D " : "T "; break;
      case NodeKind::Comment: out += "C "; break;
      case NodeKind::ProcessingInstruction: out += "P "; break;
      case NodeKind::Document: out += "? "; break;
    }
    out += doc.source(id);
    if (doc.kind(id) != NodeKind::Element) out += " => " + std::string(doc.text(id));
    out += "\n";
  }
  return out;
}

// The first element in document order with that local name.
NodeId find(const XmlDocument& doc, std::string_view local) {
  for (NodeId id = 0; id < doc.node_count(); ++id)
    if (doc.is_element(id) && doc.local_name(id) == local) return id;
  return kNoNode;
}

std::string_view slice(const XmlDocument& doc, ByteRange r) {
  return doc.source_text().substr(r.start, r.end - r.start);
}

TEST(XmlTree, NodesInDocumentOrderWithTheirSource) {
  struct Case {
    std::string_view text, outline;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a/>", "E <a/>\n"},
           {"<a x='1'><b>t</b><c/></a>",
            "E <a x='1'><b>t</b><c/></a>\n"
            "  E <b>t</b>\n"
            "    T t => t\n"
            "  E <c/>\n"},
           {"<?xml version='1.0'?>\n<!--c--><?pi data?>\n<a> <![CDATA[<x>]]> </a>\n<!--z-->\n",
            "C <!--c--> => c\n"
            "P <?pi data?> => data\n"
            "E <a> <![CDATA[<x>]]> </a>\n"
            "  T   =>  \n"
            "  D <![CDATA[<x>]]> => <x>\n"
            "  T   =>  \n"
            "C <!--z--> => z\n"},
           {"<a>x&amp;y<!--k-->z</a>",
            "E <a>x&amp;y<!--k-->z</a>\n"
            "  T x&amp;y => x&y\n"
            "  C <!--k--> => k\n"
            "  T z => z\n"},
           {"\xEF\xBB\xBF<\xD0\xB0 \xD0\xB1='\xE2\x82\xAC'>\xF0\x9F\x98\x80</\xD0\xB0>",
            "E <\xD0\xB0 \xD0\xB1='\xE2\x82\xAC'>\xF0\x9F\x98\x80</\xD0\xB0>\n"
            "  T \xF0\x9F\x98\x80 => \xF0\x9F\x98\x80\n"},
           {"<a\n  b = \"1\"\n></a  >", "E <a\n  b = \"1\"\n></a  >\n"},
           {"<a><?t?></a>", "E <a><?t?></a>\n  P <?t?> => \n"},
       }) {
    SCOPED_TRACE(c.text);
    XmlDocument doc = parse_ok(c.text);
    EXPECT_EQ(outline(doc), c.outline);
  }
}

TEST(XmlTree, ExactByteRangesCountTheByteOrderMarkAndMultiByteCharacters) {
  // Offsets:   0..2 BOM, 3 '<', "я" is two bytes, "€" three.
  std::string_view text = "\xEF\xBB\xBF<r><\xD1\x8F a='\xE2\x82\xAC'>t</\xD1\x8F><e/></r>";
  XmlDocument doc = parse_ok(text);
  NodeId r = doc.root_element();
  EXPECT_EQ(doc.range(r), (ByteRange{3, text.size()}));
  EXPECT_EQ(doc.start_tag_range(r), (ByteRange{3, 6}));
  EXPECT_EQ(doc.end_tag_range(r), (ByteRange{text.size() - 4, text.size()}));
  EXPECT_EQ(doc.range(doc.document()), (ByteRange{0, text.size()}));

  NodeId ya = doc.first_child(r);
  EXPECT_EQ(doc.local_name(ya), "\xD1\x8F");
  EXPECT_EQ(doc.range(ya), (ByteRange{6, 24}));
  EXPECT_EQ(doc.start_tag_range(ya), (ByteRange{6, 18}));
  EXPECT_EQ(doc.content_range(ya), (ByteRange{18, 19}));
  EXPECT_EQ(doc.end_tag_range(ya), (ByteRange{19, 24}));
  ASSERT_EQ(doc.attributes(ya).size(), 1u);
  EXPECT_EQ(doc.attributes(ya)[0].range, (ByteRange{10, 17}));
  EXPECT_EQ(doc.attributes(ya)[0].value_range, (ByteRange{13, 16}));

  NodeId e = doc.next_sibling(ya);
  EXPECT_EQ(doc.range(e), (ByteRange{24, 28}));
  EXPECT_EQ(doc.start_tag_range(e), doc.end_tag_range(e));
  EXPECT_EQ(doc.content_range(e), (ByteRange{28, 28}));
}

TEST(XmlTree, AttributeRangesAndValues) {
  struct Case {
    std::string_view text, local, range, value_range, value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a x='1'/>", "x", "x='1'", "1", "1"},
           {"<a x = \"a b\" />", "x", "x = \"a b\"", "a b", "a b"},
           {"<a y='' x='>'/>", "x", "x='>'", ">", ">"},
           {"<a x='&lt;&#x20AC;&#8364;&quot;&apos;&gt;&amp;'/>", "x", "x='&lt;&#x20AC;&#8364;&quot;&apos;&gt;&amp;'",
            "&lt;&#x20AC;&#8364;&quot;&apos;&gt;&amp;", "<\xE2\x82\xAC\xE2\x82\xAC\"'>&"},
           {"<a x=\"it's\"/>", "x", "x=\"it's\"", "it's", "it's"},
           {"<a x='\xD0\xB4\xD0\xB0'/>", "x", "x='\xD0\xB4\xD0\xB0'", "\xD0\xB4\xD0\xB0", "\xD0\xB4\xD0\xB0"},
       }) {
    SCOPED_TRACE(c.text);
    XmlDocument doc = parse_ok(c.text);
    auto a = doc.find_attribute(doc.root_element(), "", c.local);
    ASSERT_TRUE(a);
    EXPECT_EQ(slice(doc, a->range), c.range);
    EXPECT_EQ(slice(doc, a->value_range), c.value_range);
    EXPECT_EQ(a->value, c.value);
    EXPECT_EQ(doc.attribute(doc.root_element(), c.local), c.value);
  }
}

TEST(XmlTree, AttributeValuesAreNormalised) {
  struct Case {
    std::string_view raw, value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a\tb", "a b"},
           {"a\nb", "a b"},
           {"a\r\nb", "a b"},
           {"a\rb", "a b"},
           {"a\r\rb", "a  b"},
           {"  x  ", "  x  "},  // CDATA-typed: spaces are not collapsed
           {"&#9;&#10;&#13;", "\t\n\r"},
           {"&#x9;\t", "\t "},
           {"&#65;&#x42;&#x000043;", "ABC"},
           {"&#x1F600;", "\xF0\x9F\x98\x80"},
       }) {
    SCOPED_TRACE(c.raw);
    std::string text = "<a v='" + std::string(c.raw) + "'/>";
    XmlDocument doc = parse_ok(text);
    EXPECT_EQ(doc.attribute(doc.root_element(), "v"), c.value);
  }
}

TEST(XmlTree, TextIsDecodedAndLineEndsNormalised) {
  struct Case {
    std::string_view raw, text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain", "plain"},
           {"a\r\nb\rc\nd", "a\nb\nc\nd"},
           {"\r\r\n", "\n\n"},
           {"&lt;w:t&gt; &amp;&amp; &quot;&apos;", "<w:t> && \"'"},
           {"&#13;&#10;\t", "\r\n\t"},
           {"a]b]]c", "a]b]]c"},
           {"x&#xD7FF;&#xE000;&#xFFFD;&#x10FFFF;", "x\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
       }) {
    SCOPED_TRACE(c.raw);
    std::string text = "<a>" + std::string(c.raw) + "</a>";
    XmlDocument doc = parse_ok(text);
    EXPECT_EQ(doc.element_text(doc.root_element()), c.text);
    EXPECT_EQ(doc.source(doc.first_child(doc.root_element())), c.raw);
  }
  XmlDocument doc = parse_ok("<a><![CDATA[x\r\ny&amp;]]><!--p\rq--><?pi d\r\ne?></a>");
  NodeId cdata = doc.first_child(doc.root_element());
  EXPECT_EQ(doc.text(cdata), "x\ny&amp;");
  EXPECT_EQ(doc.text(doc.next_sibling(cdata)), "p\nq");
  EXPECT_EQ(doc.text(doc.next_sibling(doc.next_sibling(cdata))), "d\ne");
  EXPECT_EQ(doc.local_name(doc.next_sibling(doc.next_sibling(cdata))), "pi");
}

TEST(XmlTree, ElementTextIsTheFirstChildWhenItIsText) {
  XmlDocument doc = parse_ok("<r><a>one<b/>two</a><c><b/>x</c><d></d><e><![CDATA[cd]]></e></r>");
  EXPECT_EQ(doc.element_text(find(doc, "a")), "one");
  EXPECT_EQ(doc.text(find(doc, "a")), "one");
  EXPECT_EQ(doc.element_text(find(doc, "c")), std::nullopt);
  EXPECT_EQ(doc.text(find(doc, "c")), "");
  EXPECT_EQ(doc.element_text(find(doc, "d")), std::nullopt);
  EXPECT_EQ(doc.element_text(find(doc, "e")), "cd");
}

TEST(XmlTree, NavigationAndSubtrees) {
  XmlDocument doc = parse_ok("<r><a><b/><c>t</c></a><d/></r>");
  NodeId r = doc.root_element(), a = find(doc, "a"), b = find(doc, "b"), c = find(doc, "c"), d = find(doc, "d");
  EXPECT_EQ(doc.parent(r), doc.document());
  EXPECT_EQ(doc.parent(doc.document()), kNoNode);
  EXPECT_EQ(doc.children(doc.document()), std::vector<NodeId>{r});
  EXPECT_EQ(doc.children(r), (std::vector<NodeId>{a, d}));
  EXPECT_EQ(doc.children(a), (std::vector<NodeId>{b, c}));
  EXPECT_EQ(doc.parent(b), a);
  EXPECT_EQ(doc.next_sibling(c), kNoNode);
  EXPECT_EQ(doc.first_child(b), kNoNode);
  // Ids in document order: a subtree is an id range.
  EXPECT_TRUE(r < a && a < b && b < c && c < d);
  EXPECT_EQ(doc.subtree_end(a), d);
  EXPECT_EQ(doc.subtree_end(b), b + 1);
  EXPECT_EQ(doc.subtree_end(r), doc.node_count());
  EXPECT_EQ(doc.subtree_end(doc.document()), doc.node_count());
  EXPECT_EQ(doc.node_count(), 7u);
  // Ids outside the tree read as empty.
  EXPECT_FALSE(doc.is_element(kNoNode));
  EXPECT_EQ(doc.local_name(kNoNode), "");
  EXPECT_TRUE(doc.attributes(kNoNode).empty());
  EXPECT_TRUE(doc.children(kNoNode).empty());
}

TEST(XmlTree, ResolvesNamespaces) {
  constexpr std::string_view W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  XmlDocument doc = parse_ok(
      "<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' xmlns='urn:d'"
      " xmlns:r='urn:r' a='1' w:b='2' r:b='3'>"
      "<w:body><p xml:lang='en'/><q xmlns=''><w:t xmlns:w='urn:other'/></q></w:body></w:document>");
  NodeId root = doc.root_element();
  EXPECT_EQ(doc.namespace_uri(root), W);
  EXPECT_EQ(doc.prefix(root), "w");
  EXPECT_EQ(doc.local_name(root), "document");
  EXPECT_TRUE(doc.has_name(root, W, "document"));
  EXPECT_FALSE(doc.has_name(root, "", "document"));

  // Declarations are not attributes; unprefixed attributes have no namespace.
  auto attributes = doc.attributes(root);
  ASSERT_EQ(attributes.size(), 3u);
  EXPECT_EQ(attributes[0].local, "a");
  EXPECT_EQ(attributes[0].namespace_uri, "");
  EXPECT_EQ(attributes[1].prefix, "w");
  EXPECT_EQ(attributes[1].namespace_uri, W);
  EXPECT_EQ(attributes[2].namespace_uri, "urn:r");
  EXPECT_EQ(doc.attribute(root, W, "b"), "2");
  EXPECT_EQ(doc.attribute(root, "urn:r", "b"), "3");
  EXPECT_EQ(doc.attribute(root, "b"), std::nullopt);

  NodeId p = find(doc, "p");
  EXPECT_EQ(doc.namespace_uri(p), "urn:d");
  EXPECT_EQ(doc.attribute(p, "http://www.w3.org/XML/1998/namespace", "lang"), "en");
  NodeId q = find(doc, "q");
  EXPECT_EQ(doc.namespace_uri(q), "");
  NodeId t = find(doc, "t");
  EXPECT_EQ(doc.namespace_uri(t), "urn:other");
  EXPECT_EQ(doc.namespace_uri(find(doc, "body")), W);
}

TEST(XmlTree, RedeclaredPrefixesComeBackWhenTheirScopeCloses) {
  XmlDocument doc = parse_ok(
      "<a xmlns:p='u1' xmlns='d1'><b xmlns:p='u2' xmlns=''><p:c/><e/></b><p:d/><f/></a>");
  EXPECT_EQ(doc.namespace_uri(find(doc, "c")), "u2");
  EXPECT_EQ(doc.namespace_uri(find(doc, "e")), "");
  EXPECT_EQ(doc.namespace_uri(find(doc, "d")), "u1");
  EXPECT_EQ(doc.namespace_uri(find(doc, "f")), "d1");

  // Every level rebinds the prefix; the innermost binding wins, and each
  // level's own element still sees its own.
  constexpr int kLevels = 2000;
  std::string text;
  for (int i = 0; i < kLevels; ++i) text += "<p:e xmlns:p='u" + std::to_string(i) + "' p:v='" + std::to_string(i) + "'>";
  for (int i = 0; i < kLevels; ++i) text += "</p:e>";
  XmlDocument deep = parse_ok(text);
  for (NodeId id = 1; id <= kLevels; id += 499) {
    const std::string level = std::to_string(id - 1);
    EXPECT_EQ(deep.namespace_uri(id), "u" + level);
    EXPECT_EQ(deep.attribute(id, "u" + level, "v"), level);
  }
}

TEST(XmlTree, RepeatedNamesKeepTheirOwnRanges) {
  // Names are shared between elements and attributes written alike; each
  // attribute's range is still its own.
  std::string_view text = "<r><a x='1' y=\"2\"/><a  x = '3'\n y='4'/></r>";
  XmlDocument doc = parse_ok(text);
  std::vector<std::string> seen;
  for (NodeId a = doc.first_child(doc.root_element()); a != kNoNode; a = doc.next_sibling(a))
    for (const XmlAttribute& attribute : doc.attributes(a)) seen.emplace_back(slice(doc, attribute.range));
  EXPECT_EQ(seen, (std::vector<std::string>{"x='1'", "y=\"2\"", "x = '3'", "y='4'"}));
}

TEST(XmlTree, ListsDeclarationsAndScope) {
  XmlDocument doc = parse_ok(
      "<a xmlns:x='urn:x1' xmlns='urn:d' xmlns:y='urn:y'><b xmlns:x='urn:x2' xmlns:z='urn:z'>"
      "<c xmlns=''/></b></a>");
  auto render = [](auto bindings) {
    std::string out;
    for (const XmlNamespaceBinding& b : bindings) out += std::string(b.prefix) + "=" + std::string(b.uri) + ";";
    return out;
  };
  NodeId a = find(doc, "a"), b = find(doc, "b"), c = find(doc, "c");
  EXPECT_EQ(render(doc.declared_namespaces(a)), "x=urn:x1;=urn:d;y=urn:y;");
  EXPECT_EQ(render(doc.declared_namespaces(b)), "x=urn:x2;z=urn:z;");
  EXPECT_EQ(render(doc.declared_namespaces(c)), "=;");
  EXPECT_EQ(render(doc.namespaces_in_scope(a)), "x=urn:x1;=urn:d;y=urn:y;");
  EXPECT_EQ(render(doc.namespaces_in_scope(b)), "=urn:d;y=urn:y;x=urn:x2;z=urn:z;");
  EXPECT_EQ(render(doc.namespaces_in_scope(c)), "y=urn:y;x=urn:x2;z=urn:z;=;");

  EXPECT_EQ(doc.lookup_namespace(b, "x"), "urn:x2");
  EXPECT_EQ(doc.lookup_namespace(a, "x"), "urn:x1");
  EXPECT_EQ(doc.lookup_namespace(b, ""), "urn:d");
  EXPECT_EQ(doc.lookup_namespace(c, ""), std::nullopt);
  EXPECT_EQ(doc.lookup_namespace(a, "z"), std::nullopt);
  EXPECT_EQ(doc.lookup_namespace(a, "xml"), "http://www.w3.org/XML/1998/namespace");
}

TEST(XmlTree, RefusesMalformedDocuments) {
  struct Case {
    std::string_view text, message;
    std::size_t line, column;
  };
  for (const Case& c : std::initializer_list<Case>{
           // Structure.
           {"", "no root element", 1, 1},
           {"<!--c-->  ", "no root element", 1, 11},
           {"<a/><b/>", "more than one root element", 1, 5},
           {"<a/>x", "text outside the root element", 1, 5},
           {"  x<a/>", "text outside the root element", 1, 3},
           {"<a/>&amp;", "text outside the root element", 1, 5},
           {"<![CDATA[x]]><a/>", "text outside the root element", 1, 1},
           {"<a>\n<b>", "element `b` is not closed", 2, 4},
           {"\n<?xml version='1.0'?><a/>", "XML declaration is only allowed at the start of the document", 2, 1},
           {"<a/><?xml version='1.0'?>", "XML declaration is only allowed at the start of the document", 1, 5},
           {"<?xml?><a/>", "XML declaration must start with a version", 1, 1},
           {"<?xml encoding='UTF-8'?><a/>", "XML declaration must start with a version", 1, 1},
           {"<?xml version='2.0'?><a/>", "unexpected XML version \"2.0\"", 1, 1},
           {"<?xml version='1.0' standalone='maybe'?><a/>", "invalid XML standalone value \"maybe\"", 1, 1},
           {"<?xml version='1.0'encoding='UTF-8'?><a/>", "malformed XML declaration", 1, 1},
           {"<!DOCTYPE a><a/>", "DTD is not allowed", 1, 1},
           {"<a><!DOCTYPE a></a>", "DTD is not allowed", 1, 4},
           {"<a><?xml-stylesheet x?><?XmL x?></a>", "XML declaration is only allowed at the start of the document", 1, 26},
           {"<a><?a:b x?></a>", "invalid processing instruction name \"a:b\"", 1, 7},
           {"<a><?1x?></a>", "invalid processing instruction name \"1x\"", 1, 6},
           {"<a><!-- x ---></a>", "comment ends with `-`", 1, 11},
           // Names and tags.
           {"<1a/>", "invalid XML name \"1a\"", 1, 2},
           {"< a/>", "empty XML name", 1, 2},
           {"<a$/>", "invalid XML name \"a$\"", 1, 3},
           {"<:a/>", "invalid XML name \":a\"", 1, 2},
           {"<a:b:c xmlns:a='u'/>", "invalid XML name \"a:b:c\"", 1, 5},
           {"<a 1='x'/>", "invalid XML name \"1\"", 1, 4},
           {"<a b:='x'/>", "invalid XML name \"b:\"", 1, 5},
           {"<a b='1'c='2'/>", "XML attributes must be separated by whitespace", 1, 9},
           {"<a b/>", "XML attribute without a value", 1, 5},
           {"<a b=c/>", "unquoted XML attribute value", 1, 6},
           {"<a b='1' b='2'/>", "duplicate attribute `b`", 1, 10},
           {"<a b='<'/>", "'<' is not allowed in an XML attribute value", 1, 7},
           // References.
           {"<a>&nbsp;</a>", "unexpected XML entity \"nbsp\"", 1, 4},
           {"<a b='&nbsp;'/>", "unexpected XML entity \"nbsp\"", 1, 7},
           {"<a b='&amp'/>", "unterminated XML reference", 1, 7},
           {"<a>& b;</a>", "unexpected character ' ' in XML reference", 1, 4},
           {"<a>&#;</a>", "invalid numeric XML reference \"#\"", 1, 4},
           {"<a>&#x;</a>", "invalid numeric XML reference \"#x\"", 1, 4},
           {"<a>&#X41;</a>", "invalid numeric XML reference \"#X41\"", 1, 4},
           {"<a>&#12a;</a>", "invalid numeric XML reference \"#12a\"", 1, 4},
           {"<a>&#0;</a>", "invalid XML character reference 0", 1, 4},
           {"<a>&#x1;</a>", "invalid XML character reference 1", 1, 4},
           {"<a>&#xD800;</a>", "invalid XML character reference 55296", 1, 4},
           {"<a>&#xFFFE;</a>", "invalid XML character reference 65534", 1, 4},
           {"<a>&#x110000;</a>", "invalid XML character reference 1114112", 1, 4},
           {"<a>&#99999999999999999999;</a>", "invalid numeric XML reference \"#99999999999999999999\"", 1, 4},
           {"<a>x]]>y</a>", "']]>' is not allowed in XML character data", 1, 5},
           // Characters.
           {"<a>\x01</a>", "invalid XML character 0x1", 1, 4},
           {"<a b='\x1F'/>", "invalid XML character 0x1f", 1, 7},
           {"<a>\xEF\xBF\xBE</a>", "invalid XML character 0xfffe", 1, 4},
           {"<a>\xEF\xBF\xBF</a>", "invalid XML character 0xffff", 1, 4},
           {"<a>\xC3</a>", "invalid utf-8 sequence of 1 bytes from index 3", 1, 4},
           {"<a>\xED\xA0\x80</a>", "invalid utf-8 sequence of 1 bytes from index 3", 1, 4},
           {"<a>12345678\x00</a>"sv, "invalid XML character 0x0", 1, 12},
           // Namespaces.
           {"<p:a/>", "unbound namespace prefix `p`", 1, 2},
           {"<a p:b='1'/>", "unbound namespace prefix `p`", 1, 4},
           {"<a xmlns:p='u'/><!-- --><p:b/>", "more than one root element", 1, 25},
           {"<a><b xmlns:p='u'/><p:c/></a>", "unbound namespace prefix `p`", 1, 21},
           {"<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", "duplicate attribute `q:x`", 1, 36},
           {"<a xmlns:p='u' xmlns:p='v'/>", "duplicate attribute `xmlns:p`", 1, 16},
           {"<a xmlns='u' xmlns='v'/>", "duplicate attribute `xmlns`", 1, 14},
           {"<a xmlns:p=''/>", "namespace prefix \"p\" cannot be undefined", 1, 4},
           {"<a xmlns:xmlns='u'/>", "the xmlns prefix cannot be redefined", 1, 4},
           {"<a xmlns:xml='u'/>", "the xml prefix cannot be redefined", 1, 4},
           {"<a xmlns:x='http://www.w3.org/XML/1998/namespace'/>", "the xml namespace is bound only to the prefix xml",
            1, 4},
           {"<a xmlns:x='http://www.w3.org/2000/xmlns/'/>", "the xmlns namespace cannot be declared", 1, 4},
           {"<a xmlns='http://www.w3.org/2000/xmlns/'/>", "invalid default namespace \"http://www.w3.org/2000/xmlns/\"", 1, 4},
           {"<xmlns:a/>", "element `xmlns:a` uses the reserved prefix xmlns", 1, 2},
           // Line and column follow CR LF, lone CR and LF line ends.
           {"<a>\r\n\r<b>\n  &bad;</b></a>", "unexpected XML entity \"bad\"", 4, 3},
       }) {
    SCOPED_TRACE(c.text);
    auto result = parse_xml_tree(c.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, c.message);
    EXPECT_EQ(result.error().line, c.line);
    EXPECT_EQ(result.error().column, c.column);
  }
}

TEST(XmlTree, DeclarationNamesAnyEncodingAndSetsTheVersion) {
  // The text reaches the tree decoded, so the declared encoding is only checked for its shape.
  EXPECT_TRUE(parse_xml_tree("<?xml version='1.0' encoding='windows-1252'?><a/>"));
  EXPECT_TRUE(parse_xml_tree("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?><a/>"));
  auto bad_name = parse_xml_tree("<?xml version='1.0' encoding='utf 8'?><a/>");
  ASSERT_FALSE(bad_name);
  EXPECT_EQ(bad_name.error().message, "invalid XML encoding name \"utf 8\"");
  // XML 1.1 admits references to its restricted characters, XML 1.0 does not.
  XmlDocument doc = parse_ok("<?xml version='1.1'?><a b='&#1;'>&#2;</a>");
  EXPECT_EQ(doc.attribute(doc.root_element(), "b"), "\x01");
  EXPECT_EQ(doc.element_text(doc.root_element()), "\x02");
  auto xml10 = parse_xml_tree("<?xml version='1.0'?><a>&#2;</a>");
  ASSERT_FALSE(xml10);
  EXPECT_EQ(xml10.error().message, "invalid XML character reference 2");
}

TEST(XmlTree, LexerMessagesPassThroughUnchanged) {
  struct Case {
    std::string_view text, message;
    std::size_t offset;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a></b>", "ill-formed document: expected `</a>`, but `</b>` was found", 3},
           {"<a><!-- x</a>", "syntax error: comment not closed: `-->` not found before end of input", 3},
           {"<a b='x></a>", "syntax error: attribute value not closed: `'` not found before end of input", 0},
           {"<a>&amp</a>",
            "ill-formed document: entity or character reference not closed: `;` not found before end of input", 3},
       }) {
    SCOPED_TRACE(c.text);
    auto result = parse_xml_tree(c.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, c.message);
    EXPECT_EQ(result.error().offset, c.offset);
  }
}

TEST(XmlTree, DescribesErrorsWithLineAndColumn) {
  auto result = parse_xml_tree("<a>\n  <b x='1' x='2'/></a>");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().offset, 15u);
  EXPECT_EQ(result.error().describe(), "duplicate attribute `x` at line 2 column 12");
}

TEST(XmlTree, DocumentTypeDeclarationIsSkippedOnlyWhenAllowed) {
  std::string_view text = "<?xml version='1.0'?><!DOCTYPE a [<!ELEMENT a ANY>]><a>x</a>";
  auto refused = parse_xml_tree(text);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "DTD is not allowed");
  EXPECT_EQ(refused.error().offset, 21u);

  XmlDocument doc = parse_ok(text, {.allow_dtd = true});
  EXPECT_EQ(doc.node_count(), 3u);
  EXPECT_EQ(doc.source(doc.root_element()), "<a>x</a>");

  // Declared entities are still never expanded; a second or late DTD is refused.
  auto entity = parse_xml_tree("<!DOCTYPE a [<!ENTITY e 'boom'>]><a>&e;</a>", {.allow_dtd = true});
  ASSERT_FALSE(entity);
  EXPECT_EQ(entity.error().message, "unexpected XML entity \"e\"");
  auto late = parse_xml_tree("<a/><!DOCTYPE a>", {.allow_dtd = true});
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().message, "misplaced DTD");
  auto twice = parse_xml_tree("<!DOCTYPE a><!DOCTYPE a><a/>", {.allow_dtd = true});
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().message, "misplaced DTD");
}

TEST(XmlTree, NodeLimitCountsEveryNodeButTheDocument) {
  std::string_view text = "<a><b/>t<!--c--></a>";  // four nodes
  EXPECT_TRUE(parse_xml_tree(text, {.node_limit = 4}));
  auto refused = parse_xml_tree(text, {.node_limit = 3});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "node limit of 3 exceeded");
  EXPECT_EQ(refused.error().offset, 8u);
  EXPECT_FALSE(parse_xml_tree(text, {.node_limit = 0}));
}

TEST(XmlTree, DeepNestingNeedsNoRecursion) {
  constexpr std::size_t kDepth = 100000;
  std::string text;
  for (std::size_t i = 0; i < kDepth; ++i) text += "<e>";
  text += "x";
  for (std::size_t i = 0; i < kDepth; ++i) text += "</e>";
  XmlDocument doc = parse_ok(text);
  ASSERT_EQ(doc.node_count(), kDepth + 2);
  NodeId deepest = static_cast<NodeId>(kDepth);
  EXPECT_EQ(doc.element_text(deepest), "x");
  EXPECT_EQ(doc.range(deepest), (ByteRange{3 * (kDepth - 1), 3 * kDepth + 5}));
  EXPECT_EQ(doc.subtree_end(doc.root_element()), doc.node_count());
  EXPECT_TRUE(doc.namespaces_in_scope(deepest).empty());
}

TEST(XmlTree, ManyAttributesAreCheckedForDuplicatesInBulk) {
  std::string text = "<a";
  for (int i = 0; i < 5000; ++i) text += " a" + std::to_string(i) + "='v'";
  auto unique = parse_xml_tree(text + "/>");
  ASSERT_TRUE(unique);
  EXPECT_EQ(unique->attributes(unique->root_element()).size(), 5000u);
  auto duplicated = parse_xml_tree(text + " a17='w' a3='w'/>");
  ASSERT_FALSE(duplicated);
  EXPECT_EQ(duplicated.error().message, "duplicate attribute `a17`");
}

TEST(XmlTree, CopiesAndMovesKeepDecodedViewsValid) {
  std::string text = "<a xmlns:p='urn:&amp;' p:v='&lt;x&gt;'>t&amp;u</a>";
  std::optional<XmlDocument> original = parse_ok(text);
  XmlDocument moved = std::move(*original);
  XmlDocument copy = moved;
  original.reset();
  { XmlDocument gone = std::move(moved); }
  NodeId root = copy.root_element();
  EXPECT_EQ(copy.namespace_uri(root), "");
  EXPECT_EQ(copy.attribute(root, "urn:&", "v"), "<x>");
  EXPECT_EQ(copy.declared_namespaces(root)[0].uri, "urn:&");
  EXPECT_EQ(copy.element_text(root), "t&u");
}

TEST(XmlTree, LargeDocumentsKeepEveryValue) {
  // Many decoded values: the shared buffer must not move under earlier views.
  std::string text = "<r>";
  for (int i = 0; i < 20000; ++i) text += "<p v='" + std::to_string(i) + "&amp;'>&lt;" + std::to_string(i) + "</p>";
  text += "</r>";
  XmlDocument doc = parse_ok(text);
  int i = 0;
  for (NodeId p = doc.first_child(doc.root_element()); p != kNoNode; p = doc.next_sibling(p), ++i) {
    ASSERT_EQ(doc.attribute(p, "v"), std::to_string(i) + "&");
    ASSERT_EQ(doc.element_text(p), "<" + std::to_string(i));
  }
  EXPECT_EQ(i, 20000);
}

}  // namespace
}  // namespace platform::xml
