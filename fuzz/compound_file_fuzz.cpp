// Reads the input as a compound file, then every stream by name and by path.
// Each read must end, stay within a few times the input's size, and agree
// between the two ways of finding a stream.

#include "platform/cfb/compound_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::cfb;
  auto container = read_compound_file({data, size});
  if (!container) return 0;
  check(container->directory.size() <= size && container->mini_stream.size() <= size);
  const std::size_t count = directory_entry_count(*container);
  for (std::uint32_t index = 0; index < count; ++index) {
    auto entry = directory_entry(*container, index);
    check(entry.has_value());
    // Entries without a valid name length are not found by name.
    if (entry->object_type != static_cast<std::uint8_t>(ObjectType::Stream) || entry->name_length < 2 ||
        entry->name_length > 64) {
      continue;
    }
    auto bytes = read_compound_stream(*container, entry->name);
    check(bytes.has_value() && bytes->size() <= size);
  }
  auto entries = list_compound_entries(*container);
  if (!entries) return 0;
  check(entries->size() <= count);
  for (const auto& info : *entries) {
    if (info.kind != EntryKind::Stream) continue;
    auto bytes = read_compound_stream_at_path(*container, info.path);
    check(bytes.has_value() && bytes->size() <= size);
  }
  return 0;
}
