#include "engine/scene/Routine.h"

#include <sanitizer/asan_interface.h>

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Freed routine frames, one shelf per size rounded up to kGrain bytes, kept for the thread that
// freed them. Plain data with no destructor, so that routines ending after the thread's other
// objects went (a world kept in a static) still find it; the closer frees what is kept when the
// thread ends, and from then on frames go straight back to the general allocator.
constexpr size_t kGrain = 16;
constexpr size_t kShelves = 32;  // frames up to 512 bytes
constexpr uint32_t kKeepPerShelf = 256;

struct FreeFrame {
  FreeFrame* next;
};
struct Shelf {
  FreeFrame* head;
  uint32_t count;
};
thread_local constinit Shelf shelves[kShelves] = {};
thread_local constinit bool closed = false;

struct Closer {
  ~Closer() {
    closed = true;
    for (size_t i = 0; i < kShelves; ++i)
      while (FreeFrame* f = shelves[i].head) {
        ASAN_UNPOISON_MEMORY_REGION(f, (i + 1) * kGrain);
        shelves[i].head = f->next;
        ::operator delete(f, (i + 1) * kGrain);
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
  if (FreeFrame* f = s.head) {
    ASAN_UNPOISON_MEMORY_REGION(f, (i + 1) * kGrain);
    s.head = f->next;
    --s.count;
    return f;
  }
  return ::operator new((i + 1) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  size_t i = shelfOf(size);
  if (i >= kShelves) {
    ::operator delete(frame, size);
    return;
  }
  Shelf& s = shelves[i];
  if (closed || s.count >= kKeepPerShelf) {
    ::operator delete(frame, (i + 1) * kGrain);
    return;
  }
  if (s.count == 0 && !s.head) static_cast<void>(&closer);  // makes sure the closer runs at thread end
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = s.head;
  s.head = f;
  ++s.count;
  ASAN_POISON_MEMORY_REGION(f, (i + 1) * kGrain);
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
