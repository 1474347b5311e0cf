// Any byte string is either read as a DOCX archive or refused with one error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "penlark-ooxml/package/archive_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  opc::UnpackLimits limits;
  // Small limits keep each run fast without changing which checks run.
  limits.max_part_bytes = 4 * 1024 * 1024;
  limits.max_total_bytes = 16 * 1024 * 1024;
  auto archive = penlark::ooxml::read_docx_archive(std::span(data, size), limits);
  if (!archive) {
    if (archive.error().message_text().empty()) std::abort();
    return 0;
  }
  for (const auto& part : archive->parts)
    if (part.bytes.size() > limits.max_part_bytes) std::abort();
  return 0;
}
