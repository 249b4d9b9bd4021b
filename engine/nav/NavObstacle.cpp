#include "engine/nav/NavObstacle.h"

#include "engine/reflect/TypeBuilder.h"

namespace sw {

SW_REGISTER(NavObstacle, Behaviour) {
  t.field("size", &NavObstacle::size);
  t.field("radius", &NavObstacle::radius);
}

}  // namespace sw
