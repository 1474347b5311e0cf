#pragma once
// Pictures and media recognised by their bytes, never by a name: the kind of
// a sound or video, the format and pixel size of a PNG, GIF or JPEG, and the
// natural size of a picture in EMU. Every field is read only when the bytes
// hold it.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace q7::model {

struct MediaType {
  std::string_view kind;  // "audio" or "video"
  std::string_view content_type, extension;
};

struct RasterImage {
  std::string_view content_type, extension;
  std::uint64_t pixel_width = 0, pixel_height = 0;
};

struct PictureSize {
  std::uint64_t pixel_width = 0, pixel_height = 0;
  std::int64_t width = 0, height = 0;  // EMU
  bool operator==(const PictureSize&) const = default;
};

std::optional<MediaType> sniff_media_type(std::span<const std::uint8_t> bytes);
std::optional<RasterImage> sniff_raster_image(std::span<const std::uint8_t> bytes);
// BMP, EMF, placeable WMF, PNG, GIF and JPEG, with the file's pixel density
// where it gives one (else 144 pixels per inch).
std::optional<PictureSize> sniff_picture_size(std::span<const std::uint8_t> bytes);

}  // namespace q7::model
