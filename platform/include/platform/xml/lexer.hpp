#pragma once
// The pull lexer under every XML reader of the engine. It splits a text into
// markup and character data and reports each piece with its byte offsets; it
// never decodes references, resolves namespaces or expands entities, and it
// reports a document type declaration as an event of its own so that readers
// can refuse it. One leading byte-order mark is skipped; all offsets are into
// the text as given, byte-order mark included.
//
// Errors are the reader's messages: "syntax error: ..." for markup that is not
// closed or not recognised, "ill-formed document: ..." for mismatched end
// tags, "--" in comments and unterminated references in text.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

enum class LexKind : std::uint8_t {
  StartTag,               // <name ...>
  EmptyTag,               // <name .../>
  EndTag,                 // </name>
  Text,                   // character data up to the next '<', references undecoded
  CData,                  // <![CDATA[...]]>
  Comment,                // <!--...-->
  Declaration,            // <?xml ...?>
  ProcessingInstruction,  // <?target ...?>
  DocType,                // <!DOCTYPE ...>, keyword in any ASCII case
  Eof,
};

struct LexEvent {
  LexKind kind = LexKind::Eof;
  std::size_t start = 0;  // first byte of the event
  std::size_t end = 0;    // one past its last byte
  // Tags: the text between '<' and '>' (or "/>"); end tags: the name without
  // trailing whitespace; CDATA, comments and processing instructions: their
  // content between the delimiters; the declaration: the text after "<?xml".
  std::size_t content_start = 0;
  std::size_t content_end = 0;
};

struct LexOptions {
  // Refuse end tags that do not close the innermost open element.
  bool check_end_names = true;
  // Refuse an '&' in text without a ';' before the next '<', '&' or the end.
  // A reader that has had the text checked already, and decodes references
  // itself, can spare the search.
  bool check_references = true;
};

class XmlLexer {
 public:
  explicit XmlLexer(std::string_view text, LexOptions options = {});

  // The next event, Eof once the text is used up (and on every later call),
  // or the reader's error message.
  std::expected<LexEvent, std::string> next();
  // The same into `event`, without building a result: false on an error,
  // whose message error() then holds.
  bool advance(LexEvent& event);
  const std::string& error() const { return error_; }

  std::string_view text() const { return text_; }
  std::size_t bom_length() const { return bom_; }
  std::string_view content(const LexEvent& event) const {
    return text_.substr(event.content_start, event.content_end - event.content_start);
  }
  // Elements opened and not yet closed, as far as the lexer tracks them.
  std::size_t open_elements() const { return open_.size(); }

 private:
  bool lex_text(LexEvent& event);
  bool lex_bang(LexEvent& event);
  bool lex_question(LexEvent& event);
  bool lex_end_tag(LexEvent& event);
  bool lex_start_tag(LexEvent& event);
  bool fail(std::string message);

  std::string_view text_;
  LexOptions options_;
  std::size_t bom_ = 0;
  std::size_t pos_ = 0;
  struct OpenName {
    std::size_t start;
    std::size_t length;
  };
  std::vector<OpenName> open_;
  std::string error_;
};

// Whitespace of XML markup: TAB, LF, CR and SPACE.
constexpr bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace platform::xml
