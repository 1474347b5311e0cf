#include "platform/xml/stream.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace platform::xml {
namespace {

std::string qualified(const XmlElementName& name) {
  return name.prefix ? fmt::format("{}:{}", *name.prefix, name.local) : std::string(name.local);
}

// One line per event: "S name start end [attributes]", "E name element_start
// element_end end_tag_start end_tag_end", "T text", "C".
std::string describe(const XmlStreamEvent& event) {
  if (auto* start = std::get_if<stream_event::StartElement>(&event)) {
    std::string out = fmt::format("S {} {} {}", qualified(start->name), start->start, start->end);
    for (const XmlStreamAttribute& attribute : start->attributes) {
      out += fmt::format(" {}{}={}", attribute.prefix ? std::string(*attribute.prefix) + ":" : "", attribute.local,
                         attribute.value);
    }
    return out;
  }
  if (auto* end = std::get_if<stream_event::EndElement>(&event)) {
    return fmt::format("E {} {} {} {} {}", qualified(end->name), end->element_start, end->element_end,
                       end->end_tag_start, end->end_tag_end);
  }
  if (auto* text = std::get_if<stream_event::Text>(&event)) return fmt::format("T {}", text->text);
  return "C";
}

struct Scan {
  std::vector<std::string> events;
  std::expected<XmlStreamSummary, std::string> result;
  std::string error() const { return result ? std::string("(no error)") : result.error(); }
};

Scan scan(std::string_view text, const XmlLimits& limits = {}) {
  Scan out;
  out.result = stream_xml_events(text, limits, [&](const XmlStreamEvent& event) { out.events.push_back(describe(event)); });
  return out;
}

using Events = std::vector<std::string>;

TEST(XmlStream, DeliversEventsWithPositions) {
  struct Case {
    std::string_view text;
    Events events;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a/>", {"S a 0 4", "E a 0 4 4 4"}},
           {"\xEF\xBB\xBF<a/>", {"S a 3 7", "E a 3 7 7 7"}},
           {"<a>x</a>", {"S a 0 3", "T x", "E a 0 8 4 8"}},
           {"<a b='1' c=\"&lt;\" >t&amp;u<b/></a >",
            {"S a 0 19 b=1 c=<", "T t&u", "S b 26 30", "E b 26 30 30 30", "E a 0 35 30 35"}},
           {"<a>x<![CDATA[y]]>z</a>", {"S a 0 3", "T x", "T y", "T z", "E a 0 22 18 22"}},
           {"<a><![CDATA[]]></a>", {"S a 0 3", "T ", "E a 0 19 15 19"}},
           {"<a><![CDATA[&amp;<]]></a>", {"S a 0 3", "T &amp;<", "E a 0 25 21 25"}},
           {"<a> </a>", {"S a 0 3", "T  ", "E a 0 8 4 8"}},
           {"<a>x<!--c-->y<?pi?></a>", {"S a 0 3", "T x", "C", "T y", "C", "E a 0 23 19 23"}},
           {"<?xml version='1.0'?>\n<!-- c -->\n<?pi x?>\n<a/>\n<!-- d -->\n",
            {"C", "C", "S a 42 46", "E a 42 46 46 46", "C"}},
           {"\xEF\xBB\xBF<?xml version='1.0'?><a/>", {"S a 24 28", "E a 24 28 28 28"}},
           {"<?xml-stylesheet href=\"a\"?><a/>", {"C", "S a 27 31", "E a 27 31 31 31"}},
           {"<w:p xmlns:w='u' w:val='1'/>", {"S w:p 0 28 w:val=1", "E w:p 0 28 28 28"}},
           // A '>' inside a quoted value does not end the tag, whichever quotes
           // are used and wherever the '>' falls.
           {"<a b=\"x>y\"/>", {"S a 0 12 b=x>y", "E a 0 12 12 12"}},
           {"<a b='>' c='>>>>>>>>>>>>>>>>>>>>'/>", {"S a 0 35 b=> c=>>>>>>>>>>>>>>>>>>>>", "E a 0 35 35 35"}},
           {"<a b=\"it's >\" c='\">'></a>", {"S a 0 21 b=it's > c=\">", "E a 0 25 21 25"}},
       }) {
    SCOPED_TRACE(c.text);
    Scan s = scan(c.text);
    EXPECT_TRUE(s.result) << s.error();
    EXPECT_EQ(s.events, c.events);
  }
}

