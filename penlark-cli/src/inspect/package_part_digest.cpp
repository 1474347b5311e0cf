#include "inspect/package_part_digest.hpp"

#include "penlark-ooxml/xml/report_texts.hpp"

namespace penlark::cli {

std::vector<PackagePartDigest> package_part_digests(std::span<const opc::PackagePartEntry> parts) {
  std::vector<PackagePartDigest> digests;
  digests.reserve(parts.size());
  for (auto& row : ooxml::build_part_inventory_entries(parts)) {
    digests.push_back({std::move(row.name), std::move(row.compression), row.size, std::move(row.sha256)});
  }
  return digests;
}

}  // namespace penlark::cli
