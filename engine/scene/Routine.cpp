#include "engine/scene/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace sw {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an error");
  }
}

}  // namespace sw
