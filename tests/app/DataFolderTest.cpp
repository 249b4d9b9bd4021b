/*
 * Checks how the data folder is chosen and made, and how file writes end when they succeed or
 * fail. The choice is tested with literal environments and argument lists, so the real environment
 * of the process plays no part. The other tests work on real files inside a TempFolder. Calls that
 * fail are expected to give a false result, and several checks also look for the path's name in
 * error().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TempFolder.h"
#include "engine/app/DataFolder.h"
#include "engine/app/FileIo.h"
#include "engine/core/Log.h"

using namespace sw;
using sw::test::TempFolder;

namespace {

// A failed read is recorded as a test failure, but the caller still runs on, since EXPECT does not
// stop a test.
std::string readAll(const std::filesystem::path& p) {
  std::string s;
  EXPECT_TRUE(fileio::readText(p, s)) << p;
  return s;
}

TEST(DataFolderTest, UserDefaultFollowsTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::filesystem::path expected;
  };
  // XDG_DATA_HOME counts only when it holds an absolute path; unset, empty or relative, it gives
  // way to .local/share under HOME. With neither variable the result is the empty path, which
  // ensure() refuses in a later test.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/soulward"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/soulward"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/soulward"},
      {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/p"}}, "/home/p/.local/share/soulward"},
      {{}, ""},
  };
  for (auto& c : cases) {
    // Answers as getenv does: null for an unset name, which differs from a name set to the empty
    // string.
    auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DataFolder::userDefault(lookup), c.expected);
  }
}

TEST(DataFolderTest, CommandLineOptionOverridesThePlatformDefault) {
  const char* none[] = {"soulward", "--seed", "4"};
  EXPECT_EQ(DataFolder::choose(3, none, "/persistent").path(), "/persistent");

  // The folder is one argv item, so the space inside it must survive.
  const char* spaced[] = {"soulward", "--data-dir", "/tmp/p one", "--seed", "4"};
  EXPECT_EQ(DataFolder::choose(5, spaced, "/persistent").path(), "/tmp/p one");

  // The joined form works too, and when the option is repeated the last one wins.
  const char* joined[] = {"soulward", "--data-dir=/a", "--data-dir=/b"};
  EXPECT_EQ(DataFolder::commandLineOverride(3, joined), std::filesystem::path("/b"));

  // Lookalike options are not taken for it.
  const char* lookalike[] = {"soulward", "--data-directory", "/x"};
  EXPECT_EQ(DataFolder::commandLineOverride(3, lookalike), std::nullopt);

  // An option without its value falls back to the default and logs one line. The capture starts
  // here so that the calls above cannot add to the count.
  LogCapture log;
  const char* dangling[] = {"soulward", "--data-dir"};
  EXPECT_EQ(DataFolder::choose(2, dangling, "/persistent").path(), "/persistent");
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(DataFolderTest, EnsureMakesTheFolderOrSaysWhyNot) {
  TempFolder tmp;
  DataFolder d(tmp / "a" / "b");
  EXPECT_TRUE(d.ensure());
  EXPECT_TRUE(std::filesystem::is_directory(d.path()));
  EXPECT_TRUE(d.ensure());  // already there

  // A regular file stands where a parent folder is needed. The stream is a temporary, so it is
  // closed and flushed before the next line runs.
  std::ofstream(tmp / "blocker") << "x";
  auto blocked = DataFolder(tmp / "blocker" / "inside").ensure();
  EXPECT_FALSE(blocked);
  EXPECT_NE(blocked.error().find("blocker"), std::string::npos) << blocked.error();
  auto fileInTheWay = DataFolder(tmp / "blocker").ensure();
  EXPECT_FALSE(fileInTheWay);
  EXPECT_FALSE(DataFolder("").ensure());
}

TEST(FileIoTest, BytesRoundTripThroughAnAtomicWrite) {
  TempFolder tmp;
  auto p = tmp / "save.bin";
  EXPECT_FALSE(fileio::exists(p));
  // The zeros, line ends and 255 would show a write that stops at a null or translates text.
  std::vector<std::uint8_t> bytes{0, 1, 2, 255, 0, 10, 13};
  ASSERT_TRUE(fileio::writeAtomic(p, bytes));
  EXPECT_TRUE(fileio::exists(p));
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(fileio::readBytes(p, back));
  EXPECT_EQ(back, bytes);

  ASSERT_TRUE(fileio::writeAtomic(p, std::vector<std::uint8_t>{}));  // replacing with nothing
  // back still holds seven bytes from the read above, so readBytes has to replace its content, not
  // add to it.
  ASSERT_TRUE(fileio::readBytes(p, back));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(fileio::exists(fileio::temporaryPathFor(p)));

  auto missing = fileio::readBytes(tmp / "nope", back);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("nope"), std::string::npos);
  EXPECT_FALSE(fileio::readBytes(tmp.path(), back));  // a folder is not a file
}

TEST(FileIoTest, FailedWriteLeavesTheOldFileIntact) {
  TempFolder tmp;
  auto p = tmp / "save.json";
  ASSERT_TRUE(fileio::writeAtomic(p, "old save"));

  // The temporary file cannot be made: the target is not touched.
  std::filesystem::create_directories(fileio::temporaryPathFor(p));
  auto r = fileio::writeAtomic(p, "new save");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error().find("save.json"), std::string::npos) << r.error();
  EXPECT_EQ(readAll(p), "old save");
  // Clears the way again; remove() takes a folder only when it is empty.
  std::filesystem::remove(fileio::temporaryPathFor(p));

  // The rename fails (a non-empty folder stands at the target): no temporary file is left behind.
  auto dir = tmp / "slot";
  std::filesystem::create_directories(dir / "keep");
  EXPECT_FALSE(fileio::writeAtomic(dir, "new save"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "keep"));
  EXPECT_FALSE(fileio::exists(fileio::temporaryPathFor(dir)));

  // A folder that does not exist is reported, not created.
  EXPECT_FALSE(fileio::writeAtomic(tmp / "missing" / "save.json", "x"));
  EXPECT_FALSE(fileio::exists(tmp / "missing"));
}

}  // namespace
