#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "penlark-model/address/node_identity.hpp"

namespace penlark::model {
namespace {

TEST(IdentityErrors, DisplayOneExactLinePerKind) {
  namespace e = identity_error;
  struct Case {
    IdentityError error;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {e::BodyRegistryCountMismatch{3, 2}, "body node registry has 3 ids for 2 paragraphs"},
           {e::BodyRegistryCountMismatch{UINT64_MAX, 0},
            "body node registry has 18446744073709551615 ids for 0 paragraphs"},
           {e::DuplicateNodeId{"p1"}, "duplicate node id p1"},
           {e::UnknownStory{"header:2"}, "unknown story header:2"},
           {e::UnknownNode{"body", "p7"}, "unknown node body/p7"},
           // Ids go in unchanged, slashes and quotes included.
           {e::UnknownNode{"a/b", "\"c\""}, "unknown node a/b/\"c\""},
           {e::UnresolvedParagraph{"p9"}, "stable registry no longer resolves paragraph p9"},
           {e::EmptyParagraphSpan{}, "paragraph span must not be empty"},
           {e::SpanCrossesSemanticBoundary{}, "paragraph span crosses a non-paragraph semantic boundary"},
           {e::InconsistentReplacementIdentity{}, "replacement paragraph node identity is inconsistent"},
           {e::NotBodyParagraph{"cell-p"}, "node cell-p is not a body paragraph"},
           {e::ModelHashFailed{"writer failed"}, "unable to hash canonical model: writer failed"},
           {e::ModelHashFailed{""}, "unable to hash canonical model: "},
       }) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(format_identity_error(c.error), c.message);
    EXPECT_EQ(c.error.message(), c.message);
  }
}

TEST(BodyRunLocations, ReadBlockAndRunIndexes) {
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  struct Case {
    std::string_view text;
    std::optional<Pair> location;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"body.block[0].run[0]", Pair{0, 0}},
           {"body.block[4].run[0]", Pair{4, 0}},
           {"body.block[+12].run[+3]", Pair{12, 3}},
           {"body.block[18446744073709551615].run[18446744073709551615]", Pair{UINT64_MAX, UINT64_MAX}},
           {"body.block[12].run[]", std::nullopt},
           {"body.block[].run[1]", std::nullopt},
           {"body.block[-1].run[0]", std::nullopt},
           {"body.block[+].run[0]", std::nullopt},
           {"body.block[1].run[2", std::nullopt},
           {"body.block[1]run[2]", std::nullopt},
           {"body.block[1].run[2]x", std::nullopt},
           {"body.block[18446744073709551616].run[0]", std::nullopt},
           {"body.block[1].run[2].run[3]", std::nullopt},
           {"body.block[1]x].run[2]", std::nullopt},
           {"body.block[1].run[ 2]", std::nullopt},
           {"body.block[1]", std::nullopt},
           {"body.block[", std::nullopt},
           {"", std::nullopt},
           {"x:body.block[1].run[2]", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_body_run_location(c.text), c.location);
  }
}

}  // namespace
}  // namespace penlark::model
