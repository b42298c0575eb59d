// The one-argument callback of the asset loaders and the pooled-object wrappers: it answers
// whether it handled the value.
#pragma once

#include <functional>

namespace client::Nilo {

template <class T>
using Action = std::function<bool(T)>;

}  // namespace client::Nilo
