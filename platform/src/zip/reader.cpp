// Reading ZIP archives held in memory. open() trusts nothing but the bytes:
// the end record is found by a bounded backward scan, the directory must lie
// between the start of the archive and the end record, and every header must
// lie inside the directory. Entry data is read lazily: a deflate entry is
// inflated only as far as the caller reads, so a capped read of a bomb stops
// after the cap, and reaching the end of the stream checks the size and CRC-32.

#include "platform/zip/zip.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/text/byte_order.hpp"
#include "zip/format.hpp"

namespace platform::zip {
namespace {

using format::kCentralHeaderSignature;
using format::kEndSignature;
using format::kLocalHeaderSignature;
using format::kMethodDeflate;
using format::kMethodStored;
using text::load_u16_le;
using text::load_u32_le;

constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;

constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kZip64LocatorSize = 20;
// The end record may be followed by a comment of up to 65535 bytes.
constexpr std::size_t kMaxEndScan = 0xFFFF + kEndSize;

constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kFlagEncrypted = 0x0001;

// Deflate cannot expand data by more than this ratio; a declared size beyond it
// is a lie, so it never sizes an allocation.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::unexpected<ZipError> invalid(std::string_view what) {
  return std::unexpected(ZipError{fmt::format("invalid Zip archive: {}", what)});
}

std::unexpected<ZipError> unsupported(std::string what) { return std::unexpected(ZipError{std::move(what)}); }

std::optional<std::size_t> find_end_record(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kEndSize) return std::nullopt;
  const std::size_t last = bytes.size() - kEndSize;
  const std::size_t first = bytes.size() > kMaxEndScan ? bytes.size() - kMaxEndScan : 0;
  for (std::size_t pos = last + 1; pos-- > first;)
    if (load_u32_le(bytes, pos) == kEndSignature) return pos;
  return std::nullopt;
}

// Walks the (id, size) records of an extra field; a record that runs past the
// field ends the walk, since the field is only consulted for Zip64 markers.
bool has_zip64_extra(std::span<const std::uint8_t> extra) {
  std::size_t pos = 0;
  while (extra.size() - pos >= 4) {
    if (load_u16_le(extra, pos) == kZip64ExtraId) return true;
    pos += 4 + std::size_t{load_u16_le(extra, pos + 2)};
    if (pos > extra.size()) break;
  }
  return false;
}

}  // namespace

bool ZipEntry::is_directory() const {
  return !raw_name.empty() && (raw_name.back() == '/' || raw_name.back() == '\\');
}

std::optional<std::uint32_t> ZipEntry::unix_mode() const {
  constexpr std::uint16_t kMadeOnUnix = 3;
  if ((version_made_by >> 8) != kMadeOnUnix) return std::nullopt;
  return external_attributes >> 16;
}

std::expected<ZipArchive, ZipError> ZipArchive::open(std::span<const std::uint8_t> bytes) {
  const std::optional<std::size_t> end = find_end_record(bytes);
  if (!end) return invalid("could not find central directory end");

  const std::uint16_t disk = load_u16_le(bytes, *end + 4);
  const std::uint16_t directory_disk = load_u16_le(bytes, *end + 6);
  const std::uint16_t disk_entries = load_u16_le(bytes, *end + 8);
  const std::uint16_t entry_count = load_u16_le(bytes, *end + 10);
  const std::uint32_t directory_size = load_u32_le(bytes, *end + 12);
  const std::uint32_t directory_offset = load_u32_le(bytes, *end + 16);

  const bool zip64_locator = *end >= kZip64LocatorSize && load_u32_le(bytes, *end - kZip64LocatorSize) == kZip64LocatorSignature;
  if (zip64_locator || disk_entries == 0xFFFF || entry_count == 0xFFFF || directory_size == 0xFFFFFFFF ||
      directory_offset == 0xFFFFFFFF)
    return unsupported("Zip64 archives are unsupported");
  if (disk != 0 || directory_disk != 0 || disk_entries != entry_count)
    return unsupported("multi-disk archives are unsupported");

  const std::uint64_t directory_end = std::uint64_t{directory_offset} + directory_size;
  if (directory_end > *end) return invalid("central directory lies outside the archive");
  if (std::uint64_t{entry_count} * kCentralHeaderSize > directory_size)
    return invalid("entry count does not fit the central directory");

  const std::span<const std::uint8_t> directory = bytes.subspan(directory_offset, directory_size);
  ZipArchive archive;
  archive.bytes_ = bytes;
  archive.entries_.reserve(entry_count);
  archive.needs_zip64_.reserve(entry_count);

  std::size_t pos = 0;
  for (std::size_t i = 0; i < entry_count; ++i) {
    if (directory.size() - pos < kCentralHeaderSize)
      return invalid("central directory header runs past the directory");
    const auto header = directory.subspan(pos);
    if (load_u32_le(header, 0) != kCentralHeaderSignature) return invalid("invalid central directory header signature");
    const std::size_t name_length = load_u16_le(header, 28);
    const std::size_t extra_length = load_u16_le(header, 30);
    const std::size_t comment_length = load_u16_le(header, 32);
    const std::size_t total = kCentralHeaderSize + name_length + extra_length + comment_length;
    if (header.size() < total) return invalid("central directory header runs past the directory");

    ZipEntry entry;
    entry.version_made_by = load_u16_le(header, 4);
    entry.flags = load_u16_le(header, 8);
    entry.method = load_u16_le(header, 10);
    entry.crc32 = load_u32_le(header, 16);
    entry.compressed_size = load_u32_le(header, 20);
    entry.uncompressed_size = load_u32_le(header, 24);
    entry.external_attributes = load_u32_le(header, 38);
    entry.local_header_offset = load_u32_le(header, 42);
    const auto name = header.subspan(kCentralHeaderSize, name_length);
    entry.raw_name.assign(name.begin(), name.end());
    const auto extra = header.subspan(kCentralHeaderSize + name_length, extra_length);
    // Zip64 entries are listed and refused only when opened: the package layer
    // checks every name of the directory (duplicates, unsafe names) before it
    // opens any entry, and a listing must not fail on an entry it never reads.
    // Their 32-bit size fields keep the 0xFFFFFFFF marker, larger than any
    // limit a caller applies to declared sizes.
    archive.needs_zip64_.push_back(entry.compressed_size == 0xFFFFFFFF || entry.uncompressed_size == 0xFFFFFFFF ||
                                   entry.local_header_offset == 0xFFFFFFFF || has_zip64_extra(extra));
    archive.entries_.push_back(std::move(entry));
    pos += total;
  }
  if (directory.size() - pos >= 4 && load_u32_le(directory, pos) == kCentralHeaderSignature)
    return invalid("central directory holds more entries than declared");
  return archive;
}

