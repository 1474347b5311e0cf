#pragma once
// Lexical rules shared by the XML readers (the streaming tokenizer and the
// tree builder): character and name classes, the checks and decoding of start
// tags, qualified names, attribute values, references, the XML declaration,
// processing instructions, comment and CDATA content, character data and
// namespace declarations. Every routine takes a piece of markup already cut
// out of the text, keeps no state, stops at the first fault and returns one
// message with the offset in the piece where the fault was found. Input must
// be valid UTF-8 (both readers check the whole text first); on malformed bytes
// the routines still never read outside the piece, but their copy fast paths
// may pass such bytes through.
//
// Lengths are bytes of UTF-8. A name or decoded value fails only when the
// bytes already taken exceed the limit as a further character is added, so a
// result may exceed its limit by its last character.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

inline constexpr std::string_view kXmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";

// A fault: the reader's message and the byte offset in the piece (the text
// the routine was given) where it was found.
struct XmlLexicalError {
  std::string message;
  std::size_t offset = 0;
};

// What decoding does with line ends. The tokenizer keeps them as written;
// the tree reads CR LF and a lone CR as one LF, which attribute values then
// turn into a space like any other line end.
enum class XmlLineEnds : std::uint8_t { Keep, Normalize };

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
std::expected<XmlQualifiedName, XmlLexicalError> parse_xml_qualified_name(std::string_view name,
                                                                          std::uint64_t name_limit);

// Decodes the reference whose name starts at `cursor` (just after the '&')
// and runs through ';'. Only the five predefined entities and character
// references are known. On success `cursor` is moved past the ';'; a fault
// points at the cursor as given.
std::expected<char32_t, XmlLexicalError> decode_xml_reference(std::string_view text, std::size_t& cursor,
                                                              bool xml11);

// Normalises an attribute value (TAB and LF become SPACE, CR stays unless
// line ends are normalised, references expand) and appends it to `out`;
// `limit` bounds the decoded value alone.
std::expected<void, XmlLexicalError> decode_xml_attribute_value(std::string_view raw, bool xml11,
                                                                std::uint64_t limit, std::string& out,
                                                                XmlLineEnds line_ends = XmlLineEnds::Keep);
std::expected<std::string, XmlLexicalError> decode_xml_attribute_value(std::string_view raw, bool xml11,
                                                                       std::uint64_t limit);

struct XmlRawAttribute {
  std::string_view prefix;  // empty when none; the name starts at prefix, or local when none
  std::string_view local;
  // The decoded value: a view of the tag text when decoding changed nothing,
  // else of the owning XmlStartTag's storage.
  std::string_view value;
  // The value as written, between the quotes: offsets into the tag text.
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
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
  friend std::expected<void, XmlLexicalError> parse_xml_start_tag(std::string_view, bool, std::uint64_t,
                                                                  std::uint64_t, XmlStartTag&, std::size_t,
                                                                  XmlLineEnds);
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
std::expected<void, XmlLexicalError> parse_xml_start_tag(std::string_view tag, bool xml11, std::uint64_t name_limit,
                                                         std::uint64_t text_limit, XmlStartTag& out,
                                                         std::size_t kept_attributes = SIZE_MAX,
                                                         XmlLineEnds line_ends = XmlLineEnds::Keep);

// The pseudo-attributes of an XML declaration, values decoded under XML 1.0.
struct XmlDeclarationFields {
  std::string version;
  std::optional<std::string> encoding;
  std::optional<std::string> standalone;
  // Pseudo-attributes after these, or out of this order.
  bool others = false;
};

// Reads the text between "<?xml" and "?>" as whitespace-separated
// name = quoted value pairs, the first of which must be the version. Callers
// check the values, then refuse `others`.
std::expected<XmlDeclarationFields, XmlLexicalError> read_xml_declaration(std::string_view content,
                                                                          std::uint64_t name_limit,
                                                                          std::uint64_t text_limit);

// The tokenizer's check of a declaration: version "1.0" or "1.1", then
// optionally encoding (UTF-8 only) and standalone, in that order. Returns
// whether the document is XML 1.1.
std::expected<bool, XmlLexicalError> parse_xml_declaration(std::string_view content, std::uint64_t name_limit,
                                                           std::uint64_t text_limit);

// True when the text opens (after an optional UTF-8 byte order mark) with an
// XML declaration whose version is "1.1". Fragments cut from such a text are
// read by the 1.1 rules (XmlParseOptions::xml11).
bool xml_text_declares_version_1_1(std::string_view text);

// Checks the text between "<?" and "?>": a target name that is not "xml" in
// any case, then content of allowed characters. Returns the target.
std::expected<std::string_view, XmlLexicalError> check_xml_processing_instruction(std::string_view content,
                                                                                  bool xml11,
                                                                                  std::uint64_t name_limit,
                                                                                  std::uint64_t text_limit);

// Checks comment or CDATA content: at most `text_limit` + 1 bytes of allowed
// characters.
std::expected<void, XmlLexicalError> check_xml_markup_content(std::string_view content, bool xml11,
                                                              std::uint64_t text_limit);

// Checks a raw text run (the bytes between two pieces of markup: references,
// characters, no "]]>") and decodes it. When nothing in it needs decoding and
// it fits the limit, `out` is left alone and the result is false: the run
// stands for itself. Otherwise the decoded text is appended to `out`, which
// as a whole is bounded by `limit`, and the result is true. Under XML 1.0 a
// run without '&', CR, control characters or the byte 0xEF needs no
// per-character work.
std::expected<bool, XmlLexicalError> decode_xml_char_data(std::string_view run, bool xml11, std::uint64_t limit,
                                                          XmlLineEnds line_ends, std::string& out);

// The tokenizer's form: the run always ends up appended to `out`, CR kept.
std::expected<void, XmlLexicalError> validate_xml_char_data(std::string_view run, bool xml11, std::uint64_t limit,
                                                            std::string& out);

// Copies `raw` to `out` with CR LF and lone CR read as LF; false (and nothing
// appended) when `raw` holds no CR.
bool normalize_xml_line_ends(std::string_view raw, std::string& out);

// Checks one namespace declaration: `prefix` is the declared prefix, empty
// for a default declaration (xmlns="..."), and `uri` its decoded value.
std::expected<void, std::string> check_xml_namespace_declaration(std::string_view prefix, std::string_view uri);

}  // namespace platform::xml
