#include "font_source/font_sources.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "font_source/font_paths.hpp"
#include "penlark-testing/environment_fixture.hpp"
#include "penlark-testing/zip_fixture.hpp"
#include "platform/file/file.hpp"
#include "platform/json/json.hpp"

namespace penlark::style {
namespace {

namespace fs = std::filesystem;
using penlark::testing::ScopedEnvironment;
using penlark::testing::TemporaryFolder;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(FontSources, SplitsSourceValuesAtColonsButKeepsAddresses) {
  struct Case {
    std::string_view value;
    std::vector<std::string> pieces;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"/a::/b", {"/a", "", "/b"}},
           {" https://x.org/f.zip:/fonts", {" https://x.org/f.zip", "/fonts"}},
           {"HTTP://h:8080/x", {"HTTP://h", "8080/x"}},
           {"ftp://h", {"ftp", "//h"}},
           {"", {""}},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(split_font_source_value(c.value), c.pieces);
  }
}

TEST(FontSources, ResolvesEnvironmentThenSettingsWithoutRepeats) {
  TemporaryFolder home("font-sources");
  const fs::path settings = home.path() / "settings.json";
  write_text(settings, R"({"fontSource": ["/srv/fonts/", 7, null, "/other"], "theme": "dark"})");
  ScopedEnvironment env;
  env.set("PENLARK_SETTINGS_FILE", settings.string())
      .set("PENLARK_FONT_SOURCE", "/srv/fonts:: https://x.org/a.zip ")
      .set("PENLARK_FONT_DIR", "/dir:with:colons");
  const auto sources = resolve_font_source_setting();
  ASSERT_EQ(sources.size(), 4u);
  EXPECT_EQ(sources[0].path, "/srv/fonts");
  EXPECT_EQ(sources[0].origin, "env:PENLARK_FONT_SOURCE");
  EXPECT_EQ(sources[1].path, "https://x.org/a.zip");
  EXPECT_EQ(sources[2].path, "/dir:with:colons");
  EXPECT_EQ(sources[2].origin, "env:PENLARK_FONT_DIR");
  EXPECT_EQ(sources[3].path, "/other");
  EXPECT_EQ(sources[3].origin, "settings:" + settings.string());
}

TEST(FontSources, SettingsOfOtherShapesGiveNoSources) {
  TemporaryFolder home("font-sources");
  const fs::path settings = home.path() / "settings.json";
  ScopedEnvironment env;
  env.set("PENLARK_SETTINGS_FILE", settings.string()).unset("PENLARK_FONT_SOURCE").unset("PENLARK_FONT_DIR");
  for (const std::string_view text : {R"({"fontSource": 3})", "[1,2]", "{not json", R"({"fontSource": "/one:/x"})"}) {
    write_text(settings, text);
    const auto sources = resolve_font_source_setting();
    if (text.find("/one") != std::string_view::npos) {
      ASSERT_EQ(sources.size(), 1u);
      EXPECT_EQ(sources[0].path, "/one:/x");
    } else {
      EXPECT_TRUE(sources.empty()) << text;
    }
  }
}

TEST(FontSources, SavingKeepsOtherKeysAndAdvancesTheRevision) {
  TemporaryFolder home("font-sources");
  const fs::path settings = home.path() / "J3" / "settings.json";
  ScopedEnvironment env;
  env.set("PENLARK_SETTINGS_FILE", "").set("XDG_CONFIG_HOME", home.path().string());
  write_text(settings, R"({"zeta": 1, "fontSource": 5})");
  const std::uint64_t before = font_source_revision();
  const std::vector<std::string> paths = {" /a ", "", "/b", "/a"};
  auto saved = save_font_source_setting(paths);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, settings);
  EXPECT_EQ(read_text(settings), "{\n  \"fontSource\": [\n    \"/a\",\n    \"/b\",\n    \"/a\"\n  ],\n  \"zeta\": 1\n}");
  EXPECT_EQ(font_source_revision(), before + 1);

  write_text(settings, R"({"fontSource": ["/x"]})");
  ASSERT_TRUE(save_font_source_setting({}));
  EXPECT_EQ(read_text(settings), "{}");

  write_text(settings, "[1]");
  const std::vector<std::string> one = {"/c"};
  ASSERT_TRUE(save_font_source_setting(one));
  EXPECT_EQ(read_text(settings), "{\n  \"fontSource\": [\n    \"/c\"\n  ]\n}");
}

TEST(FontSources, SavingWithoutAConfigurationFolderFails) {
  ScopedEnvironment env;
  env.unset("PENLARK_SETTINGS_FILE").unset("XDG_CONFIG_HOME").unset("HOME");
  auto saved = save_font_source_setting({});
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, FontSourceSaveError::Kind::NotFound);
  EXPECT_EQ(saved.error().message, "каталог настроек этой платформы неизвестен");
}

std::vector<std::uint8_t> zip_of(std::initializer_list<penlark::fixtures::Part> parts) {
  return penlark::fixtures::build_zip(parts);
}

