#include "opc/package_parts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "entry_names.hpp"
#include "platform/text/encoding.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"
#include "platform/zip/zip.hpp"

namespace opc {
namespace {

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > kU64Max - b ? kU64Max : a + b; }

PackageError limit_error(std::string_view part_name, std::string message) {
  return PackageError::unpack_limit_exceeded(std::string(part_name), std::move(message));
}

bool is_checked_xml_name(std::string_view name) {
  return name.size() >= 4 && (name.ends_with(".xml") || name.ends_with(".rels"));
}

bool is_label_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The encoding an XML declaration names in the first 200 bytes, if any.
std::optional<platform::text::Encoding> declared_encoding(std::span<const std::uint8_t> bytes) {
  std::string head = platform::text::decode_utf8_lossy(bytes.first(std::min<std::size_t>(bytes.size(), 200)));
  std::size_t at = head.find("encoding=");
  if (at == std::string::npos) return std::nullopt;
  at += 9;
  if (at >= head.size() || (head[at] != '"' && head[at] != '\'')) return std::nullopt;
  std::size_t close = head.find(head[at], at + 1);
  if (close == std::string::npos) return std::nullopt;
  std::string_view label = std::string_view(head).substr(at + 1, close - at - 1);
  if (label.empty() || !std::ranges::all_of(label, is_label_char)) return std::nullopt;
  auto encoding = platform::text::find_encoding_by_label(label);
  if (!encoding || *encoding == platform::text::Encoding::Replacement) return std::nullopt;
  return encoding;
}

// The part as UTF-8 text: borrowed when it already is, else decoded into
// `storage`.
std::optional<std::string_view> decode_xml_part_text(std::span<const std::uint8_t> bytes, std::string& storage) {
  using platform::text::DecodeMode;
  using platform::text::Encoding;
  if (auto text = platform::text::validate_utf8(bytes)) return *text;
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 &&
      ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    Encoding encoding = bytes[0] == 0xFE ? Encoding::Utf16Be : Encoding::Utf16Le;
    if (auto decoded = platform::text::decode(encoding, bytes.subspan(2), DecodeMode::Strict)) {
      storage = std::move(*decoded);
      return storage;
    }
  }
  if (auto encoding = declared_encoding(bytes)) {
    if (auto decoded = platform::text::decode(*encoding, bytes, DecodeMode::Strict)) {
      storage = std::move(*decoded);
      return storage;
    }
  }
  return std::nullopt;
}

// The limit of a quoted value: gfxdata attributes carry whole images.
std::uint64_t quoted_value_limit(std::string_view text, std::size_t quote, const UnpackLimits& limits) {
  auto is_space = [](char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; };
  std::size_t at = quote;
  while (at > 0 && is_space(text[at - 1])) --at;
  if (at == 0 || text[at - 1] != '=') return limits.max_xml_name_bytes;
  --at;
  while (at > 0 && is_space(text[at - 1])) --at;
  std::size_t name_end = at;
  auto is_name_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == ':' || c == '_';
  };
  while (at > 0 && is_name_char(text[at - 1])) --at;
  if (text.substr(at, name_end - at).ends_with(":gfxdata"))
    return std::max(limits.max_xml_name_bytes, limits.max_xml_text_bytes);
  return limits.max_xml_name_bytes;
}

std::expected<void, PackageError> scan_xml_bytes(std::string_view part_name, std::string_view text,
                                                 const UnpackLimits& limits) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t token = 0, assignments = 0, text_run = 0;
  auto text_too_long = [&] {
    return limit_error(part_name, fmt::format("XML text node exceeds the limit of {} bytes", limits.max_xml_text_bytes));
  };
  std::size_t at = 0;
  while (at < n) {
    // Outside a tag: count text up to the next '<', restarting at each '>'.
    const void* lt = std::memchr(p + at, '<', n - at);
    std::size_t end = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - p) : n;
    while (const void* gt = std::memchr(p + at, '>', end - at)) {
      std::size_t g = static_cast<std::size_t>(static_cast<const char*>(gt) - p);
      if (saturating_add(text_run, g - at) > limits.max_xml_text_bytes) return std::unexpected(text_too_long());
      text_run = 0;
      token = 0;
      at = g + 1;
    }
    if (saturating_add(text_run, end - at) > limits.max_xml_text_bytes) return std::unexpected(text_too_long());
    text_run += end - at;
    if (!lt) break;
    at = end + 1;
    assignments = token = text_run = 0;
    // Inside a tag, until its '>'.
    bool closed = false;
    while (at < n && !closed) {
      char c = p[at];
      switch (c) {
        case '\t': case '\n': case '\f': case '\r': case ' ': case '!': case '/': case '?':
          token = 0;
          ++at;
          break;
        case '"':
        case '\'': {
          std::uint64_t limit = quoted_value_limit(text, at, limits);
          const void* close = std::memchr(p + at + 1, c, n - at - 1);
          std::size_t value_end = close ? static_cast<std::size_t>(static_cast<const char*>(close) - p) : n;
          if (value_end - at - 1 > limit) {
            return std::unexpected(
                limit_error(part_name, fmt::format("XML attribute/quoted value exceeds the limit of {} bytes", limit)));
          }
          at = value_end + 1;
          break;
        }
        case '<':
          assignments = token = text_run = 0;
          ++at;
          break;
        case '=':
          if (++assignments > limits.max_xml_attributes) {
            return std::unexpected(limit_error(
                part_name,
                fmt::format("XML element has more than {} attribute assignments", limits.max_xml_attributes)));
          }
          token = 0;
          ++at;
          break;
        case '>':
          token = text_run = 0;
          closed = true;
          ++at;
          break;
        default:
          if (++token > limits.max_xml_name_bytes) {
            return std::unexpected(limit_error(
                part_name, fmt::format("XML tag or attribute token exceeds the limit of {} bytes",
                                       limits.max_xml_name_bytes)));
          }
          ++at;
          break;
      }
    }
  }
  return {};
}

