#pragma once
// Font bytes held once and shared: the embedded fonts are borrowed from the
// library image, everything read from files or built here is owned by one
// reference-counted buffer. Copies share the buffer; nothing copies bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace penlark::style {

class FontBytes {
 public:
  FontBytes() = default;
  // Bytes that live as long as the process (the library image).
  static FontBytes borrow_static(std::span<const std::uint8_t> bytes) {
    FontBytes out;
    out.bytes_ = bytes;
    return out;
  }
  static FontBytes adopt(std::vector<std::uint8_t> bytes) {
    FontBytes out;
    auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    out.bytes_ = std::span<const std::uint8_t>(owner->data(), owner->size());
    out.owner_ = std::move(owner);
    return out;
  }

  std::span<const std::uint8_t> span() const { return bytes_; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  // Copies of one buffer compare equal.
  bool same_buffer(const FontBytes& other) const { return bytes_.data() == other.bytes_.data(); }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> owner_;
  std::span<const std::uint8_t> bytes_;
};

}  // namespace penlark::style