TEST(XmlStream, SummarisesElementsAndDepth) {
  Scan s = scan("<a><b><c/></b><d/></a>");
  ASSERT_TRUE(s.result) << s.error();
  EXPECT_EQ(s.result->element_count, 4u);
  EXPECT_EQ(s.result->max_depth, 3u);
  s = scan("<a/>");
  ASSERT_TRUE(s.result);
  EXPECT_EQ(s.result->element_count, 1u);
  EXPECT_EQ(s.result->max_depth, 1u);
}

TEST(XmlStream, RefusesWithTheTokenizerMessages) {
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<!DOCTYPE a><a/>", "DTD and entity declarations are forbidden"},
           {"<!doctype a [<!ENTITY e 'x'>]><a>&e;</a>", "DTD and entity declarations are forbidden"},
           {"<a><b>", "unclosed XML element"},
           {"<a/> x", "text is not allowed outside the XML root element"},
           {"x<a/>", "text is not allowed outside the XML root element"},
           {"&amp;<a/>", "text is not allowed outside the XML root element"},
           {"<![CDATA[x]]><a/>", "CDATA is not allowed outside the XML root element"},
           {"<a/><![CDATA[]]>", "CDATA is not allowed outside the XML root element"},
           {" <?xml version='1.0'?><a/>", "XML declaration is only allowed at the start of the document"},
           {"<?xml version='1.0'?><?xml version='1.0'?><a/>",
            "XML declaration is only allowed at the start of the document"},
           {"<a><?xml version='1.0'?></a>", "XML declaration is only allowed at the start of the document"},
           {"<?XML version=\"1.0\"?><a/>", "XML declaration is only allowed at the start of the document"},
           {"<a><?Xml?></a>", "XML declaration is only allowed at the start of the document"},
           {"<a/><b/>", "multiple XML root elements"},
           {"<a></a><b></b>", "multiple XML root elements"},
           {"", "no XML root element"},
           {" \n", "no XML root element"},
           {"<!-- only a comment -->", "no XML root element"},
           {"\xEF\xBB\xBF", "no XML root element"},
           {"<xml:a/>", "invalid XML element prefix Some(\"xml\")"},
           {"<xmlns:a/>", "invalid XML element prefix Some(\"xmlns\")"},
           {"<a xmlns:xml='u'/>", "the xml prefix cannot be redefined"},
           {"<a xmlns:xmlns='u'/>", "the xmlns prefix cannot be redefined"},
           {"<a xmlns:xmlns='http://www.w3.org/2000/xmlns/'/>", "the xmlns prefix cannot be redefined"},
           {"<a xmlns:p=''/>", "namespace prefix \"p\" cannot be undefined"},
           {"<a xmlns:p='u' xmlns:p=''/>", "namespace prefix \"p\" cannot be undefined"},
           {"<a xmlns='xml'/>", "invalid default namespace \"xml\""},
           {"<a xmlns='xmlns'/>", "invalid default namespace \"xmlns\""},
           {"<a xmlns='http://www.w3.org/2000/xmlns/'/>",
            "invalid default namespace \"http://www.w3.org/2000/xmlns/\""},
           {"<a xmlns='http://www.w3.org/XML/1998/namespace'/>",
            "invalid default namespace \"http://www.w3.org/XML/1998/namespace\""},
           {"<a x='1' x='2'/>", "duplicate XML attribute name"},
           {"<a xmlns:p='u' p:x='1' p:x='2'/>", "duplicate XML attribute name"},
           {"<p:a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", "duplicate expanded XML attribute name"},
           {"<p:a/>", "unbound XML namespace prefix Some(\"p\")"},
           {"<a p:x='1'/>", "unbound XML namespace prefix Some(\"p\")"},
           {"<a><p:b xmlns:p='u'/><p:c/></a>", "unbound XML namespace prefix Some(\"p\")"},
           {"<a><p:b xmlns:p='u'/><c xmlns:q='v'><p:d/></c></a>", "unbound XML namespace prefix Some(\"p\")"},
           {"<a>&#0;</a>", "invalid XML character reference 0"},
           {"<a>]]></a>", "']]>' is not allowed in XML character data"},
           {"<a>\x01</a>", "invalid XML character 0x1"},
           {"<a><!-- \x01 --></a>", "invalid XML character 0x1"},
           {"<a><![CDATA[\x02]]></a>", "invalid XML character 0x2"},
           {"<a><?pi \x01?></a>", "invalid XML character 0x1"},
           {"<a><? x?></a>", "processing instruction without a name"},
           {"<?xml encoding='utf-8'?><a/>", "XML declaration must start with a version"},
           {"<?xml version='1.0' standalone='yes' encoding='utf-8'?><a/>", "malformed XML declaration"},
           {"<?xml?><a/>", "XML declaration must start with a version"},
           {"<a b=\"1\"c=\"2\"/>", "XML attributes must be separated by whitespace"},
           {"<a b/>", "XML attribute without a value"},
           {"<a b=1/>", "unquoted XML attribute value"},
           {"<a b=\"&nbsp;\"/>", "unexpected XML entity \"nbsp\""},
           {"<:a/>", "invalid XML name \":a\""},
           {"<a:/>", "invalid XML name \"a:\""},
           {"<a:b:c/>", "invalid XML name \"a:b:c\""},
           {"<></>", "empty XML name"},
           {"<a>\xff</a>", "invalid utf-8 sequence of 1 bytes from index 3"},
           {"<a>\xC3</a>", "invalid utf-8 sequence of 1 bytes from index 3"},
           {"<a/>\xE2\x82", "incomplete utf-8 byte sequence from index 4"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scan(c.text).error(), c.message);
  }
}

