#include "opc/signatures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "opc/package_parts.hpp"
#include "opc/part_names.hpp"

#include "penlark-testing/signature_fixture.hpp"
#include "platform/json/record.hpp"

namespace opc {
namespace {

namespace fixtures = penlark::fixtures;
using fixtures::SignatureXml;
using fixtures::TestSigner;
using Outcome = SignatureCheckOutcome;

constexpr std::string_view kDocument = "<w:document xmlns:w=\"urn:w\"><w:body/></w:document>";
constexpr std::string_view kPicture = "\x89PNG picture bytes";
constexpr std::string_view kRootRels =
    "<?xml version=\"1.0\"?>\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
    "digital-signature/origin\" Target=\"_xmlsignatures/origin.sigs\"/></Relationships>";
// The canonical form of the root relationships after selecting rId1.
constexpr std::string_view kSelectedRootRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"word/document.xml\" TargetMode=\"Internal\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\"></Relationship>"
    "</Relationships>";
constexpr std::string_view kRelationshipTransform =
    "<Transform Algorithm=\"http://schemas.openxmlformats.org/package/2006/RelationshipTransform\">"
    "<mdssi:RelationshipReference xmlns:mdssi=\"http://schemas.openxmlformats.org/package/2006/digital-signature\" "
    "SourceId=\"rId1\"></mdssi:RelationshipReference></Transform>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform>";

std::string standard_references() {
  return fixtures::manifest_reference(
             "/word/document.xml?ContentType=application/vnd.openxmlformats-officedocument.wordprocessingml.document."
             "main+xml",
             kDocument) +
         fixtures::manifest_reference("/word/media/a%20b.png?ContentType=image/png", kPicture) +
         fixtures::manifest_reference("/_rels/.rels?ContentType=application/vnd.openxmlformats-package.relationships+xml",
                                      kSelectedRootRels, kRelationshipTransform);
}

std::vector<PackagePartEntry> package_with(std::string_view signature, std::string_view document = kDocument) {
  auto part = [](std::string name, std::string_view bytes) {
    return PackagePartEntry{std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  };
  return {part("_rels/.rels", kRootRels), part("word/document.xml", document), part("word/media/a b.png", kPicture),
          part("_xmlsignatures/origin.sigs", ""), part("_xmlsignatures/sig1.xml", signature)};
}

SignatureVerification verify(const std::string& signature, std::string_view document = kDocument) {
  const auto parts = package_with(signature, document);
  return verify_signature_part("_xmlsignatures/sig1.xml", signature, parts);
}

TEST(SignatureVerification, AValidSignatureVerifiesEveryStep) {
  const TestSigner signer = TestSigner::rsa();
  const SignatureXml signature = fixtures::sign_manifest(signer, standard_references());
  const SignatureVerification result = verify(signature.xml());
  EXPECT_EQ(result.outcome, Outcome::Verified) << result.reason;
  EXPECT_FALSE(result.certificate_trust_checked);
  EXPECT_EQ(result.reason,
            "подпись сошлась: канонизация, дайджесты и RSA-проверка ключом из вложенного сертификата выполнены; "
            "доверие к сертификату НЕ проверялось");
  ASSERT_EQ(result.steps.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SignedInfo", fmt::format("RSA-проверка над канонизованным SignedInfo сошлась ({} байт канонической формы)",
                                 signature.signed_info.size())},
      {"#idPackageObject", fmt::format("дайджест сошёлся (канонизованный объект, {} байт)", signature.object.size())},
      {"word/document.xml", fmt::format("дайджест сошёлся (байты части пакета, {} байт)", kDocument.size())},
      {"word/media/a b.png", fmt::format("дайджест сошёлся (байты части пакета, {} байт)", kPicture.size())},
      {"_rels/.rels", fmt::format("дайджест сошёлся (связи после RelationshipTransform, отобрано 1, {} байт)",
                                  kSelectedRootRels.size())},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(result.steps[i].outcome, Outcome::Verified);
    EXPECT_EQ(result.steps[i].target, expected[i].first);
    EXPECT_EQ(result.steps[i].reason, expected[i].second);
  }
  EXPECT_EQ(result.steps[0].kind, "signature_value");
  EXPECT_EQ(result.steps[0].algorithm, std::string(fixtures::kRsaSha256));
  EXPECT_EQ(result.steps[1].kind, "signed_info_reference");
  EXPECT_EQ(result.steps[2].kind, "manifest_reference");
  EXPECT_EQ(result.steps[2].algorithm, std::string(fixtures::kSha256));
}

TEST(SignatureVerification, EachWayASignatureCanFail) {
  const TestSigner signer = TestSigner::rsa();
  const TestSigner other = TestSigner::rsa(5);
  const TestSigner ec = TestSigner::ec();
  struct Case {
    const char* name;
    std::function<std::string()> make;
    Outcome outcome;
    std::string reason;  // the verdict's reason, or its start when it ends with "…"
    std::string_view document = kDocument;
  };
  const std::string signed_document_changed_reason =
      "подпись НЕ сошлась — документ изменён после подписания либо подпись подделана: дайджест НЕ сошёлся (байты части "
      "пакета): в подписи ";
  const std::vector<Case> cases = {
      {"a changed signed part", [&] { return fixtures::sign_manifest(signer, standard_references()).xml(); },
       Outcome::Invalid, signed_document_changed_reason + "…", "<w:document xmlns:w=\"urn:w\"><w:body></w:body></w:document>"},
      {"a changed SignedInfo",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         s.signed_info.insert(s.signed_info.find("<SignatureMethod"), " ");
         return s.xml();
       },
       Outcome::Invalid,
       "подпись НЕ сошлась — документ изменён после подписания либо подпись подделана: RSA-проверка не сошлась ни с "
       "одним вложенным сертификатом: SignedInfo изменён либо подписан другим ключом"},
      {"signed with another key",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         s.certificates = {other.certificate_base64()};
         return s.xml();
       },
       Outcome::Invalid,
       "подпись НЕ сошлась — документ изменён после подписания либо подпись подделана: RSA-проверка не сошлась ни с "
       "одним вложенным сертификатом: SignedInfo изменён либо подписан другим ключом"},
      {"an EC certificate before the signing one",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         s.certificates.insert(s.certificates.begin(), ec.certificate_base64());
         return s.xml();
       },
       Outcome::Verified, "подпись сошлась: …"},
      {"only EC certificates",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         s.certificates = {ec.certificate_base64(), ec.certificate_base64()};
         return s.xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: ключ сертификата не RSA — проверить этой "
       "реализацией не умею"},
      {"no certificate",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         s.certificates = {"!!"};
         return s.xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: в подписи нет вложенного сертификата "
       "X.509 — открытый ключ взять неоткуда"},
      {"a document type declaration",
       [&] { return "<!DOCTYPE x>" + fixtures::sign_manifest(signer, standard_references()).xml().substr(38); },
       Outcome::NotVerified, "файл подписи не разбирается как XML — проверить нечего"},
      {"SignedInfo in a foreign namespace",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         s.signed_info.replace(s.signed_info.find(fixtures::kDsig), fixtures::kDsig.size(), "urn:foreign");
         return s.xml();
       },
       Outcome::NotVerified, "в подписи нет элемента SignedInfo — проверить нечего"},
      {"no CanonicalizationMethod: Canonical XML 1.0",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         const std::string element = "<CanonicalizationMethod Algorithm=\"" + std::string(fixtures::kC14n) +
                                     "\"></CanonicalizationMethod>";
         fixtures::edit_signed_info(s, signer, element, "");
         return s.xml();
       },
       Outcome::Verified, "подпись сошлась: …"},
      {"an unknown canonicalisation",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         fixtures::edit_signed_info(s, signer, "REC-xml-c14n-20010315\"></Canon", "REC-xml-c14n-20010316\"></Canon");
         return s.xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: не умею проверить этой канонизацией: "
       "http://www.w3.org/TR/2001/REC-xml-c14n-20010316"},
      {"an enveloped-signature transform",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         fixtures::edit_signed_info(s, signer, "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\">",
                                    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\">");
         return s.xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: transform не реализован: "
       "http://www.w3.org/2000/09/xmldsig#enveloped-signature"},
      {"an external SignedInfo reference",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         fixtures::edit_signed_info(s, signer, "URI=\"#idPackageObject\"", "URI=\"http://x/\"");
         return s.xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: внешние ссылки подписи не разрешаются: "
       "http://x/"},
      {"an identifier that names nothing",
       [&] {
         auto s = fixtures::sign_manifest(signer, standard_references());
         fixtures::edit_signed_info(s, signer, "URI=\"#idPackageObject\"", "URI=\"#nothing\"");
         return s.xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: ссылку #nothing не удалось разрешить в "
       "файле подписи — дайджест не считался"},
      {"a part the package lacks",
       [&] { return fixtures::sign_manifest(signer, fixtures::manifest_reference("/word/missing.xml", "x")).xml(); },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: часть, накрытая подписью, в пакете не "
       "найдена — её дайджест не считался"},
      {"RelationshipTransform after another transform",
       [&] {
         const std::string transforms = "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\">"
                                        "</Transform>" + std::string(kRelationshipTransform);
         return fixtures::sign_manifest(signer, fixtures::manifest_reference("/_rels/.rels", "x", transforms)).xml();
       },
       Outcome::NotVerified,
       "подпись НЕ проверена целиком, и это наша граница, а не порок документа: RelationshipTransform стоит в цепочке не "
       "первым — такого порядка не умею"},
      {"one invalid digest and one unsupported transform",
       [&] {
         const std::string refs =
             fixtures::manifest_reference("/word/document.xml", "other bytes") +
             fixtures::manifest_reference("/word/document.xml", kDocument,
                                          "<Transform Algorithm=\"urn:unknown\"></Transform>");
         return fixtures::sign_manifest(signer, refs).xml();
       },
       Outcome::Invalid,
       "подпись НЕ сошлась — документ изменён после подписания либо подпись подделана: дайджест НЕ сошёлся (байты части "
       "пакета): в подписи …"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SignatureVerification result = verify(c.make(), c.document);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.reason.ends_with("…")) {
      EXPECT_THAT(result.reason, testing::StartsWith(c.reason.substr(0, c.reason.size() - 3)));
    } else {
      EXPECT_EQ(result.reason, c.reason);
    }
  }
}

