// Reads the input as a legacy binary document. Extraction must end with
// text or an error; the text never holds more bytes than the input has
// bytes three times over (a Windows-1252 byte is at most three UTF-8 bytes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "penlark-ooxml/package/legacy_doc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = penlark::ooxml::extract_legacy_doc_text({data, size});
  if (!text) {
    if (text.error().message().empty()) std::abort();
    return 0;
  }
  std::size_t total = 0;
  for (const auto& paragraph : text->paragraphs) total += paragraph.size();
  if (total > 3 * size) std::abort();
  return 0;
}
