#pragma once
#include "engine/content/Asset.h"

namespace sw {

// A marker asset with no data.
class Attribute : public Asset {
  SW_TYPE(Attribute)
};

}  // namespace sw
