#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/hash/hash.hpp"
#include "platform/json/json.hpp"

namespace platform::json {
namespace {

std::string compact(void (*write)(Writer&)) {
  std::string out;
  CompactWriter writer(StringSink{&out});
  write(writer);
  return out;
}
std::string pretty(void (*write)(Writer&)) {
  std::string out;
  PrettyWriter writer(out);
  write(writer);
  return out;
}
std::string canonical(void (*write)(Writer&)) {
  std::string out;
  CanonicalWriter writer(out);
  write(writer);
  return out;
}
Value tree(void (*write)(Writer&)) {
  ValueBuilder builder;
  write(builder);
  return builder.take();
}

TEST(JsonWriter, FloatForms) {
  struct Case {
    double value;
    std::string_view text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {1.0, "1.0"},
           {0.0, "0.0"},
           {-0.0, "-0.0"},
           {3.0, "3.0"},
           {-2.5, "-2.5"},
           {0.001, "0.001"},
           {1e-5, "0.00001"},
           {9.5e-6, "9.5e-6"},
           {12345.678, "12345.678"},
           {9999999999999998.0, "9999999999999998.0"},
           {1e15, "1000000000000000.0"},
           {1e16, "1e16"},
           {1.5e-7, "1.5e-7"},
           {1e300, "1e300"},
           {5e-324, "5e-324"},
           {18446744073709551616.0, "1.8446744073709552e19"},
           {0.1, "0.1"},
           {1.7976931348623157e308, "1.7976931348623157e308"},
           {std::numeric_limits<double>::infinity(), "null"},
           {std::nan(""), "null"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_float(c.value), c.text);
    if (std::isfinite(c.value)) {
      auto back = parse(c.text);
      ASSERT_TRUE(back);
      EXPECT_EQ(*back->if_float(), c.value);
    }
  }
}

TEST(JsonWriter, Escaping) {
  struct Case {
    std::string_view text, written;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"\x01", R"("\u0001")"},
           {"\x1b", R"("\u001b")"},
           {"\t\x1f", R"("\t\u001f")"},
           {"\b\f\n\r", R"("\b\f\n\r")"},
           {"\"\\", R"("\"\\")"},
           {"caf\xc3\xa9/\x7f", "\"caf\xc3\xa9/\x7f\""},
           {std::string_view("a\0b", 3), R"("a\u0000b")"},
           {"a long run of plain text that spans several blocks \"quoted\" and more",
            R"("a long run of plain text that spans several blocks \"quoted\" and more")"},
       }) {
    SCOPED_TRACE(c.written);
    std::string out;
    CompactWriter writer(StringSink{&out});
    writer.string(c.text);
    EXPECT_EQ(out, c.written);
    EXPECT_EQ(to_compact(Value(std::string(c.text))), c.written);
  }
}

TEST(JsonWriter, IntegersAndScalars) {
  auto write = [](Writer& w) {
    w.begin_array();
    w.signed_integer(-5);
    w.unsigned_integer(0);
    w.unsigned_integer(UINT64_MAX);
    w.signed_integer(INT64_MIN);
    w.boolean(true);
    w.boolean(false);
    w.null();
    w.end_array();
  };
  const std::string expected = "[-5,0,18446744073709551615,-9223372036854775808,true,false,null]";
  EXPECT_EQ(compact(write), expected);
  EXPECT_EQ(canonical(write), expected);
  EXPECT_EQ(to_compact(tree(write)), expected);
}

void write_record(Writer& w) {
  w.begin_object();
  w.key("b");
  w.unsigned_integer(1);
  w.key("a");
  w.begin_array();
  w.string("x");
  w.begin_object();
  w.end_object();
  w.begin_array();
  w.end_array();
  w.end_array();
  w.key("c");
  w.begin_object();
  w.key("z");
  w.null();
  w.key("y");
  w.boolean(true);
  w.end_object();
  w.end_object();
}

TEST(JsonWriter, ReadableLayout) {
  EXPECT_EQ(pretty(write_record),
            "{\n"
            "  \"b\": 1,\n"
            "  \"a\": [\n"
            "    \"x\",\n"
            "    {},\n"
            "    []\n"
            "  ],\n"
            "  \"c\": {\n"
            "    \"z\": null,\n"
            "    \"y\": true\n"
            "  }\n"
            "}");
  EXPECT_EQ(pretty([](Writer& w) {
              w.begin_object();
              w.end_object();
            }),
            "{}");
  EXPECT_EQ(pretty([](Writer& w) { w.string("top"); }), "\"top\"");
}

TEST(JsonWriter, FormsAgree) {
  EXPECT_EQ(compact(write_record), R"({"b":1,"a":["x",{},[]],"c":{"z":null,"y":true}})");
  const std::string sorted = R"({"a":["x",{},[]],"b":1,"c":{"y":true,"z":null}})";
  EXPECT_EQ(canonical(write_record), sorted);
  EXPECT_EQ(to_compact(tree(write_record)), sorted);
  EXPECT_EQ(to_pretty(tree(write_record)).size(), pretty(write_record).size());
}

