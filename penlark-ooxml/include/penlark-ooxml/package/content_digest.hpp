#pragma once
// The content digest of a package: SHA-256 of every part, except the main
// document part, which is cut after each "</w:p>" into paragraph-sized
// segments hashed one by one; one SHA-256 over the per-part records, sorted
// by name, gives the package digest. An edited state can be digested against
// the previous one, hashing again only the segments and parts whose bytes
// changed; the result is the same as a full computation.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "opc/package_parts.hpp"
#include "platform/hash/hash.hpp"

namespace penlark::ooxml {

struct SegmentDigest {
  std::uint64_t end_offset = 0;  // exclusive, in the part's bytes
  platform::hash::Sha256Digest sha256{};
  bool operator==(const SegmentDigest&) const = default;
};

struct PartContentDigest {
  std::string name;
  std::uint64_t byte_length = 0;
  platform::hash::Sha256Digest sha256{};
  bool operator==(const PartContentDigest&) const = default;
};

struct PackageContentDigest {
  std::vector<PartContentDigest> part_digests;  // sorted by name, byte-wise
  std::string main_part_name;
  std::vector<SegmentDigest> main_part_segments;  // empty without a main part
  std::string digest_hex;                         // 64 lowercase hexadecimal digits
  bool operator==(const PackageContentDigest&) const = default;
};

// One segment per "</w:p>" (ending after it) and one for any bytes left
// after the last; end offsets are shifted by `base_offset`.
std::vector<SegmentDigest> segment_part_digests(std::span<const std::uint8_t> bytes, std::uint64_t base_offset);

// The full computation; `main_part_name` is matched exactly.
PackageContentDigest compute_content_digest(std::span<const opc::PackagePartEntry> parts, std::string_view main_part_name);
inline PackageContentDigest compute_package_content_digest(std::span<const opc::PackagePartEntry> parts,
                                                           std::string_view main_part_name) {
  return compute_content_digest(parts, main_part_name);
}

// The digest of `parts` reusing what `baseline` (computed from
// `baseline_parts`) already hashed. `common` is the common prefix and suffix
// of the baseline and current main part bytes when the caller has it; it is
// measured otherwise, and also when it does not fit the two lengths. For
// another main part name than the baseline's this is the full computation.
PackageContentDigest compute_content_digest_with_baseline(const PackageContentDigest& baseline,
                                                          std::span<const opc::PackagePartEntry> baseline_parts,
                                                          std::span<const opc::PackagePartEntry> parts,
                                                          std::string_view main_part_name,
                                                          std::optional<opc::CommonPrefixSuffix> common = std::nullopt);

}  // namespace penlark::ooxml