TEST(SignatureVerification, InvalidReasonsComeFirstThenWhatCouldNotBeChecked) {
  const TestSigner signer = TestSigner::rsa();
  const std::string refs =
      fixtures::manifest_reference("/word/document.xml", "other bytes") +
      fixtures::manifest_reference("/word/document.xml", kDocument, "<Transform Algorithm=\"urn:unknown\"></Transform>");
  const SignatureVerification result = verify(fixtures::sign_manifest(signer, refs).xml());
  ASSERT_EQ(result.steps.size(), 4u);
  EXPECT_EQ(result.steps[2].outcome, Outcome::Invalid);
  EXPECT_EQ(result.steps[3].reason, "transform не реализован: urn:unknown");
  EXPECT_THAT(result.reason, testing::EndsWith(". Кроме того, часть проверок мы выполнить не умеем: transform не "
                                               "реализован: urn:unknown"));
  EXPECT_THAT(result.steps[2].reason, testing::MatchesRegex(".*в подписи [0-9a-f]{64}, посчитано [0-9a-f]{64}"));
}

TEST(SignatureVerification, StepsAndResultsHaveTheirJsonForms) {
  SignatureVerification result;
  result.part_name = "_xmlsignatures/sig1.xml";
  result.reason = "r";
  result.steps.push_back({"signature_value", "SignedInfo", std::nullopt, Outcome::NotVerified, "x"});
  EXPECT_EQ(platform::json::write_compact(result),
            "{\"part_name\":\"_xmlsignatures/sig1.xml\",\"outcome\":\"not_verified\",\"reason\":\"r\","
            "\"certificate_trust_checked\":false,\"steps\":[{\"kind\":\"signature_value\",\"target\":\"SignedInfo\","
            "\"algorithm\":null,\"outcome\":\"not_verified\",\"reason\":\"x\"}]}");
}

