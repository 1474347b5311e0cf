#include "platform/cfb/compound_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "penlark-testing/compound_file_fixture.hpp"

namespace platform::cfb {
namespace {

using penlark::fixtures::BuiltCfb;
using penlark::fixtures::build_compound_file;
using penlark::fixtures::CfbOptions;
using penlark::fixtures::CfbStream;
using penlark::fixtures::put_u16;
using penlark::fixtures::put_u32;
using penlark::fixtures::put_u64;

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
  return bytes;
}

std::vector<std::uint8_t> prefix(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

TEST(CompoundFile, SignatureNeedsAllEightBytes) {
  const std::vector<std::uint8_t> signature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  EXPECT_TRUE(has_cfb_signature(signature));
  EXPECT_FALSE(has_cfb_signature(std::span(signature).first(7)));
  auto zip = signature;
  zip[0] = 'P';
  EXPECT_FALSE(has_cfb_signature(zip));
}

TEST(CompoundFile, ReadsMiniAndRegularStreamsAtBothSectorSizes) {
  for (const unsigned shift : {9u, 12u}) {
    SCOPED_TRACE(shift);
    const std::vector<CfbStream> streams{
        {"Small", pattern(100, 1)},
        {"Empty", {}},
        {"Large", pattern(9000, 2)},
        {"Cutoff", pattern(4096, 3)},
        {"Storage/Inner", pattern(70, 4)},
    };
    const BuiltCfb built = build_compound_file(streams, CfbOptions{.sector_shift = shift});
    auto container = read_compound_file(built.bytes);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->sector_size, 1u << shift);
    for (const CfbStream& stream : streams) {
      const auto name = stream.path.substr(stream.path.rfind('/') + 1);
      SCOPED_TRACE(name);
      auto read = read_compound_stream(*container, name);
      ASSERT_TRUE(read);
      EXPECT_EQ(*read, stream.bytes);
    }
  }
}

TEST(CompoundFile, ReadsFilesWhoseAllocationTableNeedsDifatSectors) {
  // 110 FAT sectors of 128 entries each: the last one is named by a DIFAT sector.
  const std::vector<CfbStream> streams{{"Big", pattern(110 * 128 * 512, 9)}};
  const BuiltCfb built = build_compound_file(streams);
  ASSERT_GT(built.difat_sectors, 0u);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  EXPECT_EQ(read_compound_stream(*container, "Big"), streams[0].bytes);
}

TEST(CompoundFile, StreamNamesMatchExactly) {
  const std::vector<CfbStream> streams{{"EncryptionInfo", pattern(10, 1)}};
  const BuiltCfb built = build_compound_file(streams);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  EXPECT_FALSE(read_compound_stream(*container, "encryptioninfo"));
  EXPECT_FALSE(read_compound_stream(*container, "Root Entry"));  // a root, not a stream
  EXPECT_TRUE(read_compound_stream(*container, "EncryptionInfo"));
}

TEST(CompoundFile, RefusesDamagedContainers) {
  const std::vector<CfbStream> streams{{"Data", pattern(5000, 1)}};
  struct Case {
    const char* name;
    void (*damage)(BuiltCfb&);
  };
  const Case cases[] = {
      {"511 bytes", [](BuiltCfb& b) { b.bytes.resize(511); }},
      {"sector shift 10", [](BuiltCfb& b) { put_u16(b.bytes, 30, 10); }},
      {"FAT sector beyond the input", [](BuiltCfb& b) { put_u32(b.bytes, 76, 0x00100000); }},
      {"no FAT sector at all", [](BuiltCfb& b) { put_u32(b.bytes, 76, 0xFFFFFFFF); }},
      {"directory start beyond the FAT", [](BuiltCfb& b) { put_u32(b.bytes, 48, 0x00100000); }},
      {"DIFAT sector beyond the input",
       [](BuiltCfb& b) {
         put_u32(b.bytes, 68, 0x00100000);
         put_u32(b.bytes, 72, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltCfb built = build_compound_file(streams);
    ASSERT_TRUE(read_compound_file(built.bytes));
    c.damage(built);
    EXPECT_FALSE(read_compound_file(built.bytes));
  }
}

TEST(CompoundFile, DamagedChainsEndInsteadOfLooping) {
  // "Data" spans ten 512-byte sectors; each case bends one FAT link.
  const auto data = pattern(5000, 1);
  const std::vector<CfbStream> streams{{"Data", data}};
  struct Case {
    const char* name;
    std::uint32_t link;  // which sector of the chain is changed
    std::uint32_t target_offset;  // new value, relative to the first sector (or absolute when >= 1 << 20)
    std::size_t expected_bytes;
  };
  const Case cases[] = {
      {"cycle back to the start", 4, 0, 5 * 512},
      {"self loop", 0, 0, 512},
      {"sector beyond the input", 2, 1u << 20, 3 * 512},
      {"sector beyond the FAT", 5, 0x7FFFFFFF, 6 * 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltCfb built = build_compound_file(streams);
    const std::uint32_t first = built.first_sector[0];
    const std::uint32_t value = c.target_offset >= (1u << 20) ? c.target_offset : first + c.target_offset;
    put_u32(built.bytes, built.fat_entry_offset(first + c.link), value);
    auto container = read_compound_file(built.bytes);
    ASSERT_TRUE(container);
    auto read = read_compound_stream(*container, "Data");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, prefix(data, c.expected_bytes));
  }
}

TEST(CompoundFile, CycleInTheMiniAllocationTableEnds) {
  const auto data = pattern(1000, 5);  // 16 mini sectors
  BuiltCfb built = build_compound_file(std::vector<CfbStream>{{"Mini", data}});
  // Mini sector 3 points back to mini sector 1.
  const std::size_t mini_fat_at = built.sector_offset(built.first_mini_fat_sector);
  put_u32(built.bytes, mini_fat_at + 3 * 4, 1);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  EXPECT_EQ(read_compound_stream(*container, "Mini"), prefix(data, 4 * 64));
}

TEST(CompoundFile, CycleInTheDifatChainEnds) {
  BuiltCfb built = build_compound_file(std::vector<CfbStream>{{"Data", pattern(300, 1)}});
  // One extra sector that claims to be a DIFAT sector naming itself as the next.
  const auto extra = static_cast<std::uint32_t>(built.bytes.size() / built.sector_size - 1);
  built.bytes.resize(built.bytes.size() + built.sector_size, 0xFF);
  put_u32(built.bytes, built.sector_offset(extra) + built.sector_size - 4, extra);
  put_u32(built.bytes, 68, extra);
  put_u32(built.bytes, 72, 0xFFFFFFFF);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  EXPECT_EQ(read_compound_stream(*container, "Data"), pattern(300, 1));
}

TEST(CompoundFile, HugeRecordedSizeReadsOnlyWhatTheChainHolds) {
  const auto data = pattern(5000, 1);
  BuiltCfb built = build_compound_file(std::vector<CfbStream>{{"Data", data}});
  put_u64(built.bytes, built.entry_offset(built.entry_index[0]) + 120, (std::uint64_t{1} << 60) + 5000);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  auto read = read_compound_stream(*container, "Data");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 10u * 512);  // the whole chain, sector padding included
  EXPECT_EQ(prefix(*read, 5000), data);
}

TEST(CompoundFile, DirectoryEntryNames) {
  std::vector<std::uint8_t> name(64, 0);
  const std::uint16_t units[] = {'A', 0xD800, 'b', 0xDC00, 0x0416, 0};
  for (std::size_t i = 0; i < std::size(units); ++i) put_u16(name, 2 * i, units[i]);
  EXPECT_EQ(decode_directory_entry_name(name, 12), "Ab\u0416");  // surrogates dropped
  EXPECT_EQ(decode_directory_entry_name(name, 7), "A");           // odd length rounds down
  EXPECT_EQ(decode_directory_entry_name(name, 1), "");
  EXPECT_EQ(decode_directory_entry_name(name, 66), "");
}

TEST(CompoundFile, EntriesWithBadNameLengthsAreSkipped) {
  const std::vector<CfbStream> streams{{"Same", pattern(10, 1)}, {"Same", pattern(10, 2)}};
  BuiltCfb built = build_compound_file(streams);
  put_u16(built.bytes, built.entry_offset(built.entry_index[0]) + 64, 66);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  EXPECT_EQ(read_compound_stream(*container, "Same"), pattern(10, 2));
}

TEST(CompoundFile, ListsTheStorageTree) {
  const std::vector<CfbStream> streams{
      {"PROJECT", pattern(20, 1)},
      {"VBA/dir", pattern(30, 2)},
      {"VBA/Module1", pattern(5000, 3)},
      {"UserForm1/i05/f", pattern(5, 4)},
  };
  const BuiltCfb built = build_compound_file(streams);
  auto container = read_compound_file(built.bytes);
  ASSERT_TRUE(container);
  auto entries = list_compound_entries(*container);
  ASSERT_TRUE(entries) << entries.error().message;
  std::vector<std::string> paths;
  for (const auto& entry : *entries) paths.push_back(entry.path);
  EXPECT_THAT(paths, testing::UnorderedElementsAre("/", "/PROJECT", "/VBA", "/VBA/dir", "/VBA/Module1", "/UserForm1",
                                                   "/UserForm1/i05", "/UserForm1/i05/f"));
  EXPECT_EQ(entries->front().kind, EntryKind::Root);
  auto module = read_compound_stream_at_path(*container, "/vba/MODULE1");
  ASSERT_TRUE(module);
  EXPECT_EQ(*module, pattern(5000, 3));
  auto missing = read_compound_stream_at_path(*container, "/VBA");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "compound file has no stream /VBA");
}

TEST(CompoundFile, DirectoryTreeWalkRefusesCyclesAndStrayLinks) {
  const std::vector<CfbStream> streams{{"A", pattern(10, 1)}, {"B", pattern(10, 2)}};
  struct Case {
    const char* name;
    std::size_t field;  // 68 left, 72 right, 76 child
    std::uint32_t value;
    const char* message;
  };
  const Case cases[] = {
      {"right sibling back to the first child", 72, 1, "compound file directory reaches entry 1 twice"},
      {"left sibling to the root", 68, 0, "compound file directory reaches entry 0 twice"},
      {"link past the directory", 72, 40, "compound file directory link 40 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltCfb built = build_compound_file(streams);
    put_u32(built.bytes, built.entry_offset(built.entry_index[1]) + c.field, c.value);
    auto container = read_compound_file(built.bytes);
    ASSERT_TRUE(container);
    auto entries = list_compound_entries(*container);
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error().message, c.message);
    // Reading by name scans the entries in order and does not use the links.
    EXPECT_EQ(read_compound_stream(*container, "B"), pattern(10, 2));
  }
}

}  // namespace
}  // namespace platform::cfb
