// Verification of one XML digital signature part, step by step.

#include <fmt/format.h>

#include <algorithm>

#include "certificate_der.hpp"
#include "opc/part_names.hpp"
#include "opc/signatures.hpp"
#include "platform/crypto/crypto.hpp"
#include "platform/hash/hash.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/c14n.hpp"
#include "relationship_transform.hpp"
#include "signature_xml.hpp"

namespace opc {
namespace {

using platform::hash::HashAlgorithm;
using platform::xml::C14nOptions;
using platform::xml::kNoNode;
using platform::xml::NodeId;
using platform::xml::XmlDocument;
using Outcome = SignatureCheckOutcome;

constexpr std::string_view kKindSignatureValue = "signature_value";
constexpr std::string_view kKindSignedInfoReference = "signed_info_reference";
constexpr std::string_view kKindManifestReference = "manifest_reference";

// rsaEncryption, 1.2.840.113549.1.1.1.
constexpr std::uint8_t kRsaEncryptionOid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};

std::optional<HashAlgorithm> signature_algorithm(std::string_view uri) {
  if (uri == "http://www.w3.org/2000/09/xmldsig#rsa-sha1") return HashAlgorithm::Sha1;
  if (uri == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256") return HashAlgorithm::Sha256;
  if (uri == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha384") return HashAlgorithm::Sha384;
  if (uri == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512") return HashAlgorithm::Sha512;
  return std::nullopt;
}

std::optional<HashAlgorithm> digest_algorithm(std::string_view uri) {
  if (uri == "http://www.w3.org/2000/09/xmldsig#sha1") return HashAlgorithm::Sha1;
  if (uri == "http://www.w3.org/2001/04/xmlenc#sha256") return HashAlgorithm::Sha256;
  if (uri == "http://www.w3.org/2001/04/xmldsig-more#sha384") return HashAlgorithm::Sha384;
  if (uri == "http://www.w3.org/2001/04/xmlenc#sha512") return HashAlgorithm::Sha512;
  return std::nullopt;
}

std::optional<std::string> algorithm_of(const XmlDocument& document, NodeId element) {
  if (element == kNoNode) return std::nullopt;
  auto value = document.attribute(element, "Algorithm");
  if (!value) return std::nullopt;
  return std::string(*value);
}

// The outcome of a step rule: an outcome and its reason.
struct Verdict {
  Outcome outcome;
  std::string reason;
};

Verdict not_verified(std::string reason) { return {Outcome::NotVerified, std::move(reason)}; }

// The method of a transform chain: each transform must be one of the four
// canonicalisations, and the last one counts.
std::expected<C14nOptions, Verdict> c14n_method_from_transforms(const XmlDocument& document,
                                                                std::span<const NodeId> transforms) {
  C14nOptions method;
  for (const NodeId transform : transforms) {
    const std::string algorithm = algorithm_of(document, transform).value_or("");
    auto options = platform::xml::c14n_options_for_algorithm(algorithm, inclusive_namespace_prefixes(document, transform));
    if (!options) return std::unexpected(not_verified(fmt::format("transform не реализован: {}", algorithm)));
    method = std::move(*options);
  }
  return method;
}

Verdict compare_digest(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes,
                       std::span<const std::uint8_t> expected, std::string_view label) {
  const auto computed = platform::hash::hash_with_algorithm(algorithm, bytes);
  if (std::ranges::equal(computed, expected)) {
    return {Outcome::Verified, fmt::format("дайджест сошёлся ({}, {} байт)", label, bytes.size())};
  }
  return {Outcome::Invalid,
          fmt::format("дайджест НЕ сошёлся ({}): в подписи {}, посчитано {}", label,
                      platform::hash::encode_hex_lower(expected), platform::hash::encode_hex_lower(computed))};
}

std::span<const std::uint8_t> as_bytes(std::string_view text) { return platform::text::as_bytes(text); }

class Verifier {
 public:
  Verifier(const XmlDocument& document, std::span<const PackagePartEntry> parts) : document_(document), parts_(parts) {}

  SignatureVerificationStep signature_value_step(NodeId signed_info) {
    const NodeId method = find_dsig_child(document_, signed_info, "SignatureMethod");
    SignatureVerificationStep step{std::string(kKindSignatureValue), "SignedInfo", algorithm_of(document_, method)};
    const Verdict verdict = check_signature_value(signed_info, method, step.algorithm);
    step.outcome = verdict.outcome;
    step.reason = verdict.reason;
    return step;
  }

  SignatureVerificationStep signed_info_reference_step(NodeId reference) {
    const std::string uri(document_.attribute(reference, "URI").value_or(""));
    SignatureVerificationStep step{std::string(kKindSignedInfoReference), uri,
                                   algorithm_of(document_, find_dsig_child(document_, reference, "DigestMethod"))};
    const Verdict verdict = check_signed_info_reference(reference, uri);
    step.outcome = verdict.outcome;
    step.reason = verdict.reason;
    return step;
  }

  SignatureVerificationStep manifest_reference_step(NodeId reference) {
    const std::string uri(document_.attribute(reference, "URI").value_or(""));
    SignatureVerificationStep step{std::string(kKindManifestReference), manifest_target_part_name(uri),
                                   algorithm_of(document_, find_dsig_child(document_, reference, "DigestMethod"))};
    const Verdict verdict = check_manifest_reference(reference, step.target);
    step.outcome = verdict.outcome;
    step.reason = verdict.reason;
    return step;
  }

 private:
  Verdict check_signature_value(NodeId signed_info, NodeId method, const std::optional<std::string>& algorithm) {
    const NodeId c14n_element = find_dsig_child(document_, signed_info, "CanonicalizationMethod");
    const std::string c14n_algorithm =
        algorithm_of(document_, c14n_element).value_or(std::string(platform::xml::kC14nAlgorithm));
    auto options = platform::xml::c14n_options_for_algorithm(
        c14n_algorithm, c14n_element == kNoNode ? std::vector<std::string>{}
                                                : inclusive_namespace_prefixes(document_, c14n_element));
    if (!options) return not_verified(fmt::format("не умею проверить этой канонизацией: {}", c14n_algorithm));
    if (method == kNoNode || !algorithm) return not_verified("SignatureMethod не объявлен — чем подписано, неизвестно");
    const auto hash = signature_algorithm(*algorithm);
    if (!hash) return not_verified(fmt::format("не умею проверить этим алгоритмом подписи: {}", *algorithm));
    const NodeId value_element = find_first_dsig_element(document_, "SignatureValue");
    const auto value_text = value_element == kNoNode ? std::nullopt : document_.element_text(value_element);
    const auto signature = value_text ? decode_base64_text(*value_text) : std::nullopt;
    if (!signature) return not_verified("SignatureValue отсутствует или не читается как base64");
    const auto certificates = collect_embedded_certificates(document_);
    if (certificates.empty()) {
      return not_verified("в подписи нет вложенного сертификата X.509 — открытый ключ взять неоткуда");
    }

    const std::string canonical = platform::xml::canonicalize_xml_element(document_, signed_info, *options);
    const auto digest = platform::hash::hash_with_algorithm(*hash, as_bytes(canonical));
    std::optional<std::string> first_reason;
    bool rsa_failed = false;
    for (const auto& certificate : certificates) {
      const auto key = certificate_public_key(certificate);
      std::string reason;
      if (!key) {
        reason = "сертификат не разбирается: открытый ключ не найден";
      } else if (!std::ranges::equal(key->algorithm_oid, kRsaEncryptionOid)) {
        reason = "ключ сертификата не RSA — проверить этой реализацией не умею";
      } else if (auto rsa = platform::crypto::parse_rsa_public_key(key->key); !rsa) {
        reason = fmt::format("открытый RSA-ключ не разбирается: {}", rsa.error().message);
      } else if (platform::crypto::rsa_pkcs1_v15_verify(*rsa, *hash, digest, *signature)) {
        return {Outcome::Verified, fmt::format("RSA-проверка над канонизованным SignedInfo сошлась ({} байт канонической формы)",
                                               canonical.size())};
      } else {
        rsa_failed = true;
        continue;
      }
      if (!first_reason) first_reason = std::move(reason);
    }
    if (rsa_failed) {
      return {Outcome::Invalid,
              "RSA-проверка не сошлась ни с одним вложенным сертификатом: SignedInfo изменён либо подписан другим ключом"};
    }
    return not_verified(std::move(*first_reason));
  }

  // Rules shared by both kinds of reference: the expected digest and its
  // algorithm, or the verdict that ends the step.
  std::expected<std::pair<std::vector<std::uint8_t>, HashAlgorithm>, Verdict> digest_of_reference(NodeId reference) {
    const NodeId value = find_dsig_child(document_, reference, "DigestValue");
    const auto text = value == kNoNode ? std::nullopt : document_.element_text(value);
    auto expected = text ? decode_base64_text(*text) : std::nullopt;
    if (!expected) return std::unexpected(not_verified("DigestValue отсутствует или не читается как base64"));
    const auto algorithm = algorithm_of(document_, find_dsig_child(document_, reference, "DigestMethod"));
    if (!algorithm) return std::unexpected(not_verified("не умею считать дайджест этим алгоритмом: не объявлен"));
    const auto hash = digest_algorithm(*algorithm);
    if (!hash) return std::unexpected(not_verified(fmt::format("не умею считать дайджест этим алгоритмом: {}", *algorithm)));
    return std::pair{std::move(*expected), *hash};
  }

  Verdict check_signed_info_reference(NodeId reference, std::string_view uri) {
    auto digest = digest_of_reference(reference);
    if (!digest) return std::move(digest.error());
    const auto transforms = reference_transforms(document_, reference);
    if (uri.starts_with('#')) {
      const std::string_view id = uri.substr(1);
      const NodeId target = find_element_by_id(id);
      if (target == kNoNode) {
        return not_verified(fmt::format("ссылку #{} не удалось разрешить в файле подписи — дайджест не считался", id));
      }
      auto method = c14n_method_from_transforms(document_, transforms);
      if (!method) return std::move(method.error());
      const std::string canonical = platform::xml::canonicalize_xml_element(document_, target, *method);
      return compare_digest(digest->second, as_bytes(canonical), digest->first, "канонизованный объект");
    }
    if (uri.empty()) {
      auto method = c14n_method_from_transforms(document_, transforms);
      if (!method) return std::move(method.error());
      const std::string canonical = platform::xml::canonicalize_xml_document(document_, *method);
      return compare_digest(digest->second, as_bytes(canonical), digest->first, "весь документ подписи");
    }
    return not_verified(fmt::format("внешние ссылки подписи не разрешаются: {}", uri));
  }

  Verdict check_manifest_reference(NodeId reference, std::string_view part_name) {
    auto digest = digest_of_reference(reference);
    if (!digest) return std::move(digest.error());
    const auto transforms = reference_transforms(document_, reference);
    const auto relationship_transform = std::find_if(transforms.begin(), transforms.end(), [&](NodeId transform) {
      return document_.attribute(transform, "Algorithm") == kRelationshipTransformAlgorithm;
    });
    if (relationship_transform != transforms.end() && relationship_transform != transforms.begin()) {
      return not_verified("RelationshipTransform стоит в цепочке не первым — такого порядка не умею");
    }
    const PackagePartEntry* part = find_part_by_name(parts_, part_name);
    if (part == nullptr) return not_verified("часть, накрытая подписью, в пакете не найдена — её дайджест не считался");
    if (transforms.empty()) return compare_digest(digest->second, part->bytes, digest->first, "байты части пакета");

    if (relationship_transform == transforms.end()) {
      auto method = c14n_method_from_transforms(document_, transforms);
      if (!method) return std::move(method.error());
      auto text = platform::text::validate_utf8(part->bytes);
      if (!text) return not_verified("часть объявлена с канонизацией, но не является текстом UTF-8");
      auto parsed = platform::xml::parse_xml_tree(*text);
      if (!parsed) return not_verified("часть объявлена с канонизацией, но не разбирается как XML");
      const std::string canonical = platform::xml::canonicalize_xml_document(*parsed, *method);
      return compare_digest(digest->second, as_bytes(canonical), digest->first, "канонизованная часть пакета");
    }

    auto method = c14n_method_from_transforms(document_, std::span(transforms).subspan(1));
    if (!method) return std::move(method.error());
    auto text = platform::text::validate_utf8(part->bytes);
    if (!text) return not_verified("часть связей не является текстом UTF-8 — преобразование не применялось");
    const auto selectors = relationship_transform_selectors(document_, transforms.front());
    auto transformed = apply_relationship_transform(*text, selectors);
    if (!transformed) return not_verified(std::move(transformed.error()));
    auto parsed = platform::xml::parse_xml_tree(*transformed);
    if (!parsed) return not_verified("результат отбора связей не разбирается как XML — дайджест не считался");
    const std::string canonical = platform::xml::canonicalize_xml_document(*parsed, *method);
    std::size_t selected = 0;
    for (std::size_t at = transformed->find("<Relationship "); at != std::string::npos;
         at = transformed->find("<Relationship ", at + 1)) {
      ++selected;
    }
    return compare_digest(digest->second, as_bytes(canonical), digest->first,
                          fmt::format("связи после RelationshipTransform, отобрано {}", selected));
  }

  NodeId find_element_by_id(std::string_view id) const {
    for (NodeId node = 0; node < document_.node_count(); ++node) {
      if (!document_.is_element(node)) continue;
      for (const auto attribute : document_.attributes(node)) {
        if ((attribute.local == "Id" || attribute.local == "ID" || attribute.local == "id") && attribute.value == id) {
          return node;
        }
      }
    }
    return kNoNode;
  }

  const XmlDocument& document_;
  std::span<const PackagePartEntry> parts_;
};

std::string join_step_reasons(const std::vector<SignatureVerificationStep>& steps, Outcome outcome) {
  std::string joined;
  for (const auto& step : steps) {
    if (step.outcome != outcome) continue;
    if (!joined.empty()) joined += "; ";
    joined += step.reason;
  }
  return joined;
}

}  // namespace

std::string manifest_target_part_name(std::string_view uri) {
  const std::string_view cut = uri.substr(0, uri.find('?'));
  std::string decoded;
  decoded.reserve(cut.size());
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (cut[i] == '%' && i + 2 < cut.size() && platform::text::is_ascii_hex_digit(cut[i + 1]) &&
        platform::text::is_ascii_hex_digit(cut[i + 2])) {
      decoded += static_cast<char>(platform::text::hex_digit_value(cut[i + 1]) * 16 +
                                   platform::text::hex_digit_value(cut[i + 2]));
      i += 2;
    } else {
      decoded += cut[i];
    }
  }
  std::string name = platform::text::validate_utf8(decoded) ? std::move(decoded) : std::string(cut);
  const std::size_t first = name.find_first_not_of('/');
  return first == std::string::npos ? std::string{} : name.substr(first);
}

SignatureVerification verify_signature_part(std::string_view part_name, std::string_view content,
                                            std::span<const PackagePartEntry> parts) {
  SignatureVerification result;
  result.part_name = std::string(part_name);
  auto document = platform::xml::parse_xml_tree(content);
  if (!document) {
    result.reason = "файл подписи не разбирается как XML — проверить нечего";
    return result;
  }
  const NodeId signed_info = find_first_dsig_element(*document, "SignedInfo");
  if (signed_info == kNoNode) {
    result.reason = "в подписи нет элемента SignedInfo — проверить нечего";
    return result;
  }

  Verifier verifier(*document, parts);
  result.steps.push_back(verifier.signature_value_step(signed_info));
  for (const NodeId reference : collect_dsig_reference_children(*document, signed_info)) {
    result.steps.push_back(verifier.signed_info_reference_step(reference));
  }
  for (NodeId node = 0; node < document->node_count(); ++node) {
    if (!is_dsig_element(*document, node, "Manifest")) continue;
    for (const NodeId reference : collect_dsig_reference_children(*document, node)) {
      result.steps.push_back(verifier.manifest_reference_step(reference));
    }
  }

  const std::string invalid = join_step_reasons(result.steps, Outcome::Invalid);
  const std::string unverified = join_step_reasons(result.steps, Outcome::NotVerified);
  const bool any_invalid = std::ranges::any_of(result.steps, [](const auto& s) { return s.outcome == Outcome::Invalid; });
  const bool any_unverified =
      std::ranges::any_of(result.steps, [](const auto& s) { return s.outcome == Outcome::NotVerified; });
  if (any_invalid) {
    result.outcome = Outcome::Invalid;
    result.reason = fmt::format("подпись НЕ сошлась — документ изменён после подписания либо подпись подделана: {}", invalid);
    if (any_unverified) result.reason += fmt::format(". Кроме того, часть проверок мы выполнить не умеем: {}", unverified);
  } else if (any_unverified) {
    result.outcome = Outcome::NotVerified;
    result.reason = fmt::format("подпись НЕ проверена целиком, и это наша граница, а не порок документа: {}", unverified);
  } else {
    result.outcome = Outcome::Verified;
    result.reason =
        "подпись сошлась: канонизация, дайджесты и RSA-проверка ключом из вложенного сертификата выполнены; "
        "доверие к сертификату НЕ проверялось";
  }
  return result;
}

}  // namespace opc
