// DER element splitting and the certificate fields read from it.

#include "certificate_der.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "platform/text/decimal.hpp"
#include "platform/text/utf8.hpp"

namespace opc {
namespace {

constexpr std::uint8_t kTagOid = 0x06;
constexpr std::uint8_t kTagBitString = 0x03;
constexpr std::uint8_t kTagUtcTime = 0x17;
constexpr std::uint8_t kTagGeneralizedTime = 0x18;
constexpr std::uint8_t kTagExplicitVersion = 0xA0;

using Oid = std::span<const std::uint8_t>;

std::string_view short_attribute_name(Oid oid) {
  struct Name {
    std::initializer_list<std::uint8_t> oid;
    std::string_view name;
  };
  static const Name kNames[] = {
      {{0x55, 0x04, 0x03}, "CN"}, {{0x55, 0x04, 0x06}, "C"},  {{0x55, 0x04, 0x07}, "L"},
      {{0x55, 0x04, 0x08}, "ST"}, {{0x55, 0x04, 0x0A}, "O"}, {{0x55, 0x04, 0x0B}, "OU"},
      {{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x01}, "E"},
  };
  for (const Name& name : kNames) {
    if (std::ranges::equal(oid, name.oid)) return name.name;
  }
  return "OID";
}

}  // namespace

std::vector<DerElement> split_der_elements(std::span<const std::uint8_t> bytes) {
  std::vector<DerElement> elements;
  const std::size_t n = bytes.size();
  std::size_t p = 0;
  while (p + 2 <= n) {
    const std::uint8_t tag = bytes[p];
    const std::uint8_t first = bytes[p + 1];
    std::size_t header = 2;
    std::uint64_t length = first;
    if (first >= 0x80) {
      const std::size_t k = first & 0x7F;
      if (k < 1 || k > 4 || p + 2 + k > n) break;
      length = 0;
      for (std::size_t i = 0; i < k; ++i) length = (length << 8) | bytes[p + 2 + i];
      header += k;
    }
    if (length > n - p - header) break;
    elements.push_back({tag, bytes.subspan(p + header, static_cast<std::size_t>(length))});
    p += header + static_cast<std::size_t>(length);
  }
  return elements;
}

std::optional<std::span<const std::uint8_t>> tbs_certificate_content(std::span<const std::uint8_t> certificate) {
  const auto outer = split_der_elements(certificate);
  if (outer.empty()) return std::nullopt;
  const auto inner = split_der_elements(outer.front().content);
  if (inner.empty()) return std::nullopt;
  return inner.front().content;
}

TbsFields split_tbs_certificate(std::span<const std::uint8_t> tbs_content) {
  TbsFields fields;
  fields.elements = split_der_elements(tbs_content);
  fields.v = !fields.elements.empty() && fields.elements.front().tag == kTagExplicitVersion ? 1 : 0;
  return fields;
}

std::optional<CertificatePublicKey> certificate_public_key(std::span<const std::uint8_t> certificate) {
  const auto tbs = tbs_certificate_content(certificate);
  if (!tbs) return std::nullopt;
  const TbsFields fields = split_tbs_certificate(*tbs);
  const DerElement* info = fields.at(TbsFields::kSubjectPublicKeyInfo);
  if (info == nullptr) return std::nullopt;
  const auto parts = split_der_elements(info->content);
  if (parts.empty()) return std::nullopt;
  CertificatePublicKey key;
  bool found = false;
  for (const DerElement& element : split_der_elements(parts[0].content)) {
    if (element.tag == kTagOid) {
      key.algorithm_oid = element.content;
      found = true;
      break;
    }
  }
  if (!found || parts.size() < 2 || parts[1].tag != kTagBitString || parts[1].content.empty()) return std::nullopt;
  key.key = parts[1].content.subspan(1);
  return key;
}

std::optional<std::string> format_certificate_name(std::span<const std::uint8_t> rdn_sequence) {
  std::string out;
  bool any = false;
  for (const DerElement& relative : split_der_elements(rdn_sequence)) {
    for (const DerElement& entry : split_der_elements(relative.content)) {
      const auto parts = split_der_elements(entry.content);
      if (parts.size() < 2) continue;
      if (any) out += ", ";
      out += short_attribute_name(parts[0].content);
      out += '=';
      out += platform::text::decode_utf8_lossy(parts[1].content);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return out;
}

std::optional<std::string> format_certificate_time(const DerElement& element) {
  if (element.tag != kTagUtcTime && element.tag != kTagGeneralizedTime) return std::nullopt;
  auto text = platform::text::validate_utf8(element.content);
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  while (rest.ends_with('Z')) rest.remove_suffix(1);
  const bool utc = element.tag == kTagUtcTime;
  const std::size_t year_digits = utc ? 2 : 4;
  if (rest.size() < (utc ? 12u : 14u)) return std::nullopt;
  // A cut inside a multi-byte character makes the time absent.
  auto boundary = [&](std::size_t at) {
    return at >= rest.size() || (static_cast<unsigned char>(rest[at]) & 0xC0) != 0x80;
  };
  for (std::size_t cut : {year_digits, year_digits + 2, year_digits + 4, year_digits + 6, year_digits + 8,
                          year_digits + 10}) {
    if (!boundary(cut)) return std::nullopt;
  }
  auto year = platform::text::parse_unsigned_decimal(rest.substr(0, year_digits));
  if (!year) return std::nullopt;
  if (utc) *year += *year >= 50 ? 1900 : 2000;
  const std::string_view tail = rest.substr(year_digits);
  return fmt::format("{:04}-{}-{}T{}:{}:{}Z", *year, tail.substr(0, 2), tail.substr(2, 2), tail.substr(4, 2),
                     tail.substr(6, 2), tail.substr(8, 2));
}

}  // namespace opc
