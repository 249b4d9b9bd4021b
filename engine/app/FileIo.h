#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/app/IoResult.h"

namespace sw {

// Whole-file helpers for saves and settings. None of them throws: failures come back as an
// IoResult whose message names the path and the reason.
namespace fileio {

bool exists(const std::filesystem::path& p);
IoResult createDirectories(const std::filesystem::path& dir);
IoResult readBytes(const std::filesystem::path& p, std::vector<std::uint8_t>& out);
IoResult readText(const std::filesystem::path& p, std::string& out);

// Writes to a temporary file beside the target, syncs it to disk and renames it over the target,
// so a crash leaves either the old file or the new one, never half of one. On failure the target
// is untouched and the temporary file is removed.
IoResult writeAtomic(const std::filesystem::path& p, std::span<const std::uint8_t> bytes);
IoResult writeAtomic(const std::filesystem::path& p, std::string_view text);

// The temporary file writeAtomic uses for a target.
std::filesystem::path temporaryPathFor(const std::filesystem::path& p);

}  // namespace fileio
}  // namespace sw
