// The three trackers that ride on the body-index pass: language facts,
// revision groups and permission ranges.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/scan/language_facts.hpp"
#include "penlark-ooxml/scan/permission_ranges.hpp"
#include "penlark-ooxml/scan/revision_groups.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Runs one body scan pass with `visitors` riding on it.
template <class... Visitors>
std::expected<void, std::string> run_pass(std::string_view text, Visitors&... visitors) {
  BodyScanPass pass({&visitors...});
  auto scanned = xml::stream_xml_events(text, {}, pass);
  if (!scanned) return std::unexpected(scanned.error());
  return {};
}

std::string body(std::string_view inner) {
  return "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         std::string(inner) + "</w:body></w:document>";
}

// ---- Language facts --------------------------------------------------------

LanguageTallySummary survey(std::string_view inner) {
  BodyIndexScanState state;
  auto scanned = run_pass(body(inner), state);
  EXPECT_TRUE(scanned) << scanned.error();
  return finish_streaming_body_index(std::move(state));
}

std::string run(std::string_view lang, std::string_view text) {
  std::string out = "<w:r>";
  if (!lang.empty()) out += "<w:rPr><w:lang w:val=\"" + std::string(lang) + "\"/></w:rPr>";
  return out + "<w:t>" + std::string(text) + "</w:t></w:r>";
}

TEST(LanguageFacts, FirstTextRunAndHistogram) {
  struct Case {
    std::string_view name;
    std::string inner;
    std::optional<std::string> first;
    std::vector<std::pair<std::string, std::uint64_t>> languages;
  };
  using L = std::vector<std::pair<std::string, std::uint64_t>>;
  for (const Case& c : std::initializer_list<Case>{
           {"two runs", "<w:p>" + run("en-US", "Hello") + run("de-DE", "Welt") + "</w:p>", "en-US",
            L{{"en-US", 1}, {"de-DE", 1}}},
           {"x-none first", "<w:p>" + run("x-none", "a") + run("fr-FR", "b") + "</w:p>", std::nullopt,
            L{{"fr-FR", 1}}},
           {"a run without text does not count", "<w:p>" + run("en-US", "") + run("ru-RU", "x") + "</w:p>",
            "ru-RU", L{{"en-US", 1}, {"ru-RU", 1}}},
           {"text after a child element of t does not count",
            "<w:p><w:r><w:rPr><w:lang w:val=\"en-US\"/></w:rPr><w:t><w:x/>late</w:t></w:r>" + run("de-DE", "b") +
                "</w:p>",
            "de-DE", L{{"en-US", 1}, {"de-DE", 1}}},
           {"second rPr and second lang change nothing",
            "<w:p><w:r><w:rPr><w:lang w:val=\"en-US\"/><w:lang w:val=\"fr-FR\"/></w:rPr><w:rPr><w:lang "
            "w:val=\"de-DE\"/></w:rPr><w:t>a</w:t></w:r></w:p>",
            "en-US", L{{"en-US", 1}, {"fr-FR", 1}, {"de-DE", 1}}},
           {"tags counted by exact text",
            "<w:lang w:val=\"en-US\"/><w:lang w:val=\"ru-RU\"/><w:lang w:val=\" en-US \"/><w:lang w:val=\"EN-US\"/>",
            std::nullopt, L{{"en-US", 2}, {"ru-RU", 1}, {"EN-US", 1}}},
           {"a run without lang has no language", "<w:p>" + run("", "a") + run("en-US", "b") + "</w:p>",
            std::nullopt, L{{"en-US", 1}}},
       }) {
    SCOPED_TRACE(c.name);
    LanguageTallySummary summary = survey(c.inner);
    EXPECT_EQ(summary.first_text_run_language, c.first);
    EXPECT_EQ(summary.languages, c.languages);
  }
}

TEST(LanguageFacts, BidiAndEastAsianTags) {
  LanguageTallySummary summary =
      survey("<w:lang w:val=\"zxx\" w:bidi=\"ar-SA\"/><w:lang w:bidi=\"he-IL\" w:eastAsia=\" \"/>"
             "<w:lang w:eastAsia=\"ja-JP\"/>");
  EXPECT_THAT(summary.languages, IsEmpty());
  EXPECT_EQ(summary.first_bidi_language, "ar-SA");
  EXPECT_EQ(summary.first_east_asian_language, "ja-JP");
}

