#pragma once
// Inline searches for a few byte values, sixteen bytes at a time where SSE2
// is there. The XML readers look for the next delimiter many times per tag,
// mostly over a few dozen bytes, where a call into the C library costs more
// than the search. Nothing is read outside [from, n).

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::scan {

// Index of the first byte in [from, n) equal to a, b or c; n when none.
inline std::size_t find_first_of(const char* p, std::size_t from, std::size_t n, char a, char b, char c) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)), _mm_cmpeq_epi8(x, vc));
    if (const int mask = _mm_movemask_epi8(hit)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    const char x = p[i];
    if (x == a || x == b || x == c) return i;
  }
  return n;
}

inline std::size_t find_first_of(const char* p, std::size_t from, std::size_t n, char a, char b) {
  return find_first_of(p, from, n, a, b, b);
}

inline std::size_t find_byte(const char* p, std::size_t from, std::size_t n, char a) {
  return find_first_of(p, from, n, a, a, a);
}

// Index of the first '>' in [from, n) outside single- or double-quoted runs,
// or n when there is none; then `open_quote` holds the quote left open (0 when
// none was). One pass: each block's delimiters are walked from its bit mask.
inline std::size_t find_tag_end(const char* p, std::size_t from, std::size_t n, char& open_quote) {
  char quote = 0;
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i gt = _mm_set1_epi8('>');
  const __m128i dq = _mm_set1_epi8('"');
  const __m128i sq = _mm_set1_epi8('\'');
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, gt), _mm_cmpeq_epi8(x, dq)), _mm_cmpeq_epi8(x, sq))));
    while (mask) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      mask &= mask - 1;
      const char c = p[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '>') {
        open_quote = 0;
        return at;
      } else {
        quote = c;
      }
    }
  }
#endif
  for (; i < n; ++i) {
    const char c = p[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '>') {
      open_quote = 0;
      return i;
    } else if (c == '"' || c == '\'') {
      quote = c;
    }
  }
  open_quote = quote;
  return n;
}

}  // namespace platform::scan
