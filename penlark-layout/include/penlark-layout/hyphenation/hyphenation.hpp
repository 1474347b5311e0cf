#pragma once
// Liang hyphenation over the TeX pattern sets for American English and
// Russian that are linked into the program (hyph-en-us.tex, hyph-ru.tex). A
// word of ASCII letters uses the English set, a word of Cyrillic letters the
// Russian set; any other word is not hyphenated. Each set is parsed once per
// process, on first use, and read from any thread afterwards.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::layout {

// Hyphenation of a paragraph; absent when hyphenation is off.
struct HyphenationSettings {
  std::optional<std::uint32_t> consecutive_hyphen_limit;
  std::uint32_t zone_milli_px = 0;
  bool do_not_hyphenate_caps = false;
  bool operator==(const HyphenationSettings&) const = default;
};

enum class HyphenationLanguage : std::uint8_t { AmericanEnglish, Russian };

// One parsed pattern set: a trie of the patterns with their Liang values,
// the exception words with their break positions, and the minimum numbers of
// characters before and after a break.
class HyphenationPatternSet {
 public:
  struct Node {
    std::uint32_t first_child = 0;  // into the child arrays
    std::uint32_t child_count = 0;
    std::uint32_t points_offset = 0;  // into the points pool
    std::uint32_t points_count = 0;   // 0 when the node ends no pattern
  };

  std::uint32_t left_min = 2;
  std::uint32_t right_min = 2;
  std::uint64_t pattern_count = 0;    // patterns read
  std::uint64_t exception_count = 0;  // exception words read

  // Node 0 is the root; the children of a node are contiguous and sorted by
  // character.
  std::vector<Node> nodes;
  std::vector<char32_t> child_chars;
  std::vector<std::uint32_t> child_nodes;
  std::vector<std::uint8_t> points;
  // Lower-case words (UTF-8) and their break positions, sorted by word.
  std::vector<std::pair<std::string, std::vector<std::uint32_t>>> exceptions;

  // The child of `node` for `c`, or none.
  std::optional<std::uint32_t> child(std::uint32_t node, char32_t c) const;
  // The break positions of an exception word, or null.
  const std::vector<std::uint32_t>* exception(std::string_view lower_word) const;
};

// The pattern text linked into the program, byte for byte as published.
std::string_view embedded_hyphenation_patterns(HyphenationLanguage language);

// The tokens of one section ("\patterns{" or "\hyphenation{") of a TeX
// pattern text: comments from "%" dropped, lines skipped up to the marker,
// then white-space separated tokens up to the closing "}".
std::vector<std::string_view> extract_tex_section_tokens(std::string_view text, std::string_view marker);

// Parses a pattern text into a set with the given minimums.
HyphenationPatternSet build_hyphenation_pattern_set_from_text(std::string_view text, std::uint32_t left_min,
                                                              std::uint32_t right_min);
// The set of a language, parsed from its embedded text (minimums 2/3 for
// American English, 2/2 for Russian).
HyphenationPatternSet build_hyphenation_pattern_set(HyphenationLanguage language);

// The process-wide sets, built once on first use.
const HyphenationPatternSet& english_hyphenation_pattern_set();
const HyphenationPatternSet& russian_hyphenation_pattern_set();

// The positions p of a word of n characters, from left_min to last
// inclusive (p > 0), whose Liang value (values[p + 1], the gap between
// characters p - 1 and p) is odd.
std::vector<std::uint32_t> collect_odd_hyphenation_points(std::span<const std::uint8_t> values,
                                                          std::uint32_t left_min, std::uint32_t last);

// The break positions of a word (numbers of characters before each break),
// increasing; empty when the word is not hyphenated.
std::vector<std::uint32_t> hyphenate_word(std::string_view word, const HyphenationSettings& settings);
// The same against a given set, for a word already known to be in its
// script (tests and the pattern fuzzer).
std::vector<std::uint32_t> hyphenate_word_with(const HyphenationPatternSet& set, std::string_view word,
                                               const HyphenationSettings& settings);

}  // namespace penlark::layout