TEST(LanguageFacts, NormalizeLanguageTag) {
  EXPECT_EQ(normalize_language_tag(std::nullopt), std::nullopt);
  EXPECT_EQ(normalize_language_tag(" zxx "), std::nullopt);
  EXPECT_EQ(normalize_language_tag("ZXX"), std::nullopt);
  EXPECT_EQ(normalize_language_tag("X-None"), std::nullopt);
  EXPECT_EQ(normalize_language_tag("  "), std::nullopt);
  EXPECT_EQ(normalize_language_tag(" en-GB\u3000"), "en-GB");
}

TEST(LanguageFacts, LettersByScript) {
  struct Case {
    std::string_view name, text;
    LetterCounters counts;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"ASCII, digit, blank and sharp s", "Ab1 \u00DF", {0, 0, 3}},
           {"feminine ordinal counts, copyright does not", "\u00AA\u00A9", {0, 0, 1}},
           {"Hebrew and Arabic presentation forms", "\u05D0\u05D1\uFE8D", {3, 0, 0}},
           {"kana, ideograph, hangul", "\u3042\u4E00\uAC00", {0, 3, 0}},
           {"Cyrillic", "\u0401\u0416\u0451", {0, 0, 3}},
           {"punctuation and symbols", "!?\u2014\u20AC", {0, 0, 0}},
       }) {
    SCOPED_TRACE(c.name);
    LetterCounters counts{};
    count_letters_by_script(counts, c.text);
    EXPECT_EQ(counts, c.counts);
  }
}

TEST(LanguageFacts, DominantScript) {
  auto repeat = [](std::string_view text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  struct Case {
    std::string_view name;
    std::string text;
    DominantScript script;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"tie", repeat("\u05D0", 10) + repeat("a", 10), DominantScript::other},
           {"right-to-left majority", repeat("\u05D0", 11) + repeat("a", 10), DominantScript::right_to_left},
           {"East Asian majority", repeat("\u3042", 6) + repeat("\u05D0", 3) + "ab", DominantScript::east_asian},
           {"no letters", "123", DominantScript::other},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(survey("<w:p>" + run("", c.text) + "</w:p>").dominant_script, c.script);
  }
  // A comment inside t ends the collection of its text.
  EXPECT_EQ(survey("<w:p><w:r><w:t>ab<!--c-->\u05D0\u05D0\u05D0</w:t></w:r></w:p>").dominant_script,
            DominantScript::other);
}

// ---- Revision groups -------------------------------------------------------

std::string ins(int id, std::string_view author, std::string_view text, std::string_view name = "ins") {
  return "<w:" + std::string(name) + " w:id=\"" + std::to_string(id) + "\" w:author=\"" + std::string(author) +
         "\"><w:r><w:" + (name == "del" ? "delText" : "t") + ">" + std::string(text) + "</w:" +
         (name == "del" ? "delText" : "t") + "></w:r></w:" + std::string(name) + ">";
}

TEST(RevisionGroups, Grouping) {
  struct Case {
    std::string_view name;
    std::string inner;
    RevisionGroupMap groups;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"adjacent insertions of one author", "<w:p>" + ins(1, "A", "ab") + ins(2, "A", "cd") + "</w:p>",
            {{1, 1}, {2, 1}}},
           {"two authors", "<w:p>" + ins(1, "A", "ab") + ins(2, "B", "cd") + "</w:p>", {{1, 1}, {2, 2}}},
           {"a gap splits", "<w:p>" + ins(1, "A", "ab") + "<w:r><w:t>x</w:t></w:r>" + ins(2, "A", "cd") + "</w:p>",
            {{1, 1}, {2, 2}}},
           {"insertion and deletion never group",
            "<w:p>" + ins(1, "A", "ab") + ins(2, "A", "ab", "del") + "</w:p>", {{1, 1}, {2, 2}}},
           {"a deleted paragraph mark groups with the deletion before it",
            "<w:p><w:pPr><w:rPr><w:del w:id=\"5\" w:author=\"A\"/></w:rPr></w:pPr>" + ins(6, "A", "abc", "del") +
                "</w:p>",
            {{5, 6}, {6, 6}}},
           {"paragraphs follow each other with their marks",
            "<w:p>" + ins(1, "A", "ab") + "</w:p><w:p>" + ins(2, "A", "cd") + "</w:p>", {{1, 1}, {2, 2}}},
           {"a run property change covers its run",
            "<w:p><w:r><w:rPr><w:rPrChange w:id=\"7\" w:author=\"A\"/></w:rPr><w:t>ab</w:t></w:r><w:r><w:rPr>"
            "<w:rPrChange w:id=\"8\" w:author=\"A\"/></w:rPr><w:t>c</w:t></w:r></w:p>",
            {{7, 7}, {8, 7}}},
           {"a paragraph property change sits on the mark",
            "<w:p><w:pPr><w:pPrChange w:id=\"3\" w:author=\"A\"/></w:pPr><w:r><w:rPr><w:rPrChange w:id=\"4\" "
            "w:author=\"A\"/></w:rPr><w:t>ab</w:t></w:r></w:p>",
            {{3, 4}, {4, 4}}},
           {"a tab counts one character",
            "<w:p>" + ins(1, "A", "a") + "<w:r><w:tab/></w:r>" + ins(2, "A", "b") + "</w:p>", {{1, 1}, {2, 2}}},
           {"text after a comment is not counted",
            "<w:p>" + ins(1, "A", "a<!--c-->bcd") + ins(2, "A", "x") + "</w:p>", {{1, 1}, {2, 1}}},
           {"ids", "<w:p>" + ins(1, "A", "a") + "<w:ins w:id=\"+9\" w:author=\"B\"/><w:ins w:id=\"-1\"/>"
                   "<w:ins w:id=\"1a\"/><w:ins w:id=\"4294967296\"/><w:ins/></w:p>",
            {{1, 1}, {9, 9}}},
           {"outside any paragraph", ins(1, "A", "a"), {}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan_revision_groups(body(c.inner)), c.groups);
  }
}

