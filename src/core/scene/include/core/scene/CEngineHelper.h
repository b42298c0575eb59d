// Helpers over the scene graph: child searches that may fail quietly or must succeed, colour
// packing in 32-bit ARGB integers (alpha in the top byte) and the joining of engine log handlers.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "core/scene/TypeName.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace client {

// Raised by the RequireChild family when the child or component is missing.
class RequireChildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CEngineHelper {
 public:
  // By name or '/'-joined path below `obj`; null when absent.
  static engine::SceneObject* FindChild(const engine::SceneObject* obj, std::string_view name);
  // Each name from the previous result; null as soon as one step fails.
  static engine::SceneObject* FindChild(const engine::SceneObject* obj, std::span<const std::string_view> names);
  // `obj` itself when it has the name, else the first match depth first.
  static engine::SceneObject* FindChildRecursively(const engine::SceneObject* obj, std::string_view name);

  template <class T>
  static T* FindChild(const engine::SceneObject* obj, std::string_view name) {
    engine::SceneObject* found = FindChild(obj, name);
    return found == nullptr ? nullptr : found->GetComponent<T>();
  }
  template <class T>
  static T* FindChildComponent(const engine::SceneObject* obj, std::span<const std::string_view> names) {
    engine::SceneObject* found = FindChild(obj, names);
    return found == nullptr ? nullptr : found->GetComponent<T>();
  }
  template <class T>
  static T* FindChildComponentRecursively(const engine::SceneObject* obj, std::string_view name) {
    engine::SceneObject* found = FindChildRecursively(obj, name);
    return found == nullptr ? nullptr : found->GetComponent<T>();
  }

  // As FindChild, raising RequireChildError when nothing is found.
  static void RequireChild(const engine::SceneObject* obj, engine::SceneObject*& child, std::string_view name);
  static void RequireChild(const engine::SceneObject* obj, engine::SceneObject*& child,
                           std::span<const std::string_view> names);
  template <class T>
  static void RequireChild(const engine::SceneObject* obj, T*& component, std::string_view name) {
    component = FindChild<T>(obj, name);
    if (component == nullptr) {
      throw RequireChildError("Component with child name " + std::string(name) + " and type " + TypeNameOf<T>() +
                              " not found in " + Describe(obj));
    }
  }
  template <class T>
  static void RequireChild(const engine::SceneObject* obj, T*& component, std::span<const std::string_view> names) {
    component = FindChildComponent<T>(obj, names);
    if (component == nullptr) {
      const std::string last = names.empty() ? std::string() : std::string(names.back());
      throw RequireChildError("Component with type " + TypeNameOf<T>() + " (last child name: " + last +
                              ") not found in " + Describe(obj));
    }
  }

  // Joins a handler to the engine's log-message event; the answer leaves it again.
  static engine::Log::HandlerId RegisterLogCallback(engine::Log::Handler handler);
  static void UnregisterLogCallback(engine::Log::HandlerId id);

  static uint8_t GetAlpha(uint32_t c) { return static_cast<uint8_t>(c >> 24); }
  static uint8_t GetRed(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
  static uint8_t GetGreen(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
  static uint8_t GetBlue(uint32_t c) { return static_cast<uint8_t>(c); }
  // The colour (r, g, b, a) of an ARGB integer.
  static glm::u8vec4 UInt32ToColor32(uint32_t c) { return {GetRed(c), GetGreen(c), GetBlue(c), GetAlpha(c)}; }
  static bool Color32Equal(const glm::u8vec4& c, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return c.r == r && c.g == g && c.b == b && c.a == a;
  }
  // Red, green and blue as six lower-case hexadecimal digits.
  static std::string RGBHexString(const glm::u8vec4& color);

  // The object as the error texts name it.
  static std::string Describe(const engine::SceneObject* obj);

  // ---- Static batching ----
  // The renderers of one material, batched together under one new object.
  struct BatchInfo {
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;
  };
  // Groups the active mesh renderers below `obj` by material; each group of two or more moves
  // under a new object "Batch{n}" that is combined and put under `obj`. A renderer on `obj` itself
  // stays where it is, as `obj` cannot go under its own child.
  static void StaticBatching(engine::SceneObject* obj);
  static void StopStaticBatching() { _BatchInfos.clear(); }
  static inline std::map<std::string, BatchInfo> _BatchInfos;
};

}  // namespace client
