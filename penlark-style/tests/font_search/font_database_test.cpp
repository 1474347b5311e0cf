#include "font_search/font_database.hpp"

#include <gtest/gtest.h>

#include "font_builder.hpp"
#include "font_search/directory_layers.hpp"
#include "font_search/face_keys.hpp"
#include "font_search/metric_compatible.hpp"
#include "penlark-testing/environment_fixture.hpp"

namespace penlark::style {
namespace {

namespace fs = std::filesystem;
using penlark::testing::ScopedEnvironment;
using penlark::testing::TemporaryFolder;
using testing::family_names;
using testing::os2_table;
using testing::SyntheticFont;

std::vector<std::uint8_t> face_file(const std::string& family, std::uint16_t weight, std::uint16_t width,
                                    std::uint16_t selection, const std::string& legacy = {},
                                    const std::string& subfamily = "Regular") {
  SyntheticFont font;
  font.os2 = os2_table(3, 96, weight, width, selection);
  const std::string ps = family + "-" + std::to_string(weight) + "-" + std::to_string(width) + "-" +
                         std::to_string(selection);
  font.names = legacy.empty() ? family_names(family, subfamily, ps) : family_names(legacy, subfamily, ps, family);
  font.glyphs = {{500}, {600}};
  font.cmap = {{U'a', 1}};
  return font.build();
}

FontDatabase database_of(const std::vector<std::vector<std::uint8_t>>& files) {
  FontDatabase database;
  for (const auto& file : files) database.load_font_data(FontBytes::adopt(file));
  return database;
}

std::string query_name(const FontDatabase& db, std::string_view family, std::uint16_t weight, std::uint8_t stretch,
                       FaceStyle style) {
  const auto id = db.query(family, weight, stretch, style);
  return id ? db.face(*id)->post_script_name : "-";
}

TEST(FontDatabase, DescribesFacesFromTheirTables) {
  const auto db = database_of({face_file("Fam", 700, 3, 0x0001, "Fam Cond Bold", "Bold Italic")});
  ASSERT_EQ(db.face_count(), 1u);
  const FaceRecord& face = *db.face(db.face_ids()[0]);
  ASSERT_EQ(face.families.size(), 1u);
  EXPECT_EQ(face.families[0].name, "Fam");  // typographic family wins
  EXPECT_EQ(face.weight, 700);
  EXPECT_EQ(face.stretch, 3);
  EXPECT_EQ(face.style, FaceStyle::Italic);
  EXPECT_EQ(face.legacy.names, std::vector<std::string>{"Fam Cond Bold"});
  EXPECT_TRUE(face.legacy.subfamily_italic);
}

TEST(FontDatabase, QueriesFollowCssMatching) {
  const auto db = database_of({face_file("F", 300, 5, 0), face_file("F", 500, 5, 0), face_file("F", 700, 5, 0),
                               face_file("F", 400, 5, 0x0200), face_file("F", 400, 3, 0), face_file("F", 400, 7, 0)});
  struct Case {
    std::uint16_t weight;
    std::uint8_t stretch;
    FaceStyle style;
    std::string expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {400, 5, FaceStyle::Normal, "F-500-5-0"},   // 400: heavier up to 500 first
           {450, 5, FaceStyle::Normal, "F-500-5-0"},
           {600, 5, FaceStyle::Normal, "F-700-5-0"},   // above 500: heavier first
           {350, 5, FaceStyle::Normal, "F-300-5-0"},   // below 400: lighter first
           {200, 5, FaceStyle::Normal, "F-300-5-0"},   // nothing lighter: the next heavier
           {400, 5, FaceStyle::Italic, "F-400-5-512"}, // oblique stands in for italic
           {400, 4, FaceStyle::Normal, "F-400-3-0"},   // narrower first for condensed requests
           {400, 6, FaceStyle::Normal, "F-400-7-0"},   // wider first for expanded ones
       }) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(query_name(db, "F", c.weight, c.stretch, c.style), c.expected);
  }
  EXPECT_EQ(query_name(db, "f", 400, 5, FaceStyle::Normal), "-");  // names compare byte for byte
}

