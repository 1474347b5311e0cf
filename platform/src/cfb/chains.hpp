#pragma once
// Sector and mini-sector chain walks shared by the container reader and the
// stream readers.

#include <cstdint>
#include <vector>

#include "platform/cfb/compound_file.hpp"

namespace platform::cfb::detail {

// The sectors of the chain from `start`, appended in chain order, while each
// lies wholly inside the input; stops at an end value, at a value not below
// the FAT length, at a sector already visited, after kMaxChainSectors
// sectors, or once `max_bytes` bytes have been read (the last sector may
// overshoot; callers cut). Empty when `start` is not a valid start.
std::vector<std::uint8_t> read_sector_chain(const CompoundContainer& container, std::uint32_t start,
                                            std::uint64_t max_bytes);

// The same over the mini stream and the mini FAT, 64 bytes a mini sector.
std::vector<std::uint8_t> read_mini_chain(const CompoundContainer& container, std::uint32_t start,
                                          std::uint64_t max_bytes);

}  // namespace platform::cfb::detail
