#include "platform/desktop/LinkOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace sw {

bool LinkOpener::open(const std::string& url) {
  // The opener is not waited for; its exit is reaped by the kernel.
  static bool reaping = [] {
    signal(SIGCHLD, SIG_IGN);
    return true;
  }();
  (void)reaping;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); err != 0) {
    Log::warning("open link: cannot start " + program + " for " + url);
    return false;
  }
  Log::info("open link: " + url);
  return true;
}

}  // namespace sw