TEST(FontSources, ArchivesAreExtractedFlatOnceWithTheMarkerLast) {
  TemporaryFolder root("font-archives");
  ScopedEnvironment env;
  env.set("PENLARK_FONT_ARCHIVE_CACHE", (root.path() / "cache").string());
  const fs::path archive = root.path() / "Fonts.ZIP";
  const auto bytes = zip_of({{"a/b/one.ttf", "1"}, {"two.OTF", "22"}, {"x/../three.ttc", "333"},
                             {"readme.txt", "no"}, {"dir/", ""}, {"evil/..", "x"}});
  ASSERT_TRUE(platform::file::write_file_atomically(archive, bytes));
  const std::uint64_t before = font_source_revision();
  const FontSource materialized = materialize_font_source({archive.string(), "env:PENLARK_FONT_DIR"});
  const fs::path folder(materialized.path);
  EXPECT_EQ(folder.parent_path(), root.path() / "cache");
  EXPECT_EQ(materialized.origin, "env:PENLARK_FONT_DIR (архив " + archive.string() + ")");
  EXPECT_EQ(read_text(folder / ".gotovo"), "3");
  EXPECT_EQ(read_text(folder / "one.ttf"), "1");
  EXPECT_EQ(read_text(folder / "three.ttc"), "333");
  EXPECT_FALSE(fs::exists(folder / "readme.txt"));
  EXPECT_EQ(font_source_revision(), before + 1);
  // The second time the marker is found and nothing is extracted again.
  EXPECT_EQ(materialize_font_source({archive.string(), "o"}).path, folder.string());
  EXPECT_EQ(font_source_revision(), before + 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path() / "cache"), fs::directory_iterator()), 1);
}

TEST(FontSources, ArchivesWithoutFontsAndZipFoldersStaySources) {
  TemporaryFolder root("font-archives");
  ScopedEnvironment env;
  env.set("PENLARK_FONT_ARCHIVE_CACHE", (root.path() / "cache").string());
  const fs::path archive = root.path() / "text.zip";
  ASSERT_TRUE(platform::file::write_file_atomically(archive, zip_of({{"readme.txt", "no"}})));
  EXPECT_EQ(materialize_font_source({archive.string(), "o"}).path, archive.string());
  fs::create_directories(root.path() / "folder.zip");
  EXPECT_EQ(materialize_font_source({(root.path() / "folder.zip").string(), "o"}).path,
            (root.path() / "folder.zip").string());
  const FontSource sources[] = {{archive.string(), "o"}, {(root.path() / "missing").string(), "m"}};
  const auto dirs = materialize_font_source_directories(sources);
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_EQ(dirs[0].path, root.path() / "missing");
}

TEST(FontSources, AddressesBecomeTheirFetchedFolder) {
  TemporaryFolder root("font-addresses");
  ScopedEnvironment env;
  env.set("PENLARK_FONT_ARCHIVE_CACHE", root.path().string());
  const std::string address = " https://fonts.example/set ";
  const auto cache = resolve_address_cache_dir(address);
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->filename().string().size(), 4u + 16u);
  EXPECT_TRUE(cache->filename().string().starts_with("url-"));
  EXPECT_EQ(materialize_font_source({address, "o"}).path, address);
  const fs::path fetched = root.path() / "fetched";
  write_text(*cache / ".gotovo", "  " + fetched.string() + "\n");
  EXPECT_EQ(materialize_font_source({address, "o"}).path, address);  // folder not there yet
  fs::create_directories(fetched);
  const FontSource done = materialize_font_source({address, "o"});
  EXPECT_EQ(done.path, fetched.string());
  EXPECT_EQ(done.origin, "o (адрес " + address + ")");
}

TEST(FontPaths, HostFoldersAndCacheFolder) {
  ScopedEnvironment env;
  env.unset("HOME").unset("PENLARK_FONT_CACHE").unset("XDG_CACHE_HOME");
  EXPECT_EQ(list_host_font_dirs().size(), 2u);
  EXPECT_FALSE(resolve_font_warehouse_cache_dir());
  env.set("HOME", "/");
  const auto dirs = list_host_font_dirs();
  ASSERT_EQ(dirs.size(), 4u);
  EXPECT_EQ(dirs[2].path, "/.fonts");
  EXPECT_EQ(dirs[3].kind, HostFontDirKind::User);
  EXPECT_EQ(resolve_font_warehouse_cache_dir(), fs::path("/.cache/J3/fonts"));
  env.set("XDG_CACHE_HOME", "/xdg");
  EXPECT_EQ(resolve_font_warehouse_cache_dir(), fs::path("/xdg/J3/fonts"));
  env.set("PENLARK_FONT_CACHE", "/pc");
  EXPECT_EQ(resolve_font_warehouse_cache_dir(), fs::path("/pc"));
}

TEST(FontPaths, PathsCompareByComponents) {
  EXPECT_TRUE(same_path("/a//b/", "/a/b"));
  EXPECT_TRUE(same_path("/a/./b", "/a/b"));
  EXPECT_FALSE(same_path("./a", "a"));
  EXPECT_FALSE(same_path("/a", "a"));
  EXPECT_TRUE(path_starts_with("/usr/share/fonts/x.ttf", "/usr/share/fonts/"));
  EXPECT_FALSE(path_starts_with("/usr/share/fontsx/x.ttf", "/usr/share/fonts"));
  EXPECT_EQ(path_extension("/a/b.tar.ZIP"), "ZIP");
  EXPECT_EQ(path_extension("/a/.hidden"), "");
}

}  // namespace
}  // namespace penlark::style