TEST(JsonWriter, CanonicalKeyOrder) {
  // Upper case before `_` before lower case; a prefix before longer keys;
  // equal keys keep only the value added last.
  auto write = [](Writer& w) {
    w.begin_object();
    for (std::string_view key : {"key", "a", "Key", "_key", "ke", "a", "key_", "keys"}) {
      w.key(key);
      w.unsigned_integer(key.size());
    }
    w.key("a");
    w.unsigned_integer(2);
    w.end_object();
  };
  const std::string expected = R"({"Key":3,"_key":4,"a":2,"ke":2,"key":3,"key_":4,"keys":4})";
  EXPECT_EQ(canonical(write), expected);
  EXPECT_EQ(to_compact(tree(write)), expected);
  EXPECT_EQ(compact(write), R"({"key":3,"a":1,"Key":3,"_key":4,"ke":2,"a":1,"key_":4,"keys":4,"a":2})");
}

TEST(JsonWriter, CanonicalSortsLongObjectsStably) {
  auto write = [](Writer& w) {
    w.begin_object();
    for (int round = 0; round < 3; ++round) {
      for (int k = 40; k > 0; --k) {
        w.key("k" + std::to_string(k % 17));
        w.unsigned_integer(static_cast<std::uint64_t>(round * 100 + k));
      }
    }
    w.end_object();
  };
  EXPECT_EQ(canonical(write), to_compact(tree(write)));
}

TEST(JsonWriter, CanonicalEscapesKeysAndVariantWrapper) {
  auto write = [](Writer& w) {
    w.begin_array();
    w.begin_variant("Name");
    w.begin_object();
    w.key("q\"k");
    w.unsigned_integer(1);
    w.key("a b");
    w.unsigned_integer(2);
    w.end_object();
    w.end_variant();
    w.begin_variant("Count");
    w.unsigned_integer(5);
    w.end_variant();
    w.end_array();
  };
  const std::string expected = R"([{"Name":{"a b":2,"q\"k":1}},{"Count":5}])";
  EXPECT_EQ(canonical(write), expected);
  EXPECT_EQ(compact(write), R"([{"Name":{"q\"k":1,"a b":2}},{"Count":5}])");
  EXPECT_EQ(to_compact(tree(write)), expected);
}

TEST(JsonWriter, CanonicalPoolIsPerThreadAndReused) {
  std::string first = canonical(write_record);
  std::string second;
  std::thread other([&] { second = canonical(write_record); });
  other.join();
  EXPECT_EQ(first, second);
  EXPECT_EQ(canonical(write_record), first);
}

TEST(JsonWriter, ValueRoundTrip) {
  const std::string_view text =
      R"({"z":[1,-2,3.5,"s\u0001",true,null,{}],"a":{"n":18446744073709551615,"m":-9223372036854775808}})";
  auto value = parse(text);
  ASSERT_TRUE(value);
  const std::string compact_text = to_compact(*value);
  EXPECT_EQ(compact_text,
            R"({"a":{"m":-9223372036854775808,"n":18446744073709551615},"z":[1,-2,3.5,"s\u0001",true,null,{}]})");
  auto again = parse(compact_text);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *value);
  EXPECT_EQ(to_compact(*parse(to_pretty(*value))), compact_text);
}

TEST(JsonHash, FeedsTheCompactBytes) {
  EXPECT_EQ(hash::fnv1a64("{\""), 0x08f41c07b58fca48ull);
  EXPECT_EQ(format_model_hash(hash::fnv1a64("{}")), "fnv1a64:08f44b07b5901a25");
  EXPECT_EQ(format_model_hash(hash::fnv1a64("abc")), "fnv1a64:e71fa2190541574b");

  HashWriter writer(Fnv1a64Sink{});
  writer.begin_object();
  writer.key("");
  EXPECT_EQ(writer.sink().state, hash::fnv1a64("{\"\":"));
  EXPECT_EQ(hash_json_value(kFnv1a64Offset, Value(Object())), hash::fnv1a64("{}"));

  auto value = parse(R"({"b":[1,-2,2.5,"\t"],"a":null})");
  ASSERT_TRUE(value);
  EXPECT_EQ(hash_json_value(kFnv1a64Offset, *value), hash::fnv1a64(to_compact(*value)));
  EXPECT_EQ(hash_json_string(kFnv1a64Offset, "a\"b"), hash::fnv1a64(R"("a\"b")"));
  EXPECT_EQ(hash_json_number(kFnv1a64Offset, std::uint64_t{42}), hash::fnv1a64("42"));
  EXPECT_EQ(hash_json_number(kFnv1a64Offset, std::int64_t{-7}), hash::fnv1a64("-7"));
  EXPECT_EQ(hash_json_number(kFnv1a64Offset, 0.5), hash::fnv1a64("0.5"));
  EXPECT_EQ(hash_json_number(kFnv1a64Offset, std::nan("")), hash::fnv1a64("null"));
}

}  // namespace
}  // namespace platform::json
