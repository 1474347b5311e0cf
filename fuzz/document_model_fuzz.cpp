// Builds the document model of a package whose word parts come from the
// input: the main document, styles, numbering, settings, theme and font
// table, in that order, separated by two NUL bytes. Any input either fails
// with a message or gives a model whose compact JSON reads back to an equal
// model and whose hash is that of its canonical form. The same package goes
// through the D2 style snapshot, from the package alone and with its model,
// measured with the embedded fonts only: each fails with a part's name or
// gives a snapshot whose counts match its lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace {

using opc::PackagePartEntry;

void require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::array<std::string_view, 6> kWordParts = {
    "word/document.xml", "word/styles.xml",        "word/numbering.xml",
    "word/settings.xml", "word/theme/theme1.xml", "word/fontTable.xml"};

constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";
constexpr std::string_view kRootRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";
constexpr std::string_view kDocumentRelationships =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/>)"
    R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable" Target="fontTable.xml"/>)"
    R"(</Relationships>)";

opc::PackagePartEntry part(std::string_view name, std::string_view text) {
  return {std::string(name), std::vector<std::uint8_t>(text.begin(), text.end())};
}

void check_style_snapshot(const penlark::ooxml::DocxPackage& package) {
  auto snapshot = penlark::ooxml::style_snapshot_of_package(package);
  if (!snapshot) {
    require(!snapshot.error().part_name.empty());
    return;
  }
  require(snapshot->style_count == snapshot->styles.size());
  require(snapshot->run_snapshot_count == snapshot->run_snapshots.size());
  require(snapshot->measurement_request_count == snapshot->measurement_requests.size());
  for (const auto& run : snapshot->run_snapshots) require(run.location.starts_with("word/"));
  require(penlark::style::serialize_style_snapshot_json(*snapshot).has_value());
  (void)penlark::style::render_style_snapshot_text(*snapshot);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Host fonts, font sources and caches stay out of the measurement.
  ::setenv("PENLARK_FONTS_ISOLATED", "1", 1);
  ::setenv("PENLARK_FONT_CACHE", "/nonexistent/penlark-font-cache", 1);
  ::setenv("PENLARK_SETTINGS_FILE", "/nonexistent/settings.json", 1);
  ::unsetenv("PENLARK_FONT_SOURCE");
  ::unsetenv("PENLARK_FONT_DIR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<opc::PackagePartEntry> parts = {part("[Content_Types].xml", kContentTypes),
                                         part("_rels/.rels", kRootRelationships),
                                         part("word/_rels/document.xml.rels", kDocumentRelationships)};
  for (std::string_view name : kWordParts) {
    const std::size_t end = input.find(std::string_view("\0\0", 2));
    parts.push_back(part(name, input.substr(0, end)));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 2);
  }

  auto package = penlark::ooxml::open_package_from_parts(std::move(parts));
  if (!package) return 0;
  check_style_snapshot(**package);
  auto model = penlark::ooxml::package_document_model(**package);
  if (!model) return 0;
  const penlark::model::CanonicalDocument& document = model->get();
  {
    auto context = penlark::style::new_text_measurement_context();
    auto snapshot = penlark::ooxml::build_style_snapshot(**package, document, context, std::nullopt, false);
    if (snapshot) {
      require(snapshot->run_snapshot_count == snapshot->run_snapshots.size());
      require(penlark::style::serialize_style_snapshot_json(*snapshot).has_value());
    }
  }

  const std::string compact = penlark::model::write_record_compact(document);
  auto again = penlark::model::read_record_json<penlark::model::CanonicalDocument>(compact);
  require(again.has_value());
  require(penlark::model::write_record_compact(*again) == compact);
  require(penlark::model::canonical_document_hash_state(*again) ==
          penlark::model::canonical_document_hash_state(document));
  return 0;
}
