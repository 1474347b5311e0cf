#pragma once
// Opening a command's input package from a path: the file is opened read-only
// (never created or truncated), read to its end but never past the
// compressed-package limit plus one byte, and handed to the package opener,
// which refuses oversized, encrypted, duplicated, malformed and over-limit
// packages. A file that cannot be opened or read is the I/O kind of
// `PackageError`, with the operating system's text.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include <memory>

#include "penlark-ooxml/package/docx_package.hpp"
#include "opc/package_error.hpp"

namespace penlark::cli {

// The bytes of the file at `path` (used as given), at most `max_bytes` + 1
// of them, so that the caller can tell an oversized file from a full one.
std::expected<std::vector<std::uint8_t>, opc::PackageError> read_package_file_bounded(const std::string& path,
                                                                                       std::uint64_t max_bytes);

// The package of the DOCX file at `path` under the package limits, owning a
// copy of the file's bytes; the file is closed before this returns.
std::expected<std::unique_ptr<ooxml::DocxPackage>, opc::PackageError> open_docx_package_file_copy(
    const std::string& path);

}  // namespace penlark::cli
