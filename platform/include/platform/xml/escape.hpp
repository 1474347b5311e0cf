#pragma once
// The escaping policies of XML text written by the engine, each by name:
// which characters become references differs between run text, attribute
// values of new markup, and the two escapes of canonical XML.

#include <string>
#include <string_view>

namespace platform::xml {

// "&", "<", ">" (quotes stay): element text of new markup.
void append_escaped_text(std::string& out, std::string_view text);
// "&", "\"", "<", ">" (the apostrophe stays): attribute values in double quotes.
void append_escaped_attribute(std::string& out, std::string_view value);
// "&", "<", ">", "\"", "'": all five predefined entities.
void append_escaped_all_five(std::string& out, std::string_view text);

// Canonical XML: text escapes "&", "<", ">" and CR as "&#xD;".
void append_c14n_text(std::string& out, std::string_view text);
// Canonical XML: attribute values escape "&", "<", "\"" and TAB, LF, CR as
// character references; ">" stays.
void append_c14n_attribute(std::string& out, std::string_view value);

inline std::string escaped_text(std::string_view text) {
  std::string out;
  append_escaped_text(out, text);
  return out;
}
inline std::string escaped_attribute(std::string_view value) {
  std::string out;
  append_escaped_attribute(out, value);
  return out;
}
inline std::string escaped_all_five(std::string_view text) {
  std::string out;
  append_escaped_all_five(out, text);
  return out;
}

}  // namespace platform::xml
