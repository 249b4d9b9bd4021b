#pragma once
#include <vector>

namespace sw {

// Linear interpolation between the keys around `time`; before the first key the first value
// holds, after the last key the last. Keys are in increasing time (checked when assets load).
template <class Key>
auto sampleKeys(const std::vector<Key>& keys, float time) -> decltype(Key::value) {
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (time < b.time) {
      const Key& a = keys[i - 1];
      float span = b.time - a.time;
      return Key::blend(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
    }
  }
  return keys.back().value;
}

}  // namespace sw
