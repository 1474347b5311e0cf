#pragma once
// The few DER structures of an X.509 certificate that signature checks and
// reports need, read with a flat element splitter: the TBSCertificate, the
// subject public key, names and validity times. Nothing here validates a
// certificate, and nothing fails: malformed input gives fewer elements or
// no value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace opc {

struct DerElement {
  std::uint8_t tag = 0;  // the identifier octet as stored
  std::span<const std::uint8_t> content;
};

// The elements one after another, stopping at the first element that breaks
// a rule (indefinite or over-long length, content past the end).
std::vector<DerElement> split_der_elements(std::span<const std::uint8_t> bytes);

// The content of the TBSCertificate of a certificate.
std::optional<std::span<const std::uint8_t>> tbs_certificate_content(std::span<const std::uint8_t> certificate);

// Index of a field in the split TBSCertificate: `v` is 1 when the version
// field is there, else 0.
struct TbsFields {
  std::vector<DerElement> elements;
  std::size_t v = 0;
  const DerElement* at(std::size_t field) const {
    return v + field < elements.size() ? &elements[v + field] : nullptr;
  }
  static constexpr std::size_t kSerial = 0, kSignature = 1, kIssuer = 2, kValidity = 3, kSubject = 4,
                               kSubjectPublicKeyInfo = 5;
};
TbsFields split_tbs_certificate(std::span<const std::uint8_t> tbs_content);

struct CertificatePublicKey {
  std::span<const std::uint8_t> algorithm_oid;  // content octets
  std::span<const std::uint8_t> key;            // BIT STRING content without the unused-bits octet
};
std::optional<CertificatePublicKey> certificate_public_key(std::span<const std::uint8_t> certificate);

// "C=…, O=…, CN=…"; none for a name without entries.
std::optional<std::string> format_certificate_name(std::span<const std::uint8_t> rdn_sequence);

// "YYYY-MM-DDThh:mm:ssZ" from a UTCTime or GeneralizedTime.
std::optional<std::string> format_certificate_time(const DerElement& element);

}  // namespace opc
