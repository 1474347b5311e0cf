#include "platform/xml/lexer.hpp"

#include <fmt/format.h>

#include <cstring>

#include "platform/text/ascii.hpp"
#include "platform/xml/lexical.hpp"
#include "text/byte_scan.hpp"

namespace platform::xml {
namespace {

std::string syntax_error(std::string_view detail) { return fmt::format("syntax error: {}", detail); }
std::string ill_formed(std::string_view detail) { return fmt::format("ill-formed document: {}", detail); }

constexpr std::size_t npos = std::string_view::npos;

// The leading stretch of `text` that can be part of a name: messages quote
// names this way, so that whatever follows a broken name (line ends, control
// characters, megabytes of markup) never reaches them.
std::string_view leading_name(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > text.size()) break;
    char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    bool valid = true;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      valid = valid && (next & 0xC0u) == 0x80u;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (!valid || !is_xml_name_char(c)) break;
    at += length;
  }
  return text.substr(0, at);
}

void set(LexEvent& event, LexKind kind, std::size_t start, std::size_t end, std::size_t content_start,
         std::size_t content_end) {
  event.kind = kind;
  event.start = start;
  event.end = end;
  event.content_start = content_start;
  event.content_end = content_end;
}

}  // namespace

XmlLexer::XmlLexer(std::string_view text, LexOptions options) : text_(text), options_(options) {
  if (text_.starts_with("\xEF\xBB\xBF")) bom_ = 3;
  pos_ = bom_;
}

bool XmlLexer::fail(std::string message) {
  error_ = std::move(message);
  return false;
}

std::expected<LexEvent, std::string> XmlLexer::next() {
  LexEvent event;
  if (!advance(event)) return std::unexpected(error_);
  return event;
}

bool XmlLexer::advance(LexEvent& event) {
  const std::size_t n = text_.size();
  if (pos_ >= n) {
    set(event, LexKind::Eof, n, n, n, n);
    return true;
  }
  if (text_[pos_] != '<') return lex_text(event);
  if (pos_ + 1 >= n) return fail(syntax_error("tag not closed: `>` not found before end of input"));
  switch (text_[pos_ + 1]) {
    case '!': return lex_bang(event);
    case '?': return lex_question(event);
    case '/': return lex_end_tag(event);
    default: return lex_start_tag(event);
  }
}

bool XmlLexer::lex_text(LexEvent& event) {
  const char* base = text_.data();
  const std::size_t n = text_.size();
  const std::size_t start = pos_;
  std::size_t at = start;
  if (!options_.check_references) {
    at = scan::find_byte(base, at, n, '<');
  } else {
    // Every '&' needs its ';' before the next '&', the next '<' or the end.
    for (;;) {
      at = scan::find_first_of(base, at, n, '<', '&');
      if (at >= n || base[at] == '<') break;
      std::size_t semi = scan::find_first_of(base, at + 1, n, ';', '<', '&');
      if (semi >= n || base[semi] != ';')
        return fail(ill_formed("entity or character reference not closed: `;` not found before end of input"));
      at = semi + 1;
    }
  }
  const std::size_t end = at < n ? at : n;
  pos_ = end;
  set(event, LexKind::Text, start, end, start, end);
  return true;
}

bool XmlLexer::lex_bang(LexEvent& event) {
  const std::size_t start = pos_;
  if (text_.compare(start, 4, "<!--") == 0) {
    std::size_t close = text_.find("-->", start + 4);
    if (close == npos) return fail(syntax_error("comment not closed: `-->` not found before end of input"));
    std::string_view content = text_.substr(start + 4, close - start - 4);
    if (content.find("--") != npos) return fail(ill_formed("forbidden string `--` was found in a comment"));
    pos_ = close + 3;
    set(event, LexKind::Comment, start, pos_, start + 4, close);
    return true;
  }
  if (text_.compare(start, 9, "<![CDATA[") == 0) {
    std::size_t close = text_.find("]]>", start + 9);
    if (close == npos) return fail(syntax_error("CDATA not closed: `]]>` not found before end of input"));
    pos_ = close + 3;
    set(event, LexKind::CData, start, pos_, start + 9, close);
    return true;
  }
  if (text::starts_with_ascii_case_insensitive(text_.substr(start + 2), "DOCTYPE")) {
    // Angle brackets of an internal subset nest inside the declaration.
    std::size_t depth = 1;
    std::size_t at = start + 9;
    for (; at < text_.size(); ++at) {
      if (text_[at] == '<') {
        ++depth;
      } else if (text_[at] == '>' && --depth == 0) {
        break;
      }
    }
    if (at >= text_.size()) return fail(syntax_error("DOCTYPE not closed: `>` not found before end of input"));
    std::size_t name = start + 9;
    while (name < at && is_xml_space(text_[name])) ++name;
    if (name == at) return fail(ill_formed("`<!DOCTYPE>` declaration does not contain a name of a document type"));
    pos_ = at + 1;
    set(event, LexKind::DocType, start, pos_, start + 9, at);
    return true;
  }
  return fail(syntax_error("unknown or missed symbol in markup"));
}