std::optional<std::size_t> ZipArchive::find(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].raw_name == name) return i;
  return std::nullopt;
}

struct ZipEntryReader::State {
  std::span<const std::uint8_t> input;  // the compressed data
  std::uint16_t method = kMethodStored;
  std::uint64_t declared_size = 0;
  std::uint32_t declared_crc = 0;

  std::size_t input_pos = 0;  // bytes handed to zlib, or copied when stored
  std::uint64_t produced = 0;
  std::uint32_t crc = 0;
  bool done = false;
  std::optional<ZipError> error;

  z_stream stream{};
  bool stream_ready = false;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (stream_ready) inflateEnd(&stream);
  }

  std::unexpected<ZipError> fail(std::string message) {
    error = ZipError{std::move(message)};
    return std::unexpected(*error);
  }

  struct Step {
    std::size_t produced = 0;
    bool stream_end = false;
  };

  // One call of inflate into `out`; the caller loops.
  std::expected<Step, ZipError> inflate_step(std::span<std::uint8_t> out) {
    if (stream.avail_in == 0 && input_pos < input.size()) {
      const std::size_t chunk = std::min<std::size_t>(input.size() - input_pos, UINT_MAX);
      stream.next_in = const_cast<Bytef*>(input.data() + input_pos);
      stream.avail_in = static_cast<uInt>(chunk);
      input_pos += chunk;
    }
    const auto room = static_cast<uInt>(std::min<std::size_t>(out.size(), UINT_MAX));
    stream.next_out = out.data();
    stream.avail_out = room;
    const int rc = inflate(&stream, Z_NO_FLUSH);
    const Step step{room - stream.avail_out, rc == Z_STREAM_END};
    switch (rc) {
      case Z_OK:
      case Z_STREAM_END:
        return step;
      case Z_BUF_ERROR:
        // No progress was possible although there was room to write: the
        // input ran out before the end of the stream.
        if (stream.avail_in == 0 && input_pos == input.size()) return fail("unexpected end of compressed data");
        return fail("corrupt deflate stream");
      case Z_MEM_ERROR:
        return fail("out of memory while inflating");
      default:
        return fail("corrupt deflate stream");
    }
  }

  // Data past an understated size is still handed out, so that a capped
  // reader sees it and can refuse the entry by its own limit; the size and
  // CRC are checked when the stream ends.
  void account(std::span<const std::uint8_t> out) {
    produced += out.size();
    crc = static_cast<std::uint32_t>(crc32_z(crc, out.data(), out.size()));
  }

  std::expected<void, ZipError> finish() {
    if (produced < declared_size) return fail("entry data is shorter than its declared size");
    if (produced > declared_size) return fail("entry data is longer than its declared size");
    if (crc != declared_crc) return fail("invalid checksum");
    done = true;
    return {};
  }

  std::expected<std::size_t, ZipError> read(std::span<std::uint8_t> out) {
    if (error) return std::unexpected(*error);
    if (done) return 0;
    std::size_t filled = 0;
    if (method == kMethodStored) {
      filled = std::min<std::size_t>(out.size(), input.size() - input_pos);
      if (filled != 0) std::memcpy(out.data(), input.data() + input_pos, filled);
      input_pos += filled;
      account(out.first(filled));
      if (input_pos == input.size())
        if (auto ok = finish(); !ok) return std::unexpected(ok.error());
    } else {
      while (filled < out.size()) {
        auto step = inflate_step(out.subspan(filled));
        if (!step) return std::unexpected(step.error());
        account(out.subspan(filled, step->produced));
        filled += step->produced;
        if (step->stream_end) {
          if (auto ok = finish(); !ok) return std::unexpected(ok.error());
          return filled;
        }
      }
    }
    return filled;
  }
};