TEST(SignatureInspection, ListsSignaturePartsWithWhatTheyDeclare) {
  const TestSigner signer = TestSigner::rsa();
  auto signature = fixtures::sign_manifest(
      signer, standard_references() + fixtures::manifest_reference("/word/document.xml?x=1", kDocument),
      "  2026-12-01T09:00:00Z\n");
  signature.object.insert(signature.object.find("</Object>"),
                          "<SignatureTime><Value>second</Value></SignatureTime>");
  // The object changed: its digest in SignedInfo with it.
  fixtures::edit_signed_info(signature, signer, signature.signed_info.substr(signature.signed_info.find("<DigestValue>")),
                             "<DigestValue>" + fixtures::sha256_base64(signature.object) +
                                 "</DigestValue></Reference></SignedInfo>");
  auto parts = package_with(signature.xml());
  auto add = [&](std::string name, std::string_view bytes) {
    parts.push_back({std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  };
  add("_xmlsignatures/_rels/origin.sigs.rels", "<Relationships/>");
  add("_xmlsignatures/sig0.xml", "<!DOCTYPE x><Signature/>");
  add("_xmlsignatures/sig-bytes.xml", "\xFF\xFE");

  const auto records = inspect_signature_parts(parts);
  ASSERT_EQ(records.size(), 1u);
  const SignaturePartInspection& record = records[0];
  EXPECT_EQ(record.part_name, "_xmlsignatures/sig1.xml");
  EXPECT_EQ(record.signature_method, std::string(fixtures::kRsaSha256));
  EXPECT_EQ(record.canonicalization_method, std::string(fixtures::kC14n));
  EXPECT_EQ(record.digest_methods, std::vector<std::string>{std::string(fixtures::kSha256)});
  EXPECT_EQ(record.covered_parts, (std::vector<std::string>{"/_rels/.rels", "/word/document.xml",
                                                           "/word/media/a%20b.png"}));
  EXPECT_EQ(record.covered_part_count, 3u);
  EXPECT_EQ(record.signing_time, "2026-12-01T09:00:00Z");
  EXPECT_EQ(record.signer_subject, "C=RU, O=Penlark Test, CN=Signer, E=signer@example.test");
  EXPECT_EQ(record.signer_issuer, record.signer_subject);
  EXPECT_EQ(record.certificate_serial_hex, "00A1B2");
  EXPECT_EQ(record.certificate_not_before, "2023-01-15T12:00:00Z");
  EXPECT_EQ(record.certificate_not_after, "2051-01-01T00:00:00Z");
  EXPECT_EQ(record.certificate_sha256, platform::hash::sha256_hex(signer.certificate()));
  EXPECT_TRUE(record.cryptographically_verified) << record.verification_status;
  EXPECT_EQ(record.verification_status, record.verification.reason);
}

TEST(SignatureInspection, InspectionAndVerificationDisagreeOnForeignNamespaces) {
  const TestSigner signer = TestSigner::rsa();
  auto signature = fixtures::sign_manifest(signer, standard_references());
  // A broken first certificate hides the certificate fields; the second still verifies.
  signature.certificates.insert(signature.certificates.begin(), "not base64!");
  std::string xml = signature.xml();
  auto parts = package_with(xml);
  auto records = inspect_signature_parts(parts);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].cryptographically_verified);
  EXPECT_EQ(records[0].certificate_sha256, std::nullopt);
  EXPECT_EQ(records[0].signer_subject, std::nullopt);

  // Everything moved to another namespace: inspection still reads the
  // declarations by local name, verification finds no SignedInfo.
  for (std::size_t at; (at = xml.find(fixtures::kDsig)) != std::string::npos;) {
    xml.replace(at, fixtures::kDsig.size(), "urn:foreign");
  }
  parts = package_with(xml);
  records = inspect_signature_parts(parts);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].signature_method, std::string(fixtures::kRsaSha256));
  EXPECT_EQ(records[0].covered_part_count, 3u);
  EXPECT_FALSE(records[0].cryptographically_verified);
  EXPECT_EQ(records[0].verification_status, "в подписи нет элемента SignedInfo — проверить нечего");
  EXPECT_TRUE(records[0].verification.steps.empty());
}

