#pragma once
// The record signatures and compression method ids of the ZIP format that
// both the reader and the writer use.

#include <cstdint>

namespace platform::zip::format {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr std::uint32_t kEndSignature = 0x06054B50;

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflate = 8;

}  // namespace platform::zip::format
