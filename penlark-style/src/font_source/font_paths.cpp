#include "font_source/font_paths.hpp"

#include <algorithm>

#include "font_source/environment.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::style {
namespace {

std::atomic<std::uint64_t> g_font_source_revision{0};

}  // namespace

std::string_view host_font_dir_kind_name(HostFontDirKind kind) {
  switch (kind) {
    case HostFontDirKind::System: return "system";
    case HostFontDirKind::User: return "user";
    case HostFontDirKind::Office: return "office";
    case HostFontDirKind::Adobe: return "adobe";
    case HostFontDirKind::Manager: return "manager";
  }
  return "system";
}

std::string_view host_font_dir_kind_label(HostFontDirKind kind) {
  switch (kind) {
    case HostFontDirKind::System: return "хранилище системы";
    case HostFontDirKind::User: return "личная папка шрифтов";
    case HostFontDirKind::Office: return "папка Microsoft Office";
    case HostFontDirKind::Adobe: return "папка Adobe";
    case HostFontDirKind::Manager: return "менеджер шрифтов";
  }
  return "хранилище системы";
}

std::vector<HostFontDir> list_host_font_dirs() {
  std::vector<HostFontDir> candidates = {{"/usr/share/fonts", std::nullopt, HostFontDirKind::System},
                                         {"/usr/local/share/fonts", std::nullopt, HostFontDirKind::System}};
  if (const auto home = env_non_empty("HOME")) {
    const std::filesystem::path base(*home);
    candidates.push_back({base / ".fonts", std::nullopt, HostFontDirKind::User});
    candidates.push_back({base / ".local/share/fonts", std::nullopt, HostFontDirKind::User});
  }
  std::vector<HostFontDir> out;
  for (HostFontDir& dir : candidates) {
    bool seen = false;
    for (const HostFontDir& kept : out) seen = seen || same_path(kept.path.native(), dir.path.native());
    if (!seen) out.push_back(std::move(dir));
  }
  return out;
}

std::optional<std::filesystem::path> resolve_font_warehouse_cache_dir() {
  if (const auto cache = env_non_empty("PENLARK_FONT_CACHE")) return std::filesystem::path(*cache);
  if (const auto xdg = env_non_empty("XDG_CACHE_HOME")) return std::filesystem::path(*xdg) / "J3" / "fonts";
  if (const auto home = env_raw("HOME")) return std::filesystem::path(*home) / ".cache" / "J3" / "fonts";
  return std::nullopt;
}

std::uint64_t font_source_revision() { return g_font_source_revision.load(); }
void advance_font_source_revision() { g_font_source_revision.fetch_add(1); }

std::vector<std::string_view> path_components(std::string_view path) {
  std::vector<std::string_view> out;
  const bool absolute = path.starts_with('/');
  if (absolute) out.push_back("/");
  std::size_t pos = 0;
  while (pos <= path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    const std::string_view part = path.substr(pos, end - pos);
    if (part == ".") {
      if (!absolute && pos == 0) out.push_back(part);
    } else if (!part.empty()) {
      out.push_back(part);
    }
    pos = end + 1;
  }
  return out;
}

bool same_path(std::string_view a, std::string_view b) { return path_components(a) == path_components(b); }

bool path_starts_with(std::string_view path, std::string_view folder) {
  const auto p = path_components(path);
  const auto f = path_components(folder);
  return f.size() <= p.size() && std::equal(f.begin(), f.end(), p.begin());
}

std::string_view path_extension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
  return name.substr(dot + 1);
}

bool is_font_file_extension(std::string_view extension) {
  for (const std::string_view known : {"ttf", "ttc", "otf", "otc"})
    if (platform::text::equals_ascii_case_insensitive(extension, known)) return true;
  return false;
}

std::string display_path(const std::filesystem::path& path) {
  return platform::text::decode_utf8_lossy(platform::text::as_bytes(path.native()));
}

}  // namespace penlark::style
