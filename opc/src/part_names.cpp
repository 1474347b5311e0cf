#include "opc/part_names.hpp"

#include <fmt/format.h>

#include <array>

#include "platform/text/ascii.hpp"

namespace opc {
namespace {

PackageError unsafe(std::string_view name, std::string_view message) {
  return PackageError::unsafe_part_name(std::string(name), std::string(message));
}

bool is_unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Decodes the percent escapes of one segment, refusing the faulty ones.
std::expected<std::string, std::string_view> decode_segment(std::string_view segment) {
  std::string decoded;
  decoded.reserve(segment.size());
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] != '%') {
      decoded.push_back(segment[i]);
      continue;
    }
    if (segment.size() - i < 3) return std::unexpected("part name contains an incomplete percent escape");
    int high = platform::text::hex_digit_value(segment[i + 1]);
    int low = platform::text::hex_digit_value(segment[i + 2]);
    if (high < 0 || low < 0) return std::unexpected("part name contains an invalid percent escape");
    auto byte = static_cast<unsigned char>(high * 16 + low);
    if (is_unreserved(byte))
      return std::unexpected("percent-encoded unreserved characters create an ambiguous part URI");
    decoded.push_back(static_cast<char>(byte));
    i += 2;
  }
  return decoded;
}

std::expected<void, std::string_view> check_segment(std::string_view segment) {
  if (segment.empty()) return std::unexpected("empty path segments are forbidden");
  auto decoded = decode_segment(segment);
  if (!decoded) return std::unexpected(decoded.error());
  if (*decoded == "." || *decoded == "..") return std::unexpected("dot traversal segments are forbidden");
  if (decoded->back() == '.') return std::unexpected("part-name segments ending in a dot are forbidden");
  if (decoded->find_first_of(std::string_view("\0/\\", 3)) != std::string::npos)
    return std::unexpected("percent-encoded separators or NUL bytes are forbidden");
  return {};
}

}  // namespace

std::string normalize_part_name(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '\\') c = '/';
  std::size_t start = 0;
  while (out.compare(start, 2, "./") == 0) start += 2;
  while (start < out.size() && out[start] == '/') ++start;
  return out.substr(start);
}

std::string normalize_part_name_key(std::string_view name) { return ascii_lowercase(normalize_part_name(name)); }

std::expected<void, PackageError> validate_part_name(std::string_view name) {
  if (name.empty()) return std::unexpected(unsafe(name, "part name is empty"));
  if (name.front() == '/' || name.front() == '\\')
    return std::unexpected(unsafe(name, "absolute part paths are forbidden"));
  if (name.find('\\') != std::string_view::npos)
    return std::unexpected(unsafe(name, "backslash separators are ambiguous and forbidden"));
  if (name.find_first_of("#?") != std::string_view::npos)
    return std::unexpected(unsafe(name, "query and fragment delimiters are forbidden in part names"));
  static constexpr std::string_view kForbiddenBytes("\x00\x09\x0A\x0C\x0D\x20\x7F", 7);
  if (name.find_first_of(kForbiddenBytes) != std::string_view::npos)
    return std::unexpected(unsafe(name, "control and raw whitespace characters are forbidden"));
  if (name.substr(0, name.find('/')).find(':') != std::string_view::npos)
    return std::unexpected(unsafe(name, "URI schemes and drive-prefixed paths are forbidden"));
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = name.find('/', start);
    std::string_view segment = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (auto checked = check_segment(segment); !checked) return std::unexpected(unsafe(name, checked.error()));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

std::expected<void, PackageError> check_part_compression_method(std::string_view part_name, std::uint16_t method) {
  if (method == 0 || method == 8) return {};
  return std::unexpected(
      PackageError::unsupported_compression(std::string(part_name), fmt::format("Unsupported({})", method)));
}

std::string_view to_string(PartSupportState state) {
  switch (state) {
    case PartSupportState::supported: return "supported";
    case PartSupportState::preserved_opaque: return "preserved_opaque";
    case PartSupportState::detected_warning: return "detected_warning";
    case PartSupportState::unsupported_blocked: return "unsupported_blocked";
    case PartSupportState::missing_required: return "missing_required";
  }
  return {};
}

bool is_relationships_part_name(std::string_view name) {
  if (name.empty()) return false;
  std::string lower = ascii_lowercase(name);
  if (lower == "_rels/.rels") return true;
  return lower.find("/_rels/") != std::string::npos && lower.ends_with(".rels");
}

const PackagePartEntry* find_part_by_name(std::span<const PackagePartEntry> parts, std::string_view name) {
  for (const PackagePartEntry& part : parts)
    if (equals_ascii_case_insensitive(part.name, name)) return &part;
  return nullptr;
}

PartSupportState classify_docx_part_name(std::string_view name) {
  std::string lower = ascii_lowercase(name);
  static constexpr std::array<std::string_view, 8> kCore = {
      "word/document.xml",  "word/styles.xml",   "word/settings.xml", "word/numbering.xml",
      "word/fonttable.xml", "word/footnotes.xml", "word/endnotes.xml", "[content_types].xml"};
  for (std::string_view core : kCore)
    if (lower == core) return PartSupportState::supported;
  if ((lower.starts_with("word/header") || lower.starts_with("word/footer")) && lower.ends_with(".xml"))
    return PartSupportState::supported;
  if (is_relationships_part_name(lower)) return PartSupportState::supported;
  for (std::string_view folder : {"word/theme/", "word/media/", "docprops/"})
    if (lower.starts_with(folder)) return PartSupportState::supported;
  for (std::string_view warned : {"word/vbadata.xml", "word/vbaproject.bin", "word/people.xml",
                                  "word/commentsextended.xml", "word/commentsids.xml"})
    if (lower == warned) return PartSupportState::detected_warning;
  for (std::string_view folder : {"word/drawings/", "word/charts/", "word/embeddings/", "word/activex/",
                                  "word/diagrams/"})
    if (lower.starts_with(folder)) return PartSupportState::detected_warning;
  if (lower.starts_with("_xmlsignatures/") || lower.starts_with("package/services/digital-signature/"))
    return PartSupportState::unsupported_blocked;
  return PartSupportState::preserved_opaque;
}

}  // namespace opc
