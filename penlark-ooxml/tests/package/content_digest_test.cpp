#include "penlark-ooxml/package/content_digest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/hash/hash.hpp"

namespace penlark::ooxml {
namespace {

using platform::hash::Sha256Digest;

constexpr std::string_view kMain = "word/document.xml";

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Sha256Digest sha(std::string_view text) { return platform::hash::sha256(bytes_of(text)); }

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

std::vector<opc::PackagePartEntry> package(std::string_view main_text) {
  return {entry("[Content_Types].xml", "<Types/>"), entry(std::string(kMain), main_text),
          entry("word/styles.xml", "<w:styles/>")};
}

opc::PackagePartEntry& part_named(std::vector<opc::PackagePartEntry>& parts, std::string_view name) {
  return *std::ranges::find(parts, name, &opc::PackagePartEntry::name);
}

const PartContentDigest* record_named(const PackageContentDigest& digest, std::string_view name) {
  auto found = std::ranges::find(digest.part_digests, name, &PartContentDigest::name);
  return found == digest.part_digests.end() ? nullptr : &*found;
}

TEST(SegmentPartDigests, CutsAfterEveryParagraphEnd) {
  struct Case {
    std::string_view bytes;
    std::uint64_t base_offset;
    std::vector<std::string_view> segments;  // the expected pieces, in order
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", 0, {}},
           {"", 40, {}},
           {"<w:p>a</w:p>", 0, {"<w:p>a</w:p>"}},
           {"<w:p>a</w:p><w:p>b</w:p>tail", 0, {"<w:p>a</w:p>", "<w:p>b</w:p>", "tail"}},
           {"no paragraph end at all", 0, {"no paragraph end at all"}},
           {"</w:p></w:p>", 0, {"</w:p>", "</w:p>"}},
           {"<w:p>x</w:p", 0, {"<w:p>x</w:p"}},
           {"</w:pPr></w:p>", 0, {"</w:pPr></w:p>"}},
           {"a</w:p>b", 100, {"a</w:p>", "b"}},
       }) {
    SCOPED_TRACE(c.bytes);
    std::vector<SegmentDigest> expected;
    std::uint64_t end = c.base_offset;
    for (std::string_view piece : c.segments) {
      end += piece.size();
      expected.push_back({end, sha(piece)});
    }
    EXPECT_EQ(segment_part_digests(bytes_of(c.bytes), c.base_offset), expected);
  }
}

TEST(ContentDigest, HashesSortedRecordsOfNameLengthAndDigest) {
  const std::string main_text = "<w:p>one</w:p><w:p>two</w:p>";
  std::vector<opc::PackagePartEntry> parts = {entry(std::string(kMain), main_text), entry("b.xml", "bee")};
  const PackageContentDigest digest = compute_content_digest(parts, kMain);

  // The main part's digest is over its segment digests; the others over their bytes.
  const Sha256Digest one = sha("<w:p>one</w:p>"), two = sha("<w:p>two</w:p>");
  std::string joined(one.begin(), one.end());
  joined.append(two.begin(), two.end());
  ASSERT_EQ(digest.part_digests.size(), 2u);
  EXPECT_EQ(digest.part_digests[0], (PartContentDigest{"b.xml", 3, sha("bee")}));
  EXPECT_EQ(digest.part_digests[1], (PartContentDigest{std::string(kMain), main_text.size(), sha(joined)}));
  EXPECT_EQ(digest.main_part_name, kMain);
  EXPECT_EQ(digest.main_part_segments.size(), 2u);

  std::string records;
  for (const PartContentDigest& record : digest.part_digests) {
    records += record.name;
    records += '\0';
    for (int i = 0; i < 8; ++i) records += static_cast<char>((record.byte_length >> (8 * i)) & 0xFF);
    records.append(record.sha256.begin(), record.sha256.end());
  }
  EXPECT_EQ(digest.digest_hex, platform::hash::sha256_hex(bytes_of(records)));
  EXPECT_EQ(digest.digest_hex.size(), 64u);
  EXPECT_EQ(compute_package_content_digest(parts, kMain), digest);
}

TEST(ContentDigest, EdgeCasesOfTheMainPart) {
  struct Case {
    std::string_view label;
    std::vector<opc::PackagePartEntry> parts;
    std::size_t segments;
    std::optional<Sha256Digest> main_digest;  // absent: no record for the main part
  };
  const Sha256Digest empty = platform::hash::sha256({});
  const Sha256Digest tail = sha("tail");
  for (const Case& c : std::initializer_list<Case>{
           {"no main part", {entry("a.xml", "a")}, 0, std::nullopt},
           {"main part named in another case", {entry("Word/Document.xml", "<w:p/></w:p>")}, 0, std::nullopt},
           {"empty main part", {entry(std::string(kMain), "")}, 0, empty},
           {"no paragraph end", {entry(std::string(kMain), "tail")}, 1, platform::hash::sha256(tail)},
       }) {
    SCOPED_TRACE(c.label);
    const PackageContentDigest digest = compute_content_digest(c.parts, kMain);
    EXPECT_EQ(digest.main_part_segments.size(), c.segments);
    EXPECT_EQ(digest.part_digests.size(), c.parts.size());
    const PartContentDigest* main = record_named(digest, kMain);
    ASSERT_EQ(main != nullptr, c.main_digest.has_value());
    if (main != nullptr) {
      EXPECT_EQ(main->sha256, *c.main_digest);
    }
  }
}

TEST(ContentDigest, SortsNamesByteWise) {
  const std::vector<opc::PackagePartEntry> parts = {entry("\xC3\xA9.xml", "1"), entry("z", "2"), entry("a/b", "3"),
                                               entry("a", "4"), entry("B", "5")};
  const PackageContentDigest digest = compute_content_digest(parts, kMain);
  std::vector<std::string> names;
  for (const PartContentDigest& record : digest.part_digests) names.push_back(record.name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "a/b", "z", "\xC3\xA9.xml"}));
}

