// Package content digest: per-part SHA-256 records, the main document part
// hashed segment by segment, and the digest of an edited state computed
// against the previous one. "</w:p>" cannot overlap itself, so the segment
// boundaries inside a byte range that two states share are the same in both;
// that is what lets the segments outside the edited region be reused.

#include "penlark-ooxml/package/content_digest.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace penlark::ooxml {
namespace {

using platform::hash::Sha256Digest;

constexpr std::string_view kParagraphEnd = "</w:p>";

std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool ends_paragraph(std::span<const std::uint8_t> bytes, std::uint64_t end) {
  return end >= kParagraphEnd.size() && end <= bytes.size() &&
         as_text(bytes.subspan(end - kParagraphEnd.size(), kParagraphEnd.size())) == kParagraphEnd;
}

const opc::PackagePartEntry* find_exact(std::span<const opc::PackagePartEntry> parts, std::string_view name) {
  for (const opc::PackagePartEntry& part : parts)
    if (part.name == name) return &part;
  return nullptr;
}

Sha256Digest digest_of_segments(std::span<const SegmentDigest> segments) {
  std::vector<std::uint8_t> joined;
  joined.reserve(segments.size() * sizeof(Sha256Digest));
  for (const SegmentDigest& segment : segments)
    joined.insert(joined.end(), segment.sha256.begin(), segment.sha256.end());
  return platform::hash::sha256(joined);
}

// Sorts the records by name and hashes them into the package digest.
void finish_digest(PackageContentDigest& digest) {
  std::ranges::stable_sort(digest.part_digests, {}, &PartContentDigest::name);
  std::vector<std::uint8_t> records;
  for (const PartContentDigest& part : digest.part_digests) {
    records.insert(records.end(), part.name.begin(), part.name.end());
    records.push_back(0x00);
    for (int i = 0; i < 8; ++i) records.push_back(static_cast<std::uint8_t>(part.byte_length >> (8 * i)));
    records.insert(records.end(), part.sha256.begin(), part.sha256.end());
  }
  digest.digest_hex = platform::hash::encode_hex_lower(platform::hash::sha256(records));
}

// Appends the segments of `bytes` from `begin` to `end` (offsets in `bytes`).
void append_segments(std::vector<SegmentDigest>& out, std::span<const std::uint8_t> bytes, std::uint64_t begin,
                     std::uint64_t end) {
  std::vector<SegmentDigest> fresh = segment_part_digests(bytes.subspan(begin, end - begin), begin);
  out.insert(out.end(), fresh.begin(), fresh.end());
}

// The segments of `current` from the baseline's, hashing only the region
// between the reused prefix segments and the suffix anchor.
std::vector<SegmentDigest> rebase_segments(std::span<const SegmentDigest> baseline_segments,
                                           std::span<const std::uint8_t> baseline,
                                           std::span<const std::uint8_t> current, opc::CommonPrefixSuffix common) {
  const std::uint64_t w = baseline.size();
  const std::uint64_t f = current.size();
  const std::uint64_t o = common.prefix;
  const std::uint64_t m = common.suffix;

  // Reused prefix: segments ending inside the common prefix, but never the
  // final unterminated one, whose end may grow with the edit.
  const auto past_prefix = std::ranges::upper_bound(baseline_segments, o, {}, &SegmentDigest::end_offset);
  std::size_t kept = static_cast<std::size_t>(past_prefix - baseline_segments.begin());
  if (kept > 0 && !ends_paragraph(baseline, baseline_segments[kept - 1].end_offset)) --kept;
  std::vector<SegmentDigest> segments(baseline_segments.begin(), baseline_segments.begin() + kept);
  const std::uint64_t c = kept > 0 ? segments.back().end_offset : 0;

  // Suffix anchor: the first later segment whose "</w:p>" lies wholly inside
  // the common suffix.
  std::size_t anchor = kept;
  while (anchor < baseline_segments.size() &&
         !(baseline_segments[anchor].end_offset >= w - m + kParagraphEnd.size() &&
           ends_paragraph(baseline, baseline_segments[anchor].end_offset)))
    ++anchor;
  if (anchor == baseline_segments.size()) {
    append_segments(segments, current, c, f);
    return segments;
  }

  const std::uint64_t e = baseline_segments[anchor].end_offset;
  append_segments(segments, current, c, f + e - w);
  for (std::size_t i = anchor + 1; i < baseline_segments.size(); ++i)
    segments.push_back({baseline_segments[i].end_offset + f - w, baseline_segments[i].sha256});
  return segments;
}

// Whether `segments` can be the segmentation of `bytes`: the cheap checks
// that keep a mismatched baseline from producing offsets outside the bytes.
bool segments_fit(std::span<const SegmentDigest> segments, std::span<const std::uint8_t> bytes) {
  if (segments.empty()) return bytes.empty();
  std::uint64_t previous = 0;
  for (const SegmentDigest& segment : segments) {
    if (segment.end_offset <= previous) return false;
    previous = segment.end_offset;
  }
  return previous == bytes.size();
}

}  // namespace

