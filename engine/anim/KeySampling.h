#pragma once
#include <algorithm>
#include <vector>

namespace sw {

// Linear interpolation between the keys around `time`; before the first key the first value
// holds, after the last key the last. Keys are in increasing time (checked when assets load).
template <class Key>
inline auto sampleKeys(const std::vector<Key>& keys, float time)
    -> decltype(Key::value) {
  if (time <= keys.front().time) return keys.front().value;
  // The first key after `time`: tracks are mostly a handful of keys, where a scan is quickest.
  size_t i = 1, n = keys.size();
  if (n > 8) {
    i = static_cast<size_t>(std::upper_bound(keys.begin() + 1, keys.end(), time,
                                             [](float t, const Key& k) { return t < k.time; }) -
                            keys.begin());
  } else {
    while (i < n && !(time < keys[i].time)) ++i;
  }
  if (i == n) return keys.back().value;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float span = b.time - a.time;
  return Key::blend(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
}

}  // namespace sw
