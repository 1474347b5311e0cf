// The signature list of the protection report: what each signature part
// declares, read by local name whatever the namespace, its first embedded
// certificate, and its verification.

#include <algorithm>

#include "certificate_der.hpp"
#include "opc/signatures.hpp"
#include "platform/hash/hash.hpp"
#include "platform/text/utf8.hpp"
#include "signature_xml.hpp"

namespace opc {
namespace {

using platform::xml::kNoNode;
using platform::xml::NodeId;
using platform::xml::XmlDocument;

constexpr std::string_view kSignaturePrefix = "_xmlsignatures/";

NodeId find_first_named(const XmlDocument& document, std::string_view local) {
  for (NodeId node = 0; node < document.node_count(); ++node) {
    if (document.is_element(node) && document.local_name(node) == local) return node;
  }
  return kNoNode;
}

std::optional<std::string> first_algorithm(const XmlDocument& document, std::string_view local) {
  const NodeId element = find_first_named(document, local);
  if (element == kNoNode) return std::nullopt;
  auto algorithm = document.attribute(element, "Algorithm");
  if (!algorithm) return std::nullopt;
  return std::string(*algorithm);
}

void sort_unique(std::vector<std::string>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The text of the first Value element under a SignatureTime element.
std::optional<std::string> signing_time(const XmlDocument& document) {
  for (NodeId node = 0; node < document.node_count(); ++node) {
    if (!document.is_element(node) || document.local_name(node) != "Value") continue;
    const NodeId parent = document.parent(node);
    if (!document.is_element(parent) || document.local_name(parent) != "SignatureTime") continue;
    const auto value = document.element_text(node);
    if (!value) return std::nullopt;
    return std::string(platform::text::trim_white_space(*value));
  }
  return std::nullopt;
}

void read_certificate_fields(const XmlDocument& document, SignaturePartInspection& record) {
  const NodeId element = find_first_named(document, "X509Certificate");
  if (element == kNoNode) return;
  const auto text = document.element_text(element);
  if (!text) return;
  const auto certificate = decode_base64_text(*text);
  if (!certificate) return;
  record.certificate_sha256 = platform::hash::sha256_hex(*certificate);
  const auto tbs = tbs_certificate_content(*certificate);
  if (!tbs) return;
  const TbsFields fields = split_tbs_certificate(*tbs);
  if (const DerElement* serial = fields.at(TbsFields::kSerial)) {
    record.certificate_serial_hex = platform::hash::encode_hex_upper(serial->content);
  }
  if (const DerElement* issuer = fields.at(TbsFields::kIssuer)) record.signer_issuer = format_certificate_name(issuer->content);
  if (const DerElement* subject = fields.at(TbsFields::kSubject)) {
    record.signer_subject = format_certificate_name(subject->content);
  }
  if (const DerElement* validity = fields.at(TbsFields::kValidity)) {
    const auto times = split_der_elements(validity->content);
    if (!times.empty()) record.certificate_not_before = format_certificate_time(times[0]);
    if (times.size() > 1) record.certificate_not_after = format_certificate_time(times[1]);
  }
}

}  // namespace

bool is_signature_part_name(std::string_view name) {
  return name.size() >= 15 && name.starts_with(kSignaturePrefix) && name.ends_with(".xml");
}

std::vector<SignaturePartInspection> inspect_signature_parts(std::span<const PackagePartEntry> parts) {
  std::vector<SignaturePartInspection> records;
  for (const PackagePartEntry& part : parts) {
    if (!is_signature_part_name(part.name)) continue;
    auto text = platform::text::validate_utf8(part.bytes);
    if (!text) continue;
    SignatureVerification verification = verify_signature_part(part.name, *text, parts);
    auto document = platform::xml::parse_xml_tree(*text);
    if (!document) continue;

    SignaturePartInspection record;
    record.part_name = part.name;
    record.signature_method = first_algorithm(*document, "SignatureMethod");
    record.canonicalization_method = first_algorithm(*document, "CanonicalizationMethod");
    for (NodeId node = 0; node < document->node_count(); ++node) {
      if (!document->is_element(node)) continue;
      const auto local = document->local_name(node);
      if (local == "DigestMethod") {
        if (auto algorithm = document->attribute(node, "Algorithm")) record.digest_methods.emplace_back(*algorithm);
      } else if (local == "Manifest") {
        for (NodeId inner = node + 1; inner < document->subtree_end(node); ++inner) {
          if (!document->is_element(inner) || document->local_name(inner) != "Reference") continue;
          if (auto uri = document->attribute(inner, "URI")) record.covered_parts.emplace_back(uri->substr(0, uri->find('?')));
        }
      }
    }
    sort_unique(record.digest_methods);
    sort_unique(record.covered_parts);
    record.covered_part_count = record.covered_parts.size();
    record.signing_time = signing_time(*document);
    read_certificate_fields(*document, record);
    record.cryptographically_verified = verification.outcome == SignatureCheckOutcome::Verified;
    record.verification_status = verification.reason;
    record.verification = std::move(verification);
    records.push_back(std::move(record));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.part_name < b.part_name; });
  return records;
}

}  // namespace opc
