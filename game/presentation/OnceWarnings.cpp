/*
 * Keeps each text in a set and logs it only when newly inserted.
 */
#include "game/presentation/OnceWarnings.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

void OnceWarnings::warn(World& w, const std::string& line) {
  if (w.system<OnceWarnings>().said_.insert(line).second) Log::warning(line);
}

}  // namespace sw
