#pragma once
// Bounded reading of every part of a ZIP package, and the checks an XML part
// must pass before any reader sees it: decodable text, nesting depth, no
// document type or entity declarations, and bounded tokens, values and text.
// A hostile archive is refused with one PackageError before any part is used.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"

namespace opc {

// Inflates every non-directory entry under `limits`; the parts come back
// sorted by name. The first failure ends the read and nothing is returned.
std::expected<std::vector<PackagePartEntry>, PackageError> read_package_parts_bounded(
    std::span<const std::uint8_t> archive, const UnpackLimits& limits);

// The parts written as one ZIP archive, in order, each with its own
// compression; the writer's refusal (too many or too large entries) is a
// `Zip` error.
std::expected<std::vector<std::uint8_t>, PackageError> write_package_parts_to_zip_bytes(
    std::span<const PackagePartEntry> parts);

// Checks parts named "*.xml" or "*.rels"; other parts pass untouched.
std::expected<void, PackageError> validate_xml_part(std::string_view part_name, std::span<const std::uint8_t> bytes,
                                                    const UnpackLimits& limits);

// Declaration check and byte scan over `scan_text`, then, when `tree_size` is
// at most 32 MiB, a tree pass over `tree_text` (or `scan_text` when absent).
std::expected<void, PackageError> check_xml_text_limits(std::string_view part_name, std::string_view scan_text,
                                                        const UnpackLimits& limits,
                                                        std::optional<std::string_view> tree_text,
                                                        std::uint64_t tree_size);

inline constexpr std::uint64_t kXmlTreePassMaxBytes = 33554432;

struct NestingDepth {
  std::uint64_t depth = 0;     // after the text
  std::uint64_t greatest = 0;  // greatest reached; 0 when no start tag was seen
  bool operator==(const NestingDepth&) const = default;
};
// A fast tag scanner for depth limits, not a parser.
NestingDepth measure_xml_nesting_depth(std::string_view text, std::uint64_t start_depth);

struct CommonPrefixSuffix {
  std::size_t prefix = 0;
  std::size_t suffix = 0;  // prefix + suffix never exceeds the shorter length
  bool operator==(const CommonPrefixSuffix&) const = default;
};
CommonPrefixSuffix measure_common_prefix_suffix(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace opc
