/*
 * Takes coroutine frames from the block cache and logs exceptions that escape a routine's body.
 */
#include "engine/scene/Routine.h"

#include <exception>
#include <string>

#include "engine/core/BlockCache.h"
#include "engine/core/Log.h"

namespace sw {

void* Routine::promise_type::operator new(std::size_t size) { return BlockCache::take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  BlockCache::give(frame, size);
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing recovers the exception's type; returning normally afterwards takes the coroutine
    // to its final suspend.
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an error");
  }
}

}  // namespace sw
