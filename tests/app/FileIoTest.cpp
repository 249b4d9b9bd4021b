#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>

#include "TempFolder.h"
#include "engine/app/FileIo.h"

using namespace sw;
using sw::test::TempFolder;

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::string s;
  EXPECT_TRUE(fileio::readText(p, s)) << p;
  return s;
}

// Runs fn in a child process, so that what it does to the process (limits, signals) stays there;
// gives the child's exit code, or -1 when it did not exit by itself.
int inChild(const std::function<int()>& fn) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(fn());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileIoTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
  TempFolder tmp;
  const auto p = tmp / "save.bin";
  const std::string oldFile(200'000, 'a'), newFile(300'017, 'b');
  ASSERT_TRUE(fileio::writeAtomic(p, oldFile));

  // The same delays every run; rounds stop at kRounds, or after kAtLeast once the time is up.
  std::mt19937 rng(7);
  // A write takes some milliseconds on a disk (its syncs), far less in memory: the delays span a few.
  std::uniform_int_distribution<int> delayMicros(0, 25'000);
  constexpr int kRounds = 60, kAtLeast = 50;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int sawOld = 0, sawNew = 0, killedMidWrite = 0;
  bool onDiskIsOld = true;
  for (int round = 0; round < kRounds && (round < kAtLeast || std::chrono::steady_clock::now() < deadline);
       ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(ready[0]);
      ::alarm(20);  // never outlives a test that lost track of it
      if (::write(ready[1], "r", 1) != 1) ::_exit(1);
      // Each round starts by replacing the version on disk with the other one.
      for (bool old = !onDiskIsOld;; old = !old) (void)fileio::writeAtomic(p, old ? oldFile : newFile);
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    if (fileio::exists(fileio::temporaryPathFor(p))) ++killedMidWrite;
    std::string now = readAll(p);
    onDiskIsOld = now == oldFile;
    if (now == oldFile)
      ++sawOld;
    else if (now == newFile)
      ++sawNew;
    else
      FAIL() << "round " << round << ": the file is neither version whole (" << now.size() << " bytes)";
  }
  // The writer really did replace the file, and kills did land in the middle of writes.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  EXPECT_GT(killedMidWrite, 0);
}

TEST(FileIoTest, AFullDiskLeavesFilesAsTheyWere) {
  TempFolder tmp;
  const auto save = tmp / "save.json", log = tmp / "log.jsonl";
  ASSERT_TRUE(fileio::writeAtomic(save, "old save"));
  ASSERT_TRUE(fileio::append(log, "one\n"));

  // A file size limit fails writes past it as a full disk does, after taking what fits.
  int code = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    if (fileio::writeAtomic(save, std::string(150, 'n'))) return 11;
    if (fileio::append(log, std::string(150, 'x') + "\n")) return 12;
    if (!fileio::append(log, "two\n")) return 13;  // what fits still goes
    return 0;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(readAll(save), "old save");
  EXPECT_FALSE(fileio::exists(fileio::temporaryPathFor(save)));
  EXPECT_EQ(readAll(log), "one\ntwo\n");
}

TEST(FileIoTest, AppendAndMoveKeepWhatIsThere) {
  TempFolder tmp;
  const auto log = tmp / "log.txt", old = tmp / "log.1.txt";
  ASSERT_TRUE(fileio::append(log, "a\n"));
  ASSERT_TRUE(fileio::append(log, "b\n"));
  EXPECT_EQ(fileio::fileSize(log), 4u);
  std::string tail;
  ASSERT_TRUE(fileio::readTail(log, 3, tail));
  EXPECT_EQ(tail, "\nb\n");
  ASSERT_TRUE(fileio::readTail(log, 100, tail));
  EXPECT_EQ(tail, "a\nb\n");

  ASSERT_TRUE(fileio::writeAtomic(old, "older"));
  ASSERT_TRUE(fileio::moveReplacing(log, old));
  EXPECT_EQ(readAll(old), "a\nb\n");
  EXPECT_FALSE(fileio::exists(log));
  EXPECT_EQ(fileio::fileSize(log), 0u);

  auto missing = fileio::moveReplacing(log, old);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("log.txt"), std::string::npos) << missing.error();
  EXPECT_EQ(readAll(old), "a\nb\n");
  EXPECT_FALSE(fileio::append(tmp.path(), "x"));  // a folder is not a file
  EXPECT_FALSE(fileio::append(tmp / "missing" / "log.txt", "x"));
  EXPECT_FALSE(fileio::readTail(tmp / "nope", 10, tail));
}

TEST(FileIoTest, EveryChangeIsAnnouncedOnceItIsOnDisk) {
  TempFolder tmp;
  std::vector<std::filesystem::path> heard;
  fileio::setCommitHook([&](const std::filesystem::path& p) { heard.push_back(p); });
  struct Unhook {
    ~Unhook() { fileio::setCommitHook(nullptr); }
  } unhook;

  const auto dir = tmp / "saves", file = dir / "a.json", log = dir / "log.txt", moved = dir / "b.json";
  ASSERT_TRUE(fileio::createDirectories(dir));
  ASSERT_TRUE(fileio::createDirectories(dir));  // already there: nothing changed
  ASSERT_TRUE(fileio::writeAtomic(file, "x"));
  ASSERT_TRUE(fileio::append(log, "x"));
  ASSERT_TRUE(fileio::moveReplacing(file, moved));
  EXPECT_FALSE(fileio::writeAtomic(tmp / "missing" / "c.json", "x"));
  EXPECT_FALSE(fileio::moveReplacing(file, moved));
  EXPECT_EQ(heard, (std::vector<std::filesystem::path>{dir, file, log, moved}));
}

}  // namespace
