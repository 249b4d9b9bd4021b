/*
 * Wraps the system's file calls so that trouble in reading or writing comes back as an IoResult
 * with a readable message. writeAtomic replaces a whole file by way of a temporary one, while
 * append adds to the end in place. Both sync the data, then the folder if an entry in it changed,
 * and call the commit hook last. The readers clear their output first and leave it empty on
 * failure.
 */
#include "engine/app/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

namespace sw::fileio {

namespace {

std::string describe(std::string_view what, const std::filesystem::path& p, std::string_view why) {
  std::string s(what);
  s += " '";
  s += p.string();
  s += "': ";
  s += why;
  return s;
}

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// The error number is passed in by value, so that building the message cannot change it.
IoResult writeFailure(const std::filesystem::path& p, int e) {
  return IoResult::failure(describe("cannot write", p, errnoText(e)));
}

CommitHook& commitHook() {
  // Made on first use, so the hook can be set even while other statics are being initialised. The
  // whole process shares it.
  static CommitHook hook;
  return hook;
}

void committed(const std::filesystem::path& p) {
  if (commitHook()) commitHook()(p);
}

// Makes a rename or a new file in the folder survive a power cut; where folders cannot be synced
// this does nothing.
void syncFolderOf(const std::filesystem::path& p) {
  // A bare name such as "a.txt" has no parent path; its folder is the current one.
  auto dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// 0 on success, else the errno of the first failure.
int writeAll(int fd, const std::uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    // write may take just a part: if 4 of 10 bytes go, the next round offers the other 6 from data
    // + 4.
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      // A signal came before anything was written, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

void setCommitHook(CommitHook hook) { commitHook() = std::move(hook); }

bool exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

std::uintmax_t fileSize(const std::filesystem::path& p) {
  struct stat st;
  // A missing file, a folder and an empty file all give 0, which AnalyticsLog takes as nothing to
  // check or rotate.
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::uintmax_t>(st.st_size);
}

IoResult createDirectories(const std::filesystem::path& dir) {
  std::error_code ec;
  bool made = std::filesystem::create_directories(dir, ec);
  if (ec) return IoResult::failure(describe("cannot create folder", dir, ec.message()));
  // create_directories reports no error when a file already stands where the folder should be.
  if (!std::filesystem::is_directory(dir, ec))
    return IoResult::failure(describe("cannot create folder", dir, "a file of that name is in the way"));
  // made is false when the folder was already there, so repeated calls neither sync nor reach the
  // hook.
  if (made) {
    syncFolderOf(dir);
    committed(dir);
  }
  return {};
}

IoResult readBytes(const std::filesystem::path& p, std::vector<std::uint8_t>& out) {
  out.clear();
  std::error_code ec;
  // Ruled out before opening, because a folder can be opened for reading and would fail less
  // clearly later.
  if (std::filesystem::is_directory(p, ec))
    return IoResult::failure(describe("cannot read", p, "is a folder"));
  if (!std::filesystem::exists(p, ec)) return IoResult::failure(describe("cannot read", p, "no such file"));
  std::ifstream in(p, std::ios::binary);
  if (!in) return IoResult::failure(describe("cannot read", p, "cannot open"));
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 on failure, which would turn into a huge size in the cast below.
  if (size < 0) return IoResult::failure(describe("cannot read", p, "size unknown"));
  out.resize(static_cast<size_t>(size));
  // An empty file skips the read and succeeds with empty output.
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
    out.clear();
    return IoResult::failure(describe("cannot read", p, "read failed"));
  }
  return {};
}

IoResult readText(const std::filesystem::path& p, std::string& out) {
  std::vector<std::uint8_t> bytes;
  auto r = readBytes(p, bytes);
  out.assign(bytes.begin(), bytes.end());
  return r;
}

IoResult readTail(const std::filesystem::path& p, std::uintmax_t maxBytes, std::string& out) {
  out.clear();
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoResult::failure(describe("cannot read", p, errnoText(errno)));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return IoResult::failure(describe("cannot read", p, "not a file"));
  }
  auto size = static_cast<std::uintmax_t>(st.st_size);
  // For 1000 bytes and a maximum of 300, reading starts at 700; for 200 bytes it starts at 0.
  // Comparing first keeps the unsigned subtraction from wrapping.
  auto from = size > maxBytes ? size - maxBytes : 0;
  out.resize(static_cast<size_t>(size - from));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 means the file became shorter after fstat; the count below then reports a
    // failure instead of returning a partial tail.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != out.size()) {
    out.clear();
    return IoResult::failure(describe("cannot read", p, "read failed"));
  }
  return {};
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& p) {
  auto tmp = p;
  // Appends to the name itself: "save.txt" becomes "save.txt.tmp" in the same folder, and so on
  // the same file system, which rename requires.
  tmp += ".tmp";
  return tmp;
}

IoResult writeAtomic(const std::filesystem::path& p, std::span<const std::uint8_t> bytes) {
  const auto tmp = temporaryPathFor(p);
  // O_TRUNC clears whatever an interrupted run left under the temporary name.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return writeFailure(p, errno);

  int e = writeAll(fd, bytes.data(), bytes.size());
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  // Closed whatever happened before, but the first error is the one kept for the message.
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && ::rename(tmp.c_str(), p.c_str()) != 0) e = errno;
  // The rename is the one step that touches p, so after a failure here the old file still stands.
  if (e != 0) {
    ::unlink(tmp.c_str());
    return writeFailure(p, e);
  }
  syncFolderOf(p);
  committed(p);
  return {};
}

IoResult writeAtomic(const std::filesystem::path& p, std::string_view text) {
  return writeAtomic(p, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

IoResult append(const std::filesystem::path& p, std::string_view bytes) {
  // Must be asked before open, since O_CREAT makes the file.
  bool existed = fileio::exists(p);
  int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return writeFailure(p, errno);
  struct stat st;
  // st_size is taken before writing, as it is the length ftruncate goes back to.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return IoResult::failure(describe("cannot write", p, "not a file"));
  }
  int e = writeAll(fd, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // A full disk can take part of the bytes: take them back rather than leave half a record.
  if (e != 0 && ::ftruncate(fd, st.st_size) != 0) {
    // Not taken back either: readers skip a last line cut short.
  }
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e != 0) return writeFailure(p, e);
  // Appending to an existing file leaves its folder entry alone, so a new file is the one case
  // that needs this sync.
  if (!existed) syncFolderOf(p);
  committed(p);
  return {};
}

IoResult moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename replaces an existing target in one step, but fails if the two paths are on different
  // file systems.
  if (::rename(from.c_str(), to.c_str()) != 0)
    return IoResult::failure(describe("cannot move", from, errnoText(errno) + " (to '" + to.string() + "')"));
  syncFolderOf(to);
  committed(to);
  return {};
}

}  // namespace sw::fileio