TEST(RevisionGroups, SpansInDocumentCharacters) {
  RevisionGroupScan scan;
  auto scanned = run_pass(body("<w:p><w:r><w:t>abc</w:t></w:r>" + ins(4, "A", "de") + "</w:p><w:p>" +
                               ins(5, "B", "\u00E9") + "</w:p>"),
                          scan);
  ASSERT_TRUE(scanned) << scanned.error();
  EXPECT_THAT(collect_revision_group_spans(scan),
              ElementsAre(RevisionItem{"A", 3, 5, 4, RevisionKind::insertion},
                          RevisionItem{"B", 6, 7, 5, RevisionKind::insertion}));
}

TEST(RevisionGroups, HostileParagraphNestingIsCapped) {
  std::string inner;
  for (int i = 0; i < 50; ++i) inner += "<w:p>";
  for (int i = 0; i < 100; ++i) inner += "<w:ins w:id=\"1\" w:author=\"A\"/>";
  for (int i = 0; i < 50; ++i) inner += "</w:p>";
  RevisionGroupScan scan;
  auto scanned = run_pass(body(inner), scan);
  ASSERT_TRUE(scanned);
  EXPECT_EQ(collect_revision_group_spans(scan).size(), 100 * kMaxEnclosingParagraphs);
}

// ---- Permission ranges -----------------------------------------------------

std::vector<std::pair<std::string, std::string>> markers(std::string_view text, std::string_view part_name,
                                                         std::string_view main_part_name) {
  PermissionRangeTracker tracker{std::string(part_name), std::string(main_part_name)};
  auto scanned = run_pass(text, tracker);
  EXPECT_TRUE(scanned) << scanned.error();
  std::vector<std::pair<std::string, std::string>> out;
  for (const PermissionMarkerEvent& marker : std::move(tracker).take_events())
    out.emplace_back(marker.name, marker.location);
  return out;
}

std::string perm(std::string_view name, std::string_view id) {
  return "<w:" + std::string(name) + " w:id=\"" + std::string(id) + "\"/>";
}