TEST(XmlStream, RefusesWithTheReaderMessages) {
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a><!x></a>", "syntax error: unknown or missed symbol in markup"},
           {"<a><?pi </a>", "syntax error: processing instruction not closed: `?>` not found before end of input"},
           {"<?xml version='1.0'", "syntax error: XML declaration not closed: `?>` not found before end of input"},
           {"<a><!-- x</a>", "syntax error: comment not closed: `-->` not found before end of input"},
           {"<!DOCTYPE a", "syntax error: DOCTYPE not closed: `>` not found before end of input"},
           {"<a><![CDATA[x</a>", "syntax error: CDATA not closed: `]]>` not found before end of input"},
           {"<a", "syntax error: tag not closed: `>` not found before end of input"},
           {"<a></a", "syntax error: tag not closed: `>` not found before end of input"},
           {"<a b='x>", "syntax error: attribute value not closed: `'` not found before end of input"},
           {"<a b=\"x>", "syntax error: attribute value not closed: `\"` not found before end of input"},
           {"</a>", "ill-formed document: close tag `</a>` does not match any open tag"},
           {"<a/></a>", "ill-formed document: close tag `</a>` does not match any open tag"},
           {"<a><b></a></b>", "ill-formed document: expected `</b>`, but `</a>` was found"},
           {"<p:a xmlns:p='u'></a>", "ill-formed document: expected `</p:a>`, but `</a>` was found"},
           {"<a><!-- a -- b --></a>", "ill-formed document: forbidden string `--` was found in a comment"},
           {"<a>&amp</a>", "ill-formed document: entity or character reference not closed: `;` not found before end of input"},
           {"<!DOCTYPE>", "ill-formed document: `<!DOCTYPE>` declaration does not contain a name of a document type"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scan(c.text).error(), c.message);
  }
}