TEST(FontDatabase, RemovedSlotsComeBackWithNewVersions) {
  FontDatabase db = database_of({face_file("A", 400, 5, 0), face_file("B", 400, 5, 0)});
  const FaceId first = db.face_ids()[0];
  ASSERT_TRUE(db.remove(first));
  EXPECT_EQ(db.face(first), nullptr);
  EXPECT_FALSE(db.remove(first));
  const FontDatabase copy = db;
  db.load_font_data(FontBytes::adopt(face_file("C", 400, 5, 0)));
  const FaceId reused = db.face_ids()[0];
  EXPECT_EQ(reused.slot, first.slot);
  EXPECT_NE(reused.version, first.version);
  EXPECT_EQ(copy.face_count(), 1u);  // copies do not see later changes
  EXPECT_EQ(db.face_count(), 2u);
}

TEST(FontDatabase, TreesLoadByExtensionBoundedInDepthAndLinks) {
  TemporaryFolder root("font-tree");
  fs::path deep = root.path();
  for (int level = 1; level <= 9; ++level) {
    deep /= "d" + std::to_string(level);
    testing::write_file(deep / ("f" + std::to_string(level) + ".TTF"), face_file("L" + std::to_string(level), 400, 5, 0));
  }
  testing::write_file(root.path() / "no-extension", face_file("Bare", 400, 5, 0));
  testing::write_file(root.path() / "other.ttx", face_file("Other", 400, 5, 0));
  fs::create_directory_symlink(root.path(), root.path() / "d1" / "loop");
  FontDatabase db;
  db.load_directory_tree(root.path());
  std::set<std::string> families;
  db.for_each_face([&](FaceId, const FaceRecord& face) { families.insert(face.families[0].name); });
  EXPECT_EQ(families.size(), 8u);  // levels 1..8
  EXPECT_TRUE(families.contains("L8"));
  EXPECT_FALSE(families.contains("L9"));
  EXPECT_FALSE(families.contains("Bare"));

  std::uint32_t budget = kFontScanEntryBudget;
  scan_directory_for_bare_font_files(db, root.path(), 0, budget);
  EXPECT_EQ(db.face_count(), 9u);  // the bare file joins; links are not followed
}

TEST(FontDatabase, BareFileScanDepthAndBudget) {
  TemporaryFolder root("bare-scan");
  fs::path eight = root.path(), nine;
  for (int level = 1; level <= 9; ++level) {
    eight = level <= 8 ? eight / "d" : eight;
  }
  nine = eight / "d";
  testing::write_file(eight / "font8", face_file("Eight", 400, 5, 0));
  testing::write_file(nine / "font9", face_file("Nine", 400, 5, 0));
  FontDatabase db;
  std::uint32_t budget = kFontScanEntryBudget;
  scan_directory_for_bare_font_files(db, root.path(), 0, budget);
  ASSERT_EQ(db.face_count(), 1u);
  EXPECT_EQ(db.face(db.face_ids()[0])->families[0].name, "Eight");

  FontDatabase none;
  std::uint32_t small = 3;  // d, d, d: the budget ends the walk before any file
  scan_directory_for_bare_font_files(none, root.path(), 0, small);
  EXPECT_EQ(none.face_count(), 0u);
}

