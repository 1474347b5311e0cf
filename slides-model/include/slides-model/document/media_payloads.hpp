#pragma once
// Media handed in with operation parameters: base64 texts decoded with the
// protocol's fixed messages, the media ids an element or slide snapshot
// refers to, and the `media` payloads of pasted content checked against
// what those references expect.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-model/document/op_result.hpp"

namespace q7::model {

// Strict standard base64; the messages are the protocol's.
std::expected<std::vector<std::uint8_t>, std::string> decode_base64_text(std::string_view text);

struct MediaRef {
  std::string media_id;
  std::optional<std::string> kind;  // "video" or "audio"; none: a picture
  bool operator==(const MediaRef&) const = default;
};

struct MediaPayload {
  std::string media_id;
  std::vector<std::uint8_t> bytes;
  std::string content_type, extension;
  std::optional<std::string> kind;  // video or audio
};

std::vector<MediaRef> collect_element_media_refs(const platform::json::Value& element);
std::vector<MediaRef> collect_slide_media_refs(const platform::json::Value& slide);
// The `media` parameter: none or null gives no payloads; otherwise a list of
// {mediaId, data}, each at most 64 MiB, decoded and recognised as what the
// references expect (a video, a sound, or else a picture).
std::expected<std::vector<MediaPayload>, OpError> read_media_payloads(const platform::json::Value* media,
                                                                      const std::vector<MediaRef>& refs);
// The message for a transition whose spoke count is not allowed.
std::string_view spokes_choice_message();

}  // namespace q7::model