TEST(XmlStream, StructureFaultsDeliverNothing) {
  for (std::string_view text : {"<a>&amp</a>", "<a><b/></a><!DOCTYPE x>", "<a>text", "<a><b></c></a>"}) {
    SCOPED_TRACE(text);
    Scan s = scan(text);
    EXPECT_FALSE(s.result);
    EXPECT_TRUE(s.events.empty());
  }
}

TEST(XmlStream, EventFaultsKeepWhatWasDelivered) {
  Scan s = scan("<a>&#0;</a>");
  EXPECT_EQ(s.error(), "invalid XML character reference 0");
  EXPECT_EQ(s.events, Events{"S a 0 3"});
  s = scan("<a/> x");
  EXPECT_EQ(s.error(), "text is not allowed outside the XML root element");
  EXPECT_EQ(s.events, (Events{"S a 0 4", "E a 0 4 4 4"}));
}

TEST(XmlStream, XmlDeclarationSetsTheVersion) {
  EXPECT_EQ(scan("<a>&#1;</a>").error(), "invalid XML character reference 1");
  Scan s = scan("<?xml version=\"1.1\"?><a b='&#1;'>&#1;<!--\x01--></a>");
  ASSERT_TRUE(s.result) << s.error();
  EXPECT_EQ(s.events, (Events{"S a 21 33 b=\x01", "T \x01", "C", "E a 21 49 45 49"}));
  // Restricted characters stay refused literally in text under XML 1.1.
  EXPECT_EQ(scan("<?xml version=\"1.1\"?><a>\x01</a>").error(), "invalid XML character 0x1");
}

TEST(XmlStream, TextKeepsCarriageReturnsAndMergesNothingAcrossMarkup) {
  Scan s = scan("<a>x\r\ny&amp;z<b/>\r\n</a>");
  ASSERT_TRUE(s.result) << s.error();
  EXPECT_EQ(s.events, (Events{"S a 0 3", "T x\r\ny&z", "S b 13 17", "E b 13 17 17 17", "T \r\n", "E a 0 23 19 23"}));
}

struct NamespaceView {
  std::vector<std::string> lines;
  std::vector<const XmlNamespaceScope*> scopes;
};

NamespaceView resolve(std::string_view text) {
  NamespaceView out;
  auto result = stream_xml_events(text, {}, [&](const XmlStreamEvent& event) {
    auto* start = std::get_if<stream_event::StartElement>(&event);
    if (!start) return;
    std::string line = fmt::format("{}={}", start->name.local, start->name.namespace_uri.value_or("-"));
    for (const XmlStreamAttribute& attribute : start->attributes)
      line += fmt::format(" @{}={}", attribute.local, attribute.namespace_uri.value_or("-"));
    out.lines.push_back(line);
    out.scopes.push_back(start->scope);
  });
  EXPECT_TRUE(result) << (result ? "" : result.error());
  return out;
}

TEST(XmlStreamNamespaces, ResolveNames) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a/>", {"a=-"}},
           {"<a xmlns='u' x='1'><b xmlns=''/><c/></a>", {"a=u @x=-", "b=-", "c=u"}},
           {"<a xmlns:p='u1' xmlns:p='u2'><p:b/></a>", {"a=-", "b=u1"}},
           {"<a xmlns='u1' xmlns='u2'/>", {"a=u1"}},
           {"<p:a xmlns:p='u' p:x='1' x='2'><p:b xmlns:p='v' p:y='3'/><p:c/></p:a>",
            {"a=u @x=u @x=-", "b=v @y=v", "c=u"}},
           {"<a xml:lang='en'/>", {"a=- @lang=http://www.w3.org/XML/1998/namespace"}},
           {"<a xmlns:xml='http://www.w3.org/XML/1998/namespace'/>", {"a=-"}},
           {"<a xmlns:p='&lt;u&gt;'><p:b/></a>", {"a=-", "b=<u>"}},
           // Declarations never appear as attributes, wherever they are written.
           {"<a x='1' xmlns:p='u' p:y='2'/>", {"a=- @x=- @y=u"}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(resolve(c.text).lines, c.lines);
  }
}

