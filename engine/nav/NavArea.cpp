/*
 * Registers NavArea as a Behaviour and describes its size field.
 */
#include "engine/nav/NavArea.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(NavArea, Behaviour) { t.field("size", &NavArea::size).range(0, ranges::kExtent); }

}  // namespace sw
