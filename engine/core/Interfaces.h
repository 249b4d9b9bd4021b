#pragma once

namespace sw {

// An object that hands out the interfaces it implements, by type, without run-time type
// information (the browser build has none): a lower layer declares a base of this kind, and the
// layers above ask an object of that base for interfaces of their own.
class Interfaces {
 public:
  // This object as an I, or null when it is none.
  template <class I>
  I* as() {
    return static_cast<I*>(findInterface(keyOf<I>()));
  }
  template <class I>
  const I* as() const {
    return const_cast<Interfaces*>(this)->as<I>();
  }

 protected:
  virtual ~Interfaces() = default;

  using Key = const void*;
  template <class I>
  static Key keyOf() {
    static const char key = 0;
    return &key;
  }
  // This object as the interface that `key` stands for, or null.
  virtual void* findInterface(Key key) = 0;
};

}  // namespace sw
