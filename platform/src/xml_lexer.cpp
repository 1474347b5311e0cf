#include "platform/xml_lexer.hpp"

#include <fmt/format.h>

#include <cstring>

#include "byte_scan.hpp"

namespace platform::xml {
namespace {

std::string syntax_error(std::string_view detail) { return fmt::format("syntax error: {}", detail); }
std::string ill_formed(std::string_view detail) { return fmt::format("ill-formed document: {}", detail); }

constexpr std::size_t npos = std::string_view::npos;

bool starts_with_ascii_ci(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

XmlLexer::XmlLexer(std::string_view text, LexOptions options) : text_(text), options_(options) {
  if (text_.starts_with("\xEF\xBB\xBF")) bom_ = 3;
  pos_ = bom_;
}

std::expected<LexEvent, std::string> XmlLexer::next() {
  if (pos_ >= text_.size()) return LexEvent{LexKind::Eof, text_.size(), text_.size(), text_.size(), text_.size()};
  if (text_[pos_] != '<') return lex_text();
  if (pos_ + 1 >= text_.size()) return std::unexpected(syntax_error("tag not closed: `>` not found before end of input"));
  switch (text_[pos_ + 1]) {
    case '!': return lex_bang();
    case '?': return lex_question();
    case '/': return lex_end_tag();
    default: return lex_start_tag();
  }
}

std::expected<LexEvent, std::string> XmlLexer::lex_text() {
  const char* base = text_.data();
  const std::size_t n = text_.size();
  std::size_t start = pos_;
  // Every '&' needs its ';' before the next '&', the next '<' or the end.
  std::size_t at = start;
  for (;;) {
    at = scan::find_first_of(base, at, n, '<', '&');
    if (at >= n || base[at] == '<') break;
    std::size_t semi = scan::find_first_of(base, at + 1, n, ';', '<', '&');
    if (semi >= n || base[semi] != ';')
      return std::unexpected(ill_formed("entity or character reference not closed: `;` not found before end of input"));
    at = semi + 1;
  }
  std::size_t end = at < n ? at : n;
  pos_ = end;
  return LexEvent{LexKind::Text, start, end, start, end};
}

std::expected<LexEvent, std::string> XmlLexer::lex_bang() {
  std::size_t start = pos_;
  if (text_.compare(start, 4, "<!--") == 0) {
    std::size_t close = text_.find("-->", start + 4);
    if (close == npos) return std::unexpected(syntax_error("comment not closed: `-->` not found before end of input"));
    std::string_view content = text_.substr(start + 4, close - start - 4);
    if (content.find("--") != npos) return std::unexpected(ill_formed("forbidden string `--` was found in a comment"));
    pos_ = close + 3;
    return LexEvent{LexKind::Comment, start, pos_, start + 4, close};
  }
  if (text_.compare(start, 9, "<![CDATA[") == 0) {
    std::size_t close = text_.find("]]>", start + 9);
    if (close == npos) return std::unexpected(syntax_error("CDATA not closed: `]]>` not found before end of input"));
    pos_ = close + 3;
    return LexEvent{LexKind::CData, start, pos_, start + 9, close};
  }
  if (starts_with_ascii_ci(text_, start + 2, "DOCTYPE")) {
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
    if (at >= text_.size()) return std::unexpected(syntax_error("DOCTYPE not closed: `>` not found before end of input"));
    std::size_t name = start + 9;
    while (name < at && is_xml_space(text_[name])) ++name;
    if (name == at)
      return std::unexpected(ill_formed("`<!DOCTYPE>` declaration does not contain a name of a document type"));
    pos_ = at + 1;
    return LexEvent{LexKind::DocType, start, pos_, start + 9, at};
  }
  return std::unexpected(syntax_error("unknown or missed symbol in markup"));
}

std::expected<LexEvent, std::string> XmlLexer::lex_question() {
  std::size_t start = pos_;
  bool declaration = text_.compare(start, 5, "<?xml") == 0 &&
                     (start + 5 == text_.size() || is_xml_space(text_[start + 5]) ||
                      text_.compare(start + 5, 2, "?>") == 0);
  std::size_t close = text_.find("?>", start + 2);
  if (close == npos) {
    if (declaration)
      return std::unexpected(syntax_error("XML declaration not closed: `?>` not found before end of input"));
    return std::unexpected(syntax_error("processing instruction not closed: `?>` not found before end of input"));
  }
  pos_ = close + 2;
  if (declaration) return LexEvent{LexKind::Declaration, start, pos_, start + 5, close};
  return LexEvent{LexKind::ProcessingInstruction, start, pos_, start + 2, close};
}

std::expected<LexEvent, std::string> XmlLexer::lex_end_tag() {
  std::size_t start = pos_;
  std::size_t close = scan::find_byte(text_.data(), start + 2, text_.size(), '>');
  if (close >= text_.size()) return std::unexpected(syntax_error("tag not closed: `>` not found before end of input"));
  std::size_t name_end = close;
  while (name_end > start + 2 && is_xml_space(text_[name_end - 1])) --name_end;
  std::string_view name = text_.substr(start + 2, name_end - start - 2);
  if (options_.check_end_names) {
    if (open_.empty())
      return std::unexpected(ill_formed(fmt::format("close tag `</{}>` does not match any open tag", name)));
    std::string_view expected = text_.substr(open_.back().start, open_.back().length);
    if (expected.size() != name.size() || !scan::same_text(expected.data(), name.data(), name.size()))
      return std::unexpected(ill_formed(fmt::format("expected `</{}>`, but `</{}>` was found", expected, name)));
  }
  if (!open_.empty()) open_.pop_back();
  pos_ = close + 1;
  return LexEvent{LexKind::EndTag, start, pos_, start + 2, name_end};
}

std::expected<LexEvent, std::string> XmlLexer::lex_start_tag() {
  std::size_t start = pos_;
  std::size_t at = start + 1;
  const std::size_t n = text_.size();
  const char* p = text_.data();
  // A '>' inside a quoted value does not end the tag.
  char open_quote = 0;
  at = scan::find_tag_end(p, at, n, open_quote);
  if (at >= n) {
    if (open_quote == '"') return std::unexpected(syntax_error("attribute value not closed: `\"` not found before end of input"));
    if (open_quote == '\'') return std::unexpected(syntax_error("attribute value not closed: `'` not found before end of input"));
    return std::unexpected(syntax_error("tag not closed: `>` not found before end of input"));
  }
  pos_ = at + 1;
  if (at > start + 1 && p[at - 1] == '/') return LexEvent{LexKind::EmptyTag, start, pos_, start + 1, at - 1};
  if (options_.check_end_names) {  // the names are kept only to match end tags
    std::size_t name_end = start + 1;
    while (name_end < at && !is_xml_space(p[name_end])) ++name_end;
    open_.push_back({start + 1, name_end - start - 1});
  }
  return LexEvent{LexKind::StartTag, start, pos_, start + 1, at};
}

}  // namespace platform::xml