std::vector<SegmentDigest> segment_part_digests(std::span<const std::uint8_t> bytes, std::uint64_t base_offset) {
  std::vector<SegmentDigest> segments;
  const std::string_view text = as_text(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t found = text.find(kParagraphEnd, start);
    const std::size_t end = found == std::string_view::npos ? text.size() : found + kParagraphEnd.size();
    segments.push_back({base_offset + end, platform::hash::sha256(bytes.subspan(start, end - start))});
    start = end;
  }
  return segments;
}

PackageContentDigest compute_content_digest(std::span<const opc::PackagePartEntry> parts, std::string_view main_part_name) {
  PackageContentDigest digest;
  digest.main_part_name = std::string(main_part_name);
  const opc::PackagePartEntry* main = find_exact(parts, main_part_name);
  if (main != nullptr) digest.main_part_segments = segment_part_digests(main->bytes, 0);
  digest.part_digests.reserve(parts.size());
  for (const opc::PackagePartEntry& part : parts) {
    const Sha256Digest sha =
        &part == main ? digest_of_segments(digest.main_part_segments) : platform::hash::sha256(part.bytes);
    digest.part_digests.push_back({part.name, part.bytes.size(), sha});
  }
  finish_digest(digest);
  return digest;
}

PackageContentDigest compute_content_digest_with_baseline(const PackageContentDigest& baseline,
                                                          std::span<const opc::PackagePartEntry> baseline_parts,
                                                          std::span<const opc::PackagePartEntry> parts,
                                                          std::string_view main_part_name,
                                                          std::optional<opc::CommonPrefixSuffix> common) {
  if (main_part_name != baseline.main_part_name) return compute_content_digest(parts, main_part_name);

  PackageContentDigest digest;
  digest.main_part_name = std::string(main_part_name);
  const opc::PackagePartEntry* main = find_exact(parts, main_part_name);
  const opc::PackagePartEntry* baseline_main = find_exact(baseline_parts, main_part_name);
  if (main != nullptr) {
    const std::span<const std::uint8_t> current = main->bytes;
    if (baseline_main == nullptr || !segments_fit(baseline.main_part_segments, baseline_main->bytes)) {
      digest.main_part_segments = segment_part_digests(current, 0);
    } else {
      const std::span<const std::uint8_t> before = baseline_main->bytes;
      const std::size_t shorter = std::min(before.size(), current.size());
      if (!common || common->prefix > shorter || common->suffix > shorter - common->prefix)
        common = opc::measure_common_prefix_suffix(before, current);
      digest.main_part_segments = rebase_segments(baseline.main_part_segments, before, current, *common);
    }
  }

  std::unordered_map<std::string_view, const opc::PackagePartEntry*> previous_parts;
  previous_parts.reserve(baseline_parts.size());
  for (const opc::PackagePartEntry& part : baseline_parts) previous_parts.try_emplace(part.name, &part);
  const auto previous_record = [&](const opc::PackagePartEntry& part) -> const PartContentDigest* {
    const auto same = previous_parts.find(part.name);
    if (same == previous_parts.end() || same->second->bytes != part.bytes) return nullptr;
    const auto record = std::ranges::lower_bound(baseline.part_digests, part.name, {}, &PartContentDigest::name);
    if (record == baseline.part_digests.end() || record->name != part.name ||
        record->byte_length != part.bytes.size())
      return nullptr;
    return &*record;
  };

  digest.part_digests.reserve(parts.size());
  for (const opc::PackagePartEntry& part : parts) {
    Sha256Digest sha;
    if (&part == main) {
      sha = digest_of_segments(digest.main_part_segments);
    } else if (const PartContentDigest* record = previous_record(part)) {
      sha = record->sha256;
    } else {
      sha = platform::hash::sha256(part.bytes);
    }
    digest.part_digests.push_back({part.name, part.bytes.size(), sha});
  }
  finish_digest(digest);
  return digest;
}

}  // namespace penlark::ooxml