TEST(SignatureInspection, NoSignaturePartsGiveAnEmptyList) {
  const std::vector<PackagePartEntry> parts{{"word/document.xml", {'<', 'a', '/', '>'}}};
  EXPECT_TRUE(inspect_signature_parts(parts).empty());
  EXPECT_FALSE(is_signature_part_name("_xmlsignatures/origin.sigs"));
  EXPECT_FALSE(is_signature_part_name("_XMLSIGNATURES/sig1.xml"));
  EXPECT_TRUE(is_signature_part_name("_xmlsignatures/a.xml"));
}

std::vector<PackagePartEntry> read_signed_sample() {
  std::ifstream in(std::string(PENLARK_TESTDATA_DIR) + "/protected/signed.docx", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto parts = read_package_parts_bounded(bytes, UnpackLimits{});
  if (!parts) return {};
  return std::move(*parts);
}

TEST(SignatureVerification, VerifiesASignatureOfAnotherSigner) {
  auto parts = read_signed_sample();
  ASSERT_FALSE(parts.empty());
  auto records = inspect_signature_parts(parts);
  ASSERT_EQ(records.size(), 1u);
  const auto& verification = records[0].verification;
  EXPECT_EQ(verification.outcome, Outcome::Verified) << verification.reason;
  ASSERT_EQ(verification.steps.size(), 7u);
  EXPECT_EQ(verification.steps.back().target, "_rels/.rels");
  EXPECT_EQ(records[0].signer_subject, "C=RU, O=Penlark Test, CN=Sample Signer");
  EXPECT_EQ(records[0].signing_time, "2026-12-01T09:00:00Z");

  // A changed covered part fails its own digest step and the verdict.
  PackagePartEntry* styles = const_cast<PackagePartEntry*>(find_part_by_name(parts, "word/styles.xml"));
  ASSERT_NE(styles, nullptr);
  styles->bytes.push_back(' ');
  records = inspect_signature_parts(parts);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].verification.outcome, Outcome::Invalid);
  int invalid = 0;
  for (const auto& step : records[0].verification.steps) invalid += step.outcome == Outcome::Invalid;
  EXPECT_EQ(invalid, 1);
  EXPECT_EQ(records[0].verification.steps[0].outcome, Outcome::Verified);
}

}  // namespace
}  // namespace opc
