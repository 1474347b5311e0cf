#include "platform/xml/escape.hpp"

namespace platform::xml {
namespace {

// Copies `text`, writing the replacement `replace` gives for a character
// (null keeps it); runs that need nothing are copied whole.
template <class Replace>
void append_escaped(std::string& out, std::string_view text, Replace replace) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* replacement = replace(text[i]);
    if (replacement == nullptr) continue;
    out.append(text.substr(run, i - run));
    out += replacement;
    run = i + 1;
  }
  out.append(text.substr(run));
}

}  // namespace

void append_escaped_text(std::string& out, std::string_view text) {
  append_escaped(out, text, [](char c) -> const char* {
    switch (c) {
      case '&': return "&amp;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      default: return nullptr;
    }
  });
}

void append_escaped_attribute(std::string& out, std::string_view value) {
  append_escaped(out, value, [](char c) -> const char* {
    switch (c) {
      case '&': return "&amp;";
      case '"': return "&quot;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      default: return nullptr;
    }
  });
}

void append_escaped_all_five(std::string& out, std::string_view text) {
  append_escaped(out, text, [](char c) -> const char* {
    switch (c) {
      case '&': return "&amp;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '"': return "&quot;";
      case '\'': return "&apos;";
      default: return nullptr;
    }
  });
}

void append_c14n_text(std::string& out, std::string_view text) {
  append_escaped(out, text, [](char c) -> const char* {
    switch (c) {
      case '\r': return "&#xD;";
      case '&': return "&amp;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      default: return nullptr;
    }
  });
}

void append_c14n_attribute(std::string& out, std::string_view value) {
  append_escaped(out, value, [](char c) -> const char* {
    switch (c) {
      case '\t': return "&#x9;";
      case '\n': return "&#xA;";
      case '\r': return "&#xD;";
      case '"': return "&quot;";
      case '&': return "&amp;";
      case '<': return "&lt;";
      default: return nullptr;
    }
  });
}

}  // namespace platform::xml
