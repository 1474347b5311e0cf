#pragma once
// Package signatures built in tests with libcrypto: fresh keys, self-signed
// certificates with fixed names, serials and validity, and signature parts
// whose SignedInfo and Object are written already in canonical form, so the
// digests and the signature value do not depend on the canonicaliser under
// test. Tests that use this link OpenSSL's libcrypto.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hash/hash.hpp"
#include "platform/text/base64.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::fixtures {

inline constexpr std::string_view kDsig = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr std::string_view kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr std::string_view kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr std::string_view kMdssi = "http://schemas.openxmlformats.org/package/2006/digital-signature";

class TestSigner {
 public:
  static TestSigner rsa(long serial = 0xA1B2) { return TestSigner(EVP_RSA_gen(1024), serial); }
  static TestSigner ec() { return TestSigner(EVP_EC_gen("P-256"), 7); }
  TestSigner(TestSigner&& other) noexcept : key_(other.key_), certificate_(std::move(other.certificate_)) {
    other.key_ = nullptr;
  }
  ~TestSigner() { EVP_PKEY_free(key_); }

  const std::vector<std::uint8_t>& certificate() const { return certificate_; }
  std::string certificate_base64() const { return platform::text::encode_base64(certificate_); }

  // RSASSA-PKCS1-v1_5 with SHA-256 over `bytes`, as base64.
  std::string sign_base64(std::string_view bytes) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_);
    std::size_t length = 0;
    EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::vector<std::uint8_t> signature(length);
    EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    EVP_MD_CTX_free(context);
    signature.resize(length);
    return platform::text::encode_base64(signature);
  }

 private:
  TestSigner(EVP_PKEY* key, long serial) : key_(key) {
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    ASN1_TIME_set_string(X509_getm_notBefore(x), "230115120000Z");
    ASN1_TIME_set_string(X509_getm_notAfter(x), "20510101000000Z");
    X509_NAME* name = X509_get_subject_name(x);
    auto add = [&](const char* field, const char* value) {
      X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value), -1, -1, 0);
    };
    add("C", "RU");
    add("O", "Penlark Test");
    add("CN", "Signer");
    add("emailAddress", "signer@example.test");
    X509_set_issuer_name(x, name);
    X509_set_pubkey(x, key_);
    X509_sign(x, key_, EVP_sha256());
    unsigned char* der = nullptr;
    const int length = i2d_X509(x, &der);
    certificate_.assign(der, der + length);
    OPENSSL_free(der);
    X509_free(x);
  }

  EVP_PKEY* key_;
  std::vector<std::uint8_t> certificate_;
};

inline std::string sha256_base64(std::string_view bytes) {
  const auto digest = platform::hash::hash_with_algorithm(platform::hash::HashAlgorithm::Sha256,
                                                          platform::text::as_bytes(bytes));
  return platform::text::encode_base64(digest);
}

// A manifest reference in canonical form over the given bytes.
inline std::string manifest_reference(std::string_view uri, std::string_view digested_bytes,
                                      std::string_view transforms = {}) {
  std::string out = "<Reference URI=\"" + std::string(uri) + "\">";
  if (!transforms.empty()) out += "<Transforms>" + std::string(transforms) + "</Transforms>";
  out += "<DigestMethod Algorithm=\"" + std::string(kSha256) + "\"></DigestMethod><DigestValue>" +
         sha256_base64(digested_bytes) + "</DigestValue></Reference>";
  return out;
}

struct SignatureXml {
  std::string signed_info;  // canonical
  std::string signature_value;
  std::vector<std::string> certificates;  // base64
  std::string object;  // canonical
  std::string before_signed_info;  // extra markup inside Signature

  std::string xml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Signature xmlns=\"" + std::string(kDsig) +
                      "\" Id=\"idPackageSignature\">" + before_signed_info + signed_info + "<SignatureValue>" +
                      signature_value + "</SignatureValue><KeyInfo><X509Data>";
    for (const std::string& certificate : certificates) out += "<X509Certificate>" + certificate + "</X509Certificate>";
    return out + "</X509Data></KeyInfo>" + object + "</Signature>";
  }
};

// A package signature over the given manifest references: an Object holding
// the manifest and a signing time, referenced from SignedInfo, signed by
// `signer` and carrying its certificate.
inline SignatureXml sign_manifest(const TestSigner& signer, std::string_view references,
                                  std::string_view signing_time = "2026-12-01T09:00:00Z") {
  SignatureXml signature;
  signature.object = "<Object xmlns=\"" + std::string(kDsig) + "\" Id=\"idPackageObject\"><Manifest>" +
                     std::string(references) +
                     "</Manifest><SignatureProperties><SignatureProperty Id=\"idSignatureTime\" "
                     "Target=\"#idPackageSignature\"><mdssi:SignatureTime xmlns:mdssi=\"" + std::string(kMdssi) +
                     "\"><mdssi:Format>YYYY-MM-DDThh:mm:ssTZD</mdssi:Format><mdssi:Value>" +
                     std::string(signing_time) +
                     "</mdssi:Value></mdssi:SignatureTime></SignatureProperty></SignatureProperties></Object>";
  signature.signed_info = "<SignedInfo xmlns=\"" + std::string(kDsig) + "\"><CanonicalizationMethod Algorithm=\"" +
                          std::string(kC14n) + "\"></CanonicalizationMethod><SignatureMethod Algorithm=\"" +
                          std::string(kRsaSha256) +
                          "\"></SignatureMethod><Reference Type=\"http://www.w3.org/2000/09/xmldsig#Object\" "
                          "URI=\"#idPackageObject\"><Transforms><Transform Algorithm=\"" + std::string(kC14n) +
                          "\"></Transform></Transforms><DigestMethod Algorithm=\"" + std::string(kSha256) +
                          "\"></DigestMethod><DigestValue>" + sha256_base64(signature.object) +
                          "</DigestValue></Reference></SignedInfo>";
  signature.signature_value = signer.sign_base64(signature.signed_info);
  signature.certificates.push_back(signer.certificate_base64());
  return signature;
}

// Replaces the first `from` in SignedInfo and signs it again.
inline void edit_signed_info(SignatureXml& signature, const TestSigner& signer, std::string_view from,
                             std::string_view to) {
  const auto at = signature.signed_info.find(from);
  if (at == std::string::npos) std::abort();
  signature.signed_info.replace(at, from.size(), to);
  signature.signature_value = signer.sign_base64(signature.signed_info);
}

}  // namespace penlark::fixtures
