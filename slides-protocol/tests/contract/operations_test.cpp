#include "slides-protocol/contract/operations.hpp"

#include <gtest/gtest.h>

#include <set>

namespace q7::protocol {
namespace {

TEST(Operations, TableHoldsEveryNameOnceInOrder) {
  const auto operations = deck_operations();
  ASSERT_EQ(operations.size(), 131u);
  EXPECT_EQ(operations.front().name, "deck_new");
  EXPECT_EQ(operations[1].name, "deck_open");
  EXPECT_EQ(operations.back().name, "deck_save");
  std::set<std::string_view> names;
  for (const OperationInfo& info : operations) EXPECT_TRUE(names.insert(info.name).second) << info.name;
  EXPECT_EQ(refusal_codes().size(), 66u);
  EXPECT_EQ(refusal_codes().front(), "unknown-operation");
  EXPECT_EQ(refusal_codes().back(), "operation-not-implemented");
}

TEST(Operations, FlagsAndLookups) {
  struct Case {
    std::string_view name;
    bool writes, replicable, batchable;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"deck_snapshot", false, false, false},
           {"deck_save", false, false, false},
           {"macro_list", false, false, false},
           {"deck_new", true, false, false},
           {"history_undo", true, false, false},
           {"macro_run", true, false, false},
           {"history_batch", true, true, false},
           {"slide_add", true, true, true},
           {"text_splice", true, true, true},
       }) {
    SCOPED_TRACE(c.name);
    const OperationInfo* info = find_operation(c.name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->writes, c.writes);
    EXPECT_EQ(info->replicable, c.replicable);
    EXPECT_EQ(info->batchable, c.batchable);
  }
  EXPECT_FALSE(find_operation(""));
  EXPECT_FALSE(find_operation("Deck_new"));
  EXPECT_FALSE(find_operation("deck_new "));
  EXPECT_EQ(platform::json::to_compact(operation_info_to_json(*find_operation("history_batch"))),
            R"({"batchable":false,"expectsRevision":true,"kind":"write","name":"history_batch","replicable":true})");
  EXPECT_EQ(platform::json::to_compact(operation_info_to_json(*find_operation("deck_snapshot"))),
            R"({"batchable":false,"expectsRevision":false,"kind":"read","name":"deck_snapshot","replicable":false})");
}

TEST(Operations, DescriptorListsOnlyBranchesAsImplemented) {
  const auto implemented = implemented_operation_names();
  EXPECT_EQ(implemented.front(), "deck_new");
  std::set<std::string_view> names(implemented.begin(), implemented.end());
  EXPECT_TRUE(names.contains("deck_snapshot"));
  EXPECT_TRUE(names.contains("text_splice"));
  for (std::string_view absent : {"deck_open", "deck_save", "macro_run", "element_insert"})
    EXPECT_FALSE(names.contains(absent)) << absent;
  // The order is the table's.
  std::size_t last = 0;
  for (std::string_view name : implemented) {
    std::size_t at = 0;
    while (deck_operations()[at].name != name) ++at;
    EXPECT_GE(at, last);
    last = at;
  }
  const std::string text = platform::json::to_compact(platform::json::Value(build_deck_protocol_descriptor(implemented)));
  EXPECT_EQ(text.rfind(R"({"implemented":["deck_new","deck_snapshot",)", 0), 0u);
  EXPECT_NE(text.find(R"("kind":"slides_session_ready","operations":[{"batchable":false,"expectsRevision":true,"kind":"write","name":"deck_new")"),
            std::string::npos);
  EXPECT_NE(text.find(R"("protocol":"jsonl-stdio","refusalCodes":["unknown-operation",)"), std::string::npos);
}

}  // namespace
}  // namespace q7::protocol
