#pragma once
// Lexical rules shared by the XML readers: character and name classes, the
// checks and decoding of start tags, qualified names, attribute values,
// references, the XML declaration, processing instructions, comment and CDATA
// content, and character data. Every routine takes a piece of markup already
// cut out of the text, keeps no state, stops at the first fault and returns
// one message. Input must be valid UTF-8 (the streaming tokenizer checks the
// whole text first); on malformed bytes the routines still never read outside
// the piece, but their copy fast paths may pass such bytes through.
//
// Lengths are bytes of UTF-8. A name or decoded value fails only when the
// bytes already taken exceed the limit as a further character is added, so a
// result may exceed its limit by its last character.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

inline constexpr std::string_view kXmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";

// Characters allowed literally in text and attribute values: the Char
// production of XML 1.0, or under XML 1.1 its Char production without the
// restricted characters.
bool is_xml_char(bool xml11, char32_t c);
// Characters allowed in comments, CDATA sections and processing
// instructions (XML 1.1 admits its restricted characters here).
bool is_xml_markup_char(bool xml11, char32_t c);
// NameStartChar and NameChar of XML 1.0 (fifth edition), for either version.
bool is_xml_name_start_char(char32_t c);
bool is_xml_name_char(char32_t c);

// A prefix is never empty when present (":a" is no name), so an empty prefix
// stands for "none".
struct XmlQualifiedName {
  std::string_view prefix;  // empty when the name has no colon
  std::string_view local;
};

// Checks a qualified name (at most one colon, neither first nor last) and
// splits it; the views borrow `name`.
std::expected<XmlQualifiedName, std::string> parse_xml_qualified_name(std::string_view name,
                                                                      std::uint64_t name_limit);

// Decodes the reference whose name starts at `cursor` (just after the '&')
// and runs through ';'. Only the five predefined entities and character
// references are known. On success `cursor` is moved past the ';'.
std::expected<char32_t, std::string> decode_xml_reference(std::string_view text, std::size_t& cursor, bool xml11);

// Normalises an attribute value (TAB and LF become SPACE, CR stays, references
// expand) and appends it to `out`; `limit` bounds the decoded value alone.
std::expected<void, std::string> decode_xml_attribute_value(std::string_view raw, bool xml11, std::uint64_t limit,
                                                            std::string& out);
std::expected<std::string, std::string> decode_xml_attribute_value(std::string_view raw, bool xml11,
                                                                   std::uint64_t limit);

struct XmlRawAttribute {
  std::string_view prefix;  // empty when none
  std::string_view local;
  // The decoded value: a view of the tag text when decoding changed nothing,
  // else of the owning XmlStartTag's storage.
  std::string_view value;
};

// A parsed start tag. Meant to be kept and reused from tag to tag so that
// parsing allocates nothing once warm; its views stay valid until the next
// parse into it and as long as the tag text lives. It never moves, because
// decoded values are views of its own storage.
struct XmlStartTag {
  XmlQualifiedName name;
  std::vector<XmlRawAttribute> attributes;  // in source order, namespace declarations included

  XmlStartTag() = default;
  XmlStartTag(const XmlStartTag&) = delete;
  XmlStartTag& operator=(const XmlStartTag&) = delete;

 private:
  friend std::expected<void, std::string> parse_xml_start_tag(std::string_view, bool, std::uint64_t, std::uint64_t,
                                                              XmlStartTag&, std::size_t);
  // Decoded values that differ from their source text. Reserved to the tag's
  // length before parsing: a decoded value is never longer than its source,
  // so appending never moves earlier values.
  std::string storage_;
};

// Splits the text between '<' and '>' (or "/>") into the element's name and
// its raw attributes. Names are bounded by `name_limit`; values by the larger
// of the two limits. Only the first `kept_attributes` attributes that are not
// namespace declarations are stored (the rest are still checked), so a caller
// that refuses more than N of them can pass N + 1 and bound its memory.
std::expected<void, std::string> parse_xml_start_tag(std::string_view tag, bool xml11, std::uint64_t name_limit,
                                                     std::uint64_t text_limit, XmlStartTag& out,
                                                     std::size_t kept_attributes = SIZE_MAX);

// Checks the text between "<?xml" and "?>" (version, then optionally encoding
// and standalone, in that order; only UTF-8 is accepted) and returns whether
// the document is XML 1.1.
std::expected<bool, std::string> parse_xml_declaration(std::string_view content, std::uint64_t name_limit,
                                                       std::uint64_t text_limit);

// Checks the text between "<?" and "?>": a target name that is not "xml" in
// any case, then content of allowed characters.
std::expected<void, std::string> check_xml_processing_instruction(std::string_view content, bool xml11,
                                                                  std::uint64_t name_limit,
                                                                  std::uint64_t text_limit);

// Checks comment or CDATA content: at most `text_limit` + 1 bytes of allowed
// characters.
std::expected<void, std::string> check_xml_markup_content(std::string_view content, bool xml11,
                                                          std::uint64_t text_limit);

// Decodes a raw text run (the bytes between two pieces of markup) and appends
// it to `out`, which as a whole is bounded by `limit`. CR is kept. Under XML
// 1.0 a run without '&', CR, control characters or the byte 0xEF is copied
// without per-character work.
std::expected<void, std::string> validate_xml_char_data(std::string_view run, bool xml11, std::uint64_t limit,
                                                        std::string& out);

}  // namespace platform::xml