constexpr std::string_view kOfficeNamespace = "urn:schemas-microsoft-com:office:office";

std::expected<void, PackageError> check_xml_tree(std::string_view part_name, std::string_view text,
                                                 const UnpackLimits& limits) {
  auto tree = platform::xml::parse_xml_tree(text);
  if (!tree) return {};  // malformed XML is left to the part's own reader
  const platform::xml::NodeId end = tree->subtree_end(tree->document());
  for (platform::xml::NodeId node = 0; node < end; ++node) {
    switch (tree->kind(node)) {
      case platform::xml::NodeKind::Element: {
        auto attributes = tree->attributes(node);
        if (attributes.size() > limits.max_xml_attributes) {
          return std::unexpected(limit_error(part_name, fmt::format("XML element has {} attributes, limit is {}",
                                                                    attributes.size(), limits.max_xml_attributes)));
        }
        for (const platform::xml::XmlAttribute& attribute : attributes) {
          std::uint64_t limit = attribute.local == "gfxdata" && attribute.namespace_uri == kOfficeNamespace
                                    ? std::max(limits.max_xml_name_bytes, limits.max_xml_text_bytes)
                                    : limits.max_xml_name_bytes;
          if (attribute.local.size() + attribute.value.size() > limit) {
            return std::unexpected(
                limit_error(part_name, fmt::format("XML attribute exceeds the limit of {} bytes", limit)));
          }
        }
        break;
      }
      case platform::xml::NodeKind::Text:
        if (tree->text(node).size() > limits.max_xml_text_bytes) {
          return std::unexpected(limit_error(
              part_name, fmt::format("XML text node exceeds the limit of {} bytes", limits.max_xml_text_bytes)));
        }
        break;
      default:
        break;
    }
  }
  return {};
}

}  // namespace

std::expected<void, PackageError> check_xml_text_limits(std::string_view part_name, std::string_view scan_text,
                                                        const UnpackLimits& limits,
                                                        std::optional<std::string_view> tree_text,
                                                        std::uint64_t tree_size) {
  if (scan_text.find("<!DOCTYPE") != std::string_view::npos || scan_text.find("<!ENTITY") != std::string_view::npos) {
    return std::unexpected(
        PackageError::invalid_xml_part(std::string(part_name), "DTD and entity declarations are forbidden"));
  }
  if (auto scanned = scan_xml_bytes(part_name, scan_text, limits); !scanned) return scanned;
  if (tree_size > kXmlTreePassMaxBytes) return {};
  return check_xml_tree(part_name, tree_text.value_or(scan_text), limits);
}

std::expected<void, PackageError> validate_xml_part(std::string_view part_name, std::span<const std::uint8_t> bytes,
                                                    const UnpackLimits& limits) {
  if (!is_checked_xml_name(part_name)) return {};
  std::string storage;
  auto text = decode_xml_part_text(bytes, storage);
  if (!text) return std::unexpected(PackageError::invalid_xml_part(std::string(part_name), "XML is not valid UTF-8"));
  NestingDepth depth = measure_xml_nesting_depth(*text, 0);
  if (depth.greatest > limits.max_xml_depth) {
    return std::unexpected(limit_error(
        part_name, fmt::format("XML nesting depth {} exceeds the limit of {}", depth.greatest, limits.max_xml_depth)));
  }
  return check_xml_text_limits(part_name, *text, limits, std::nullopt, text->size());
}

std::expected<std::vector<std::uint8_t>, PackageError> write_package_parts_to_zip_bytes(
    std::span<const PackagePartEntry> parts) {
  platform::zip::ZipWriter writer;
  for (const PackagePartEntry& part : parts) {
    if (auto added = writer.add_entry(part.name, part.bytes, static_cast<std::uint16_t>(part.compression)); !added)
      return std::unexpected(PackageError::zip(std::move(added.error().message)));
  }
  auto bytes = writer.finish();
  if (!bytes) return std::unexpected(PackageError::zip(std::move(bytes.error().message)));
  return std::move(*bytes);
}