TEST(DirectoryLayers, HostFoldersDropDuplicatesSourcesReplaceFaces) {
  TemporaryFolder root("layers");
  testing::write_file(root.path() / "host" / "a.ttf", face_file("Alpha", 400, 5, 0));
  testing::write_file(root.path() / "host" / "b.ttf", face_file("Beta", 400, 5, 0, "Beta Legacy"));
  testing::write_file(root.path() / "dup" / "a.ttf", face_file("Alpha", 400, 5, 0));
  testing::write_file(root.path() / "dup" / "b2.ttf", face_file("Beta", 400, 5, 0, "Beta Other"));
  testing::write_file(root.path() / "dup" / "g.ttf", face_file("Gamma", 400, 5, 0));
  testing::write_file(root.path() / "source" / "a.otf", face_file("Alpha", 400, 5, 0));

  FontDatabase db;
  db.load_directory_tree(root.path() / "host");
  const FontDirectoryEntry entries[] = {{root.path() / "dup", std::nullopt}, {root.path() / "absent", "o"}};
  const auto records = load_font_directories_skipping_duplicates(db, entries, "host");
  ASSERT_EQ(records.size(), 2u);
  // Alpha is a duplicate; Beta's copy brings a new legacy name; Gamma is new.
  EXPECT_EQ(records[0].loaded_count, 2u);
  EXPECT_TRUE(records[0].existed);
  EXPECT_EQ(records[1], (ProbeScannedDirectory{"host", "o", (root.path() / "absent").string(), false, 0}));
  EXPECT_EQ(db.face_count(), 4u);

  const auto source = load_source_directory_replacing_faces(db, root.path() / "source", "env:X");
  EXPECT_EQ(source.layer, "customer-source");
  EXPECT_EQ(source.loaded_count, 0u);  // one face in, one Alpha out
  std::size_t alphas = 0;
  db.for_each_face([&](FaceId, const FaceRecord& face) {
    if (face.families[0].name == "Alpha") {
      ++alphas;
      EXPECT_EQ(face.path->filename(), "a.otf");
    }
  });
  EXPECT_EQ(alphas, 1u);
}

TEST(DirectoryLayers, WindowsFoldersListedOnce) {
  TemporaryFolder root("windows-fonts");
  ScopedEnvironment env;
  env.set("LOCALAPPDATA", root.path().string()).set("APPDATA", root.path().string() + "/");
  testing::write_file(root.path() / "Microsoft" / "Windows" / "Fonts" / "w.ttf", face_file("Win", 400, 5, 0));
  FontDatabase db;
  const auto records = load_windows_user_font_directories(db);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].layer, "host-private");
  EXPECT_EQ(records[0].loaded_count, 1u);
}

TEST(LegacyFamilyIndex, IndexesEachFaceOnce) {
  const auto db = database_of({face_file("Sans", 600, 5, 0, "Sans SemiBold"),
                               face_file("Sans", 600, 5, 0, "SANS SEMIBOLD", "SemiBold Italic")});
  LegacyFamilyIndex index;
  index_legacy_families(index, db);
  index_legacy_families(index, db);
  ASSERT_EQ(index.by_family.size(), 1u);
  const LegacyFamilyEntry& entry = index.by_family.at("sans semibold");
  EXPECT_EQ(entry.family_name, "Sans SemiBold");
  ASSERT_EQ(entry.faces.size(), 2u);
  EXPECT_FALSE(entry.faces[0].second);
  EXPECT_TRUE(entry.faces[1].second);
  EXPECT_EQ(index.indexed_faces.size(), 2u);
}

TEST(MetricCompatible, TwinsAreDeclaredPairsOnly) {
  struct Case {
    std::string_view a, b;
    bool twins;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"calibri ", "CARLITO", true},
           {"Calibri Light", "Carlito", false},
           {"Arial", "Liberation Sans", true},
           {"Liberation Sans", "Helvetica", true},
           {"Arial", "Helvetica", false},
           {"Times", "Times New Roman", false},
           {"Arial", "arial", true},
       }) {
    EXPECT_EQ(is_metric_compatible_family(c.a, c.b), c.twins) << c.a << " / " << c.b;
  }
  EXPECT_EQ(classify_family_substitution("Arial", "Liberation Sans").tag, SubstitutionTag::SubstitutedMetric);
  EXPECT_EQ(classify_family_substitution("Arial", "DejaVu Sans").tag, SubstitutionTag::SubstitutedLoose);
}

}  // namespace
}  // namespace penlark::style
