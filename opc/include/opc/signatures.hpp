#pragma once
// XML digital signatures of a package (parts under "_xmlsignatures/"):
// verification, as far as the engine can check a signature alone, and the
// inspection report that lists every signature with what it declares.
//
// Verification canonicalises SignedInfo, checks SignatureValue with RSA
// against the public key of a certificate embedded in the signature, and
// recomputes the digests of the references of SignedInfo and of every
// Manifest from the covered parts. Trust in the certificate (chain, validity
// period, revocation, usage) is never checked. Neither operation fails:
// problems are step outcomes and reasons, in Russian.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "platform/json/record.hpp"

namespace opc {

enum class SignatureCheckOutcome : std::uint8_t { Verified, Invalid, NotVerified };

struct SignatureVerificationStep {
  std::string kind;  // "signature_value", "signed_info_reference" or "manifest_reference"
  std::string target;
  std::optional<std::string> algorithm;  // as written in the signature
  SignatureCheckOutcome outcome = SignatureCheckOutcome::NotVerified;
  std::string reason;
};

struct SignatureVerification {
  std::string part_name;
  SignatureCheckOutcome outcome = SignatureCheckOutcome::NotVerified;
  std::string reason;
  bool certificate_trust_checked = false;  // always false
  std::vector<SignatureVerificationStep> steps;
};

// Verifies one signature part (its name and UTF-8 text) against the parts of
// its package, which are looked up by name without regard to ASCII case.
SignatureVerification verify_signature_part(std::string_view part_name, std::string_view content,
                                            std::span<const PackagePartEntry> parts);

// One signature part as the protection report lists it.
struct SignaturePartInspection {
  std::string part_name;
  std::optional<std::string> signature_method;
  std::optional<std::string> canonicalization_method;
  std::vector<std::string> digest_methods;  // sorted, without repeats
  std::uint64_t covered_part_count = 0;
  std::vector<std::string> covered_parts;  // manifest reference URIs before "?", sorted, without repeats
  std::optional<std::string> signing_time;
  std::optional<std::string> signer_subject;
  std::optional<std::string> signer_issuer;
  std::optional<std::string> certificate_serial_hex;
  std::optional<std::string> certificate_not_before;
  std::optional<std::string> certificate_not_after;
  std::optional<std::string> certificate_sha256;
  bool cryptographically_verified = false;
  std::string verification_status;
  SignatureVerification verification;
};
using PackageSignatureSummary = SignaturePartInspection;

// True for "_xmlsignatures/….xml" (exact bytes, at least 15 of them).
bool is_signature_part_name(std::string_view name);

// Every signature part of the package that is UTF-8 XML, sorted by name.
// Elements are read by local name only, whatever their namespace, while the
// verification inside accepts only the XML-DSig namespace or none: on a
// signature in foreign namespaces the two disagree, and both are reported.
std::vector<SignaturePartInspection> inspect_signature_parts(std::span<const PackagePartEntry> parts);

}  // namespace opc

namespace platform::json {

template <>
struct EnumTraits<opc::SignatureCheckOutcome> {
  static constexpr std::string_view names[] = {"verified", "invalid", "not_verified"};
};

template <>
struct RecordTraits<opc::SignatureVerificationStep> {
  using T = opc::SignatureVerificationStep;
  static constexpr std::string_view name = "SignatureVerificationStep";
  static constexpr auto fields = Fields{field("kind", &T::kind), field("target", &T::target),
                                            field("algorithm", &T::algorithm, Absent::Null),
                                            field("outcome", &T::outcome), field("reason", &T::reason)};
};

template <>
struct RecordTraits<opc::SignatureVerification> {
  using T = opc::SignatureVerification;
  static constexpr std::string_view name = "SignatureVerification";
  static constexpr auto fields =
      Fields{field("part_name", &T::part_name), field("outcome", &T::outcome), field("reason", &T::reason),
                 field("certificate_trust_checked", &T::certificate_trust_checked), field("steps", &T::steps)};
};

template <>
struct RecordTraits<opc::SignaturePartInspection> {
  using T = opc::SignaturePartInspection;
  static constexpr std::string_view name = "SignaturePartInspection";
  static constexpr auto fields = Fields{
      field("part_name", &T::part_name),
      field("signature_method", &T::signature_method, Absent::Null),
      field("canonicalization_method", &T::canonicalization_method, Absent::Null),
      field("digest_methods", &T::digest_methods),
      field("covered_part_count", &T::covered_part_count),
      field("covered_parts", &T::covered_parts),
      field("signing_time", &T::signing_time, Absent::Null),
      field("signer_subject", &T::signer_subject, Absent::Null),
      field("signer_issuer", &T::signer_issuer, Absent::Null),
      field("certificate_serial_hex", &T::certificate_serial_hex, Absent::Null),
      field("certificate_not_before", &T::certificate_not_before, Absent::Null),
      field("certificate_not_after", &T::certificate_not_after, Absent::Null),
      field("certificate_sha256", &T::certificate_sha256, Absent::Null),
      field("cryptographically_verified", &T::cryptographically_verified),
      field("verification_status", &T::verification_status),
      field("verification", &T::verification)};
};

}  // namespace platform::json
