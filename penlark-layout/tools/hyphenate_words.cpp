// Reads one word per line from standard input and writes its break
// positions, separated by blanks, one line per word (an empty line for a
// word that is not hyphenated). With the argument "caps", all-capital words
// are not hyphenated. Used by the hyphenation oracle test.

#include <cstring>
#include <iostream>
#include <string>

#include "penlark-layout/hyphenation/hyphenation.hpp"

int main(int argc, char** argv) {
  penlark::layout::HyphenationSettings settings;
  settings.do_not_hyphenate_caps = argc > 1 && std::strcmp(argv[1], "caps") == 0;
  std::ios::sync_with_stdio(false);
  std::string word, out;
  while (std::getline(std::cin, word)) {
    out.clear();
    for (const std::uint32_t p : penlark::layout::hyphenate_word(word, settings)) {
      if (!out.empty()) out.push_back(' ');
      out += std::to_string(p);
    }
    out.push_back('\n');
    std::cout << out;
  }
  return 0;
}
