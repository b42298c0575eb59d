// One waiting object of a timed pool and the seconds it has left.
#pragma once

namespace client {

template <class T>
struct TimedPoolData {
  T Obj{};
  float LifeTime = 0.0f;
};

// The "none" test of the pools' elements: they are nullable handles (pointers, engine object
// references), none when they test false.
template <class T>
bool IsNoneElement(const T& element) {
  return !static_cast<bool>(element);
}

}  // namespace client
