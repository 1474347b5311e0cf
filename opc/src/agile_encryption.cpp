// Agile (4.4) decryption of password-encrypted packages.

#include "opc/agile_encryption.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/cfb/compound_file.hpp"
#include "platform/crypto/crypto.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/base64.hpp"
#include "platform/text/byte_order.hpp"
#include "platform/text/decimal.hpp"
#include "platform/text/utf16.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"

namespace opc {
namespace {

using platform::xml::kNoNode;
using platform::xml::NodeId;
using platform::xml::XmlDocument;
using Bytes = std::vector<std::uint8_t>;
using BlockKey = std::array<std::uint8_t, 8>;

// The block keys of the agile scheme.
constexpr BlockKey kVerifierInputBlock{0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
constexpr BlockKey kVerifierValueBlock{0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
constexpr BlockKey kKeyValueBlock{0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};
constexpr BlockKey kHmacKeyBlock{0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6};
constexpr BlockKey kHmacValueBlock{0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33};

constexpr std::size_t kSizePrefixBytes = 8;

template <class T>
using Result = std::expected<T, AgileDecryptError>;

std::unexpected<AgileDecryptError> malformed(std::string text) {
  return std::unexpected(AgileDecryptError::malformed(std::move(text)));
}
std::unexpected<AgileDecryptError> unsupported(std::string text) {
  return std::unexpected(AgileDecryptError::unsupported(std::move(text)));
}

// Key material that is wiped when it goes out of scope.
struct Secret {
  Bytes bytes;
  Secret() = default;
  explicit Secret(Bytes value) : bytes(std::move(value)) {}
  Secret(Secret&& other) noexcept : bytes(std::move(other.bytes)) {}
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret() { platform::crypto::secure_clear(bytes); }
};

// The checks of aes_cbc_decrypt_blocks, on the lengths alone, so that no key
// or IV is derived at a size the file chose before it is known to be usable.
Result<void> check_cbc_lengths(std::size_t key, std::size_t iv, std::size_t ciphertext) {
  if (ciphertext % 16 != 0) return malformed("ciphertext not block-aligned");
  if (key != 16 && key != 24 && key != 32) return unsupported(fmt::format("AES key of {} bytes", key));
  if (iv != 16) return malformed("bad key/iv length");
  return {};
}

// The first element of that local name in document order, in any namespace.
NodeId find_element(const XmlDocument& document, std::string_view local) {
  for (NodeId node = 0; node < document.node_count(); ++node) {
    if (document.is_element(node) && document.local_name(node) == local) return node;
  }
  return kNoNode;
}

Result<std::string_view> agile_attr_string(const XmlDocument& document, NodeId element, std::string_view name) {
  auto value = document.attribute(element, name);
  if (!value) return malformed(fmt::format("missing attribute {}", name));
  return *value;
}

Result<Bytes> agile_attr_base64_str(std::string_view value) {
  auto decoded = platform::text::decode_base64_canonical(value);
  if (!decoded) return malformed(fmt::format("base64: {}", decoded.error().describe()));
  return std::move(*decoded);
}

Result<Bytes> agile_attr_base64(const XmlDocument& document, NodeId element, std::string_view name) {
  auto value = agile_attr_string(document, element, name);
  if (!value) return std::unexpected(std::move(value.error()));
  return agile_attr_base64_str(*value);
}

Result<std::uint64_t> agile_attr_u64(const XmlDocument& document, NodeId element, std::string_view name) {
  auto value = agile_attr_string(document, element, name);
  if (!value) return std::unexpected(std::move(value.error()));
  auto number = platform::text::parse_unsigned_decimal(*value);
  if (!number) return malformed(fmt::format("bad {}", name));
  return *number;
}

Result<HashAlgorithm> parse_agile_hash_algorithm(const XmlDocument& document, NodeId element) {
  auto value = document.attribute(element, "hashAlgorithm");
  if (!value) return malformed("missing attribute hashAlgorithm");
  const std::string upper = platform::text::ascii_uppercase_copy(*value);
  if (upper == "SHA1" || upper == "SHA-1") return HashAlgorithm::Sha1;
  if (upper == "SHA256" || upper == "SHA-256") return HashAlgorithm::Sha256;
  if (upper == "SHA384" || upper == "SHA-384") return HashAlgorithm::Sha384;
  if (upper == "SHA512" || upper == "SHA-512") return HashAlgorithm::Sha512;
  return unsupported(fmt::format("hash {}", *value));
}

Result<void> check_agile_cipher(const XmlDocument& document, NodeId element) {
  auto cipher = document.attribute(element, "cipherAlgorithm");
  if (!cipher) return malformed("missing attribute cipherAlgorithm");
  if (!platform::text::equals_ascii_case_insensitive(*cipher, "AES")) return unsupported(fmt::format("cipher {}", *cipher));
  auto chaining = document.attribute(element, "cipherChaining");
  if (!chaining) return malformed("missing attribute cipherChaining");
  if (!platform::text::equals_ascii_case_insensitive(*chaining, "ChainingModeCBC")) {
    return unsupported(fmt::format("chaining {}", *chaining));
  }
  return {};
}

// What the descriptor says of one key: the data key or the password key.
struct KeyParameters {
  Bytes salt;
  std::uint64_t block_size = 0;
  std::uint64_t key_bits = 0;
  HashAlgorithm hash = HashAlgorithm::Sha1;

  std::uint64_t key_bytes() const { return key_bits / 8; }
};

Result<KeyParameters> read_key_parameters(const XmlDocument& document, NodeId element) {
  KeyParameters parameters;
  auto salt = agile_attr_base64(document, element, "saltValue");
  if (!salt) return std::unexpected(std::move(salt.error()));
  parameters.salt = std::move(*salt);
  auto block_size = agile_attr_u64(document, element, "blockSize");
  if (!block_size) return std::unexpected(std::move(block_size.error()));
  parameters.block_size = *block_size;
  auto key_bits = agile_attr_u64(document, element, "keyBits");
  if (!key_bits) return std::unexpected(std::move(key_bits.error()));
  parameters.key_bits = *key_bits;
  auto hash = parse_agile_hash_algorithm(document, element);
  if (!hash) return std::unexpected(std::move(hash.error()));
  parameters.hash = *hash;
  return parameters;
}

struct PasswordKey {
  KeyParameters key;
  std::uint32_t spin_count = 0;
  Bytes verifier_input;
  Bytes verifier_value;
  Bytes key_value;
};

struct Descriptor {
  KeyParameters data;
  PasswordKey password;
  bool has_integrity = false;
  std::optional<Bytes> hmac_key;
  std::optional<Bytes> hmac_value;
};

Result<Descriptor> read_descriptor(const XmlDocument& document) {
  const NodeId key_data = find_element(document, "keyData");
  if (key_data == kNoNode) return malformed("no keyData");
  const NodeId encrypted_key = find_element(document, "encryptedKey");
  if (encrypted_key == kNoNode) return malformed("no encryptedKey");
  const NodeId integrity = find_element(document, "dataIntegrity");

  if (auto checked = check_agile_cipher(document, key_data); !checked) return std::unexpected(std::move(checked.error()));
  if (auto checked = check_agile_cipher(document, encrypted_key); !checked) {
    return std::unexpected(std::move(checked.error()));
  }

  Descriptor descriptor;
  auto data = read_key_parameters(document, key_data);
  if (!data) return std::unexpected(std::move(data.error()));
  descriptor.data = std::move(*data);
  auto password = read_key_parameters(document, encrypted_key);
  if (!password) return std::unexpected(std::move(password.error()));
  descriptor.password.key = std::move(*password);

  auto spin = document.attribute(encrypted_key, "spinCount");
  if (!spin) return malformed("missing attribute spinCount");
  // The format allows at most 10,000,000 rounds; more is a damaged or
  // hostile file, not a slower one.
  auto spin_count = platform::text::parse_unsigned_decimal(*spin, kMaxAgileSpinCount);
  if (!spin_count) return malformed("bad spinCount");
  descriptor.password.spin_count = static_cast<std::uint32_t>(*spin_count);
  for (auto [name, field] : {std::pair{"encryptedVerifierHashInput", &descriptor.password.verifier_input},
                             std::pair{"encryptedVerifierHashValue", &descriptor.password.verifier_value},
                             std::pair{"encryptedKeyValue", &descriptor.password.key_value}}) {
    auto bytes = agile_attr_base64(document, encrypted_key, name);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    *field = std::move(*bytes);
  }

  if (integrity != kNoNode) {
    descriptor.has_integrity = true;
    for (auto [name, field] : {std::pair{"encryptedHmacKey", &descriptor.hmac_key},
                               std::pair{"encryptedHmacValue", &descriptor.hmac_value}}) {
      auto value = document.attribute(integrity, name);
      if (!value) continue;
      auto bytes = agile_attr_base64_str(*value);
      if (!bytes) return std::unexpected(std::move(bytes.error()));
      *field = std::move(*bytes);
    }
  }
  return descriptor;
}

// The password as UTF-16LE code units, no terminator.
Secret password_utf16le(std::string_view password) {
  std::string valid = platform::text::decode_utf8_lossy(platform::text::as_bytes(password));
  std::u16string units = platform::text::to_utf16(valid);
  platform::crypto::secure_clear({reinterpret_cast<std::uint8_t*>(valid.data()), valid.size()});
  Secret out;
  out.bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    out.bytes.push_back(static_cast<std::uint8_t>(unit));
    out.bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  platform::crypto::secure_clear({reinterpret_cast<std::uint8_t*>(units.data()), units.size() * 2});
  return out;
}

// H0 = H(salt || P), then H(i || H) for each round.
Secret password_hash(const PasswordKey& key, std::string_view password) {
  platform::hash::Digest digest(key.key.hash);
  Secret hash(Bytes(digest.length()));
  {
    const Secret utf16 = password_utf16le(password);
    digest.update(key.key.salt).update(utf16.bytes).finish(hash.bytes);
  }
  std::array<std::uint8_t, 4> round{};
  for (std::uint32_t i = 0; i < key.spin_count; ++i) {
    platform::text::store_u32_le(round, 0, i);
    digest.update(round).update(hash.bytes).finish(hash.bytes);
  }
  return hash;
}

Result<Bytes> decrypt_with_derived_key(const PasswordKey& key, std::span<const std::uint8_t> hash,
                                       const BlockKey& block, std::span<const std::uint8_t> ciphertext) {
  if (auto checked = check_cbc_lengths(key.key.key_bytes(), key.key.block_size, ciphertext.size()); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  const Secret derived(derive_agile_key(key.key.hash, hash, block, static_cast<std::size_t>(key.key.key_bytes())));
  const Bytes iv = derive_agile_iv(key.key.hash, key.key.salt, std::nullopt, static_cast<std::size_t>(key.key.block_size));
  return aes_cbc_decrypt_blocks(derived.bytes, iv, ciphertext);
}

Result<Bytes> decrypt_with_data_key(const KeyParameters& data, std::span<const std::uint8_t> package_key,
                                    const BlockKey& block, std::span<const std::uint8_t> ciphertext) {
  if (auto checked = check_cbc_lengths(package_key.size(), data.block_size, ciphertext.size()); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  const Bytes iv = derive_agile_iv(data.hash, data.salt, std::span<const std::uint8_t>(block),
                                   static_cast<std::size_t>(data.block_size));
  return aes_cbc_decrypt_blocks(package_key, iv, ciphertext);
}

Result<void> check_integrity(const Descriptor& descriptor, std::span<const std::uint8_t> package_key,
                             std::span<const std::uint8_t> encrypted_package) {
  if (!descriptor.has_integrity || !descriptor.hmac_key || !descriptor.hmac_value || descriptor.hmac_key->empty() ||
      descriptor.hmac_value->empty()) {
    return {};
  }
  auto hmac_key = decrypt_with_data_key(descriptor.data, package_key, kHmacKeyBlock, *descriptor.hmac_key);
  if (!hmac_key) return std::unexpected(std::move(hmac_key.error()));
  const Secret key_material(std::move(*hmac_key));
  auto hmac_value = decrypt_with_data_key(descriptor.data, package_key, kHmacValueBlock, *descriptor.hmac_value);
  if (!hmac_value) return std::unexpected(std::move(hmac_value.error()));
  const std::size_t digest = platform::hash::digest_length(descriptor.data.hash);
  const auto key = std::span(key_material.bytes).first(std::min(digest, key_material.bytes.size()));
  const auto expected = std::span(*hmac_value).first(std::min(digest, hmac_value->size()));
  const Bytes computed = platform::hash::hmac_with_algorithm(descriptor.data.hash, key, encrypted_package);
  if (!std::ranges::equal(computed, expected)) return std::unexpected(AgileDecryptError::of(AgileDecryptError::Kind::IntegrityFailed));
  return {};
}

Result<Bytes> decrypt_segments(const KeyParameters& data, std::span<const std::uint8_t> package_key,
                               std::span<const std::uint8_t> encrypted_package) {
  if (encrypted_package.size() < kSizePrefixBytes) return malformed("EncryptedPackage shorter than size prefix");
  const std::uint64_t stream_size = platform::text::load_u64_le(encrypted_package, 0);
  const auto ciphertext = encrypted_package.subspan(kSizePrefixBytes);
  Bytes plain(ciphertext.size());
  std::optional<platform::crypto::AesCbcDecryptor> decryptor;
  platform::hash::Digest digest(data.hash);
  Bytes iv_hash(digest.length());
  std::array<std::uint8_t, 4> index{};
  for (std::size_t offset = 0, segment = 0; offset < ciphertext.size(); offset += kAgileSegmentBytes, ++segment) {
    const auto piece = ciphertext.subspan(offset, std::min(kAgileSegmentBytes, ciphertext.size() - offset));
    if (auto checked = check_cbc_lengths(package_key.size(), data.block_size, piece.size()); !checked) {
      return std::unexpected(std::move(checked.error()));
    }
    if (!decryptor) decryptor.emplace(std::move(*platform::crypto::AesCbcDecryptor::create(package_key)));
    // IV = H(keyData salt || segment index), cut or padded to the block size (16).
    platform::text::store_u32_le(index, 0, static_cast<std::uint32_t>(segment));
    digest.update(data.salt).update(index).finish(iv_hash);
    std::array<std::uint8_t, 16> iv;
    iv.fill(0x36);
    std::copy_n(iv_hash.begin(), std::min(iv_hash.size(), iv.size()), iv.begin());
    if (!decryptor->decrypt(iv, piece, std::span(plain).subspan(offset, piece.size()))) {
      return malformed("ciphertext not block-aligned");
    }
  }
  if (plain.size() >= stream_size) plain.resize(static_cast<std::size_t>(stream_size));
  return plain;
}

Bytes cut_or_pad(Bytes value, std::size_t length) {
  value.resize(length, 0x36);
  return value;
}

}  // namespace

std::string AgileDecryptError::describe() const {
  switch (kind) {
    case Kind::NotCompoundFile: return "not a compound file";
    case Kind::Unsupported: return fmt::format("unsupported encryption: {}", message);
    case Kind::Malformed: return fmt::format("malformed encrypted package: {}", message);
    case Kind::WrongPassword: return "wrong password";
    case Kind::IntegrityFailed: return "integrity check failed";
  }
  return {};
}

std::vector<std::uint8_t> derive_agile_key(HashAlgorithm algorithm, std::span<const std::uint8_t> hash,
                                           std::span<const std::uint8_t> block_key, std::size_t key_length) {
  platform::hash::Digest digest(algorithm);
  Bytes x(digest.length());
  digest.update(hash).update(block_key).finish(x);
  return cut_or_pad(std::move(x), key_length);
}

std::vector<std::uint8_t> derive_agile_iv(HashAlgorithm algorithm, std::span<const std::uint8_t> salt,
                                          std::optional<std::span<const std::uint8_t>> block_key,
                                          std::size_t block_size) {
  if (!block_key) return cut_or_pad(Bytes(salt.begin(), salt.end()), block_size);
  platform::hash::Digest digest(algorithm);
  Bytes x(digest.length());
  digest.update(salt).update(*block_key).finish(x);
  return cut_or_pad(std::move(x), block_size);
}

std::expected<std::vector<std::uint8_t>, AgileDecryptError> aes_cbc_decrypt_blocks(
    std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> ciphertext) {
  if (auto checked = check_cbc_lengths(key.size(), iv.size(), ciphertext.size()); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  Bytes plain(ciphertext.size());
  if (ciphertext.empty()) return plain;
  auto decryptor = platform::crypto::AesCbcDecryptor::create(key);
  if (!decryptor || !decryptor->decrypt(iv, ciphertext, plain)) return malformed("bad key/iv length");
  return plain;
}

std::expected<std::vector<std::uint8_t>, AgileDecryptError> decrypt_agile_encrypted_package(
    std::span<const std::uint8_t> bytes, std::string_view password) {
  auto container = platform::cfb::read_compound_file(bytes);
  if (!container) return std::unexpected(AgileDecryptError::of(AgileDecryptError::Kind::NotCompoundFile));
  auto info = platform::cfb::read_compound_stream(*container, "EncryptionInfo");
  if (!info) return unsupported("no EncryptionInfo stream");
  auto package = platform::cfb::read_compound_stream(*container, "EncryptedPackage");
  if (!package) return unsupported("no EncryptedPackage stream");

  if (info->size() < 8) return malformed("stream too short");
  const std::uint16_t major = platform::text::load_u16_le(*info, 0);
  const std::uint16_t minor = platform::text::load_u16_le(*info, 2);
  if (major != 4 || minor != 4) {
    return unsupported(fmt::format("EncryptionInfo version {}.{} (only agile 4.4 is supported)", major, minor));
  }
  auto xml_text = platform::text::validate_utf8(std::span(*info).subspan(8));
  if (!xml_text) return malformed(fmt::format("utf-8: {}", xml_text.error().describe()));
  auto document = platform::xml::parse_xml_tree(*xml_text);
  if (!document) return malformed(fmt::format("xml: {}", document.error().describe()));
  auto descriptor = read_descriptor(*document);
  if (!descriptor) return std::unexpected(std::move(descriptor.error()));

  const PasswordKey& key = descriptor->password;
  const Secret hash = password_hash(key, password);
  auto verifier_input = decrypt_with_derived_key(key, hash.bytes, kVerifierInputBlock, key.verifier_input);
  if (!verifier_input) return std::unexpected(std::move(verifier_input.error()));
  auto verifier_value = decrypt_with_derived_key(key, hash.bytes, kVerifierValueBlock, key.verifier_value);
  if (!verifier_value) return std::unexpected(std::move(verifier_value.error()));
  const Bytes expected = platform::hash::hash_with_algorithm(key.key.hash, *verifier_input);
  if (verifier_value->size() < expected.size() ||
      !std::equal(expected.begin(), expected.end(), verifier_value->begin())) {
    return std::unexpected(AgileDecryptError::of(AgileDecryptError::Kind::WrongPassword));
  }

  auto intermediate = decrypt_with_derived_key(key, hash.bytes, kKeyValueBlock, key.key_value);
  if (!intermediate) return std::unexpected(std::move(intermediate.error()));
  Secret package_key(std::move(*intermediate));
  package_key.bytes.resize(static_cast<std::size_t>(
      std::min<std::uint64_t>(descriptor->data.key_bytes(), package_key.bytes.size())));

  if (auto intact = check_integrity(*descriptor, package_key.bytes, *package); !intact) {
    return std::unexpected(std::move(intact.error()));
  }
  return decrypt_segments(descriptor->data, package_key.bytes, *package);
}

PackageError package_error_of(const AgileDecryptError& error) {
  switch (error.kind) {
    case AgileDecryptError::Kind::WrongPassword: return PackageError::of(PackageErrorKind::WrongPassword);
    case AgileDecryptError::Kind::IntegrityFailed: return PackageError::of(PackageErrorKind::DecryptedIntegrityFailed);
    default: return PackageError::of(PackageErrorKind::EncryptedPackageUnsupported);
  }
}

std::expected<std::vector<std::uint8_t>, PackageError> decrypt_package_for_opening(
    std::span<const std::uint8_t> bytes, std::string_view password, std::uint64_t max_decrypted_bytes) {
  auto plain = decrypt_agile_encrypted_package(bytes, password);
  if (!plain) return std::unexpected(package_error_of(plain.error()));
  if (plain->size() > max_decrypted_bytes) {
    return std::unexpected(PackageError::unpack_limit_exceeded(
        kArchivePartName, fmt::format("decrypted package exceeds the limit of {} bytes", max_decrypted_bytes)));
  }
  return std::move(*plain);
}

}  // namespace opc
