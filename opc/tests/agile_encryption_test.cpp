#include "opc/agile_encryption.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "penlark-testing/encrypted_package_fixture.hpp"

namespace opc {
namespace {

namespace fixtures = penlark::fixtures;
using fixtures::AgileFixture;
using fixtures::AgileOptions;
using fixtures::agile_encrypt;
using Kind = AgileDecryptError::Kind;
using platform::hash::HashAlgorithm;
using Bytes = std::vector<std::uint8_t>;

Bytes sample(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  return bytes;
}

constexpr std::string_view kPassword = "correct horse";

TEST(AgileEncryption, DecryptsWithTheRightPassword) {
  struct Case {
    const char* name;
    AgileOptions options;
    std::size_t size;
  };
  const Case cases[] = {
      {"SHA-512, AES-256, integrity", {}, 10000},
      {"exactly one segment", {}, 4096},
      {"empty package", {}, 0},
      {"SHA-1, AES-128", {.hash_name = "SHA1", .hash = HashAlgorithm::Sha1, .key_bits = 128}, 5000},
      {"SHA-256, AES-192, no integrity",
       {.hash_name = "SHA256", .hash = HashAlgorithm::Sha256, .key_bits = 192, .integrity = false},
       777},
      {"SHA-384", {.hash_name = "SHA384", .hash = HashAlgorithm::Sha384}, 300},
      {"no spinning", {.spin_count = 0}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes plain = sample(c.size);
    const AgileFixture fixture = agile_encrypt(plain, kPassword, c.options);
    auto decrypted = decrypt_agile_encrypted_package(fixture.container(), kPassword);
    ASSERT_TRUE(decrypted) << decrypted.error().describe();
    EXPECT_EQ(*decrypted, plain);
  }
}

TEST(AgileEncryption, ReportsEachFailureOfTheDescriptorAndStreams) {
  struct Case {
    const char* name;
    std::function<void(AgileFixture&)> bend;
    Kind kind;
    std::string message;
    AgileOptions options = {};
  };
  const std::vector<Case> cases = {
      {"version 3.2", [](AgileFixture& f) { f.version_major = 3, f.version_minor = 2; }, Kind::Unsupported,
       "EncryptionInfo version 3.2 (only agile 4.4 is supported)"},
      {"MD5", [](AgileFixture& f) { f.replace("hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"MD5\""); },
       Kind::Unsupported, "hash MD5"},
      {"DES", [](AgileFixture& f) { f.replace("cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"DES\""); },
       Kind::Unsupported, "cipher DES"},
      {"ECB", [](AgileFixture& f) { f.replace("ChainingModeCBC", "ChainingModeECB"); }, Kind::Unsupported,
       "chaining ChainingModeECB"},
      {"no cipher", [](AgileFixture& f) { f.replace("cipherAlgorithm=\"AES\"", ""); }, Kind::Malformed,
       "missing attribute cipherAlgorithm"},
      {"no salt", [](AgileFixture& f) { f.replace("saltValue=", "saltValueX="); }, Kind::Malformed,
       "missing attribute saltValue"},
      {"salt with white space", [](AgileFixture& f) { f.replace("saltValue=\"", "saltValue=\" "); }, Kind::Malformed,
       "base64: invalid length 25 (padding 2)"},
      {"negative spin count", [](AgileFixture& f) { f.replace("spinCount=\"1000\"", "spinCount=\"-1\""); },
       Kind::Malformed, "bad spinCount"},
      {"spin count past the format's limit",
       [](AgileFixture& f) { f.replace("spinCount=\"1000\"", "spinCount=\"10000001\""); }, Kind::Malformed,
       "bad spinCount"},
      {"huge spin count", [](AgileFixture& f) { f.replace("spinCount=\"1000\"", "spinCount=\"4294967295\""); },
       Kind::Malformed, "bad spinCount"},
      {"no spin count", [](AgileFixture& f) { f.replace("spinCount=\"1000\"", ""); }, Kind::Malformed,
       "missing attribute spinCount"},
      {"bad block size", [](AgileFixture& f) { f.replace("blockSize=\"16\"", "blockSize=\"x16\""); },
       Kind::Malformed, "bad blockSize"},
      {"huge key size",
       [](AgileFixture& f) {
         f.replace("keyBits=\"256\"", "keyBits=\"256\"");  // keyData keeps 256
         const auto at = f.descriptor.find("keyBits=\"256\"", f.descriptor.find("encryptedKey"));
         f.descriptor.replace(at, 13, "keyBits=\"18446744073709551615\"");
       },
       Kind::Unsupported, "AES key of 2305843009213693951 bytes"},
      {"huge block size",
       [](AgileFixture& f) {
         const auto at = f.descriptor.find("blockSize=\"16\"", f.descriptor.find("encryptedKey"));
         f.descriptor.replace(at, 14, "blockSize=\"99999999999\"");
       },
       Kind::Malformed, "bad key/iv length"},
      {"no keyData", [](AgileFixture& f) { f.replace("<keyData ", "<keyDatum "); }, Kind::Malformed, "no keyData"},
      {"no encryptedKey", [](AgileFixture& f) { f.replace("p:encryptedKey", "p:encryptedKex"); }, Kind::Malformed,
       "no encryptedKey"},
      {"wrong password", [](AgileFixture&) {}, Kind::WrongPassword, ""},
      {"damaged ciphertext under integrity", [](AgileFixture& f) { f.encrypted_package[100] ^= 1; },
       Kind::IntegrityFailed, ""},
      {"changed size prefix under integrity", [](AgileFixture& f) { f.encrypted_package[0] ^= 1; },
       Kind::IntegrityFailed, ""},
      {"truncated stream under integrity", [](AgileFixture& f) { f.encrypted_package.resize(5); },
       Kind::IntegrityFailed, ""},
      {"truncated stream", [](AgileFixture& f) { f.encrypted_package.resize(5); }, Kind::Malformed,
       "EncryptedPackage shorter than size prefix", {.integrity = false}},
      {"stream cut inside a block", [](AgileFixture& f) { f.encrypted_package.resize(8 + 4096 + 20); },
       Kind::Malformed, "ciphertext not block-aligned", {.integrity = false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AgileFixture fixture = agile_encrypt(sample(6000), kPassword, c.options);
    c.bend(fixture);
    const std::string_view password = c.kind == Kind::WrongPassword ? "wrong horse" : kPassword;
    auto decrypted = decrypt_agile_encrypted_package(fixture.container(), password);
    ASSERT_FALSE(decrypted);
    EXPECT_EQ(decrypted.error(), (AgileDecryptError{c.kind, c.message}));
  }
}

TEST(AgileEncryption, AcceptsTheSpellingsTheFormatAllows) {
  const Bytes plain = sample(3000);
  const std::vector<std::function<void(AgileFixture&)>> bends = {
      [](AgileFixture& f) { f.replace("hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"sha-512\""); },
      [](AgileFixture& f) { f.replace("cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"aes\""); },
      [](AgileFixture& f) { f.replace("spinCount=\"1000\"", "spinCount=\"+1000\""); },
      // Without dataIntegrity, or with only one of its values, nothing is checked.
      [](AgileFixture& f) {
        f.replace("<dataIntegrity ", "<dataIntegrityX ");
        f.encrypted_package[0] ^= 1;
      },
      [](AgileFixture& f) { f.replace("encryptedHmacValue=", "encryptedHmacValueX="); f.encrypted_package[20] ^= 1; },
  };
  for (std::size_t i = 0; i < bends.size(); ++i) {
    SCOPED_TRACE(i);
    AgileFixture fixture = agile_encrypt(plain, kPassword);
    bends[i](fixture);
    auto decrypted = decrypt_agile_encrypted_package(fixture.container(), kPassword);
    ASSERT_TRUE(decrypted) << decrypted.error().describe();
    if (i < 3) {
      EXPECT_EQ(*decrypted, plain);
    }
  }
}

TEST(AgileEncryption, TheSizePrefixOnlyCutsThePlaintext) {
  const Bytes plain = sample(100);
  AgileFixture fixture = agile_encrypt(plain, kPassword, {.integrity = false});
  fixture.encrypted_package[0] = 200;  // more than the 112 decrypted bytes
  auto longer = decrypt_agile_encrypted_package(fixture.container(), kPassword);
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->size(), 112u);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), longer->begin()));

