// Holders of one or two results that a call hands back through a reference argument, each
// empty until the call fills it.
#pragma once

#include <optional>

namespace client {

template <class T1, class T2 = void>
struct ReturnTuple {
  std::optional<T1> value_0;
  std::optional<T2> value_1;
};

template <class T>
struct ReturnTuple<T, void> {
  std::optional<T> value_0;
};

}  // namespace client
