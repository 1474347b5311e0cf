// The opened package: openers, part lookups and the write-once caches.

#include "penlark-ooxml/package/docx_package.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <tuple>

#include "package/package_part_text.hpp"
#include "penlark-ooxml/package/content_digest.hpp"
#include "scan/empty_body.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::equals_ascii_case_insensitive;

constexpr std::string_view kDefaultMainPart = "word/document.xml";
constexpr std::string_view kRootRelationshipsPart = "_rels/.rels";
constexpr std::string_view kOfficeDocumentTypeSuffix = "/officeDocument";

bool is_root_office_document_relationship(const opc::PackageRelationship& relationship) {
  return relationship.relationship_part_name == kRootRelationshipsPart &&
         relationship.relationship_type.ends_with(kOfficeDocumentTypeSuffix) &&
         relationship.resolved_target.has_value();
}

std::string resolve_main_part_name(std::span<const opc::PackageRelationship> relationships,
                                   std::span<const opc::PartInventoryEntry> inventory) {
  for (const opc::PackageRelationship& relationship : relationships) {
    if (!is_root_office_document_relationship(relationship)) continue;
    const std::string& target = *relationship.resolved_target;
    const bool present = std::ranges::any_of(inventory, [&](const opc::PartInventoryEntry& row) {
      return !row.missing && equals_ascii_case_insensitive(row.name, target);
    });
    // A target that is the default name in another letter case still
    // resolves to the default name as written here.
    if (present && !equals_ascii_case_insensitive(target, kDefaultMainPart)) return target;
  }
  return std::string(kDefaultMainPart);
}

const opc::PackagePartEntry* find_part(std::span<const opc::PackagePartEntry> parts, std::string_view name) {
  for (const opc::PackagePartEntry& part : parts)
    if (equals_ascii_case_insensitive(part.name, name)) return &part;
  return nullptr;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// SipHash-1-3 with both keys zero, fed incrementally.
class SipHash13 {
 public:
  void update(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
      pending_ |= std::uint64_t{byte} << (8 * (length_ % 8));
      ++length_;
      if (length_ % 8 == 0) {
        compress(pending_);
        pending_ = 0;
      }
    }
  }
  void update_u64_le(std::uint64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    update(bytes);
  }
  std::uint64_t finish() {
    compress(pending_ | (std::uint64_t{length_ & 0xFF} << 56));
    v2_ ^= 0xFF;
    for (int i = 0; i < 3; ++i) round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

 private:
  void round() {
    v0_ += v1_;
    v1_ = std::rotl(v1_, 13);
    v1_ ^= v0_;
    v0_ = std::rotl(v0_, 32);
    v2_ += v3_;
    v3_ = std::rotl(v3_, 16);
    v3_ ^= v2_;
    v0_ += v3_;
    v3_ = std::rotl(v3_, 21);
    v3_ ^= v0_;
    v2_ += v1_;
    v1_ = std::rotl(v1_, 17);
    v1_ ^= v2_;
    v2_ = std::rotl(v2_, 32);
  }
  void compress(std::uint64_t word) {
    v3_ ^= word;
    round();
    v0_ ^= word;
  }

  std::uint64_t v0_ = 0x736f6d6570736575ull;
  std::uint64_t v1_ = 0x646f72616e646f6dull;
  std::uint64_t v2_ = 0x6c7967656e657261ull;
  std::uint64_t v3_ = 0x7465646279746573ull;
  std::uint64_t pending_ = 0;
  std::uint64_t length_ = 0;
};

std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> assemble(std::vector<opc::PartInventoryEntry> inventory,
                                                                   std::vector<opc::PackageRelationship> relationships,
                                                                   std::vector<opc::PackagePartEntry> parts,
                                                                   std::optional<std::string> archive_digest) {
  if (auto checked = check_office_document_relationship(relationships, inventory); !checked)
    return std::unexpected(checked.error());
  const std::string main_part = resolve_main_part_name(relationships, inventory);
  parts = ensure_main_body_has_block(std::move(parts), main_part);
  return std::make_unique<DocxPackage>(std::move(inventory), std::move(relationships), std::move(parts),
                                       std::move(archive_digest));
}

}  // namespace

opc::UnpackLimits docx_package_limits() {
  opc::UnpackLimits limits = opc::docx_unpack_limits();
  limits.max_compressed_bytes = kDocxPackageMaxCompressedBytes;
  return limits;
}

