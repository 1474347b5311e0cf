#include "platform/xml/c14n.hpp"

#include <gtest/gtest.h>

namespace platform::xml {
namespace {

TEST(C14n, AlgorithmIdentifiers) {
  struct Case {
    std::string_view algorithm;
    bool known, exclusive, comments;
  };
  for (const Case& c : std::initializer_list<Case>{
           {kC14nAlgorithm, true, false, false},
           {kC14nWithCommentsAlgorithm, true, false, true},
           {kExcC14nAlgorithm, true, true, false},
           {kExcC14nWithCommentsAlgorithm, true, true, true},
           {"http://www.w3.org/TR/2001/REC-xml-c14n-20010315 ", false},
           {"HTTP://www.w3.org/2001/10/xml-exc-c14n#", false},
           {"http://www.w3.org/2006/12/xml-c14n11", false},
       }) {
    SCOPED_TRACE(c.algorithm);
    auto options = c14n_options_for_algorithm(c.algorithm, {"a", "#default"});
    ASSERT_EQ(options.has_value(), c.known);
    if (!options) continue;
    EXPECT_EQ(options->exclusive_mode, c.exclusive);
    EXPECT_EQ(options->with_comments, c.comments);
    EXPECT_EQ(options->inclusive_prefixes, (std::vector<std::string>{"a", "#default"}));
  }
}

// The examples of the Canonical XML and Exclusive XML Canonicalization
// recommendations, with document type declarations left out and what they
// would have added (default attributes, entities) written in.
TEST(C14n, RecommendationExamples) {
  struct Case {
    const char* name;
    std::string_view input;
    std::string_view apex;  // local name of the apex element; empty for the whole document
    std::string_view algorithm;
    std::vector<std::string> prefixes;
    std::string_view expected;
  };
  const std::string_view outside =
      "<?xml version=\"1.0\"?>\n\n<?xml-stylesheet   href=\"doc.xsl\"\n   type=\"text/xsl\"   ?>\n\n"
      "<doc>Hello, world!<!-- Comment 1 --></doc>\n\n<?pi-without-data     ?>\n\n<!-- Comment 2 -->\n\n"
      "<!-- Comment 3 -->\n";
  const std::string_view whitespace =
      "<doc>\n   <clean>   </clean>\n   <dirty>   A   B   </dirty>\n   <mixed>\n      A\n      <clean>   </clean>\n"
      "      B\n      <dirty>   A   B   </dirty>\n      C\n   </mixed>\n</doc>";
  const std::string_view tags =
      "<doc>\n   <e1   />\n   <e2   ></e2>\n   <e3   name = \"elem3\"   id=\"elem3\"   />\n"
      "   <e4   name=\"elem4\"   id=\"elem4\"   ></e4>\n"
      "   <e5 a:attr=\"out\" b:attr=\"sorted\" attr2=\"all\" attr=\"I'm\"\n      xmlns:b=\"http://www.ietf.org\"\n"
      "      xmlns:a=\"http://www.w3.org\"\n      xmlns=\"http://example.org\"/>\n"
      "   <e6 xmlns=\"\" xmlns:a=\"http://www.w3.org\">\n      <e7 xmlns=\"http://www.ietf.org\">\n"
      "         <e8 xmlns=\"\" xmlns:a=\"http://www.w3.org\">\n"
      "            <e9 xmlns=\"\" xmlns:a=\"http://www.ietf.org\" attr=\"default\"/>\n"
      "         </e8>\n      </e7>\n   </e6>\n</doc>";
  const std::string_view characters =
      "<doc>\n   <text>First line&#x0d;&#10;Second line</text>\n   <value>&#x32;</value>\n"
      "   <compute><![CDATA[value>\"0\" && value<\"10\" ?\"valid\":\"error\"]]></compute>\n"
      "   <compute expr='value>\"0\" &amp;&amp; value&lt;\"10\" ?\"valid\":\"error\"'>valid</compute>\n"
      "   <norm attr=' &apos;   &#x20;&#13;&#xa;&#9;   &apos; '/>\n</doc>";
  const std::string_view entities =
      "<doc attrExtEnt=\"entExt\">\n   Hello, world!\n</doc>";
  const std::string_view utf8 = "<doc>\xC2\xA9</doc>";
  const std::string_view local =
      "<n0:local xmlns:n0=\"foo:bar\" xmlns:n3=\"ftp://example.org\">\n"
      "  <n1:elem2 xmlns:n1=\"http://example.net\" xml:lang=\"en\">\n"
      "     <n3:stuff xmlns:n3=\"ftp://example.org\"/>\n  </n1:elem2>\n</n0:local>";
  const std::string_view pdu =
      "<n2:pdu xmlns:n1=\"http://example.com\"\n           xmlns:n2=\"http://foo.example\"\n"
      "           xml:lang=\"fr\"\n           xml:space=\"retain\">\n"
      "  <n1:elem2 xmlns:n1=\"http://example.net\" xml:lang=\"en\">\n"
      "     <n3:stuff xmlns:n3=\"ftp://example.org\"/>\n  </n1:elem2>\n</n2:pdu>";
  const std::vector<Case> cases = {
      {"outside the document element, comments dropped", outside, "", kC14nAlgorithm, {},
       "<?xml-stylesheet href=\"doc.xsl\"\n   type=\"text/xsl\"   ?>\n<doc>Hello, world!</doc>\n"
       "<?pi-without-data?>"},
      {"outside the document element, comments kept", outside, "", kC14nWithCommentsAlgorithm, {},
       "<?xml-stylesheet href=\"doc.xsl\"\n   type=\"text/xsl\"   ?>\n<doc>Hello, world!<!-- Comment 1 --></doc>\n"
       "<?pi-without-data?>\n<!-- Comment 2 -->\n<!-- Comment 3 -->"},
      {"white space in content", whitespace, "", kC14nAlgorithm, {}, whitespace},
      {"start and end tags", tags, "", kC14nAlgorithm, {},
       "<doc>\n   <e1></e1>\n   <e2></e2>\n   <e3 id=\"elem3\" name=\"elem3\"></e3>\n"
       "   <e4 id=\"elem4\" name=\"elem4\"></e4>\n"
       "   <e5 xmlns=\"http://example.org\" xmlns:a=\"http://www.w3.org\" xmlns:b=\"http://www.ietf.org\" "
       "attr=\"I'm\" attr2=\"all\" b:attr=\"sorted\" a:attr=\"out\"></e5>\n"
       "   <e6 xmlns:a=\"http://www.w3.org\">\n      <e7 xmlns=\"http://www.ietf.org\">\n"
       "         <e8 xmlns=\"\">\n            <e9 xmlns:a=\"http://www.ietf.org\" attr=\"default\"></e9>\n"
       "         </e8>\n      </e7>\n   </e6>\n</doc>"},
      {"characters and references", characters, "", kC14nAlgorithm, {},
       "<doc>\n   <text>First line&#xD;\nSecond line</text>\n   <value>2</value>\n"
       "   <compute>value&gt;\"0\" &amp;&amp; value&lt;\"10\" ?\"valid\":\"error\"</compute>\n"
       "   <compute expr=\"value>&quot;0&quot; &amp;&amp; value&lt;&quot;10&quot; ?&quot;valid&quot;:&quot;error&quot;\">"
       "valid</compute>\n   <norm attr=\" '    &#xD;&#xA;&#x9;   ' \"></norm>\n</doc>"},
      {"entities expanded", entities, "", kC14nAlgorithm, {}, "<doc attrExtEnt=\"entExt\">\n   Hello, world!\n</doc>"},
      {"UTF-8 kept", utf8, "", kC14nAlgorithm, {}, utf8},
      {"inclusive subset renders inherited bindings", local, "elem2", kC14nAlgorithm, {},
       "<n1:elem2 xmlns:n0=\"foo:bar\" xmlns:n1=\"http://example.net\" xmlns:n3=\"ftp://example.org\" "
       "xml:lang=\"en\">\n     <n3:stuff></n3:stuff>\n  </n1:elem2>"},
      {"exclusive subset renders used bindings", local, "elem2", kExcC14nAlgorithm, {},
       "<n1:elem2 xmlns:n1=\"http://example.net\" xml:lang=\"en\">\n"
       "     <n3:stuff xmlns:n3=\"ftp://example.org\"></n3:stuff>\n  </n1:elem2>"},
      {"inclusive subset inherits xml attributes", pdu, "elem2", kC14nAlgorithm, {},
       "<n1:elem2 xmlns:n1=\"http://example.net\" xmlns:n2=\"http://foo.example\" xml:lang=\"en\" "
       "xml:space=\"retain\">\n     <n3:stuff xmlns:n3=\"ftp://example.org\"></n3:stuff>\n  </n1:elem2>"},
      {"exclusive subset inherits nothing", pdu, "elem2", kExcC14nAlgorithm, {},
       "<n1:elem2 xmlns:n1=\"http://example.net\" xml:lang=\"en\">\n"
       "     <n3:stuff xmlns:n3=\"ftp://example.org\"></n3:stuff>\n  </n1:elem2>"},
      {"prefix list brings bindings in, unknown prefixes write nothing", local, "elem2", kExcC14nAlgorithm,
       {"n0", "zz", "#default"},
       "<n1:elem2 xmlns:n0=\"foo:bar\" xmlns:n1=\"http://example.net\" xml:lang=\"en\">\n"
       "     <n3:stuff xmlns:n3=\"ftp://example.org\"></n3:stuff>\n  </n1:elem2>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = parse_xml_tree(c.input);
    ASSERT_TRUE(document) << document.error().describe();
    auto options = c14n_options_for_algorithm(c.algorithm, c.prefixes);
    ASSERT_TRUE(options);
    if (c.apex.empty()) {
      EXPECT_EQ(canonicalize_xml_document(*document, *options), c.expected);
      continue;
    }
    NodeId apex = kNoNode;
    for (NodeId node = 0; node < document->node_count() && apex == kNoNode; ++node) {
      if (document->is_element(node) && document->local_name(node) == c.apex) apex = node;
    }
    EXPECT_EQ(canonicalize_xml_element(*document, apex, *options), c.expected);
  }
}

TEST(C14n, NamespaceAndAttributeRules) {
  struct Case {
    const char* name;
    std::string_view input;
    bool exclusive;
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"attributes sorted by namespace then name", "<e xmlns:z=\"urn:z\" b=\"2\" z:c=\"3\" a=\"1\"/>", false,
            "<e xmlns:z=\"urn:z\" a=\"1\" b=\"2\" z:c=\"3\"></e>"},
           {"a repeated declaration is not written again",
            "<a xmlns:p=\"urn:p\"><p:b xmlns:p=\"urn:p\"/></a>", false, "<a xmlns:p=\"urn:p\"><p:b></p:b></a>"},
           {"undeclaring the default namespace below a declaration",
            "<a xmlns=\"urn:a\"><b xmlns=\"\"><c/></b></a>", false,
            "<a xmlns=\"urn:a\"><b xmlns=\"\"><c></c></b></a>"},
           {"exclusive: undeclaring the default namespace",
            "<a xmlns=\"urn:a\"><b xmlns=\"\"/></a>", true, "<a xmlns=\"urn:a\"><b xmlns=\"\"></b></a>"},
           {"exclusive: unused bindings are not written",
            "<a xmlns:u=\"urn:u\" xmlns:v=\"urn:v\"><v:b/></a>", true, "<a><v:b xmlns:v=\"urn:v\"></v:b></a>"},
           {"exclusive: attribute prefixes are used",
            "<a xmlns:u=\"urn:u\" u:x=\"1\"/>", true, "<a xmlns:u=\"urn:u\" u:x=\"1\"></a>"},
           {"text and attribute escapes", "<a t=\"&gt;&lt;&amp;&quot;'\">&gt;&lt;&amp;\"'</a>", false,
            "<a t=\">&lt;&amp;&quot;'\">&gt;&lt;&amp;\"'</a>"},
           {"processing instruction without a value", "<a><?pi ?><?pi  x ?></a>", false, "<a><?pi?><?pi x ?></a>"},
       }) {
    SCOPED_TRACE(c.name);
    auto document = parse_xml_tree(c.input);
    ASSERT_TRUE(document) << document.error().describe();
    const C14nOptions options{.exclusive_mode = c.exclusive};
    EXPECT_EQ(canonicalize_xml_document(*document, options), c.expected);
  }
}

TEST(C14n, ApexCarriesItsOwnXmlAttributesOverInheritedOnes) {
  auto document = parse_xml_tree(
      "<doc xml:lang=\"en\" xml:space=\"preserve\" xml:base=\"http://x/\"><mid xml:lang=\"fr\">"
      "<apex xml:lang=\"de\" a=\"1\"><x/></apex></mid></doc>");
  ASSERT_TRUE(document);
  const NodeId apex = 3;
  ASSERT_EQ(document->local_name(apex), "apex");
  EXPECT_EQ(canonicalize_xml_element(*document, apex, {}),
            "<apex a=\"1\" xml:base=\"http://x/\" xml:lang=\"de\" xml:space=\"preserve\"><x></x></apex>");
  EXPECT_EQ(canonicalize_xml_element(*document, apex, {.exclusive_mode = true}),
            "<apex a=\"1\" xml:lang=\"de\"><x></x></apex>");
}

TEST(C14n, DeepNestingNeedsNoRecursion) {
  std::string text;
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  auto document = parse_xml_tree(text);
  ASSERT_TRUE(document);
  const std::string canonical = canonicalize_xml_document(*document, {});
  EXPECT_EQ(canonical.size(), static_cast<std::size_t>(kDepth) * 7);
}

}  // namespace
}  // namespace platform::xml
