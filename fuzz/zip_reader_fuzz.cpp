// Opens the input as a ZIP archive and reads every entry twice under a cap:
// once in one capped read and once in small streaming reads. Both must agree
// on the bytes and, for entries that end below the cap, on the outcome.

#include "platform/zip/zip.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kCap = 1 << 20;

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::zip;
  auto archive = ZipArchive::open({data, size});
  if (!archive) return 0;
  for (std::size_t i = 0; i < archive->entries().size(); ++i) {
    (void)archive->entries()[i].is_directory();
    (void)archive->entries()[i].unix_mode();
    auto whole = archive->open_entry(i);
    if (!whole) continue;
    auto capped = whole->read_capped(kCap);
    check(!capped || capped->size() <= kCap);

    auto stream = archive->open_entry(i);
    check(stream.has_value());
    std::vector<std::uint8_t> streamed;
    bool stream_failed = false;
    std::uint8_t piece[113];
    while (streamed.size() < kCap) {
      auto got = stream->read(piece);
      if (!got) {
        stream_failed = true;
        break;
      }
      check(*got <= sizeof piece);
      if (*got == 0) break;
      streamed.insert(streamed.end(), piece, piece + *got);
    }

    const bool capped_ended = capped && capped->size() < kCap;
    const bool stream_ended = !stream_failed && streamed.size() < kCap;
    check(capped_ended == stream_ended);
    if (capped_ended) check(streamed == *capped);
    if (capped && !stream_failed) {
      const std::size_t common = std::min(capped->size(), streamed.size());
      check(std::equal(capped->begin(), capped->begin() + common, streamed.begin()));
    }
  }
  return 0;
}