TEST(XmlStreamNamespaces, FirstOfManyDuplicateDeclarationsWins) {
  std::string text = "<a";
  for (int i = 0; i < 40; ++i) text += fmt::format(" xmlns:p{0}='u{0}'", i);
  text += " xmlns:p3='late' xmlns:p30='late'><p3:b/><p30:c/></a>";
  EXPECT_EQ(resolve(text).lines, (std::vector<std::string>{"a=-", "b=u3", "c=u30"}));
}

TEST(XmlStreamNamespaces, ElementsWithoutDeclarationsShareTheParentsScope) {
  NamespaceView view = resolve("<r xmlns:w='u'><p><q/></p><s xmlns:x='v'><t/></s></r>");
  ASSERT_EQ(view.scopes.size(), 5u);
  EXPECT_EQ(view.scopes[1], view.scopes[0]);
  EXPECT_EQ(view.scopes[2], view.scopes[0]);
  EXPECT_NE(view.scopes[3], view.scopes[0]);
  EXPECT_EQ(view.scopes[4], view.scopes[3]);
}

TEST(XmlStreamNamespaces, VisitorsCanKeepScopes) {
  std::vector<std::shared_ptr<const XmlNamespaceScope>> kept;
  auto result = stream_xml_events("<r xmlns:w='u'><s xmlns:w='v' xmlns:x='x'/></r>", {},
                                  [&](const XmlStreamEvent& event) {
                                    if (auto* start = std::get_if<stream_event::StartElement>(&event))
                                      kept.push_back(start->scope->share());
                                  });
  ASSERT_TRUE(result);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->find("w"), "u");
  EXPECT_EQ(kept[0]->find("x"), std::nullopt);
  EXPECT_EQ(kept[1]->find("w"), "v");
  EXPECT_EQ(kept[1]->find("x"), "x");
  EXPECT_EQ(kept[1]->find(""), "");
  EXPECT_EQ(kept[1]->size(), 5u);
}

TEST(XmlNamespaceScopes, RootScopeBindsExactlyThreePrefixes) {
  auto root = new_root_namespace_scope();
  auto bindings = root->bindings();
  ASSERT_EQ(bindings.size(), 3u);
  EXPECT_EQ(bindings[0].prefix, "");
  EXPECT_EQ(bindings[0].uri, "");
  EXPECT_EQ(bindings[1].prefix, "xml");
  EXPECT_EQ(bindings[1].uri, "http://www.w3.org/XML/1998/namespace");
  EXPECT_EQ(bindings[2].prefix, "xmlns");
  EXPECT_EQ(bindings[2].uri, "http://www.w3.org/2000/xmlns/");
}

TEST(XmlNamespaceScopes, DerivingLeavesTheParentUnchanged) {
  auto root = new_root_namespace_scope();
  // Enough prefixes to rebalance the tree many times over, in an order that
  // would degenerate an unbalanced one.
  std::vector<std::string> prefixes, uris;
  for (int i = 0; i < 500; ++i) {
    prefixes.push_back(fmt::format("p{:04}", i));
    uris.push_back(prefixes.back() + "-uri");
  }
  std::vector<XmlNamespaceScope::Declaration> declarations;
  for (std::size_t i = 0; i < prefixes.size(); ++i) declarations.push_back({prefixes[i], uris[i]});
  auto big = root->with(declarations);
  EXPECT_EQ(big->size(), 503u);
  EXPECT_EQ(root->size(), 3u);
  EXPECT_EQ(root->find("p0001"), std::nullopt);
  for (const std::string& prefix : prefixes) ASSERT_EQ(big->find(prefix), prefix + "-uri");
  auto bindings = big->bindings();
  ASSERT_EQ(bindings.size(), 503u);
  for (std::size_t i = 1; i < bindings.size(); ++i) EXPECT_LT(bindings[i - 1].prefix, bindings[i].prefix);

  const XmlNamespaceScope::Declaration override[] = {{"p0250", "new"}, {"", "default"}};
  auto child = big->with(override);
  EXPECT_EQ(child->size(), 503u);
  EXPECT_EQ(child->find("p0250"), "new");
  EXPECT_EQ(child->find(""), "default");
  EXPECT_EQ(big->find("p0250"), "p0250-uri");
  EXPECT_EQ(big->find(""), "");
}

