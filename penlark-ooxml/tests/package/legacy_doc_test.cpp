#include "penlark-ooxml/package/legacy_doc.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "penlark-testing/legacy_doc_fixture.hpp"

namespace penlark::ooxml {
namespace {

using fixtures::ansi_piece;
using fixtures::LegacyDocStreams;
using fixtures::utf16_piece;
using Kind = LegacyDocError::Kind;
using Paragraphs = std::vector<std::string>;

TEST(LegacyDoc, ReadsWord97PiecesOfBothWidths) {
  const auto streams = fixtures::build_word97_doc({
      ansi_piece("Hello\r"),
      utf16_piece(u"\u041C\u0438\u0440 \x13 HYPERLINK x \x14link\x15!\r"),
      ansi_piece("\x80\x93q\x94\x81\r"),
  });
  auto text = extract_legacy_doc_text(streams.container());
  ASSERT_TRUE(text) << text.error().message();
  EXPECT_EQ(text->paragraphs, (Paragraphs{"Hello", "\u041C\u0438\u0440 link!", "\u20AC\u201Cq\u201D"}));
  EXPECT_EQ(text->piece_count, 3u);
  EXPECT_EQ(text->compressed_piece_count, 2u);
  EXPECT_EQ(text->nfib, 193);
}

TEST(LegacyDoc, OnlyTheMainStoryIsRead) {
  auto streams = fixtures::build_word97_doc({ansi_piece("abc\r"), ansi_piece("def\r"), ansi_piece("ghi\r")},
                                            {.ccp_text = 6});
  auto text = extract_legacy_doc_text(streams.container());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->paragraphs, (Paragraphs{"abc", "de"}));
  EXPECT_EQ(text->compressed_piece_count, 2u);  // the third piece starts at ccpText: the walk ends
  EXPECT_EQ(text->piece_count, 3u);
}

TEST(LegacyDoc, RefusesDamagedDocumentsWithTheirReason) {
  const auto good = [] { return fixtures::build_word97_doc({ansi_piece("text\r")}); };
  struct Case {
    const char* name;
    std::function<void(LegacyDocStreams&)> damage;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"bad signature", [](LegacyDocStreams& s) { fixtures::put_u16(s.word_document, 0, 0x1234); },
       "подпись FIB не совпала: ждали 0xA5EC, встретили 0x1234"},
      {"nFib 192", [](LegacyDocStreams& s) { fixtures::put_u16(s.word_document, 2, 192); },
       "формат старше Word 97 (nFib 192) не читается"},
      {"encrypted, checked before the table stream",
       [](LegacyDocStreams& s) {
         fixtures::put_u16(s.word_document, 10, (1u << 8) | (1u << 9));
         s.table_name.clear();
       },
       "документ зашифрован"},
      {"no table stream", [](LegacyDocStreams& s) { s.table_name = "0Table"; }, "нет потока таблицы 1Table"},
      {"stream cut inside the FIB", [](LegacyDocStreams& s) { s.word_document.resize(40); },
       "в контейнере нет потока WordDocument"},
      {"one byte", [](LegacyDocStreams& s) { s.word_document.resize(1); }, "в контейнере нет потока WordDocument"},
      {"no ccpText", [](LegacyDocStreams& s) { fixtures::put_u16(s.word_document, 62, 3); },
       "таблица кусков не разбирается: в FIB нет длины основной истории ccpText"},
      {"no fcClx pair", [](LegacyDocStreams& s) { fixtures::put_u16(s.word_document, 152, 33); },
       "таблица кусков не разбирается: в FIB нет поля fcClx"},
      {"empty CLX", [](LegacyDocStreams& s) { fixtures::put_u32(s.word_document, 422, 0); },
       "таблица кусков не разбирается: таблица кусков вне потока таблицы"},
      {"CLX past the table", [](LegacyDocStreams& s) { fixtures::put_u32(s.word_document, 418, 0xFFFFFFF0); },
       "таблица кусков не разбирается: таблица кусков вне потока таблицы"},
      {"unknown record", [](LegacyDocStreams& s) { s.table[0] = 3; },
       "таблица кусков не разбирается: неизвестная запись CLX"},
      {"property record cut",
       [](LegacyDocStreams& s) {
         s.table = {1, 5};
         fixtures::put_u32(s.word_document, 422, 2);
       },
       "таблица кусков не разбирается: обрыв в записи свойств"},
      {"only a property record", [](LegacyDocStreams& s) { fixtures::put_u32(s.word_document, 422, 6); },
       "таблица кусков не разбирается: в CLX нет таблицы кусков"},
      {"piece table cut", [](LegacyDocStreams& s) { fixtures::put_u32(s.table, 7, 40); },
       "таблица кусков не разбирается: таблица кусков обрывается"},
      {"piece table of a wrong length", [](LegacyDocStreams& s) { fixtures::put_u32(s.table, 7, 15); },
       "таблица кусков не разбирается: таблица кусков не той длины"},
      {"piece outside the stream", [](LegacyDocStreams& s) { fixtures::put_u32(s.table, 6 + 5 + 8 + 2, 0x40F00000); },
       "таблица кусков не разбирается: кусок текста вне потока документа"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto streams = good();
    c.damage(streams);
    auto text = extract_legacy_doc_text(streams.container());
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message(), c.message);
  }
}

