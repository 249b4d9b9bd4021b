#pragma once
// Flags of the frame benchmarks, taken out of argv before the benchmark library reads it:
// --frames=N measured frames, --warmup=N frames before them, --enemies=A,B crowd sizes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace sw::bench {

struct FrameOptions {
  int frames = 600;
  int warmup = 480;
  std::vector<int> enemies{300, 2000};
  std::string screenshots;  // --screenshots=DIR: the last measured frame of each case as a PNG
};

inline FrameOptions takeFrameOptions(int& argc, char** argv, FrameOptions o) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--frames=", 9) == 0) {
      o.frames = std::max(1, std::atoi(a + 9));
    } else if (std::strncmp(a, "--warmup=", 9) == 0) {
      o.warmup = std::max(0, std::atoi(a + 9));
    } else if (std::strncmp(a, "--enemies=", 10) == 0) {
      o.enemies.clear();
      std::stringstream list(a + 10);
      for (std::string n; std::getline(list, n, ',');)
        if (std::atoi(n.c_str()) > 0) o.enemies.push_back(std::atoi(n.c_str()));
    } else if (std::strncmp(a, "--screenshots=", 14) == 0) {
      o.screenshots = a + 14;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return o;
}

}  // namespace sw::bench