  fixture.encrypted_package.resize(8);
  auto empty = decrypt_agile_encrypted_package(fixture.container(), kPassword);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(AgileEncryption, ContainersThatAreNotEncryptedPackages) {
  const AgileFixture fixture = agile_encrypt(sample(10), kPassword);
  auto short_input = fixture.container();
  short_input.resize(511);
  EXPECT_EQ(decrypt_agile_encrypted_package(short_input, kPassword).error().kind, Kind::NotCompoundFile);
  const Bytes zip{'P', 'K', 3, 4};
  EXPECT_EQ(decrypt_agile_encrypted_package(zip, kPassword).error().kind, Kind::NotCompoundFile);

  const std::vector<fixtures::CfbStream> doc{{"WordDocument", sample(600)}, {"encryptioninfo", sample(10)}};
  EXPECT_EQ(decrypt_agile_encrypted_package(fixtures::build_compound_file(doc).bytes, kPassword).error(),
            AgileDecryptError::unsupported("no EncryptionInfo stream"));
  const std::vector<fixtures::CfbStream> info_only{{"EncryptionInfo", fixture.encryption_info()}};
  EXPECT_EQ(decrypt_agile_encrypted_package(fixtures::build_compound_file(info_only).bytes, kPassword).error(),
            AgileDecryptError::unsupported("no EncryptedPackage stream"));

  AgileFixture doctype = fixture;
  doctype.replace("<encryption ", "<!DOCTYPE encryption><encryption ");
  auto refused = decrypt_agile_encrypted_package(doctype.container(), kPassword);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Kind::Malformed);
  EXPECT_THAT(refused.error().message, testing::StartsWith("xml: "));
}

TEST(AgileEncryption, OpenerErrorsAndTheDecryptedSizeLimit) {
  struct Case {
    AgileDecryptError error;
    PackageErrorKind kind;
  };
  for (const Case& c : std::initializer_list<Case>{
           {AgileDecryptError::of(Kind::WrongPassword), PackageErrorKind::WrongPassword},
           {AgileDecryptError::of(Kind::IntegrityFailed), PackageErrorKind::DecryptedIntegrityFailed},
           {AgileDecryptError::of(Kind::NotCompoundFile), PackageErrorKind::EncryptedPackageUnsupported},
           {AgileDecryptError::malformed("bad spinCount"), PackageErrorKind::EncryptedPackageUnsupported},
       }) {
    EXPECT_EQ(package_error_of(c.error).kind, c.kind);
  }
  const AgileFixture fixture = agile_encrypt(sample(1000), kPassword);
  EXPECT_TRUE(decrypt_package_for_opening(fixture.container(), kPassword, 1000));
  auto over = decrypt_package_for_opening(fixture.container(), kPassword, 999);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().message_text(),
            "unpack limit exceeded at part <archive>: decrypted package exceeds the limit of 999 bytes");
}