TEST(LegacyDoc, InputsThatAreNoWordDocument) {
  const std::vector<std::uint8_t> zip{'P', 'K', 3, 4, 0, 0};
  auto not_compound = extract_legacy_doc_text(zip);
  ASSERT_FALSE(not_compound);
  EXPECT_EQ(not_compound.error().message(), "файл не является контейнером OLE (.doc Word 97–2003)");
  const std::vector<fixtures::CfbStream> encrypted_package{{"EncryptionInfo", {4, 0, 4, 0}},
                                                           {"EncryptedPackage", std::vector<std::uint8_t>(40)}};
  auto no_stream = extract_legacy_doc_text(fixtures::build_compound_file(encrypted_package).bytes);
  ASSERT_FALSE(no_stream);
  EXPECT_EQ(no_stream.error().kind, Kind::MissingWordDocument);
}

TEST(LegacyDoc, ReadsWord6Documents) {
  const std::vector<fixtures::DocPiece> pieces{ansi_piece("First\r"), ansi_piece("Second\x0Bline\r\xE9t\xE9\r")};
  for (const bool complex : {true, false}) {
    SCOPED_TRACE(complex);
    auto text = extract_legacy_doc_text(fixtures::build_word6_doc(pieces, complex).container());
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_EQ(text->paragraphs, (Paragraphs{"First", "Second\nline", "\u00E9t\u00E9"}));
    EXPECT_EQ(text->piece_count, complex ? 2u : 1u);
    EXPECT_EQ(text->compressed_piece_count, text->piece_count);
    EXPECT_EQ(text->nfib, 0x65);
  }
  auto streams = fixtures::build_word6_doc(pieces, true);
  fixtures::put_u16(streams.word_document, 10, (1u << 2) | (1u << 8));
  EXPECT_EQ(extract_legacy_doc_text(streams.container()).error().kind, Kind::Encrypted);
  streams = fixtures::build_word6_doc(pieces, true);
  fixtures::put_u32(streams.word_document, 352 + 0, 0xFFFFFF00);
  EXPECT_EQ(extract_legacy_doc_text(streams.container()).error().message(),
            "таблица кусков не разбирается: таблица кусков вне потока документа");
  streams = fixtures::build_word6_doc(pieces, false);
  fixtures::put_u32(streams.word_document, 24, 0);
  EXPECT_EQ(extract_legacy_doc_text(streams.container()).error().message(),
            "таблица кусков не разбирается: границы текста вне потока документа");
}

TEST(LegacyDoc, ParagraphSplitting) {
  struct Case {
    std::string_view text;
    Paragraphs expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"A\x13HYPERLINK x\x14" "B\x15" "C\r", {"ABC"}},
           {"A\x13 PAGE \x15" "B\r", {"AB"}},
           {"A\x13 IF \x13 X \x14y\x15 \x14" "r\x15" "B\r", {"ArB"}},
           {"\x14\x15" "x\r", {"x"}},
           {"text\r\r \r", {"text"}},
           {"a\x07" "b\x07\x07" "c", {"a", "b", "", "c"}},
           {"\r\rx", {"", "", "x"}},
           {"t\tl\x0Bn\x1Eh\x1F\x0C\x01\x7F\xC2\x85z\r", {"t\tl\nn-hz"}},
           {"", {}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(split_legacy_doc_paragraphs(c.text), c.expected);
  }
}

TEST(LegacyDoc, ByteHelpers) {
  EXPECT_EQ(decode_cp1252_byte(0x80), U'\u20AC');
  EXPECT_EQ(decode_cp1252_byte(0x83), U'\u0192');
  EXPECT_EQ(decode_cp1252_byte(0x81), U'\u0081');
  EXPECT_EQ(decode_cp1252_byte(0xE9), U'\u00E9');
  const std::vector<std::uint8_t> bytes{0x41, 0x00, 0x16, 0x04, 0x99};
  EXPECT_EQ(collect_utf16_units(bytes), (std::vector<std::uint16_t>{0x0041, 0x0416}));
}

std::vector<std::uint8_t> read_testdata(std::string_view name) {
  std::ifstream in(std::string(PENLARK_TESTDATA_DIR) + "/" + std::string(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LegacyDoc, ReadsDocumentsOfAnotherWriter) {
  struct Case {
    std::string_view file;
    std::vector<std::string> some_paragraphs;  // in this order, not necessarily adjacent
  };
  for (const Case& c : std::initializer_list<Case>{
           {"protected/report.doc",
            {"Quarterly field report", "Goals for the quarter", "Survey the three river crossings.", "North ford",
             "42"}},
           {"protected/notes.doc", {"Meeting notes", "Agenda", "Decisions", "Keep the logbook dry"}},
       }) {
    SCOPED_TRACE(c.file);
    const auto bytes = read_testdata(c.file);
    ASSERT_FALSE(bytes.empty());
    auto text = extract_legacy_doc_text(bytes);
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_GE(text->nfib, 193);
    EXPECT_GE(text->piece_count, 1u);
    std::size_t at = 0;
    for (const std::string& wanted : c.some_paragraphs) {
      while (at < text->paragraphs.size() && text->paragraphs[at].find(wanted) == std::string::npos) ++at;
      EXPECT_LT(at, text->paragraphs.size()) << wanted;
    }
  }
}

}  // namespace
}  // namespace penlark::ooxml
