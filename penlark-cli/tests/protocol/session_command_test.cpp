#include "protocol/session_command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace penlark::cli {
namespace {

namespace json = platform::json;

json::Decoded<SessionCommand> decode_text(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::unexpected(json::DecodeError(value.error()));
  return decode_session_command(*value);
}

std::string failure(std::string_view text) {
  auto decoded = decode_text(text);
  return decoded ? "(decoded)" : decoded.error().message();
}

TEST(SessionCommandDecoding, Refusals) {
  struct Case {
    std::string_view request, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"null", "invalid type: null, expected internally tagged enum SessionCommand"},
           {"{}", "missing field `cmd`"},
           {"[]", "missing field `cmd`"},
           {R"({"cmd":3})", "invalid type: integer `3`, expected variant identifier"},
           {R"({"cmd":null})", "invalid type: null, expected variant identifier"},
           {R"(["status",1])", "invalid length 1, expected 0 elements in sequence"},
           {R"(["status",1,2])", "invalid length 2, expected 0 elements in sequence"},
           {R"({"cmd":"open","id":1})", "missing field `path`"},
           {R"({"cmd":"open","path":null})", "invalid type: null, expected a string"},
           {R"({"cmd":"open","path":5})", "invalid type: integer `5`, expected a string"},
           {R"(["open"])", "invalid length 0, expected struct variant SessionCommand::Open with 2 elements"},
           {R"(["open","a",null,3])", "invalid length 3, expected 2 elements in sequence"},
           {R"({"cmd":"open","path":"a","path":"b"})", "(decoded)"},  // the parsed value keeps the last key
           {R"({"cmd":"save","rebase_package_baseline":null})", "invalid type: null, expected a boolean"},
           {R"({"cmd":"save","rebase_package_baseline":"yes"})", "invalid type: string \"yes\", expected a boolean"},
           {R"({"cmd":"print"})", "the arguments of `print` are not read by this build"},
           {R"({"cmd":"undo"})", "the arguments of `undo` are not read by this build"},
       }) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(failure(c.request), c.message);
  }
  // Unknown names list every command in declaration order.
  const std::string unknown = failure(R"({"cmd":"Status"})");
  EXPECT_EQ(unknown.rfind("unknown variant `Status`, expected one of `ping`, `open`, `print`, ", 0), 0u);
  EXPECT_NE(unknown.find("`snapshot-checkpoint`, `status`, `shutdown`"), std::string::npos);
  EXPECT_EQ(failure(R"({"cmd":" ping"})").rfind("unknown variant ` ping`", 0), 0u);
}

TEST(SessionCommandDecoding, ArgumentsAndLenientMembers) {
  auto open = decode_text(R"({"id":1,"cmd":"open","path":"a.docx","extra":[1]})");
  ASSERT_TRUE(open) << open.error().message();
  ASSERT_TRUE(std::holds_alternative<OpenCommand>(*open));
  EXPECT_EQ(std::get<OpenCommand>(*open).path, "a.docx");
  EXPECT_FALSE(std::get<OpenCommand>(*open).document_id.value);

  for (std::string_view request : {R"({"cmd":"open","path":"a","document_id":7})", R"(["open","a",{"x":1}])"}) {
    auto decoded = decode_text(request);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(std::get<OpenCommand>(*decoded).document_id.value) << request;
  }
  auto empty_id = decode_text(R"({"cmd":"open","path":"","document_id":""})");
  ASSERT_TRUE(empty_id);
  EXPECT_EQ(std::get<OpenCommand>(*empty_id).document_id.value, "");

  auto save = decode_text(R"({"cmd":"save","path":12,"rebase_package_baseline":true})");
  ASSERT_TRUE(save);
  EXPECT_FALSE(std::get<SaveCommand>(*save).path.value);
  EXPECT_TRUE(std::get<SaveCommand>(*save).rebase_package_baseline);
  auto plain_save = decode_text(R"(["save","out.docx"])");
  ASSERT_TRUE(plain_save);
  EXPECT_EQ(std::get<SaveCommand>(*plain_save).path.value, "out.docx");
  EXPECT_FALSE(std::get<SaveCommand>(*plain_save).rebase_package_baseline);

  // Unit commands take any object, an empty array, and ignore "id".
  for (std::string_view request : {R"({"cmd":"status","id":{"a":1},"x":null})", R"(["status"])"}) {
    auto decoded = decode_text(request);
    ASSERT_TRUE(decoded) << request;
    EXPECT_TRUE(std::holds_alternative<StatusCommand>(*decoded));
  }
  EXPECT_TRUE(std::holds_alternative<ShutdownCommand>(*decode_text(R"({"cmd":"shutdown"})")));
}

}  // namespace
}  // namespace penlark::cli
