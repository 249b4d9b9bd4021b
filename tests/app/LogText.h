#pragma once
#include <string_view>

#include "engine/core/Log.h"

namespace sw::test {

// How many captured lines mention a text.
inline int mentions(const LogCapture& log, std::string_view text) {
  int n = 0;
  for (auto& l : log.lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace sw::test