std::string repeat(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

std::string nested(std::size_t depth) { return repeat("<a>", depth) + repeat("</a>", depth); }

TEST(XmlStreamLimits, DepthIsInclusive) {
  XmlLimits limits{.max_xml_depth = 2};
  EXPECT_TRUE(scan("<a><b></b></a>", limits).result);
  EXPECT_TRUE(scan("<a><b/></a>", limits).result);
  for (std::string_view text : {"<a><b><c></c></b></a>", "<a><b><c/></b></a>"}) {
    SCOPED_TRACE(text);
    Scan s = scan(text, limits);
    EXPECT_EQ(s.error(), "XML depth limit exceeded");
    EXPECT_TRUE(s.events.empty());
  }
}

TEST(XmlStreamLimits, DefaultDepthAcceptsOneThousandLevels) {
  Scan s = scan(nested(1000));
  ASSERT_TRUE(s.result) << s.error();
  EXPECT_EQ(s.result->max_depth, 1000u);
  s = scan(nested(1001));
  EXPECT_EQ(s.error(), "XML depth limit exceeded");
  EXPECT_TRUE(s.events.empty());
  s = scan(repeat("<a>", 1000) + "<b/>" + repeat("</a>", 1000));
  EXPECT_EQ(s.error(), "XML depth limit exceeded");
}

TEST(XmlStreamLimits, DeepNestingUsesNoRecursion) {
  constexpr std::size_t kDepth = 100000;
  std::size_t starts = 0;
  std::size_t ends = 0;
  std::string text = "<r xmlns:w='u'>" + repeat("<w:a>", kDepth) + repeat("</w:a>", kDepth) + "</r>";
  auto result = stream_xml_events(text, {.max_xml_depth = kDepth + 1}, [&](const XmlStreamEvent& event) {
    starts += std::holds_alternative<stream_event::StartElement>(event);
    ends += std::holds_alternative<stream_event::EndElement>(event);
  });
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->max_depth, kDepth + 1);
  EXPECT_EQ(result->element_count, kDepth + 1);
  EXPECT_EQ(starts, kDepth + 1);
  EXPECT_EQ(ends, kDepth + 1);
}

TEST(XmlStreamLimits, AttributeCountExcludesDeclarations) {
  XmlLimits limits{.max_xml_attributes = 2};
  Scan s = scan("<a x='1' xmlns='u' xmlns:p='v' y='2' xmlns:q='w'/>", limits);
  ASSERT_TRUE(s.result) << s.error();
  EXPECT_EQ(s.events.front(), "S a 0 50 x=1 y=2");
  EXPECT_EQ(scan("<a x='1' y='2' z='3'/>", limits).error(), "XML attribute count exceeds the configured limit");
  // A duplicate is found before the count is.
  EXPECT_EQ(scan("<a x='1' y='2' x='3'/>", limits).error(), "duplicate XML attribute name");
  EXPECT_EQ(scan("<a x='1' y='2'/>", {.max_xml_attributes = 0}).error(),
            "XML attribute count exceeds the configured limit");
}

TEST(XmlStreamLimits, ManyAttributesStayAccepted) {
  std::string tag = "<a";
  for (int i = 0; i < 4096; ++i) tag += fmt::format(" a{}='{}'", i, i);
  Scan s = scan(tag + "/>");
  ASSERT_TRUE(s.result) << s.error();
  EXPECT_EQ(scan(tag + " a17='x'/>").error(), "duplicate XML attribute name");
  EXPECT_EQ(scan(tag + " b='x'/>").error(), "XML attribute count exceeds the configured limit");
  // Past the count, later faults of the tag itself still come first.
  EXPECT_EQ(scan(tag + " b='x' c='&bad;'/>").error(), "unexpected XML entity \"bad\"");
}

