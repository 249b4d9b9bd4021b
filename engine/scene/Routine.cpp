#include "engine/scene/Routine.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Freed routine frames, one shelf per size rounded up to kGrain bytes, kept for the thread that
// freed them. A shelf lists its frames apart from them, so that taking one reads nothing of it.
// Plain data with no destructor, so that routines ending after the thread's other objects went (a
// world kept in a static) still find it; the closer frees what is kept when the thread ends, and
// from then on frames go straight back to the general allocator.
constexpr size_t kGrain = 16;
constexpr size_t kShelves = 32;  // frames up to 512 bytes
constexpr uint32_t kKeepPerShelf = 256;

struct Shelf {
  void** frames;  // kKeepPerShelf entries once the first frame of this size is kept
  uint32_t count;
};
thread_local constinit Shelf shelves[kShelves] = {};
thread_local constinit bool closed = false;

constexpr size_t blockSize(size_t shelf) { return (shelf + 1) * kGrain; }

struct Closer {
  ~Closer() {
    closed = true;
    for (size_t i = 0; i < kShelves; ++i) {
      Shelf& s = shelves[i];
      for (uint32_t k = 0; k < s.count; ++k) {
        ASAN_UNPOISON_MEMORY_REGION(s.frames[k], blockSize(i));
        ::operator delete(s.frames[k], blockSize(i));
      }
      ::operator delete(s.frames);
      s = {};
    }
  }
};
thread_local Closer closer;

size_t shelfOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  size_t i = shelfOf(size);
  if (i >= kShelves) return ::operator new(size);
  Shelf& s = shelves[i];
  if (s.count == 0) return ::operator new(blockSize(i));
  void* f = s.frames[--s.count];
  ASAN_UNPOISON_MEMORY_REGION(f, blockSize(i));
  return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  size_t i = shelfOf(size);
  if (i >= kShelves) {
    ::operator delete(frame, size);
    return;
  }
  Shelf& s = shelves[i];
  if (!s.frames && !closed) {
    static_cast<void>(&closer);  // makes sure the closer runs at thread end
    s.frames = static_cast<void**>(::operator new(kKeepPerShelf * sizeof(void*), std::nothrow));
  }
  if (!s.frames || s.count >= kKeepPerShelf) {
    ::operator delete(frame, blockSize(i));
    return;
  }
  ASAN_POISON_MEMORY_REGION(frame, blockSize(i));
  s.frames[s.count++] = frame;
}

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