std::expected<ZipEntryReader, ZipError> ZipArchive::open_entry(std::size_t index) const {
  if (index >= entries_.size()) return unsupported(fmt::format("entry index {} is out of range", index));
  const ZipEntry& entry = entries_[index];
  if (needs_zip64_[index]) return unsupported("Zip64 entries are unsupported");

  // Offsets are 32-bit values here, so the sums below cannot overflow.
  const std::uint64_t offset = entry.local_header_offset;
  if (offset + kLocalHeaderSize > bytes_.size()) return invalid("local file header lies outside the archive");
  const auto header = bytes_.subspan(offset);
  if (load_u32_le(header, 0) != kLocalHeaderSignature) return invalid("invalid local file header signature");
  // Sizes, CRC and method come from the directory; with a data descriptor
  // (flag bit 3) the local fields are zero anyway.
  const std::uint64_t data_start = offset + kLocalHeaderSize + load_u16_le(header, 26) + load_u16_le(header, 28);
  if (data_start + entry.compressed_size > bytes_.size()) return invalid("entry data lies outside the archive");
  if (entry.flags & kFlagEncrypted) return unsupported("encrypted entries are unsupported");

  auto state = std::make_unique<ZipEntryReader::State>();
  state->input = bytes_.subspan(data_start, entry.compressed_size);
  state->method = entry.method;
  state->declared_size = entry.uncompressed_size;
  state->declared_crc = entry.crc32;
  // A method this reader cannot inflate is refused by the first read, so that
  // callers can open every entry before they judge its method.
  if (entry.method != kMethodStored && entry.method != kMethodDeflate)
    state->error = ZipError{fmt::format("unsupported compression method {}", entry.method)};
  if (entry.method == kMethodDeflate) {
    if (inflateInit2(&state->stream, -MAX_WBITS) != Z_OK) return unsupported("could not start inflating");
    state->stream_ready = true;
  }
  return ZipEntryReader(std::move(state));
}

ZipEntryReader::ZipEntryReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZipEntryReader::ZipEntryReader(ZipEntryReader&&) noexcept = default;
ZipEntryReader& ZipEntryReader::operator=(ZipEntryReader&&) noexcept = default;
ZipEntryReader::~ZipEntryReader() = default;

std::expected<std::size_t, ZipError> ZipEntryReader::read(std::span<std::uint8_t> out) { return state_->read(out); }

std::expected<std::vector<std::uint8_t>, ZipError> ZipEntryReader::read_capped(std::uint64_t cap) {
  constexpr std::size_t kMinChunk = 64 * 1024;
  State& state = *state_;
  // The first chunk holds the whole entry when its declared size is
  // believable; declared sizes never reserve beyond what the data can yield.
  const std::uint64_t believable = std::min(state.declared_size - std::min(state.declared_size, state.produced),
                                            std::uint64_t{state.input.size()} * kMaxDeflateRatio + kMinChunk);
  const std::size_t limit = static_cast<std::size_t>(std::min<std::uint64_t>(cap, SIZE_MAX));
  std::vector<std::uint8_t> data;
  std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(believable, 1), limit));
  while (data.size() < limit) {
    chunk = std::max(std::min(chunk, limit - data.size()), std::size_t{1});
    const std::size_t old_size = data.size();
    const std::uint64_t produced_before = state.produced;
    data.resize(old_size + chunk);
    auto got = read(std::span(data).subspan(old_size));
    if (!got) {
      // An entry that reached the cap has told the caller all it asked for:
      // a size or checksum fault found at its end (an entry that inflates
      // past its declared size) is the caller's to judge by its own limit.
      const std::uint64_t written = state.produced - produced_before;
      if (old_size + written < limit) return std::unexpected(got.error());
      data.resize(limit);
      return data;
    }
    data.resize(old_size + *got);
    if (*got < chunk || state.done) break;  // read fills its buffer unless the entry ended
    chunk = std::max(data.size(), kMinChunk);
  }
  return data;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t state) {
  return static_cast<std::uint32_t>(crc32_z(state, bytes.data(), bytes.size()));
}

}  // namespace platform::zip
