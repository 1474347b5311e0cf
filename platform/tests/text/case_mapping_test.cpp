#include "platform/text/case_mapping.hpp"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(CaseMapping, FullMappingsChangeLengthWhereUnicodeSaysSo) {
  EXPECT_EQ(to_upper_full("stra\u00DFe"), "STRASSE");
  EXPECT_EQ(to_lower_full("DejaVu Sans"), "dejavu sans");
  EXPECT_EQ(to_lower_full("\u0410\u0420\u0418\u0410\u041B"), "\u0430\u0440\u0438\u0430\u043B");
  EXPECT_EQ(to_lower_full("\u0130"), "i\u0307");
  std::string out;
  append_upper_full(out, 0xB5);   // micro sign -> capital mu
  append_upper_full(out, 0xAA);   // no upper-case mapping
  append_upper_full(out, 'q');
  EXPECT_EQ(out, "\u039C\u00AAQ");
}

TEST(CaseMapping, LowercaseProperty) {
  for (char32_t c : {U'a', U'z', U'\u00DF', U'\u00B5', U'\u00AA', U'\u0430'}) EXPECT_TRUE(has_lowercase_property(c));
  for (char32_t c : {U'A', U'1', U' ', U'\u01C5', U'\u4E00'}) EXPECT_FALSE(has_lowercase_property(c));
}

}  // namespace
}  // namespace platform::text