TEST(ContentDigest, FollowsNamesAndBytesButNotListOrder) {
  const std::vector<opc::PackagePartEntry> parts = package("<w:p>a</w:p>");
  const std::string base = compute_content_digest(parts, kMain).digest_hex;

  std::vector<opc::PackagePartEntry> reordered(parts.rbegin(), parts.rend());
  EXPECT_EQ(compute_content_digest(reordered, kMain).digest_hex, base);

  std::vector<opc::PackagePartEntry> renamed = parts;
  part_named(renamed, "word/styles.xml").name = "word/styles2.xml";
  EXPECT_NE(compute_content_digest(renamed, kMain).digest_hex, base);

  std::vector<opc::PackagePartEntry> edited = parts;
  part_named(edited, "word/styles.xml").bytes.push_back(' ');
  EXPECT_NE(compute_content_digest(edited, kMain).digest_hex, base);

  // The same bytes cut differently are a different main part.
  EXPECT_NE(compute_content_digest(parts, "word/styles.xml").digest_hex, base);
}

// A document of `count` paragraphs with a body and a closing tail.
std::string document(int count) {
  std::string text = "<w:document><w:body>";
  for (int i = 0; i < count; ++i) text += "<w:p><w:r><w:t>paragraph " + std::to_string(i) + "</w:t></w:r></w:p>";
  return text + "<w:sectPr/></w:body></w:document>";
}