TEST(PermissionRanges, MainPartLocations) {
  using M = std::vector<std::pair<std::string, std::string>>;
  const std::string p = "<w:p/>";
  struct Case {
    std::string_view name;
    std::string inner;
    M markers;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"inside one paragraph", "<w:p>" + perm("permStart", "1") + perm("permEnd", "1") + "</w:p>",
            M{{"permStart", "body.block[0]"}, {"permEnd", "body.block[0]"}}},
           {"an end in the body borrows the last paragraph",
            "<w:p>" + perm("permStart", "1") + "</w:p>" + p + perm("permEnd", "1"),
            M{{"permStart", "body.block[0]"}, {"permEnd", "body.block[1]"}}},
           {"start and end in the body; the start waits for the next paragraph",
            perm("permStart", "1") + perm("permEnd", "1") + p,
            M{{"permStart", "body.block[2]"}, {"permEnd", "word/document.xml.permission"}}},
           {"an end without matching start does not borrow", p + perm("permEnd", "9"),
            M{{"permEnd", "word/document.xml.permission"}}},
           {"a transparent content control",
            p + "<w:sdt><w:sdtPr/><w:sdtContent>" + p + "<w:p>" + perm("permStart", "1") +
                "</w:p></w:sdtContent></w:sdt>",
            M{{"permStart", "body.block[2]"}}},
           {"an opaque content control takes one block",
            "<w:sdt><w:sdtPr/></w:sdt><w:p>" + perm("permStart", "1") + "</w:p>",
            M{{"permStart", "body.block[1]"}}},
           {"a second sdtContent is not transparent",
            "<w:sdt><w:sdtContent/><w:sdtContent><w:p>" + perm("permStart", "1") + "</w:p></w:sdtContent></w:sdt>",
            M{{"permStart", "word/document.xml.permission"}}},
           {"section and move ends take no block",
            "<w:sectPr/><w:moveToRangeEnd/><w:moveFromRangeEnd/><w:p>" + perm("permStart", "1") + "</w:p>",
            M{{"permStart", "body.block[0]"}}},
           {"table cells",
            p + "<w:tbl><w:tblPr/><w:tr><w:tc><w:tcPr/>" + p + "</w:tc><w:tc><w:p>" + perm("permStart", "1") +
                "</w:p></w:tc></w:tr></w:tbl>",
            M{{"permStart", "body.block[1].row[0].cell[1].block[0]"}}},
           {"a row inside a row-level content control",
            "<w:tbl><w:tr/><w:sdt><w:sdtContent><w:tr><w:tc><w:p>" + perm("permStart", "1") +
                "</w:p></w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>",
            M{{"permStart", "body.block[0].row[1].cell[0].block[0]"}}},
           {"text and comments change nothing", "<w:p>x<!--c-->" + perm("permStart", "1") + "</w:p>",
            M{{"permStart", "body.block[0]"}}},
           {"no markers", p + p, M{}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(markers(body(c.inner), "word/document.xml", "word/document.xml"), c.markers);
  }
}

TEST(PermissionRanges, OtherPartsCountParagraphs) {
  const std::string header =
      "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:a=\"urn:a\"><w:p/>"
      "<a:p/><w:tbl><w:tr><w:tc><w:p><w:permStart w:id=\"1\"/></w:p></w:tc></w:tr></w:tbl></w:hdr>";
  EXPECT_EQ(markers(header, "word/header1.xml", "word/document.xml"),
            (std::vector<std::pair<std::string, std::string>>{{"permStart", "word/header1.xml.block[2]"}}));
}

TEST(PermissionRanges, MarkersKeepTheirAttributes) {
  PermissionRangeTracker tracker{"word/document.xml", "word/document.xml"};
  auto scanned = run_pass(body("<w:p><w:permStart w:id=\"1\" w:edGrp=\"everyone\" x=\"y\"/></w:p>"), tracker);
  ASSERT_TRUE(scanned);
  auto events = std::move(tracker).take_events();
  ASSERT_EQ(events.size(), 1u);
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  EXPECT_THAT(events[0].attributes, ElementsAre(PermissionMarkerAttribute{"id", w, "1"},
                                                PermissionMarkerAttribute{"edGrp", w, "everyone"},
                                                PermissionMarkerAttribute{"x", std::nullopt, "y"}));
}

TEST(PermissionRanges, LocationsShareOneBudget) {
  // Each marker inside the paragraph holds "body.block[0].row[0].cell[0].block[0]".
  std::string markers_text;
  for (int i = 0; i < 10; ++i) markers_text += perm("permStart", "1") + perm("permEnd", "1");
  const std::string text = body("<w:tbl><w:tr><w:tc><w:p>" + markers_text + "</w:p></w:tc></w:tr></w:tbl>");
  const std::size_t location = std::string_view("body.block[0].row[0].cell[0].block[0]").size();
  struct Case {
    std::uint64_t budget;
    bool refused;
  };
  for (const Case& c : {Case{20 * location, false}, Case{20 * location - 1, true}}) {
    SCOPED_TRACE(c.budget);
    PermissionRangeTracker tracker{"word/document.xml", "word/document.xml",
                                   BodyScanLimits{.permission_location_bytes = c.budget}};
    auto scanned = run_pass(text, tracker);
    ASSERT_EQ(!scanned, c.refused);
    if (c.refused) {
      EXPECT_EQ(scanned.error(), "permission marker locations exceed the configured limit");
    } else {
      EXPECT_EQ(std::move(tracker).take_events().size(), 20u);
    }
  }
}

}  // namespace
}  // namespace penlark::ooxml
