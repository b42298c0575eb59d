// The per-member glue of the bound classes, generated from plain C++ functions so that a class
// binding is a list of rows: `{"FindChild", LuaGlue::Method<&FindChild>}`. Each generated Lua C
// function checks the argument count, reads self and the arguments with the getters of
// LuaScriptMgr, calls the function and pushes its result; failures become Lua errors with the
// bridge's texts. A host exception never crosses into Lua: it is turned into a Lua error.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "nilo/LuaApi.h"
#include "scripting/LuaStack.h"

namespace client {

// A text usable as a template argument: the member name of a property's glue.
template <std::size_t N>
struct FixedString {
  char text[N]{};
  constexpr FixedString(const char (&source)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = source[i];
  }
  constexpr const char* c_str() const { return text; }
};

namespace glue_detail {

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr int kArity = sizeof...(A);
};

template <class T>
using Plain = std::remove_cvref_t<T>;

// The class of a self parameter (`Class*` or `Class&`).
template <class T>
using SelfClass = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;

template <class T>
decltype(auto) AsSelf(SelfClass<T>* self) {
  if constexpr (std::is_pointer_v<Plain<T>>) {
    return self;
  } else {
    return (*self);
  }
}

// Reads the argument types of a tuple from stack position `first` on.
template <class Tuple, std::size_t... I>
auto ReadArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>) {
  return std::tuple<Plain<std::tuple_element_t<I, Tuple>>...>{
      LuaStack<Plain<std::tuple_element_t<I, Tuple>>>::Read(L, first + static_cast<int>(I))...};
}

#if !NILO_LUA_IS_JIT
// PUC Lua raises by a long jump that runs no destructor, so an argument read that raises after an
// earlier one made a string (or took a reference) would leak it. There every argument is first
// read once inside a protected call, each value dropped before the next read; a read that fails
// raises its error here, while no value of ours exists.
template <class T>
void ProbeArg(lua_State* L, int pos) {
  [[maybe_unused]] const T value = LuaStack<T>::Read(L, pos);
}

template <class Tuple, std::size_t... I>
int ProbeArgs(lua_State* L) {
  const int first = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
  (ProbeArg<Plain<std::tuple_element_t<I, Tuple>>>(L, first + static_cast<int>(I)), ...);
  return 0;
}

template <class Tuple, std::size_t... I>
void RaiseUnreadableArgs(lua_State* L, int first, std::index_sequence<I...>) {
  if constexpr (sizeof...(I) > 1) {
    const int top = lua_gettop(L);
    lua_pushinteger(L, first);
    lua_pushcclosure(L, &ProbeArgs<Tuple, I...>, 1);
    for (int pos = 1; pos <= top; ++pos) {
      lua_pushvalue(L, pos);
    }
    if (lua_pcall(L, top, 0, 0) != 0) {
      lua_error(L);
    }
  }
}
#endif

template <class Tuple, std::size_t... I>
bool CheckArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>) {
  return (LuaScriptMgr::CheckType(L, LuaTypeOf<Plain<std::tuple_element_t<I, Tuple>>>(),
                                  first + static_cast<int>(I)) && ...);
}

template <class R>
int PushResult(lua_State* L, R&& value) {
  LuaStack<Plain<R>>::Push(L, std::forward<R>(value));
  return 1;
}

// Runs `work` (which pushes and answers its result count); a host exception becomes a Lua error
// raised after every C++ object of the call is gone.
template <class Work>
int Guarded(lua_State* L, Work&& work) {
  int results = -1;
  try {
    results = work();
  } catch (const std::exception& error) {
    // Only host exceptions: a Lua error raised inside `work` unwinds as LuaJIT's own exception,
    // which must pass through untouched.
    lua_pushstring(L, error.what());
  }
  if (results < 0) {
    return lua_error(L);
  }
  return results;
}

[[noreturn]] void RaiseCount(lua_State* L, const HostClass& type);
[[noreturn]] void RaiseInvalidArguments(lua_State* L, const HostClass& type);
// The property errors: "unknown member name <m>" when the value is a table, else
// "attempt to index <m> on a nil value".
[[noreturn]] void RaiseNullMember(lua_State* L, const char* member);

template <std::size_t Skip, class... A, std::size_t... I>
auto SliceImpl(std::tuple<A...>*, std::index_sequence<I...>)
    -> std::tuple<std::tuple_element_t<Skip + I, std::tuple<A...>>...>;

template <std::size_t Skip, class Tuple>
auto SliceArgs(const Tuple&)
    -> decltype(SliceImpl<Skip>(static_cast<Tuple*>(nullptr),
                                std::make_index_sequence<std::tuple_size_v<Tuple> - Skip>{}));

