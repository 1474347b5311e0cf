#include "penlark-layout/hyphenation/hyphenation.hpp"

extern "C" {
extern const char penlark_hyph_en_us[], penlark_hyph_en_us_end[];
extern const char penlark_hyph_ru[], penlark_hyph_ru_end[];
}

namespace penlark::layout {

std::string_view embedded_hyphenation_patterns(HyphenationLanguage language) {
  if (language == HyphenationLanguage::AmericanEnglish)
    return {penlark_hyph_en_us, static_cast<std::size_t>(penlark_hyph_en_us_end - penlark_hyph_en_us)};
  return {penlark_hyph_ru, static_cast<std::size_t>(penlark_hyph_ru_end - penlark_hyph_ru)};
}

}  // namespace penlark::layout
