// Recognising pictures and media by their signatures.

#include "slides-model/office/media_files.hpp"

#include <cstdlib>
#include <cstring>

namespace q7::model {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool has(Bytes b, std::size_t at, std::string_view text) {
  return b.size() >= at + text.size() && std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}
std::uint32_t be32(Bytes b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint16_t be16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]); }
std::uint32_t le32(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t le16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::int32_t sle32(Bytes b, std::size_t at) { return static_cast<std::int32_t>(le32(b, at)); }
std::int16_t sle16(Bytes b, std::size_t at) { return static_cast<std::int16_t>(le16(b, at)); }

struct Density {
  std::int64_t x = 0, y = 0;     // pixels per unit
  std::int64_t unit_emu = 0;      // length of the unit
};

constexpr std::int64_t kMetre = 36000000, kInch = 914400, kCentimetre = 360000;

std::optional<std::pair<std::uint64_t, std::uint64_t>> jpeg_size(Bytes b) {
  std::size_t i = 2;
  while (i < b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i >= b.size()) return std::nullopt;
    const std::uint8_t c = b[i];
    const std::size_t marker = i;
    ++i;
    if (c == 0x01 || (c >= 0xD0 && c <= 0xD8)) continue;
    if (c == 0xD9 || c == 0xDA) return std::nullopt;
    if (c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC) {
      if (marker + 8 > b.size()) return std::nullopt;
      const std::uint16_t h = be16(b, marker + 4), w = be16(b, marker + 6);
      if (w == 0 || h == 0) return std::nullopt;
      return std::make_pair(std::uint64_t{w}, std::uint64_t{h});
    }
    if (i + 2 > b.size()) return std::nullopt;
    const std::uint16_t length = be16(b, i);
    if (length <= 1 || i + length > b.size()) return std::nullopt;
    i += length;
  }
  return std::nullopt;
}

std::optional<Density> png_density(Bytes b) {
  std::size_t at = 8;
  while (at + 8 <= b.size()) {
    const std::uint32_t length = be32(b, at);
    if (has(b, at + 4, "IDAT")) return std::nullopt;
    if (has(b, at + 4, "pHYs") && at + 17 <= b.size() && b[at + 16] == 1)
      return Density{be32(b, at + 8), be32(b, at + 12), kMetre};
    if (length > b.size() - at - 8) return std::nullopt;
    at += 12 + std::size_t{length};
  }
  return std::nullopt;
}

std::optional<Density> jfif_density(Bytes b) {
  if (b.size() <= 17 || b[2] != 0xFF || b[3] != 0xE0 || !has(b, 6, "JFIF")) return std::nullopt;
  const std::int64_t unit = b[13] == 1 ? kInch : b[13] == 2 ? kCentimetre : 0;
  if (unit == 0) return std::nullopt;
  return Density{be16(b, 14), be16(b, 16), unit};
}

// One dimension: a whole number of points at the file's density, else
// 6350 EMU per pixel.
std::int64_t pixels_to_emu_1d(std::uint64_t px, std::int64_t per_unit, std::int64_t unit) {
  const auto pixels = static_cast<std::int64_t>(px);
  if (per_unit > 0 && unit > 0) {
    const std::int64_t dpi = (unit + per_unit * 1828800) / (2 * unit);
    if (dpi >= 1) return (pixels * 72 / dpi) * 12700;
  }
  return pixels * 6350;
}

std::optional<PictureSize> pixels_to_emu(std::uint64_t w, std::uint64_t h, std::optional<Density> density) {
  if (w < 1 || h < 1) return std::nullopt;
  if (density && (density->x <= 0 || density->y <= 0)) density.reset();
  const Density d = density.value_or(Density{});
  return PictureSize{w, h, pixels_to_emu_1d(w, d.x, d.unit_emu), pixels_to_emu_1d(h, d.y, d.unit_emu)};
}

}  // namespace