template <auto Fn, int SelfCount>
int Invoke(lua_State* L) {
  using Sig = Signature<decltype(Fn)>;
  using Args = typename Sig::Args;
  constexpr int kTotal = Sig::kArity;
  constexpr int kRead = kTotal - SelfCount;
  return Guarded(L, [L]() -> int {
    auto call = [L](auto&&... selfArgs) -> int {
      using Read = decltype(SliceArgs<SelfCount>(std::declval<Args>()));
#if !NILO_LUA_IS_JIT
      RaiseUnreadableArgs<Read>(L, 1 + SelfCount, std::make_index_sequence<kRead>{});
#endif
      auto args = ReadArgs<Read>(L, 1 + SelfCount, std::make_index_sequence<kRead>{});
      return std::apply(
          [&](auto&... values) -> int {
            if constexpr (std::is_void_v<typename Sig::Result>) {
              Fn(selfArgs..., values...);
              return 0;
            } else {
              return PushResult(L, Fn(selfArgs..., values...));
            }
          },
          args);
    };
    if constexpr (SelfCount == 1) {
      using SelfParam = std::tuple_element_t<0, Args>;
      using C = SelfClass<SelfParam>;
      C* self = LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<C>::Type()).template As<C>();
      return call(AsSelf<SelfParam>(self));
    } else {
      return call();
    }
  });
}

template <auto Fn, int SelfCount>
bool Matches(lua_State* L) {
  using Sig = Signature<decltype(Fn)>;
  using Rest = decltype(SliceArgs<SelfCount>(std::declval<typename Sig::Args>()));
  return lua_gettop(L) == Sig::kArity &&
         CheckArgs<Rest>(L, 1 + SelfCount, std::make_index_sequence<Sig::kArity - SelfCount>{});
}

template <auto F, auto... Rest>
struct FirstOf {
  static constexpr auto value = F;
};

}  // namespace glue_detail

namespace LuaGlue {

// An instance method: `R Fn(Class* self, Args...)`; the count is self plus the arguments.
template <auto Fn>
int Method(lua_State* L) {
  using Sig = glue_detail::Signature<decltype(Fn)>;
  using C = glue_detail::SelfClass<std::tuple_element_t<0, typename Sig::Args>>;
  if (lua_gettop(L) != Sig::kArity) {
    glue_detail::RaiseCount(L, LuaClassOf<C>::Type());
  }
  return glue_detail::Invoke<Fn, 1>(L);
}

// A function of the class table without self: `R Fn(Args...)`.
template <auto Fn>
int Static(lua_State* L) {
  return glue_detail::Invoke<Fn, 0>(L);
}

// Instance overloads chosen by count and argument kinds; none fits:
// "invalid arguments to method: <Class>.<name>".
template <auto... Fns>
int Overloads(lua_State* L) {
  int results = -1;
  ((results < 0 && glue_detail::Matches<Fns, 1>(L) ? (results = glue_detail::Invoke<Fns, 1>(L)) : 0), ...);
  if (results < 0) {
    using Sig = glue_detail::Signature<std::remove_const_t<decltype(glue_detail::FirstOf<Fns...>::value)>>;
    using C = glue_detail::SelfClass<std::tuple_element_t<0, typename Sig::Args>>;
    glue_detail::RaiseInvalidArguments(L, LuaClassOf<C>::Type());
  }
  return results;
}

// A property getter `R Fn(Class* self)`, called by the index chunk with the object only.
template <FixedString Member, auto Fn>
int Getter(lua_State* L) {
  using Sig = glue_detail::Signature<decltype(Fn)>;
  using C = glue_detail::SelfClass<std::tuple_element_t<0, typename Sig::Args>>;
  const HostObject object = LuaScriptMgr::GetLuaObject(L, 1);
  if (!object.IsAlive()) {
    glue_detail::RaiseNullMember(L, Member.c_str());
  }
  C* self = LuaScriptMgr::GetEngineObject(L, 1, LuaClassOf<C>::Type()).template As<C>();
  return glue_detail::Guarded(L, [&]() -> int { return glue_detail::PushResult(L, Fn(self)); });
}

// A property setter `void Fn(Class* self, T value)`; the bridge calls it with (object, nil, value).
template <FixedString Member, auto Fn>
int Setter(lua_State* L) {
  using Sig = glue_detail::Signature<decltype(Fn)>;
  using C = glue_detail::SelfClass<std::tuple_element_t<0, typename Sig::Args>>;
  using T = glue_detail::Plain<std::tuple_element_t<1, typename Sig::Args>>;
  const HostObject object = LuaScriptMgr::GetLuaObject(L, 1);
  if (!object.IsAlive()) {
    glue_detail::RaiseNullMember(L, Member.c_str());
  }
  C* self = LuaScriptMgr::GetEngineObject(L, 1, LuaClassOf<C>::Type()).template As<C>();
  T value = LuaStack<T>::Read(L, 3);
  return glue_detail::Guarded(L, [&]() -> int {
    Fn(self, std::move(value));
    return 0;
  });
}

// A property of a class table (no instance): `R Fn()`; the object argument is not read.
template <auto Fn>
int StaticGetter(lua_State* L) {
  return glue_detail::Guarded(L, [&]() -> int { return glue_detail::PushResult(L, Fn()); });
}

// The setter of a class-table property: `void Fn(T value)`, the value at argument 3.
template <auto Fn>
int StaticSetter(lua_State* L) {
  using Sig = glue_detail::Signature<decltype(Fn)>;
  using T = glue_detail::Plain<std::tuple_element_t<0, typename Sig::Args>>;
  T value = LuaStack<T>::Read(L, 3);
  return glue_detail::Guarded(L, [&]() -> int {
    Fn(std::move(value));
    return 0;
  });
}

}  // namespace LuaGlue

}  // namespace client