TEST(AgileEncryption, KeyAndIvDerivationCutOrPad) {
  const Bytes h(64, 1), block{1, 2, 3, 4, 5, 6, 7, 8}, salt(16, 9);
  const auto full = platform::hash::hash_with_algorithm(HashAlgorithm::Sha1, fixtures::agile_detail::concat({h, block}));
  auto padded = derive_agile_key(HashAlgorithm::Sha1, h, block, 32);
  EXPECT_TRUE(std::equal(full.begin(), full.end(), padded.begin()));
  EXPECT_EQ(Bytes(padded.begin() + 20, padded.end()), Bytes(12, 0x36));
  EXPECT_EQ(derive_agile_key(HashAlgorithm::Sha1, h, block, 16), Bytes(full.begin(), full.begin() + 16));
  EXPECT_EQ(derive_agile_iv(HashAlgorithm::Sha1, salt, std::nullopt, 16), salt);
  EXPECT_EQ(derive_agile_iv(HashAlgorithm::Sha1, Bytes(4, 9), std::nullopt, 6), (Bytes{9, 9, 9, 9, 0x36, 0x36}));
}

TEST(AgileEncryption, CbcBlockChecksComeInOrder) {
  EXPECT_EQ(aes_cbc_decrypt_blocks(Bytes(20), Bytes(3), Bytes(17)).error().message, "ciphertext not block-aligned");
  EXPECT_EQ(aes_cbc_decrypt_blocks(Bytes(20), Bytes(3), Bytes(16)).error().message, "AES key of 20 bytes");
  EXPECT_EQ(aes_cbc_decrypt_blocks(Bytes(16), Bytes(3), Bytes(16)).error().message, "bad key/iv length");
  EXPECT_EQ(aes_cbc_decrypt_blocks(Bytes(16), Bytes(16), {})->size(), 0u);
}

Bytes read_testdata(std::string_view name) {
  std::ifstream in(std::string(PENLARK_TESTDATA_DIR) + "/" + std::string(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AgileEncryption, DecryptsFilesOfAnotherWriterBackToTheirBytes) {
  struct Case {
    std::string_view encrypted, original;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"protected/protected-encrypted.docx", "protected/protected.docx"},
           {"protected/report-encrypted.docx", "docx/report.docx"},
       }) {
    SCOPED_TRACE(c.encrypted);
    const Bytes encrypted = read_testdata(c.encrypted);
    ASSERT_FALSE(encrypted.empty());
    auto plain = decrypt_agile_encrypted_package(encrypted, "penlark-test");
    ASSERT_TRUE(plain) << plain.error().describe();
    EXPECT_EQ(*plain, read_testdata(c.original));
    EXPECT_EQ(decrypt_agile_encrypted_package(encrypted, "penlark-Test").error().kind, Kind::WrongPassword);
  }
}

}  // namespace
}  // namespace opc
