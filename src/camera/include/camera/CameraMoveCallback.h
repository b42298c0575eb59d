// What a scripted camera move calls once when it completes; dropped uncalled when the move is
// stopped. The target sits inside the callback itself (a script's completion, a host lambda, a
// std::function), so handing a camera a completion needs no heap block: the scripts set cameras
// with completions in the middle of play. Move-only, as a script's completion is one reference.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace client {

class CameraMoveCallback {
 public:
  CameraMoveCallback() noexcept = default;
  CameraMoveCallback(std::nullptr_t) noexcept {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CameraMoveCallback> &&
                                              std::is_invocable_v<std::decay_t<F>&>>>
  CameraMoveCallback(F&& target) {
    using Target = std::decay_t<F>;
    // An empty std::function or a null function pointer is no callback.
    if constexpr (std::is_constructible_v<bool, const Target&>) {
      if (!static_cast<bool>(target)) return;
    }
    if constexpr (sizeof(Target) <= kRoom && alignof(Target) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Target>) {
      ::new (static_cast<void*>(room_)) Target(std::forward<F>(target));
      ops_ = &kInPlace<Target>;
    } else {
      ::new (static_cast<void*>(room_)) Target*(new Target(std::forward<F>(target)));
      ops_ = &kOnHeap<Target>;
    }
  }
  CameraMoveCallback(CameraMoveCallback&& other) noexcept { Take(other); }
  CameraMoveCallback& operator=(CameraMoveCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  CameraMoveCallback& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~CameraMoveCallback() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  void operator()() { ops_->call(room_); }

 private:
  struct Ops {
    void (*call)(void* target);
    void (*move)(void* from, void* to) noexcept;
    void (*destroy)(void* target) noexcept;
  };
  // Room for a std::function, so a host's one is kept as it is.
  static constexpr std::size_t kRoom = sizeof(std::function<void()>);

  template <class T>
  static constexpr Ops kInPlace{
      [](void* target) { (*static_cast<T*>(target))(); },
      [](void* from, void* to) noexcept {
        ::new (to) T(std::move(*static_cast<T*>(from)));
        static_cast<T*>(from)->~T();
      },
      [](void* target) noexcept { static_cast<T*>(target)->~T(); }};
  template <class T>
  static constexpr Ops kOnHeap{[](void* target) { (**static_cast<T**>(target))(); },
                               [](void* from, void* to) noexcept { ::new (to) T*(*static_cast<T**>(from)); },
                               [](void* target) noexcept { delete *static_cast<T**>(target); }};

  void Take(CameraMoveCallback& other) noexcept {
    if (other.ops_ == nullptr) return;
    other.ops_->move(other.room_, room_);
    ops_ = std::exchange(other.ops_, nullptr);
  }
  void Reset() noexcept {
    // Emptied before the target goes, so a target whose drop reaches back here finds nothing.
    if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(room_);
  }

  alignas(std::max_align_t) unsigned char room_[kRoom];
  const Ops* ops_ = nullptr;
};

}  // namespace client
