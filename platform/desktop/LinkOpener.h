#pragma once
#include <string>

namespace sw {

// Hands a web link to the desktop's opener program (xdg-open), started directly with the link as
// its one argument: no shell ever reads the link.
class LinkOpener {
 public:
  static bool open(const std::string& url);
};

}  // namespace sw