DocxPackage::DocxPackage(std::vector<opc::PartInventoryEntry> inventory, std::vector<opc::PackageRelationship> relationships,
                         std::vector<opc::PackagePartEntry> parts, std::optional<std::string> archive_digest)
    : inventory_(std::move(inventory)), relationships_(std::move(relationships)), parts_(std::move(parts)) {
  if (archive_digest) archive_digest_.store(std::move(*archive_digest));
}

DocxPackage::DocxPackage(const DocxPackage& other)
    : inventory_(other.inventory_), relationships_(other.relationships_), parts_(other.parts_) {
  if (const std::string* digest = other.archive_digest_.get()) archive_digest_.store(*digest);
}

DocxPackage::~DocxPackage() = default;

std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_from_archive(DocxArchive archive) {
  return assemble(std::move(archive.inventory), std::move(archive.relationships), std::move(archive.parts),
                  std::move(archive.archive_digest));
}

std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_from_cursor(
    std::span<const std::uint8_t> bytes) {
  auto archive = read_docx_archive(bytes, docx_package_limits());
  if (!archive) return std::unexpected(archive.error());
  return open_docx_package_from_archive(std::move(*archive));
}

std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_from_rewound_cursor(std::istream& cursor) {
  cursor.clear();
  if (!cursor.seekg(0)) return std::unexpected(opc::PackageError::io("unable to rewind the package source"));
  // One byte past the limit is enough to tell an oversized source.
  const std::uint64_t cap = kDocxPackageMaxCompressedBytes + 1;
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  while (bytes.size() < cap) {
    const auto wanted = static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof buffer, cap - bytes.size()));
    cursor.read(buffer, wanted);
    bytes.insert(bytes.end(), buffer, buffer + cursor.gcount());
    if (cursor.eof()) break;
    if (!cursor) return std::unexpected(opc::PackageError::io("unable to read the package source"));
  }
  return open_docx_package_bytes(std::move(bytes));
}

std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_bytes(std::vector<std::uint8_t> bytes) {
  return open_docx_package_from_cursor(bytes);
}

std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_package_from_parts(
    std::vector<opc::PackagePartEntry> parts) {
  auto inventory = opc::inventory_package_parts(parts);
  if (!inventory) return std::unexpected(inventory.error());
  const std::uint64_t per_part_limit = docx_package_limits().max_part_bytes;
  std::vector<opc::PackageRelationship> relationships;
  for (const opc::PackagePartEntry& part : parts) {
    const std::optional<std::string> owner = opc::owner_of_relationships_part(part.name);
    if (!owner) continue;
    if (part.bytes.size() > per_part_limit) {
      return std::unexpected(opc::PackageError::unpack_limit_exceeded(
          part.name, fmt::format("relationship part holds {} bytes, per-part limit is {}", part.bytes.size(),
                                 per_part_limit)));
    }
    if (auto parsed = opc::parse_relationships_part(part.name, *owner, part.bytes, *inventory, relationships); !parsed)
      return std::unexpected(parsed.error());
  }
  // The order of every relationship list of a package.
  std::ranges::stable_sort(relationships, [](const opc::PackageRelationship& a, const opc::PackageRelationship& b) {
    return std::tie(a.relationship_part_name, a.relationship_id, a.target, a.relationship_type) <
           std::tie(b.relationship_part_name, b.relationship_id, b.target, b.relationship_type);
  });
  return assemble(std::move(*inventory), std::move(relationships), std::move(parts), std::nullopt);
}

const opc::PackagePartEntry* find_package_part_by_name(const DocxPackage& package, std::string_view name) {
  return find_part(package.parts(), name);
}

std::optional<std::expected<std::string_view, std::string>> read_package_part_text(const DocxPackage& package,
                                                                                   std::string_view name) {
  const opc::PackagePartEntry* part = find_package_part_by_name(package, name);
  if (part == nullptr) return std::nullopt;
  const std::optional<std::string>* main_text = nullptr;
  if (name == main_document_part_name(package)) {
    main_text = package.main_text_slot();
    if (main_text == nullptr) {
      std::optional<std::string> copy;
      if (platform::text::validate_utf8(part->bytes)) copy.emplace(as_text(part->bytes));
      main_text = &package.store_main_text(std::move(copy));
    }
    if (*main_text) return std::string_view(**main_text);
  }
  auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return std::unexpected(text.error().describe());
  return *text;
}

