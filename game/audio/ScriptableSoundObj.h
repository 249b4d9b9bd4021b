#pragma once
#include <string>

#include "engine/content/Asset.h"

namespace sw {

// A sound's name as a data asset; the managers play by name and never consult it.
class ScriptableSoundObj : public Asset {
  SW_TYPE(ScriptableSoundObj)
 public:
  std::string clipName;
};

}  // namespace sw
