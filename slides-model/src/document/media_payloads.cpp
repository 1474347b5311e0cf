// Base64 payloads and the media references of pasted content.

#include "slides-model/document/media_payloads.hpp"

#include <fmt/format.h>

#include "platform/text/base64.hpp"
#include "slides-model/office/media_files.hpp"

namespace q7::model {

namespace json = platform::json;

namespace {

constexpr std::uint64_t kPayloadLimit = 67108864;

const std::string* string_member(const json::Value& value, std::string_view key) { return as_string(member(value, key)); }

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> decode_base64_text(std::string_view text) {
  auto bytes = platform::text::decode_base64(text);
  if (bytes) return std::move(*bytes);
  const auto& error = bytes.error();
  using Kind = platform::text::Base64Error::Kind;
  switch (error.kind) {
    case Kind::Length:
      return std::unexpected(fmt::format("строка base64 длиной {} с добивкой {}: длина обязана делиться на 4",
                                         error.length, error.padding));
    case Kind::Letter: return std::unexpected(fmt::format("буква {} не из алфавита base64", error.position));
    case Kind::Tail:
    case Kind::Bits: break;  // only the canonical decoder reports stray bits
  }
  return std::unexpected(std::string("хвост из одной буквы байта не даёт"));
}

std::vector<MediaRef> collect_element_media_refs(const json::Value& element) {
  std::vector<MediaRef> refs;
  if (const json::Value* fill = member(element, "pictureFill"))
    if (const std::string* id = string_member(*fill, "mediaId")) refs.push_back({*id, std::nullopt});
  const std::string* kind = string_member(element, "kind");
  if (kind && *kind == "picture") {
    const std::string* id = string_member(element, "mediaId");
    refs.push_back({id ? *id : std::string(), std::nullopt});
    if (const json::Value* media = member(element, "media")) {
      const std::string* media_id = string_member(*media, "mediaId");
      const std::string* media_kind = string_member(*media, "kind");
      if (media_id && media_kind && (*media_kind == "video" || *media_kind == "audio"))
        refs.push_back({*media_id, *media_kind});
    }
  }
  return refs;
}

std::vector<MediaRef> collect_slide_media_refs(const json::Value& slide) {
  std::vector<MediaRef> refs;
  if (const json::Value* picture = member(slide, "backgroundPicture"))
    if (const std::string* id = string_member(*picture, "mediaId")) refs.push_back({*id, std::nullopt});
  if (const json::Value* elements = member(slide, "elements"); elements && elements->if_array())
    for (const json::Value& element : *elements->if_array()) {
      auto more = collect_element_media_refs(element);
      refs.insert(refs.end(), more.begin(), more.end());
    }
  return refs;
}

std::expected<std::vector<MediaPayload>, OpError> read_media_payloads(const json::Value* media,
                                                                      const std::vector<MediaRef>& refs) {
  std::vector<MediaPayload> payloads;
  if (!media || media->is_null()) return payloads;
  constexpr std::string_view kShape = "media must be a list of { mediaId, data }";
  const json::Array* items = media->if_array();
  if (!items) return op_error("invalid-params", std::string(kShape));
  for (const json::Value& item : *items) {
    const std::string* id = string_member(item, "mediaId");
    const std::string* data = string_member(item, "data");
    if (!id || !data) return op_error("invalid-params", std::string(kShape));
    if (platform::text::estimate_base64_decoded_size(*data) > kPayloadLimit)
      return op_error("media-too-large", fmt::format("{}: the part is larger than {} bytes", *id, kPayloadLimit));
    auto bytes = decode_base64_text(*data);
    if (!bytes) return op_error("invalid-params", fmt::format("media {}: {}", *id, bytes.error()));
    MediaPayload payload{*id, std::move(*bytes), {}, {}, std::nullopt};
    const MediaRef* typed = nullptr;
    for (const MediaRef& ref : refs)
      if (ref.media_id == *id && ref.kind) {
        typed = &ref;
        break;
      }
    if (typed) {
      const auto found = sniff_media_type(payload.bytes);
      if (!found || found->kind != *typed->kind)
        return op_error("media-format-unknown",
                        fmt::format("{}: not {}", *id,
                                    *typed->kind == "video" ? "an mp4 or mov video" : "an mp3, m4a or wav sound"));
      payload.content_type = std::string(found->content_type);
      payload.extension = std::string(found->extension);
      payload.kind = std::string(found->kind);
    } else {
      const auto picture = sniff_raster_image(payload.bytes);
      if (!picture)
        return op_error("picture-format-unknown", fmt::format("{}: not a png, jpeg or gif picture", *id));
      payload.content_type = std::string(picture->content_type);
      payload.extension = std::string(picture->extension);
    }
    payloads.push_back(std::move(payload));
  }
  return payloads;
}

std::string_view spokes_choice_message() { return "transition.spokes must be one of 1, 2, 3, 4, 8"; }

}  // namespace q7::model
