// Verifies and inspects the input as a signature part of a small package
// whose parts the signature may cover. Neither may fail or crash; the
// verdict must agree with the steps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "opc/signatures.hpp"
#include "platform/text/utf8.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

std::vector<opc::PackagePartEntry> package(std::string_view signature) {
  auto part = [](const char* name, std::string_view bytes) {
    return opc::PackagePartEntry{name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  };
  return {part("_rels/.rels",
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"t\" Target=\"word/document.xml\"/></Relationships>"),
          part("word/document.xml", "<w:document xmlns:w=\"urn:w\"/>"), part("_xmlsignatures/sig1.xml", signature)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!platform::text::validate_utf8(input)) return 0;
  const auto parts = package(input);
  const auto verification = opc::verify_signature_part("_xmlsignatures/sig1.xml", input, parts);
  bool invalid = false, unverified = false;
  for (const auto& step : verification.steps) {
    invalid = invalid || step.outcome == opc::SignatureCheckOutcome::Invalid;
    unverified = unverified || step.outcome == opc::SignatureCheckOutcome::NotVerified;
  }
  if (invalid) check(verification.outcome == opc::SignatureCheckOutcome::Invalid);
  if (verification.outcome == opc::SignatureCheckOutcome::Verified) check(!invalid && !unverified && !verification.steps.empty());
  const auto records = opc::inspect_signature_parts(parts);
  check(records.size() <= 1);
  for (const auto& record : records) check(record.covered_part_count == record.covered_parts.size());
  return 0;
}