TEST(XmlStreamLimits, NameBytes) {
  XmlLimits limits{.max_xml_name_bytes = 3};
  EXPECT_TRUE(scan("<abcd abcd='1'><?abcd?></abcd>", limits).result);
  EXPECT_EQ(scan("<abcde/>", limits).error(), "XML name exceeds the configured limit");
  EXPECT_EQ(scan("<a abcde='1'/>", limits).error(), "XML name exceeds the configured limit");
  EXPECT_EQ(scan("<a><?abcde?></a>", limits).error(), "XML name exceeds the configured limit");
}

TEST(XmlStreamLimits, TextBytes) {
  XmlLimits limits{.max_xml_name_bytes = 1, .max_xml_text_bytes = 4};
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a>abcd</a>", ""},
           {"<a>abcde</a>", ""},
           {"<a>abcdef</a>", "XML text exceeds the configured limit"},
           {"<a>ab&amp;de</a>", ""},
           {"<a>ab&amp;def</a>", "XML text exceeds the configured limit"},
           {"<a><![CDATA[abcde]]></a>", ""},
           {"<a><![CDATA[abcdef]]></a>", "XML markup exceeds the configured limit"},
           {"<a><!--abcde--></a>", ""},
           {"<a><!--abcdef--></a>", "XML markup exceeds the configured limit"},
           {"<a><?p abcd?></a>", ""},
           {"<a><?p abcde?></a>", "XML markup exceeds the configured limit"},
           {"<a b='abcde'/>", ""},
           {"<a b='abcdef'/>", "XML attribute value exceeds the configured limit"},
           // The limit applies to each run, not to the element's whole text.
           {"<a>abcd<b/>abcd</a>", ""},
       }) {
    SCOPED_TRACE(c.text);
    Scan s = scan(c.text, limits);
    if (c.message.empty()) {
      EXPECT_TRUE(s.result) << s.error();
    } else {
      EXPECT_EQ(s.error(), c.message);
    }
  }
}

class StoppingVisitor final : public XmlStreamVisitor {
 public:
  explicit StoppingVisitor(std::size_t stop_at) : stop_at_(stop_at) {}
  std::expected<void, std::string> visit(const XmlStreamEvent& event) override {
    seen.push_back(describe(event));
    if (seen.size() == stop_at_) return std::unexpected("visitor says: stop \"here\"");
    return {};
  }
  std::vector<std::string> seen;

 private:
  std::size_t stop_at_;
};

TEST(XmlStreamVisitors, AnErrorStopsTheScanUnchanged) {
  for (std::size_t stop_at : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(stop_at);
    StoppingVisitor visitor(stop_at);
    auto result = stream_xml_events("<a>t<b/></a>", {}, visitor);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "visitor says: stop \"here\"");
    EXPECT_EQ(visitor.seen.size(), stop_at);
  }
}

TEST(XmlStreamVisitors, CallablesMayReturnErrors) {
  int calls = 0;
  auto result = stream_xml_events("<a><b/></a>", {}, [&](const XmlStreamEvent&) -> std::expected<void, std::string> {
    return ++calls == 2 ? std::expected<void, std::string>(std::unexpected("no")) : std::expected<void, std::string>();
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "no");
  EXPECT_EQ(calls, 2);
}

TEST(XmlStreamAttributes, FindColorAndFieldCharType) {
  std::vector<std::string> found;
  auto result = stream_xml_events(
      "<r xmlns:w='u'><w:color w:val='FF0000' color='1' w:color='2'/><w:fldChar w:fldCharType='begin'/><x/></r>", {},
      [&](const XmlStreamEvent& event) {
        auto* start = std::get_if<stream_event::StartElement>(&event);
        if (!start) return;
        auto color = find_attribute_named_color(*start);
        auto type = find_attribute_named_fld_char_type(*start);
        found.push_back(fmt::format("{}:{}:{}", start->name.local, color ? color->value : "-",
                                    type ? type->value : "-"));
      });
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(found, (std::vector<std::string>{"r:-:-", "color:1:-", "fldChar:-:begin", "x:-:-"}));
}

}  // namespace
}  // namespace platform::xml