std::optional<MediaType> sniff_media_type(Bytes b) {
  if (b.size() >= 12 && has(b, 4, "ftyp")) {
    if (has(b, 8, "M4A ") || has(b, 8, "M4B ")) return MediaType{"audio", "audio/mp4", "m4a"};
    if (has(b, 8, "qt  ")) return MediaType{"video", "video/quicktime", "mov"};
    return MediaType{"video", "video/mp4", "mp4"};
  }
  if (b.size() >= 12 && has(b, 0, "RIFF") && has(b, 8, "WAVE")) return MediaType{"audio", "audio/wav", "wav"};
  if (b.size() >= 2 && (has(b, 0, "ID3") || (b[0] == 0xFF && b[1] >= 0xE0)))
    return MediaType{"audio", "audio/mpeg", "mp3"};
  return std::nullopt;
}

std::optional<RasterImage> sniff_raster_image(Bytes b) {
  static constexpr std::uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && has(b, 12, "IHDR")) {
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w && h) return RasterImage{"image/png", "png", w, h};
    return std::nullopt;
  }
  if (b.size() >= 10 && (has(b, 0, "GIF87a") || has(b, 0, "GIF89a"))) {
    const std::uint16_t w = le16(b, 6), h = le16(b, 8);
    if (w && h) return RasterImage{"image/gif", "gif", w, h};
    return std::nullopt;
  }
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8) {
    if (auto size = jpeg_size(b)) return RasterImage{"image/jpeg", "jpeg", size->first, size->second};
  }
  return std::nullopt;
}

std::optional<PictureSize> sniff_picture_size(Bytes b) {
  if (has(b, 0, "BM")) {
    if (b.size() < 26) return std::nullopt;
    const std::int32_t w = sle32(b, 18);
    const std::int64_t h = std::llabs(std::int64_t{sle32(b, 22)});
    std::optional<Density> density;
    if (b.size() >= 46 && le32(b, 14) >= 40) density = Density{sle32(b, 38), sle32(b, 42), kMetre};
    if (w < 1) return std::nullopt;
    return pixels_to_emu(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), density);
  }
  if (b.size() >= 4 && le32(b, 0) == 1) {
    if (b.size() <= 43 || !has(b, 40, " EMF")) return std::nullopt;
    const std::int64_t bl = sle32(b, 8), bt = sle32(b, 12), br = sle32(b, 16), bb = sle32(b, 20);
    const std::int64_t fl = sle32(b, 24), ft = sle32(b, 28), fr = sle32(b, 32), fb = sle32(b, 36);
    if (!(fl < fr && ft < fb) || br - bl < 1 || bb - bt < 1) return std::nullopt;
    return PictureSize{static_cast<std::uint64_t>(br - bl), static_cast<std::uint64_t>(bb - bt), (fr - fl) * 360,
                       (fb - ft) * 360};
  }
  if (b.size() >= 4 && le32(b, 0) == 0x9AC6CDD7u) {
    if (b.size() < 16) return std::nullopt;
    const std::int64_t l = sle16(b, 6), t = sle16(b, 8), r = sle16(b, 10), bo = sle16(b, 12);
    const std::int64_t units = le16(b, 14);
    if (!(l < r && t < bo) || units == 0) return std::nullopt;
    const std::int64_t dw = r - l, dh = bo - t;
    return PictureSize{static_cast<std::uint64_t>((288 * dw + units) / (2 * units)),
                       static_cast<std::uint64_t>((288 * dh + units) / (2 * units)),
                       (1828800 * dw + units) / (2 * units), (1828800 * dh + units) / (2 * units)};
  }
  const auto raster = sniff_raster_image(b);
  if (!raster) return std::nullopt;
  std::optional<Density> density;
  if (raster->extension == "png") density = png_density(b);
  if (raster->extension == "jpeg") density = jfif_density(b);
  return pixels_to_emu(raster->pixel_width, raster->pixel_height, density);
}

}  // namespace q7::model
