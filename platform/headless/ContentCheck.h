#pragma once
#include <string>
#include <vector>

namespace sw {

class Content;

// Everything `check` looks at once the content has loaded: every scene parsed, then the checks of
// what would go wrong at run time. The fuzzer runs the same, so that what it finds is what a
// designer's `check` would meet.
class ContentCheck {
 public:
  struct Report {
    std::vector<std::string> warnings;
    std::vector<std::string> errors;  // the content must not ship with any
  };
  // Throws LoadError for a scene that does not parse.
  static Report run(Content& content);
};

}  // namespace sw