std::string main_document_part_name(const DocxPackage& package) {
  return resolve_main_part_name(package.relationships(), package.inventory());
}

std::expected<void, opc::PackageError> check_office_document_relationship(
    std::span<const opc::PackageRelationship> relationships, std::span<const opc::PartInventoryEntry> inventory) {
  const auto shadow =
      std::ranges::find_if(inventory, [](const opc::PartInventoryEntry& row) { return row.name == kDefaultMainPart; });
  if (shadow == inventory.end() || shadow->missing) return {};
  for (const opc::PackageRelationship& relationship : relationships) {
    if (!is_root_office_document_relationship(relationship)) continue;
    if (equals_ascii_case_insensitive(*relationship.resolved_target, kDefaultMainPart)) continue;
    return std::unexpected(opc::PackageError::malformed_relationship_part(
        std::string(kRootRelationshipsPart),
        fmt::format("office-document relationship resolves to {}, but a shadow {} is also present — the main "
                    "story is ambiguous",
                    *relationship.resolved_target, kDefaultMainPart)));
  }
  return {};
}

std::vector<opc::PackagePartEntry> ensure_main_body_has_block(std::vector<opc::PackagePartEntry> parts,
                                                         std::string_view main_part_name) {
  const auto main = std::ranges::find_if(
      parts, [&](const opc::PackagePartEntry& part) { return equals_ascii_case_insensitive(part.name, main_part_name); });
  if (main == parts.end()) return parts;
  const std::string_view text = as_text(main->bytes);
  const std::optional<EmptyBodyGap> gap = find_empty_main_body(text);
  if (!gap) return parts;
  std::string fixed;
  fixed.reserve(text.size() + gap->paragraph.size());
  fixed.append(text.substr(0, gap->offset)).append(gap->paragraph).append(text.substr(gap->offset));
  main->bytes.assign(fixed.begin(), fixed.end());
  return parts;
}

std::uint64_t non_document_parts_fingerprint(const DocxPackage& package) {
  SipHash13 hash;
  for (const opc::PackagePartEntry& part : package.parts()) {
    if (part.name == kDefaultMainPart) continue;
    hash.update(platform::text::as_bytes(part.name));
    const std::uint8_t separator = 0xFF;
    hash.update({&separator, 1});
    hash.update_u64_le(part.bytes.size());
    hash.update(part.bytes);
  }
  return hash.finish();
}

bool package_has_signature_parts(const DocxPackage& package) {
  constexpr std::string_view kSignatures = "_xmlsignatures/";
  constexpr std::string_view kDigitalSignature = "package/services/digital-signature/";
  return std::ranges::any_of(package.parts(), [&](const opc::PackagePartEntry& part) {
    return (part.name.size() > 14 && part.name.starts_with(kSignatures)) ||
           (part.name.size() > 34 && part.name.starts_with(kDigitalSignature));
  });
}

const std::shared_ptr<const PackageContentDigest>& package_content_digest(const DocxPackage& package) {
  if (const auto* stored = package.content_digest_slot()) return *stored;
  return package.store_content_digest(std::make_shared<const PackageContentDigest>(
      compute_package_content_digest(package.parts(), main_document_part_name(package))));
}

const std::string& package_content_digest_hex(const DocxPackage& package) {
  return package_content_digest(package)->digest_hex;
}

const std::string& package_digest_hex(const DocxPackage& package) {
  if (const std::string* stored = package.archive_digest_slot()) return *stored;
  return package.store_archive_digest(package_content_digest_hex(package));
}

std::expected<std::reference_wrapper<const StreamingBodyIndex>, DocumentModelError> package_body_index(
    const DocxPackage& package) {
  if (const StreamingBodyIndex* stored = package.body_index_slot()) return std::cref(*stored);
  const std::string main_part = main_document_part_name(package);
  auto text = require_package_part_text(package, main_part);
  if (!text) return std::unexpected(std::move(text.error()));
  auto index = build_streaming_body_index(*text);
  if (!index) return std::unexpected(std::move(index.error()));
  return std::cref(package.store_body_index(std::move(*index)));
}

}  // namespace penlark::ooxml
