// Reads arbitrary text as a CanonicalDocument. When it reads, the compact
// form must read back to an equal document (the default language, which no
// form writes, aside), the canonical form must be the compact one with its
// keys sorted, and the model hash must be the FNV-1a 64 of the canonical
// form once the markers the hash leaves out are dropped. The reader's depth
// bound keeps every walk here shallow.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/forms/canonical_json.hpp"
#include "platform/hash/hash.hpp"
#include "platform/json/json.hpp"

namespace {

using namespace penlark::model;

void require(bool condition) {
  if (!condition) std::abort();
}

CanonicalDocument without_hash_exempt_markers(CanonicalDocument document) {
  std::erase_if(document.support_markers, [](const DocumentSupportMarker& m) {
    return m.kind == kTrackRevisionsDefaultOffKind || m.kind == kTrackRevisionsEnabledKind;
  });
  for (DocumentTrackedChange& change : document.tracked_changes)
    std::erase_if(change.support_markers, [](const DocumentSupportMarker& m) { return m.kind == kRevisionGroupKind; });
  return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto document = read_record_json<CanonicalDocument>(text);
  if (!document) return 0;
  document->document_default_language.reset();

  const std::string compact = write_record_compact(*document);
  auto again = read_record_json<CanonicalDocument>(compact);
  require(again.has_value());
  require(*again == *document);
  require(write_record_compact(*again) == compact);

  const std::string canonical = write_record_canonical(*document);
  auto tree = platform::json::parse(compact);
  require(tree.has_value());
  require(platform::json::to_compact(*tree) == canonical);
  auto from_tree = read_record_value<CanonicalDocument>(*tree);
  require(from_tree.has_value() && *from_tree == *document);

  const std::string hashed = write_record_canonical(without_hash_exempt_markers(*document));
  require(canonical_document_hash_state(*document) == platform::hash::fnv1a64(hashed));
  return 0;
}
