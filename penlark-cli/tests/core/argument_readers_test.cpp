// The shared argument readers: what they accept, the one line each writes on
// a fault, and how much of the argument sequence they consume.

#include "core/argument_readers.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::cli {
namespace {

using Args = std::vector<std::string>;

const std::string kNotUtf8 = "doc\xff.docx";

// ---------------------------------------------------------------- path and format

struct PathCase {
  std::string_view label;
  Args arguments;
  std::optional<InputPathAndFormat> expected;
  std::string_view error;
};

TEST(InputPathAndFormat, ReadsPathAndFormatInAnyOrder) {
  for (const PathCase& c : std::initializer_list<PathCase>{
           {"path only", {"doc.docx"}, InputPathAndFormat{"doc.docx", ReportFormat::Text}, ""},
           {"format after", {"doc.docx", "--format", "json"}, InputPathAndFormat{"doc.docx", ReportFormat::Json}, ""},
           {"format before", {"--format", "json", "doc.docx"}, InputPathAndFormat{"doc.docx", ReportFormat::Json}, ""},
           {"explicit text", {"--format", "text", "doc.docx"}, InputPathAndFormat{"doc.docx", ReportFormat::Text}, ""},
           {"last format wins", {"--format", "json", "doc.docx", "--format", "text"},
            InputPathAndFormat{"doc.docx", ReportFormat::Text}, ""},
           {"lone dash is a path", {"-"}, InputPathAndFormat{"-", ReportFormat::Text}, ""},
           {"single-dash option is a path", {"-o"}, InputPathAndFormat{"-o", ReportFormat::Text}, ""},
           {"one byte is a path", {"x", "--format", "json"}, InputPathAndFormat{"x", ReportFormat::Json}, ""},
           {"path not UTF-8", {kNotUtf8}, InputPathAndFormat{kNotUtf8, ReportFormat::Text}, ""},
           {"dashes not UTF-8 are a path", {"--\xff"}, InputPathAndFormat{"--\xff", ReportFormat::Text}, ""},
           {"no arguments", {}, std::nullopt, ""},
           {"format without path", {"--format", "json"}, std::nullopt, ""},
           {"missing format value", {"doc.docx", "--format"}, std::nullopt, "missing value for --format\n"},
           {"format alone", {"--format"}, std::nullopt, "missing value for --format\n"},
           {"format value not UTF-8", {"doc.docx", "--format", "js\xffon"}, std::nullopt,
            "output format must be valid UTF-8\n"},
           {"unknown format", {"doc.docx", "--format", "xml"}, std::nullopt, "unsupported output format: xml\n"},
           {"format value in capitals", {"doc.docx", "--format", "JSON"}, std::nullopt,
            "unsupported output format: JSON\n"},
           {"format takes a dashed value", {"doc.docx", "--format", "--json"}, std::nullopt,
            "unsupported output format: --json\n"},
           {"unknown option", {"doc.docx", "--verbose"}, std::nullopt, "unsupported option: --verbose\n"},
           {"format with equals", {"doc.docx", "--format=json"}, std::nullopt, "unsupported option: --format=json\n"},
           {"two dashes", {"--"}, std::nullopt, "unsupported option: --\n"},
           {"help", {"--help"}, std::nullopt, "unsupported option: --help\n"},
           {"second path", {"a.docx", "b.docx"}, std::nullopt, "unexpected extra positional argument\n"},
           {"second path after format", {"a.docx", "--format", "json", "-"}, std::nullopt,
            "unexpected extra positional argument\n"},
       }) {
    SCOPED_TRACE(c.label);
    BufferWriter error;
    RemainingArguments remaining(c.arguments);
    EXPECT_EQ(parse_input_path_and_format_args(remaining, error), c.expected);
    EXPECT_EQ(error.bytes(), c.error);

    // The by-value form shares the grammar and the messages.
    BufferWriter error_by_value;
    EXPECT_EQ(parse_input_path_and_format_args(c.arguments, error_by_value), c.expected);
    EXPECT_EQ(error_by_value.bytes(), c.error);
  }
}

TEST(InputPathAndFormat, StopsAtTheFirstFault) {
  BufferWriter error;
  RemainingArguments remaining(Args{"--verbose", "a", "b", "--format", "xml"});
  EXPECT_FALSE(parse_input_path_and_format_args(remaining, error));
  EXPECT_EQ(error.bytes(), "unsupported option: --verbose\n");
}

// ---------------------------------------------------------------- numbers

struct NumberCase {
  std::string_view label;
  Args arguments;
  std::optional<std::int64_t> expected;  // u64 cases beyond this range are written out below
  std::string_view error;
};

TEST(CliU64Value, AcceptsPlainDecimalsOnly) {
  struct U64Case {
    std::string_view label;
    Args arguments;
    std::optional<std::uint64_t> expected;
    std::string_view error;
  };
  for (const U64Case& c : std::initializer_list<U64Case>{
           {"zero", {"0"}, 0, ""},
           {"plus sign", {"+7"}, 7, ""},
           {"leading zeros", {"007"}, 7, ""},
           {"largest", {"18446744073709551615"}, UINT64_MAX, ""},
           {"largest plus one", {"18446744073709551616"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"minus zero", {"-0"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"empty", {""}, std::nullopt, "--row-index must be a valid row index\n"},
           {"lone plus", {"+"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"lone minus", {"-"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"two plus signs", {"++1"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"leading blank", {" 1"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"trailing blank", {"1 "}, std::nullopt, "--row-index must be a valid row index\n"},
           {"exponent", {"1e3"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"full-width digit", {"\xef\xbc\x91"}, std::nullopt, "--row-index must be a valid row index\n"},
           {"missing", {}, std::nullopt, "missing value for --row-index\n"},
           {"not UTF-8", {"1\xff"}, std::nullopt, "--row-index must be valid UTF-8\n"},
       }) {
    SCOPED_TRACE(c.label);
    BufferWriter error;
    RemainingArguments remaining(c.arguments);
    EXPECT_EQ(take_cli_u64_value(remaining, error, "--row-index", "row index"), c.expected);
    EXPECT_EQ(error.bytes(), c.error);
  }
}

TEST(CliI32Value, AcceptsBothEndsOfTheRange) {
  for (const NumberCase& c : std::initializer_list<NumberCase>{
           {"smallest", {"-2147483648"}, -2147483648LL, ""},
           {"largest", {"2147483647"}, 2147483647, ""},
           {"plus zero", {"+0"}, 0, ""},
           {"minus zero", {"-0"}, 0, ""},
           {"negative", {"-15"}, -15, ""},
           {"largest plus one", {"2147483648"}, std::nullopt, "--offset must be a valid integer\n"},
           {"smallest minus one", {"-2147483649"}, std::nullopt, "--offset must be a valid integer\n"},
           {"far beyond 64 bits", {"99999999999999999999999"}, std::nullopt, "--offset must be a valid integer\n"},
           {"lone minus", {"-"}, std::nullopt, "--offset must be a valid integer\n"},
           {"two minus signs", {"--5"}, std::nullopt, "--offset must be a valid integer\n"},
           {"plus and minus", {"+-5"}, std::nullopt, "--offset must be a valid integer\n"},
           {"empty", {""}, std::nullopt, "--offset must be a valid integer\n"},
           {"missing", {}, std::nullopt, "missing value for --offset\n"},
           {"not UTF-8", {"\xc3"}, std::nullopt, "--offset must be valid UTF-8\n"},
       }) {
    SCOPED_TRACE(c.label);
    BufferWriter error;
    RemainingArguments remaining(c.arguments);
    auto value = take_cli_i32_integer_value(remaining, error, "--offset");
    EXPECT_EQ(value ? std::optional<std::int64_t>(*value) : std::nullopt, c.expected);
    EXPECT_EQ(error.bytes(), c.error);
  }
}

TEST(CliPageMarginValue, BoundsTheMarginAfterTheIntegerCheck) {
  for (const NumberCase& c : std::initializer_list<NumberCase>{
           {"zero", {"0"}, 0, ""},
           {"largest", {"31680"}, 31680, ""},
           {"with plus", {"+1440"}, 1440, ""},
           {"one beyond", {"31681"}, std::nullopt, "--top supports only Word-range 0..31680 twip page margins\n"},
           {"largest u32", {"4294967295"}, std::nullopt, "--top supports only Word-range 0..31680 twip page margins\n"},
           {"beyond u32", {"4294967296"}, std::nullopt, "--top must be a valid integer\n"},
           {"negative", {"-1"}, std::nullopt, "--top must be a valid integer\n"},
           {"missing", {}, std::nullopt, "missing value for --top\n"},
           {"not UTF-8", {"\xff"}, std::nullopt, "--top must be valid UTF-8\n"},
       }) {
    SCOPED_TRACE(c.label);
    BufferWriter error;
    RemainingArguments remaining(c.arguments);
    auto value = take_cli_page_margin_twips_value(remaining, error, "--top");
    EXPECT_EQ(value ? std::optional<std::int64_t>(*value) : std::nullopt, c.expected);
    EXPECT_EQ(error.bytes(), c.error);
  }
}

TEST(CliValueReaders, TakeExactlyOneArgumentWhetherOrNotItIsAccepted) {
  for (std::string_view value : {"12", "oops"}) {
    SCOPED_TRACE(value);
    BufferWriter error;
    RemainingArguments remaining(Args{std::string(value), "next"});
    (void)take_cli_u64_value(remaining, error, "--n", "count");
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining.next(), "next");
  }
  BufferWriter error;
  RemainingArguments remaining(Args{"\xff", "next"});
  EXPECT_FALSE(parse_next_cli_option_value(remaining, error, "--text"));
  EXPECT_EQ(remaining.next(), "next");
}

// ---------------------------------------------------------------- font family

TEST(CliFontFamilyValue, TrimsAndBoundsTheName) {
  const std::string kMessage = "--font requires a valid font family name: 1..128 non-control characters\n";
  // 64 two-byte letters: 128 bytes; one more ASCII letter makes 129.
  std::string two_byte_name;
  for (int i = 0; i < 64; ++i) two_byte_name += "\xc3\xa9";
  struct Case {
    std::string_view label;
    Args arguments;
    std::optional<std::string> expected;
    std::string error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain", {"Arial"}, "Arial", ""},
           {"blanks around", {"  Liberation Serif \t"}, "Liberation Serif", ""},
           {"no-break spaces around", {"\xc2\xa0" "Arial\xe3\x80\x80"}, "Arial", ""},
           {"128 bytes of two-byte letters", {two_byte_name}, two_byte_name, ""},
           {"129 bytes", {two_byte_name + "a"}, std::nullopt, kMessage},
           {"129 ASCII bytes", {std::string(129, 'a')}, std::nullopt, kMessage},
           {"blanks only", {"   "}, std::nullopt, kMessage},
           {"empty", {""}, std::nullopt, kMessage},
           {"tab inside", {"Ari\tal"}, std::nullopt, kMessage},
           {"C1 control inside", {"Ari\xc2\x85" "al"}, std::nullopt, kMessage},
           {"delete inside", {"Ari\x7f" "al"}, std::nullopt, kMessage},
           {"missing", {}, std::nullopt, "missing value for --font\n"},
           {"not UTF-8", {"Ari\xff"}, std::nullopt, "--font must be valid UTF-8\n"},
       }) {
    SCOPED_TRACE(c.label);
    BufferWriter error;
    RemainingArguments remaining(c.arguments);
    EXPECT_EQ(take_cli_font_family_value(remaining, error, "--font"), c.expected);
    EXPECT_EQ(error.bytes(), c.error);
  }
}

// ---------------------------------------------------------------- option text

TEST(CliOptionText, AcceptsOneToThreeBoundedLines) {
  const std::string kMessage =
      "--header-text supports 1..240 characters across 1..3 non-empty LF-separated line(s), with no control "
      "characters except tab and LF\n";
  std::string cyrillic_240;
  for (int i = 0; i < 240; ++i) cyrillic_240 += "\xd0\x96";
  struct Case {
    std::string_view label;
    std::string value;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"one line", "Quarterly report", "Quarterly report"},
           {"three CR LF lines", "one\r\ntwo\r\nthree", "one\ntwo\nthree"},
           {"three LF lines", "one\ntwo\nthree", "one\ntwo\nthree"},
           {"tab inside", "left\tright", "left\tright"},
           {"240 two-byte characters", cyrillic_240, cyrillic_240},
           {"240 characters with two line feeds", std::string(118, 'a') + "\n" + std::string(119, 'b') + "\nc",
            std::string(118, 'a') + "\n" + std::string(119, 'b') + "\nc"},
           {"four lines", "a\nb\nc\nd", std::nullopt},
           {"four CR LF lines", "a\r\nb\r\nc\r\nd", std::nullopt},
           {"empty", "", std::nullopt},
           {"241 characters", std::string(241, 'x'), std::nullopt},
           {"241 with line feeds counted", std::string(120, 'a') + "\n" + std::string(120, 'b'), std::nullopt},
           {"leading line feed", "\nabc", std::nullopt},
           {"trailing line feed", "abc\n", std::nullopt},
           {"adjacent line feeds", "a\n\nb", std::nullopt},
           {"lone carriage return", "a\rb", std::nullopt},
           {"U+0085", "a\xc2\x85" "b", std::nullopt},
           {"NUL", std::string("a\0b", 3), std::nullopt},
           {"escape", "a\x1b" "b", std::nullopt},
       }) {
    SCOPED_TRACE(c.label);
    BufferWriter error;
    RemainingArguments remaining(Args{c.value});
    EXPECT_EQ(parse_next_cli_option_value(remaining, error, "--header-text"), c.expected);
    EXPECT_EQ(error.bytes(), c.expected ? "" : kMessage);
  }
}

TEST(CliOptionText, ReportsMissingAndNonUtf8Values) {
  BufferWriter error;
  RemainingArguments none;
  EXPECT_FALSE(parse_next_cli_option_value(none, error, "--footer-text"));
  RemainingArguments bad(Args{"\xfe"});
  EXPECT_FALSE(parse_next_cli_option_value(bad, error, "--footer-text"));
  EXPECT_EQ(error.bytes(), "missing value for --footer-text\n--footer-text must be valid UTF-8\n");
}

TEST(NormalizeCrlf, ReplacesPairsLeftToRight) {
  struct Case {
    std::string_view in, out;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain text", "plain text"},
           {"", ""},
           {"a\r\nb\r\nc", "a\nb\nc"},
           {"a\r\r\nb", "a\r\nb"},
           {"lone\rreturn", "lone\rreturn"},
           {"ends\r", "ends\r"},
           {"\n\r", "\n\r"},
           {"\r\n\r\n", "\n\n"},
       }) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(normalize_crlf_to_lf(c.in), c.out);
  }
}

}  // namespace
}  // namespace penlark::cli
