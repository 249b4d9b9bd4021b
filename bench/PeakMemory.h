#pragma once
// The process's peak resident memory, which a benchmark can start over so that each case reports
// its own peak rather than the largest one run before it.
#include <malloc.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace sw::bench {

// Hands freed memory back and sets the peak to what is resident now (Linux; a no-op elsewhere).
inline void restartPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak since the last restart, in MiB.
inline double peakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace sw::bench
