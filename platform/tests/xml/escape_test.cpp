#include "platform/xml/escape.hpp"

#include <gtest/gtest.h>

namespace platform::xml {
namespace {

TEST(XmlEscape, EachPolicySideBySide) {
  constexpr std::string_view kInput = "a&b<c>d\"e'f\tg\nh\ri";
  struct Case {
    const char* name;
    void (*append)(std::string&, std::string_view);
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"text", append_escaped_text, "a&amp;b&lt;c&gt;d\"e'f\tg\nh\ri"},
           {"attribute", append_escaped_attribute, "a&amp;b&lt;c&gt;d&quot;e'f\tg\nh\ri"},
           {"all five", append_escaped_all_five, "a&amp;b&lt;c&gt;d&quot;e&apos;f\tg\nh\ri"},
           {"canonical text", append_c14n_text, "a&amp;b&lt;c&gt;d\"e'f\tg\nh&#xD;i"},
           {"canonical attribute", append_c14n_attribute, "a&amp;b&lt;c>d&quot;e'f&#x9;g&#xA;h&#xD;i"},
       }) {
    SCOPED_TRACE(c.name);
    std::string out = "=";
    c.append(out, kInput);
    EXPECT_EQ(out, "=" + std::string(c.expected));
    out.clear();
    c.append(out, "plain \xD0\xB6");
    EXPECT_EQ(out, "plain \xD0\xB6");
  }
}

}  // namespace
}  // namespace platform::xml
