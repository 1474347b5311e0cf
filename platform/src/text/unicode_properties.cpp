// ASCII is answered without ICU; a text of ASCII only is cut into clusters
// without a break iterator (one byte each, CR LF together). Other texts go
// through one ICU character break iterator per thread, reset for each text.

#include "platform/text/unicode_properties.hpp"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

#include "platform/text/utf8.hpp"

namespace platform::text {
namespace {

struct BreakIteratorDeleter {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

UBreakIterator* thread_character_breaks() {
  thread_local std::unique_ptr<UBreakIterator, BreakIteratorDeleter> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* made = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    return std::unique_ptr<UBreakIterator, BreakIteratorDeleter>(U_FAILURE(status) ? nullptr : made);
  }();
  return iterator.get();
}

void ascii_cluster_ends(std::string_view text, std::vector<std::size_t>& ends) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ends.push_back(i + 1);
  }
}

// One cluster per scalar (CR LF together), for when ICU cannot help.
void scalar_cluster_ends(std::string_view text, std::vector<std::size_t>& ends) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      i += 2;
    } else {
      i += scalar_length(static_cast<unsigned char>(text[i]));
      if (i > text.size()) i = text.size();
    }
    ends.push_back(i);
  }
}

}  // namespace

bool has_alphabetic_property(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0;
}

bool has_uppercase_property(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE) != 0;
}

char32_t simple_lowercase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::vector<std::size_t> grapheme_cluster_ends(std::string_view text) {
  std::vector<std::size_t> ends;
  ends.reserve(text.size());
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    ascii_cluster_ends(text, ends);
    return ends;
  }
  UBreakIterator* breaks = thread_character_breaks();
  if (breaks == nullptr || !validate_utf8(text)) {
    scalar_cluster_ends(text, ends);
    return ends;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_SUCCESS(status)) ubrk_setUText(breaks, utext, &status);
  if (U_FAILURE(status)) {
    utext_close(utext);
    scalar_cluster_ends(text, ends);
    return ends;
  }
  // Offsets of a UTF-8 UText are byte offsets.
  for (int32_t at = ubrk_next(breaks); at != UBRK_DONE; at = ubrk_next(breaks)) ends.push_back(static_cast<std::size_t>(at));
  utext_close(utext);
  if (ends.empty() || ends.back() != text.size()) {
    ends.clear();
    scalar_cluster_ends(text, ends);
  }
  return ends;
}

}  // namespace platform::text
