// Writing ZIP archives into memory. Every header field that could vary between
// runs is fixed (DOS date 1980-01-01 00:00, no extra fields, comments or data
// descriptors, external attributes 0) and deflate runs with fixed parameters,
// so the bytes depend only on the entry list. Anything that would need Zip64 is
// refused instead of written.

#include "platform/zip/zip.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "zip/format.hpp"

namespace platform::zip {
namespace {

using format::kCentralHeaderSignature;
using format::kEndSignature;
using format::kLocalHeaderSignature;
using format::kMethodDeflate;
using format::kMethodStored;

constexpr std::size_t kCompressedSizeField = 18;  // within the local header

// 0xFFFFFFFF and 0xFFFF mark Zip64 fields, so they are out of reach too.
constexpr std::uint64_t kMax32 = 0xFFFFFFFE;
constexpr std::size_t kMaxEntries = 0xFFFE;
constexpr std::size_t kMaxNameLength = 0xFFFF;

constexpr std::uint16_t kVersion = 20;  // 2.0: deflate
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void patch_u32(std::vector<std::uint8_t>& out, std::size_t pos, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put_bytes(std::vector<std::uint8_t>& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

std::unexpected<ZipError> refuse(std::string message) { return std::unexpected(ZipError{std::move(message)}); }

bool is_ascii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Raw deflate of `data`, appended to `out`.
std::expected<void, ZipError> append_deflated(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> data,
                                              int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return refuse("could not start deflating");
  const std::size_t start = out.size();
  out.resize(start + deflateBound(&stream, data.size()));
  std::size_t in_pos = 0;
  std::size_t out_pos = start;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (stream.avail_in == 0) {
      const std::size_t chunk = std::min<std::size_t>(data.size() - in_pos, UINT_MAX);
      stream.next_in = const_cast<Bytef*>(data.data() + in_pos);
      stream.avail_in = static_cast<uInt>(chunk);
      in_pos += chunk;
    }
    // deflateBound holds for one call; growing keeps the loop correct anyway.
    if (out_pos == out.size()) out.resize(out.size() + 64 * 1024);
    const auto room = static_cast<uInt>(std::min<std::size_t>(out.size() - out_pos, UINT_MAX));
    stream.next_out = out.data() + out_pos;
    stream.avail_out = room;
    rc = deflate(&stream, in_pos == data.size() ? Z_FINISH : Z_NO_FLUSH);
    out_pos += room - stream.avail_out;
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      deflateEnd(&stream);
      out.resize(start);
      return refuse("could not deflate entry data");
    }
  }
  deflateEnd(&stream);
  out.resize(out_pos);
  return {};
}

}  // namespace

std::expected<void, ZipError> ZipWriter::add_entry(std::string_view name, std::span<const std::uint8_t> data,
                                                   std::uint16_t method, int level) {
  if (method != kMethodStored && method != kMethodDeflate)
    return refuse(fmt::format("unsupported compression method {}", method));
  if (method == kMethodDeflate && (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION))
    return refuse(fmt::format("invalid deflate level {}", level));
  if (name.size() > kMaxNameLength) return refuse("entry name is longer than 65535 bytes");
  if (written_.size() >= kMaxEntries) return refuse("too many entries: 65535 or more need Zip64");
  if (data.size() > kMax32) return refuse("entry is too large: 4 GiB or more needs Zip64");
  const std::size_t offset = out_.size();
  if (offset > kMax32) return refuse("archive is too large: offsets of 4 GiB or more need Zip64");

  const std::uint16_t flags = is_ascii(name) ? 0 : kFlagUtf8Name;
  const std::uint32_t checksum = crc32(data);
  put_u32(out_, kLocalHeaderSignature);
  put_u16(out_, kVersion);
  put_u16(out_, flags);
  put_u16(out_, method);
  put_u16(out_, kDosTime);
  put_u16(out_, kDosDate);
  put_u32(out_, checksum);
  put_u32(out_, 0);  // compressed size, patched below
  put_u32(out_, static_cast<std::uint32_t>(data.size()));
  put_u16(out_, static_cast<std::uint16_t>(name.size()));
  put_u16(out_, 0);
  put_bytes(out_, name);

  const std::size_t data_start = out_.size();
  if (method == kMethodStored) {
    out_.insert(out_.end(), data.begin(), data.end());
  } else if (auto deflated = append_deflated(out_, data, level); !deflated) {
    out_.resize(offset);
    return std::unexpected(deflated.error());
  }
  const std::size_t compressed_size = out_.size() - data_start;
  if (compressed_size > kMax32) {
    out_.resize(offset);
    return refuse("entry is too large: 4 GiB or more needs Zip64");
  }
  patch_u32(out_, offset + kCompressedSizeField, static_cast<std::uint32_t>(compressed_size));

  written_.push_back(Written{std::string(name), flags, method, checksum, static_cast<std::uint32_t>(compressed_size),
                             static_cast<std::uint32_t>(data.size()), static_cast<std::uint32_t>(offset)});
  return {};
}

std::expected<std::vector<std::uint8_t>, ZipError> ZipWriter::finish() {
  std::vector<std::uint8_t> out = std::move(out_);
  std::vector<Written> written = std::move(written_);
  out_.clear();
  written_.clear();

  const std::size_t directory_offset = out.size();
  if (directory_offset > kMax32) return refuse("archive is too large: offsets of 4 GiB or more need Zip64");
  for (const Written& entry : written) {
    put_u32(out, kCentralHeaderSignature);
    put_u16(out, kVersion);  // made by: MS-DOS attributes, version 2.0
    put_u16(out, kVersion);
    put_u16(out, entry.flags);
    put_u16(out, entry.method);
    put_u16(out, kDosTime);
    put_u16(out, kDosDate);
    put_u32(out, entry.crc32);
    put_u32(out, entry.compressed_size);
    put_u32(out, entry.uncompressed_size);
    put_u16(out, static_cast<std::uint16_t>(entry.name.size()));
    put_u16(out, 0);  // extra field
    put_u16(out, 0);  // comment
    put_u16(out, 0);  // disk number start
    put_u16(out, 0);  // internal attributes
    put_u32(out, 0);  // external attributes
    put_u32(out, entry.local_header_offset);
    put_bytes(out, entry.name);
  }
  const std::size_t directory_size = out.size() - directory_offset;
  if (directory_size > kMax32) return refuse("archive is too large: offsets of 4 GiB or more need Zip64");

  put_u32(out, kEndSignature);
  put_u16(out, 0);  // this disk
  put_u16(out, 0);  // disk of the directory
  put_u16(out, static_cast<std::uint16_t>(written.size()));
  put_u16(out, static_cast<std::uint16_t>(written.size()));
  put_u32(out, static_cast<std::uint32_t>(directory_size));
  put_u32(out, static_cast<std::uint32_t>(directory_offset));
  put_u16(out, 0);  // comment
  return out;
}

}  // namespace platform::zip
