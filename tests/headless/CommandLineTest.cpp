/*
 * Starts the command-line runner as a child process and checks what its caller can see: exit code,
 * standard output and standard error. Each test makes a temporary folder and hands it to the spawn
 * helper, which sends the child's two streams to files there, waits for the exit and reads both
 * back. One test goes through a table of refused argument lists, comparing the code and the first
 * error line; the other runs accepted extremes and reads the JSON report. Runs in one folder must
 * follow one another, since they reuse the same two file names.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/TempFolder.h"

extern char** environ;

namespace {

struct Outcome {
  // Stays -1 when the runner could not be started. A real exit status is 0 to 255, so no expected
  // code can match it by chance.
  int code = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as the runner wrote them. A file that cannot be opened reads as an
// empty string, just as an empty one does.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs the real runner, as a shell would, with no shell in between: arguments reach it byte for byte.
Outcome run(const std::vector<std::string>& args, const sw::test::TempFolder& tmp) {
  // posix_spawn wants writable char pointers, so the arguments are copied here first. The pointers
  // in argv lead into these strings: the vector must not grow or go away before the spawn call
  // returns.
  std::vector<std::string> all = {SW_HEADLESS_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  // The null pointer is what ends the argument list, as no count is passed.
  argv.push_back(nullptr);
  // Files rather than pipes: the child can write any amount without blocking on a full pipe while
  // this process sits in waitpid.
  auto outFile = tmp / "stdout", errFile = tmp / "stderr";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The opens happen in the child, on descriptors 1 and 2, so the test's own output is untouched.
  // O_TRUNC matters because cases share a folder: a short message would otherwise keep the tail of
  // a longer earlier one.
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome o;
  // The path is used as given, with no PATH search. Failure comes back as the return value, not
  // through errno.
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return o;
  int status = 0;
  waitpid(pid, &status, 0);
  // A runner killed by a signal gets the code a shell would show: signal 11 gives 128 + 11 = 139,
  // which differs from the 0, 1 and 2 expected below.
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read only after waitpid, when the child has written all it will.
  o.out = slurp(outFile);
  o.err = slurp(errFile);
  return o;
}

// With no newline, find gives npos and substr returns the whole string.
std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

void write(const std::filesystem::path& p, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // runner is started to read it.
  std::ofstream(p, std::ios::binary) << text;
}

TEST(CommandLine, BadArgumentsAreRefusedOnStandardErrorWithTheirReason) {
  sw::test::TempFolder tmp;
  std::string folder = tmp.path().string();
  std::string script = (tmp / "bad.txt").string();
  write(script, "0.5 hold Canvas/FireButton\n1 joystick 0 nan\n");
  std::string longLine = (tmp / "long.txt").string();
  // 8 characters and 600 more make 608, past the limit of 512.
  write(longLine, "1 press " + std::string(600, 'x') + "\n");
  // The rows sit close to the limits. 101 seconds at 0.000001 is 101000000 frames, just over the
  // 100000000 allowed; seed 18446744073709551616 is one more than 64 bits hold. The long unknown
  // option is cut after 40 characters, the two dashes and 38 of the letters.
  struct Case {
    std::vector<std::string> args;
    // 2 for arguments or an input script that are refused, 1 for a scene or content folder that is
    // not found.
    int code;
    std::string error;  // the first line of standard error
  } cases[] = {
      {{}, 2, "soulward: missing command"},
      {{"dance"}, 2, "soulward: unknown command \"dance\""},
      {{"sim", "Level1", "--seconds"}, 2, "soulward: --seconds needs a value"},
      {{"sim", "--seconds", "abc"}, 2, "soulward: --seconds needs a number, got \"abc\""},
      {{"sim", "--seconds", "nan"}, 2, "soulward: --seconds needs a number, got \"nan\""},
      {{"sim", "--seconds", "inf"}, 2, "soulward: --seconds needs a number, got \"inf\""},
      {{"sim", "--seconds", "1e309"}, 2, "soulward: --seconds needs a number, got \"1e309\""},
      {{"sim", "--seconds", " 5"}, 2, "soulward: --seconds needs a number, got \" 5\""},
      {{"sim", "--seconds", "5s"}, 2, "soulward: --seconds needs a number, got \"5s\""},
      {{"sim", "--seconds", "0x10"}, 2, "soulward: --seconds needs a number, got \"0x10\""},
      {{"sim", "--seconds", "-1"}, 2, "soulward: --seconds must be from 0 to 1000000, got \"-1\""},
      {{"sim", "--seconds", "1000000.5"},
       2,
       "soulward: --seconds must be from 0 to 1000000, got \"1000000.5\""},
      {{"sim", "--frames", "1.5"},
       2,
       "soulward: --frames needs a whole number from 0 to 100000000, got \"1.5\""},
      {{"sim", "--frames", "-3"},
       2,
       "soulward: --frames needs a whole number from 0 to 100000000, got \"-3\""},
      {{"sim", "--frames", "+3"},
       2,
       "soulward: --frames needs a whole number from 0 to 100000000, got \"+3\""},
      {{"sim", "--frames", "1e3"},
       2,
       "soulward: --frames needs a whole number from 0 to 100000000, got \"1e3\""},
      {{"sim", "--frames", "100000001"},
       2,
       "soulward: --frames needs a whole number from 0 to 100000000, got \"100000001\""},
      {{"sim", "--frames", "99999999999999999999"},
       2,
       "soulward: --frames needs a whole number from 0 to 100000000, got \"99999999999999999999\""},
      {{"sim", "--dt", "0"}, 2, "soulward: --dt must be from 0.000001 to 1/3 (seconds), got \"0\""},
      {{"sim", "--dt", "-0.1"}, 2, "soulward: --dt must be from 0.000001 to 1/3 (seconds), got \"-0.1\""},
      {{"sim", "--dt", "0.34"}, 2, "soulward: --dt must be from 0.000001 to 1/3 (seconds), got \"0.34\""},
      {{"sim", "--dt", "1e-50"}, 2, "soulward: --dt must be from 0.000001 to 1/3 (seconds), got \"1e-50\""},
      {{"sim", "--dt", "nan"}, 2, "soulward: --dt needs a number, got \"nan\""},
      {{"sim", "--seconds", "1000000", "--dt", "0.000001"},
       2,
       "soulward: --seconds 1000000 at --dt 0.000001 is more than 100000000 frames"},
      {{"sim", "--seconds", "101", "--dt", "0.000001"},
       2,
       "soulward: --seconds 101 at --dt 0.000001 is more than 100000000 frames"},
      {{"sim", "--seed", "-1"},
       2,
       "soulward: --seed needs a whole number from 0 to 18446744073709551615, got \"-1\""},
      {{"sim", "--seed", "18446744073709551616"},
       2,
       "soulward: --seed needs a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
      {{"sim", "--seed", "1.5"},
       2,
       "soulward: --seed needs a whole number from 0 to 18446744073709551615, got \"1.5\""},
      {{"sim", "--seed", "12abc"},
       2,
       "soulward: --seed needs a whole number from 0 to 18446744073709551615, got \"12abc\""},
      {{"sim", "--seed", "+1"},
       2,
       "soulward: --seed needs a whole number from 0 to 18446744073709551615, got \"+1\""},
      {{"sim", "--seed", "0x10"},
       2,
       "soulward: --seed needs a whole number from 0 to 18446744073709551615, got \"0x10\""},
      {{"sim", "--seconds", "5", "--frames", "3"}, 2, "soulward: give --seconds or --frames, not both"},
      {{"sim", "--seed", "1", "--seed", "2"}, 2, "soulward: --seed is given twice"},
      {{"sim", "--input", ""}, 2, "soulward: --input needs a value, got an empty one"},
      {{"sim", "--wobble"}, 2, "soulward: unknown option \"--wobble\""},
      {{"sim", "--\x1b[2J\x7f\xff"}, 2, "soulward: unknown option \"--\\x1b[2J\\x7f\\xff\""},
      {{"sim", "--" + std::string(100, 'y')},
       2,
       "soulward: unknown option \"--" + std::string(38, 'y') + "\"..."},
      {{"sim", "", "--frames", "1"}, 2, "soulward: the scene name is empty"},
      {{"sim", "Nope\r", "--frames", "1"}, 1, "soulward: no scene named \"Nope\\x0d\""},
      {{"sim", "--content", folder + "/none"}, 1, folder + "/none: no content folder here"},
      {{"sim", "--frames", "1", "--input", folder},
       2,
       "soulward: cannot read input script \"" + folder + "\": it is a folder"},
      {{"sim", "--frames", "1", "--input", folder + "/none.txt"},
       2,
       "soulward: cannot read input script \"" + folder + "/none.txt\": no such file"},
      {{"sim", "--frames", "1", "--input", "/dev/null"},
       2,
       "soulward: cannot read input script \"/dev/null\": not a regular file"},
      {{"sim", "--frames", "1", "--input", script},
       2,
       "soulward: input script line 2: joystick takes two numbers"},
      {{"sim", "--frames", "1", "--input", longLine},
       2,
       "soulward: input script line 1: longer than 512 characters"},
  };
  for (auto& c : cases) {
    std::string shown;
    // Brackets keep empty arguments and stray spaces visible: [sim][--seconds][ 5].
    for (auto& a : c.args) shown += "[" + a + "]";
    Outcome o = run(c.args, tmp);
    EXPECT_EQ(o.code, c.code) << shown << "\n" << o.err;
    // Only the first line is held to the exact text; the runner may print more below it.
    EXPECT_EQ(firstLine(o.err), c.error) << shown;
    EXPECT_EQ(o.out, "") << shown;
  }
}

TEST(CommandLine, TakesTheWholeRangeOfSeedsAndZeroFrames) {
  sw::test::TempFolder tmp;
  Outcome o = run({"sim", "Level1", "--frames", "0", "--seed", "18446744073709551615", "--quiet"}, tmp);
  // Stops here on failure, since parsing an empty line as JSON would throw and hide the runner's
  // own message.
  ASSERT_EQ(o.code, 0) << o.err;
  auto report = nlohmann::json::parse(firstLine(o.out));
  // The seed is 2^64 - 1. Had it passed through a double on the way, it would have been rounded
  // and this would fail.
  EXPECT_EQ(report["seed"].get<uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(report["frames"], 0);
  // 0.5 / 0.25 is exactly 2 frames, and both values are exact in binary, so rounding cannot shift
  // the count.
  o = run({"sim", "Level1", "--seconds", "0.5", "--dt", "0.25", "--seed", "0", "--quiet"}, tmp);
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(nlohmann::json::parse(firstLine(o.out))["frames"], 2);
}

}  // namespace
