#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace sw {

// A link button's web address, handed to the system's browser.
class SocialMediaLinks : public Behaviour {
  SW_TYPE(SocialMediaLinks)
 public:
  std::string url;
  void OpenURL();
};

}  // namespace sw
