#include "certificate_der.hpp"

#include <gtest/gtest.h>

#include "penlark-testing/signature_fixture.hpp"

namespace opc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A DER element with a short-form length.
Bytes tlv(std::uint8_t tag, const Bytes& content) {
  Bytes out{tag, static_cast<std::uint8_t>(content.size())};
  out.insert(out.end(), content.begin(), content.end());
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(CertificateDer, SplitStopsAtTheFirstBrokenElement) {
  struct Case {
    const char* name;
    Bytes input;
    std::size_t elements;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"two short elements and a stray byte", {0x02, 0x01, 0x05, 0x04, 0x00, 0x30}, 2},
      {"long form, one length octet", cat({{0x04, 0x81, 0x02, 0xAA, 0xBB}}), 1},
      {"indefinite length", {0x02, 0x01, 0x05, 0x30, 0x80, 0x00, 0x00}, 1},
      {"five length octets", {0x30, 0x85, 0, 0, 0, 0, 1, 0}, 0},
      {"length past the end drops the rest", {0x02, 0x01, 0x05, 0x04, 0x06, 0x01, 0x02, 0x02, 0x01, 0x07}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split_der_elements(c.input).size(), c.elements);
  }
}

TEST(CertificateDer, TbsFieldPositionsFollowTheVersionField) {
  const Bytes key_info = tlv(0x30, cat({tlv(0x30, tlv(0x06, {0x2A, 0x03})), tlv(0x03, {0x00, 0x11, 0x22})}));
  const Bytes fields = cat({tlv(0x02, {0x01}), tlv(0x30, {}), tlv(0x30, {}), tlv(0x30, {}), tlv(0x30, {}), key_info});
  for (const bool versioned : {false, true}) {
    SCOPED_TRACE(versioned);
    const Bytes tbs = versioned ? cat({tlv(0xA0, tlv(0x02, {0x02})), fields}) : fields;
    const Bytes certificate = tlv(0x30, tlv(0x30, tbs));
    auto key = certificate_public_key(certificate);
    ASSERT_TRUE(key);
    EXPECT_EQ(Bytes(key->algorithm_oid.begin(), key->algorithm_oid.end()), (Bytes{0x2A, 0x03}));
    EXPECT_EQ(Bytes(key->key.begin(), key->key.end()), (Bytes{0x11, 0x22}));
  }
  const Bytes without_key_info = tlv(0x30, tlv(0x30, Bytes(fields.begin(), fields.end() - key_info.size())));
  EXPECT_FALSE(certificate_public_key(without_key_info));
  for (const Bytes& bad_key : {tlv(0x30, cat({tlv(0x30, tlv(0x06, {0x2A})), tlv(0x03, {})})),
                               tlv(0x30, cat({tlv(0x30, tlv(0x06, {0x2A})), tlv(0x04, {0x00, 0x01})}))}) {
    const Bytes tbs = cat({tlv(0x02, {0x01}), tlv(0x30, {}), tlv(0x30, {}), tlv(0x30, {}), tlv(0x30, {}), bad_key});
    EXPECT_FALSE(certificate_public_key(tlv(0x30, tlv(0x30, tbs))));
  }
}

TEST(CertificateDer, NamesInCertificateOrder) {
  auto entry = [](Bytes oid, std::string_view value) {
    return tlv(0x31, tlv(0x30, cat({tlv(0x06, oid), tlv(0x0C, Bytes(value.begin(), value.end()))})));
  };
  const Bytes name = cat({entry({0x55, 0x04, 0x06}, "RU"), entry({0x55, 0x04, 0x0A}, "Org, Inc"),
                          entry({0x55, 0x04, 0x03}, "Name"),
                          entry({0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x01}, "a@b"),
                          entry({0x55, 0x04, 0x04}, "Surname"), entry({0x55, 0x04, 0x03}, "\xFF")});
  EXPECT_EQ(format_certificate_name(name), "C=RU, O=Org, Inc, CN=Name, E=a@b, OID=Surname, CN=\xEF\xBF\xBD");
  EXPECT_EQ(format_certificate_name({}), std::nullopt);
}

TEST(CertificateDer, Times) {
  struct Case {
    std::uint8_t tag;
    std::string_view text;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0x17, "500101000000Z", "1950-01-01T00:00:00Z"},
           {0x17, "491231235959Z", "2049-12-31T23:59:59Z"},
           {0x17, "2301151200Z", std::nullopt},
           {0x18, "20230115120000.123Z", "2023-01-15T12:00:00Z"},
           {0x18, "20230115120000+0300", "2023-01-15T12:00:00Z"},
           {0x04, "20230115120000Z", std::nullopt},
           {0x17, "x00101000000Z", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    const Bytes content(c.text.begin(), c.text.end());
    EXPECT_EQ(format_certificate_time({c.tag, content}), c.expected);
  }
}

TEST(CertificateDer, ReadsACertificateOfLibcrypto) {
  const auto signer = penlark::fixtures::TestSigner::rsa();
  const auto tbs = tbs_certificate_content(signer.certificate());
  ASSERT_TRUE(tbs);
  const TbsFields fields = split_tbs_certificate(*tbs);
  EXPECT_EQ(fields.v, 1u);
  ASSERT_NE(fields.at(TbsFields::kSubject), nullptr);
  EXPECT_EQ(format_certificate_name(fields.at(TbsFields::kSubject)->content),
            "C=RU, O=Penlark Test, CN=Signer, E=signer@example.test");
  const auto times = split_der_elements(fields.at(TbsFields::kValidity)->content);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(format_certificate_time(times[0]), "2023-01-15T12:00:00Z");
  EXPECT_EQ(format_certificate_time(times[1]), "2051-01-01T00:00:00Z");
}

}  // namespace
}  // namespace opc
