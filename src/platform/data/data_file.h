#pragma once
// Reads a data file whole, refusing what is not a small regular file.
//
// A data file (a level, a level set, a sound set...) is a few kilobytes; a
// file far larger than that is the wrong file, and reading it whole would only
// waste memory. A pipe or a device would block or never end, so only regular
// files are read; a symbolic link is followed to what it names.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/result.h"

namespace engine {

// The default cap on a data file's size: 1 MiB.
inline constexpr std::uintmax_t kMaxDataFileBytes = std::uintmax_t{1} << 20;

// The file's bytes, or one error line naming the whole file (see
// data_error.h): "does not exist", "is a directory, not a file", "is not a
// regular file", "is larger than <maxBytes> bytes" (also when it grows past
// the cap while being read) or "cannot be read: <why>". A file of exactly
// `maxBytes` bytes is read. Never throws but for an allocation failure.
Result<std::string> ReadDataFile(const std::filesystem::path& path,
                                 std::uintmax_t maxBytes = kMaxDataFileBytes);

}  // namespace engine
