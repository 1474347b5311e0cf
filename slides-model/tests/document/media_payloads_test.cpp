#include "slides-model/document/media_payloads.hpp"

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "platform/text/base64.hpp"

namespace q7::model {
namespace {

using testing::params;

std::string b64(std::vector<std::uint8_t> bytes) { return platform::text::encode_base64(bytes); }

std::vector<std::uint8_t> gif_bytes() { return {'G', 'I', 'F', '8', '9', 'a', 2, 0, 3, 0}; }
std::vector<std::uint8_t> mp4_bytes() { return {0, 0, 0, 24, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'}; }
std::vector<std::uint8_t> mp3_bytes() { return {'I', 'D', '3', 4, 0, 0}; }

std::string media_list(std::string_view id, const std::string& data) {
  return R"([{"mediaId":")" + std::string(id) + R"(","data":")" + data + R"("}])";
}

TEST(MediaPayloads, ElementReferencesInOrder) {
  const auto picture = params(R"({"kind":"picture","mediaId":"m2","pictureFill":{"mediaId":"m1"},)"
                              R"("media":{"mediaId":"m3","kind":"video"}})");
  EXPECT_EQ(collect_element_media_refs(picture),
            (std::vector<MediaRef>{{"m1", std::nullopt}, {"m2", std::nullopt}, {"m3", "video"}}));
  EXPECT_EQ(collect_element_media_refs(params(R"({"kind":"picture","mediaId":5})")),
            (std::vector<MediaRef>{{"", std::nullopt}}));
  EXPECT_EQ(collect_element_media_refs(params(R"({"kind":"picture","mediaId":"a","media":{"mediaId":"b","kind":"x"}})")),
            (std::vector<MediaRef>{{"a", std::nullopt}}));
  EXPECT_TRUE(collect_element_media_refs(params(R"({"kind":"shape","mediaId":"a"})")).empty());
  const auto slide = params(R"({"backgroundPicture":{"mediaId":"bg"},"elements":[{"kind":"picture","mediaId":"p"}]})");
  EXPECT_EQ(collect_slide_media_refs(slide), (std::vector<MediaRef>{{"bg", std::nullopt}, {"p", std::nullopt}}));
}

TEST(MediaPayloads, AbsentNullAndShapeFaults) {
  EXPECT_TRUE(read_media_payloads(nullptr, {})->empty());
  const auto null = params("null");
  EXPECT_TRUE(read_media_payloads(&null, {})->empty());
  const auto object = params(R"({"mediaId":"a","data":""})");
  auto result = read_media_payloads(&object, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, "invalid-params");
  EXPECT_EQ(result.error().reason, "media must be a list of { mediaId, data }");
  const auto item = params(R"([{"mediaId":"a"}])");
  EXPECT_EQ(read_media_payloads(&item, {}).error().reason, "media must be a list of { mediaId, data }");
}

TEST(MediaPayloads, KindsAreSniffed) {
  const auto gif = params(media_list("g", b64(gif_bytes())));
  auto ok = read_media_payloads(&gif, {{"g", std::nullopt}});
  ASSERT_TRUE(ok);
  ASSERT_EQ(ok->size(), 1u);
  EXPECT_EQ((*ok)[0].content_type, "image/gif");
  EXPECT_EQ((*ok)[0].extension, "gif");
  EXPECT_FALSE((*ok)[0].kind);

  const auto mp4 = params(media_list("v", b64(mp4_bytes())));
  auto bad = read_media_payloads(&mp4, {{"v", std::nullopt}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code, "picture-format-unknown");
  EXPECT_EQ(bad.error().reason, "v: not a png, jpeg or gif picture");
  auto video = read_media_payloads(&mp4, {{"v", std::nullopt}, {"v", "video"}});
  ASSERT_TRUE(video);
  EXPECT_EQ((*video)[0].kind, "video");
  EXPECT_EQ((*video)[0].content_type, "video/mp4");

  const auto mp3 = params(media_list("v", b64(mp3_bytes())));
  bad = read_media_payloads(&mp3, {{"v", "video"}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code, "media-format-unknown");
  EXPECT_EQ(bad.error().reason, "v: not an mp4 or mov video");
  bad = read_media_payloads(&mp4, {{"v", "audio"}});
  EXPECT_EQ(bad.error().reason, "v: not an mp3, m4a or wav sound");

  // Items no reference names stay in the list (sniffed as pictures).
  auto unnamed = read_media_payloads(&gif, {});
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->size(), 1u);
}

TEST(MediaPayloads, SizeIsEstimatedBeforeDecoding) {
  // 89478488 letters estimate 67108866 bytes; less one for "A=" that is one
  // past the limit, refused before the stray letter is read.
  std::string data(89478488, 'A');
  data.replace(data.size() - 2, 2, "A=");
  data[0] = '*';
  EXPECT_EQ(platform::text::estimate_base64_decoded_size(data), 67108865u);
  auto over = params(media_list("big", data));
  auto result = read_media_payloads(&over, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, "media-too-large");
  EXPECT_EQ(result.error().reason, "big: the part is larger than 67108864 bytes");
}

TEST(MediaPayloads, DecodingFaultsCarryTheDecoderText) {
  const auto bad = params(media_list("x", "abc"));
  auto result = read_media_payloads(&bad, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, "invalid-params");
  EXPECT_TRUE(result.error().reason.starts_with("media x: "));
  EXPECT_EQ(spokes_choice_message(), "transition.spokes must be one of 1, 2, 3, 4, 8");
}

}  // namespace
}  // namespace q7::model
