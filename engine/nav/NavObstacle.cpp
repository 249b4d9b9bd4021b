/*
 * Registers the obstacle's shape fields with reflection, bounding each from 0 up.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(NavObstacle, Behaviour) {
  t.field("size", &NavObstacle::size).range(0, ranges::kExtent);
  // 0 must stay in range: it selects the box.
  t.field("radius", &NavObstacle::radius).range(0, ranges::kExtent);
}

}  // namespace sw
