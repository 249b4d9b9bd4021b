#include "engine/nav/NavArea.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(NavArea, Behaviour) { t.field("size", &NavArea::size); }

}  // namespace sw
