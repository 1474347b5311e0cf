// Every member of the object, document and definition records takes part in
// equality, the debug form and the canonical JSON (member_checks.hpp; the
// block and story records are checked in equality_test.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/member_checks.hpp"

namespace penlark::model {
namespace {

#define PENLARK_CHECK_EVERY_MEMBER(T) member_checks::check_every_member<T>(faults);

TEST(ModelEquality, EveryMemberOfTheDocumentRecordsCounts) {
  std::vector<std::string> faults;
  PENLARK_MODEL_OBJECT_RECORDS(PENLARK_CHECK_EVERY_MEMBER)
  PENLARK_MODEL_DOCUMENT_RECORDS(PENLARK_CHECK_EVERY_MEMBER)
  PENLARK_CHECK_EVERY_MEMBER(DocumentStyleParagraphFormat)
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

}  // namespace
}  // namespace penlark::model
