#pragma once
// Checks shared by every reader that lists archive entries, so that all of
// them refuse the same names in the same order: UTF-8, safety, compression
// method, then collisions under ASCII case folding.

#include <string>
#include <unordered_set>

#include "opc/package_error.hpp"
#include "opc/part_names.hpp"
#include "platform/text/utf8.hpp"
#include "platform/zip/zip.hpp"

namespace opc {

// Validates and normalises entry names, remembering their keys.
class EntryNameChecker {
 public:
  std::expected<std::string, PackageError> check(const platform::zip::ZipEntry& entry) {
    std::string_view raw = entry.raw_name;
    if (auto utf8 = platform::text::validate_utf8(raw); !utf8) {
      return std::unexpected(PackageError::unsafe_part_name(
          platform::text::decode_utf8_lossy(platform::text::as_bytes(raw)),
          "part name is not valid UTF-8: " + utf8.error().describe()));
    }
    if (auto valid = validate_part_name(raw); !valid) return std::unexpected(valid.error());
    std::string name = normalize_part_name(raw);
    if (auto method = check_part_compression_method(name, entry.method); !method)
      return std::unexpected(method.error());
    if (!seen_.insert(ascii_lowercase(name)).second) return std::unexpected(PackageError::duplicate_part_name(name));
    return name;
  }
  bool seen(std::string_view name) const { return seen_.contains(ascii_lowercase(name)); }

 private:
  std::unordered_set<std::string> seen_;
};

}  // namespace opc
