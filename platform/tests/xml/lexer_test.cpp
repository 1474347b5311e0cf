#include "platform/xml/lexer.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace platform::xml {
namespace {

// Runs the lexer to the end; returns the kinds seen, or the error.
std::string lex_all(std::string_view text, LexOptions options = {}) {
  XmlLexer lexer(text, options);
  std::string kinds;
  for (;;) {
    auto event = lexer.next();
    if (!event) return event.error();
    static constexpr char kCodes[] = "SEeTCcDPdZ";
    kinds.push_back(kCodes[static_cast<int>(event->kind)]);
    if (event->kind == LexKind::Eof) return kinds;
  }
}

TEST(XmlLexer, SplitsMarkupAndText) {
  struct Case {
    std::string_view text, kinds;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a/>", "EZ"},
           {"<a>x</a>", "STeZ"},
           {"<?xml version='1.0'?><a b='>'/>", "DEZ"},
           {"<?xml?><a/>", "DEZ"},
           {"<?xml-stylesheet x?><a/>", "PEZ"},
           {"<!-- c --><a><![CDATA[<x>]]></a>", "cSCeZ"},
           {"<!doctype a><a/>", "dEZ"},
           {"\xEF\xBB\xBF<a/>", "EZ"},
           {"<a>&amp;&#10;</a>", "STeZ"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lex_all(c.text), c.kinds);
  }
}

TEST(XmlLexer, ReportsReaderErrors) {
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<!x>", "syntax error: unknown or missed symbol in markup"},
           {"<?pi", "syntax error: processing instruction not closed: `?>` not found before end of input"},
           {"<?xml version='1.0'", "syntax error: XML declaration not closed: `?>` not found before end of input"},
           {"<!-- x", "syntax error: comment not closed: `-->` not found before end of input"},
           {"<!DOCTYPE a", "syntax error: DOCTYPE not closed: `>` not found before end of input"},
           {"<a><![CDATA[x", "syntax error: CDATA not closed: `]]>` not found before end of input"},
           {"<a", "syntax error: tag not closed: `>` not found before end of input"},
           {"<a b='x>", "syntax error: attribute value not closed: `'` not found before end of input"},
           {"<a b=\"x>", "syntax error: attribute value not closed: `\"` not found before end of input"},
           {"</a>", "ill-formed document: close tag `</a>` does not match any open tag"},
           {"<a></b >", "ill-formed document: expected `</a>`, but `</b>` was found"},
           // Names are quoted as far as they are names: control characters,
           // line ends and the markup after a broken name stay out.
           {"<a></a\x1b[31m\nrest of the part>", "ill-formed document: expected `</a>`, but `</a>` was found"},
           {"<a\x07b></a>", "ill-formed document: expected `</a>`, but `</a>` was found"},
           {"<\xC3\xA9t\xC3\xA9></\xC3\xA9t\xC3\xA9\xFF>",
            "ill-formed document: expected `</\xC3\xA9t\xC3\xA9>`, but `</\xC3\xA9t\xC3\xA9>` was found"},
           {"</\x01a>", "ill-formed document: close tag `</>` does not match any open tag"},
           {"<!-- a -- b -->", "ill-formed document: forbidden string `--` was found in a comment"},
           {"<a>&amp</a>", "ill-formed document: entity or character reference not closed: `;` not found before end of input"},
           {"<a>&a&b;</a>", "ill-formed document: entity or character reference not closed: `;` not found before end of input"},
           {"<!DOCTYPE >", "ill-formed document: `<!DOCTYPE>` declaration does not contain a name of a document type"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lex_all(c.text), c.message);
  }
}

TEST(XmlLexer, EndNameChecksCanBeTurnedOff) {
  EXPECT_EQ(lex_all("<a></b>", {.check_end_names = false}), "SeZ");
}

TEST(XmlLexer, ReferenceChecksCanBeTurnedOff) {
  // The text still ends at the next '<', however its references look.
  XmlLexer lexer("<a>x &amp y &</a>", {.check_references = false});
  LexEvent event;
  ASSERT_TRUE(lexer.advance(event));
  ASSERT_TRUE(lexer.advance(event));
  EXPECT_EQ(event.kind, LexKind::Text);
  EXPECT_EQ(lexer.content(event), "x &amp y &");
  ASSERT_TRUE(lexer.advance(event));
  EXPECT_EQ(event.kind, LexKind::EndTag);
}

TEST(XmlLexer, AdvanceReportsTheSameErrorsAsNext) {
  XmlLexer lexer("<a><b></a>");
  LexEvent event;
  ASSERT_TRUE(lexer.advance(event));
  ASSERT_TRUE(lexer.advance(event));
  EXPECT_FALSE(lexer.advance(event));
  EXPECT_EQ(lexer.error(), "ill-formed document: expected `</b>`, but `</a>` was found");
}

TEST(XmlLexer, OffsetsIncludeByteOrderMark) {
  XmlLexer lexer("\xEF\xBB\xBF<a>t</a>");
  auto start = lexer.next();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->start, 3u);
  EXPECT_EQ(start->end, 6u);
  EXPECT_EQ(lexer.content(*start), "a");
  auto text = lexer.next();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->start, 6u);
  EXPECT_EQ(text->end, 7u);
  auto end = lexer.next();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->start, 7u);
  EXPECT_EQ(end->end, 11u);
  EXPECT_EQ(lexer.content(*end), "a");
}

}  // namespace
}  // namespace platform::xml
