#pragma once
// The part digest record of package reports: one per part, with its ZIP
// compression method, inflated size and SHA-256, written as JSON in the
// pretty or the compact form with the members in one fixed order.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "opc/package_error.hpp"
#include "platform/json/record.hpp"

namespace penlark::cli {

struct PackagePartDigest {
  std::string name;
  std::string compression_method;  // "stored", "deflated" or "unsupported"
  std::uint64_t uncompressed_bytes = 0;
  std::string sha256;  // of the inflated bytes, lowercase hexadecimal
};

std::vector<PackagePartDigest> package_part_digests(std::span<const opc::PackagePartEntry> parts);

}  // namespace penlark::cli

namespace platform::json {

template <>
struct RecordTraits<penlark::cli::PackagePartDigest> {
  using T = penlark::cli::PackagePartDigest;
  static constexpr std::string_view name = "PackagePartDigest";
  static constexpr auto fields =
      Fields{field("name", &T::name), field("compression_method", &T::compression_method),
                 field("uncompressed_bytes", &T::uncompressed_bytes), field("sha256", &T::sha256)};
};

}  // namespace platform::json