std::expected<std::vector<PackagePartEntry>, PackageError> read_package_parts_bounded(
    std::span<const std::uint8_t> archive, const UnpackLimits& limits) {
  auto zip = platform::zip::ZipArchive::open(archive);
  if (!zip) return std::unexpected(PackageError::zip(zip.error().message));
  const auto& entries = zip->entries();
  if (entries.size() > limits.max_entries) {
    return std::unexpected(limit_error(
        kArchivePartName, fmt::format("archive declares {} entries, limit is {}", entries.size(), limits.max_entries)));
  }
  std::vector<PackagePartEntry> parts;
  parts.reserve(entries.size());
  EntryNameChecker names;
  std::uint64_t total = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const platform::zip::ZipEntry& entry = entries[index];
    // Opening checks the local header; nothing is inflated before the read.
    auto reader = zip->open_entry(index);
    if (!reader) return std::unexpected(PackageError::zip(reader.error().message));
    if (entry.is_directory()) continue;
    auto name = names.check(entry);
    if (!name) return std::unexpected(name.error());
    if (entry.uncompressed_size > limits.max_part_bytes) {
      return std::unexpected(limit_error(*name, fmt::format("part declares {} bytes, per-part limit is {}",
                                                            entry.uncompressed_size, limits.max_part_bytes)));
    }
    auto bytes = reader->read_capped(saturating_add(limits.max_part_bytes, 1));
    if (!bytes) return std::unexpected(PackageError::io(bytes.error().message));
    if (bytes->size() > limits.max_part_bytes) {
      return std::unexpected(
          limit_error(*name, fmt::format("part inflates past the per-part limit of {} bytes", limits.max_part_bytes)));
    }
    total = saturating_add(total, bytes->size());
    if (total > limits.max_total_bytes) {
      return std::unexpected(
          limit_error(*name, fmt::format("package inflates past the total limit of {} bytes", limits.max_total_bytes)));
    }
    if (auto xml = validate_xml_part(*name, *bytes, limits); !xml) return std::unexpected(xml.error());
    if (entry.compressed_size != 0 && bytes->size() > limits.compression_ratio_min_bytes) {
      std::uint64_t ratio = bytes->size() / entry.compressed_size;
      if (ratio > limits.max_compression_ratio) {
        return std::unexpected(limit_error(
            *name, fmt::format("compression ratio {} exceeds the limit of {}", ratio, limits.max_compression_ratio)));
      }
    }
    parts.push_back({std::move(*name), std::move(*bytes), static_cast<PartCompression>(entry.method)});
  }
  std::ranges::sort(parts, {}, &PackagePartEntry::name);
  return parts;
}

NestingDepth measure_xml_nesting_depth(std::string_view text, std::uint64_t start_depth) {
  NestingDepth result{start_depth, 0};
  const char* p = text.data();
  const std::size_t n = text.size();
  auto find = [&](char c, std::size_t from) -> std::size_t {
    if (from >= n) return n;
    const void* hit = std::memchr(p + from, c, n - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
  };
  std::size_t at = 0;
  for (;;) {
    std::size_t lt = find('<', at);
    if (lt + 1 >= n) break;
    char kind = p[lt + 1];
    if (kind == '!' || kind == '/') {
      if (kind == '/' && result.depth > 0) --result.depth;
      std::size_t gt = find('>', lt + 2);
      if (gt == n) break;
      at = gt + 1;
      continue;
    }
    if (kind == '?') {
      std::size_t close = text.find("?>", lt + 2);
      if (close == std::string_view::npos) break;
      at = close + 2;
      continue;
    }
    std::size_t gt = find('>', lt + 1);
    std::size_t last = gt;
    while (last > lt + 1 && (p[last - 1] == '\t' || p[last - 1] == '\n' || p[last - 1] == '\f' ||
                             p[last - 1] == '\r' || p[last - 1] == ' '))
      --last;
    bool empty = last > lt + 1 && p[last - 1] == '/';
    if (!empty) {
      ++result.depth;
      result.greatest = std::max(result.greatest, result.depth);
    }
    if (gt == n) break;
    at = gt + 1;
  }
  return result;
}

CommonPrefixSuffix measure_common_prefix_suffix(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t m = std::min(a.size(), b.size());
  std::size_t p = 0;
  while (p + kBlock <= m && std::memcmp(a.data() + p, b.data() + p, kBlock) == 0) p += kBlock;
  while (p < m && a[p] == b[p]) ++p;
  const std::size_t r = m - p;
  std::size_t s = 0;
  while (s + kBlock <= r &&
         std::memcmp(a.data() + a.size() - s - kBlock, b.data() + b.size() - s - kBlock, kBlock) == 0)
    s += kBlock;
  while (s < r && a[a.size() - s - 1] == b[b.size() - s - 1]) ++s;
  return {p, s};
}

}  // namespace opc