bool XmlLexer::lex_question(LexEvent& event) {
  const std::size_t start = pos_;
  bool declaration = text_.compare(start, 5, "<?xml") == 0 &&
                     (start + 5 == text_.size() || is_xml_space(text_[start + 5]) ||
                      text_.compare(start + 5, 2, "?>") == 0);
  std::size_t close = text_.find("?>", start + 2);
  if (close == npos) {
    if (declaration) return fail(syntax_error("XML declaration not closed: `?>` not found before end of input"));
    return fail(syntax_error("processing instruction not closed: `?>` not found before end of input"));
  }
  pos_ = close + 2;
  if (declaration) {
    set(event, LexKind::Declaration, start, pos_, start + 5, close);
  } else {
    set(event, LexKind::ProcessingInstruction, start, pos_, start + 2, close);
  }
  return true;
}

bool XmlLexer::lex_end_tag(LexEvent& event) {
  const std::size_t start = pos_;
  const char* p = text_.data();
  const std::size_t close = scan::find_byte(p, start + 2, text_.size(), '>');
  if (close >= text_.size()) return fail(syntax_error("tag not closed: `>` not found before end of input"));
  std::size_t name_end = close;
  while (name_end > start + 2 && is_xml_space(p[name_end - 1])) --name_end;
  if (options_.check_end_names) {
    const std::size_t length = name_end - start - 2;
    if (open_.empty())
      return fail(ill_formed(fmt::format("close tag `</{}>` does not match any open tag",
                                         leading_name(text_.substr(start + 2, length)))));
    const OpenName& open = open_.back();
    if (open.length != length || !scan::same_text(p + open.start, p + start + 2, length))
      return fail(ill_formed(fmt::format("expected `</{}>`, but `</{}>` was found",
                                         leading_name(text_.substr(open.start, open.length)),
                                         leading_name(text_.substr(start + 2, length)))));
    open_.pop_back();
  }
  pos_ = close + 1;
  set(event, LexKind::EndTag, start, pos_, start + 2, name_end);
  return true;
}

bool XmlLexer::lex_start_tag(LexEvent& event) {
  const std::size_t start = pos_;
  const std::size_t n = text_.size();
  const char* p = text_.data();
  // A '>' inside a quoted value does not end the tag.
  char open_quote = 0;
  const std::size_t at = scan::find_tag_end(p, start + 1, n, open_quote);
  if (at >= n) {
    if (open_quote == '"') return fail(syntax_error("attribute value not closed: `\"` not found before end of input"));
    if (open_quote == '\'') return fail(syntax_error("attribute value not closed: `'` not found before end of input"));
    return fail(syntax_error("tag not closed: `>` not found before end of input"));
  }
  pos_ = at + 1;
  if (at > start + 1 && p[at - 1] == '/') {
    set(event, LexKind::EmptyTag, start, pos_, start + 1, at - 1);
    return true;
  }
  if (options_.check_end_names) {  // the names are kept only to match end tags
    std::size_t name_end = start + 1;
    while (name_end < at && !is_xml_space(p[name_end])) ++name_end;
    open_.push_back({start + 1, name_end - start - 1});
  }
  set(event, LexKind::StartTag, start, pos_, start + 1, at);
  return true;
}

}  // namespace platform::xml
