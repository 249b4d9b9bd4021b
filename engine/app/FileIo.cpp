#include "engine/app/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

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

}  // namespace

bool exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

IoResult createDirectories(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return IoResult::failure(describe("cannot create folder", dir, ec.message()));
  // create_directories reports no error when a file already stands where the folder should be.
  if (!std::filesystem::is_directory(dir, ec))
    return IoResult::failure(describe("cannot create folder", dir, "a file of that name is in the way"));
  return {};
}

IoResult readBytes(const std::filesystem::path& p, std::vector<std::uint8_t>& out) {
  out.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec))
    return IoResult::failure(describe("cannot read", p, "is a folder"));
  if (!std::filesystem::exists(p, ec)) return IoResult::failure(describe("cannot read", p, "no such file"));
  std::ifstream in(p, std::ios::binary);
  if (!in) return IoResult::failure(describe("cannot read", p, "cannot open"));
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) return IoResult::failure(describe("cannot read", p, "size unknown"));
  out.resize(static_cast<size_t>(size));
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

std::filesystem::path temporaryPathFor(const std::filesystem::path& p) {
  auto tmp = p;
  tmp += ".tmp";
  return tmp;
}

IoResult writeAtomic(const std::filesystem::path& p, std::span<const std::uint8_t> bytes) {
  const auto tmp = temporaryPathFor(p);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::failure(describe("cannot write", p, errnoText(errno)));

  auto fail = [&](int e) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return IoResult::failure(describe("cannot write", p, errnoText(e)));
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return IoResult::failure(describe("cannot write", p, errnoText(e)));
  }
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return IoResult::failure(describe("cannot write", p, errnoText(e)));
  }
  // Make the rename itself survive a power cut; where folders cannot be synced this does nothing.
  auto dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

IoResult writeAtomic(const std::filesystem::path& p, std::string_view text) {
  return writeAtomic(p, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace sw::fileio
