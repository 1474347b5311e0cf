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

// Index of the first byte in [from, n) that ends or complicates an XML 1.0
// attribute value: a quote, '&', '<', 0xEF or a control byte other than CR
// (CR too when `kStopAtCr`, for readers that normalise line ends); n when none.
// Every byte of [0, n) may be read.
template <bool kStopAtCr = false>
inline std::size_t find_value_stop(const char* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i controls = _mm_set1_epi8(0x1F);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i dq = _mm_set1_epi8('"');
  const __m128i sq = _mm_set1_epi8('\'');
  const __m128i amp = _mm_set1_epi8('&');
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i ef = _mm_set1_epi8(static_cast<char>(0xEF));
  auto hits = [&](std::size_t at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(x, controls), controls);
    if constexpr (!kStopAtCr) control = _mm_andnot_si128(_mm_cmpeq_epi8(x, cr), control);
    const __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, dq), _mm_cmpeq_epi8(x, sq)),
                     _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, lt))),
        _mm_or_si128(_mm_cmpeq_epi8(x, ef), control));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  for (; i + 16 <= n; i += 16) {
    if (const unsigned mask = hits(i)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  // The tail: the last sixteen bytes of [0, n), shifted to start at i.
  if (i < n && n >= 16) {
    const unsigned mask = hits(n - 16) >> (i - (n - 16));
    return mask ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : n;
  }
#endif
  for (; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if ((b < 0x20 && (kStopAtCr || b != '\r')) || b == '"' || b == '\'' || b == '&' || b == '<' || b == 0xEF)
      return i;
  }
  return n;
}

// Whether two short texts are equal, without a call into the C library:
// eight bytes at a time, the last word overlapping, and shorter texts by
// overlapping halves.
inline bool same_text(const char* a, const char* b, std::size_t n) {
  auto word8 = [](const char* p) {
    std::uint64_t w;
    __builtin_memcpy(&w, p, 8);
    return w;
  };
  auto word4 = [](const char* p) {
    std::uint32_t w;
    __builtin_memcpy(&w, p, 4);
    return w;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word8(a + i) != word8(b + i)) return false;
    }
    return word8(a + n - 8) == word8(b + n - 8);
  }
  if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

// Index of the first '>' in [from, n) outside single- or double-quoted runs,
// or n when there is none; then `open_quote` holds the quote left open (0 when
// none was). One pass: each block's delimiters are walked from its bit mask.
inline std::size_t find_tag_end(const char* p, std::size_t from, std::size_t n, char& open_quote) {
  char quote = 0;
  std::size_t i = from;
#if defined(__SSE2__)
  // Common case first: up to the first '>', quotes of one kind only and an
  // even number of them pair up, so that '>' ends the tag.
  {
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i dq = _mm_set1_epi8('"');
    const __m128i sq = _mm_set1_epi8('\'');
    // Any quote seen, and the parity of their count (the parity of a sum of
    // popcounts is the parity of the XOR of the masks).
    unsigned doubles_seen = 0, doubles_parity = 0;
    unsigned singles_seen = 0, singles_parity = 0;
    for (std::size_t at = from; at + 16 <= n; at += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      unsigned before = 0xFFFFu;
      const unsigned gts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, gt)));
      if (gts) before = (gts & (0u - gts)) - 1;
      const unsigned doubles = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, dq))) & before;
      const unsigned singles = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, sq))) & before;
      doubles_seen |= doubles;
      doubles_parity ^= doubles;
      singles_seen |= singles;
      singles_parity ^= singles;
      if (gts) {
        if ((singles_seen == 0 && !__builtin_parity(doubles_parity)) ||
            (doubles_seen == 0 && !__builtin_parity(singles_parity))) {
          open_quote = 0;
          return at + static_cast<std::size_t>(__builtin_ctz(gts));
        }
        break;
      }
    }
  }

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

// How many bytes of [0, n) equal a, and how many equal b: one pass, for
// sizing tables before a parse. Matches are summed per byte lane and folded
// into the totals before a lane can overflow.
inline void count_bytes(const char* p, std::size_t n, char a, char b, std::size_t& count_a, std::size_t& count_b) {
  std::size_t i = 0, ca = 0, cb = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i zero = _mm_setzero_si128();
  auto fold = [&](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  };
  while (i + 16 <= n) {
    __m128i lanes_a = zero, lanes_b = zero;
    // A matching lane is -1: subtracting adds one, at most 255 times.
    for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      lanes_a = _mm_sub_epi8(lanes_a, _mm_cmpeq_epi8(x, va));
      lanes_b = _mm_sub_epi8(lanes_b, _mm_cmpeq_epi8(x, vb));
    }
    ca += fold(lanes_a);
    cb += fold(lanes_b);
  }
#endif
  for (; i < n; ++i) {
    ca += p[i] == a;
    cb += p[i] == b;
  }
  count_a = ca;
  count_b = cb;
}

// Bit i set when byte i of the sixteen at p is an ASCII letter, digit, '-',
// '.' or '_' (the name characters that need no decoding, colon aside). All
// sixteen bytes must be readable.
inline unsigned name_part_mask(const char* p) {
#if defined(__SSE2__)
  // Signed compares: bytes from 0x80 up are negative, so never in a range.
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lower = _mm_or_si128(x, _mm_set1_epi8(0x20));
  const __m128i letter =
      _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), lower));
  const __m128i digit =
      _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), x));
  // '-' and '.' are 0x2D and 0x2E; '_' is 0x5F.
  const __m128i punct = _mm_or_si128(
      _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x2C)), _mm_cmpgt_epi8(_mm_set1_epi8(0x2F), x)),
      _mm_cmpeq_epi8(x, _mm_set1_epi8('_')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), punct)));
#else
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i) {
    const char c = p[i];
    const char lower = static_cast<char>(c | 0x20);
    if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_')
      mask |= 1u << i;
  }
  return mask;
#endif
}

// Index of the first byte in [from, n) that an XML 1.0 text run cannot copy
// as it is: a control byte other than TAB and LF, '&', 0xEF, and ']' too
// when `kBracket` (the start of a possible "]]>"); n when none.
template <bool kBracket>
inline std::size_t find_text_special(const char* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i controls = _mm_set1_epi8(0x1F);
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i amp = _mm_set1_epi8('&');
  const __m128i ef = _mm_set1_epi8(static_cast<char>(0xEF));
  const __m128i bracket = _mm_set1_epi8(']');
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i control = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)),
                                             _mm_cmpeq_epi8(_mm_max_epu8(x, controls), controls));
    __m128i hit = _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, ef)));
    if constexpr (kBracket) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, bracket));
    if (const int mask = _mm_movemask_epi8(hit)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if ((b < 0x20 && b != '\t' && b != '\n') || b == '&' || b == 0xEF || (kBracket && b == ']')) return i;
  }
  return n;
}

}  // namespace platform::scan