std::string replace_first(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ContentDigestWithBaseline, EqualsTheFullComputationForEdits) {
  const std::string doc = document(6);
  struct Case {
    std::string_view label;
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {"edit in the first paragraph", doc, replace_first(doc, "paragraph 0", "first one")},
      {"edit in a middle paragraph", doc, replace_first(doc, "paragraph 3", "middle")},
      {"edit in the last paragraph", doc, replace_first(doc, "paragraph 5", "last")},
      {"edit in the tail", doc, replace_first(doc, "<w:sectPr/>", "<w:sectPr><w:pgSz/></w:sectPr>")},
      {"edit before the body", doc, replace_first(doc, "<w:document>", "<w:document x=\"1\">")},
      {"inserted paragraph", doc,
       replace_first(doc, "<w:p><w:r><w:t>paragraph 2", "<w:p>new</w:p><w:p><w:r><w:t>paragraph 2")},
      {"removed paragraph", doc, replace_first(doc, "<w:p><w:r><w:t>paragraph 2</w:t></w:r></w:p>", "")},
      {"paragraph split", doc, replace_first(doc, "paragraph 4", "para</w:p><w:p>graph 4")},
      {"paragraphs joined", doc, replace_first(doc, "</w:t></w:r></w:p><w:p><w:r><w:t>paragraph 2", "")},
      {"paragraph end broken", doc, replace_first(doc, "3</w:t></w:r></w:p>", "3</w:t></w:r></w:q>")},
      {"paragraph appended at the end", doc, doc + "<w:p/></w:p>"},
      {"tail cut after the last paragraph", doc, doc.substr(0, doc.find("<w:sectPr"))},
      {"tail added after a paragraph end", "<w:p>a</w:p>", "<w:p>a</w:p>rest"},
      {"no paragraph end at all", "<w:body>plain</w:body>", "<w:body>plainer</w:body>"},
      {"first paragraph end appears", "<w:body>plain</w:body>", "<w:body>pl</w:p>ain</w:body>"},
      {"only paragraph end removed", "<w:p>a</w:p>", "<w:p>a"},
      {"repeated identical paragraphs", "<w:p/></w:p></w:p></w:p>", "<w:p/></w:p></w:p></w:p></w:p>"},
      {"from empty", "", doc},
      {"to empty", doc, ""},
      {"unchanged", doc, doc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<opc::PackagePartEntry> before = package(c.before);
    std::vector<opc::PackagePartEntry> after = package(c.after);
    part_named(after, "word/styles.xml").bytes.push_back(' ');
    const PackageContentDigest baseline = compute_content_digest(before, kMain);
    const PackageContentDigest full = compute_content_digest(after, kMain);
    EXPECT_EQ(compute_content_digest_with_baseline(baseline, before, after, kMain), full);
    const opc::CommonPrefixSuffix common = opc::measure_common_prefix_suffix(bytes_of(c.before), part_named(after, kMain).bytes);
    EXPECT_EQ(compute_content_digest_with_baseline(baseline, before, after, kMain, common), full);
  }
}

TEST(ContentDigestWithBaseline, EqualsTheFullComputationWhenPartsComeAndGo) {
  struct Case {
    std::string_view label;
    std::vector<opc::PackagePartEntry> before, after;
  };
  const std::vector<Case> cases = {
      {"main part added", {entry("a.xml", "a")}, {entry("a.xml", "a"), entry(std::string(kMain), "<w:p/></w:p>")}},
      {"main part removed", {entry("a.xml", "a"), entry(std::string(kMain), "<w:p/></w:p>")}, {entry("a.xml", "a")}},
      {"other part added", package("<w:p/></w:p>"),
       [] {
         auto parts = package("<w:p/></w:p>");
         parts.push_back(entry("word/new.xml", "new"));
         return parts;
       }()},
      {"other part removed", package("<w:p/></w:p>"), {entry(std::string(kMain), "<w:p/></w:p>")}},
      {"other part renamed", package("<w:p/></w:p>"),
       [] {
         auto parts = package("<w:p/></w:p>");
         part_named(parts, "word/styles.xml").name = "word/styles1.xml";
         return parts;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const PackageContentDigest baseline = compute_content_digest(c.before, kMain);
    EXPECT_EQ(compute_content_digest_with_baseline(baseline, c.before, c.after, kMain),
              compute_content_digest(c.after, kMain));
  }
}

TEST(ContentDigestWithBaseline, AnotherMainPartNameIsTheFullComputation) {
  const std::vector<opc::PackagePartEntry> before = package(document(3));
  std::vector<opc::PackagePartEntry> after = package(document(4));
  PackageContentDigest baseline = compute_content_digest(before, "word/styles.xml");
  // A stale record would show if it were reused.
  for (PartContentDigest& record : baseline.part_digests) record.sha256.fill(0xAB);
  EXPECT_EQ(compute_content_digest_with_baseline(baseline, before, after, kMain), compute_content_digest(after, kMain));
}

TEST(ContentDigestWithBaseline, ReusesWhatDidNotChange) {
  const std::string doc = document(5);
  const std::vector<opc::PackagePartEntry> before = package(doc);
  std::vector<opc::PackagePartEntry> after = package(replace_first(doc, "paragraph 3", "changed"));
  part_named(after, "[Content_Types].xml").bytes.push_back(' ');

  // Marked records and segments show which stored digests were taken over.
  PackageContentDigest baseline = compute_content_digest(before, kMain);
  for (PartContentDigest& record : baseline.part_digests) record.sha256.fill(0xAB);
  for (SegmentDigest& segment : baseline.main_part_segments) segment.sha256.fill(0xCD);
  const PackageContentDigest result = compute_content_digest_with_baseline(baseline, before, after, kMain);

  EXPECT_EQ(record_named(result, "word/styles.xml")->sha256[0], 0xAB);      // same bytes: reused
  EXPECT_NE(record_named(result, "[Content_Types].xml")->sha256[0], 0xAB);  // changed: hashed
  const PackageContentDigest full = compute_content_digest(after, kMain);
  ASSERT_EQ(result.main_part_segments.size(), full.main_part_segments.size());
  std::vector<bool> reused;
  for (std::size_t i = 0; i < result.main_part_segments.size(); ++i) {
    EXPECT_EQ(result.main_part_segments[i].end_offset, full.main_part_segments[i].end_offset);
    reused.push_back(result.main_part_segments[i].sha256[0] == 0xCD);
  }
  // Segments: the body opening with paragraph 0, paragraphs 1 to 4, the tail.
  // Only the edited paragraph 3 is hashed again.
  EXPECT_EQ(reused, (std::vector<bool>{true, true, true, false, true, true}));
}

TEST(ContentDigestWithBaseline, FallsBackWhenTheBaselineOrTheGivenLengthsDoNotFit) {
  const std::string doc = document(4);
  const std::vector<opc::PackagePartEntry> before = package(doc);
  const std::vector<opc::PackagePartEntry> after = package(replace_first(doc, "paragraph 1", "p1"));
  const PackageContentDigest full = compute_content_digest(after, kMain);
  const PackageContentDigest baseline = compute_content_digest(before, kMain);

  for (const opc::CommonPrefixSuffix common : {opc::CommonPrefixSuffix{doc.size() + 1, 0}, opc::CommonPrefixSuffix{0, doc.size()},
                                          opc::CommonPrefixSuffix{doc.size() / 2, doc.size() / 2 + 1}}) {
    SCOPED_TRACE(common.prefix);
    EXPECT_EQ(compute_content_digest_with_baseline(baseline, before, after, kMain, common), full);
  }

  struct Case {
    std::string_view label;
    std::vector<SegmentDigest> segments;
  };
  std::vector<SegmentDigest> short_of_the_end = baseline.main_part_segments;
  short_of_the_end.pop_back();
  std::vector<SegmentDigest> past_the_end = baseline.main_part_segments;
  past_the_end.back().end_offset += 10;
  std::vector<SegmentDigest> out_of_order = baseline.main_part_segments;
  std::swap(out_of_order[0].end_offset, out_of_order[1].end_offset);
  for (const Case& c : std::initializer_list<Case>{{"none", {}},
                                                   {"short of the end", short_of_the_end},
                                                   {"past the end", past_the_end},
                                                   {"out of order", out_of_order}}) {
    SCOPED_TRACE(c.label);
    PackageContentDigest mismatched = baseline;
    mismatched.main_part_segments = c.segments;
    EXPECT_EQ(compute_content_digest_with_baseline(mismatched, before, after, kMain), full);
  }
}

// Random texts made of pieces that form, split and join paragraph ends.
std::string random_text(std::mt19937& random, std::size_t pieces) {
  static constexpr std::string_view kPieces[] = {"</w:p>", "<w:p>", "</w:", "p>", "<", "/", "w:p>", "text", "x", ">"};
  std::string text;
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  for (std::size_t i = 0; i < pieces; ++i) text += kPieces[pick(random)];
  return text;
}

TEST(ContentDigestWithBaseline, EqualsTheFullComputationOverRandomEdits) {
  std::mt19937 random(20261217);
  std::string text = random_text(random, 60);
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    std::string edited = text;
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, edited.size())(random);
    const std::size_t removed =
        std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(12, edited.size() - at))(random);
    edited.replace(at, removed, random_text(random, std::uniform_int_distribution<std::size_t>(0, 3)(random)));

    const std::vector<opc::PackagePartEntry> before = package(text);
    const std::vector<opc::PackagePartEntry> after = package(edited);
    const PackageContentDigest baseline = compute_content_digest(before, kMain);
    const PackageContentDigest full = compute_content_digest(after, kMain);
    ASSERT_EQ(compute_content_digest_with_baseline(baseline, before, after, kMain), full)
        << "before: " << text << "\nafter: " << edited;

    // Any common prefix and suffix will do, not only the longest.
    opc::CommonPrefixSuffix common = opc::measure_common_prefix_suffix(bytes_of(text), bytes_of(edited));
    common.prefix = std::uniform_int_distribution<std::size_t>(0, common.prefix)(random);
    common.suffix = std::uniform_int_distribution<std::size_t>(0, common.suffix)(random);
    ASSERT_EQ(compute_content_digest_with_baseline(baseline, before, after, kMain, common), full)
        << "before: " << text << "\nafter: " << edited << "\nprefix " << common.prefix << " suffix "
        << common.suffix;
    text = edited.size() < 600 ? edited : random_text(random, 60);
  }
}

}  // namespace
}  // namespace penlark::ooxml
