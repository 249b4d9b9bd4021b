#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/app/IoResult.h"

namespace sw {

// Every file the game writes goes through these helpers, so that a kill, a crash or a full disk
// leaves each file as it was before the write or as it is after it, never a mix. None of them
// throws: failures come back as an IoResult whose message names the path and the reason.
//
// Readers (settings, saves, logs) follow one rule: a file is taken whole or ignored, never
// half-trusted. Parse and check all of it into a fresh value and only then replace what is in
// memory; on any fault keep the old value, report it, and leave the file as it is (a reader
// never writes). Set an unreadable file aside before writing its replacement, so that nothing the
// player had is lost to a bug in the reader. A "<name>.tmp" beside a file is a write that never
// finished: ignore it, the next write replaces it.
//
// One writer per file is assumed (the game is one process); two processes writing the same file
// at once could share its temporary file.
namespace fileio {

bool exists(const std::filesystem::path& p);
IoResult createDirectories(const std::filesystem::path& dir);
IoResult readBytes(const std::filesystem::path& p, std::vector<std::uint8_t>& out);
IoResult readText(const std::filesystem::path& p, std::string& out);
// At most the last maxBytes of a file (all of it when it is smaller).
IoResult readTail(const std::filesystem::path& p, std::uintmax_t maxBytes, std::string& out);
// The size of a file, 0 when there is none.
std::uintmax_t fileSize(const std::filesystem::path& p);

// Writes to a temporary file beside the target, syncs it to disk, renames it over the target and
// syncs the folder. On failure the target is untouched and the temporary file is removed. The
// folder must exist.
IoResult writeAtomic(const std::filesystem::path& p, std::span<const std::uint8_t> bytes);
IoResult writeAtomic(const std::filesystem::path& p, std::string_view text);

// Adds bytes to the end of a file (made when missing) and syncs it. A write that fails part way
// is cut back off, so the file ends where it ended before. For logs, whose readers must still
// skip a last line cut short by a kill or a power cut.
IoResult append(const std::filesystem::path& p, std::string_view bytes);

// Renames a file over another in the same folder (replacing it) and syncs the folder.
IoResult moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The temporary file writeAtomic uses for a target.
std::filesystem::path temporaryPathFor(const std::filesystem::path& p);

// Called after every change these helpers made has been synced, with the path changed. The
// browser keeps files in memory and writes them back to its storage from here.
using CommitHook = std::function<void(const std::filesystem::path&)>;
void setCommitHook(CommitHook hook);

}  // namespace fileio
}  // namespace sw
