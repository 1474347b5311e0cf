#pragma once
// An opened DOCX package: its part list, archive inventory and relationships,
// fixed when it is built, and a row of derived results (analysis, canonical
// model, main document text, body index) each computed at most once, on
// first use, and then kept for the life of the package. A package is never
// edited: a change builds a new package, which starts with empty caches.
//
// Every cache slot is write-once: a filled slot is read without locking;
// when two first requests race, both may build, the first to store wins and
// the other result is dropped. A failed build leaves its slot empty, so the
// next request tries again.

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-ooxml/package/archive_reader.hpp"
#include "penlark-ooxml/xml/document_model_error.hpp"
#include "opc/package_error.hpp"
#include "opc/part_inventory.hpp"
#include "opc/relationships.hpp"
#include "penlark-ooxml/package/write_once.hpp"
#include "penlark-ooxml/scan/source_facts.hpp"
#include "penlark-ooxml/scan/streaming_body_index.hpp"

namespace penlark::ooxml {

struct PackageContentDigest;  // content_digest.hpp

// The limits of the byte openers.
opc::UnpackLimits docx_package_limits();
// More bytes than this in an archive are refused before anything is read.
inline constexpr std::uint64_t kDocxPackageMaxCompressedBytes = 536870912;

class DocxPackage {
 public:
  DocxPackage(std::vector<opc::PartInventoryEntry> inventory, std::vector<opc::PackageRelationship> relationships,
              std::vector<opc::PackagePartEntry> parts, std::optional<std::string> archive_digest = std::nullopt);
  // A copy shares nothing: it takes the fixed fields and the archive digest;
  // every other slot starts empty.
  DocxPackage(const DocxPackage& other);
  DocxPackage& operator=(const DocxPackage&) = delete;
  DocxPackage(DocxPackage&&) = delete;
  DocxPackage& operator=(DocxPackage&&) = delete;
  ~DocxPackage();

  std::span<const opc::PartInventoryEntry> inventory() const { return inventory_; }
  std::span<const opc::PackageRelationship> relationships() const { return relationships_; }
  std::span<const opc::PackagePartEntry> parts() const { return parts_; }

  // Cache slots. Each accessor returns the stored value, or null when the
  // slot is still empty.
  const std::string* archive_digest_slot() const { return archive_digest_.get(); }
  const model::CanonicalDocument* document_model_slot() const { return document_model_.get(); }
  const std::optional<std::string>* main_text_slot() const { return main_text_.get(); }
  const StreamingBodyIndex* body_index_slot() const {
    const auto* shared = body_index_.get();
    return shared != nullptr ? shared->get() : nullptr;
  }
  const std::shared_ptr<const StreamingBodyIndex>* shared_body_index_slot() const { return body_index_.get(); }
  const SourceFacts* main_document_facts_slot() const { return main_document_facts_.get(); }
  const std::shared_ptr<const PackageContentDigest>* content_digest_slot() const { return content_digest_.get(); }

  // Store into a slot that is still empty and return the stored value (the
  // value already there when another request stored first). Used by the
  // package operations below and by the model builder.
  const std::string& store_archive_digest(std::string digest) const { return archive_digest_.store(std::move(digest)); }
  const model::CanonicalDocument& store_document_model(model::CanonicalDocument document) const {
    return document_model_.store(std::move(document));
  }
  const std::optional<std::string>& store_main_text(std::optional<std::string> text) const {
    return main_text_.store(std::move(text));
  }
  const StreamingBodyIndex& store_body_index(StreamingBodyIndex index) const {
    return *body_index_.store(std::make_shared<const StreamingBodyIndex>(std::move(index)));
  }
  const SourceFacts& store_main_document_facts(SourceFacts facts) const {
    return main_document_facts_.store(std::move(facts));
  }
  // The record is shared so that a package rebuilt from this one can keep it.
  const std::shared_ptr<const PackageContentDigest>& store_content_digest(
      std::shared_ptr<const PackageContentDigest> digest) const {
    return content_digest_.store(std::move(digest));
  }

  // Results of the layers above the package (analysis, numbering index),
  // one per type.
  const DerivedSlots& derived() const { return derived_; }

 private:
  std::vector<opc::PartInventoryEntry> inventory_;
  std::vector<opc::PackageRelationship> relationships_;
  std::vector<opc::PackagePartEntry> parts_;
  WriteOnceSlot<std::string> archive_digest_;
  WriteOnceSlot<model::CanonicalDocument> document_model_;
  WriteOnceSlot<std::optional<std::string>> main_text_;
  WriteOnceSlot<std::shared_ptr<const StreamingBodyIndex>> body_index_;
  WriteOnceSlot<SourceFacts> main_document_facts_;
  WriteOnceSlot<std::shared_ptr<const PackageContentDigest>> content_digest_;
  DerivedSlots derived_;
};

// Openers. Each builds the whole package or returns the first failure.
std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_bytes(std::vector<std::uint8_t> bytes);
std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_from_cursor(
    std::span<const std::uint8_t> bytes);
// Rewinds `cursor` to its start and reads at most one byte past the
// compressed limit from it; a failing seek or read is `Io`.
std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_from_rewound_cursor(std::istream& cursor);
// From an archive already read by `read_docx_archive`: the relationship
// check, the main part and the empty-body fix-up.
std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_docx_package_from_archive(DocxArchive archive);
// From parts already inflated and checked by the caller.
std::expected<std::unique_ptr<DocxPackage>, opc::PackageError> open_package_from_parts(
    std::vector<opc::PackagePartEntry> parts);

// The first part whose name equals `name` without ASCII case, or null.
const opc::PackagePartEntry* find_package_part_by_name(const DocxPackage& package, std::string_view name);
// Absent for no such part; otherwise the part's text (borrowed from the
// package) or the UTF-8 decoder's message.
std::optional<std::expected<std::string_view, std::string>> read_package_part_text(const DocxPackage& package,
                                                                                   std::string_view name);

// The main document part name: the root office-document relationship's
// target when it names a present part, else "word/document.xml".
std::string main_document_part_name(const DocxPackage& package);
// Refuses a root office-document relationship that points elsewhere while a
// part named "word/document.xml" also exists.
std::expected<void, opc::PackageError> check_office_document_relationship(
    std::span<const opc::PackageRelationship> relationships, std::span<const opc::PartInventoryEntry> inventory);
// Gives a main document body without any block an empty paragraph.
std::vector<opc::PackagePartEntry> ensure_main_body_has_block(std::vector<opc::PackagePartEntry> parts,
                                                         std::string_view main_part_name);

// SipHash-1-3 with zero keys over every part but "word/document.xml".
std::uint64_t non_document_parts_fingerprint(const DocxPackage& package);
bool package_has_signature_parts(const DocxPackage& package);

// The content digest of the parts under the main document part name,
// computed once and shared.
const std::shared_ptr<const PackageContentDigest>& package_content_digest(const DocxPackage& package);
const std::string& package_content_digest_hex(const DocxPackage& package);
// The archive digest of a package opened from bytes; for any other package,
// filled on first use with its content digest text. The two kinds are not
// comparable with each other.
const std::string& package_digest_hex(const DocxPackage& package);

// The streaming body index of the main document part, computed once.
std::expected<std::reference_wrapper<const StreamingBodyIndex>, DocumentModelError> package_body_index(
    const DocxPackage& package);
}  // namespace penlark::ooxml
