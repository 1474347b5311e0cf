#include "inspect/package_part_digest.hpp"

#include <gtest/gtest.h>

namespace penlark::cli {
namespace {

TEST(PackagePartDigest, BothFormsKeepTheMemberOrder) {
  const std::vector<opc::PackagePartEntry> parts{{"word/empty.xml", {}, opc::PartCompression::Stored},
                                                 {"word/a.xml", {'a'}, opc::PartCompression::Deflate}};
  const auto digests = package_part_digests(parts);
  ASSERT_EQ(digests.size(), 2u);
  EXPECT_EQ(platform::json::write_compact(digests[0]),
            "{\"name\":\"word/empty.xml\",\"compression_method\":\"stored\",\"uncompressed_bytes\":0,"
            "\"sha256\":\"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\"}");
  EXPECT_EQ(platform::json::write_readable(digests[1]),
            "{\n  \"name\": \"word/a.xml\",\n  \"compression_method\": \"deflated\",\n  \"uncompressed_bytes\": 1,\n"
            "  \"sha256\": \"ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb\"\n}");
}

}  // namespace
}  // namespace penlark::cli
