/*
 * Puts a fake xdg-open first on PATH and checks that a link reaches it unaltered, then that
 * opening fails once the program is gone. PATH belongs to the whole process, so it is saved first
 * and put back after each part.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/LinkOpener.h"

using namespace sw;

namespace {

// A stand-in opener on PATH that writes down the arguments it was given, one a line.
TEST(LinkOpener, HandsTheLinkOverAsOneArgumentThatNoShellReads) {
  auto dir = std::filesystem::temp_directory_path() / ("soulward-opener-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto seen = dir / "seen.txt";
  {
    std::ofstream s(dir / "xdg-open");
    // The script writes seen.tmp and then renames it, so seen.txt never exists half written and
    // the wait below can go by its name alone.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "seen.tmp").string()
      << "\"\nmv \"" << (dir / "seen.tmp").string() << "\" \"" << seen.string() << "\"\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  // A shell would run the $( ) and backtick parts and split the text at & and ;.
  const std::string url = "https://example.org/?q=$(touch%20pwned)&x=`id`;echo";
  EXPECT_TRUE(LinkOpener::open(url));
  // The opener may still be running when open returns, so wait up to 200 * 20 ms = 4 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::setenv("PATH", oldPath.c_str(), 1);
  std::ifstream in(seen);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  // No opener on this machine: refused, not a crash.
  std::filesystem::remove(dir / "xdg-open");
  ::setenv("PATH", dir.string().c_str(), 1);
  EXPECT_FALSE(LinkOpener::open(url));
  ::setenv("PATH", oldPath.c_str(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
